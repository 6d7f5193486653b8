/*
 * Checks that the stored row behind a cached change still holds the values the dataset read,
 * before the change is written. The constructor fixes the statement once: it scans the parameter
 * names of the check SQL and then appends the engine's row-lock clause. verify calls read, which
 * binds each parameter through the caller's ParamValue callback and keeps the first row returned;
 * each of its columns is then compared, with sameStoredValue, to the field's value from
 * ValueAsRead. A missing row or a differing value raises ERowChanged carrying the refusal text,
 * whose {FIELD} markers refusalFor fills in from the values as read.
 */
#include "platform/data/RowCheck.h"

#include <QDateTime>
#include <QRegularExpression>
#include "platform/data/Database.h"
#include "platform/data/ParamScan.h"

namespace zerva::data {

namespace {

// Only numeric variant types count here, so a numeric string is not a number; sameStoredValue
// parses text on its own.
bool numberOf(const QVariant &v, double &out)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Double: case QMetaType::UInt:
    case QMetaType::ULongLong: case QMetaType::Float: case QMetaType::Short: case QMetaType::Long:
        out = v.toDouble();
        return true;
    default:
        return false;
    }
}

QDateTime dateTimeOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return v.toDate().startOfDay();
    default:
        // Any other type is read as text; text that does not parse gives an invalid QDateTime.
        return parseDateTimeText(v.toString());
    }
}

// Oracle's NULL: empty text is NULL too.
bool isNullValue(const QVariant &v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

bool isDate(const QVariant &v)
{
    return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
}

} // namespace

bool sameStoredValue(const QVariant &stored, const QVariant &asRead)
{
    // Either side NULL: equal only when both are, so NULL against '' is equal, and NULL against 0
    // is not.
    if (isNullValue(stored) || isNullValue(asRead))
        return isNullValue(stored) && isNullValue(asRead);
    double a = 0;
    double b = 0;
    const bool aNumber = numberOf(stored, a);
    const bool bNumber = numberOf(asRead, b);
    // One numeric side is enough; the other side is parsed from trimmed text, e.g. stored double
    // 29.12 against " 29.12" gives 29.12 == 29.12, while "abc" fails the parse and compares
    // unequal.
    if (aNumber || bNumber) {
        bool ok = true;
        if (!aNumber)
            a = stored.toString().trimmed().toDouble(&ok);
        else if (!bNumber)
            b = asRead.toString().trimmed().toDouble(&ok);
        return ok && a == b;
    }
    if (isDate(stored) || isDate(asRead)) {
        const QDateTime x = dateTimeOf(stored);
        // An invalid stored date never matches, so two unparsable values count as different.
        return x.isValid() && x == dateTimeOf(asRead);
    }
    // Text compares exactly: case and blanks matter.
    return stored.toString() == asRead.toString();
}

RowCheck::RowCheck(Database &db, QString checkSql, QString refusal)
    : m_db(db), m_params(scanParams(checkSql).names), m_refusal(std::move(refusal))
{
    // A null clause means the engine takes no row lock, and the SQL stays as given.
    if (const char *lock = db.traits().rowLockClause)
        checkSql += QLatin1String(lock);
    m_sql = std::move(checkSql);
}

std::optional<RowCheck::StoredRow> RowCheck::read(const ParamValue &param) const
{
    Params params;
    // Every scanned parameter name is bound, each through one call of the callback.
    for (const QString &name : m_params)
        params.insert(name, param(name));
    QStringList columns;
    const auto rows = m_db.select(m_sql, params, &columns);
    if (rows.isEmpty())
        return std::nullopt;
    StoredRow row;
    for (qsizetype i = 0; i < columns.size(); ++i)
        row.emplace_back(columns[i], rows.first()[i]);
    return row;
}

QString RowCheck::refusalFor(const ValueAsRead &asRead) const
{
    static const QRegularExpression fieldName(QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_]*)\\}"));
    QString text;
    qsizetype from = 0;
    // Markers are replaced left to right; the text between them is copied from position from
    // onwards.
    for (auto it = fieldName.globalMatch(m_refusal); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const std::optional<QVariant> value = asRead(m.captured(1));
        text += m_refusal.mid(from, m.capturedStart() - from);
        // A marker naming no field stays as written, e.g. "{CODE}" remains "{CODE}".
        text += value ? value->toString() : m.captured(0);
        from = m.capturedEnd();
    }
    return text + m_refusal.mid(from);
}

void RowCheck::verify(const ParamValue &param, const ValueAsRead &asRead) const
{
    const auto row = read(param);
    // No row at all: it was deleted or no longer meets the check.
    if (!row)
        throw ERowChanged(refusalFor(asRead), m_sql);
    for (const auto &[column, stored] : *row) {
        const std::optional<QVariant> value = asRead(column);
        // A column that names no field is reported as a database error, not as a refused row.
        if (!value)
            throw EDatabaseError(QStringLiteral("The row check reads %1, which is no field of the dataset").arg(column),
                                 m_sql);
        if (!sameStoredValue(stored, *value))
            throw ERowChanged(refusalFor(asRead), m_sql);
    }
}

} // namespace zerva::data
