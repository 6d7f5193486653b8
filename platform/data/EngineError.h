#pragma once
// How a driver's error becomes the module's EDatabaseError.
#include <QString>
#include "platform/data/Errors.h"

class QSqlError;

namespace zerva::data {

// Turns a driver's QSqlError into the engine's own text.
QString cleanEngineMessage(const QSqlError &error);

// Throws EDatabaseError with the engine's clean text, the statement and the engine's own
// error code (QSqlError::nativeErrorCode: PostgreSQL's SQLSTATE, SQLite's result code).
[[noreturn]] void throwEngineError(const QSqlError &error, const QString &sql);

} // namespace zerva::data
