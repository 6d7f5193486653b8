/*
 * Lays rows out on pages once and draws pages on demand. The constructor paginates: each band is
 * placed with its top and height in millimetres, detail bands are measured for their memos, the
 * page and column headers open every page, and rows split into groups by runs of equal values in
 * the group field. Painting reads only that placement list, drawing in hundredths of a millimetre
 * scaled to the device, and adds the page footer at the foot of every page. Screen pictures are
 * recorded per page on first use and kept in m_pictures.
 */
#include "platform/report/ReportDocument.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace zerva::report {

namespace {

// Drawing works in hundredths of a millimetre; fonts are sized in the same unit, so text
// measures the same on every device and the painter's scale alone fits the device.
constexpr double kUnitsPerMm = 100.0;
// Lines are 0.2 mm wide, which is 20 drawing units.
constexpr double kLinePenMm = 0.2;

QFont fontOf(const ReportFont &f)
{
    QFont font(f.family);
    // Points to drawing units, used as a pixel size so that only the painter's scale depends on
    // the device. Example: 8 pt × 25.4 / 72 ≈ 2.822 mm, × 100 ≈ 282 units. The floor of 1 keeps a
    // zero or tiny size valid.
    font.setPixelSize(std::max(1, int(std::lround(f.pointSize * 25.4 / 72.0 * kUnitsPerMm))));
    font.setBold(f.bold);
    return font;
}

QRectF unitsRect(double left, double top, double width, double height)
{
    // Turns a box in millimetres into drawing units.
    return QRectF(left * kUnitsPerMm, top * kUnitsPerMm, width * kUnitsPerMm, height * kUnitsPerMm);
}

// Height in mm a memo needs for its text in its width.
double memoHeight(const ReportElement &e, const QString &text)
{
    // An empty memo keeps the band's designed height.
    if (text.isEmpty())
        return e.height;
    const QFontMetricsF fm(fontOf(e.font));
    // The near-infinite height leaves wrapping limited by the width alone, and the flags are the
    // ones paintPage draws memos with, so the measured and drawn heights agree.
    const QRectF r = fm.boundingRect(QRectF(0, 0, e.width * kUnitsPerMm, 1e9),
                                     int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere), text);
    // A memo never shrinks below its designed height. Example: a 5 mm memo whose text wraps to
    // 1200 units needs 12 mm.
    return std::max(e.height, r.height() / kUnitsPerMm);
}

} // namespace

ReportDocument::ReportDocument(ReportLayout layout, ReportRows rows, QDateTime printedAt)
    : m_layout(std::move(layout)), m_rows(std::move(rows)), m_printedAt(std::move(printedAt))
{
    paginate();
    // Sized after paginate, because picture() indexes this list by page.
    m_pictures.resize(m_pages.size());
}

ReportDocument::~ReportDocument() = default;

double ReportDocument::bandHeight(const ReportBand &band, int row) const
{
    double height = band.height;
    // Only detail bands grow; every other band keeps its designed height.
    if (band.kind != BandKind::Detail)
        return height;
    for (const ReportElement &e : band.elements)
        if (e.visible && e.kind == ElementKind::Memo)
            height = std::max(height, e.top + memoHeight(e, m_rows.text(row, e.field)));
    return height;
}

void ReportDocument::paginate()
{
    const ReportLayout &L = m_layout;
    auto shows = [](const ReportBand &b) { return b.visible && b.height > 0; };
    // Space for the page footer is kept free on every page, because paintPage draws it on every
    // page.
    const double bottom = L.printableHeight() - (shows(L.pageFooter) ? L.pageFooter.height : 0);
    double y = 0;
    bool pageHasContent = false;

    auto place = [&](const ReportBand &band, int row, int first, int last, double height) {
        // Appends to the last page, so newPage must run before anything is placed.
        m_pages.back().bands.push_back(PlacedBand{&band, row, first, last, y, height});
        y += height;
    };
    auto newPage = [&] {
        m_pages.emplace_back();
        y = 0;
        // The headers newPage places do not count as content, so the first band after them always
        // fits.
        pageHasContent = false;
        if (shows(L.pageHeader))
            place(L.pageHeader, -1, -1, -1, L.pageHeader.height);
        if (shows(L.columnHeader))
            place(L.columnHeader, -1, -1, -1, L.columnHeader.height);
    };
    // A band that does not fit goes to a new page, unless the page holds nothing else yet
    // (a band taller than a page prints cut rather than never).
    auto fits = [&](double height) { return !pageHasContent || y + height <= bottom + 1e-9; };

    // Every document has at least one page, even with no rows.
    newPage();
    const bool grouped = !L.groupField.isEmpty();
    // Without a group field, or with a field not among the columns, key is -1 and every row's text
    // is null, so all rows fall into one group.
    const int key = m_rows.columnOf(L.groupField);
    int row = 0;
    const int n = m_rows.rowCount();
    while (row < n) {
        int last = row;
        // A group is a run of consecutive rows with equal text, where null and empty are told
        // apart. Unsorted rows split: values A, A, B, A give groups 0–1, 2 and 3.
        if (grouped)
            while (last + 1 < n && m_rows.text(last + 1, key) == m_rows.text(row, key)
                   && m_rows.text(last + 1, key).isNull() == m_rows.text(row, key).isNull())
                ++last;
        else
            last = n - 1;
        const int first = row;
        // A new page only when the page already holds bands, so the first group does not leave an
        // empty page.
        if (grouped && pageHasContent && L.newPagePerGroup)
            newPage();
        // Kept as a lambda so the header can be placed again when the group continues on a new
        // page.
        auto groupHeader = [&] {
            if (grouped && shows(L.groupHeader)) {
                if (!fits(L.groupHeader.height))
                    newPage();
                place(L.groupHeader, first, first, last, L.groupHeader.height);
                pageHasContent = true;
            }
        };
        groupHeader();
        for (; row <= last; ++row) {
            // A hidden detail band skips its rows, while group headers and footers still print.
            if (!L.detail.visible)
                continue;
            const double h = bandHeight(L.detail, row);
            if (!fits(h)) {
                newPage();
                groupHeader();   // a group that runs over a page carries its header along
            }
            place(L.detail, row, first, last, h);
            pageHasContent = true;
        }
        if (grouped && shows(L.groupFooter)) {
            if (!fits(L.groupFooter.height))
                newPage();
            place(L.groupFooter, first, first, last, L.groupFooter.height);
            pageHasContent = true;
        }
    }
}

QString ReportDocument::elementText(const ReportElement &e, const PlacedBand &placed, int pageIndex) const
{
    switch (e.kind) {
    case ElementKind::Label:
        return e.text;
    case ElementKind::DataText:
    case ElementKind::Memo:
        // A group band's row is its group's first row; the page footer gets the last row printed
        // on its page.
        return m_rows.text(placed.row, e.field);
    case ElementKind::SysData:
        switch (e.sysData) {
        case SysDataKind::Date:
            // The time is fixed when the document is made, so every page shows the same moment.
            return m_printedAt.toString(QStringLiteral("dd/MM/yyyy"));
        case SysDataKind::DateTime:
            return m_printedAt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        case SysDataKind::PageNumber:
            return QString::number(pageIndex + 1);
        case SysDataKind::PageNofM: {
            // Example: the third page of five gives "3 / 5". The count is final because pagination
            // finished in the constructor.
            const QString format = e.text.isEmpty() ? QStringLiteral("%1 / %2") : e.text;
            return format.arg(pageIndex + 1).arg(pageCount());
        }
        case SysDataKind::GroupCount: {
            int count = 0;
            const int column = m_rows.columnOf(e.field);
            // Counts the non-null texts of the field in the band's group. A band outside a group
            // has groupFirst -1, so the loop stops at once and shows 0.
            for (int r = placed.groupFirst; r >= 0 && r <= placed.groupLast; ++r)
                if (!m_rows.text(r, column).isNull())
                    ++count;
            return QString::number(count);
        }
        }
        return {};
    case ElementKind::Image:
    case ElementKind::Line:
        return {};
    }
    return {};
}

void ReportDocument::paintPage(QPainter &painter, int index, double devicePixelsPerMm) const
{
    const ReportLayout &L = m_layout;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Scales drawing units to device pixels. Example: at 96 dpi, 3.78 px/mm / 100 = 0.0378 per
    // unit.
    painter.scale(devicePixelsPerMm / kUnitsPerMm, devicePixelsPerMm / kUnitsPerMm);
    // The origin moves to the margins because band tops count from the printable area.
    painter.translate(L.leftMargin * kUnitsPerMm, L.topMargin * kUnitsPerMm);
    QPen pen(Qt::black);
    pen.setWidthF(kLinePenMm * kUnitsPerMm);
    painter.setPen(pen);
    const double bandWidth = L.printableWidth();

    auto paintBand = [&](const PlacedBand &placed) {
        const ReportBand &band = *placed.band;
        const double top = placed.top;
        if (band.background.isValid())
            painter.fillRect(unitsRect(0, top, bandWidth, placed.height), band.background);
        if (band.lineOnTop)
            painter.drawLine(QPointF(0, top * kUnitsPerMm), QPointF(bandWidth * kUnitsPerMm, top * kUnitsPerMm));
        for (const ReportElement &e : band.elements) {
            if (!e.visible)
                continue;
            // A width of 0 stretches the element to the band's right edge.
            const double width = e.width > 0 ? e.width : bandWidth - e.left;
            switch (e.kind) {
            case ElementKind::Line: {
                // The line runs along the top of its box; the element's height is not used.
                const double ly = (top + e.top) * kUnitsPerMm;
                painter.drawLine(QPointF(e.left * kUnitsPerMm, ly), QPointF((e.left + width) * kUnitsPerMm, ly));
                break;
            }
            case ElementKind::Image:
                if (e.image && !e.image->isNull())
                    painter.drawImage(unitsRect(e.left, top + e.top, width, e.height), *e.image);
                break;
            case ElementKind::Memo: {
                painter.setFont(fontOf(e.font));
                // The memo takes the rest of the band's height, which bandHeight made tall enough
                // for its text.
                const double h = placed.height - e.top;
                painter.drawText(unitsRect(e.left, top + e.top, width, h),
                                 int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere),
                                 elementText(e, placed, index));
                break;
            }
            default: {
                const QString text = elementText(e, placed, index);
                if (text.isEmpty())
                    break;
                const QFont font = fontOf(e.font);
                painter.setFont(font);
                // Without a designed height, the box is one line of the font tall.
                const double h = e.height > 0 ? e.height * kUnitsPerMm : QFontMetricsF(font).height();
                const QRectF box(e.left * kUnitsPerMm, (top + e.top) * kUnitsPerMm, width * kUnitsPerMm, h);
                // A field's text is cut at its box, as a fixed-size field is; a label or a
                // system text shows whole.
                int flags = int((e.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextSingleLine);
                // Only a field's text is clipped at its box.
                if (e.kind != ElementKind::DataText)
                    flags |= Qt::TextDontClip;
                painter.drawText(box, flags, text);
                break;
            }
            }
        }
    };

    for (const PlacedBand &placed : m_pages[size_t(index)].bands)
        paintBand(placed);
    if (L.pageFooter.visible && L.pageFooter.height > 0) {
        // Fields in the page footer show the last row printed on the page.
        int row = -1;
        // The footer shows the largest row among the page's bands. Headers carry -1, so a page
        // with only headers gives -1 and its field texts are empty.
        for (const PlacedBand &placed : m_pages[size_t(index)].bands)
            row = std::max(row, placed.row);
        // The footer's top is where paginate's bottom limit ends.
        const double top = L.printableHeight() - L.pageFooter.height;
        paintBand(PlacedBand{&L.pageFooter, row, -1, -1, top, L.pageFooter.height});
    }
    painter.restore();
}

const QPicture &ReportDocument::picture(int index) const
{
    // Recorded on first request and kept; the list is mutable so a const document can fill it.
    std::unique_ptr<QPicture> &slot = m_pictures[size_t(index)];
    if (!slot) {
        slot = std::make_unique<QPicture>();
        QPainter painter(slot.get());
        // A white page behind the drawing, sized in screen pixels at 96 dpi.
        painter.fillRect(QRectF(0, 0, m_layout.pageWidth() * kScreenPixelsPerMm,
                                m_layout.pageHeight() * kScreenPixelsPerMm), Qt::white);
        paintPage(painter, index, kScreenPixelsPerMm);
        painter.end();
    }
    return *slot;
}

} // namespace zerva::report
