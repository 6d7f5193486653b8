// Reports: the DIA listing's design over 200 GTAs of 25 DIAs (200 pages).
//   RATIO report_pdf       laying the rows out and writing the PDF, divided by drawing the
//                          same texts and lines at the same places straight onto a QPdfWriter
//   VALUE preview_page_ms  turning a page in the viewer and drawing it, first visit included
#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <vector>

#include "lots/DiaListingReport.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportViewer.h"

using Clock = std::chrono::steady_clock;
using namespace zerva::report;

namespace {

double seconds(Clock::time_point from)
{
    // Elapsed time since from on the steady clock, in seconds as a double, so sub-millisecond
    // spans survive.
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Builds 200 GTAs of 25 DIAs each, 5,000 rows; the DIA number packs both counters, so g = 3, d = 7
// gives 105510000000307. Odd d is Macho, even d Fêmea, and only every fifth DIA (d % 5 == 0)
// carries a reason text, the rest an empty string.
ReportRows listingRows()
{
    ReportRows rows({"USUARIO", "NUMERO_DIA", "SEXO", "IDADE", "NUMERO_GTA", "ID_GTA", "ID_ORDEM_COMPRA_GADO",
                     "PECUARISTA", "PROPRIEDADE", "MOTIVO_DESCLASSIFICACAO"});
    for (int g = 1; g <= 200; ++g)
        for (int d = 1; d <= 25; ++d)
            rows.append({"ZERVA", QString::number(105510000000000LL + g * 100 + d), d % 2 ? "Macho" : QString::fromUtf8("Fêmea"),
                         QString::number(12 + d) + " Meses", QString::number(700000 + g), QString::number(g),
                         QString::number(g), QString::fromUtf8("João Batista de Oliveira"), "Fazenda Santa Luzia",
                         d % 5 ? QString() : QStringLiteral("SBR - Sem brinco; BRD - Brinco danificado")});
    return rows;
}

// What the engine draws, gathered beforehand: the raw side only draws.
struct Stroke {
    bool line;
    QFont font;
    QRectF box;
    int flags;
    QString text;
};

// Flattens each page's placed bands into absolute strokes in device pixels, k pixels per
// millimetre, adding the layout margins so the raw writer can use zero page margins.
std::vector<std::vector<Stroke>> strokesOf(const ReportDocument &doc, double pxPerMm)
{
    const double k = pxPerMm;
    const ReportLayout &L = doc.layout();
    std::vector<std::vector<Stroke>> pages(size_t(doc.pageCount()));
    for (int p = 0; p < doc.pageCount(); ++p) {
        std::vector<PlacedBand> bands = doc.page(p).bands;
        // The page footer is placed at the bottom of the printable height, reusing the last band's
        // row so page-dependent texts resolve for this page.
        bands.push_back(PlacedBand{&L.pageFooter, bands.back().row, -1, -1, L.printableHeight() - L.pageFooter.height,
                                   L.pageFooter.height});
        for (const PlacedBand &b : bands)
            for (const ReportElement &e : b.band->elements) {
                const double x = (L.leftMargin + e.left) * k, y = (L.topMargin + b.top + e.top) * k;
                if (e.kind == ElementKind::Line) {
                    pages[size_t(p)].push_back({true, {}, QRectF(x, y, e.width * k, 0), 0, {}});
                    continue;
                }
                // Images have no raw counterpart and are dropped from the comparison.
                if (e.kind == ElementKind::Image)
                    continue;
                QFont f(e.font.family);
                // Points to pixels through millimetres: at 1200 dpi k ≈ 47.24, so a 10 pt font is
                // 10 × 25.4 / 72 ≈ 3.53 mm, or 166 px.
                f.setPixelSize(int(e.font.pointSize * 25.4 / 72 * k));
                f.setBold(e.font.bold);
                // The text box runs from the element's top to the band's bottom; AlignTop and
                // wrapping keep long texts inside it.
                pages[size_t(p)].push_back({false, f, QRectF(x, y, e.width * k, (b.height - e.top) * k),
                                            int(e.alignment | Qt::AlignTop | Qt::TextWrapAnywhere),
                                            doc.elementText(e, b, p)});
            }
    }
    return pages;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const ReportLayout layout = DiaListingReport::design();
    const ReportRows rows = listingRows();

    // Each side keeps its best of three rounds; starting at 1e9 lets the first round's time
    // replace it.
    double module = 1e9, raw = 1e9;
    for (int round = 0; round < 3; ++round) {
        auto t = Clock::now();
        // The module figure covers building the document (paginating the rows) as well as writing
        // the PDF.
        const ReportDocument doc(layout, rows);
        writePdf(doc, dir.filePath("module.pdf"));
        module = std::min(module, seconds(t));
        // Fewer or more pages would make the ratio compare different amounts of work, so the run
        // stops with status 1.
        if (doc.pageCount() != 200) {
            std::fprintf(stderr, "report_bench: %d pages, not 200\n", doc.pageCount());
            return 1;
        }

        QPdfWriter writer(dir.filePath("raw.pdf"));
        // 1200 dpi matches the 1200 / 25.4 pixels per millimetre given to strokesOf, so both PDFs
        // place everything alike.
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Strokes are gathered before the clock restarts, so the raw figure is drawing and writing
        // only.
        const auto pages = strokesOf(doc, 1200 / 25.4);
        t = Clock::now();
        QPainter p(&writer);
        for (size_t i = 0; i < pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            for (const Stroke &s : pages[i]) {
                if (s.line) {
                    p.drawLine(s.box.topLeft(), s.box.topRight());
                } else if (!s.text.isEmpty()) {
                    p.setFont(s.font);
                    p.drawText(s.box, s.flags, s.text);
                }
            }
        }
        p.end();
        raw = std::min(raw, seconds(t));
    }
    // Above 1 the module is slower than drawing the same strokes directly.
    std::printf("RATIO report_pdf %.3f\n", module / raw);
    std::fprintf(stderr, "report_bench: 200 pages, module %.3fs, raw %.3fs\n", module, raw);

    // Turning pages in the viewer: each turn draws the new page at page width.
    ReportViewer viewer;
    viewer.resize(1280, 900);
    viewer.setDocument(std::make_shared<ReportDocument>(layout, rows));
    QPixmap screen(viewer.size());
    // The first render draws page one outside the timing; each timed turn then includes its page's
    // first visit.
    viewer.render(&screen);
    const int turns = 100;
    auto t = Clock::now();
    for (int i = 0; i < turns; ++i) {
        viewer.nextPage();
        viewer.render(&screen);
    }
    std::printf("VALUE preview_page_ms %.2f ms\n", seconds(t) * 1000 / turns);
    return 0;
}
