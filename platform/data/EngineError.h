#pragma once
// How a driver's error becomes the module's EDatabaseError, and how a lost connection is told
// from a refused statement.
#include <QString>
#include "platform/data/Errors.h"

class QSqlDatabase;
class QSqlError;

namespace zerva::data {

// Turns a driver's QSqlError into the engine's own text.
QString cleanEngineMessage(const QSqlError &error);

// Throws EDatabaseError with the engine's clean text, the statement and the engine's own
// error code (QSqlError::nativeErrorCode: PostgreSQL's SQLSTATE, SQLite's result code). A
// full disk (isDiskFullCode) gets diskFullText() instead of the engine's words.
[[noreturn]] void throwEngineError(const QSqlError &error, const QString &sql);

// The connection to the database server was lost (the server restarted, the network dropped)
// while an action ran: nothing of that action was stored, the statement is not run again,
// and the connection reopens at the next action. message() is the clerk's text.
class EConnectionLost : public EDatabaseError {
public:
    static constexpr const char *kCode = "ZERVA-CONNECTION-LOST";
    explicit EConnectionLost(const QString &message, const QString &sql = {})
        : EDatabaseError(message, sql, QString::fromLatin1(kCode)) {}
};

// An engine's code for a full disk: SQLite's SQLITE_FULL (13), PostgreSQL's disk_full (53100).
bool isDiskFullCode(const QString &code);

// A server's error code that says the session is gone: SQLSTATE class 08 (connection
// exception) and 57P01..57P03 (the server shut down, crashed, or cannot take connections yet).
bool isConnectionLossCode(const QString &code);
// The driver's own view of a server connection: true when its link to the server is broken.
// False for engines without a server and for a connection that is fine.
bool connectionBroken(const QSqlDatabase &db);

// The clerk's texts, in the active language.
QString connectionLostText();
QString connectionNotReopenedText(const QString &why);
// The database's file could not grow (a full disk): nothing of the action was stored.
QString diskFullText();

} // namespace zerva::data
