#pragma once
// The stored row behind a cached change, read before the change is written: a change made
// on values another connection has replaced meanwhile would silently undo theirs.
#include <functional>
#include <optional>
#include <utility>
#include <vector>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zerva::data {

class Database;

class RowCheck {
public:
    // checkSql selects the stored values of one row, columns named after the dataset's
    // fields; refusal is the text of the ERowChanged it raises, where "{FIELD}" stands for
    // that field's value as read (so that the clerk knows which row was refused).
    RowCheck(Database &db, QString checkSql, QString refusal);

    // The value of a parameter of the check (":NAME", ":OLD_NAME").
    using ParamValue = std::function<QVariant(const QString &name)>;
    // The value as read of the field a column is named after; nullopt: no such field.
    using ValueAsRead = std::function<std::optional<QVariant>(const QString &column)>;
    using StoredRow = std::vector<std::pair<QString, QVariant>>;   // column, value

    // The stored row, locked until the transaction ends where the engine locks rows;
    // nullopt when there is none.
    std::optional<StoredRow> read(const ParamValue &param) const;
    // Throws ERowChanged unless the row is there and every column holds the value as read.
    void verify(const ParamValue &param, const ValueAsRead &asRead) const;

private:
    QString refusalFor(const ValueAsRead &asRead) const;

    Database &m_db;
    QString m_sql;           // with the engine's row lock
    QStringList m_params;
    QString m_refusal;
};

// Whether a stored value is the value as read: NULL (or empty text) only equals NULL, numbers compare by
// value (29.12 read back as text or double is 29.12), dates by date and time, text exactly.
bool sameStoredValue(const QVariant &stored, const QVariant &asRead);

} // namespace zerva::data
