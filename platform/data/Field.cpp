/*
 * Converts field and parameter values between typed QVariants and text, using one shared set of
 * format settings. A Field reads its value from its dataset by column index through rawValue and
 * normalizeValue. It writes through coerce, then storeValue, or storeSelection for a selection
 * field. User text goes through valueFromText, which throws EDatabaseError with a translated
 * message when the text is not a value of the type. Display text comes from textOf, or from
 * formatFloat and formatDateTime when a display format is set. A Param keeps its raw value and a
 * declared or inferred type, and converts only in boundValue.
 */
#include "platform/data/Field.h"

#include <cmath>
#include <QCoreApplication>
#include <QLocale>
#include "platform/data/Query.h"

namespace zerva::data {

// Returns one instance for the whole process, built on first use. Changes made through the
// returned reference affect every later call that formats or parses text.
FormatSettings &FormatSettings::current()
{
    static FormatSettings settings;
    return settings;
}

namespace {

// Gives a qint64 for a finite, integral double below 9e15 in magnitude, otherwise the double
// itself. So 3.0 becomes qint64 3 and 2.5 stays a double; the bound stays under 2^53, where a
// double still holds every integer exactly.
QVariant wholeOrDouble(double d)
{
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
        return QVariant(qint64(d));
    return QVariant(d);
}

// Splits a picture into its ';' sections, quotes respected.
QStringList sections(const QString &format)
{
    // A ';' inside quotes stays in its section, and the text after the last ';' is always
    // appended. So "0;" yields two sections, the second empty, and formatFloat treats an empty
    // section as absent.
    QStringList out;
    QString cur;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            cur += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

// One pass splits the picture into prefix and suffix literals and counts the placeholders; then
// the value is rounded, trimmed, padded and grouped. Example "#,##0.0#" with 1234.5: thousands on,
// intZeros 1, decMax 2, decZeros 1. QString::number gives "1234.50", the fraction trims to "5",
// and the result is "1.234,5" with the default separators.
QString formatSection(const QString &section, double value, bool withSign)
{
    const FormatSettings &fs = FormatSettings::current();
    QString prefix, suffix;
    int intZeros = 0, decZeros = 0, decMax = 0;
    bool thousands = false, inDecimals = false, seenDigit = false, seenZero = false;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            else (seenDigit ? suffix : prefix) += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            // So only literal text after the last placeholder survives into the suffix.
            if (!suffix.isEmpty()) { suffix.clear(); }   // literal between digits: ignored
            seenDigit = true;
            if (inDecimals) {
                ++decMax;
                // decZeros marks the position of the last '0' after the point, so "0.0#0" gives
                // decMax 3 and decZeros 3.
                if (c == QLatin1Char('0'))
                    decZeros = decMax;
            } else {
                if (c == QLatin1Char('0'))
                    seenZero = true;
                // Counting starts at the first '0', and any '#' after it also counts: "#0#" gives
                // intZeros 2.
                if (seenZero)
                    ++intZeros;
            }
        } else if (c == QLatin1Char('.') && !inDecimals) {
            inDecimals = true;
            // A picture holding only "." still counts as having digits.
            seenDigit = true;
        } else if (c == QLatin1Char(',') && !inDecimals) {   // anywhere before the point: "Total:,0"
            thousands = true;
        } else {
            (seenDigit ? suffix : prefix) += c;
        }
    }
    if (!seenDigit)
        return prefix + suffix;   // a picture without digits is its own text

    const bool negative = value < 0;
    // Rounding happens here, to decMax decimals, on the absolute value; the sign is added back at
    // the end.
    QString digits = QString::number(std::fabs(value), 'f', decMax);
    QString intPart = digits, frac;
    const int dot = int(digits.indexOf(QLatin1Char('.')));
    if (dot >= 0) {
        intPart = digits.left(dot);
        frac = digits.mid(dot + 1);
    }
    // Optional '#' decimals lose their trailing zeros, but never below the decZeros places that
    // '0' demands.
    while (frac.size() > decZeros && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    // With no '0' before the point, as in "#.##", the value 0.5 shows as ",5".
    if (intPart == QLatin1String("0") && intZeros == 0)
        intPart.clear();
    while (intPart.size() < intZeros)
        intPart.prepend(QLatin1Char('0'));
    if (thousands && intPart.size() > 3) {
        QString grouped;
        const int n = int(intPart.size());
        for (int i = 0; i < n; ++i) {
            // Separators go before each position that leaves a multiple of three digits: "1234567"
            // has n = 7, gets separators at i = 1 and i = 4, and becomes "1.234.567".
            if (i > 0 && (n - i) % 3 == 0)
                grouped += fs.thousandSeparator;
            grouped += intPart.at(i);
        }
        intPart = grouped;
    }
    QString text = intPart;
    if (!frac.isEmpty())
        text += fs.decimalSeparator + frac;
    // The check runs on the rounded digits, so -0.001 with "0.00" shows as "0,00" with no minus
    // sign.
    bool allZero = true;
    for (const QChar c : intPart + frac)
        if (c.isDigit() && c != QLatin1Char('0'))
            allZero = false;
    // Only the first section gets a minus sign; a negative section receives -value with withSign
    // false, so its own literals mark the sign.
    const QString sign = (negative && withSign && !allZero) ? QStringLiteral("-") : QString();
    return sign + prefix + text + suffix;
}

// Pads to at least two digits; larger numbers are unchanged, so 123 stays "123".
QString two(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

} // namespace

// Picks the section. With "0;(0);zero", -5 formats "(0)" with 5 and gives "(5)", and 0 formats
// "zero", a section without digits that is returned as its own text. An empty picture falls back
// to floatToString.
QString formatFloat(const QString &format, double value)
{
    if (format.isEmpty())
        return floatToString(value);
    const QStringList parts = sections(format);
    if (value < 0 && parts.size() >= 2 && !parts[1].isEmpty())
        return formatSection(parts[1], -value, false);
    if (value == 0 && parts.size() >= 3 && !parts[2].isEmpty())
        return formatSection(parts[2], value, false);
    return formatSection(parts[0], value, true);
}

// Letters are matched case-insensitively and read in runs, so "MM" and "mm" act alike. An invalid
// value gives empty text.
QString formatDateTime(const QString &format, const QDateTime &value)
{
    if (!value.isValid())
        return {};
    const QDate d = value.date();
    const QTime t = value.time();
    // Month and weekday names always come from this locale, whatever FormatSettings holds.
    static const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    QString out;
    // An 'm' run of one or two letters right after an 'h' run, with only non-letters such as ':'
    // between them, means minutes: "hh:mm" shows minutes and "dd/mm" shows the month.
    bool lastWasHour = false;
    const int n = int(format.size());
    int i = 0;
    // Counts how many characters from i match c when lowercased.
    auto run = [&](QChar c) {
        int k = i;
        while (k < n && format.at(k).toLower() == c)
            ++k;
        return k - i;
    };
    while (i < n) {
        const QChar c = format.at(i);
        const QChar lc = c.toLower();
        // Quoted text is copied verbatim; an unclosed quote copies to the end, and i = k + 1 skips
        // the closing quote.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            int k = i + 1;
            while (k < n && format.at(k) != c)
                out += format.at(k++);
            i = k + 1;
            continue;
        }
        // Output is always lowercase "am" or "pm"; the hour itself is still printed in 24-hour
        // form by 'h'.
        if (lc == QLatin1Char('a') && format.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        // Any other character advances by one and is copied as it is.
        const int len = (lc == QLatin1Char('y') || lc == QLatin1Char('m') || lc == QLatin1Char('d')
                         || lc == QLatin1Char('h') || lc == QLatin1Char('n') || lc == QLatin1Char('s')
                         || lc == QLatin1Char('z'))
                            ? run(lc)
                            : 1;
        if (lc == QLatin1Char('y')) {
            // One or two y's give the last two digits of the year; three or more give four digits,
            // zero-padded, so year 5 shows as "05" or "0005".
            out += len <= 2 ? two(d.year() % 100) : QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
        } else if (lc == QLatin1Char('m')) {
            if (lastWasHour && len <= 2)
                out += len == 2 ? two(t.minute()) : QString::number(t.minute());
            else if (len >= 4)
                out += pt.monthName(d.month(), QLocale::LongFormat);
            else if (len == 3)
                out += pt.monthName(d.month(), QLocale::ShortFormat);
            else
                out += len == 2 ? two(d.month()) : QString::number(d.month());
        } else if (lc == QLatin1Char('d')) {
            // Four or more d's give the long weekday name, three the short one, and fewer the day
            // number.
            if (len >= 4) out += pt.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (len == 3) out += pt.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else out += len == 2 ? two(d.day()) : QString::number(d.day());
        } else if (lc == QLatin1Char('h')) {
            out += len >= 2 ? two(t.hour()) : QString::number(t.hour());
        } else if (lc == QLatin1Char('n')) {
            out += len >= 2 ? two(t.minute()) : QString::number(t.minute());
        } else if (lc == QLatin1Char('s')) {
            out += len >= 2 ? two(t.second()) : QString::number(t.second());
        } else if (lc == QLatin1Char('z')) {
            out += len >= 3 ? QString::number(t.msec()).rightJustified(3, QLatin1Char('0')) : QString::number(t.msec());
        } else {
            out += c;
        }
        // Non-letters keep the flag, so the separator between hours and minutes does not break the
        // minute reading.
        if (lc == QLatin1Char('h'))
            lastWasHour = true;
        else if (lc.isLetter())
            lastWasHour = false;
        i += len;
    }
    return out;
}

// A time of exactly midnight, milliseconds included, shows only the date. Any other time appends
// longTimeFormat, giving "dd/mm/yyyy hh:nn:ss" with the defaults.
QString dateTimeToString(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    const FormatSettings &fs = FormatSettings::current();
    if (value.time() == QTime(0, 0))
        return formatDateTime(fs.shortDateFormat, value);
    return formatDateTime(fs.shortDateFormat + QLatin1Char(' ') + fs.longTimeFormat, value);
}

QString floatToString(double value)
{
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 shows as "0,3". Exponent forms
    // keep their 'e'.
    QString s = QString::number(value, 'g', 15);
    s.replace(QLatin1Char('.'), FormatSettings::current().decimalSeparator);
    return s;
}

QString invalidNumberText(const QString &text, FieldType type)
{
    // The Integer type gets the integer message; every other type gets the general number message.
    return type == FieldType::Integer
               ? QCoreApplication::translate("ValorDigitado", "'%1' não é um número inteiro válido").arg(text)
               : QCoreApplication::translate("ValorDigitado", "'%1' não é um número válido").arg(text);
}

QString invalidDateText(const QString &text)
{
    return QCoreApplication::translate("ValorDigitado", "'%1' não é uma data válida").arg(text);
}

QString invalidBooleanText(const QString &text)
{
    return QCoreApplication::translate("ValorDigitado", "'%1' não é um valor lógico válido").arg(text);
}

QString textTooLongText(const QString &field, int size, int length)
{
    return QCoreApplication::translate("ValorDigitado",
                                       "O campo %1 aceita no máximo %2 caracteres e o texto tem %3. "
                                       "Encurte o texto e repita a ação.")
        .arg(field)
        .arg(size)
        .arg(length);
}

// Parses the trimmed text, but error messages quote the input as it was given.
QVariant valueFromText(const QString &input, FieldType type)
{
    const QString text = input.trimmed();
    // Empty input is NULL, not an error.
    if (input.isEmpty())
        return {};
    const FormatSettings &fs = FormatSettings::current();
    switch (type) {
    case FieldType::Integer:
    case FieldType::Float: {
        QString s = text;
        if (s.contains(fs.decimalSeparator) && fs.decimalSeparator != QLatin1Char('.')) {
            s.remove(fs.thousandSeparator);
            s.replace(fs.decimalSeparator, QLatin1Char('.'));
        }
        bool ok = false;
        const double d = s.toDouble(&ok);
        // An Integer must have no fractional part: "2,5" throws, and "3,0" is kept and becomes
        // qint64 3.
        if (!ok || (type == FieldType::Integer && d != std::trunc(d)))
            throw EDatabaseError(invalidNumberText(input, type));
        return wholeOrDouble(d);
    }
    case FieldType::DateTime: {
        // parseDateTimeText is tried first; then each fixed form in turn, and the first valid
        // parse wins.
        QDateTime dt = parseDateTimeText(text);
        if (!dt.isValid()) {
            static const char *const forms[] = {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy",
                                                "d/M/yyyy", "d/M/yyyy H:m:s", "d/M/yyyy H:m"};
            for (const char *f : forms) {
                dt = QDateTime::fromString(text, QLatin1String(f));
                if (dt.isValid())
                    break;
            }
        }
        if (!dt.isValid())
            throw EDatabaseError(invalidDateText(input));
        return dt;
    }
    case FieldType::Boolean:
        // Accepts "1" or "0" and "true" or "false" in any case, and returns qint64 1 or 0.
        if (text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return QVariant(qint64(1));
        if (text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return QVariant(qint64(0));
        throw EDatabaseError(invalidBooleanText(input));
    default:
        // Other types get the untrimmed input back unchanged.
        return input;
    }
}

// ---------------------------------------------------------------------------------------

Field::Field(Query &dataSet, QString name, FieldType type, ColumnKind kind, int index, bool local)
    : m_dataSet(&dataSet), m_name(std::move(name)), m_type(type), m_kind(kind), m_index(index), m_local(local)
{
}

// Reads the raw value at column m_index of the dataset's current record and normalizes it by the
// column kind.
QVariant Field::value() const
{
    return normalizeValue(m_dataSet->rawValue(m_index), m_kind);
}

QVariant Field::oldValue() const
{
    return normalizeValue(m_dataSet->oldRawValue(m_index), m_kind);
}

QVariant Field::coerce(const QVariant &v) const
{
    // Invalid and null values both become a plain null, so callers need test only isNull.
    if (!v.isValid() || v.isNull())
        return {};
    const int id = v.typeId();
    if (id == QMetaType::QString) {
        const QString &s = *static_cast<const QString *>(v.constData());
        if (s.isEmpty())
            return {};
        // For typed columns, text is parsed by the module's rules and may throw EDatabaseError;
        // other columns keep the text.
        if (m_type == FieldType::Integer || m_type == FieldType::Float || m_type == FieldType::DateTime
            || m_type == FieldType::Boolean)
            return valueFromText(s, m_type);
        return v;
    }
    switch (m_type) {
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::Boolean:
        switch (id) {
        // Numbers are stored as qint64 where possible: true becomes 1, every integer type widens,
        // and 7.0 becomes qint64 7 even for a Float field.
        case QMetaType::Bool: return QVariant(qint64(v.toBool() ? 1 : 0));
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
        case QMetaType::Long: case QMetaType::ULong: case QMetaType::ULongLong:
            return QVariant(v.toLongLong());
        case QMetaType::Double: case QMetaType::Float: return wholeOrDouble(v.toDouble());
        default: return v;
        }
    case FieldType::DateTime:
        // A date alone becomes a datetime at midnight.
        if (id == QMetaType::QDate)
            return QVariant(QDateTime(v.toDate(), QTime(0, 0)));
        if (id == QMetaType::QDateTime && !v.toDateTime().isValid())
            return {};
        return v;
    case FieldType::String:
        // Dates and doubles are turned into text by the module's formats, so 2.5 is stored as
        // "2,5".
        if (id == QMetaType::QDateTime || id == QMetaType::QDate || id == QMetaType::Double)
            return textOf(v);
        return QVariant(v.toString());
    default:
        return v;
    }
}

void Field::setValue(const QVariant &value)
{
    // A selection value skips the length check and goes to the selection store.
    if (m_selection) {
        m_dataSet->storeSelection(m_index, coerce(value));
        return;
    }
    const QVariant v = coerce(value);
    // A size of 0 disables the check, and only text results are measured.
    if (m_size > 0 && v.typeId() == QMetaType::QString) {
        // Characters, as the engines count them: a character outside the BMP is one.
        const QString &text = *static_cast<const QString *>(v.constData());
        // A single character outside the BMP has a QString size of 2 but counts as length 1 here.
        const int length = int(QStringView(text).toUcs4().size());
        if (length > m_size)
            throw EDatabaseError(textTooLongText(displayLabel(), m_size, length));
    }
    m_dataSet->storeValue(m_index, v);
}

void Field::setAsString(const QString &text)
{
    // Empty text turns into NULL here, before coerce sees it.
    setValue(text.isEmpty() ? QVariant() : QVariant(text));
}

// Text of any value by the module's defaults: booleans as "True" or "False", byte arrays decoded
// as UTF-8, and other types through QVariant::toString, so qint64 42 gives "42".
QString Field::textOf(const QVariant &v) const
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime: return dateTimeToString(v.toDateTime());
    case QMetaType::QDate: return dateTimeToString(QDateTime(v.toDate(), QTime(0, 0)));
    case QMetaType::Double: return floatToString(v.toDouble());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray: return QString::fromUtf8(v.toByteArray());
    default: return v.toString();
    }
}

QString Field::asString() const
{
    return textOf(value());
}

// NULL reads as 0; doubles are rounded by qRound64 (2.5 gives 3), and text is parsed, which may
// throw.
qint64 Field::asInteger() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Double)
        return qRound64(v.toDouble());
    if (v.typeId() == QMetaType::QString)
        return valueFromText(v.toString(), FieldType::Integer).toLongLong();
    return v.toLongLong();
}

// NULL reads as 0; text is parsed by the Float rules and may throw.
double Field::asFloat() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString)
        return valueFromText(v.toString(), FieldType::Float).toDouble();
    return v.toDouble();
}

// NULL gives an invalid QDateTime; a QDate becomes midnight of that day.
QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString)
        return valueFromText(v.toString(), FieldType::DateTime).toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

// NULL reads as false; text follows valueFromText's Boolean rules; other values use
// QVariant::toBool, so qint64 2 is true.
bool Field::asBoolean() const
{
    const QVariant v = value();
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString)
        return valueFromText(v.toString(), FieldType::Boolean).toLongLong() != 0;
    return v.toBool();
}

// The display format applies only to numbers and datetimes; integers pass through formatFloat as
// doubles. A QDate, text or any other value falls back to textOf.
QString Field::displayTextOf(const QVariant &v) const
{
    if (v.isNull())
        return {};
    if (!m_displayFormat.isEmpty()) {
        switch (v.typeId()) {
        case QMetaType::Double: case QMetaType::LongLong: case QMetaType::Int:
            return formatFloat(m_displayFormat, v.toDouble());
        case QMetaType::QDateTime:
            return formatDateTime(m_displayFormat, v.toDateTime());
        default:
            break;
        }
    }
    return textOf(v);
}

// ---------------------------------------------------------------------------------------

void Param::setValue(const QVariant &value)
{
    // Null, invalid and empty-text values clear the value but keep the declared type.
    if (!value.isValid() || value.isNull()
        || (value.typeId() == QMetaType::QString && value.toString().isEmpty())) {
        m_value = QVariant();
        return;
    }
    // The type is inferred only while it is Unknown, so the first non-null value fixes it; later
    // values of other types are stored and converted in boundValue.
    if (m_type == Type::Unknown) {
        switch (value.typeId()) {
        case QMetaType::QString: m_type = Type::String; break;
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
            m_type = Type::Integer; break;
        case QMetaType::Double: case QMetaType::Float: m_type = Type::Float; break;
        case QMetaType::QDate: m_type = Type::Date; break;
        case QMetaType::QDateTime: m_type = Type::DateTime; break;
        case QMetaType::Bool: m_type = Type::Boolean; break;
        // Other value types leave the type Unknown, and boundValue then passes the value
        // unchanged.
        default: break;
        }
    }
    m_value = value;
}

void Param::setAsDate(const QDate &v)
{
    // The type is set even when the date is invalid; the value is then NULL.
    m_type = Type::Date;
    m_value = v.isValid() ? QVariant(v) : QVariant();
}

void Param::setAsDateTime(const QDateTime &v)
{
    m_type = Type::DateTime;
    m_value = v.isValid() ? QVariant(v) : QVariant();
}

// Converts like Field::textOf, except that booleans and byte arrays go through QVariant::toString.
QString Param::asString() const
{
    if (m_value.isNull())
        return {};
    switch (m_value.typeId()) {
    case QMetaType::QDateTime: return dateTimeToString(m_value.toDateTime());
    case QMetaType::QDate: return dateTimeToString(QDateTime(m_value.toDate(), QTime(0, 0)));
    case QMetaType::Double: return floatToString(m_value.toDouble());
    default: return m_value.toString();
    }
}

QDateTime Param::asDateTime() const
{
    if (m_value.typeId() == QMetaType::QDate)
        return QDateTime(m_value.toDate(), QTime(0, 0));
    // Text is parsed by valueFromText and may throw EDatabaseError.
    if (m_value.typeId() == QMetaType::QString)
        return valueFromText(m_value.toString(), FieldType::DateTime).toDateTime();
    return m_value.toDateTime();
}

// Converts to the declared type at bind time. Integer "12" gives qint64 12; Float "2,50" gives the
// double 2.5, and "3,0" gives qint64 3 through wholeOrDouble.
QVariant Param::boundValue() const
{
    if (m_value.isNull())
        return {};
    const bool text = m_value.typeId() == QMetaType::QString;
    switch (m_type) {
    case Type::String:
        if (m_value.typeId() == QMetaType::QDateTime || m_value.typeId() == QMetaType::QDate
            || m_value.typeId() == QMetaType::Double)
            return asString();
        return m_value.toString();
    case Type::Integer:
        return text ? valueFromText(m_value.toString(), FieldType::Integer) : QVariant(m_value.toLongLong());
    case Type::Float:
        return text ? valueFromText(m_value.toString(), FieldType::Float) : wholeOrDouble(m_value.toDouble());
    case Type::Date: {
        // A Date parameter drops the time of day, binding midnight.
        const QDateTime dt = asDateTime();
        return dt.isValid() ? QVariant(QDateTime(dt.date(), QTime(0, 0))) : QVariant();
    }
    case Type::DateTime: {
        const QDateTime dt = asDateTime();
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case Type::Boolean:
        // Uses QVariant::toBool, then binds as qint64 1 or 0, the same form Field uses for
        // booleans.
        return QVariant(qint64(m_value.toBool() ? 1 : 0));
    case Type::Unknown:
        return m_value;
    }
    return m_value;
}

} // namespace zerva::data
