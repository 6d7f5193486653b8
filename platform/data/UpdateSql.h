#pragma once
// The statements that write a dataset's cached changes back: modify, insert, delete.
// Parameters are named after the dataset's fields (":NAME", the value as it is now) and
// ":OLD_NAME" (the value as read). A field no statement names is never written.
#include <QObject>
#include <QStringList>
#include "platform/data/Query.h"

namespace zerva::data {

class UpdateSql : public QObject {
    Q_OBJECT
public:
    explicit UpdateSql(QObject *parent = nullptr) : QObject(parent) {}

    QStringList modifySql() const { return m_sql[0]; }
    QStringList insertSql() const { return m_sql[1]; }
    QStringList deleteSql() const { return m_sql[2]; }
    void setModifySql(const QStringList &lines) { m_sql[0] = lines; }
    void setInsertSql(const QStringList &lines) { m_sql[1] = lines; }
    void setDeleteSql(const QStringList &lines) { m_sql[2] = lines; }
    void setModifySql(const QString &text) { m_sql[0] = QStringList{text}; }
    void setInsertSql(const QString &text) { m_sql[1] = QStringList{text}; }
    void setDeleteSql(const QString &text) { m_sql[2] = QStringList{text}; }

    QStringList sql(UpdateKind kind) const { return m_sql[int(kind)]; }
    QString sqlText(UpdateKind kind) const { return m_sql[int(kind)].join(QLatin1Char('\n')); }
    void setSql(UpdateKind kind, const QStringList &lines) { m_sql[int(kind)] = lines; }

    // The statement that reads the stored row before a modify or a delete of it runs, with
    // the same parameters, in the same transaction and locking the row: every column it
    // returns must still hold the value as read of the field of the same name (":OLD_NAME"),
    // or nothing is written, the change stays pending and ERowChanged is raised. Empty: the
    // row is written as it is found. After a write the dataset keeps what the modify check
    // reads back as its values, so a second save compares with what the first one stored.
    QStringList checkSql(UpdateKind kind) const { return m_check[checkIndex(kind)]; }
    QString checkSqlText(UpdateKind kind) const { return checkSql(kind).join(QLatin1Char('\n')); }
    void setCheckSql(UpdateKind kind, const QStringList &lines);
    // What ERowChanged says (the caller shows it); empty: a general text.
    QString conflictMessage() const;
    void setConflictMessage(const QString &text) { m_conflictMessage = text; }

    // The dataset it writes for (set by Query::setUpdateObject's caller, or here).
    Query *dataSet() const { return m_dataSet; }
    void setDataSet(Query *q) { m_dataSet = q; }

    // Runs one statement for the dataset's current record, at once.
    void apply(UpdateKind kind);

private:
    // An insert has nothing stored to compare with: what it wrote is read back through the
    // modify's check.
    static int checkIndex(UpdateKind kind) { return kind == UpdateKind::Delete ? 1 : 0; }

    QStringList m_sql[3];
    QStringList m_check[2];
    QString m_conflictMessage;
    Query *m_dataSet = nullptr;
};

} // namespace zerva::data
