/*
 * Gets a connection ready for its engine and creates the engine objects that translated statements
 * rely on. prepareConnection first runs the engine's own step from its traits, then every
 * registered preparer in the order each was added. The preparer registry is a process-wide list
 * shared by all threads and guarded by a mutex. installCompatObjects reads the engine's resource
 * script and runs it one statement at a time. That step and createSequence both run under
 * QuietNotices, which keeps PostgreSQL's "already exists" notices quiet and then restores the
 * session's level.
 */
#include "platform/data/EngineSetup.h"

#include <mutex>
#include <vector>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>
#include "platform/data/EngineTraits.h"

// Kept outside the namespace, since Q_INIT_RESOURCE cannot be used inside one.
static void initCompatResources()
{
    Q_INIT_RESOURCE(zerva_data_compat);
}

namespace zerva::data {

namespace {

// Ids start at 1 and only grow, so a removed id is never handed out again; the list keeps the
// order of adding.
struct Preparers {
    std::mutex mutex;
    int nextId = 1;
    std::vector<std::pair<int, ConnectionPreparer>> list;
};
Preparers &preparers()
{
    static Preparers p;
    return p;
}

// Splits the script at lines whose trimmed text is "/". For example, "CREATE A\n/\nCREATE B" gives
// two statements, each ending in '\n'. Blank pieces are dropped, and a last statement with no
// closing "/" is still kept.
QStringList compatStatements(const QString &resource)
{
    initCompatResources();
    QFile f(resource);
    if (!f.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("missing resource %1").arg(resource));
    const QString text = QString::fromUtf8(f.readAll());
    QStringList out;
    QString current;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed() == QLatin1String("/")) {
            if (!current.trimmed().isEmpty())
                out << current;
            current.clear();
        } else {
            current += line + QLatin1Char('\n');
        }
    }
    if (!current.trimmed().isEmpty())
        out << current;
    return out;
}

} // namespace

// Prefers the engine's own text; the driver's text is used only when the engine gave none.
QString setupErrorText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return t;
}

void execSetupStatement(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw EDatabaseError(setupErrorText(q.lastError()), sql, q.lastError().nativeErrorCode());
}

// Returns nullptr when there is no driver or the handle is not a "sqlite3*", so any other driver
// yields nullptr.
sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    if (!db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

void prepareConnection(QSqlDatabase &db, Dialect dialect)
{
    if (!db.isOpen())
        throw EDatabaseError(QStringLiteral("the connection is not open"));
    if (const auto prepare = engineTraits(dialect).prepareConnection)
        prepare(db);
    // The preparers are copied under the lock and run after it is released. A preparer may then
    // add or remove preparers without deadlocking on the non-recursive mutex.
    std::vector<ConnectionPreparer> list;
    {
        Preparers &p = preparers();
        std::lock_guard lock(p.mutex);
        for (const auto &e : p.list)
            list.push_back(e.second);
    }
    for (const ConnectionPreparer &f : list)
        f(db, dialect);
}

int addConnectionPreparer(ConnectionPreparer preparer)
{
    Preparers &p = preparers();
    std::lock_guard lock(p.mutex);
    const int id = p.nextId++;
    p.list.emplace_back(id, std::move(preparer));
    return id;
}

// An unknown or already removed id does nothing.
void removeConnectionPreparer(int id)
{
    Preparers &p = preparers();
    std::lock_guard lock(p.mutex);
    for (auto it = p.list.begin(); it != p.list.end(); ++it) {
        if (it->first == id) {
            p.list.erase(it);
            return;
        }
    }
}

namespace {

// PostgreSQL reports "already exists, skipping" of every IF NOT EXISTS as a NOTICE, which
// libpq prints on stderr: installing again is normal, so those steps run with notices off
// and the session's own level is put back afterwards.
class QuietNotices {
public:
    // The level is saved only when reading it succeeds. m_active is set only when lowering it
    // succeeds, so the destructor restores only a level this object changed.
    QuietNotices(QSqlDatabase &db, Dialect dialect) : m_db(db)
    {
        if (!engineTraits(dialect).noisyIfNotExists)
            return;
        QSqlQuery q(m_db);
        if (q.exec(QStringLiteral("SELECT current_setting('client_min_messages')")) && q.next()) {
            m_saved = q.value(0).toString();
            QSqlQuery set(m_db);
            m_active = set.exec(QStringLiteral("SET client_min_messages = warning"));
        }
    }
    ~QuietNotices()
    {
        if (!m_active)
            return;
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("SELECT set_config('client_min_messages', ?, false)"));
        q.addBindValue(m_saved);
        q.exec();   // in a failed transaction this fails, and the rollback restores it anyway
    }
    QuietNotices(const QuietNotices &) = delete;
    QuietNotices &operator=(const QuietNotices &) = delete;

private:
    QSqlDatabase &m_db;
    QString m_saved;
    bool m_active = false;
};

} // namespace

// The first failing statement throws and stops the rest; QuietNotices still restores the level as
// the stack unwinds.
void installCompatObjects(QSqlDatabase &db, Dialect dialect)
{
    const char *script = engineTraits(dialect).compatScript;
    if (!script)
        return;   // the real thing
    const QStringList statements = compatStatements(QString::fromLatin1(script));
    const QuietNotices quiet(db, dialect);
    for (const QString &stmt : statements)
        execSetupStatement(db, stmt);
}

void createSequence(QSqlDatabase &db, Dialect dialect, const QString &oracleName, qint64 startWith,
                    qint64 incrementBy)
{
    // Allows NAME or SCHEMA.NAME, for example "APP.ORDER_SEQ"; "1X" and "A.B.C" are refused. This
    // check matters because PostgreSQL's creator pastes the name into the statement text.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*(\\.[A-Za-z_][A-Za-z0-9_$#]*)?$"));
    const QString name = oracleName.trimmed();
    if (!valid.match(name).hasMatch())
        throw EDatabaseError(QStringLiteral("invalid sequence name: %1").arg(oracleName));
    if (incrementBy == 0)
        throw EDatabaseError(QStringLiteral("sequence increment cannot be zero"));
    const auto create = engineTraits(dialect).createSequence;
    // Oracle's traits name no creator.
    if (!create)
        throw EDatabaseError(QStringLiteral("sequences are created by the suite's own scripts on Oracle"));
    const QuietNotices quiet(db, dialect);
    create(db, name, startWith, incrementBy);
}

} // namespace zerva::data
