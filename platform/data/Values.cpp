/*
 * Converts values between the SQL engines and the data module: raw driver values become module
 * values by column kind, module values become bind values, and SQLite date text is packed into a
 * 14-digit number and back. ResultShape::describe names and types a result's columns from the
 * driver record, from SQLite declared types where the engine's traits ask for them, and from the
 * statement's double-quoted identifiers. typeComputedColumns later settles the type of undeclared
 * expressions from all the rows read. parseDateTimeText and dateTimeText hold the one text form of
 * a date that packing, normalising, binding and typing share.
 */
#include "platform/data/Values.h"

#include <cmath>
#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>
#include "platform/data/EngineTraits.h"
#include "platform/data/Errors.h"

namespace zerva::data {

namespace {

// Column kind and type from a declared SQLite type (affinity rules, plus DATE/TIMESTAMP).
void sqliteDeclared(const QString &decl, ColumnKind &kind, FieldType &type)
{
    const QString d = decl.toUpper();
    // Tests run in order and the first match wins, so a declaration naming DATE or TIME is a date
    // before INT is tried, and one naming none of these words falls to Float. Example:
    // 'VARCHAR(20)' contains CHAR and gives Text/String; 'INTEGER' gives Number/Integer.
    if (d.contains(QLatin1String("DATE")) || d.contains(QLatin1String("TIME"))) {
        kind = ColumnKind::DateTime; type = FieldType::DateTime;
    } else if (d.contains(QLatin1String("INT"))) {
        kind = ColumnKind::Number; type = FieldType::Integer;
    } else if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("CLOB"))
               || d.contains(QLatin1String("TEXT"))) {
        kind = ColumnKind::Text; type = FieldType::String;
    } else if (d.contains(QLatin1String("BLOB"))) {
        kind = ColumnKind::Other; type = FieldType::Blob;
    } else if (d.contains(QLatin1String("BOOL"))) {
        // A boolean declaration counts as a number here, unlike a Bool meta type in fromMetaType,
        // which is Other.
        kind = ColumnKind::Number; type = FieldType::Boolean;
    } else {   // NUMBER, NUMERIC, DECIMAL, REAL, FLOAT, DOUBLE...
        kind = ColumnKind::Number; type = FieldType::Float;
    }
}

// The starting guess for a column from the driver's meta type; describe may replace it with the
// SQLite declaration.
void fromMetaType(int id, ColumnKind &kind, FieldType &type)
{
    switch (id) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
        kind = ColumnKind::Number; type = FieldType::Integer; break;
    case QMetaType::Double: case QMetaType::Float:
        kind = ColumnKind::Number; type = FieldType::Float; break;
    case QMetaType::QDate: case QMetaType::QDateTime:
        kind = ColumnKind::DateTime; type = FieldType::DateTime; break;
    case QMetaType::Bool:
        kind = ColumnKind::Other; type = FieldType::Boolean; break;
    case QMetaType::QByteArray:
        kind = ColumnKind::Other; type = FieldType::Blob; break;
    case QMetaType::QString:
        kind = ColumnKind::Text; type = FieldType::String; break;
    default:
        kind = ColumnKind::Other; type = FieldType::Unknown; break;
    }
}

// An ASCII digit gives 0 to 9 and any other character -1, so callers reject non-digits by the
// sign.
inline int digit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9' ? c.unicode() - '0' : -1; }

QVariant wholeOrDouble(double d)
{
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
        return QVariant(qint64(d));
    return QVariant(d);
}

// Empty text is null; text without a point or exponent is tried as qint64 first, otherwise as a
// double passed through wholeOrDouble. Example: '42' gives 42, '2.0' gives qint64 2, '1.5' gives
// 1.5, and text that is no number comes back as the same text.
QVariant parseNumberText(const QString &s)
{
    if (s.isEmpty())
        return {};
    bool ok = false;
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')) && !s.contains(QLatin1Char('E'))) {
        const qint64 v = s.toLongLong(&ok);
        if (ok)
            return QVariant(v);
    }
    const double d = s.toDouble(&ok);
    if (ok)
        return wholeOrDouble(d);
    return QVariant(s);
}

} // namespace

// Reads the native statement from the result's handle; the type name check makes another driver's
// handle, or a query without a result, give nullptr.
sqlite3_stmt *sqliteStatement(const QSqlQuery &q)
{
    const QSqlResult *r = q.result();
    if (!r)
        return nullptr;
    const QVariant h = r->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
        return *static_cast<sqlite3_stmt *const *>(h.constData());
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Values

QDateTime parseDateTimeText(const QString &text)
{
    // 'YYYY-MM-DD', optionally followed by ' HH:MM:SS' (or 'T'); anything else is no date.
    const int n = int(text.size());
    // Only the two lengths of the form are accepted; a 10-character date keeps time 00:00:00
    // because v starts at zero.
    if (n != 10 && n != 19)
        return {};
    const QChar *c = text.constData();
    int v[6] = {0, 0, 0, 0, 0, 0};
    // Reads len digits starting at from into out; returns false at the first non-digit and then
    // leaves out unchanged.
    auto num = [&](int from, int len, int &out) {
        int r = 0;
        for (int i = from; i < from + len; ++i) {
            const int d = digit(c[i]);
            if (d < 0)
                return false;
            r = r * 10 + d;
        }
        out = r;
        return true;
    };
    if (!num(0, 4, v[0]) || c[4] != QLatin1Char('-') || !num(5, 2, v[1]) || c[7] != QLatin1Char('-')
        || !num(8, 2, v[2]))
        return {};
    if (n == 19) {
        if ((c[10] != QLatin1Char(' ') && c[10] != QLatin1Char('T')) || !num(11, 2, v[3])
            || c[13] != QLatin1Char(':') || !num(14, 2, v[4]) || c[16] != QLatin1Char(':')
            || !num(17, 2, v[5]))
            return {};
    }
    // The parts are only digit-checked above; QDate and QTime reject out-of-range ones such as
    // month 13 or hour 25, and the result is then invalid.
    const QDate date(v[0], v[1], v[2]);
    const QTime time(v[3], v[4], v[5]);
    if (!date.isValid() || !time.isValid())
        return {};
    // Built without a time spec, so the value is in local time.
    return QDateTime(date, time);
}

QString dateTimeText(const QDateTime &dt)
{
    // Built by hand: this runs for every date bound, thousands of times in an apply.
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Exactly 19 UTF-16 units in the form 'YYYY-MM-DD HH:MM:SS'; milliseconds are not written.
    char16_t buf[19];
    // Writes value as width digits from the right, zero-padded: hour 7 with width 2 gives '07'.
    auto put = [&buf](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i) {
            buf[at + i] = char16_t(u'0' + value % 10);
            value /= 10;
        }
    };
    const int year = d.year();
    // A negative year is written as 0000.
    put(0, year < 0 ? 0 : year, 4);
    buf[4] = u'-';
    put(5, d.month(), 2);
    buf[7] = u'-';
    put(8, d.day(), 2);
    buf[10] = u' ';
    put(11, t.hour(), 2);
    buf[13] = u':';
    put(14, t.minute(), 2);
    buf[16] = u':';
    put(17, t.second(), 2);
    return QString(reinterpret_cast<const QChar *>(buf), 19);
}

QVariant packDateTimeText(const QVariant &raw)
{
    // 'YYYY-MM-DD HH:MM:SS' as the number YYYYMMDDHHMMSS: held inside the QVariant, so a
    // dataset keeps no text per date. Anything else stays as it is.
    if (raw.typeId() != QMetaType::QString)
        return raw;
    const QString &s = *static_cast<const QString *>(raw.constData());
    if (s.size() != 19)
        return raw;
    quint64 packed = 0;
    // Positions of the 14 digits in 'YYYY-MM-DD HH:MM:SS'; reading them in order builds the number
    // YYYYMMDDHHMMSS, at most 14 digits, well inside quint64.
    static const int digitsAt[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
    for (int at : digitsAt) {
        const int d = digit(s.at(at));
        if (d < 0)
            return raw;
        packed = packed * 10 + quint64(d);
    }
    // Separators are checked after the digits, and only a space may separate date and time, so the
    // 'T' form and 10-character dates stay text. The date itself is not validated here;
    // unpackDateTime does that.
    if (s.at(4) != QLatin1Char('-') || s.at(7) != QLatin1Char('-') || s.at(10) != QLatin1Char(' ')
        || s.at(13) != QLatin1Char(':') || s.at(16) != QLatin1Char(':'))
        return raw;
    return QVariant(packed);
}

// The same packing on raw bytes, with separators checked first; packed is written only when it
// returns true.
bool packDateTimeText(const char *text, size_t length, quint64 &packed)
{
    if (length != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':'
        || text[16] != ':')
        return false;
    static const int digitsAt[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
    quint64 value = 0;
    for (int at : digitsAt) {
        const char c = text[at];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + quint64(c - '0');
    }
    packed = value;
    return true;
}

// Takes two decimal digits at a time from the right (seconds, minutes, hour, day, month) and
// leaves the year; a combination QDateTime rejects, such as month 13, gives a null QVariant.
QVariant unpackDateTime(quint64 packed)
{
    const int sec = int(packed % 100); packed /= 100;
    const int min = int(packed % 100); packed /= 100;
    const int hour = int(packed % 100); packed /= 100;
    const int day = int(packed % 100); packed /= 100;
    const int month = int(packed % 100); packed /= 100;
    const QDateTime dt(QDate(int(packed), month, day), QTime(hour, min, sec));
    return dt.isValid() ? QVariant(dt) : QVariant();
}

QVariant normalizeValue(const QVariant &raw, ColumnKind kind)
{
    // A null raw value is null for every kind.
    if (raw.isNull())
        return {};
    const int id = raw.typeId();
    switch (kind) {
    case ColumnKind::Text:
        if (id == QMetaType::QString && static_cast<const QString *>(raw.constData())->isEmpty())
            return {};
        return raw;
    case ColumnKind::Number:
        switch (id) {
        case QMetaType::Double: return wholeOrDouble(raw.toDouble());
        case QMetaType::QString: return parseNumberText(*static_cast<const QString *>(raw.constData()));
        // Int is widened to qint64 so whole numbers share one type; other types, qint64 included,
        // pass unchanged.
        case QMetaType::Int: return QVariant(qint64(raw.toInt()));
        default: return raw;
        }
    case ColumnKind::DateTime:
        switch (id) {
        case QMetaType::QString: {
            const QString &s = *static_cast<const QString *>(raw.constData());
            if (s.isEmpty())
                return {};
            const QDateTime dt = parseDateTimeText(s);
            return dt.isValid() ? QVariant(dt) : raw;
        }
        case QMetaType::ULongLong:
            // A ULongLong in a date column is read as the packed form made by packDateTimeText.
            return unpackDateTime(raw.toULongLong());
        case QMetaType::QDate:
            // A bare date becomes midnight of that day.
            return QVariant(QDateTime(raw.toDate(), QTime(0, 0)));
        case QMetaType::QDateTime: {
            // The server's wall-clock time is the value: keep date and time, in local time.
            const QDateTime dt = raw.toDateTime();
            if (dt.timeSpec() == Qt::LocalTime)
                return raw;
            // A UTC or offset value is rebuilt from its own date and time fields rather than
            // converted, so the clock reading stays the same.
            return QVariant(QDateTime(dt.date(), dt.time()));
        }
        default:
            return raw;
        }
    case ColumnKind::Computed:
        switch (id) {
        case QMetaType::QString: {
            const QString &s = *static_cast<const QString *>(raw.constData());
            if (s.isEmpty())
                return {};
            // Only the full 19-character form is tried as a date here; a 10-character date text
            // stays text in a computed column.
            if (s.size() == 19) {
                const QDateTime dt = parseDateTimeText(s);
                if (dt.isValid())
                    return QVariant(dt);
            }
            return raw;
        }
        case QMetaType::Double: return wholeOrDouble(raw.toDouble());
        default: return raw;
        }
    case ColumnKind::Other:
        return raw;
    }
    // Reached only for a kind value outside the enumerators.
    return raw;
}

QString nulCharacterText(const QString &name)
{
    // Looked up in the given translation context; with no translation loaded the source text is
    // used, and %1 receives name.
    return QCoreApplication::translate("ValorDigitado",
                                       "O texto de %1 contém o caractere nulo (código 0), que o banco de dados não "
                                       "aceita. Nada foi gravado: apague esse caractere e repita a ação.")
        .arg(name);
}

QVariant bindValue(const QVariant &value, Dialect dialect, const QString &name)
{
    // An invalid QVariant and a typed null both bind as an untyped null.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString &text = *static_cast<const QString *>(value.constData());
        if (text.isEmpty())
            return {};
        if (text.contains(QChar(0)))
            throw EDatabaseError(nulCharacterText(name), {}, QString::fromLatin1(kNulCharacterCode));
        return value;
    }
    case QMetaType::QDate:
        // Engines whose traits bind dates as text get the 19-character form, so a QDate is sent as
        // that day with ' 00:00:00'.
        if (!engineTraits(dialect).bindsDatesAsText)
            return value;
        return dateTimeText(QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::QDateTime: {
        if (!engineTraits(dialect).bindsDatesAsText)
            return value;
        const QDateTime dt = value.toDateTime();
        // An invalid date-time binds as null rather than as text.
        if (!dt.isValid())
            return {};
        return dateTimeText(dt);
    }
    case QMetaType::Bool:
        // Booleans bind as 1 or 0 on every dialect.
        return QVariant(value.toBool() ? 1 : 0);
    default:
        return value;
    }
}

QStringList quotedIdentifiers(const QString &sql)
{
    QStringList out;
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) {
            ++i;
            while (i < n) {
                if (sql.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < n && sql.at(i + 1) == QLatin1Char('\'')) { i += 2; continue; }
                    break;
                }
                ++i;
            }
            // Steps over the closing quote; for an unclosed literal i passes n and the outer loop
            // ends.
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('"')) {
            QString name;
            ++i;
            while (i < n) {
                if (sql.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && sql.at(i + 1) == QLatin1Char('"')) { name += QLatin1Char('"'); i += 2; continue; }
                    break;
                }
                name += sql.at(i++);
            }
            ++i;
            if (!out.contains(name))
                out << name;
        } else {
            ++i;
        }
    }
    return out;
}

QString oracleColumnName(const QString &engineName, const QStringList &quoted)
{
    // The match is exact and case-sensitive: engine name 'total' stays 'total' when the statement
    // quotes "total", and becomes 'TOTAL' otherwise.
    if (!quoted.isEmpty() && quoted.contains(engineName))
        return engineName;
    return engineName.toUpper();
}

int declaredTextLength(const QString &declaration)
{
    // CHAR followed by any letters or digits also matches VARCHAR, VARCHAR2, NCHAR and CHARACTER,
    // and the number after the opening parenthesis is the length: 'varchar2(10 char)' gives 10,
    // 'NUMBER(10)' gives 0.
    static const QRegularExpression kLength(QStringLiteral("CHAR[A-Z0-9]*\\s*\\(\\s*(\\d+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = kLength.match(declaration);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Builds one entry per record field: the Oracle-style name, then kind and type from the driver's
// meta type, which a SQLite declaration replaces when the engine's traits ask for typing by
// declaration. Sizes start at 0 through resize and are set only for text with a known length.
ResultShape ResultShape::describe(const QSqlQuery &q, Dialect dialect, const QString &oracleSql)
{
    ResultShape shape;
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    const QStringList quoted = quotedIdentifiers(oracleSql);
    const bool byDeclaration = engineTraits(dialect).typesColumnsByDeclaration;
    // stmt stays nullptr for other drivers; then no column has a declaration, and every text or
    // unknown column becomes Computed.
    sqlite3_stmt *stmt = byDeclaration ? sqliteStatement(q) : nullptr;
    shape.names.reserve(n);
    shape.kinds.resize(size_t(n));
    shape.types.resize(size_t(n));
    shape.sizes.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const QSqlField f = rec.field(i);
        shape.names << oracleColumnName(f.name(), quoted);
        ColumnKind kind;
        FieldType type;
        fromMetaType(f.metaType().id(), kind, type);
        if (byDeclaration) {
            const char *decl = stmt ? sqlite3_column_decltype(stmt, i) : nullptr;
            if (decl && *decl) {
                sqliteDeclared(QString::fromUtf8(decl), kind, type);
                // SQLite keeps any length; the declaration says what the column takes elsewhere.
                if (type == FieldType::String)
                    shape.sizes[size_t(i)] = declaredTextLength(QString::fromUtf8(decl));
            } else if (type == FieldType::String || type == FieldType::Unknown) {
                // An expression: its first row's type says little (typeComputedColumns
                // types it by all its values); a text in the date form is a date (what the
                // translated date functions return).
                kind = ColumnKind::Computed;
                if (type == FieldType::Unknown)
                    type = FieldType::String;
            } else if (kind == ColumnKind::Number) {
                // A number with no declaration is an expression too, so typeComputedColumns
                // settles whether it is Integer or Float from all its rows.
                kind = ColumnKind::Computed;
            }
        }
        // A server's varchar(n) column: the driver gives n (-1 for text without a length).
        if (!byDeclaration && type == FieldType::String && f.length() > 0)
            shape.sizes[size_t(i)] = f.length();
        shape.kinds[size_t(i)] = kind;
        shape.types[size_t(i)] = type;
    }
    return shape;
}

// Scans each Computed column row by row and keeps the most general state seen; nulls and empty
// text are skipped, and the scan of a column stops once it reaches Text. Only types change; kinds
// stay Computed.
void ResultShape::typeComputedColumns(std::size_t rowCount, const std::function<QVariant(std::size_t, int)> &valueAt)
{
    for (int c = 0; c < count(); ++c) {
        if (kinds[size_t(c)] != ColumnKind::Computed)
            continue;
        enum class Seen { Nothing, Dates, Whole, Fractions, Text } seen = Seen::Nothing;
        for (std::size_t r = 0; r < rowCount && seen != Seen::Text; ++r) {
            const QVariant v = valueAt(r, c);
            if (v.isNull())
                continue;
            switch (v.typeId()) {
            case QMetaType::LongLong: case QMetaType::Int: case QMetaType::ULongLong:
                // A whole value keeps Whole or Fractions but turns earlier dates into Text.
                // Example: 1, then 2.5, then 3 gives Whole, Fractions, Fractions, so Float.
                if (seen == Seen::Nothing)
                    seen = Seen::Whole;
                else if (seen != Seen::Whole && seen != Seen::Fractions)
                    seen = Seen::Text;
                break;
            case QMetaType::Double: {
                const double d = v.toDouble();
                const bool whole = std::isfinite(d) && d == std::trunc(d);
                // A whole double counts as Whole, so 2.0 after 1 keeps the column Integer.
                if (seen == Seen::Nothing || seen == Seen::Whole)
                    seen = whole ? Seen::Whole : Seen::Fractions;
                else if (seen != Seen::Fractions)
                    seen = Seen::Text;
                break;
            }
            case QMetaType::QString: {
                const QString &s = *static_cast<const QString *>(v.constData());
                if (s.isEmpty())
                    break;
                const bool date = s.size() == 19 && parseDateTimeText(s).isValid();
                // A date text keeps Dates only if nothing but dates came before; any other
                // non-empty text, or a date after numbers, gives Text.
                seen = date && (seen == Seen::Nothing || seen == Seen::Dates) ? Seen::Dates : Seen::Text;
                break;
            }
            default:
                // Any other value type, booleans and blobs included, makes the column String.
                seen = Seen::Text;
                break;
            }
        }
        FieldType &type = types[size_t(c)];
        switch (seen) {
        // A column where every value was null or empty text gives Unknown.
        case Seen::Nothing: type = FieldType::Unknown; break;
        case Seen::Dates: type = FieldType::DateTime; break;
        case Seen::Whole: type = FieldType::Integer; break;
        case Seen::Fractions: type = FieldType::Float; break;
        case Seen::Text: type = FieldType::String; break;
        }
    }
}

} // namespace zerva::data
