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

    // The dataset it writes for (set by Query::setUpdateObject's caller, or here).
    Query *dataSet() const { return m_dataSet; }
    void setDataSet(Query *q) { m_dataSet = q; }

    // Runs one statement for the dataset's current record, at once.
    void apply(UpdateKind kind);

private:
    QStringList m_sql[3];
    Query *m_dataSet = nullptr;
};

} // namespace zerva::data
