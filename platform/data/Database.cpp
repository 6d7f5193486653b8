#include "platform/data/Database.h"

#include <map>
#include <mutex>
#include <utility>
#include <QSqlDriver>
#include <QSqlError>
#include "platform/data/EngineError.h"
#include "platform/data/EngineSetup.h"
#include "platform/data/EngineTraits.h"
#include "platform/data/SqliteFunctions.h"
#include "platform/data/SqlTranslator.h"
#include "platform/data/StatementFaults.h"

namespace zerva::data {

namespace {

std::vector<Database *> &registry()
{
    static std::vector<Database *> list;
    return list;
}

// What a Qt connection's session holds beyond the link itself, shared by every Database
// attached to that connection: what to run again when a lost connection is reopened.
struct ConnectionSession {
    bool lost = false;
    bool reopening = false;
    Database *owner = nullptr;   // opened it: its after-connect steps run again
    std::vector<std::pair<QString, std::pair<QString, Params>>> steps;   // key -> statement
};

// Two clerks' connections may live in two threads: the map is locked, while an entry is
// used only by the thread of its connection (and std::map keeps entries in place).
std::mutex g_sessionsMutex;

std::map<QString, ConnectionSession> &sessionMap()
{
    static std::map<QString, ConnectionSession> map;
    return map;
}

ConnectionSession &sessionFor(const QString &qtName)
{
    std::lock_guard lock(g_sessionsMutex);
    return sessionMap()[qtName];
}

ConnectionSession *sessionOf(const QString &qtName)
{
    std::lock_guard lock(g_sessionsMutex);
    auto it = sessionMap().find(qtName);
    return it == sessionMap().end() ? nullptr : &it->second;
}

void forgetSession(const QString &qtName)
{
    std::lock_guard lock(g_sessionsMutex);
    sessionMap().erase(qtName);
}

bool anotherAttachedTo(const QString &qtName, const Database *self)
{
    for (const Database *db : registry())
        if (db != self && db->qtConnectionName() == qtName)
            return true;
    return false;
}

// Freeing a statement prepared on a connection that is gone fails, and the driver says so on
// the log; there is nothing to free, so those lines are left out while the statements go.
class QuietStatementRelease {
public:
    QuietStatementRelease()
    {
        s_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (!text.contains(QLatin1String("Unable to free statement")) && s_previous)
                s_previous(type, context, text);
        });
    }
    ~QuietStatementRelease() { qInstallMessageHandler(s_previous); }
    QuietStatementRelease(const QuietStatementRelease &) = delete;
    QuietStatementRelease &operator=(const QuietStatementRelease &) = delete;

private:
    static inline QtMessageHandler s_previous = nullptr;
};

// Value of a parameter by its upper-case name; callers may have used any case.
QVariant lookupParam(const Params &params, const QString &name)
{
    auto it = params.constFind(name);
    if (it != params.constEnd())
        return it.value();
    for (auto i = params.constBegin(); i != params.constEnd(); ++i)
        if (i.key().compare(name, Qt::CaseInsensitive) == 0)
            return i.value();
    return {};
}

} // namespace

// ---------------------------------------------------------------------------------------
// Database

Database::Database(QString name) : m_name(std::move(name))
{
    registry().push_back(this);
}

Database::~Database()
{
    auto &list = registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (m_ownsConnection || m_heldSqlite) {
        try { detach(); } catch (...) {}
    }
}

Database *Database::find(const QString &name)
{
    const auto &list = registry();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return *it;
    return nullptr;
}

bool Database::isRegistered(const Database *db)
{
    const auto &list = registry();
    return std::find(list.begin(), list.end(), db) != list.end();
}

QString Database::paramValue(const QString &name) const
{
    for (const QString &line : m_params) {
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (eq >= 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

void Database::attach(const QString &qtConnectionName)
{
    if (!QSqlDatabase::contains(qtConnectionName))
        throw EDatabaseError(QStringLiteral("No open database connection named \"%1\"").arg(qtConnectionName));
    QSqlDatabase db = QSqlDatabase::database(qtConnectionName, false);
    if (!db.isOpen())
        throw EDatabaseError(QStringLiteral("The database connection \"%1\" is not open").arg(qtConnectionName));
    if (m_ownsConnection && m_qtName != qtConnectionName)
        detach();
    letGoOfSqliteFunctions();   // of the connection attached so far
    if (!anotherAttachedTo(qtConnectionName, this))
        sessionFor(qtConnectionName) = {};   // a session nobody here has seen yet
    m_qtName = qtConnectionName;
    m_transactionLost = false;
    m_dialect = dialectForDriver(db.driverName());
    m_inTransaction = false;
    m_implicitTx = false;
    if (m_dialect == Dialect::SQLite)
        if ((m_heldSqlite = sqliteHandle(db)))
            holdSqliteFunctions(m_heldSqlite);
    try {
        prepareConnection(db, m_dialect);
    } catch (...) {
        letGoOfSqliteFunctions();
        m_qtName.clear();
        throw;
    }
}

void Database::letGoOfSqliteFunctions()
{
    // Only while the connection is still the one whose functions were held: a connection
    // its owner closed meanwhile has taken them with it.
    sqlite3 *held = std::exchange(m_heldSqlite, nullptr);
    if (!held)
        return;
    if (!m_qtName.isEmpty() && sqliteHandle(QSqlDatabase::database(m_qtName, false)) == held)
        releaseSqliteFunctions(held);
    else
        forgetSqliteFunctions(held);
}

void Database::open(const QString &url)
{
    static int counter = 0;
    const QString qtName = QStringLiteral("zerva_%1_%2").arg(m_name).arg(++counter);
    detach();
    openQtConnection(url, qtName);
    m_ownsConnection = true;
    try {
        attach(qtName);
        m_ownsConnection = true;
        sessionFor(qtName).owner = this;
        if (afterConnect)
            afterConnect(*this);
    } catch (...) {
        m_qtName = qtName;
        detach();
        throw;
    }
}

void Database::detach()
{
    if (m_qtName.isEmpty())
        return;
    letGoOfSqliteFunctions();
    const QString name = m_qtName;
    m_qtName.clear();
    m_inTransaction = false;
    m_implicitTx = false;
    m_transactionLost = false;
    if (m_ownsConnection || !anotherAttachedTo(name, this))
        forgetSession(name);
    else if (ConnectionSession *s = sessionOf(name); s && s->owner == this)
        s->owner = nullptr;
    if (m_ownsConnection) {
        m_ownsConnection = false;
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

bool Database::connected() const
{
    if (m_qtName.isEmpty())
        return false;
    return QSqlDatabase::database(m_qtName, false).isOpen();
}

QSqlDatabase Database::qt() const
{
    return QSqlDatabase::database(m_qtName, false);
}

void Database::requireConnected() const
{
    if (m_qtName.isEmpty())
        throw EDatabaseError(QStringLiteral("Database %1 is not connected").arg(m_name));
}

void Database::fail(const QSqlError &error, const QString &sql) const
{
    throwEngineError(error, sql);
}

void Database::execRaw(const QString &engineSql)
{
    QSqlQuery q(qt());
    if (!q.exec(engineSql))
        throwEngineError(q.lastError(), engineSql);
}

void Database::beginRaw()
{
    requireConnected();
    StatementFaults::beforeStatement(QStringLiteral("BEGIN"));
    if (const char *begin = traits().beginStatement) {
        execRaw(QString::fromLatin1(begin));
    } else {
        QSqlDatabase db = qt();
        if (!db.transaction())
            throwEngineError(db.lastError(), QStringLiteral("BEGIN"));
    }
    ++m_txGeneration;
}

void Database::commitRaw()
{
    endTransactionRaw(true);
}

void Database::rollbackRaw()
{
    endTransactionRaw(false);
}

// Ends the engine's transaction the way it began: through the driver, or as a statement
// (a BEGIN issued as a statement was never seen by the driver).
void Database::endTransactionRaw(bool commit)
{
    const QString statement = commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK");
    if (commit)
        StatementFaults::beforeStatement(statement);
    if (!traits().beginStatement) {
        QSqlDatabase db = qt();
        if (!(commit ? db.commit() : db.rollback()))
            throwEngineError(db.lastError(), statement);
    } else {
        execRaw(statement);
    }
    ++m_txGeneration;
}

void Database::rollbackQuietly()
{
    try { rollbackRaw(); } catch (...) {}
}

void Database::startTransaction()
{
    requireConnected();
    if (m_inTransaction || m_implicitTx)
        throw EDatabaseError(QStringLiteral("A transaction is already active on %1").arg(m_name));
    action([&] { beginRaw(); });
    m_inTransaction = true;
}

void Database::commit()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    if (std::exchange(m_transactionLost, false))
        throw EConnectionLost(connectionLostText(), QStringLiteral("COMMIT"));
    action([&] {
        try {
            commitRaw();
        } catch (...) {
            // A failed commit leaves nothing half done: the transaction is gone either way.
            rollbackQuietly();
            throw;
        }
    });
}

void Database::rollback()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    if (std::exchange(m_transactionLost, false))
        return;   // the server undid it with the session
    try {
        action([&] { rollbackRaw(); });
    } catch (const EConnectionLost &) {
        // the same: a transaction whose connection is gone is undone
    }
}

void Database::commitStep()
{
    if (!(m_inTransaction || m_implicitTx))
        return;   // auto-commit already did it
    commitRaw();
    beginRaw();   // as in Oracle, the session goes on in a new transaction
}

void Database::rollbackStep()
{
    if (!(m_inTransaction || m_implicitTx))
        return;
    rollbackRaw();
    beginRaw();
}

void Database::runAtomically(const std::function<void()> &fn)
{
    requireConnected();
    if (traits().undoesFailedStatement) {
        fn();   // the server keeps a failed statement from leaving half its work
        return;
    }
    if (!(m_inTransaction || m_implicitTx)) {
        beginRaw();
        m_implicitTx = true;
        try {
            fn();
        } catch (...) {
            m_implicitTx = false;
            rollbackQuietly();
            throw;
        }
        m_implicitTx = false;
        try {
            commitRaw();
        } catch (...) {
            rollbackQuietly();
            throw;
        }
        return;
    }
    const QString sp = QStringLiteral("zerva_sp%1").arg(m_savepointDepth);
    const quint64 generation = m_txGeneration;
    execRaw(QStringLiteral("SAVEPOINT ") + sp);
    ++m_savepointDepth;
    try {
        fn();
    } catch (...) {
        --m_savepointDepth;
        if (generation == m_txGeneration) {   // a COMMIT step has not ended it
            try {
                execRaw(QStringLiteral("ROLLBACK TO SAVEPOINT ") + sp);
                execRaw(QStringLiteral("RELEASE SAVEPOINT ") + sp);
            } catch (...) {}
        }
        throw;
    }
    --m_savepointDepth;
    if (generation == m_txGeneration)
        execRaw(QStringLiteral("RELEASE SAVEPOINT ") + sp);
}

namespace {
int execStep(QSqlQuery &q, const EngineStatement &st, const Params &params, Dialect dialect,
             const QString &oracleSql)
{
    q.setForwardOnly(true);
    StatementFaults::beforeStatement(oracleSql);
    if (st.occurrences.isEmpty()) {
        // Plain text: also what the engine cannot prepare (DDL on PostgreSQL).
        if (!q.exec(st.sql))
            throwEngineError(q.lastError(), oracleSql);
    } else {
        if (!q.prepare(st.sql))
            throwEngineError(q.lastError(), oracleSql);
        for (const QString &name : st.occurrences)
            q.addBindValue(bindValue(lookupParam(params, name), dialect, name));
        if (!q.exec())
            throwEngineError(q.lastError(), oracleSql);
    }
    return q.numRowsAffected();
}
} // namespace

int Database::runTranslation(const Translation &tr, const Params &params, const QString &oracleSql,
                             const CursorReader *read)
{
    requireConnected();
    const QSqlDatabase db = qt();
    int affected = 0;
    // The statements outlive the guard below: PostgreSQL cannot free a prepared statement
    // until a failed transaction has been rolled back to its savepoint.
    std::vector<std::unique_ptr<QSqlQuery>> done;
    int last = -1;
    for (int i = 0; i < int(tr.steps.size()); ++i)
        if (!tr.steps[i].isCommit && !tr.steps[i].isRollback && !isEmptyStatement(tr.steps[i].sql))
            last = i;
    auto body = [&] {
        for (int i = 0; i < int(tr.steps.size()); ++i) {
            const EngineStatement &st = tr.steps[i];
            if (st.isCommit) { commitStep(); continue; }
            if (st.isRollback) { rollbackStep(); continue; }
            if (isEmptyStatement(st.sql))
                continue;
            done.push_back(std::make_unique<QSqlQuery>(db));
            QSqlQuery &q = *done.back();
            affected = execStep(q, st, params, m_dialect, oracleSql);
            if (read && i == last) {
                (*read)(q);
                if (q.lastError().type() != QSqlError::NoError)
                    throwEngineError(q.lastError(), oracleSql);
                q.finish();
            }
        }
    };
    // Oracle undoes a failed statement (a whole block) and keeps the transaction usable;
    // PostgreSQL would abort the transaction, and SQLite keeps a failed block's earlier steps.
    // A statement that must draw sequence values in a write transaction (the translator
    // marks it so only on an engine that needs it) gets one of its own.
    bool sequence = false;
    for (const EngineStatement &st : tr.steps)
        sequence = sequence || st.usesSequence;
    const bool inTransaction = m_inTransaction || m_implicitTx;
    const bool guard = tr.steps.size() > 1
                       || (inTransaction && traits().failedStatementAbortsTransaction)
                       || (sequence && !inTransaction);
    if (guard)
        runAtomically(body);
    else
        body();
    return affected;
}

int Database::execute(const QString &oracleSql, const Params &params)
{
    return action([&] {
        const auto tr = translate(oracleSql, m_dialect);
        return runTranslation(*tr, params, oracleSql, nullptr);
    });
}

void Database::readQuery(const QString &oracleSql, const Params &params, const CursorReader &read)
{
    action([&] {
        const auto tr = translate(oracleSql, m_dialect);
        runTranslation(*tr, params, oracleSql, &read);
    });
}

void Database::setSessionStep(const QString &key, const QString &oracleSql, const Params &params)
{
    execute(oracleSql, params);
    auto &steps = sessionFor(m_qtName).steps;
    for (auto &step : steps)
        if (step.first == key) {
            step.second = {oracleSql, params};
            return;
        }
    steps.push_back({key, {oracleSql, params}});
}

bool Database::connectionLost() const
{
    const ConnectionSession *s = sessionOf(m_qtName);
    return s && s->lost;
}

void Database::addStatement(PreparedStatement *statement)
{
    m_statements.push_back(statement);
}

void Database::removeStatement(PreparedStatement *statement)
{
    std::erase(m_statements, statement);
}

void Database::throwIfConnectionLost(const EDatabaseError &error)
{
    // A file engine has no link to lose; its errors are the statement's own.
    if (traits().databaseIsFile || m_qtName.isEmpty())
        return;
    if (!linkIsGone(error))
        return;
    markConnectionLost();
    throw EConnectionLost(connectionLostText(), error.sql());
}

bool Database::linkIsGone(const EDatabaseError &error)
{
    if (isConnectionLossCode(error.code()) || connectionBroken(qt()))
        return true;
    if (!error.code().isEmpty())
        return false;   // the server itself refused the statement: it is there
    // No word from the server. The driver may find out that the server closed the link only
    // when it next writes to it: ask something harmless (not the statement again).
    QSqlQuery probe(qt());
    probe.exec(QStringLiteral("SELECT 1"));
    return connectionBroken(qt());
}

void Database::markConnectionLost()
{
    sessionFor(m_qtName).lost = true;
    const QuietStatementRelease quiet;
    for (Database *db : registry()) {
        if (db->m_qtName != m_qtName)
            continue;
        if (db->m_inTransaction)
            db->m_transactionLost = true;
        db->m_implicitTx = false;
        db->m_savepointDepth = 0;
        ++db->m_txGeneration;
        for (PreparedStatement *statement : db->m_statements)
            statement->forgetPrepared();
    }
}

void Database::reopenIfLost()
{
    requireConnected();
    if (m_transactionLost)   // its opener has not ended it yet
        throw EConnectionLost(connectionLostText());
    ConnectionSession *s = sessionOf(m_qtName);
    if (!s || !s->lost || s->reopening)
        return;
    s->reopening = true;
    try {
        reopen();
    } catch (...) {
        if ((s = sessionOf(m_qtName)))
            s->reopening = false;
        throw;
    }
    s->reopening = false;
    s->lost = false;
}

// The same Qt connection opens again with its own settings, so every Database attached to
// it goes on; then the session is made again as it was.
void Database::reopen()
{
    QSqlDatabase db = qt();
    db.close();
    if (!db.open())
        throw EConnectionLost(connectionNotReopenedText(cleanEngineMessage(db.lastError())));
    const ConnectionSession session = *sessionOf(m_qtName);
    try {
        prepareConnection(db, m_dialect);
        if (session.owner && isRegistered(session.owner) && session.owner->afterConnect)
            session.owner->afterConnect(*session.owner);
        for (const auto &step : session.steps)
            execute(step.second.first, step.second.second);
    } catch (const Exception &e) {
        db.close();   // a half-made session is not one to work on: the next action tries again
        throw EConnectionLost(connectionNotReopenedText(e.message()));
    }
}

QVector<QVector<QVariant>> Database::select(const QString &oracleSql, const Params &params,
                                            QStringList *columns)
{
    QVector<QVector<QVariant>> rows;
    readQuery(oracleSql, params, [&](QSqlQuery &q) {
        const ResultShape shape = ResultShape::describe(q, m_dialect, oracleSql);
        const int n = shape.count();
        while (q.next()) {
            QVector<QVariant> row(n);
            for (int i = 0; i < n; ++i)
                row[i] = normalizeValue(q.value(i), shape.kinds[size_t(i)]);
            rows.append(std::move(row));
        }
        if (columns)
            *columns = shape.names;
    });
    return rows;
}

QVariant Database::selectValue(const QString &oracleSql, const Params &params)
{
    QVariant value;
    readQuery(oracleSql, params, [&](QSqlQuery &q) {
        const ResultShape shape = ResultShape::describe(q, m_dialect, oracleSql);
        if (shape.count() > 0 && q.next())
            value = normalizeValue(q.value(0), shape.kinds[0]);
    });
    return value;
}

void Database::addDataset(const void *key, std::function<void()> closer)
{
    removeDataset(key);
    m_datasets.emplace_back(key, std::move(closer));
}

void Database::removeDataset(const void *key)
{
    m_datasets.erase(std::remove_if(m_datasets.begin(), m_datasets.end(),
                                    [key](const auto &p) { return p.first == key; }),
                     m_datasets.end());
}

void Database::closeDatasets()
{
    // Closing a dataset unregisters it: work on a copy.
    const auto copy = m_datasets;
    for (const auto &entry : copy)
        entry.second();
}

} // namespace zerva::data
