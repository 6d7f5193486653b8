#pragma once
// The module's named connection over a host's open Qt SQL connection.
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include "Dialect.h"
#include "Errors.h"

namespace zerva::data {

// Named bind values. A null QVariant, or an empty QString, binds SQL NULL (Oracle: '' is NULL).
// Dates travel as QDate/QDateTime; numbers as qint64/double/QString of digits are all fine.
using Params = QHash<QString, QVariant>;   // keys upper case

class Database {
public:
    explicit Database(QString name = QStringLiteral("Data_Base"));
    ~Database();   // unregisters; never closes the host's connection
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Registry: looked up by name without regard to case; nullptr when unknown.
    static Database *find(const QString &name);

    const QString &name() const { return m_name; }

    // Attaches to the host's open Qt SQL connection, named qtConnectionName.
    // Prepares the engine (SQLite: pragmas, registered functions; PostgreSQL: session
    // settings). Throws EDatabaseError when no such open connection exists.
    void attach(const QString &qtConnectionName);
    // Opens a connection of its own from a URL ("sqlite:PATH", "postgresql:CONNINFO",
    // or a Qt driver name and parameters); owns and closes it. Runs afterConnect.
    void open(const QString &url);
    void detach();             // forgets (closes only what it opened itself)
    bool connected() const;

    QSqlDatabase qt() const;   // the underlying connection
    Dialect dialect() const { return m_dialect; }

    // The connection's parameter list (NAME=VALUE lines), as the host/data module set it.
    QStringList &params() { return m_params; }

    // Transactions. Outside a transaction every statement commits by itself.
    bool inTransaction() const { return m_inTransaction; }
    void startTransaction();   // throws EDatabaseError when one is already active
    void commit();
    void rollback();

    // Runs one Oracle-dialect statement or block, bound with params; returns rows affected
    // (of the last step). Throws EDatabaseError with the engine's clean message.
    int execute(const QString &oracleSql, const Params &params = {});

    // Runs a query and returns all rows (each row: values by position); column names
    // as Oracle names them (unquoted names upper case) into *columns when given.
    QVector<QVector<QVariant>> select(const QString &oracleSql, const Params &params = {},
                                      QStringList *columns = nullptr);
    // First column of the first row, or a null QVariant when there is no row.
    QVariant selectValue(const QString &oracleSql, const Params &params = {});

private:
    QString m_name;
    QString m_qtName;
    bool m_ownsConnection = false;
    bool m_inTransaction = false;
    Dialect m_dialect = Dialect::Oracle;
    QStringList m_params;
};

// Opens a Qt SQL connection from a URL: "sqlite:PATH" or "postgresql:CONNINFO" (libpq
// key=value pairs: host, port, dbname, user, password, others as connect options).
// Throws EDatabaseError with the engine's message when it cannot connect.
QSqlDatabase openQtConnection(const QString &url, const QString &qtConnectionName);

// Turns a driver's QSqlError into the engine's own text.
QString cleanEngineMessage(const class QSqlError &error);

} // namespace zerva::data
