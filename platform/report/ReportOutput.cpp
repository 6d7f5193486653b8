/*
 * Sends a document's pages to a PDF file or a printer. Both devices get A4 with zero margins in
 * the document's orientation, so the device origin is the paper's corner, which paintPage expects
 * because it applies the layout's margins itself. Each page is drawn at the device's resolution
 * converted to pixels per millimetre, and each opening failure throws a translated Exception
 * naming the file or printer.
 */
#include "platform/report/ReportOutput.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "platform/data/Errors.h"
#include "platform/report/ReportDocument.h"

namespace zerva::report {

namespace {

QPageLayout paperOf(const ReportDocument &document)
{
    return QPageLayout(QPageSize(QPageSize::A4), document.layout().orientation, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

void paintRange(const ReportDocument &document, QPagedPaintDevice &device, QPainter &painter, int first,
                int last, double pixelsPerMm)
{
    for (int i = first; i <= last; ++i) {
        // A new page only between pages, since the device opens on the first one.
        if (i > first)
            device.newPage();
        document.paintPage(painter, i, pixelsPerMm);
    }
}

} // namespace

void writePdf(const ReportDocument &document, const QString &path)
{
    QPdfWriter writer(path);
    // 1200 dpi is 1200 / 25.4 ≈ 47.24 pixels per millimetre.
    writer.setResolution(1200);
    writer.setPageLayout(paperOf(document));
    writer.setTitle(document.layout().documentName);
    writer.setCreator(QCoreApplication::applicationName());
    QPainter painter;
    if (!painter.begin(&writer))
        throw Exception(QCoreApplication::translate("zerva::report", "Não foi possível gravar o arquivo %1.").arg(path));
    if (document.pageCount() > 0)
        paintRange(document, writer, painter, 0, document.pageCount() - 1, writer.resolution() / 25.4);
    painter.end();
}

void printDocument(const ReportDocument &document, QPrinter &printer)
{
    // Full-page mode puts the painter's origin at the paper corner rather than at the printable
    // area.
    printer.setFullPage(true);
    printer.setPageLayout(paperOf(document));
    printer.setDocName(document.layout().documentName);
    int first = 0;
    int last = document.pageCount() - 1;
    // The dialog's pages count from 1. Example: pages 2 to 4 of 10 give indices 1 to 3; a toPage
    // of 0 means up to the last page; a range beyond the count is clipped.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage() - 1);
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() - 1 : last);
    }
    // An empty range, such as from page 12 of 10, returns without opening the printer.
    if (last < first)
        return;
    QPainter painter;
    // The message names the printer, or the output file when printing goes to a file.
    if (!painter.begin(&printer))
        throw Exception(QCoreApplication::translate("zerva::report", "Não foi possível imprimir em %1.")
                            .arg(printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName()));
    paintRange(document, printer, painter, first, last, printer.resolution() / 25.4);
    painter.end();
}

} // namespace zerva::report
