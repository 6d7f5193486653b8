/*
 * Turns an Oracle-dialect statement into the engine's steps once, and runs them as often as asked.
 * The steps are commits, rollbacks, empty texts and real statements. Each real step prepares its
 * QSqlQuery lazily on first use and binds values by position through its valueIndex map.
 * forgetPrepared drops those queries so that the next run prepares them again. Every run goes
 * through Database::action, and only the last real step hands its cursor to a reader.
 */
#include "platform/data/PreparedStatement.h"

#include <QSqlError>
#include <QSqlQuery>
#include "platform/data/Database.h"
#include "platform/data/EngineError.h"
#include "platform/data/SqlTranslator.h"
#include "platform/data/StatementFaults.h"
#include "platform/data/Values.h"

namespace zerva::data {

// True when the engine text holds nothing but blanks, comments and semicolons: such a
// statement (an update object's placeholder comment) has nothing to run.
bool isEmptyStatement(const QString &sql)
{
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace() || c == QLatin1Char(';')) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            // A block comment with no end makes the text count as not empty.
            const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            if (end < 0)
                return false;
            i = end + 2;
        } else {
            return false;
        }
    }
    return true;
}


// ---------------------------------------------------------------------------------------
// PreparedStatement

struct PreparedStatement::Step {
    // Points into m_translation->steps, which the statement keeps alive through its shared
    // pointer.
    const EngineStatement *statement = nullptr;
    std::vector<int> valueIndex;    // per placeholder: index into the values
    std::unique_ptr<QSqlQuery> query;
    bool empty = false;
};

PreparedStatement::PreparedStatement(Database &db, const QString &oracleSql)
    : m_db(db), m_oracleSql(oracleSql)
{
    db.requireConnected();
    m_translation = translate(oracleSql, db.dialect());
    for (const EngineStatement &st : m_translation->steps) {
        auto step = std::make_unique<Step>();
        step->statement = &st;
        // Commit and rollback steps are never empty. They must run even when their text holds
        // nothing.
        step->empty = !st.isCommit && !st.isRollback && isEmptyStatement(st.sql);
        for (const QString &name : st.occurrences)
            step->valueIndex.push_back(int(m_translation->paramNames.indexOf(name)));
        m_steps.push_back(std::move(step));
    }
    // Registration lets the database reach this statement, for example to call forgetPrepared when
    // the connection goes.
    db.addStatement(this);
}

PreparedStatement::~PreparedStatement()
{
    // The database may already be gone by now. It is told only while it is still registered.
    if (Database::isRegistered(&m_db))
        m_db.removeStatement(this);
}

void PreparedStatement::forgetPrepared()
{
    for (auto &step : m_steps)
        step->query.reset();
}

const QStringList &PreparedStatement::paramNames() const
{
    return m_translation->paramNames;
}

bool PreparedStatement::isEmpty() const
{
    for (const auto &s : m_steps)
        if (!s->empty)
            return false;
    return true;
}

int PreparedStatement::execute(const QVector<QVariant> &values)
{
    return m_db.action([&] { return run(values, nullptr); });
}

void PreparedStatement::read(const QVector<QVariant> &values, const Reader &read)
{
    m_db.action([&] { run(values, &read); });
}

int PreparedStatement::run(const QVector<QVariant> &values, const Reader *read)
{
    int affected = 0;
    const Dialect dialect = m_db.dialect();
    // The last step that runs SQL is the one whose cursor a reader gets. Commits, rollbacks and
    // empty steps after it do not count.
    Step *last = nullptr;
    for (auto &step : m_steps)
        if (!step->statement->isCommit && !step->statement->isRollback && !step->empty)
            last = step.get();
    for (auto &step : m_steps) {
        const EngineStatement &st = *step->statement;
        if (st.isCommit) { m_db.commitStep(); continue; }
        if (st.isRollback) { m_db.rollbackStep(); continue; }
        if (step->empty)
            continue;
        if (!step->query) {
            // Prepared on first use and kept, so later runs reuse it until forgetPrepared resets
            // it.
            step->query = std::make_unique<QSqlQuery>(m_db.qt());
            step->query->setForwardOnly(true);
            // A step without placeholders is not prepared. It runs its text directly through
            // exec(sql) below.
            if (!step->valueIndex.empty() && !step->query->prepare(st.sql))
                throwEngineError(step->query->lastError(), m_oracleSql);
        }
        StatementFaults::beforeStatement(m_oracleSql);
        QSqlQuery &q = *step->query;
        bool ok;
        if (step->valueIndex.empty()) {
            ok = q.exec(st.sql);
        } else {
            for (size_t k = 0; k < step->valueIndex.size(); ++k) {
                const int idx = step->valueIndex[k];
                // Values are bound by placeholder position. A repeated name fills each of its
                // positions from the same value, and an index out of range binds null.
                q.bindValue(int(k), idx >= 0 && idx < values.size()
                                        ? bindValue(values[idx], dialect, m_translation->paramNames[idx])
                                        : QVariant());
            }
            ok = q.exec();
        }
        if (!ok)
            throwEngineError(q.lastError(), m_oracleSql);
        // Overwritten by each step, so execute returns the count of the last step that ran SQL.
        affected = q.numRowsAffected();
        if (read && step.get() == last) {
            (*read)(q);
            // The error is taken before finish releases the cursor, and thrown only after the
            // cursor is released.
            const QSqlError error = q.lastError();
            q.finish();
            if (error.type() != QSqlError::NoError)
                throwEngineError(error, m_oracleSql);
        }
    }
    return affected;
}

} // namespace zerva::data
