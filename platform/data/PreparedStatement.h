#pragma once
// A statement translated and prepared once, run many times.
#include <functional>
#include <memory>
#include <vector>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QSqlQuery;

namespace zerva::data {

class Database;
struct Translation;
struct EngineStatement;

// One statement translated and prepared once, run many times with values by position
// (the order of paramNames()). Used to apply cached updates.
class PreparedStatement {
public:
    PreparedStatement(Database &db, const QString &oracleSql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    const QStringList &paramNames() const;   // unique, upper case
    // values[i] is the value of paramNames()[i]. Returns rows affected by the last step.
    int execute(const QVector<QVariant> &values);
    // Runs a query (its last step) and hands its forward-only cursor, before the first row,
    // to read, which reads what it needs before returning; the values are the driver's raw
    // ones. Errors of reading are thrown here.
    using Reader = std::function<void(QSqlQuery &cursor)>;
    void read(const QVector<QVariant> &values, const Reader &read);
    bool isEmpty() const;                    // no statement to run (comments only)
    // Drops what the engine prepared: its connection is gone, and the next execute prepares
    // the statement again on the reopened one.
    void forgetPrepared();

private:
    struct Step;
    int run(const QVector<QVariant> &values, const Reader *read);
    Database &m_db;
    QString m_oracleSql;
    std::shared_ptr<const Translation> m_translation;
    std::vector<std::unique_ptr<Step>> m_steps;
};

// True when the engine text holds nothing but blanks, comments and semicolons: such a
// statement (an update object's placeholder comment) has nothing to run.
bool isEmptyStatement(const QString &engineSql);

} // namespace zerva::data
