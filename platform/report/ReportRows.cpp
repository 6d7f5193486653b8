/*
 * Holds report rows as display texts in named columns. Names are looked up without regard to case
 * through an index of upper-cased names; a read outside the rows or columns gives a null string.
 */
#include "platform/report/ReportRows.h"

#include "platform/data/Field.h"
#include "platform/data/Query.h"

namespace zerva::report {

ReportRows::ReportRows(const QStringList &columns)
    : m_columns(columns)
{
    for (int i = 0; i < columns.size(); ++i)
        m_index.insert(columns[i].toUpper(), i);
}

ReportRows ReportRows::fromQuery(const data::Query *query)
{
    // A missing or inactive query gives no columns and no rows.
    if (!query || !query->active())
        return {};
    ReportRows rows(query->fieldNames());
    const int fields = query->fieldCount();
    rows.m_rows.reserve(size_t(query->recordCount()));
    for (int r = 0; r < query->recordCount(); ++r) {
        std::vector<QString> row(static_cast<size_t>(fields));
        for (int f = 0; f < fields; ++f) {
            const QVariant v = query->rowValue(r, f);
            // Null values stay null strings, which the grouping and GroupCount tell apart from
            // empty text.
            if (!v.isNull())
                row[size_t(f)] = query->field(f).displayTextOf(v);
        }
        rows.m_rows.push_back(std::move(row));
    }
    return rows;
}

void ReportRows::append(std::vector<QString> row)
{
    // Short rows are padded with null strings and long ones cut to the column count.
    row.resize(size_t(m_columns.size()));
    m_rows.push_back(std::move(row));
}

int ReportRows::columnOf(const QString &name) const
{
    return m_index.value(name.toUpper(), -1);
}

QString ReportRows::text(int row, int column) const
{
    // Out of range, including a column of -1 from columnOf, gives a null string.
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns.size())
        return {};
    return m_rows[size_t(row)][size_t(column)];
}

} // namespace zerva::report
