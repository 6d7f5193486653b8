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
struct sqlite3_context;
struct sqlite3_value;

namespace zerva::data {

// Registers every function above on the connection. Returns false and sets *error when
// SQLite refuses one.
bool registerSqliteFunctions(sqlite3 *db, QString *error = nullptr);

// Registers one function unless the connection already has an application-defined one of
// that name and number of arguments (a host built on the same platform registered its
// own). What this copy of the data layer registers is noted per connection, so that it
// can take it back before its code goes away. Returns SQLite's result code.
int createSqliteFunction(sqlite3 *db, const char *name, int argc, int flags, void *data,
                         void (*fn)(sqlite3_context *, int, sqlite3_value **),
                         void (*step)(sqlite3_context *, int, sqlite3_value **),
                         void (*final)(sqlite3_context *), void (*destroy)(void *));
// A connection this copy works on: holdSqliteFunctions when it attaches (before the
// functions are registered), and releaseSqliteFunctions when it lets it go; after the last
// release the functions this copy registered while holding it are removed, so no statement
// of the connection's owner (a host that outlives this library) can reach code of this copy
// any more. Functions registered on a connection nobody holds stay for its life.
void holdSqliteFunctions(sqlite3 *db);
void releaseSqliteFunctions(sqlite3 *db);
// The connection was closed under this copy: what it noted of it goes, untouched.
void forgetSqliteFunctions(sqlite3 *db);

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
