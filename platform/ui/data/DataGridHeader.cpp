/*
 * A header view that paints each caption itself, taking the text and sort mark from the grid's
 * columns rather than from the model. In a banded grid it also paints an upper row of band
 * captions over the columns of each band. Sections map to grid columns through gridColumnOfSection
 * and back through sectionOfColumn; a negative result means no mapping. A filter button sits at
 * the right end of each filtering section. It is drawn while hovered or filtered, and a left click
 * on it emits filterButtonClicked instead of the usual section click. Hover comes from viewport
 * mouse moves.
 */
#include "platform/ui/data/DataGridHeader.h"
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include "platform/ui/data/DataGrid.h"

namespace zerva::ui {

namespace {
// Side in pixels of the square filter button.
constexpr int kFilterButton = 13;
}

DataGridHeader::DataGridHeader(DataGrid *grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setSectionsMovable(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Tracking delivers mouse moves without a pressed button, which viewportEvent needs for the
    // hover section.
    viewport()->setMouseTracking(true);
}

int DataGridHeader::bandRowHeight() const
{
    // The band row is as tall as a plain header row; zero when not banded, so the offsets built on
    // it vanish.
    return m_grid->banded() ? QHeaderView::sizeHint().height() : 0;
}

QSize DataGridHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // Band row plus caption row.
    if (m_grid->banded())
        s.setHeight(s.height() * 2);
    return s;
}

QRect DataGridHeader::bandRect(int band) const
{
    QRect r;
    for (int c = 0; c < m_grid->columnCount(); ++c) {
        if (m_grid->column(c).band != band)
            continue;
        const int section = m_grid->sectionOfColumn(c);
        if (section < 0 || isSectionHidden(section))
            continue;
        const QRect s(sectionViewportPosition(section), 0, sectionSize(section), bandRowHeight());
        // Unites the sections of the band's shown columns, e.g. sections at 0–99 and 100–179 give
        // a rectangle 180 wide.
        r = r.isNull() ? s : r.united(s);
    }
    return r;
}

QRect DataGridHeader::filterButtonRect(int section) const
{
    const int col = m_grid->gridColumnOfSection(section);
    // A null rectangle means no button; mousePressEvent then finds no hit and filterButtonShown
    // reports false.
    if (col < 0 || !m_grid->column(col).filtering)
        return {};
    const bool inBand = m_grid->banded() && m_grid->column(col).band >= 0;
    // A band column's button is centred in the lower row only, e.g. height 40, band row 20: y = 20
    // + (40 − 20 − 13) / 2 = 23.
    const int top = inBand ? bandRowHeight() : 0;
    // The button ends 2 pixels inside the section's right edge.
    const int x = sectionViewportPosition(section) + sectionSize(section) - kFilterButton - 2;
    return QRect(x, top + (height() - top - kFilterButton) / 2, kFilterButton, kFilterButton);
}

bool DataGridHeader::filterButtonShown(int section) const
{
    if (filterButtonRect(section).isNull())
        return false;
    return section == m_hoverSection || m_grid->columnFilter(m_grid->gridColumnOfSection(section)) != nullptr;
}

void DataGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const int col = m_grid->gridColumnOfSection(logicalIndex);
    QRect r = rect;
    // A band column's caption goes below the band row; columns outside any band keep the full
    // height.
    if (m_grid->banded() && col >= 0 && m_grid->column(col).band >= 0)
        r.setTop(rect.top() + bandRowHeight());
    const QRect button = filterButtonRect(logicalIndex);
    const bool showButton = filterButtonShown(logicalIndex);
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = r;
    opt.section = logicalIndex;
    opt.text = col >= 0 ? m_grid->column(col).caption : QString();
    if (showButton) {
        // The caption ends before the filter button instead of running under it.
        const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
        // E.g. a 120-wide section with margin 4: the caption is elided to 120 − 13 − 2 − 8 = 97
        // pixels.
        opt.text = fontMetrics().elidedText(opt.text, Qt::ElideRight, r.width() - kFilterButton - 2 - 2 * margin);
    }
    opt.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    opt.position = QStyleOptionHeader::Middle;
    opt.sortIndicator = QStyleOptionHeader::None;
    // The sort mark comes from the grid column's own order, not from the header's sort state.
    if (col >= 0) {
        const SortOrder o = m_grid->column(col).sortOrder;
        if (o == SortOrder::Ascending)
            opt.sortIndicator = QStyleOptionHeader::SortUp;
        else if (o == SortOrder::Descending)
            opt.sortIndicator = QStyleOptionHeader::SortDown;
    }
    // Save and restore keep the style's painter changes from reaching the button drawn next.
    painter->save();
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    painter->restore();
    if (showButton) {
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = button.adjusted(2, 2, -2, -2);
        painter->save();
        // Only a filtered column's button is filled with the highlight, which tells it from a
        // merely hovered one.
        if (m_grid->columnFilter(col))
            painter->fillRect(button, palette().highlight());
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, this);
        painter->restore();
    }
}

bool DataGridHeader::viewportEvent(QEvent *e)
{
    if (e->type() == QEvent::MouseMove)
        setHoverSection(logicalIndexAt(static_cast<QMouseEvent *>(e)->position().toPoint()));
    else if (e->type() == QEvent::Leave)
        setHoverSection(-1);
    return QHeaderView::viewportEvent(e);
}

void DataGridHeader::setHoverSection(int section)
{
    if (section == m_hoverSection)
        return;
    m_hoverSection = section;
    // The whole viewport is repainted, since both the old and the new section change their button.
    viewport()->update();
}

void DataGridHeader::paintEvent(QPaintEvent *e)
{
    // Sections are painted first; band captions are then drawn over the band row.
    QHeaderView::paintEvent(e);
    if (!m_grid->banded())
        return;
    QPainter painter(viewport());
    for (int b = 0; b < m_grid->bandCount(); ++b) {
        // Hidden bands and bands with no shown column are skipped.
        if (!m_grid->band(b).visible)
            continue;
        const QRect r = bandRect(b);
        if (r.isNull())
            continue;
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = r;
        opt.text = m_grid->band(b).caption;
        opt.textAlignment = Qt::AlignCenter;
        opt.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &opt, &painter, this);
    }
}

void DataGridHeader::mousePressEvent(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    if (e->button() == Qt::LeftButton) {
        const int section = logicalIndexAt(pos);
        // A hit on the filter button is accepted and returned, so QHeaderView never sees it as a
        // section click.
        if (section >= 0 && filterButtonRect(section).contains(pos)) {
            emit filterButtonClicked(section, mapToGlobal(pos));
            e->accept();
            return;
        }
        // Presses in the band row over a band column are swallowed; columns outside bands fill
        // that row and keep the normal handling.
        if (m_grid->banded() && pos.y() < bandRowHeight()) {
            const int col = m_grid->gridColumnOfSection(section);
            if (col >= 0 && m_grid->column(col).band >= 0) {
                e->accept();   // band captions are not column titles
                return;
            }
        }
    }
    QHeaderView::mousePressEvent(e);
}

} // namespace zerva::ui
