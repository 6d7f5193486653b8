/*
 * Gives SQLite connections Oracle-style SQL functions: Unicode upper/lower, LPAD/RPAD, TRUNC of
 * dates and numbers, MONTHS_BETWEEN, TO_CHAR, sequences, session values, the current user and an
 * ordered LISTAGG. Dates are text values of the form 'YYYY-MM-DD[ HH:MM[:SS]]', parsed into a
 * DateTime and written back with formatDate, so the date functions both take and return text.
 * Sequences live in the zerva_sequences table and session values in temp.zerva_session_state,
 * reached through runStatement on the calling connection; currval reads a per-connection ConnState
 * that nextval fills. registerSqliteFunctions installs everything through createSqliteFunction,
 * which skips a name and argument count the application already defines and, for a connection held
 * by holdSqliteFunctions, records each function so that the last releaseSqliteFunctions removes
 * them.
 */
#include "platform/data/SqliteFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>
#include <QByteArray>
#include <QDate>
#include <QHash>
#include <sqlite3.h>

namespace zerva::data {

namespace {

// ---------------------------------------------------------------------------------------
// Dates as text

struct DateTime {
    // Broken-down date and time; the fields stay zero until parseDate fills them, and months run
    // from 1 to 12.
    int y = 0, m = 0, d = 0, hh = 0, mi = 0, ss = 0;
};

// Reads exactly n decimal digits, with no sign or blank, into *out; *out is left untouched when
// any character is not a digit, so "0a" fails.
bool digits(const char *s, int n, int *out)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 + (s[i] - '0');
    }
    *out = v;
    return true;
}

// 'YYYY-MM-DD', 'YYYY-MM-DD HH:MM[:SS[.fff]]' (or 'T' between date and time).
bool parseDate(const char *s, int len, DateTime *dt)
{
    // Accepts three layouts by length: 10 for a bare date, 16 adding HH:MM, and 19 or more adding
    // :SS and an optional '.fraction'. For example, "2024-05-06T07:08:09.123" gives 07:08:09 with
    // the fraction dropped, while a length of 17 or 18 is refused. Each fixed offset is read only
    // after the length check that covers it, so no read goes past the text.
    if (!s || len < 10 || s[4] != '-' || s[7] != '-')
        return false;
    if (!digits(s, 4, &dt->y) || !digits(s + 5, 2, &dt->m) || !digits(s + 8, 2, &dt->d))
        return false;
    // The time fields are reset here because a date-only text never sets them and dt may be
    // reused.
    dt->hh = dt->mi = dt->ss = 0;
    if (len > 10) {
        if ((s[10] != ' ' && s[10] != 'T') || len < 16 || s[13] != ':')
            return false;
        if (!digits(s + 11, 2, &dt->hh) || !digits(s + 14, 2, &dt->mi))
            return false;
        if (len >= 19) {
            if (s[16] != ':' || !digits(s + 17, 2, &dt->ss))
                return false;
            for (int i = 19; i < len; ++i)   // fractions of a second: ignored
                if (!((s[i] >= '0' && s[i] <= '9') || (i == 19 && s[i] == '.')))
                    return false;
        } else if (len != 16) {
            return false;
        }
    }
    // Range check comes last: QDate::isValid refuses days such as 2023-02-29, and hours, minutes
    // and seconds must be below 24, 60 and 60.
    return QDate::isValid(dt->y, dt->m, dt->d) && dt->hh < 24 && dt->mi < 60 && dt->ss < 60;
}

bool valueDate(sqlite3_value *v, DateTime *dt)
{
    // Only TEXT values can be dates, so an INTEGER or FLOAT argument never takes a date path and
    // TRUNC and TO_CHAR treat it as a number.
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    const char *s = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return parseDate(s, sqlite3_value_bytes(v), dt);
}

std::string formatDate(const DateTime &d)
{
    char buf[40];
    // Seconds are always written, so a date-only input comes back with ' 00:00:00' appended:
    // TRUNC('2024-05-06') gives '2024-05-06 00:00:00'.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.y, d.m, d.d, d.hh, d.mi, d.ss);
    return buf;
}

void resultText(sqlite3_context *ctx, const std::string &s)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes. This is needed because s, and the UTF-8 array
    // u below, are gone when the function returns.
    sqlite3_result_text(ctx, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

void resultQString(sqlite3_context *ctx, const QString &s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

QString valueQString(sqlite3_value *v)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// A number from an INTEGER, FLOAT or numeric TEXT value.
bool valueNumber(sqlite3_value *v, double *d, bool *isInt, qint64 *i)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        *i = sqlite3_value_int64(v);
        *d = double(*i);
        *isInt = true;
        return true;
    case SQLITE_FLOAT:
        *d = sqlite3_value_double(v);
        *isInt = false;
        return true;
    case SQLITE_TEXT: {
        bool ok = false;
        // Surrounding blanks are trimmed first, so ' 7 ' reads as 7.
        const QString s = valueQString(v).trimmed();
        const qint64 iv = s.toLongLong(&ok);
        if (ok) {
            *i = iv;
            *d = double(iv);
            *isInt = true;
            return true;
        }
        const double dv = s.toDouble(&ok);
        if (ok) {
            *d = dv;
            *isInt = false;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// upper / lower

void fnUpper(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // NULL stays NULL. Any other value is read as UTF-8 text and case-mapped by QString, which
    // covers non-ASCII letters too.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    resultQString(ctx, valueQString(argv[0]).toUpper());
}

void fnLower(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    resultQString(ctx, valueQString(argv[0]).toLower());
}

// ---------------------------------------------------------------------------------------
// LPAD / RPAD (Oracle: cut to the length when longer; an empty result is NULL)

void pad(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool left)
{
    // A NULL in any argument, including the length or the fill, gives NULL.
    for (int k = 0; k < argc; ++k)
        if (sqlite3_value_type(argv[k]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    const qint64 n = sqlite3_value_int64(argv[1]);
    const QString s = valueQString(argv[0]);
    const QString fill = argc > 2 ? valueQString(argv[2]) : QStringLiteral(" ");
    // A length of zero or less, or an empty fill, gives NULL as Oracle does. A length above 32767
    // is an error rather than a huge string.
    if (n <= 0 || fill.isEmpty() || n > 32767) {
        if (n > 32767)
            sqlite3_result_error(ctx, "LPAD/RPAD length too large", -1);
        else
            sqlite3_result_null(ctx);
        return;
    }
    // Text that is longer than or equal to the length keeps its leftmost characters for both LPAD
    // and RPAD: LPAD('abcdef', 3) gives 'abc'.
    if (s.size() >= n) {
        resultQString(ctx, s.left(n));
        return;
    }
    QString padding;
    // The fill is repeated and then cut to the missing width. LPAD('abc', 7, 'xy') needs 4
    // characters, builds 'xyxy' and gives 'xyxyabc'; RPAD would give 'abcxyxy'.
    while (padding.size() < n - s.size())
        padding += fill;
    padding.truncate(n - s.size());
    resultQString(ctx, left ? padding + s : s + padding);
}

void fnLpad(sqlite3_context *ctx, int argc, sqlite3_value **argv) { pad(ctx, argc, argv, true); }
void fnRpad(sqlite3_context *ctx, int argc, sqlite3_value **argv) { pad(ctx, argc, argv, false); }

// ---------------------------------------------------------------------------------------
// TRUNC

bool truncDate(DateTime *d, QString fmt)
{
    // Formats are compared after trimming and upper-casing, so ' mm ' works as 'MM', and an empty
    // format truncates to the day.
    fmt = fmt.trimmed().toUpper();
    if (fmt.isEmpty() || fmt == u"DD" || fmt == u"DDD" || fmt == u"J") {
        d->hh = d->mi = d->ss = 0;
    } else if (fmt == u"MM" || fmt == u"MON" || fmt == u"MONTH" || fmt == u"RM") {
        d->d = 1; d->hh = d->mi = d->ss = 0;
    } else if (fmt == u"YYYY" || fmt == u"YYY" || fmt == u"YY" || fmt == u"Y" || fmt == u"YEAR"
               || fmt == u"SYYYY" || fmt == u"SYEAR" || fmt == u"RRRR" || fmt == u"RR") {
        d->m = 1; d->d = 1; d->hh = d->mi = d->ss = 0;
    } else if (fmt == u"Q") {
        // Start of the quarter: month 8 becomes ((8-1)/3)*3+1 = 7, which is July 1st.
        d->m = ((d->m - 1) / 3) * 3 + 1; d->d = 1; d->hh = d->mi = d->ss = 0;
    } else if (fmt == u"HH" || fmt == u"HH12" || fmt == u"HH24") {
        d->mi = d->ss = 0;
    } else if (fmt == u"MI") {
        d->ss = 0;
    } else if (fmt == u"IW" || fmt == u"DAY" || fmt == u"DY" || fmt == u"D") {
        QDate q(d->y, d->m, d->d);
        const int dow = q.dayOfWeek();   // 1 = Monday
        // Worked example: Wednesday 2024-05-08 has dow 3. IW goes back 2 days to Monday
        // 2024-05-06; the other week formats go back 3 % 7 = 3 days to Sunday 2024-05-05. A Sunday
        // has dow 7, and 7 % 7 = 0 keeps it where it is.
        q = q.addDays(fmt == u"IW" ? -(dow - 1) : -(dow % 7));   // ISO: Monday; else Sunday
        d->y = q.year(); d->m = q.month(); d->d = q.day(); d->hh = d->mi = d->ss = 0;
    } else {
        // An unknown format leaves *d unchanged, and the caller reports an error.
        return false;
    }
    return true;
}

// Integers with zero or more places are returned as they are. Otherwise the value is scaled by
// 10^places, cut toward zero and scaled back. TRUNC(123.456, 1) goes 1234.56 -> 1234 -> 123.4, and
// TRUNC(1234, -2) goes 12.34 -> 12 -> 1200. With places <= 0 the result is a whole number,
// returned as an INTEGER while it stays below 9e18.
void truncNumber(sqlite3_context *ctx, double d, bool isInt, qint64 i, int places)
{
    if (isInt && places >= 0) { sqlite3_result_int64(ctx, i); return; }
    const double scale = std::pow(10.0, places);
    double r = std::trunc(d * scale) / scale;
    if (places <= 0 && std::fabs(r) < 9.0e18) {
        sqlite3_result_int64(ctx, qint64(r));
        return;
    }
    // r == 0.0 is also true for -0.0, so the assignment replaces it: TRUNC(-0.04, 1) gives 0, not
    // -0.
    if (r == 0.0)
        r = 0.0;   // no negative zero
    sqlite3_result_double(ctx, r);
}

void fnTrunc(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // A NULL value, or NULL places or format, gives NULL before any parsing.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    DateTime dt;
    // Text that parses as a date is truncated as a date and returned as date text. Anything else
    // must be a number, so text such as '12.7' takes the numeric path.
    if (valueDate(argv[0], &dt)) {
        const QString fmt = argc > 1 ? valueQString(argv[1]) : QString();
        if (!truncDate(&dt, fmt)) {
            sqlite3_result_error(ctx, "bad date format for TRUNC", -1);
            return;
        }
        resultText(ctx, formatDate(dt));
        return;
    }
    double d; bool isInt; qint64 i;
    if (!valueNumber(argv[0], &d, &isInt, &i)) {
        sqlite3_result_error(ctx, "invalid number for TRUNC", -1);
        return;
    }
    int places = 0;
    if (argc > 1) {
        double p; bool pi; qint64 pv;
        if (!valueNumber(argv[1], &p, &pi, &pv)) {
            sqlite3_result_error(ctx, "invalid number of places for TRUNC", -1);
            return;
        }
        // Places are cut toward zero and kept within -30 to 30, so 2.9 means 2 and 1e9 means 30.
        // The clamp keeps the int conversion and pow within range.
        places = int(std::clamp(std::trunc(p), -30.0, 30.0));
    }
    truncNumber(ctx, d, isInt, i, places);
}

// ---------------------------------------------------------------------------------------
// MONTHS_BETWEEN

bool lastDayOfMonth(const DateTime &d)
{
    // True when d is the last day of its month: 2024-02-29 is, 2024-02-28 is not.
    return d.d == QDate(d.y, d.m, 1).daysInMonth();
}

void fnMonthsBetween(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    DateTime a, b;
    if (!valueDate(argv[0], &a) || !valueDate(argv[1], &b)) {
        sqlite3_result_error(ctx, "MONTHS_BETWEEN needs dates", -1);
        return;
    }
    // Whole months come from the year and month fields alone, and the result is positive when the
    // first date is later: 2024-03-15 against 2024-01-10 gives 2.
    const int months = (a.y - b.y) * 12 + (a.m - b.m);
    // The same day of month, or both dates on a month's last day, gives a whole number with the
    // time of day ignored: 2024-02-29 against 2024-01-31 gives exactly 1.
    if (a.d == b.d || (lastDayOfMonth(a) && lastDayOfMonth(b))) {
        sqlite3_result_int64(ctx, months);
        return;
    }
    // Oracle: the rest on a 31-day month, time of day included
    const double secs = (a.hh - b.hh) * 3600.0 + (a.mi - b.mi) * 60.0 + (a.ss - b.ss);
    // Example: 2024-03-15 against 2024-01-10, both at midnight, gives 2 + 5/31 ≈ 2.1613.
    sqlite3_result_double(ctx, months + ((a.d - b.d) + secs / 86400.0) / 31.0);
}

// ---------------------------------------------------------------------------------------
// TO_CHAR of dates

const char *const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY",
                               "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
// Indexed by QDate::dayOfWeek() - 1, since Qt numbers Monday as 1; kMonths is indexed by month -
// 1.
const char *const kDays[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};

// Case of a name element as Oracle takes it: MON -> JAN, Mon -> Jan, mon -> jan.
QString casedName(QString name, QStringView element)
{
    // The element's first two letters decide. An upper then a lower letter gives an initial
    // capital ('Mon' -> 'May'), a lower first letter gives all lower case, and anything else
    // ('MON', 'MOn') gives all upper case. Elements reaching here are at least two characters
    // long, so element[0] exists.
    if (element.size() >= 2 && element[0].isUpper() && element[1].isLower())
        return name.left(1) + name.mid(1).toLower();
    if (element[0].isLower())
        return name.toLower();
    return name;
}

// Walks the format left to right and appends each element's text. Longer elements are tried before
// their prefixes: MONTH before MON, DDD before DD, YYYY before YY, HH24 before HH. For example,
// 'DD-MON-RR' for 2024-05-08 gives '08-MAY-24'. Any character that is not an element, quoted text
// or punctuation fails the whole call, with *ok false and an empty string.
QString dateToChar(const DateTime &d, const QString &fmt, bool *ok)
{
    QString out;
    const QDate date(d.y, d.m, d.d);
    // FM is a toggle: each occurrence switches zero-padding of numbers and blank-padding of names
    // off, or back on, for the rest of the format.
    bool fm = false;
    auto num = [&](int v, int width) {
        QString s = QString::number(v);
        if (!fm && s.size() < width)
            s = QString(width - s.size(), QLatin1Char('0')) + s;
        return s;
    };
    // Names are padded to 9, the length of the longest month and day names, so 'MAY' under MONTH
    // becomes 'MAY      ' unless FM is on.
    auto pad = [&](QString s, int width) {
        if (!fm && s.size() < width)
            s += QString(width - s.size(), QLatin1Char(' '));
        return s;
    };
    const QStringView f(fmt);
    int i = 0;
    const int n = int(f.size());
    auto starts = [&](const char *e) {
        const int l = int(std::strlen(e));
        return i + l <= n && f.mid(i, l).compare(QLatin1String(e), Qt::CaseInsensitive) == 0;
    };
    *ok = true;
    while (i < n) {
        const QChar c = f[i];
        // Quoted text is copied without its quotes. An unclosed quote copies the rest of the
        // format and ends the loop, since i then passes n.
        if (c == u'"') {
            int j = i + 1;
            while (j < n && f[j] != u'"')
                ++j;
            out += f.mid(i + 1, j - i - 1);
            i = j + 1;
        } else if (starts("FM")) {
            fm = !fm; i += 2;
        } else if (starts("YYYY") || starts("RRRR")) {
            out += num(d.y, 4); i += 4;
        } else if (starts("YY") || starts("RR")) {
            out += num(d.y % 100, 2); i += 2;
        } else if (starts("MONTH")) {
            out += pad(casedName(QLatin1String(kMonths[d.m - 1]), f.mid(i, 5)), 9); i += 5;
        } else if (starts("MON")) {
            out += casedName(QLatin1String(kMonths[d.m - 1]).left(3), f.mid(i, 3)); i += 3;
        } else if (starts("MM")) {
            out += num(d.m, 2); i += 2;
        } else if (starts("MI")) {
            out += num(d.mi, 2); i += 2;
        } else if (starts("DDD")) {
            out += num(date.dayOfYear(), 3); i += 3;
        } else if (starts("DD")) {
            out += num(d.d, 2); i += 2;
        } else if (starts("DAY")) {
            out += pad(casedName(QLatin1String(kDays[date.dayOfWeek() - 1]), f.mid(i, 3)), 9); i += 3;
        } else if (starts("DY")) {
            out += casedName(QLatin1String(kDays[date.dayOfWeek() - 1]).left(3), f.mid(i, 2)); i += 2;
        } else if (starts("D")) {
            // D numbers the days from Sunday: dow % 7 + 1 gives 1 for Sunday (7) and 2 for Monday
            // (1).
            out += QString::number(date.dayOfWeek() % 7 + 1); i += 1;
        } else if (starts("HH24")) {
            out += num(d.hh, 2); i += 4;
        } else if (starts("HH12") || starts("HH")) {
            // HH and HH12 give 1 to 12: hours 0 and 12 both show 12, and hour 13 shows 01.
            out += num(d.hh % 12 == 0 ? 12 : d.hh % 12, 2); i += starts("HH12") ? 4 : 2;
        } else if (starts("SS")) {
            out += num(d.ss, 2); i += 2;
        } else if (starts("AM") || starts("PM")) {
            out += QLatin1String(d.hh < 12 ? "AM" : "PM"); i += 2;
        } else if (starts("A.M.") || starts("P.M.")) {
            out += QLatin1String(d.hh < 12 ? "A.M." : "P.M."); i += 4;
        } else if (starts("Q")) {
            out += QString::number((d.m - 1) / 3 + 1); i += 1;
        } else if (starts("IW")) {
            // ISO 8601 week number, taken from QDate::weekNumber.
            out += num(date.weekNumber(), 2); i += 2;
        } else if (c == u'-' || c == u'/' || c == u',' || c == u'.' || c == u';' || c == u':' || c == u' ') {
            out += c; ++i;
        } else {
            *ok = false;
            return {};
        }
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------------
// TO_CHAR of numbers

QString oracleNumberText(double value)
{
    // -0.0 also compares equal to 0.0 here, so negative zero prints as '0'.
    if (value == 0.0)
        return QStringLiteral("0");
    // Keeps up to 15 significant digits. Exponent forms are upper-cased ('1e+20' -> '1E+20'), and
    // a leading zero before the point is dropped as Oracle does: 0.5 -> '.5', -0.25 -> '-.25'.
    QString s = QString::number(value, 'g', 15);
    if (s.contains(u'e'))
        return s.toUpper();
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return s;
}

// Formats a number with an Oracle number model. A leading FM, a leading S, a trailing MI or S and
// a leading '$' are peeled off first. The remaining elements must be 9, 0, ',' or G before an
// optional '.' or D, and 9 or 0 after it. Any other character gives a null QString, which fnToChar
// reports as an invalid model. Example: 1234.5 with 'FM9,990.00' gives '1,234.50'.
QString oracleNumberToChar(double value, bool isInteger, qint64 intValue, const QString &format)
{
    QString f = format;
    bool fm = false;
    if (f.startsWith(QLatin1String("FM"), Qt::CaseInsensitive)) {
        fm = true;
        f = f.mid(2);
    }
    bool signLead = false, signTrail = false, mi = false, dollar = false;
    if (f.startsWith(u'S', Qt::CaseInsensitive)) { signLead = true; f = f.mid(1); }
    if (f.endsWith(QLatin1String("MI"), Qt::CaseInsensitive)) { mi = true; f.chop(2); }
    else if (f.endsWith(u'S', Qt::CaseInsensitive)) { signTrail = true; f.chop(1); }
    if (f.startsWith(u'$')) { dollar = true; f = f.mid(1); }
    // integer elements (9 0 , G), then optionally . or D and fraction digits (9 0)
    QString intElems, fracElems;
    bool point = false;
    for (QChar c : f) {
        const char16_t u = c.toUpper().unicode();
        if (u == '9' || u == '0') {
            (point ? fracElems : intElems) += c;
        } else if ((u == ',' || u == 'G') && !point) {
            intElems += QLatin1Char(',');
        } else if ((u == '.' || u == 'D') && !point) {
            point = true;
        } else {
            return {};
        }
    }
    if (intElems.isEmpty() && fracElems.isEmpty())
        return {};
    // The sign comes from the exact integer when there is one, so integer input never passes
    // through a double.
    const bool negative = isInteger ? intValue < 0 : value < 0;
    int intDigitCount = 0;
    for (QChar c : intElems)
        if (c != u',')
            ++intDigitCount;
    const int fracCount = int(fracElems.size());
    QString ip, fp;
    if (isInteger) {
        // The magnitude is taken in unsigned arithmetic so that the most negative 64-bit integer,
        // whose negation overflows qint64, still converts.
        const quint64 a = intValue < 0 ? quint64(0) - quint64(intValue) : quint64(intValue);
        ip = QString::number(a);
        // An integer has no fraction, so every fraction element shows 0.
        fp = QString(fracCount, QLatin1Char('0'));
    } else {
        // Oracle rounds half away from zero
        const double scale = std::pow(10.0, fracCount);
        // Rounds the magnitude to the fraction count and prints exactly that many decimals: 0.125
        // with two places scales to 12.5, rounds to 13 and prints '0.13'.
        const QString s = QString::number(std::round(std::fabs(value) * scale) / scale, 'f', fracCount);
        const qsizetype dot = s.indexOf(u'.');
        ip = dot < 0 ? s : s.left(dot);
        fp = dot < 0 ? QString() : s.mid(dot + 1);
    }
    // Width of the '#' overflow text: the model's length without FM, plus one place for the sign,
    // so '999' overflows to '####'.
    const int width = int(format.size()) - (fm ? 2 : 0) + 1;
    // A zero integer part is dropped when there are fraction digits or no integer digits. So 0.5
    // with '9.99' gives ' .50', while '0.99' restores the 0 through the 0 element below and gives
    // ' 0.50'.
    if (ip == u"0" && (fracCount > 0 || intDigitCount == 0))
        ip.clear();   // Oracle: '.50', unless a 0 element asks for the digit
    // More integer digits than the model has 9/0 places means overflow: 12345 with '999' gives
    // '####'.
    if (ip.size() > intDigitCount)
        return QString(width, QLatin1Char('#'));
    // integer part, right to left
    const qsizetype firstZero = intElems.indexOf(u'0');
    QString intOut(intElems.size(), QLatin1Char(' '));
    qsizetype digit = ip.size() - 1;
    bool anyLeft = false;
    // Digits are placed from the last integer element leftwards: 1234 into '9,990' places 4, 3 and
    // 2, keeps the comma, then places 1, giving '1,234'.
    for (qsizetype k = intElems.size() - 1; k >= 0; --k) {
        const QChar e = intElems[k];
        if (e == u',') {
            intOut[k] = QLatin1Char(',');   // decided below
            continue;
        }
        if (digit >= 0)
            intOut[k] = ip[digit--];
        else if (firstZero >= 0 && k >= firstZero)
            intOut[k] = QLatin1Char('0');
    }
    // a separator shows only with a digit on its left
    for (qsizetype k = 0; k < intElems.size(); ++k) {
        // Example: 5 in '9,999' leaves ' ,  5' with only a blank left of the comma, so the comma
        // turns into a blank and the text becomes '    5'.
        if (intElems[k] == u',') {
            if (!anyLeft)
                intOut[k] = QLatin1Char(' ');
        } else if (intOut[k] != u' ') {
            anyLeft = true;
        }
    }
    // fraction
    QString fracOut = fp;
    // Under FM, trailing fraction zeros are dropped only where the model has a 9, and a 0 element
    // keeps its zero: 1.5 with 'FM9.99' gives '1.5', with 'FM9.90' '1.50'.
    if (fm) {
        qsizetype k = fracOut.size() - 1;
        while (k >= 0 && fracElems[k] == u'9' && fracOut[k] == u'0')
            --k;
        fracOut.truncate(k + 1);
    }
    QString body = intOut;
    if (point)
        body += QLatin1Char('.') + fracOut;
    // '$' and sign go just left of the first character shown
    qsizetype firstShown = 0;
    while (firstShown < body.size() && body[firstShown] == u' ')
        ++firstShown;
    QString prefix;
    if (dollar)
        prefix += QLatin1Char('$');
    QString lead = body.left(firstShown);
    QString rest = body.mid(firstShown);
    QString sign;
    // S at the start puts '+' or '-' before the digits, and S or MI at the end puts the sign after
    // them. With neither, a negative value gets '-' and a positive one a blank, which FM removes.
    if (signLead)
        sign = negative ? QStringLiteral("-") : QStringLiteral("+");
    else if (!signTrail && !mi)
        sign = negative ? QStringLiteral("-") : (fm ? QString() : QStringLiteral(" "));
    QString result;
    // FM also drops the leading blanks, so ' .50' becomes '.50'. Without FM the blanks stay in
    // front of the sign and '$'.
    if (fm)
        result = sign + prefix + rest;
    else
        result = lead + sign + prefix + rest;
    if (signTrail)
        result += negative ? QLatin1Char('-') : QLatin1Char('+');
    if (mi)
        result += negative ? QStringLiteral("-") : (fm ? QString() : QStringLiteral(" "));
    return result;
}

namespace {

void fnToChar(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // A NULL value or a NULL model gives NULL.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    if (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    const QString fmt = argc > 1 ? valueQString(argv[1]) : QString();
    DateTime dt;
    if (valueDate(argv[0], &dt)) {
        bool ok = true;
        // With no model, or an empty one, a date uses 'DD-MON-RR', as in '08-MAY-24'. A model that
        // is not a date model, such as '999', makes the call an error; it does not fall back to
        // number formatting.
        const QString s = dateToChar(dt, fmt.isEmpty() ? QStringLiteral("DD-MON-RR") : fmt, &ok);
        if (!ok) { sqlite3_result_error(ctx, "date format not recognized", -1); return; }
        resultQString(ctx, s);
        return;
    }
    // Text without a model stays the text it is, digits and all ('00123', '1.50'): only
    // a model asks Oracle to read it as a number.
    if (argc == 1 && sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    double d; bool isInt; qint64 i;
    if (!valueNumber(argv[0], &d, &isInt, &i)) {
        if (argc == 1) { sqlite3_result_value(ctx, argv[0]); return; }   // a blob stays as it is
        sqlite3_result_error(ctx, "invalid number", -1);
        return;
    }
    // Without a model an integer prints in full, and a double goes through oracleNumberText, so
    // 0.5 prints as '.5'.
    if (argc == 1) {
        resultQString(ctx, isInt ? QString::number(i) : oracleNumberText(d));
        return;
    }
    const QString s = oracleNumberToChar(d, isInt, i, fmt);
    if (s.isNull()) { sqlite3_result_error(ctx, "invalid number format model", -1); return; }
    resultQString(ctx, s);
}

// ---------------------------------------------------------------------------------------
// Session values and sequences

struct ConnState {
    // Holds, for each upper-cased sequence name, the last value nextval returned on this
    // connection. currval reads only this map, never the table, so it fails until nextval has run
    // for that name.
    QHash<QString, qint64> currval;
};

// Prepares sql on db, binds the values in order to ?1, ?2 and so on, and steps once. When there is
// a row and first is given, column 0 of that row goes into *first; otherwise *first is left
// unchanged. Int and LongLong bind as integers, Double as a real, null as NULL, and any other type
// as its toString text. A prepare or step failure returns false with sqlite3_errmsg in *error. The
// statement is finalized on every path.
bool runStatement(sqlite3 *db, const char *sql, const std::vector<QVariant> &binds, QVariant *first,
                  QString *error)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        // sqlite3_finalize does nothing with a null statement, so this is harmless when prepare
        // left st null.
        sqlite3_finalize(st);
        return false;
    }
    for (size_t k = 0; k < binds.size(); ++k) {
        const QVariant &v = binds[k];
        const int idx = int(k) + 1;
        if (v.isNull()) {
            sqlite3_bind_null(st, idx);
        } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
            sqlite3_bind_int64(st, idx, v.toLongLong());
        } else if (v.typeId() == QMetaType::Double) {
            sqlite3_bind_double(st, idx, v.toDouble());
        } else {
            const QByteArray u = v.toString().toUtf8();
            sqlite3_bind_text(st, idx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        }
    }
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW && first) {
        switch (sqlite3_column_type(st, 0)) {
        case SQLITE_INTEGER: *first = QVariant(qint64(sqlite3_column_int64(st, 0))); break;
        case SQLITE_FLOAT: *first = QVariant(sqlite3_column_double(st, 0)); break;
        case SQLITE_NULL: *first = QVariant(); break;
        default:
            *first = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)),
                                       sqlite3_column_bytes(st, 0));
        }
    }
    const bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    if (!ok && error)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return ok;
}

QVariant valueToVariant(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_NULL: return QVariant();
    default: return valueQString(v);
    }
}

// Values from runStatement and valueToVariant are only LongLong, Double, text or null, and these
// branches cover all four.
void resultVariant(sqlite3_context *ctx, const QVariant &v)
{
    if (v.isNull())
        sqlite3_result_null(ctx);
    else if (v.typeId() == QMetaType::LongLong)
        sqlite3_result_int64(ctx, v.toLongLong());
    else if (v.typeId() == QMetaType::Double)
        sqlite3_result_double(ctx, v.toDouble());
    else
        resultQString(ctx, v.toString());
}

// Adds the sequence's increment and reads the new value in one UPDATE ... RETURNING on the calling
// connection. A name with no row returns no row, which leaves v invalid and is reported as a
// missing sequence. The name is trimmed and upper-cased, so nextval(' seq ') and nextval('SEQ')
// look up the same name.
void fnNextval(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *state = static_cast<ConnState *>(sqlite3_user_data(ctx));
    sqlite3 *db = sqlite3_context_db_handle(ctx);
    const QString name = valueQString(argv[0]).trimmed().toUpper();
    QVariant v;
    QString error;
    if (!runStatement(db, "UPDATE zerva_sequences SET value = value + increment WHERE name = ?1 RETURNING value",
                      {name}, &v, &error)) {
        sqlite3_result_error(ctx, QStringLiteral("sequence %1: %2").arg(name, error).toUtf8().constData(), -1);
        return;
    }
    if (!v.isValid()) {
        sqlite3_result_error(ctx, QStringLiteral("sequence \"%1\" does not exist").arg(name).toUtf8().constData(), -1);
        return;
    }
    // Kept per connection, so currval answers without reading the table and sees only the values
    // this connection drew.
    state->currval.insert(name, v.toLongLong());
    sqlite3_result_int64(ctx, v.toLongLong());
}

void fnCurrval(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *state = static_cast<ConnState *>(sqlite3_user_data(ctx));
    const QString name = valueQString(argv[0]).trimmed().toUpper();
    const auto it = state->currval.constFind(name);
    if (it == state->currval.cend()) {
        sqlite3_result_error(ctx, QStringLiteral("currval of sequence \"%1\" is not yet defined in this session")
                                      .arg(name).toUtf8().constData(), -1);
        return;
    }
    sqlite3_result_int64(ctx, *it);
}

void fnSessionGet(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    resultVariant(ctx, sqliteSessionValue(sqlite3_context_db_handle(ctx), valueQString(argv[0])));
}

// Stores the value under the upper-cased name and returns it, so the call can be used inside a
// SELECT. A failed write is an error, not a silent NULL.
void fnSessionSet(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const QVariant v = valueToVariant(argv[1]);
    if (!setSqliteSessionValue(sqlite3_context_db_handle(ctx), valueQString(argv[0]), v)) {
        sqlite3_result_error(ctx, "cannot keep the session value", -1);
        return;
    }
    resultVariant(ctx, v);
}

// USER comes from the session value when it is set and non-empty. Otherwise it comes from the USER
// or USERNAME environment variable in upper case, and failing both it is 'ZERVA'.
void fnUser(sqlite3_context *ctx, int, sqlite3_value **)
{
    QVariant v = sqliteSessionValue(sqlite3_context_db_handle(ctx), QStringLiteral("USER"));
    if (v.isNull() || v.toString().isEmpty()) {
        QString os = qEnvironmentVariable("USER");
        if (os.isEmpty())
            os = qEnvironmentVariable("USERNAME");
        v = os.isEmpty() ? QStringLiteral("ZERVA") : os.toUpper();
    }
    resultQString(ctx, v.toString());
}

// ---------------------------------------------------------------------------------------
// LISTAGG ... WITHIN GROUP (ORDER BY ...)

struct ListAgg {
    // One aggregated value with its ORDER BY keys. The keys are copies from sqlite3_value_dup,
    // because argv values do not outlive the step call; ~ListAgg frees them.
    struct Row {
        QByteArray value;
        std::vector<sqlite3_value *> keys;
    };
    std::vector<Row> rows;
    // The separator and the direction text are read from the first row only; values passed for
    // them on later rows are ignored.
    QByteArray separator;
    // Two characters per ORDER BY key: a 'D' at 2k means descending, and an 'F' at 2k+1 means
    // NULLs first. A missing second character gives NULLs first for descending keys and NULLs last
    // for ascending ones.
    QByteArray dirs;
    bool started = false;
    ~ListAgg()
    {
        for (Row &r : rows)
            for (sqlite3_value *v : r.keys)
                sqlite3_value_free(v);
    }
};

// Order across types for keys: numbers before text before blobs. NULLs never reach compareValues,
// because the sort handles them first.
int typeRank(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: case SQLITE_FLOAT: return 1;
    case SQLITE_TEXT: return 2;
    default: return 3;
    }
}

// Integers compare exactly and mixed integer/float pairs as doubles. Text and blobs compare byte
// by byte, with a shorter prefix first, so 'ab' < 'abc' < 'b'.
int compareValues(sqlite3_value *a, sqlite3_value *b)
{
    const int ra = typeRank(a), rb = typeRank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    if (ra == 1) {
        if (sqlite3_value_type(a) == SQLITE_INTEGER && sqlite3_value_type(b) == SQLITE_INTEGER) {
            const qint64 x = sqlite3_value_int64(a), y = sqlite3_value_int64(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = sqlite3_value_double(a), y = sqlite3_value_double(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int la = sqlite3_value_bytes(a), lb = sqlite3_value_bytes(b);
    const void *pa = ra == 2 ? static_cast<const void *>(sqlite3_value_text(a)) : sqlite3_value_blob(a);
    const void *pb = ra == 2 ? static_cast<const void *>(sqlite3_value_text(b)) : sqlite3_value_blob(b);
    const int c = std::memcmp(pa, pb, size_t(std::min(la, lb)));
    if (c != 0)
        return c < 0 ? -1 : 1;
    return la < lb ? -1 : (la > lb ? 1 : 0);
}

// The aggregate context holds only a pointer, so the ListAgg and its vectors live as an ordinary
// C++ object. With create false, SQLite allocates nothing and returns null when step never ran, as
// for an empty group.
ListAgg *listAgg(sqlite3_context *ctx, bool create)
{
    auto **pp = static_cast<ListAgg **>(sqlite3_aggregate_context(ctx, create ? int(sizeof(ListAgg *)) : 0));
    if (!pp)
        return nullptr;
    // Memory from sqlite3_aggregate_context starts zeroed, so a null *pp means this is the group's
    // first step.
    if (!*pp && create)
        *pp = new ListAgg;
    return *pp;
}

// Arguments: the value, the separator, the direction text, then one argument per ORDER BY key. Any
// count is accepted, since the function is registered with argc -1.
void listAggStep(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    ListAgg *agg = listAgg(ctx, true);
    if (!agg) { sqlite3_result_error_nomem(ctx); return; }
    if (!agg->started) {
        agg->started = true;
        if (argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL)
            agg->separator = QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(argv[1])),
                                        sqlite3_value_bytes(argv[1]));
        if (argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL)
            agg->dirs = QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(argv[2])),
                                   sqlite3_value_bytes(argv[2]));
    }
    // started is set before this check, so a NULL first value still fixes the separator and the
    // directions.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;   // LISTAGG leaves NULLs out
    ListAgg::Row row;
    row.value = QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]));
    for (int k = 3; k < argc; ++k)
        row.keys.push_back(sqlite3_value_dup(argv[k]));
    agg->rows.push_back(std::move(row));
}

void listAggFinal(sqlite3_context *ctx)
{
    ListAgg *agg = listAgg(ctx, false);
    if (!agg || agg->rows.empty()) {
        sqlite3_result_null(ctx);
        delete agg;
        return;
    }
    const QByteArray dirs = agg->dirs;
    // stable_sort keeps rows with equal keys in arrival order. With no keys every pair compares
    // equal, and the rows come out as they arrived.
    std::stable_sort(agg->rows.begin(), agg->rows.end(), [&](const ListAgg::Row &a, const ListAgg::Row &b) {
        for (size_t k = 0; k < a.keys.size() && k < b.keys.size(); ++k) {
            const bool desc = qsizetype(2 * k) < dirs.size() && dirs[qsizetype(2 * k)] == 'D';
            const bool nullsFirst = qsizetype(2 * k + 1) < dirs.size() ? dirs[qsizetype(2 * k + 1)] == 'F' : desc;
            sqlite3_value *x = a.keys[k], *y = b.keys[k];
            const bool xn = !x || sqlite3_value_type(x) == SQLITE_NULL;
            const bool yn = !y || sqlite3_value_type(y) == SQLITE_NULL;
            if (xn || yn) {
                if (xn && yn)
                    continue;
                // A NULL against a value sorts first exactly when nullsFirst holds, whatever the
                // direction.
                return xn ? nullsFirst : !nullsFirst;
            }
            const int c = compareValues(x, y);
            if (c != 0)
                return desc ? c > 0 : c < 0;
        }
        return false;
    });
    QByteArray out;
    for (size_t k = 0; k < agg->rows.size(); ++k) {
        if (k)
            out += agg->separator;
        out += agg->rows[k].value;
    }
    delete agg;
    // Every row was non-NULL, but empty values with an empty separator can still join to nothing,
    // and that empty result is returned as NULL.
    if (out.isEmpty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// Destroy callback for nextval's ConnState; SQLite runs it when the function is replaced or
// removed, or when the connection closes.
void destroyState(void *p)
{
    delete static_cast<ConnState *>(p);
}

} // namespace

// Reads the upper-cased name from temp.zerva_session_state on this connection. A name that is
// absent and a query that fails both give a null QVariant.
QVariant sqliteSessionValue(sqlite3 *db, const QString &name)
{
    QVariant v;
    if (!runStatement(db, "SELECT value FROM temp.zerva_session_state WHERE name = ?1", {name.toUpper()}, &v, nullptr))
        return {};
    return v;
}

// Writes with INSERT OR REPLACE under the upper-cased name and returns runStatement's success.
bool setSqliteSessionValue(sqlite3 *db, const QString &name, const QVariant &value)
{
    return runStatement(db, "INSERT OR REPLACE INTO temp.zerva_session_state(name, value) VALUES (?1, ?2)",
                        {name.toUpper(), value}, nullptr, nullptr);
}

namespace {

struct RegisteredFunction {
    QByteArray name;
    int argc;
};
// holders counts holdSqliteFunctions calls not yet released. registered lists the functions
// createSqliteFunction added while the connection was held, by name and argument count, which is
// what SQLite needs to remove them.
struct ConnectionFunctions {
    int holders = 0;
    std::vector<RegisteredFunction> registered;
};
struct FunctionRegistry {
    std::mutex mutex;
    std::unordered_map<sqlite3 *, ConnectionFunctions> byConnection;
};
FunctionRegistry &functionRegistry()
{
    // A function-local static, built on first use and shared by every connection; its mutex guards
    // all access.
    static FunctionRegistry r;
    return r;
}

// True when the connection already has a non-built-in function with this name, in any case, and
// exactly this argument count. Built-ins such as upper and lower do not count, so they are
// replaced. A failed prepare counts as not found, so registration goes ahead.
bool hasApplicationFunction(sqlite3 *db, const char *name, int argc)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM pragma_function_list WHERE name = ?1 COLLATE NOCASE AND narg = ?2 AND builtin = 0",
                           -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
    sqlite3_bind_int(st, 2, argc);
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
}

} // namespace

// Registers one function unless the application already defines the same name and count. In that
// case data is released through destroy and SQLITE_OK is returned as if the function had been
// registered. The check and the registration happen under one lock.
int createSqliteFunction(sqlite3 *db, const char *name, int argc, int flags, void *data,
                         void (*fn)(sqlite3_context *, int, sqlite3_value **),
                         void (*step)(sqlite3_context *, int, sqlite3_value **), void (*final)(sqlite3_context *),
                         void (*destroy)(void *))
{
    FunctionRegistry &r = functionRegistry();
    std::lock_guard lock(r.mutex);
    if (hasApplicationFunction(db, name, argc)) {
        if (destroy)
            destroy(data);   // SQLite would have owned it
        return SQLITE_OK;
    }
    const int rc = sqlite3_create_function_v2(db, name, argc, flags, data, fn, step, final, destroy);
    // Registered for a connection this copy holds: taken back with the last hold. A
    // connection prepared directly by its owner keeps its functions for its life.
    if (const auto it = r.byConnection.find(db); rc == SQLITE_OK && it != r.byConnection.end())
        it->second.registered.push_back({QByteArray(name), argc});
    return rc;
}

// Each hold must be matched by one releaseSqliteFunctions. Functions are recorded for removal only
// while the connection has an entry here, so the hold has to come before registerSqliteFunctions.
void holdSqliteFunctions(sqlite3 *db)
{
    FunctionRegistry &r = functionRegistry();
    std::lock_guard lock(r.mutex);
    ++r.byConnection[db].holders;
}

// Unknown connections are ignored. Earlier releases only count down; the last one removes every
// recorded function from SQLite and drops the entry.
void releaseSqliteFunctions(sqlite3 *db)
{
    FunctionRegistry &r = functionRegistry();
    std::lock_guard lock(r.mutex);
    const auto it = r.byConnection.find(db);
    if (it == r.byConnection.end())
        return;
    if (--it->second.holders > 0)
        return;
    // Null callbacks remove a function; SQLite calls its destroy callback now, while the
    // code is still here.
    for (const RegisteredFunction &f : it->second.registered)
        sqlite3_create_function_v2(db, f.name.constData(), f.argc, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr,
                                   nullptr);
    r.byConnection.erase(it);
}

// Drops the bookkeeping for db without touching SQLite, so its functions stay registered and a
// later release finds nothing to do.
void forgetSqliteFunctions(sqlite3 *db)
{
    FunctionRegistry &r = functionRegistry();
    std::lock_guard lock(r.mutex);
    r.byConnection.erase(db);
}

// Registers nextval first, then the table below in order, then the variadic ora_listagg. It stops
// at the first failure with SQLite's message in *error, and the functions created before the
// failure stay registered.
bool registerSqliteFunctions(sqlite3 *db, QString *error)
{
    if (!db) {
        if (error)
            *error = QStringLiteral("no SQLite handle");
        return false;
    }
    // Only functions whose result depends on their arguments alone are deterministic. Sequences,
    // session values and USER read state, so they are registered without the flag.
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // One ConnState per call, shared by nextval and currval through SQLite's user data.
    auto *state = new ConnState;
    struct Fn {
        const char *name;
        int argc;
        int flags;
        void (*fn)(sqlite3_context *, int, sqlite3_value **);
        void *data;
    };
    const Fn fns[] = {
        {"upper", 1, det, fnUpper, nullptr},
        {"lower", 1, det, fnLower, nullptr},
        {"lpad", 2, det, fnLpad, nullptr},
        {"lpad", 3, det, fnLpad, nullptr},
        {"rpad", 2, det, fnRpad, nullptr},
        {"rpad", 3, det, fnRpad, nullptr},
        {"ora_trunc", 1, det, fnTrunc, nullptr},
        {"ora_trunc", 2, det, fnTrunc, nullptr},
        {"months_between", 2, det, fnMonthsBetween, nullptr},
        {"ora_to_char", 1, det, fnToChar, nullptr},
        {"ora_to_char", 2, det, fnToChar, nullptr},
        {"currval", 1, SQLITE_UTF8, fnCurrval, state},
        {"ora_user", 0, SQLITE_UTF8, fnUser, nullptr},
        {"zerva_session_get", 1, SQLITE_UTF8, fnSessionGet, nullptr},
        {"zerva_session_set", 2, SQLITE_UTF8, fnSessionSet, nullptr},
    };
    // currval reads what nextval keeps: the two are registered together or not at all,
    // and nextval owns the state (freed with the function).
    const bool sequences = !hasApplicationFunction(db, "nextval", 1);
    // nextval is created with destroyState, so from here the state is released by SQLite or by
    // createSqliteFunction's skip path. If the application has its own nextval, the state is freed
    // at once.
    int rc = sequences ? createSqliteFunction(db, "nextval", 1, SQLITE_UTF8, state, fnNextval, nullptr, nullptr,
                                              destroyState)
                       : (destroyState(state), SQLITE_OK);
    for (const Fn &f : fns) {
        if (rc != SQLITE_OK)
            break;
        // currval's entry still points at the state freed above when nextval was not created here,
        // so that entry is skipped rather than registered.
        if (f.fn == fnCurrval && !sequences)
            continue;
        rc = createSqliteFunction(db, f.name, f.argc, f.flags, f.data, f.fn, nullptr, nullptr, nullptr);
    }
    // LISTAGG runs as ora_listagg, with any argument count, step and final callbacks, and no user
    // data.
    if (rc == SQLITE_OK)
        rc = createSqliteFunction(db, "ora_listagg", -1, SQLITE_UTF8, nullptr, nullptr, listAggStep, listAggFinal,
                                  nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    return true;
}

} // namespace zerva::data
