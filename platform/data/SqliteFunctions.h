#pragma once
// Oracle-compatible SQL functions registered on a SQLite connection's handle.
//
//   upper(x), lower(x)          Unicode-aware (the built-ins fold ASCII only)
//   lpad(s, n[, fill]), rpad(s, n[, fill])   Oracle's, which SQLite lacks
//   ora_trunc(x[, fmt])         TRUNC of a date text ('YYYY-MM-DD[ HH:MM:SS]') or a number
//   months_between(d1, d2)      Oracle's rules, month ends included
//   ora_to_char(x[, fmt])       TO_CHAR of a number or a date text
//   ora_listagg(v, sep, dirs, key...)   LISTAGG ... WITHIN GROUP (ORDER BY key...),
//                                dirs: two letters per key, A/D then F/L (nulls first/last)
//   nextval(name), currval(name) sequences kept in the table zerva_sequences
//   ora_user()                  the session's user name (session value USER)
//   zerva_session_get(name), zerva_session_set(name, value)   per-connection values kept
//                                in temp.zerva_session_state
// Dates are text 'YYYY-MM-DD HH:MM:SS' throughout.
#include <QString>
#include <QVariant>

struct sqlite3;

namespace zerva::data {

// Registers every function above on the connection. Returns false and sets *error when
// SQLite refuses one.
bool registerSqliteFunctions(sqlite3 *db, QString *error = nullptr);

// Session values of a connection (temp.zerva_session_state); names are upper-cased.
// For C++ routines registered by the suite on the same handle.
QVariant sqliteSessionValue(sqlite3 *db, const QString &name);
bool setSqliteSessionValue(sqlite3 *db, const QString &name, const QVariant &value);

// Oracle TO_CHAR formatting, shared with the tests. Number: an Oracle number format model
// (9 0 , . G D S MI $ FM); an unsupported model gives a null QString.
QString oracleNumberToChar(double value, bool isInteger, qint64 intValue, const QString &format);
// Oracle's TO_CHAR(number) without a model: shortest text, no leading zero ('.5').
QString oracleNumberText(double value);

} // namespace zerva::data
