/*
 * Turns database URLs into Qt SQL connections. split cuts a text at its first colon; parse adds
 * the Qt driver, taken from the engine table or from a Qt driver named by the upper-cased scheme,
 * and, for an engine whose database is not a file, the conninfo pairs read by parseConninfo.
 * openQtConnection registers a connection under the caller's name, maps host, port, dbname, user
 * and password to its fields and passes every other key as a connect option. conninfoWithDatabase
 * rebuilds a conninfo, with conninfoValue quoting the values that need it.
 */
#include "platform/data/ConnectionUrl.h"

#include <QSqlError>
#include "platform/data/EngineError.h"
#include "platform/data/EngineTraits.h"

namespace zerva::data {

namespace {

// libpq key=value pairs; values may be single-quoted with backslash escapes.
QList<QPair<QString, QString>> parseConninfo(const QString &conninfo)
{
    QList<QPair<QString, QString>> out;
    const int n = int(conninfo.size());
    int i = 0;
    auto skipSpace = [&] { while (i < n && conninfo.at(i).isSpace()) ++i; };
    while (true) {
        skipSpace();
        if (i >= n)
            break;
        QString key;
        // A key ends at '=' or at a space, and spaces on either side of '=' are skipped, so "host
        // = a" reads as host=a; "host='a b' port=5432" gives (host, "a b") and (port, "5432").
        while (i < n && conninfo.at(i) != QLatin1Char('=') && !conninfo.at(i).isSpace())
            key += conninfo.at(i++);
        skipSpace();
        if (i >= n || conninfo.at(i) != QLatin1Char('='))
            throw EDatabaseError(QStringLiteral("missing \"=\" after \"%1\" in connection info string").arg(key));
        ++i;
        skipSpace();
        QString value;
        if (i < n && conninfo.at(i) == QLatin1Char('\'')) {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = conninfo.at(i++);
                // A backslash takes the next character as it is; one at the very end of the text
                // is kept in an unquoted value, but inside quotes it leaves the string unclosed
                // and throws.
                if (c == QLatin1Char('\\') && i < n) { value += conninfo.at(i++); continue; }
                if (c == QLatin1Char('\'')) { closed = true; break; }
                value += c;
            }
            if (!closed)
                throw EDatabaseError(QStringLiteral("unterminated quoted string in connection info string"));
        } else {
            while (i < n && !conninfo.at(i).isSpace()) {
                const QChar c = conninfo.at(i++);
                if (c == QLatin1Char('\\') && i < n) { value += conninfo.at(i++); continue; }
                value += c;
            }
        }
        // Keys are lower-cased so later lookups match whatever case was written; a repeated key is
        // kept each time, so value() returns the first one while openQtConnection, applying them
        // in order, ends with the last.
        out.append({key.toLower(), value});
    }
    return out;
}

// A conninfo value as libpq reads it back: quoted, with its quotes and backslashes escaped,
// unless it is a plain word.
QString conninfoValue(const QString &value)
{
    // An empty value is not plain, so it is written as '' rather than vanishing; "it's" becomes
    // 'it\'s'.
    bool plain = !value.isEmpty();
    for (const QChar c : value)
        plain = plain && !c.isSpace() && c != QLatin1Char('\'') && c != QLatin1Char('\\');
    if (plain)
        return value;
    QString quoted = QStringLiteral("'");
    for (const QChar c : value) {
        if (c == QLatin1Char('\'') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return quoted + QLatin1Char('\'');
}

} // namespace

QString conninfoWithDatabase(const QString &conninfo, const QString &dbname)
{
    QStringList parts;
    // Every dbname pair is dropped and one is added at the end: "host=h dbname=a" with "b" gives
    // "host=h dbname=b", the other keys in their order.
    for (const auto &[key, value] : parseConninfo(conninfo))
        if (key != QLatin1String("dbname"))
            parts << key + QLatin1Char('=') + conninfoValue(value);
    parts << QStringLiteral("dbname=") + conninfoValue(dbname);
    return parts.join(QLatin1Char(' '));
}

ConnectionUrl ConnectionUrl::split(const QString &url)
{
    ConnectionUrl u;
    // Only the first colon splits, so "sqlite:C:/x.db" keeps "C:/x.db" whole as rest.
    const int colon = int(url.indexOf(QLatin1Char(':')));
    if (colon < 0)
        return u;
    u.scheme = url.left(colon);
    u.rest = url.mid(colon + 1);
    return u;
}

ConnectionUrl ConnectionUrl::parse(const QString &url)
{
    ConnectionUrl u = split(url);
    if (u.scheme.isEmpty())
        throw EDatabaseError(QStringLiteral("Invalid database URL \"%1\"").arg(url));
    if (const EngineTraits *engine = engineOfUrlScheme(u.scheme))
        u.driver = QLatin1String(engine->driverName);
    else if (QSqlDatabase::isDriverAvailable(u.scheme.toUpper()))
        u.driver = u.scheme.toUpper();
    else
        throw EDatabaseError(QStringLiteral("Unknown database kind \"%1\"").arg(u.scheme));
    if (!u.databaseIsFile())
        u.conninfo = parseConninfo(u.rest);
    return u;
}

bool ConnectionUrl::databaseIsFile() const
{
    return engineTraits(dialectForDriver(driver)).databaseIsFile;
}

QString ConnectionUrl::value(const QString &key) const
{
    for (const auto &[k, v] : conninfo)
        if (k == key)
            return v;
    return {};
}

bool isSuiteDatabaseUrl(const QString &url)
{
    const ConnectionUrl u = ConnectionUrl::split(url);
    // "sqlite:" with nothing after it is not a suite URL, while "postgresql:" needs no conninfo.
    return (u.scheme == QLatin1String("sqlite") && !u.rest.isEmpty()) || u.scheme == QLatin1String("postgresql");
}

QSqlDatabase openQtConnection(const QString &url, const QString &qtConnectionName)
{
    // Parsed whole before a connection is registered: a malformed URL leaves nothing behind.
    const ConnectionUrl parsed = ConnectionUrl::parse(url);
    const QString &driver = parsed.driver;
    const QString &rest = parsed.rest;
    const auto &pairs = parsed.conninfo;

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, qtConnectionName);
        if (parsed.databaseIsFile()) {
            db.setDatabaseName(rest);
        } else {
            QStringList options;
            for (const auto &[key, value] : pairs) {
                // host and hostaddr both set the host name; when both are given, the later pair
                // wins.
                if (key == QLatin1String("host") || key == QLatin1String("hostaddr"))
                    db.setHostName(value);
                else if (key == QLatin1String("port"))
                    db.setPort(value.toInt());
                else if (key == QLatin1String("dbname"))
                    db.setDatabaseName(value);
                else if (key == QLatin1String("user"))
                    db.setUserName(value);
                else if (key == QLatin1String("password"))
                    db.setPassword(value);
                else
                    options << key + QLatin1Char('=') + value;
            }
            // Other keys, such as sslmode, reach the driver as "key=value" entries joined by ';'.
            if (!options.isEmpty())
                db.setConnectOptions(options.join(QLatin1Char(';')));
        }
        if (db.open())
            return db;
        const QString message = cleanEngineMessage(db.lastError());
        const QString code = db.lastError().nativeErrorCode();
        db.close();
        // The handle is dropped before removeDatabase so no copy of the connection is still in use
        // when Qt removes it; the name is then free for another try.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(qtConnectionName);
        throw EDatabaseError(message, QString(), code);
    }
}

} // namespace zerva::data
