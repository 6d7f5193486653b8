#pragma once
// The module's named connection over a host's open Qt SQL connection.
#include <functional>
#include <memory>
#include <vector>
#include <QHash>
#include <QMetaType>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include "platform/data/ConnectionUrl.h"
#include "platform/data/Dialect.h"
#include "platform/data/EngineError.h"
#include "platform/data/EngineTraits.h"
#include "platform/data/Errors.h"
#include "platform/data/Values.h"

struct sqlite3;

namespace zerva::data {

struct Translation;
struct EngineStatement;
class PreparedStatement;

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
    static bool isRegistered(const Database *db);   // still alive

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

    // Steps run after open() has connected (the module's after-connect statements), and
    // again when the connection is reopened after it was lost.
    std::function<void(Database &)> afterConnect;

    // A lost connection (the server restarted, the network dropped) fails the action that
    // found it with EConnectionLost and is reopened by the next action, on the same Qt
    // connection, whichever Database attached to it runs that action: the engine's set-up,
    // then the after-connect steps of the Database that opened it, then the session steps
    // below, in order. The failed statement is never run again.
    //
    // Runs a statement that sets the session's state (its company) and keeps it under key,
    // to be run again on a reopened connection; a later step of the same key replaces it.
    void setSessionStep(const QString &key, const QString &oracleSql, const Params &params = {});
    // True while the connection is known lost and not reopened yet.
    bool connectionLost() const;

    QSqlDatabase qt() const;   // the underlying connection
    const QString &qtConnectionName() const { return m_qtName; }
    Dialect dialect() const { return m_dialect; }
    const EngineTraits &traits() const { return engineTraits(m_dialect); }

    // The connection's parameter list (NAME=VALUE lines), as the host/data module set it.
    QStringList &params() { return m_params; }
    // Value of one NAME=VALUE line (name without regard to case); empty when absent.
    QString paramValue(const QString &name) const;

    // Transactions. Outside a transaction every statement commits by itself.
    bool inTransaction() const { return m_inTransaction; }
    void startTransaction();   // throws EDatabaseError when one is already active
    void commit();             // nothing to do outside a transaction
    void rollback();           // nothing to do outside a transaction

    // Runs one Oracle-dialect statement or block, bound with params; returns rows affected
    // (of the last step). Throws EDatabaseError with the engine's clean message.
    int execute(const QString &oracleSql, const Params &params = {});

    // Runs a query and returns all rows (each row: values by position); column names
    // as Oracle names them (unquoted names upper case) into *columns when given.
    QVector<QVector<QVariant>> select(const QString &oracleSql, const Params &params = {},
                                      QStringList *columns = nullptr);
    // First column of the first row, or a null QVariant when there is no row.
    QVariant selectValue(const QString &oracleSql, const Params &params = {});

    // Runs a query and hands the engine's forward-only cursor, before its first row, to
    // read, which reads what it needs before returning (PostgreSQL streams the rows and
    // the connection can run nothing else meanwhile). Values read are the driver's raw
    // ones: pass them through ResultShape. Errors of reading are thrown here.
    using CursorReader = std::function<void(QSqlQuery &cursor)>;
    void readQuery(const QString &oracleSql, const Params &params, const CursorReader &read);

    // Datasets that read through this connection register a closer, so that the
    // connection can close them all before it is re-attached.
    void addDataset(const void *key, std::function<void()> closer);
    void removeDataset(const void *key);
    void closeDatasets();

    // Runs fn so that its statements either all take effect or none does: inside the
    // open transaction under a savepoint, otherwise in a transaction of its own.
    void runAtomically(const std::function<void()> &fn);

    // Internal helpers for the statement runners below.
    void beginRaw();
    void commitRaw();
    void rollbackRaw();
    void endTransactionRaw(bool commit);
    void rollbackQuietly();
    void commitStep();     // a COMMIT step of a block
    void rollbackStep();   // a ROLLBACK step of a block
    void execRaw(const QString &engineSql);
    // Prepared statements on this Database drop what they prepared when its connection is
    // lost (while it is still the old one: freeing it on the new one would fail there).
    void addStatement(PreparedStatement *statement);
    void removeStatement(PreparedStatement *statement);
    // An action's body: a lost connection is reopened first; an error that says the
    // connection is gone marks it lost and becomes EConnectionLost.
    template <class Body>
    decltype(auto) action(Body &&body)
    {
        reopenIfLost();
        try {
            return body();
        } catch (const EConnectionLost &) {
            throw;
        } catch (const EDatabaseError &e) {
            throwIfConnectionLost(e);
            throw;
        }
    }
    [[noreturn]] void fail(const class QSqlError &error, const QString &sql) const;
    void requireConnected() const;

private:
    void reopenIfLost();
    void reopen();
    void throwIfConnectionLost(const EDatabaseError &error);
    bool linkIsGone(const EDatabaseError &error);
    // The connection is gone: every Database attached to it forgets its transaction state
    // and its prepared statements.
    void markConnectionLost();
    // Gives back this connection's hold on the SQLite functions registered on it.
    void letGoOfSqliteFunctions();
    int runTranslation(const Translation &tr, const Params &params, const QString &oracleSql,
                       const CursorReader *read);

    QString m_name;
    QString m_qtName;
    bool m_ownsConnection = false;
    // The SQLite handle whose functions this connection holds (see holdSqliteFunctions).
    sqlite3 *m_heldSqlite = nullptr;
    bool m_inTransaction = false;
    // The open transaction died with its connection: its opener ends it (a rollback is
    // then nothing to do, a commit fails) before this Database runs anything more.
    bool m_transactionLost = false;
    bool m_implicitTx = false;       // a transaction of our own around one block or apply
    int m_savepointDepth = 0;
    quint64 m_txGeneration = 0;      // bumped at every begin/commit/rollback
    Dialect m_dialect = Dialect::Oracle;
    QStringList m_params;
    std::vector<std::pair<const void *, std::function<void()>>> m_datasets;
    std::vector<PreparedStatement *> m_statements;
};

} // namespace zerva::data

#include "platform/data/PreparedStatement.h"
