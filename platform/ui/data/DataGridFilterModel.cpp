#include "platform/ui/data/DataGridFilterModel.h"
#include <QCollator>
#include <QDateTime>
#include <optional>
#include <set>
#include "platform/data/Field.h"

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

// "1.234.567": a group of one to three digits, then groups of three after each separator.
bool groupedThousands(QStringView t, QChar separator)
{
    if (t.startsWith(u'-') || t.startsWith(u'+'))
        t = t.mid(1);
    const QList<QStringView> groups = t.split(separator);
    if (groups.size() < 2)
        return false;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const qsizetype n = groups[i].size();
        if (i == 0 ? (n < 1 || n > 3) : n != 3)
            return false;
        for (QChar c : groups[i])
            if (!c.isDigit())
                return false;
    }
    return true;
}

// A number as the user types it in a condition: as the grid shows numbers (the module's
// decimal separator, thousands grouped by its separator: "1.234,56", "1.000"), or with a
// lone decimal point where that cannot be a grouping ("1.5").
std::optional<double> typedNumber(const QString &text)
{
    const data::FormatSettings &fs = data::FormatSettings::current();
    QString t = text.trimmed();
    if (t.contains(fs.decimalSeparator) || groupedThousands(t, fs.thousandSeparator)) {
        t.remove(fs.thousandSeparator);
        t.replace(fs.decimalSeparator, QLatin1Char('.'));
    }
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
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
        bool okCell = false;
        const double c = value.toDouble(&okCell);
        const std::optional<double> typed = typedNumber(text);
        int cmp;
        if (okCell && typed && value.typeId() != QMetaType::QString)
            cmp = c < *typed ? -1 : c > *typed ? 1 : 0;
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
