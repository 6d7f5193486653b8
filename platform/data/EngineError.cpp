#include "platform/data/EngineError.h"

#include <QRegularExpression>
#include <QSqlError>

namespace zerva::data {

QString cleanEngineMessage(const QSqlError &error)
{
    QString text = error.databaseText();
    if (text.trimmed().isEmpty())
        text = error.driverText();
    // PostgreSQL: severity prefix, then the message, then DETAIL/HINT/CONTEXT lines.
    static const char *const severities[] = {"ERROR:  ", "FATAL:  ", "PANIC:  "};
    for (const char *s : severities)
        if (text.startsWith(QLatin1String(s))) {
            text = text.mid(int(qstrlen(s)));
            break;
        }
    static const char *const tails[] = {"\nDETAIL:  ", "\nHINT:  ", "\nCONTEXT:  ", "\nQUERY:  ",
                                        "\nWHERE:  ", "\nLINE ", "\nSTATEMENT:  "};
    int cut = int(text.size());
    for (const char *t : tails) {
        const int at = int(text.indexOf(QLatin1String(t)));
        if (at >= 0 && at < cut)
            cut = at;
    }
    text.truncate(cut);
    // The driver appends the SQLSTATE in parentheses.
    static const QRegularExpression code(QStringLiteral("\\s*\\([0-9A-Z]{5}\\)\\s*$"));
    text.remove(code);
    // A driver's own decoration, when nothing better came from the engine.
    static const QRegularExpression decoration(QStringLiteral("^Q[A-Z0-9]+: "));
    text.remove(decoration);
    return text.trimmed();
}

void throwEngineError(const QSqlError &error, const QString &sql)
{
    throw EDatabaseError(cleanEngineMessage(error), sql, error.nativeErrorCode());
}

} // namespace zerva::data
