/*
 * Paints and edits the cells of a DataGrid. Each method maps the view's section back to a grid
 * column and applies that column's settings, and sections with no grid column fall back to the
 * stock delegate. Check-box columns paint a centred indicator and have no editor. A release or
 * Space toggles them through the grid's toggleCheck. Button columns paint a push button at the
 * cell's right edge and send clicks in it to clickButton. Committed edits run inside the guard,
 * then post (with immediatePost), call onChange and emit columnValueChanged, in that order.
 */
#include "platform/ui/data/DataGridDelegate.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include "platform/ui/data/DataGrid.h"
#include "platform/data/DatasetModel.h"

namespace zerva::ui {

DataGridDelegate::DataGridDelegate(DataGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

// A square as tall as the cell, at least 16 wide and never wider than the cell, flush right. A
// 100x20 cell at x=0 gives x 80..99, a 100x10 cell gives 16 wide, and a 12x20 cell gives 12.
QRect DataGridDelegate::buttonRect(const QRect &cell)
{
    const int w = qMin(cell.width(), qMax(16, cell.height()));
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

void DataGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const int col = m_grid->gridColumnOfSection(index.column());
    if (col < 0)
        return;
    const DataGridColumn &c = m_grid->column(col);
    // An empty alignment keeps the default. Otherwise the column's choice is used, centred
    // vertically.
    if (c.alignment != Qt::Alignment())
        option->displayAlignment = c.alignment | Qt::AlignVCenter;
    if (!c.displayFormat.isEmpty()) {
        // The field is found through the filter model's source column, since the view's columns
        // are the filter model's.
        const data::Field *f = m_grid->datasetModel() ? m_grid->datasetModel()->fieldAt(
                                   m_grid->filterModel()->mapToSource(index).column())
                                                      : nullptr;
        if (f) {
            const QVariant v = index.data(Qt::EditRole);
            if (!v.isNull()) {
                if (v.typeId() == QMetaType::QDateTime)
                    option->text = data::formatDateTime(c.displayFormat, v.toDateTime());
                else if (v.typeId() != QMetaType::QString)
                    option->text = data::formatFloat(c.displayFormat, v.toDouble());
            }
        }
    }
    if (c.editor == ColumnEditor::Memo) {
        option->features |= QStyleOptionViewItem::WrapText;
        // Carriage returns are dropped, leaving line feeds as the only breaks in wrapped memo
        // text.
        option->text.replace(QLatin1Char('\r'), QString());
    }
    // The style handler takes dataset rows, so the view row is mapped first.
    const int row = m_grid->datasetRow(index.row());
    const CellStyle style = m_grid->cellStyle(col, row);
    // The custom background is skipped on selected cells so the selection highlight still shows.
    // The foreground applies either way.
    if (style.background.isValid() && !(option->state & QStyle::State_Selected))
        option->backgroundBrush = style.background;
    if (style.foreground.isValid())
        option->palette.setColor(QPalette::Text, style.foreground);
}

void DataGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int col = m_grid->gridColumnOfSection(index.column());
    if (col < 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const DataGridColumn &c = m_grid->column(col);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    if (c.editor == ColumnEditor::CheckBox) {
        // The text is cleared so that only the item panel and the box are drawn. The box state
        // comes from isChecked on the raw value.
        opt.text.clear();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, opt.widget);
        QStyleOptionButton box;
        box.state = QStyle::State_Enabled | (c.isChecked(index.data(Qt::EditRole)) ? QStyle::State_On : QStyle::State_Off);
        const QSize sz(style->pixelMetric(QStyle::PM_IndicatorWidth), style->pixelMetric(QStyle::PM_IndicatorHeight));
        box.rect = QStyle::alignedRect(opt.direction, Qt::AlignCenter, sz, opt.rect);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, opt.widget);
        return;
    }
    if (c.editor == ColumnEditor::Button) {
        const QRect button = buttonRect(opt.rect);
        QStyleOptionViewItem textOpt = opt;
        // The text is clipped to end left of the button so it never runs under it, while the panel
        // below still fills the whole cell.
        textOpt.rect.setRight(button.left() - 1);
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, opt.widget);
        style->drawControl(QStyle::CE_ItemViewItem, &textOpt, painter, opt.widget);
        QStyleOptionButton b;
        b.rect = button;
        b.text = QStringLiteral("…");
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        style->drawControl(QStyle::CE_PushButton, &b, painter, opt.widget);
        return;
    }
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
}

QSize DataGridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QStyledItemDelegate::sizeHint(option, index);
}

int DataGridDelegate::contentWidth(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int col = m_grid->gridColumnOfSection(index.column());
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    // Check-box columns measure a fixed width: the indicator plus 8, whatever the value.
    if (col >= 0 && m_grid->column(col).editor == ColumnEditor::CheckBox)
        return style->pixelMetric(QStyle::PM_IndicatorWidth) + 8;
    // Only the first line is measured, plus 10. Button columns add the button's width. Without a
    // valid rect a 100x20 cell is used, which adds 20.
    int w = opt.fontMetrics.horizontalAdvance(opt.text.section(QLatin1Char('\n'), 0, 0)) + 10;
    if (col >= 0 && m_grid->column(col).editor == ColumnEditor::Button)
        w += buttonRect(opt.rect.isValid() ? opt.rect : QRect(0, 0, 100, 20)).width();
    return w;
}

QWidget *DataGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const int col = m_grid->gridColumnOfSection(index.column());
    // A null editor leaves the cell uneditable: the column or the grid forbids editing.
    if (col < 0 || !m_grid->canEditColumn(col))
        return nullptr;
    const DataGridColumn &c = m_grid->column(col);
    if (c.editor == ColumnEditor::CheckBox)
        return nullptr;   // toggled by click or Space
    if (c.editor == ColumnEditor::Memo) {
        auto *memo = new QPlainTextEdit(parent);
        // Memo editors keep a vertical scroll bar at all times.
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return memo;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void DataGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // Memo editors load the EditRole text. Other editors use the stock handling.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(editor)) {
        memo->setPlainText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void DataGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // Reached from the view's event handling: a value the field refuses goes to the guard.
    guarded([&] {
        if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
            model->setData(index, memo->toPlainText(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
        // The value is stored first. Posting then comes before onChange and the signal, so with
        // immediatePost the handlers run after the row is posted.
        const int col = m_grid->gridColumnOfSection(index.column());
        if (col >= 0) {
            DataGridColumn &c = m_grid->column(col);
            const int row = m_grid->datasetRow(index.row());
            if (c.immediatePost && m_grid->dataSet())
                m_grid->dataSet()->post();
            if (c.onChange)
                c.onChange(c);
            emit m_grid->columnValueChanged(col, row);
        }
    }, m_grid);
}

bool DataGridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    const int col = m_grid->gridColumnOfSection(index.column());
    if (col < 0)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const DataGridColumn &c = m_grid->column(col);
    const int row = m_grid->datasetRow(index.row());
    if (c.editor == ColumnEditor::CheckBox) {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto *m = static_cast<QMouseEvent *>(event);
            // Only a left release inside the cell toggles, and the toggle goes through the grid so
            // its rules on editing apply.
            if (m->button() == Qt::LeftButton && option.rect.contains(m->position().toPoint())) {
                guarded([&] { m_grid->toggleCheck(row, col); }, m_grid);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            return true;   // a double click is two toggles, not an edit
        } else if (event->type() == QEvent::KeyPress) {
            const auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() == Qt::Key_Space || k->key() == Qt::Key_Select) {
                guarded([&] { m_grid->toggleCheck(row, col); }, m_grid);
                return true;
            }
        }
        // Other events on check-box cells are not passed to the stock delegate, so it never
        // toggles or edits them itself.
        return false;
    }
    if (c.editor == ColumnEditor::Button && event->type() == QEvent::MouseButtonRelease) {
        const auto *m = static_cast<QMouseEvent *>(event);
        // Only a left release inside the button area counts. Clicks on the text part fall through
        // to the stock handling.
        if (m->button() == Qt::LeftButton && buttonRect(option.rect).contains(m->position().toPoint())) {
            guarded([&] { m_grid->clickButton(row, col); }, m_grid);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace zerva::ui
