#pragma once
// Values between the engines and the module: dates, numbers, empty text as NULL, result
// column names and kinds.
#include <cstddef>
#include <functional>
#include <vector>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include "platform/data/Dialect.h"

class QSqlQuery;
struct sqlite3_stmt;

namespace zerva::data {

// How the driver's raw value of a column becomes the module's value. Datasets keep the
// raw values (cheap to read) and convert when a value is asked for.
enum class ColumnKind : quint8 {
    Text,          // empty text is NULL
    Number,        // numbers: whole values as qint64, others double; numeric text parsed
    DateTime,      // dates (SQLite text 'YYYY-MM-DD HH:MM:SS', PostgreSQL date/timestamp)
    Computed,      // SQLite expression without declared type: text in the date form is a date
    Other          // booleans, blobs: unchanged
};

// The module's data types of a column.
enum class FieldType : quint8 { Unknown, String, Integer, Float, DateTime, Boolean, Blob };

struct ResultShape {
    QStringList names;              // as Oracle names them
    std::vector<ColumnKind> kinds;
    std::vector<FieldType> types;
    std::vector<int> sizes;         // the declared length of a text column in characters; 0: unknown
    int count() const { return int(names.size()); }
    // Describes the current result of q (call after exec, before or at the first row).
    static ResultShape describe(const QSqlQuery &q, Dialect dialect, const QString &oracleSql);
    // Types the computed columns (expressions the engine declares no type for) by their
    // values over all the rows read, never by one row: date text in every value is a date,
    // numbers are Float when any has a fraction (else Integer), other text is String. A
    // column without any value gets Unknown: the dataset keeps what it knew of it.
    void typeComputedColumns(std::size_t rowCount, const std::function<QVariant(std::size_t, int)> &valueAt);
};

// The module's value of a raw driver value of a column of that kind.
QVariant normalizeValue(const QVariant &raw, ColumnKind kind);

// SQLite date text held compactly by datasets (normalizeValue of a DateTime column
// turns it back into a QDateTime); other values pass unchanged.
QVariant packDateTimeText(const QVariant &raw);
// The SQLite statement behind an executed query of the QSQLITE driver, or nullptr.
sqlite3_stmt *sqliteStatement(const QSqlQuery &q);
// The same on the UTF-8 text of a value; false when the text is not a date in that form.
bool packDateTimeText(const char *text, size_t length, quint64 &packed);
QVariant unpackDateTime(quint64 packed);

// A value as it goes to the engine: '' and null as NULL, dates in the engine's form. Text
// holding the NUL character is refused on every engine (EDatabaseError, code
// kNulCharacterCode, naming the parameter `name`): PostgreSQL stores no NUL in text, and its
// driver, which writes the value into the statement's text, would cut the statement there.
QVariant bindValue(const QVariant &value, Dialect dialect, const QString &name = {});
inline constexpr const char *kNulCharacterCode = "ZERVA-NUL-CHARACTER";
// The clerk's text for such a value; `name` is the field's or the parameter's name.
QString nulCharacterText(const QString &name);

// The length a declared text type allows ("VARCHAR(20)", "CHAR(1)", "varchar2(10 char)"),
// 0 when the declaration names none.
int declaredTextLength(const QString &declaration);

// 'YYYY-MM-DD HH:MM:SS' <-> QDateTime (local time). Invalid QDateTime when text is not one.
QDateTime parseDateTimeText(const QString &text);
QString dateTimeText(const QDateTime &dt);

// A result column name as Oracle gives it: upper case unless the statement quotes it
// with exactly that spelling.
QString oracleColumnName(const QString &engineName, const QStringList &quotedInStatement);
QStringList quotedIdentifiers(const QString &oracleSql);

} // namespace zerva::data
