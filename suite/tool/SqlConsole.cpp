/*
 * Runs SQL read from a text stream in the SQL*Plus manner: lines gather in a buffer until a line
 * holding only "/" runs them. runConsole does the reading. runStatement picks block, query or
 * other statement by the first keyword, binds only the variables the statement names, and prints
 * query rows as tab-separated text through formatValue. parseBindValue turns command-line bind
 * text into typed values. The first failure or an unfinished statement ends the run with exit code
 * 1.
 */
#include "suite/tool/SqlConsole.h"

#include <charconv>
#include <cmath>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include "platform/data/Errors.h"
#include "platform/data/SqlTranslator.h"

namespace zerva::suite {

namespace {

QString formatDouble(double d)
{
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (d == 0)
        return QStringLiteral("0");   // also -0
    // Shortest text that reads back as the same double, never in exponent form.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
    if (res.ec != std::errc())
        return QString::number(d, 'f', 6);
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

// Skips blanks, comments and opening parentheses; returns the first word in upper case.
QString firstKeyword(const QString &sql)
{
    int i = 0;
    const int n = int(sql.size());
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace() || c == QLatin1Char('(')) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            // An unclosed block comment uses up the rest of the text, so the keyword comes out
            // empty.
            const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    int j = i;
    // For example, "  (select x" gives "SELECT" and "-- note\nbegin ..." gives "BEGIN".
    while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
        ++j;
    // Text with no word left gives an empty keyword, which is neither a block nor a query and so
    // runs through execute.
    return sql.mid(i, j - i).toUpper();
}

bool isBlock(const QString &keyword)
{
    return keyword == QLatin1String("BEGIN") || keyword == QLatin1String("DECLARE");
}

bool isQuery(const QString &keyword)
{
    return keyword == QLatin1String("SELECT") || keyword == QLatin1String("WITH");
}

// A lone COMMIT or ROLLBACK has nothing to do: every statement outside a block has
// already committed by itself.
bool isLoneTransactionEnd(const QString &sql)
{
    // Matches "commit;" or "ROLLBACK WORK", but not a COMMIT that has other text after it.
    static const QRegularExpression re(QStringLiteral("^\\s*(COMMIT|ROLLBACK)(\\s+WORK)?\\s*;?\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

void printRows(const QStringList &columns, const QVector<QVector<QVariant>> &rows, QTextStream &out)
{
    // A query with no rows prints nothing, not even the header line.
    if (rows.isEmpty())
        return;
    out << columns.join(QLatin1Char('\t')) << '\n';
    QStringList cells;
    for (const auto &row : rows) {
        cells.clear();
        for (const QVariant &v : row)
            cells << formatValue(v);
        out << cells.join(QLatin1Char('\t')) << '\n';
    }
}

// Runs one statement or block; throws on failure.
void runStatement(data::Database &db, QString sql, const data::Params &binds, QTextStream &out)
{
    const QString keyword = firstKeyword(sql);
    const bool block = isBlock(keyword);
    // A block is passed on exactly as written, with its own ';' kept.
    if (!block) {
        // SQL*Plus habit: "select ... ;" followed by "/". The engine wants no ';'.
        sql = sql.trimmed();
        // For example, "select 1 ;;" becomes "select 1"; text made only of semicolons becomes
        // empty and is skipped.
        while (sql.endsWith(QLatin1Char(';')))
            sql = sql.chopped(1).trimmed();
        if (sql.isEmpty())
            return;
        if (isLoneTransactionEnd(sql))
            return;
    }

    data::Params params;
    // Only the names the statement uses are bound, so extra --bind values are ignored. A missing
    // one throws before anything runs.
    for (const QString &name : data::scanParams(sql).names) {
        const auto it = binds.constFind(name);
        if (it == binds.constEnd())
            throw Exception(QStringLiteral("bind variable \"%1\" not given (--bind %1=VALUE)").arg(name));
        params.insert(name, it.value());
    }

    if (block) {
        // The data layer runs a block's steps as one unit: its work commits at its COMMIT
        // steps and at its end, and a failing block leaves nothing uncommitted behind.
        db.execute(sql, params);
    } else if (isQuery(keyword)) {
        QStringList columns;
        const auto rows = db.select(sql, params, &columns);
        printRows(columns, rows, out);
    } else {
        db.execute(sql, params);
    }
}

} // namespace

std::optional<QVariant> parseBindValue(const QString &bindText, QString *error)
{
    auto fail = [&](const QString &why) -> std::optional<QVariant> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Only the exact lower-case word "null" counts; the invalid QVariant binds NULL.
    if (bindText == QLatin1String("null"))
        return QVariant();
    if (bindText.startsWith(QLatin1String("text:")))
        return QVariant(bindText.mid(5));   // empty text binds NULL, as Oracle stores ''
    if (bindText.startsWith(QLatin1String("num:"))) {
        const QString text = bindText.mid(4).trimmed();
        static const QRegularExpression numberRe(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
        if (!numberRe.match(text).hasMatch())
            return fail(QStringLiteral("not a number: \"%1\"").arg(text));
        bool ok = false;
        // "num:42" gives the integer 42. "num:1.5", "num:1e3" or an integer too large for
        // qlonglong fails here and becomes a double.
        const qlonglong whole = text.toLongLong(&ok);
        if (ok)
            return QVariant(whole);
        const double d = text.toDouble(&ok);
        // "1e999" passes the pattern but reads as infinity, so it is rejected.
        if (!ok || !std::isfinite(d))
            return fail(QStringLiteral("not a number: \"%1\"").arg(text));
        return QVariant(d);
    }
    if (bindText.startsWith(QLatin1String("date:"))) {
        const QString text = bindText.mid(5).trimmed();
        // The length picks the format: 10 characters is a date at midnight, 19 is a date and time,
        // and any other length fails.
        if (text.size() == 10) {
            const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
            if (d.isValid())
                return QVariant(QDateTime(d, QTime(0, 0)));
        } else if (text.size() == 19) {
            const QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (dt.isValid())
                return QVariant(dt);
        }
        return fail(QStringLiteral("not a date (YYYY-MM-DD or YYYY-MM-DD HH:MM:SS): \"%1\"").arg(text));
    }
    return fail(QStringLiteral("a bind value is null, text:..., num:... or date:...; got \"%1\"").arg(bindText));
}

QString formatValue(const QVariant &value)
{
    // NULL prints as an empty cell.
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        // Booleans print as 1 and 0.
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return formatDouble(value.toDouble());
    case QMetaType::QDate:
        // A plain date gets a midnight time so it prints in the same form as date-times.
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

int runConsole(data::Database &db, const data::Params &binds, QTextStream &in, QTextStream &out,
               QTextStream &err)
{
    QString buffer;
    // Keeps the first line of the pending statement, which the message for an unfinished statement
    // reports.
    int statementLine = 0;
    int lineNo = 0;
    QString line;
    while (in.readLineInto(&line)) {
        ++lineNo;
        // Drops the carriage return of Windows line ends so that "/" lines still match.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A "/" with blanks around it still counts as the terminator.
        if (line.trimmed() == QLatin1String("/")) {
            const QString sql = buffer;
            buffer.clear();
            // A "/" with nothing pending, such as a repeated one, is skipped.
            if (sql.trimmed().isEmpty())
                continue;
            try {
                runStatement(db, sql, binds, out);
                // Flushing after each statement keeps printed rows ahead of any later error text
                // on err.
                out.flush();
            } catch (const Exception &e) {
                out.flush();
                err << e.message() << '\n';
                err.flush();
                return 1;
            } catch (const std::exception &e) {
                out.flush();
                err << QString::fromUtf8(e.what()) << '\n';
                err.flush();
                return 1;
            }
            continue;
        }
        // A blank line also starts the buffer, so the line reported can be a blank line before the
        // statement.
        if (buffer.isEmpty())
            statementLine = lineNo;
        buffer += line;
        buffer += QLatin1Char('\n');
    }
    out.flush();
    // Text left after the last "/" is never run, and the run fails.
    if (!buffer.trimmed().isEmpty()) {
        err << QStringLiteral("the statement from line %1 does not end with a line holding only \"/\"; not run")
                   .arg(statementLine)
            << '\n';
        err.flush();
        return 1;
    }
    return 0;
}

} // namespace zerva::suite
