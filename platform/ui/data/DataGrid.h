#pragma once
// The data grid: a table view over a data source's dataset, one row a record, with
// columns bound to fields (DataGridColumn), an optional banded header, a footer with
// summaries, check-box, button and memo columns, hidden columns, per-cell colours, the
// user's own column filters and fitted widths.
//
// The grid's current row and the dataset's current record follow each other. Filters act
// on the view only. Nothing here reads every row of the dataset to lay itself out: fitted
// widths look at the header and the rows on screen; rows have one height. The footer and
// the filter's value list do read the rows the view shows, when they are shown.
#include <functional>
#include <memory>
#include <vector>
#include <QColor>
#include <QPointer>
#include <QTableView>
#include "platform/ui/Guard.h"
#include "platform/ui/data/DataGridColumn.h"
#include "platform/ui/data/DataGridFilterModel.h"
#include "platform/data/DataSource.h"

class QMenu;

namespace zerva::data {
class DatasetModel;
}

namespace zerva::ui {

class DataGridHeader;
class DataGridFooter;
class DataGridFilterBar;
class DataGridDelegate;

struct CellStyle {
    QColor background;   // invalid: the grid's own
    QColor foreground;
};

struct DataGridBand {
    QString caption;
    bool visible = true;
};

class DataGrid : public Guarded<QTableView> {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    data::DataSource *dataSource() const { return m_source.data(); }
    void setDataSource(data::DataSource *source);
    data::Query *dataSet() const { return m_source ? m_source->dataSet() : nullptr; }
    data::DatasetModel *datasetModel() const { return m_model; }
    DataGridFilterModel *filterModel() const { return m_filter; }

    // Columns, in their order on screen.
    DataGridColumn &addColumn(const QString &fieldName, const QString &caption, int width = 64);
    int columnCount() const { return int(m_columns.size()); }
    DataGridColumn &column(int i) const { return *m_columns[size_t(i)]; }
    DataGridColumn *columnByName(const QString &name) const;
    DataGridColumn *columnByField(const QString &fieldName) const;
    int indexOf(const DataGridColumn *column) const;
    void clearColumns();
    // Applies changed column settings (visibility, widths, captions, bands, editors).
    void columnsChanged();
    void setColumnVisible(int column, bool visible);
    bool columnVisible(int column) const { return column >= 0 && column < columnCount() && this->column(column).visible; }

    // Bands (banded header): captions over groups of columns.
    int addBand(const QString &caption);
    int bandCount() const { return int(m_bands.size()); }
    DataGridBand &band(int i) { return m_bands[size_t(i)]; }
    const DataGridBand &band(int i) const { return m_bands[size_t(i)]; }
    bool banded() const { return m_banded; }
    void setBanded(bool banded);

    // Footer with one summary per column (DataGridColumn::footerKind/footerFormat).
    bool footerVisible() const { return m_footerVisible; }
    void setFooterVisible(bool visible);
    QVariant footerValue(int column) const;   // null when there is nothing to summarise
    QString footerText(int column) const;

    // Editing in place (the view's switch; each column has its own too).
    bool editable() const { return m_editable; }
    void setEditable(bool editable);
    bool canEditColumn(int column) const;
    // Enter selects the next cell (wrapping to the next row).
    bool goToNextCellOnEnter() const { return m_nextCellOnEnter; }
    void setGoToNextCellOnEnter(bool on) { m_nextCellOnEnter = on; }

    // Widths: fitted to the grid (proportional to the designed widths) or as designed.
    bool columnAutoWidth() const { return m_autoWidth; }
    void setColumnAutoWidth(bool on);
    // The width that fits the header and the rows from the top one on screen: those on
    // screen, and at least bestFitDepth of them, so a grid not laid out yet (no row on
    // screen) fits what it will show. Never every row of a long dataset.
    static constexpr int bestFitDepth = 50;
    int bestFitWidth(int column) const;
    void bestFitColumn(int column);
    void bestFitColumns();
    int shownWidth(int column) const;   // width on screen, 0 when hidden

    // Custom drawing: colours of one cell; row is the dataset's row (0-based).
    using CellStyleHandler = std::function<void(const DataGridColumn &column, int row, CellStyle &style)>;
    void setOnCustomDrawCell(CellStyleHandler handler);
    CellStyle cellStyle(int column, int row) const;

    // Focus within the grid.
    int focusedColumn() const;            // grid column, -1 for none
    void setFocusedColumn(int column);
    int focusedRow() const;               // dataset row of the focused view row, -1 for none

    // The rows the view shows, in view order.
    int visibleRowCount() const;
    int datasetRow(int viewRow) const;
    int viewRow(int datasetRow) const;   // -1 when filtered out
    QVariant valueAt(int viewRow, int column) const;
    QString textAt(int viewRow, int column) const;

    // The user's filters (by grid column).
    void setColumnFilter(int column, const ColumnFilter &filter);
    void clearColumnFilter(int column);
    void clearFilters();
    const ColumnFilter *columnFilter(int column) const;
    bool filtered() const { return !m_gridFilters.isEmpty(); }
    // The bar under the grid that shows the filters and clears them (hidden without any).
    DataGridFilterBar *filterBar() const { return m_filterBar; }
    // The filter list of a column: "(All)", "(Custom...)", blanks, non-blanks, the
    // column's distinct values. The caller owns the menu.
    QMenu *createFilterMenu(int column, QWidget *parent = nullptr);
    void showFilterMenu(int column, const QPoint &globalPos);
    // Asks for a condition (through the modal-window service) and applies it.
    void customFilter(int column);
    // The header's column menu (sort texts, best fit, filter).
    QMenu *createColumnMenu(int column, QWidget *parent = nullptr);

    // Acts as a click on the cell's check box / button (dataset row).
    void toggleCheck(int row, int column);
    void clickButton(int row, int column);

    // Model index of the view for a grid column; grid column of a view index.
    QModelIndex viewIndex(int viewRow, int column) const;
    int gridColumnOfSection(int section) const;
    int sectionOfColumn(int column) const;

    static QString localText(const char *key, const QString &builtIn);

signals:
    void buttonClicked(int column, int row);
    void titleClicked(int column);
    void columnValueChanged(int column, int row);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class DataGridHeader;
    friend class DataGridFooter;
    friend class DataGridDelegate;

    void rebuildModelColumns();
    void applyColumns();
    void applyAutoWidth();
    void syncViewToDataset();
    void onViewRowChanged(const QModelIndex &current);
    void invalidateFooter();
    void filtersChanged();
    void computeFooter() const;
    int nextVisibleColumn(int from, int step) const;

    QPointer<data::DataSource> m_source;
    data::DatasetModel *m_model = nullptr;
    DataGridFilterModel *m_filter;
    DataGridHeader *m_header;
    DataGridFooter *m_footer;
    DataGridFilterBar *m_filterBar;
    DataGridDelegate *m_delegate;
    std::vector<std::unique_ptr<DataGridColumn>> m_columns;
    std::vector<DataGridBand> m_bands;
    std::vector<int> m_sectionColumn;   // model column -> grid column
    QHash<int, ColumnFilter> m_gridFilters;   // by grid column
    CellStyleHandler m_cellStyle;
    bool m_banded = false;
    bool m_footerVisible = false;
    bool m_editable = false;
    bool m_autoWidth = false;
    bool m_nextCellOnEnter = false;
    bool m_syncing = false;
    bool m_applying = false;
    mutable bool m_footerDirty = true;
    mutable std::vector<QVariant> m_footerValues;
};

} // namespace zerva::ui
