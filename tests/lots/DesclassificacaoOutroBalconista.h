#pragma once
// Another clerk writing disqualification rows of one GTA in a transaction that is still open
// while this clerk's write runs: on a connection and a thread of its own, it locks the GTA's
// row as the module's writers do, writes its rows and says so (gravou); this clerk then
// writes. The other commits as soon as this clerk waits for the lock (PostgreSQL shows the
// wait in pg_locks), or once this clerk is done without waiting (terminou). On SQLite one
// writer holds the whole database and a waiting writer cannot be seen: the other commits at
// once, before or while this clerk's write waits for it, which comes to the same.
#include <QDeadlineTimer>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>

#include "platform/data/ConnectionUrl.h"
#include "tests/support/TestDatabase.h"

namespace zerva::test::desclassificacao {

// A suite table's name on the engine under test, for statements sent to the engine as they are.
inline QString tabelaPec(const char *tabela)
{
    const QString nome = QString::fromLatin1(tabela);
    return usingPostgres() ? QStringLiteral("zerva_pec.") + nome.toLower() : QStringLiteral("ZERVA_PEC__") + nome;
}

class OutroBalconista : public QThread {
public:
    // escritas: the engine's own statements, run after the lock, in order.
    OutroBalconista(QString url, qint64 idGta, QStringList escritas)
        : m_url(std::move(url)), m_idGta(idGta), m_escritas(std::move(escritas)) {}
    ~OutroBalconista() override
    {
        terminou();   // a test that stopped early must not leave the thread waiting
        wait();
    }
    void terminou() { m_terminou.release(); }
    QSemaphore gravou;          // released once the rows are written, not yet committed
    bool viuEspera = false;     // this clerk was seen waiting for the lock; read after wait()
    QString erro;               // read after wait()

protected:
    void run() override
    {
        const QString nome = QStringLiteral("outro_balconista_desclassificacao");
        {
            QSqlDatabase con = data::openQtConnection(m_url, nome);
            QSqlQuery q(con);
            const bool pg = usingPostgres();
            auto exec = [&](const QString &sql) {
                if (!q.exec(sql) && erro.isEmpty())
                    erro = q.lastError().text() + QStringLiteral(" in ") + sql;
            };
            exec(pg ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
            if (pg)
                exec(QStringLiteral("SELECT id_gta FROM zerva_pec.gta WHERE id_gta = %1 FOR UPDATE").arg(m_idGta));
            for (const QString &sql : m_escritas)
                exec(sql);
            gravou.release();
            // Bounded only so that a write that never comes fails the test instead of hanging it.
            const QDeadlineTimer limite(60000);
            while (pg && !m_terminou.tryAcquire(1, 5)) {
                // A row lock is waited for on the holder's transaction id, a lock of no database:
                // the waiting session tells whose it is (its activity is read afresh each time).
                exec(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
                exec(QStringLiteral("SELECT COUNT(*) FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
                                    "WHERE NOT l.granted AND a.datname = current_database()"));
                if (q.next() && q.value(0).toInt() > 0) {
                    viuEspera = true;
                    break;
                }
                if (limite.hasExpired()) {
                    erro = QStringLiteral("the other clerk neither waited nor finished");
                    break;
                }
            }
            exec(QStringLiteral("COMMIT"));
            q.finish();
        }
        QSqlDatabase::removeDatabase(nome);
    }

private:
    QString m_url;
    qint64 m_idGta;
    QStringList m_escritas;
    QSemaphore m_terminou;
};

} // namespace zerva::test::desclassificacao
