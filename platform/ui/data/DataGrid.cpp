/*
 * A data-bound table view. A DatasetModel wraps the data source, and m_filter, a
 * DataGridFilterModel, sits between that model and the view to apply the user's column filters.
 * Grid columns (DataGridColumn) map to model sections through m_sectionColumn. Model resets,
 * inserts and removes rebuild that map, reapply visibility and widths, and mark the footer
 * summaries dirty. The footer and filter bar sit in the viewport's bottom margin, placed by
 * updateGeometries. The current row is kept in step both ways between dataset and view, with
 * m_syncing stopping the two handlers from feeding each other; menus and the custom filter dialog
 * run through guarded, and modal windows through ShowModal.
 */
#include "platform/ui/data/DataGrid.h"
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include "platform/data/DatasetModel.h"
#include "platform/i18n/GridLocalizer.h"
#include "platform/ui/EnterKey.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/data/DataGridDelegate.h"
#include "platform/ui/data/DataGridFilterBar.h"
#include "platform/ui/data/DataGridFooter.h"
#include "platform/ui/data/DataGridHeader.h"

namespace zerva::ui {

QString DataGrid::localText(const char *key, const QString &builtIn)
{
    const i18n::GridLocalizer *l = i18n::GridLocalizer::instance();
    // Uses the localizer's text when a localizer exists, passing the built-in text as its
    // fallback; otherwise the built-in text is used.
    return l ? l->text(QLatin1String(key), builtIn) : builtIn;
}

DataGrid::DataGrid(QWidget *parent)
    : Guarded<QTableView>(parent),
      m_filter(new DataGridFilterModel(this)),
      m_header(new DataGridHeader(this)),
      m_footer(new DataGridFooter(this)),
      m_filterBar(new DataGridFilterBar(this)),
      m_delegate(new DataGridDelegate(this))
{
    setHorizontalHeader(m_header);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font's line height plus 6 px.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setItemDelegate(m_delegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    // The grid stays read-only until setEditable.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // setModel replaces the selection model, so the selectionModel() connection below has to come
    // after it.
    setModel(m_filter);
    m_footer->hide();

    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { onViewRowChanged(current); });
    auto footer = [this] { invalidateFooter(); };
    connect(m_filter, &QAbstractItemModel::modelReset, this, footer);
    connect(m_filter, &QAbstractItemModel::rowsInserted, this, footer);
    connect(m_filter, &QAbstractItemModel::rowsRemoved, this, footer);
    connect(m_filter, &QAbstractItemModel::dataChanged, this, footer);
    connect(m_filter, &QAbstractItemModel::layoutChanged, this, footer);
    // A reset can change which fields exist, so the section map is rebuilt before the current row
    // is synced.
    connect(m_filter, &QAbstractItemModel::modelReset, this, [this] {
        rebuildModelColumns();
        syncViewToDataset();
    });
    connect(m_filter, &QAbstractItemModel::rowsInserted, this, [this] { syncViewToDataset(); });
    connect(m_filter, &QAbstractItemModel::rowsRemoved, this, [this] { syncViewToDataset(); });
    connect(m_header, &QHeaderView::sectionClicked, this, [this](int section) {
        const int col = gridColumnOfSection(section);
        if (col >= 0)
            emit titleClicked(col);
    });
    connect(m_header, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // Resizes the grid makes itself set m_applying, and auto width ignores stored widths. Only
        // a user's drag in normal mode therefore updates the column's stored width.
        if (m_applying || m_autoWidth)
            return;
        const int col = gridColumnOfSection(section);
        if (col >= 0 && size > 0)
            column(col).width = size;
        m_footer->update();
    });
    connect(m_header, &DataGridHeader::filterButtonClicked, this, [this](int section, const QPoint &pos) {
        const int col = gridColumnOfSection(section);
        if (col >= 0)
            guarded([&] { showFilterMenu(col, pos); }, this);
    });
    connect(m_header, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const int col = gridColumnOfSection(m_header->logicalIndexAt(pos));
        if (col < 0)
            return;
        guarded([&] {
            // The menu is owned here and deleted once exec() returns.
            std::unique_ptr<QMenu> menu(createColumnMenu(col, this));
            menu->exec(m_header->mapToGlobal(pos));
        }, this);
    });
}

DataGrid::~DataGrid() = default;

// ---------------------------------------------------------------------------------------
// Data source and columns

void DataGrid::setDataSource(data::DataSource *source)
{
    // Setting the same source again does nothing. The old model is deleted only after the proxy
    // has its new source, so the proxy never holds a deleted model.
    if (m_source == source)
        return;
    m_source = source;
    data::DatasetModel *old = m_model;
    m_model = source ? new data::DatasetModel(source, this) : nullptr;
    if (m_model) {
        connect(m_model, &data::DatasetModel::currentRowChanged, this, [this] { syncViewToDataset(); });
        QStringList names;
        // The model is given the grid's field names so that it exposes those fields as its
        // columns, in grid order.
        for (const auto &c : m_columns)
            names << c->fieldName;
        if (!names.isEmpty())
            m_model->setColumns(names);
    }
    m_filter->setSourceModel(m_model);
    delete old;
    rebuildModelColumns();
    syncViewToDataset();
}

DataGridColumn &DataGrid::addColumn(const QString &fieldName, const QString &caption, int width)
{
    auto c = std::make_unique<DataGridColumn>();
    c->fieldName = fieldName;
    c->caption = caption;
    c->width = width;
    m_columns.push_back(std::move(c));
    if (m_model) {
        QStringList names;
        for (const auto &col : m_columns)
            names << col->fieldName;
        m_model->setColumns(names);   // resets the model, which applies the columns
    }
    // The reference stays valid when more columns are added, because the vector holds unique_ptrs
    // and the column objects themselves never move.
    return *m_columns.back();
}

void DataGrid::clearColumns()
{
    // Filters are keyed by grid column index, so they go together with the columns.
    m_columns.clear();
    m_gridFilters.clear();
    if (m_model)
        m_model->setColumns({});
    rebuildModelColumns();
    filtersChanged();
}

DataGridColumn *DataGrid::columnByName(const QString &name) const
{
    // Names compare case-insensitively, and the first match wins.
    for (const auto &c : m_columns)
        if (c->name.compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

DataGridColumn *DataGrid::columnByField(const QString &fieldName) const
{
    for (const auto &c : m_columns)
        if (c->fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

int DataGrid::indexOf(const DataGridColumn *column) const
{
    for (int i = 0; i < columnCount(); ++i)
        if (m_columns[size_t(i)].get() == column)
            return i;
    return -1;
}

void DataGrid::rebuildModelColumns()
{
    // The model keeps the grid's columns whose field the dataset has, in order.
    m_sectionColumn.clear();
    // Sections are handed to grid columns in grid order, skipping columns whose field the active
    // dataset lacks, and stopping at the model's column count. For example, with columns A, B and
    // C and no field for B, section 0 goes to column 0 and section 1 to column 2. A closed dataset
    // leaves the map empty.
    data::Query *q = dataSet();
    if (m_model && q && q->active()) {
        const int sections = m_model->columnCount();
        for (int c = 0; c < columnCount() && int(m_sectionColumn.size()) < sections; ++c)
            if (q->findField(column(c).fieldName))
                m_sectionColumn.push_back(c);
    }
    // Filters stored per grid column are re-keyed to the new sections. A filter whose column now
    // has no section stays in m_gridFilters but is not applied.
    QHash<int, ColumnFilter> bySection;
    for (auto it = m_gridFilters.constBegin(); it != m_gridFilters.constEnd(); ++it)
        if (const int s = sectionOfColumn(it.key()); s >= 0)
            bySection.insert(s, it.value());
    m_filter->resetFilters(bySection);
    applyColumns();
}

int DataGrid::gridColumnOfSection(int section) const
{
    // Out of range gives -1.
    return section >= 0 && section < int(m_sectionColumn.size()) ? m_sectionColumn[size_t(section)] : -1;
}

int DataGrid::sectionOfColumn(int column) const
{
    for (int s = 0; s < int(m_sectionColumn.size()); ++s)
        if (m_sectionColumn[size_t(s)] == column)
            return s;
    return -1;
}

void DataGrid::columnsChanged()
{
    applyColumns();
}

void DataGrid::applyColumns()
{
    // m_applying is raised around the section changes so the sectionResized handler does not copy
    // these sizes back into the columns.
    m_applying = true;
    for (int s = int(m_sectionColumn.size()); s < m_header->count(); ++s)
        m_header->setSectionHidden(s, true);   // a section no column asked for
    for (int s = 0; s < int(m_sectionColumn.size()); ++s) {
        const DataGridColumn &c = column(m_sectionColumn[size_t(s)]);
        m_header->setSectionHidden(s, !c.visible);
        // In auto-width mode the stored widths are only weights, and applyAutoWidth sets the real
        // sizes.
        if (!m_autoWidth)
            m_header->resizeSection(s, c.width);
    }
    m_applying = false;
    if (m_autoWidth)
        applyAutoWidth();
    // A banded header is two rows high. Made banded before it had sections (the dataset not
    // yet open), its fixed height was none: it grows once sections give it a height.
    if (m_banded && m_header->sizeHint().height() > m_header->minimumHeight())
        m_header->setFixedHeight(m_header->sizeHint().height());
    m_header->updateGeometry();
    updateGeometries();
    m_header->viewport()->update();
    viewport()->update();
    invalidateFooter();
}

void DataGrid::setColumnVisible(int c, bool visible)
{
    column(c).visible = visible;
    applyColumns();
}

int DataGrid::addBand(const QString &caption)
{
    // A new band starts visible; its index is the last one.
    m_bands.push_back({caption, true});
    applyColumns();
    return bandCount() - 1;
}

void DataGrid::setBanded(bool banded)
{
    m_banded = banded;
    // The minimum is cleared first so that an earlier fixed height no longer applies. applyColumns
    // then grows the header once sections exist.
    m_header->setMinimumHeight(0);
    m_header->setFixedHeight(m_header->sizeHint().height());
    applyColumns();
}

// ---------------------------------------------------------------------------------------
// Widths

void DataGrid::setColumnAutoWidth(bool on)
{
    m_autoWidth = on;
    // Fixed mode stops the user from dragging sections while auto width shares out the room.
    m_header->setSectionResizeMode(on ? QHeaderView::Fixed : QHeaderView::Interactive);
    applyColumns();
}

void DataGrid::applyAutoWidth()
{
    // Each visible column gets a share of the viewport width in proportion to its stored width,
    // with a minimum of 1 per weight. The last column takes whatever is left so the sections fill
    // the width exactly. For example, weights 100, 50 and 50 with room 300 give 150, 75 and 300 -
    // 225 = 75.
    int total = 0;
    std::vector<int> shown;
    for (int s = 0; s < int(m_sectionColumn.size()); ++s)
        if (column(m_sectionColumn[size_t(s)]).visible) {
            shown.push_back(s);
            total += qMax(1, column(m_sectionColumn[size_t(s)]).width);
        }
    const int room = viewport()->width();
    if (shown.empty() || total <= 0 || room <= 0)
        return;
    m_applying = true;
    int used = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        const int w = qMax(1, column(m_sectionColumn[size_t(shown[i])]).width);
        // The product is computed in qint64 so that width times room cannot overflow an int.
        const int size = i + 1 == shown.size() ? room - used : int(qint64(w) * room / total);
        // No section is made narrower than 8 px, and the running total counts that minimum.
        m_header->resizeSection(shown[i], qMax(8, size));
        used += qMax(8, size);
    }
    m_applying = false;
}

int DataGrid::bestFitWidth(int c) const
{
    const int section = sectionOfColumn(c);
    const DataGridColumn &col = column(c);
    // The starting width is the caption plus 16 px, plus 14 px more for the filter button.
    int width = fontMetrics().horizontalAdvance(col.caption) + 16;
    if (col.filtering)
        width += 14;
    if (section < 0)
        return width;
    // The delegate measures rows from the top visible row through at least bestFitDepth rows,
    // limited by the filtered row count. The widest content wins over the caption width.
    const int first = qMax(0, rowAt(0));
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = first + viewport()->height() / qMax(1, rowHeight(0)) - 1;
    last = qMin(qMax(last, first + bestFitDepth - 1), m_filter->rowCount() - 1);
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    for (int r = first; r <= last && r < m_filter->rowCount(); ++r) {
        opt.rect = visualRect(m_filter->index(r, section));
        width = qMax(width, m_delegate->contentWidth(opt, m_filter->index(r, section)));
    }
    return width;
}

void DataGrid::bestFitColumn(int c)
{
    column(c).width = bestFitWidth(c);
    applyColumns();
}

void DataGrid::bestFitColumns()
{
    for (int c = 0; c < columnCount(); ++c)
        column(c).width = bestFitWidth(c);
    applyColumns();
}

int DataGrid::shownWidth(int c) const
{
    const int s = sectionOfColumn(c);
    // A column with no section, or a hidden one, counts as 0 wide.
    return s < 0 || m_header->isSectionHidden(s) ? 0 : m_header->sectionSize(s);
}

void DataGrid::resizeEvent(QResizeEvent *e)
{
    QTableView::resizeEvent(e);
    // Recomputing after a resize keeps the columns filling the new width.
    if (m_autoWidth)
        applyAutoWidth();
}

void DataGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // The footer and the filter bar live under the viewport. The bottom viewport margin reserves
    // their combined height, then the footer is placed right under the viewport and the bar under
    // the footer.
    const int footerHeight = m_footerVisible ? m_footer->sizeHint().height() : 0;
    const int barHeight = m_filterBar->isVisibleTo(this) ? m_filterBar->sizeHint().height() : 0;
    const QMargins m = viewportMargins();
    if (m.bottom() != footerHeight + barHeight)
        setViewportMargins(m.left(), m.top(), m.right(), footerHeight + barHeight);
    const QRect vp = viewport()->geometry();
    if (m_footerVisible) {
        m_footer->setGeometry(0, vp.bottom() + 1, width(), footerHeight);
        m_footer->raise();
        m_footer->update();
    }
    if (barHeight) {
        m_filterBar->setGeometry(0, vp.bottom() + 1 + footerHeight, width(), barHeight);
        m_filterBar->raise();
    }
}

void DataGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Footer cells follow the columns, so only a horizontal scroll repaints it.
    if (dx && m_footerVisible)
        m_footer->update();
}

// ---------------------------------------------------------------------------------------
// Footer

void DataGrid::setFooterVisible(bool visible)
{
    m_footerVisible = visible;
    m_footer->setVisible(visible);
    updateGeometries();
    invalidateFooter();
}

void DataGrid::invalidateFooter()
{
    // Summaries are recomputed lazily, on the next footerValue read.
    m_footerDirty = true;
    if (m_footerVisible)
        m_footer->update();
}

void DataGrid::computeFooter() const
{
    // Count gives the number of filtered rows. The other kinds read EditRole values and skip nulls
    // and values that do not convert to double. With no usable values, Sum gives 0 while Min, Max
    // and Average stay null. For example, 2, null, "x" and 4 give Sum 6, Min 2, Max 4 and Average
    // 3.
    m_footerValues.assign(size_t(columnCount()), QVariant());
    m_footerDirty = false;
    const int rows = m_filter->rowCount();
    for (int c = 0; c < columnCount(); ++c) {
        const DataGridColumn &col = column(c);
        const int section = sectionOfColumn(c);
        if (col.footerKind == SummaryKind::None || section < 0)
            continue;
        if (col.footerKind == SummaryKind::Count) {
            m_footerValues[size_t(c)] = qint64(rows);
            continue;
        }
        double sum = 0, minV = 0, maxV = 0;
        int n = 0;
        for (int r = 0; r < rows; ++r) {
            const QVariant v = m_filter->index(r, section).data(Qt::EditRole);
            if (v.isNull() || !v.isValid())
                continue;
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (!ok)
                continue;
            sum += d;
            minV = n == 0 ? d : qMin(minV, d);
            maxV = n == 0 ? d : qMax(maxV, d);
            ++n;
        }
        switch (col.footerKind) {
        case SummaryKind::Sum: m_footerValues[size_t(c)] = sum; break;
        case SummaryKind::Min: if (n) m_footerValues[size_t(c)] = minV; break;
        case SummaryKind::Max: if (n) m_footerValues[size_t(c)] = maxV; break;
        case SummaryKind::Average: if (n) m_footerValues[size_t(c)] = sum / n; break;
        default: break;
        }
    }
}

QVariant DataGrid::footerValue(int c) const
{
    // Summaries are also recomputed when the column count differs from the cached one.
    if (m_footerDirty || int(m_footerValues.size()) != columnCount())
        computeFooter();
    return c >= 0 && c < int(m_footerValues.size()) ? m_footerValues[size_t(c)] : QVariant();
}

QString DataGrid::footerText(int c) const
{
    const QVariant v = footerValue(c);
    if (v.isNull() || !v.isValid())
        return {};
    const QString &format = column(c).footerFormat;
    if (format.isEmpty())
        return v.typeId() == QMetaType::LongLong ? QString::number(v.toLongLong()) : data::floatToString(v.toDouble());
    return data::formatFloat(format, v.toDouble());
}

// ---------------------------------------------------------------------------------------
// Editing

void DataGrid::setEditable(bool editable)
{
    m_editable = editable;
    // With AnyKeyPressed, typing on a cell starts editing it.
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
}

bool DataGrid::canEditColumn(int c) const
{
    // Every check must pass: grid, column, model, source and field all writable, and the dataset
    // active with the field present. The last check also needs autoEdit, or the dataset already in
    // Edit or Insert state.
    if (!m_editable || c < 0 || c >= columnCount())
        return false;
    const DataGridColumn &col = column(c);
    if (!col.editing || col.readOnly || !m_model || m_model->readOnly() || !m_source || !m_source->enabled())
        return false;
    const data::Query *q = dataSet();
    const data::Field *f = q && q->active() ? q->findField(col.fieldName) : nullptr;
    if (!f || f->readOnly())
        return false;
    return m_source->autoEdit() || q->state() == data::DataSetState::Edit || q->state() == data::DataSetState::Insert;
}

void DataGrid::toggleCheck(int row, int c)
{
    if (!canEditColumn(c) || row < 0)
        return;
    DataGridColumn &col = column(c);
    const int section = sectionOfColumn(c);
    const QModelIndex src = m_model->index(row, section);
    const bool on = col.isChecked(src.data(Qt::EditRole));
    // The value written is the first ';'-separated part of the opposite state's value, so a
    // checked value of "S;1" writes "S".
    const QString value = (on ? col.valueUnchecked : col.valueChecked).section(QLatin1Char(';'), 0, 0);
    if (!m_model->setData(src, value, Qt::EditRole))
        return;
    const data::Field *field = dataSet()->findField(col.fieldName);
    // immediatePost posts the change at once, except for selection fields.
    if (col.immediatePost && !(field && field->isSelection()))
        dataSet()->post();
    if (col.onChange)
        col.onChange(col);
    emit columnValueChanged(c, row);
}

void DataGrid::clickButton(int row, int c)
{
    if (c < 0 || c >= columnCount())
        return;
    DataGridColumn &col = column(c);
    // The dataset moves to the clicked row first, so the handler sees that row as current.
    if (row >= 0 && m_model && row != m_model->currentRow())
        m_model->setCurrentRow(row);
    if (col.onButtonClick)
        col.onButtonClick(col, row);
    emit buttonClicked(c, row);
}

void DataGrid::setOnCustomDrawCell(CellStyleHandler handler)
{
    m_cellStyle = std::move(handler);
    viewport()->update();
}

CellStyle DataGrid::cellStyle(int c, int row) const
{
    CellStyle s;
    // Without a handler, or for a column out of range, the default CellStyle is returned.
    if (m_cellStyle && c >= 0 && c < columnCount())
        m_cellStyle(column(c), row, s);
    return s;
}

// ---------------------------------------------------------------------------------------
// Current row

void DataGrid::syncViewToDataset()
{
    if (m_syncing || !m_model)
        return;
    // The view's current index moves to the dataset's current row. It keeps the view's column, or
    // uses the first visible column's section when the view has no current index. Nothing happens
    // when the row is filtered out or already current.
    const int row = m_model->currentRow();
    const QModelIndex current = currentIndex();
    if (row < 0) {
        return;
    }
    const QModelIndex src = m_model->index(row, current.isValid() ? current.column() : qMax(0, sectionOfColumn(nextVisibleColumn(-1, 1))));
    const QModelIndex view = m_filter->mapFromSource(src);
    if (!view.isValid() || (current.isValid() && current.row() == view.row()))
        return;
    // m_syncing makes onViewRowChanged ignore this move, so it is not pushed back to the dataset.
    m_syncing = true;
    selectionModel()->setCurrentIndex(view, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_syncing = false;
    scrollTo(view);
}

void DataGrid::onViewRowChanged(const QModelIndex &current)
{
    if (m_syncing || !m_model || !current.isValid())
        return;
    // The view row is turned into a dataset row through the proxy.
    const int row = m_filter->mapToSource(current).row();
    guarded([&] { m_model->setCurrentRow(row); }, this);
    // A move the dataset refused (a post that failed, an aborted scroll) puts the view back.
    if (m_model->currentRow() != row) {
        m_syncing = false;
        // The timer defers the sync until the current-change handling has finished, then moves the
        // view back to the row the dataset kept.
        QTimer::singleShot(0, this, [this] { syncViewToDataset(); });
    }
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (!current.isValid() || !m_header->isSectionHidden(current.column()))
        return;
    // Hidden columns never hold the focus: on to the next shown one.
    const int step = previous.isValid() && previous.column() > current.column() ? -1 : 1;
    const int next = nextVisibleColumn(gridColumnOfSection(current.column()), step);
    if (next >= 0)
        setCurrentIndex(m_filter->index(current.row(), sectionOfColumn(next)));
}

int DataGrid::nextVisibleColumn(int from, int step) const
{
    const int n = columnCount();
    for (int i = 1; i <= n; ++i) {
        // The index wraps both ways, and the second modulo keeps negative values in range. With n
        // = 5: from 4 with step 1 gives 0, from -1 with step 1 gives 0, and from 0 with step -1
        // gives 4.
        const int c = ((from + step * i) % n + n) % n;
        const int s = sectionOfColumn(c);
        if (s >= 0 && !m_header->isSectionHidden(s))
            return c;
    }
    return -1;
}

int DataGrid::focusedColumn() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? gridColumnOfSection(i.column()) : -1;
}

void DataGrid::setFocusedColumn(int c)
{
    const int s = sectionOfColumn(c);
    if (s < 0)
        return;
    // Row 0 is used when there is no current index; an empty grid leaves the focus alone.
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    if (row < m_filter->rowCount())
        setCurrentIndex(m_filter->index(row, s));
}

int DataGrid::focusedRow() const
{
    const QModelIndex i = currentIndex();
    // The result is a dataset row and not a view row.
    return i.isValid() ? m_filter->mapToSource(i).row() : -1;
}

void DataGrid::keyPressEvent(QKeyEvent *e)
{
    const QModelIndex current = currentIndex();
    const int col = focusedColumn();
    // Outside editing, a Button column's buttonKey clicks its button and Space toggles a CheckBox
    // column; both take the key.
    if (col >= 0 && current.isValid() && state() != EditingState) {
        const DataGridColumn &c = column(col);
        if (c.editor == ColumnEditor::Button && !c.buttonKey.isEmpty()
            && QKeySequence(e->keyCombination()) == c.buttonKey) {
            clickButton(datasetRow(current.row()), col);
            e->accept();
            return;
        }
        if (c.editor == ColumnEditor::CheckBox && e->key() == Qt::Key_Space) {
            toggleCheck(datasetRow(current.row()), col);
            e->accept();
            return;
        }
    }
    if (isEnterKey(e->key()) && state() != EditingState) {
        // With m_nextCellOnEnter, Enter moves to the next visible column, except in plain grids,
        // whose column move is made by the Enter rule. When the move wraps to the same or an
        // earlier column it also moves down a row, unless already on the last row. For example,
        // with columns 0 to 3 shown and focus on 3, the next column is 0 on the next row.
        if (m_nextCellOnEnter && controlKind(this) != ControlKind::PlainGrid && current.isValid()) {
            const int next = nextVisibleColumn(col, 1);
            int row = current.row();
            if (next >= 0 && next <= col && row + 1 < m_filter->rowCount())
                ++row;
            if (next >= 0)
                setCurrentIndex(m_filter->index(row, sectionOfColumn(next)));
        }
        // activated reports the cell Enter was pressed on, captured before the move, and Enter
        // never reaches QTableView.
        if (current.isValid())
            emit activated(current);
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void DataGrid::paintEvent(QPaintEvent *e)
{
    QTableView::paintEvent(e);
    // A placeholder text is shown when the filter leaves no rows but the grid has columns.
    if (m_filter->rowCount() == 0 && columnCount() > 0) {
        QPainter p(viewport());
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                   localText("GridNoData", tr("<Sem dados para exibir>")));
    }
}

// ---------------------------------------------------------------------------------------
// Rows of the view

int DataGrid::visibleRowCount() const
{
    return m_filter->rowCount();
}

int DataGrid::datasetRow(int viewRow) const
{
    if (viewRow < 0 || viewRow >= m_filter->rowCount())
        return -1;
    // An out-of-range view row gives -1.
    return m_filter->mapToSource(m_filter->index(viewRow, 0)).row();
}

int DataGrid::viewRow(int row) const
{
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return -1;
    return m_filter->mapFromSource(m_model->index(row, 0)).row();
}

QModelIndex DataGrid::viewIndex(int viewRow, int c) const
{
    // A column without a section gives an invalid index, and the two readers below then return
    // empty values.
    return m_filter->index(viewRow, sectionOfColumn(c));
}

QVariant DataGrid::valueAt(int viewRow, int c) const
{
    return viewIndex(viewRow, c).data(Qt::EditRole);
}

QString DataGrid::textAt(int viewRow, int c) const
{
    const QModelIndex i = viewIndex(viewRow, c);
    return i.isValid() ? i.data(Qt::DisplayRole).toString() : QString();
}

// ---------------------------------------------------------------------------------------
// The user's filters

void DataGrid::setColumnFilter(int c, const ColumnFilter &filter)
{
    // The filter is stored by grid column and applied to the section only if the column has one;
    // otherwise rebuildModelColumns applies it once a section exists.
    m_gridFilters.insert(c, filter);
    if (const int s = sectionOfColumn(c); s >= 0)
        m_filter->setFilter(s, filter);
    filtersChanged();
}

void DataGrid::clearColumnFilter(int c)
{
    m_gridFilters.remove(c);
    if (const int s = sectionOfColumn(c); s >= 0)
        m_filter->clearFilter(s);
    filtersChanged();
}

void DataGrid::clearFilters()
{
    m_gridFilters.clear();
    m_filter->clearFilters();
    filtersChanged();
}

void DataGrid::filtersChanged()
{
    // The header marks the filtered columns, the bar says what is filtered.
    m_header->viewport()->update();
    m_filterBar->refresh();
    updateGeometries();
    // Filtering can hide or reveal the dataset's current row, so the view is synced again.
    syncViewToDataset();
}

const ColumnFilter *DataGrid::columnFilter(int c) const
{
    auto it = m_gridFilters.constFind(c);
    // The pointer refers into the hash and is valid only until the filters change.
    return it == m_gridFilters.constEnd() ? nullptr : &it.value();
}

QMenu *DataGrid::createFilterMenu(int c, QWidget *parent)
{
    // The caller owns the menu. The fixed entries come first; after a separator comes each
    // distinct text of the column, checked when it is the active Equals filter.
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("filterMenu"));
    const int section = sectionOfColumn(c);
    // Passing this as the context drops the connections when the grid is deleted.
    menu->addAction(localText("FilterAll", tr("(Todos)")), this, [this, c] { clearColumnFilter(c); });
    menu->addAction(localText("FilterCustom", tr("(Personalizado...)")), this,
                    [this, c] { guarded([&] { customFilter(c); }, this); });
    menu->addAction(localText("FilterBlanks", tr("(Vazios)")), this,
                    [this, c] { setColumnFilter(c, {ColumnFilter::Kind::Blanks, {}}); });
    menu->addAction(localText("FilterNonBlanks", tr("(Não vazios)")), this,
                    [this, c] { setColumnFilter(c, {ColumnFilter::Kind::NonBlanks, {}}); });
    if (section < 0)
        return menu;
    menu->addSeparator();
    const ColumnFilter *active = columnFilter(c);
    for (const QString &text : m_filter->distinctTexts(section)) {
        QAction *a = menu->addAction(text, this, [this, c, text] {
            setColumnFilter(c, {ColumnFilter::Kind::Equals, text});
        });
        a->setCheckable(true);
        a->setChecked(active && active->kind == ColumnFilter::Kind::Equals && active->text == text);
    }
    return menu;
}

void DataGrid::showFilterMenu(int c, const QPoint &globalPos)
{
    std::unique_ptr<QMenu> menu(createFilterMenu(c, this));
    menu->exec(globalPos);
}

void DataGrid::customFilter(int c)
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("DataGridCustomFilter"));
    // The title is the custom-filter entry's text with its parentheses removed.
    dialog.setWindowTitle(localText("FilterCustom", tr("(Personalizado...)")).remove(QLatin1Char('(')).remove(
        QLatin1Char(')')));
    auto *form = new QFormLayout(&dialog);
    auto *op = new QComboBox(&dialog);
    op->setObjectName(QStringLiteral("operator"));
    // Each item holds its kind as int data, so the chosen item converts back to a kind and an
    // existing filter can preselect its own kind.
    const std::pair<ColumnFilter::Kind, QString> kinds[] = {
        {ColumnFilter::Kind::Equals, tr("igual a")},
        {ColumnFilter::Kind::NotEquals, tr("diferente de")},
        {ColumnFilter::Kind::Contains, tr("contém")},
        {ColumnFilter::Kind::BeginsWith, tr("começa com")},
        {ColumnFilter::Kind::Less, tr("menor que")},
        {ColumnFilter::Kind::Greater, tr("maior que")},
    };
    for (const auto &k : kinds)
        op->addItem(k.second, int(k.first));
    auto *value = new QLineEdit(&dialog);
    value->setObjectName(QStringLiteral("value"));
    if (const ColumnFilter *f = columnFilter(c)) {
        const int i = op->findData(int(f->kind));
        if (i >= 0)
            op->setCurrentIndex(i);
        value->setText(f->text);
    }
    form->addRow(column(c).caption, op);
    form->addRow(QString(), value);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    // OK ends with mrOk, which ShowModal passes through unchanged; Cancel rejects, which ShowModal
    // turns into mrCancel.
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog] { dialog.done(mrOk); });
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (ShowModal(&dialog) != mrOk)
        return;
    setColumnFilter(c, {ColumnFilter::Kind(op->currentData().toInt()), value->text()});
}

QMenu *DataGrid::createColumnMenu(int c, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("columnMenu"));
    menu->addAction(localText("BestFit", tr("Ajuste ideal")), this, [this, c] { bestFitColumn(c); });
    if (column(c).filtering) {
        menu->addSeparator();
        // The filter submenu is parented to the column menu, so it is deleted with it.
        QMenu *filter = createFilterMenu(c, menu);
        filter->setTitle(localText("Filter", tr("Filtro")));
        menu->addMenu(filter);
        QAction *clear = menu->addAction(localText("FilterClear", tr("Limpar filtro")), this,
                                         [this] { clearFilters(); });
        // The entry clears every column's filter and is disabled while there are none.
        clear->setEnabled(!m_gridFilters.isEmpty());
    }
    return menu;
}

} // namespace zerva::ui
