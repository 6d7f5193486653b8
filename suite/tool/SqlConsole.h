#pragma once
// The sql console of zerva-suite: reads Oracle-dialect statements the way SQL*Plus does
// (each statement or block ends with a line holding only "/"), runs them in order on one
// connection and prints their rows as tab-separated text.
#include <optional>
#include <QString>
#include <QTextStream>
#include <QVariant>
#include "platform/data/Database.h"

namespace zerva::suite {

// One --bind value: "null", "text:ABC" (empty after the colon: empty text), "num:12.5",
// "date:YYYY-MM-DD" or "date:YYYY-MM-DD HH:MM:SS". Returns nothing (and the reason in
// *error) for anything else.
std::optional<QVariant> parseBindValue(const QString &bindText, QString *error);

// A value as the console prints it: NULL as nothing, numbers in plain decimal notation
// (whole numbers without a decimal point), dates as "YYYY-MM-DD HH:MM:SS".
QString formatValue(const QVariant &value);

// Runs every statement of `in` on `db` with the given binds, rows to `out`, the first
// failure's message to `err`. Returns the exit status: 0 when all ran, 1 at the first
// failing statement (later statements are not run).
int runConsole(data::Database &db, const data::Params &binds, QTextStream &in,
               QTextStream &out, QTextStream &err);

} // namespace zerva::suite
