#pragma once
// The rows a DataGrid shows: the dataset's rows that pass the user's column filters.
// Filtering acts on the view only; the dataset keeps every row.
#include <QHash>
#include <QSortFilterProxyModel>
#include <QStringList>

namespace zerva::ui {

struct ColumnFilter {
    enum class Kind { Equals, NotEquals, Contains, BeginsWith, Less, Greater, Blanks, NonBlanks };
    Kind kind = Kind::Equals;
    QString text;                // compared with the cell's display text
    bool matches(const QString &cellText, const QVariant &cellValue) const;
};

class DataGridFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit DataGridFilterModel(QObject *parent = nullptr);

    void setFilter(int column, const ColumnFilter &filter);
    void clearFilter(int column);
    void clearFilters();
    bool hasFilter(int column) const { return m_filters.contains(column); }
    const ColumnFilter *filter(int column) const;
    bool anyFilter() const { return !m_filters.isEmpty(); }
    // Source columns are renumbered when the grid's columns change.
    void resetFilters(const QHash<int, ColumnFilter> &filters);
    QHash<int, ColumnFilter> filters() const { return m_filters; }

    // Distinct display texts of a column over the rows that pass the other columns'
    // filters, sorted. Reads every such row: run only when the user asks for the list.
    QStringList distinctTexts(int column) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool acceptsExcept(int sourceRow, int skipColumn) const;
    QHash<int, ColumnFilter> m_filters;
};

} // namespace zerva::ui
