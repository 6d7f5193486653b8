#pragma once
// Database URLs: "sqlite:PATH" or "postgresql:CONNINFO" (libpq key=value pairs), or a Qt
// driver name and its parameters. One parser for the data layer, the host and the tool.
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include "platform/data/Dialect.h"

namespace zerva::data {

// A URL taken apart. Keys of conninfo are lower case; values are unquoted.
struct ConnectionUrl {
    QString scheme;   // as written before the first ':'
    QString rest;     // what follows it
    QString driver;   // the Qt driver: QSQLITE, QPSQL, or a driver named by the scheme
    QList<QPair<QString, QString>> conninfo;   // all but SQLite: the key=value pairs

    // Throws EDatabaseError for a text that is no URL, an unknown kind or a malformed
    // conninfo ("missing "=" after ...", "unterminated quoted string ...").
    static ConnectionUrl parse(const QString &url);
    // Scheme and rest only (no checks): scheme is empty when the text has no ':'.
    static ConnectionUrl split(const QString &url);
    // The database is a file: rest is its path (there is no conninfo).
    bool databaseIsFile() const;
    // A conninfo value; empty when absent.
    QString value(const QString &key) const;
};

// The URLs of a suite database: "sqlite:PATH" (a path given) or "postgresql:CONNINFO".
bool isSuiteDatabaseUrl(const QString &url);

// Opens a Qt SQL connection from a URL: "sqlite:PATH" or "postgresql:CONNINFO" (libpq
// key=value pairs: host, port, dbname, user, password, others as connect options).
// Throws EDatabaseError with the engine's message when it cannot connect.
QSqlDatabase openQtConnection(const QString &url, const QString &qtConnectionName);
// A PostgreSQL conninfo with its dbname replaced (or added): another database on the same
// server, with the same host, port and user. Values are written back quoted where libpq
// needs it; a malformed conninfo throws EDatabaseError as parse() does.
QString conninfoWithDatabase(const QString &conninfo, const QString &dbname);

} // namespace zerva::data
