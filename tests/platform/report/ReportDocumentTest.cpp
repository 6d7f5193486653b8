// The band report engine: what lands on which page, written to a real PDF and read back.
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/PdfText.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportOutput.h"

using namespace zerva::report;
using zerva::test::pageLines;
using zerva::test::pdfPages;

namespace {

// Builds a Label element with a fixed height of 4. Positions and sizes are in millimetres, the
// unit that rasterOf scales at 4 pixels each.
ReportElement label(const QString &text, double left, double top, double width = 40)
{
    ReportElement e;
    e.kind = ElementKind::Label;
    e.text = text;
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = 4;
    return e;
}

ReportElement data(const QString &field, double left, double top, double width = 40)
{
    // Starts from an empty label so position, width and height are kept, then turns it into a text
    // bound to the field.
    ReportElement e = label({}, left, top, width);
    e.kind = ElementKind::DataText;
    e.field = field;
    return e;
}

ReportElement sys(SysDataKind kind, double left, const QString &field = {}, const QString &format = {})
{
    // The format string is kept as the element's text, so a PageNofM element fills %1 with the
    // page and %2 with the page count. A GroupCount element counts the non-null values of its
    // field.
    ReportElement e = label(format, left, 0);
    e.kind = ElementKind::SysData;
    e.sysData = kind;
    e.field = field;
    return e;
}

// A grouped listing: title on every page, the group's key in its header, one line a row,
// the group's count of NAME values, "page n of m" at the bottom.
ReportLayout groupedLayout()
{
    ReportLayout L;
    L.documentName = QStringLiteral("Teste");
    L.leftMargin = 8;
    L.topMargin = L.rightMargin = L.bottomMargin = 6.35;
    // Rows are grouped by GRUPO, and in this layout each new value starts a new page, as the first
    // test shows.
    L.groupField = QStringLiteral("GRUPO");
    L.pageHeader.height = 10;
    L.pageHeader.add(label(QStringLiteral("Listagem de Teste"), 0, 2, 80));
    L.groupHeader.height = 6;
    L.groupHeader.add(label(QStringLiteral("Grupo:"), 0, 1, 20));
    L.groupHeader.add(data(QStringLiteral("GRUPO"), 22, 1));
    L.detail.height = 4.2;
    L.detail.add(data(QStringLiteral("NOME"), 10, 0));
    L.groupFooter.height = 6;
    L.groupFooter.add(label(QStringLiteral("Total:"), 0, 1, 20));
    L.groupFooter.add(sys(SysDataKind::GroupCount, 22, QStringLiteral("NOME")));
    L.pageFooter.height = 5;
    L.pageFooter.lineOnTop = true;
    L.pageFooter.add(sys(SysDataKind::PageNofM, 150, {}, QStringLiteral("Folha %1 de %2")));
    return L;
}

ReportRows rowsOf(const std::vector<std::pair<QString, QString>> &rows)
{
    // Each pair becomes one row, group first and then name, matching the order of the column
    // names.
    ReportRows r({QStringLiteral("GRUPO"), QStringLiteral("NOME")});
    for (const auto &[g, n] : rows)
        r.append({g, n});
    return r;
}

// The page drawn at 4 pixels per millimetre on white.
QImage rasterOf(const ReportDocument &doc)
{
    const ReportLayout &L = doc.layout();
    QImage page(int(L.pageWidth() * 4), int(L.pageHeight() * 4), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    doc.paintPage(p, 0, 4.0);
    return page;
}

// Leftmost and rightmost dark pixel between two pixel rows.
std::pair<int, int> inkSpan(const QImage &page, int top, int bottom)
{
    // Starts empty, so a pixel band with no dark pixel returns (width, -1), which fails every span
    // check below.
    int left = page.width(), right = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixelColor(x, y).lightness() < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

QStringList writeAndRead(const ReportDocument &doc)
{
    QTemporaryDir dir;
    // The PDF is read back before dir goes out of scope, because the temporary directory and its
    // file are removed at that point.
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    writePdf(doc, path);
    return pdfPages(path);
}

} // namespace

TEST(ReportDocument, EachGroupStartsAPageWithItsHeaderRowsAndCount)
{
    const ReportDocument doc(groupedLayout(), rowsOf({{"10", "Ana"}, {"10", "Bia"}, {"20", "Caio"}, {"20", QString()},
                                                      {"20", "Davi"}}));
    const QStringList pages = writeAndRead(doc);
    // Both the PDF and the document itself are checked: two groups give two pages, so the drawn
    // and the counted pages agree.
    ASSERT_EQ(pages.size(), 2);
    ASSERT_EQ(doc.pageCount(), 2);
    const QStringList first = pageLines(pages[0]);
    const QStringList second = pageLines(pages[1]);
    EXPECT_EQ(first, QStringList({"Listagem de Teste", "Grupo: 10", "Ana", "Bia", "Total: 2", "Folha 1 de 2"}));
    // A null value prints nothing and is not counted.
    EXPECT_EQ(second, QStringList({"Listagem de Teste", "Grupo: 20", "Caio", "Davi", "Total: 2", "Folha 2 de 2"}));
}

TEST(ReportDocument, RowsOverflowOntoNewPagesThatRepeatTheGroupHeader)
{
    std::vector<std::pair<QString, QString>> rows;
    for (int i = 1; i <= 150; ++i)
        rows.emplace_back(QStringLiteral("7"), QStringLiteral("Linha %1").arg(i));
    const ReportDocument doc(groupedLayout(), rowsOf(rows));
    const QStringList pages = writeAndRead(doc);
    // The test expects 150 lines to need at least three pages, and each page must repeat the title
    // and the group header.
    ASSERT_GE(pages.size(), 3);
    ASSERT_EQ(pages.size(), doc.pageCount());
    int seen = 0;
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList lines = pageLines(pages[p]);
        EXPECT_EQ(lines.value(0), "Listagem de Teste");
        EXPECT_EQ(lines.value(1), "Grupo: 7");
        EXPECT_EQ(lines.last(), QStringLiteral("Folha %1 de %2").arg(p + 1).arg(pages.size()));
        for (const QString &l : lines) {
            if (l.startsWith(QLatin1String("Linha "))) {
                // seen runs across pages, so a row lost or printed twice at a page break breaks
                // the sequence.
                EXPECT_EQ(l, QStringLiteral("Linha %1").arg(++seen));
            }
        }
        // Nothing is drawn over the page footer.
        for (const PlacedBand &b : doc.page(p).bands)
            EXPECT_LE(b.top + b.height, doc.layout().printableHeight() - doc.layout().pageFooter.height + 1e-6);
    }
    EXPECT_EQ(seen, 150);
    EXPECT_TRUE(pageLines(pages.last()).contains("Total: 150"));
}

TEST(ReportDocument, AMemoWrapsAtAnyCharacterAndGrowsItsLine)
{
    ReportLayout L = groupedLayout();
    ReportElement memo = data(QStringLiteral("NOME"), 10, 0, 30);
    memo.kind = ElementKind::Memo;
    // The memo, 30 mm wide, replaces the detail's only element and holds 78 letters with no blank
    // to break at.
    L.detail.elements = {memo};
    const QString longText = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ").repeated(3);
    const ReportDocument doc(L, rowsOf({{"1", longText}, {"1", "curto"}}));
    const std::vector<PlacedBand> &bands = doc.page(0).bands;
    ASSERT_EQ(bands.size(), 5u);   // page header, group header, two details, group footer
    // The first detail grows past two normal heights to fit its wrapped lines. The next detail
    // keeps its normal height and starts exactly where the grown one ends.
    EXPECT_GT(bands[2].height, 2 * L.detail.height);
    EXPECT_DOUBLE_EQ(bands[3].height, L.detail.height);
    EXPECT_DOUBLE_EQ(bands[3].top, bands[2].top + bands[2].height);

    const QStringList lines = pageLines(writeAndRead(doc).value(0));
    // Cut inside words (no blanks to break at), and every letter is there, in order.
    const int at = lines.indexOf("Grupo: 1");
    ASSERT_GE(at, 0);
    QString joined;
    int memoLines = 0;
    // Every line between the group header and the next row belongs to the memo, and joined they
    // must give back the 78 letters unchanged.
    for (int i = at + 1; i < lines.size() && lines[i] != "curto"; ++i, ++memoLines)
        joined += lines[i];
    EXPECT_GE(memoLines, 2);
    EXPECT_EQ(joined, longText);
}

TEST(ReportDocument, NoRowsGiveOnePageWithHeaderAndFooterOnly)
{
    const ReportDocument doc(groupedLayout(), rowsOf({}));
    const QStringList pages = writeAndRead(doc);
    ASSERT_EQ(pages.size(), 1);
    // With no rows there is no group, so neither the group header nor the group footer is printed,
    // only the page bands.
    EXPECT_EQ(pageLines(pages[0]), QStringList({"Listagem de Teste", "Folha 1 de 1"}));
}

TEST(ReportDocument, TextsAlignInTheirBoxesAndImagesStretch)
{
    ReportLayout L;
    L.pageHeader.height = 30;
    ReportElement right = label(QStringLiteral("Direita"), 100, 0, 90);
    right.alignment = Qt::AlignRight;
    L.pageHeader.add(right);
    ReportElement image;
    image.kind = ElementKind::Image;
    image.left = 0;
    image.top = 10;
    image.width = 40;
    image.height = 10;
    image.image = std::make_shared<QImage>(4, 4, QImage::Format_RGB32);
    image.image->fill(Qt::red);
    L.pageHeader.add(image);
    const ReportDocument doc(L, ReportRows());
    const QImage page = rasterOf(doc);
    // The 4x4 picture fills the whole 40 x 10 mm box, not a square of it.
    EXPECT_EQ(page.pixelColor(2, 42), QColor(Qt::red));
    // At 4 pixels a millimetre, (158, 78) is 39.5 mm across and 19.5 mm down, inside the box's
    // bottom-right corner. An x of 162 is 40.5 mm, just past the box's right edge.
    EXPECT_EQ(page.pixelColor(158, 78), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(162, 78), QColor(Qt::white));
    // Right-aligned: the text ends at the box's right edge (190 mm), far from its left (100 mm).
    const auto [inkLeft, inkRight] = inkSpan(page, 0, 20);
    // Pixel rows 0 to 20 cover the first 5 mm, the label's 4 mm line. Ink starting past 150 mm
    // shows the text pushed to the right end of its 100 to 190 mm box.
    EXPECT_GT(inkLeft, 150 * 4);
    EXPECT_LE(inkRight, 190 * 4);
    EXPECT_GT(inkRight, 185 * 4);
}

TEST(ReportDocument, ALabelShowsWholeAFieldIsCutAtItsBox)
{
    ReportLayout L;
    L.pageHeader.height = 20;
    // The label's box is only 5 mm wide, far narrower than its text.
    ReportElement wide = label(QStringLiteral("Propriedade Rural:"), 100, 0, 5);
    wide.alignment = Qt::AlignRight;
    L.pageHeader.add(wide);
    L.detail.height = 10;
    L.detail.add(data(QStringLiteral("NOME"), 100, 2, 5));
    const ReportDocument doc(L, rowsOf({{"1", "ABCDEFGHIJKLMNOP"}}));
    const QImage page = rasterOf(doc);
    const auto [labelLeft, labelRight] = inkSpan(page, 0, 16);
    // The label keeps all its text: right-aligned at 105 mm, it runs past 85 mm on the left.
    EXPECT_LT(labelLeft, 85 * 4) << "right-aligned, running out to the left";
    EXPECT_LE(labelRight, 105 * 4);
    // Rows 80 to 120 are 20 to 30 mm down, where the detail line falls under the 20 mm page
    // header. The field's ink must stay between 100 and 105 mm, with one pixel of slack, so its
    // text is cut to the box.
    const auto [fieldLeft, fieldRight] = inkSpan(page, 80, 120);
    EXPECT_GE(fieldLeft, 100 * 4);
    EXPECT_LE(fieldRight, 105 * 4 + 1);
}
