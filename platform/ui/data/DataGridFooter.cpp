/*
 * Paints a row of summary cells below the grid, lined up with the header's sections. Each column
 * with a footer summary and a shown section gets one framed cell. Cells are placed from the
 * header's viewport positions, shifted by the gap between the grid viewport's x and the footer's
 * own x. This keeps them under their columns as the grid scrolls sideways.
 */
#include "platform/ui/data/DataGridFooter.h"
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionFrame>
#include "platform/ui/data/DataGrid.h"

namespace zerva::ui {

DataGridFooter::DataGridFooter(DataGrid *grid) : QWidget(grid), m_grid(grid)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

QSize DataGridFooter::sizeHint() const
{
    // One text line plus 8 pixels for the frame and padding; the width is nominal.
    return {100, fontMetrics().height() + 8};
}

void DataGridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QHeaderView *header = m_grid->horizontalHeader();
    // Section positions are relative to the grid's viewport; e.g. viewport at x 40 and footer at x
    // 0 give offset 40.
    const int offset = m_grid->viewport()->x() - x();
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
    for (int c = 0; c < m_grid->columnCount(); ++c) {
        const DataGridColumn &col = m_grid->column(c);
        const int section = m_grid->sectionOfColumn(c);
        if (col.footerKind == SummaryKind::None || section < 0 || header->isSectionHidden(section))
            continue;
        const QRect cell(offset + header->sectionViewportPosition(section) + 1, 2, header->sectionSize(section) - 2,
                         height() - 4);
        // Cells scrolled wholly out of the footer are skipped.
        if (cell.right() < 0 || cell.left() > width())
            continue;
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = cell;
        frame.lineWidth = 1;
        frame.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
        painter.setPen(palette().color(QPalette::Text));
        // A column with no alignment set shows its summary right-aligned.
        const Qt::Alignment align = !col.alignment ? Qt::Alignment(Qt::AlignRight) : col.alignment;
        // Elided to the cell's width less the 3-pixel text margin on each side.
        const QString text = fontMetrics().elidedText(m_grid->footerText(c), Qt::ElideRight, cell.width() - 6);
        painter.drawText(cell.adjusted(3, 0, -3, 0), int(align | Qt::AlignVCenter), text);
    }
}

} // namespace zerva::ui
