// A save the user saw succeed must survive the program dying at any moment, a second writer
// on the same SQLite file, and a PostgreSQL server that goes down hard.
#include <csignal>
#include <functional>
#include <random>
#include <thread>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "tests/durability/DurabilityRows.h"
#include "tests/durability/KilledChild.h"
#include "tests/durability/ThrowawayServer.h"
#include "tests/support/TestDatabase.h"
#include "platform/data/Database.h"

using namespace zerva;

namespace {

const QString kWriter = QStringLiteral(ZERVA_DURABILITY_WRITER);

// What a writer process reported before it ended (or was killed).
struct WriterOutput {
    QList<qint64> confirmed;
    QMap<qint64, QString> errors;  // id -> engine message
    QMap<QString, QString> info;
    bool done = false;
    QString stderrText;
};

// One writer process; only complete lines count, a line cut by a kill is no confirmation.
class Writer {
public:
    Writer(const QString &url, const QString &mode, qint64 first, qint64 count,
           bool stopOnError = false)
    {
        QStringList args{url, mode, QString::number(first), QString::number(count)};
        if (stopOnError)
            args << QStringLiteral("--stop-on-error");
        m_process.start(kWriter, args);
    }
    ~Writer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    bool started() { return m_process.waitForStarted(30000); }

    // Reads output until `confirmations` rows are confirmed, the process ends or time runs out.
    void waitForConfirmations(int confirmations, int timeoutMs = 60000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (countConfirmed() < confirmations && m_process.state() == QProcess::Running
               && !deadline.hasExpired())
            if (m_process.waitForReadyRead(20))
                m_out += m_process.readAllStandardOutput();
    }

    void sigkill()
    {
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(30000);
    }

    // Waits for the process to end by itself.
    bool finish(int timeoutMs = 300000) { return m_process.waitForFinished(timeoutMs); }

    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }

    WriterOutput output()
    {
        m_out += m_process.readAllStandardOutput();
        WriterOutput result;
        result.stderrText = QString::fromUtf8(m_process.readAllStandardError());
        const int end = m_out.lastIndexOf('\n');
        const QList<QByteArray> lines = m_out.left(end + 1).split('\n');
        for (const QByteArray &raw : lines) {
            const QString line = QString::fromUtf8(raw);
            if (line.startsWith(QLatin1String("ok ")))
                result.confirmed << line.mid(3).toLongLong();
            else if (line.startsWith(QLatin1String("err "))) {
                const QString rest = line.mid(4);
                result.errors.insert(rest.section(QLatin1Char(' '), 0, 0).toLongLong(),
                                     rest.section(QLatin1Char(' '), 1));
            } else if (line.startsWith(QLatin1String("info "))) {
                for (const QString &pair : line.mid(5).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    result.info.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
            } else if (line == QLatin1String("done"))
                result.done = true;
        }
        return result;
    }

private:
    int countConfirmed() const
    {
        int n = 0;
        for (qsizetype i = 0; (i = m_out.indexOf("ok ", i)) >= 0; i += 3)
            if (i == 0 || m_out.at(i - 1) == '\n')
                ++n;
        return n;
    }

    QProcess m_process;
    QByteArray m_out;
};

void execOrFail(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

// Every stored row, id -> payload.
QMap<qint64, QString> storedRows(const QSqlDatabase &db)
{
    QMap<qint64, QString> rows;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT id, payload FROM durability_rows"))) {
        ADD_FAILURE() << "cannot read rows: " << q.lastError().text().toStdString();
        return rows;
    }
    while (q.next())
        rows.insert(q.value(0).toLongLong(), q.value(1).toString());
    return rows;
}

// One row per transaction: what a round leaves behind is the first k rows of its range, where
// k is the number confirmed, or one more when the process died between commit and report.
void expectRoundStored(const QMap<qint64, QString> &rows, qint64 first, const WriterOutput &out,
                       int round)
{
    SCOPED_TRACE(testing::Message() << "round " << round);
    for (int i = 0; i < out.confirmed.size(); ++i)
        ASSERT_EQ(out.confirmed[i], first + i) << "writer confirmed out of order";
    qint64 stored = 0;
    for (auto it = rows.lowerBound(first); it != rows.end() && it.key() < first + 1000000; ++it) {
        EXPECT_EQ(it.key(), first + stored) << "gap in the stored rows";
        EXPECT_EQ(it.value(), test::durabilityPayload(it.key())) << "damaged row " << it.key();
        ++stored;
    }
    EXPECT_GE(stored, out.confirmed.size()) << "a confirmed row was lost";
    EXPECT_LE(stored, out.confirmed.size() + 1) << "rows stored that were never committed";
}

void printRounds(const QList<WriterOutput> &outputs)
{
    QStringList counts;
    for (const WriterOutput &out : outputs)
        counts << QString::number(out.confirmed.size());
    std::printf("confirmed rows per round: %s\n", counts.join(QLatin1Char(' ')).toUtf8().constData());
}

void expectSqliteSettings(const WriterOutput &out)
{
    ASSERT_TRUE(out.info.contains(QStringLiteral("journal_mode"))) << "writer printed no settings";
    EXPECT_EQ(out.info.value(QStringLiteral("journal_mode")), QStringLiteral("wal"));
    EXPECT_GE(out.info.value(QStringLiteral("synchronous")).toInt(), 2) << "synchronous below FULL";
    EXPECT_GT(out.info.value(QStringLiteral("busy_timeout")).toInt(), 0);
    EXPECT_EQ(out.info.value(QStringLiteral("foreign_keys")), QStringLiteral("1"));
}

} // namespace

// (a) The writer is killed 20 times at random moments; every row it confirmed is stored whole,
// and no row it never committed appears.
TEST(Durability, KilledWriterLosesNoConfirmedRow)
{
    test::TestDatabase db;
    execOrFail(db.qt(), QString::fromLatin1(test::durabilityTableDdl()));
    std::mt19937 rng = test::seededRng();

    constexpr int kRounds = 20;
    QList<WriterOutput> outputs;
    bool sawSettings = false;
    for (int round = 0; round < kRounds; ++round) {
        Writer writer(db.url(), QStringLiteral("tx"), qint64(round) * 1000000 + 1, 999999);
        ASSERT_TRUE(writer.started()) << "cannot start " << kWriter.toStdString();
        // Some rounds die while connecting, most in the middle of a transaction.
        const int confirmations = int(rng() % 40);
        writer.waitForConfirmations(confirmations);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
        writer.sigkill();
        WriterOutput out = writer.output();
        EXPECT_FALSE(out.done) << "writer ended before the kill: " << out.stderrText.toStdString();
        EXPECT_TRUE(out.errors.isEmpty()) << "writer error: " << out.errors.first().toStdString();
        if (!test::usingPostgres() && out.info.contains(QStringLiteral("journal_mode")) && !sawSettings) {
            expectSqliteSettings(out);
            sawSettings = true;
        }
        outputs << out;
    }

    printRounds(outputs);
    const QMap<qint64, QString> rows = storedRows(db.qt());
    int confirmedTotal = 0;
    for (int round = 0; round < kRounds; ++round) {
        expectRoundStored(rows, qint64(round) * 1000000 + 1, outputs[round], round);
        confirmedTotal += int(outputs[round].confirmed.size());
    }
    EXPECT_GT(confirmedTotal, 0) << "no round confirmed a row: the test proved nothing";

    if (!test::usingPostgres()) {
        EXPECT_TRUE(sawSettings);
        QSqlQuery q(db.qt());
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("ok"));
    }
}

// (b) Two processes write the same keys into one SQLite file at the same time. Each key lands
// exactly once; the loser of each key gets the engine's unique-key refusal, never a "database
// is locked" or busy error.
TEST(Durability, TwoWritersOnOneSqliteFileWaitForEachOther)
{
    if (test::usingPostgres())
        GTEST_SKIP() << "SQLite file locking only";

    struct Case { const char *mode; const char *what; };
    const Case cases[] = {
        {"tx", "insert in a transaction"},
        {"read-tx", "read then insert in a transaction"},
        {"auto", "insert outside a transaction"},
    };
    constexpr qint64 kKeys = 150;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        test::TestDatabase db;
        execOrFail(db.qt(), QString::fromLatin1(test::durabilityTableDdl()));
        // The file starts in WAL mode, as the module leaves it, so both writers open it alike.
        execOrFail(db.qt(), QStringLiteral("PRAGMA journal_mode=WAL"));

        Writer a(db.url(), QString::fromLatin1(c.mode), 1, kKeys);
        Writer b(db.url(), QString::fromLatin1(c.mode), 1, kKeys);
        ASSERT_TRUE(a.started() && b.started());
        ASSERT_TRUE(a.finish() && b.finish()) << "writers did not finish";
        const WriterOutput outA = a.output();
        const WriterOutput outB = b.output();
        EXPECT_TRUE(outA.done && outB.done) << outA.stderrText.toStdString() << outB.stderrText.toStdString();

        int unexpected = 0;
        for (qint64 id = 1; id <= kKeys; ++id) {
            const int oks = int(outA.confirmed.contains(id)) + int(outB.confirmed.contains(id));
            EXPECT_EQ(oks, 1) << "key " << id << " confirmed " << oks << " times";
            for (const WriterOutput *out : {&outA, &outB}) {
                const QString message = out->errors.value(id);
                if (!message.isEmpty() && !message.contains(QLatin1String("UNIQUE constraint failed"))
                    && ++unexpected <= 5)
                    ADD_FAILURE() << "key " << id << ": " << message.toStdString();
            }
        }
        EXPECT_EQ(unexpected, 0) << "writers failed for other reasons than the unique key";
        EXPECT_EQ(storedRows(db.qt()).size(), kKeys);
    }
}

// (c) A PostgreSQL server stopped in immediate mode (a crash: no checkpoint, recovery on the
// next start) in the middle of a stream of commits loses no confirmed row. Runs a server of
// its own, in the PostgreSQL pass only.
TEST(Durability, PostgresCrashLosesNoConfirmedRow)
{
    if (!test::usingPostgres())
        GTEST_SKIP() << "runs in the PostgreSQL pass";
    if (!test::ThrowawayServer::available())
        GTEST_SKIP() << "no PostgreSQL 15 binaries";

    test::ThrowawayServer server;
    ASSERT_TRUE(server.start());
    const QString url = server.url();
    const QString connection = QStringLiteral("durability_pgcrash");
    auto withConnection = [&](const std::function<void(const QSqlDatabase &)> &f) {
        {
            QSqlDatabase qdb = data::openQtConnection(url, connection);
            f(qdb);
            qdb.close();
        }
        QSqlDatabase::removeDatabase(connection);
    };
    withConnection([](const QSqlDatabase &qdb) {
        execOrFail(qdb, QString::fromLatin1(test::durabilityTableDdl()));
    });

    std::mt19937 rng = test::seededRng();
    constexpr int kRounds = 4;
    QList<WriterOutput> outputs;
    for (int round = 0; round < kRounds; ++round) {
        Writer writer(url, QStringLiteral("tx"), qint64(round) * 1000000 + 1, 999999, true);
        ASSERT_TRUE(writer.started());
        writer.waitForConfirmations(5 + int(rng() % 40));
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 5000));
        ASSERT_TRUE(server.crash());
        // Without its server the writer fails its next statement and stops.
        EXPECT_TRUE(writer.finish(60000)) << "writer kept running without a server";
        WriterOutput out = writer.output();
        EXPECT_FALSE(out.done);
        EXPECT_GT(out.confirmed.size(), 0) << "writer confirmed nothing before the crash: "
                                           << out.stderrText.toStdString();
        outputs << out;
        ASSERT_TRUE(server.start());
    }

    printRounds(outputs);
    withConnection([&](const QSqlDatabase &qdb) {
        const QMap<qint64, QString> rows = storedRows(qdb);
        for (int round = 0; round < kRounds; ++round)
            expectRoundStored(rows, qint64(round) * 1000000 + 1, outputs[round], round);
    });
}
