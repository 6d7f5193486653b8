#pragma once
// The rows a report prints, as the texts it prints: read once before the report is laid out,
// so the pages never reach back into a dataset that may move or close meanwhile. A null
// value is a null text (isNull), which counts and groups apart from an empty one.
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace zerva::data {
class Query;
}

namespace zerva::report {

class ReportRows {
public:
    ReportRows() = default;
    explicit ReportRows(const QStringList &columns);

    // Every row of an open query, each value as its field displays it. A closed or absent
    // query gives no rows. The query's current row does not move.
    static ReportRows fromQuery(const data::Query *query);

    void append(std::vector<QString> row);
    int rowCount() const { return int(m_rows.size()); }
    const QStringList &columns() const { return m_columns; }
    int columnOf(const QString &name) const;   // case-insensitive, -1 when absent
    // Null when the column is absent.
    QString text(int row, int column) const;
    QString text(int row, const QString &column) const { return text(row, columnOf(column)); }

private:
    QStringList m_columns;
    QHash<QString, int> m_index;
    std::vector<std::vector<QString>> m_rows;
};

} // namespace zerva::report
