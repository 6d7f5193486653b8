#include "platform/ui/data/DataGridFilterModel.h"
#include <QCollator>
#include <QDateTime>
#include <set>

namespace zerva::ui {

namespace {

QDate dateOfText(const QString &text, std::initializer_list<const char *> formats)
{
    const QString t = text.trimmed();
    // Most cells are no dates: a cheap look first spares the parse on every row.
    if (t.size() < 8 || t.size() > 19 || !t.at(0).isDigit() || !(t.contains(QLatin1Char('/')) || t.contains(QLatin1Char('-'))))
        return {};
    for (const char *format : formats) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(format));
        if (dt.isValid())
            return dt.date();
    }
    return {};
}

// The day a cell holds: a date value, or a text in a date form. An expression's date comes
// from some engines as text (SQLite has no date type), so the text counts too.
QDate cellDate(const QString &cell, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime: return value.toDateTime().date();
    case QMetaType::QDate: return value.toDate();
    case QMetaType::QString:
        return dateOfText(value.toString(), {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd'T'HH:mm:ss", "yyyy-MM-dd",
                                             "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy"});
    default:
        return value.isValid() ? QDate() : dateOfText(cell, {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy"});
    }
}

// A date as the user types it in a condition (the short format, or the one the list shows).
QDate typedDate(const QString &text)
{
    return dateOfText(text, {"dd/MM/yyyy", "d/M/yyyy", "dd/MM/yyyy HH:mm:ss", "yyyy-MM-dd"});
}

} // namespace

bool ColumnFilter::matches(const QString &cell, const QVariant &value) const
{
    const bool blank = cell.trimmed().isEmpty();
    if (!blank && (kind == Kind::Equals || kind == Kind::NotEquals || kind == Kind::Less || kind == Kind::Greater)) {
        // Dates compare as days, whatever type the engine gave the column.
        const QDate typed = typedDate(text);
        const QDate day = typed.isValid() ? cellDate(cell, value) : QDate();
        if (day.isValid()) {
            switch (kind) {
            case Kind::Equals: return day == typed;
            case Kind::NotEquals: return day != typed;
            case Kind::Less: return day < typed;
            default: return day > typed;
            }
        }
    }
    switch (kind) {
    case Kind::Blanks: return blank;
    case Kind::NonBlanks: return !blank;
    case Kind::Equals: return cell == text;
    case Kind::NotEquals: return cell != text;
    case Kind::Contains: return cell.contains(text, Qt::CaseInsensitive);
    case Kind::BeginsWith: return cell.startsWith(text, Qt::CaseInsensitive);
    case Kind::Less:
    case Kind::Greater: {
        if (blank)
            return false;
        bool okCell = false, okText = false;
        const double c = value.toDouble(&okCell);
        QString t = text;
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        const double v = t.toDouble(&okText);
        int cmp;
        if (okCell && okText && value.typeId() != QMetaType::QString)
            cmp = c < v ? -1 : c > v ? 1 : 0;
        else
            cmp = QString::localeAwareCompare(cell, text);
        return kind == Kind::Less ? cmp < 0 : cmp > 0;
    }
    }
    return true;
}

DataGridFilterModel::DataGridFilterModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
}

void DataGridFilterModel::setFilter(int column, const ColumnFilter &filter)
{
    m_filters.insert(column, filter);
    invalidateFilter();
}

void DataGridFilterModel::clearFilter(int column)
{
    if (m_filters.remove(column))
        invalidateFilter();
}

void DataGridFilterModel::clearFilters()
{
    if (m_filters.isEmpty())
        return;
    m_filters.clear();
    invalidateFilter();
}

void DataGridFilterModel::resetFilters(const QHash<int, ColumnFilter> &filters)
{
    m_filters = filters;
    invalidateFilter();
}

const ColumnFilter *DataGridFilterModel::filter(int column) const
{
    auto it = m_filters.constFind(column);
    return it == m_filters.constEnd() ? nullptr : &it.value();
}

bool DataGridFilterModel::acceptsExcept(int sourceRow, int skipColumn) const
{
    const QAbstractItemModel *src = sourceModel();
    for (auto it = m_filters.constBegin(); it != m_filters.constEnd(); ++it) {
        if (it.key() == skipColumn)
            continue;
        const QModelIndex i = src->index(sourceRow, it.key());
        if (!i.isValid())
            continue;
        if (!it.value().matches(src->data(i, Qt::DisplayRole).toString(), src->data(i, Qt::EditRole)))
            return false;
    }
    return true;
}

bool DataGridFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return m_filters.isEmpty() || acceptsExcept(sourceRow, -1);
}

QStringList DataGridFilterModel::distinctTexts(int column) const
{
    const QAbstractItemModel *src = sourceModel();
    if (!src)
        return {};
    std::set<QString> seen;
    const int rows = src->rowCount();
    for (int r = 0; r < rows; ++r) {
        if (!acceptsExcept(r, column))
            continue;
        const QString t = src->data(src->index(r, column), Qt::DisplayRole).toString();
        if (!t.trimmed().isEmpty())
            seen.insert(t);
    }
    QStringList out(seen.begin(), seen.end());
    QCollator collator;
    collator.setNumericMode(true);
    std::sort(out.begin(), out.end(), [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return out;
}

} // namespace zerva::ui
