#include "platform/data/EngineError.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <dlfcn.h>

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
    const QString code = error.nativeErrorCode();
    // SQLite's SQLITE_FULL (the file could not grow) and PostgreSQL's disk_full (53100): the
    // engine's words do not tell the clerk that nothing was stored and what to do.
    if (isDiskFullCode(code))
        throw EDatabaseError(diskFullText(), sql, code);
    throw EDatabaseError(cleanEngineMessage(error), sql, code);
}

bool isDiskFullCode(const QString &code)
{
    return code == QLatin1String("13") || code == QLatin1String("53100");
}

bool isConnectionLossCode(const QString &code)
{
    return code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01")
           || code == QLatin1String("57P02") || code == QLatin1String("57P03");
}

bool connectionBroken(const QSqlDatabase &db)
{
    if (!db.driver())
        return false;
    const QVariant handle = db.driver()->handle();
    // libpq's PGconn is a typedef of struct pg_conn: Qt names the handle by the struct.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return false;
    // libpq is already loaded with the driver that handed out its handle; the module does
    // not link it, so that a workstation on SQLite alone needs none of it.
    using StatusFn = int (*)(const void *);
    static const auto status = [] {
        void *libpq = dlopen("libpq.so.5", RTLD_LAZY | RTLD_NOLOAD);   // the driver's own copy
        return reinterpret_cast<StatusFn>(dlsym(libpq ? libpq : RTLD_DEFAULT, "PQstatus"));
    }();
    const void *connection = *static_cast<void *const *>(handle.constData());
    constexpr int kConnectionBad = 1;   // libpq's CONNECTION_BAD
    return !connection || (status && status(connection) == kConnectionBad);
}

QString connectionLostText()
{
    return QCoreApplication::translate(
        "ConexaoPerdida",
        "A conexão com o banco de dados foi perdida e nada desta ação foi gravado. "
        "A conexão será reaberta na próxima ação: repita-a.");
}

QString diskFullText()
{
    return QCoreApplication::translate(
        "ConexaoPerdida",
        "O disco do banco de dados está cheio e nada desta ação foi gravado. "
        "Libere espaço em disco e repita a ação.");
}

QString connectionNotReopenedText(const QString &why)
{
    return QCoreApplication::translate(
               "ConexaoPerdida",
               "A conexão com o banco de dados não pôde ser reaberta (%1). Tente de novo em instantes.")
        .arg(why);
}

} // namespace zerva::data
