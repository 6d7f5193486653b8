// zerva-host as a user runs it: on a suite database it writes the session parameters,
// loads the module and opens the tracked-lot window (closed again by the host's unattended
// switch), then unloads it.
#include <QProcess>
#include <QProcessEnvironment>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/TestDatabase.h"
#include "platform/data/Database.h"
#include "suite/demo/DemoData.h"
#include "suite/SuiteRoutines.h"
#include "suite/SuiteSchema.h"

namespace {

// exitCode stays -1 unless the process ended normally, which covers both a crash and the kill
// after a timeout. out and err hold everything the process wrote, decoded as UTF-8.
struct HostRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The environment of a user's session, with the offscreen display and the unattended switch.
QProcessEnvironment hostEnvironment(const QString &home = {})
{
    // Starting from the system environment keeps PATH and the other variables. The offscreen
    // platform lets windows open without a display, and ZERVA_HOST_CLOSE_AFTER_MS, set to 300, is
    // the switch that closes them unattended.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZERVA_HOST_CLOSE_AFTER_MS", "300");
    // With a home given, XDG_DATA_HOME goes under it too, so the demo database is made at
    // home/data/Zerva/zerva-host/demo.db, where a later test looks for it.
    if (!home.isEmpty()) {
        env.insert("HOME", home);
        env.insert("XDG_DATA_HOME", home + "/data");
    }
    return env;
}

HostRun runHostIn(const QProcessEnvironment &env, const QStringList &args, const QString &program = QStringLiteral(ZERVA_HOST))
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    HostRun r;
    // The host gets up to 180000 ms. Past that it is killed and waited for, so its output can
    // still be read and exitCode comes out as -1.
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

HostRun runHost(const QStringList &args, const QString &home = {}, const QString &program = QStringLiteral(ZERVA_HOST))
{
    return runHostIn(hostEnvironment(home), args, program);
}

// testDb is declared before db, so it is destroyed after db. installRoutines runs before the
// Database is made, and createOrUpgrade must build the schema before seedDemo adds its rows.
struct HostDb : ::testing::Test {
    zerva::test::TestDatabase testDb;
    std::unique_ptr<zerva::data::Database> db;
    void SetUp() override
    {
        zerva::suite::installRoutines();
        db = std::make_unique<zerva::data::Database>(QStringLiteral("test_host"));
        db->attach(testDb.connectionName());
        zerva::suite::createOrUpgrade(*db);
        zerva::suite::seedDemo(*db);
    }
    void TearDown() override { db->detach(); }
};

TEST_F(HostDb, OpensTheModalWindowInTheSessionsLanguageAndTheModuleConsumesTheRows)
{
    struct Case { const char *language, *title, *novo; };
    // Language "1" must give the Portuguese title and button, and "3" the English ones, both for
    // company 2. The window line is matched up to the first button's '|'.
    for (const Case &c : {Case{"1", "Lotes Rastreados", "&Novo"}, Case{"3", "Tracked Lots", "&New"}}) {
        SCOPED_TRACE(c.language);
        const HostRun r = runHost({"--database", testDb.url(), "--language", c.language, "--company", "2"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("window F_LotesRastreadosD7 \"%1\" buttons: %2|")
                                       .arg(QLatin1String(c.title), QLatin1String(c.novo))))
            << r.out.toStdString() << r.err.toStdString();
        // The host wrote its rows, the module read and deleted them.
        EXPECT_EQ(db->selectValue("select count(*) from zerva.zerva_session").toInt(), 0);
    }
}

TEST_F(HostDb, ModelessWindowEndsTheProgramWhenClosed)
{
    const HostRun r = runHost({"--database", testDb.url(), "--modeless"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("window F_LotesRastreadosD7 \"Lotes Rastreados\"")) << r.out.toStdString();
}

TEST_F(HostDb, CyclesLoadUseAndUnloadTheModuleAgainAndAgain)
{
    // The host prints one line per cycle in the form "cycle N: resident K kB, mapped files M".
    // Every line of stdout must match, since the ASSERT stops at the first line that does not.
    const HostRun r = runHost({"--database", testDb.url(), "--cycles", "20"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    static const QRegularExpression linha(QStringLiteral("^cycle (\\d+): resident (\\d+) kB, mapped files (\\d+)$"));
    QList<int> ciclos, arquivos;
    for (const QString &l : r.out.split('\n', Qt::SkipEmptyParts)) {
        const auto m = linha.match(l);
        ASSERT_TRUE(m.hasMatch()) << l.toStdString();
        ciclos << m.captured(1).toInt();
        EXPECT_GT(m.captured(2).toLongLong(), 0);
        arquivos << m.captured(3).toInt();
    }
    ASSERT_EQ(ciclos.size(), 20) << r.out.toStdString();
    EXPECT_EQ(ciclos.last(), 20);
    // The fifth cycle is the baseline, with two extra files allowed. For example, if cycle 5
    // reported 140 mapped files, cycle 20 may report at most 142.
    EXPECT_LE(arquivos.last(), arquivos[4] + 2) << "no mapped file is left behind by a cycle";
    EXPECT_EQ(db->selectValue("select count(*) from zerva.zerva_session").toInt(), 0);
    // Zero cycles, and --cycles combined with --modeless, are usage errors with exit code 2.
    EXPECT_EQ(runHost({"--cycles", "0"}).exitCode, 2);
    EXPECT_EQ(runHost({"--cycles", "2", "--modeless"}).exitCode, 2);
}

TEST(Host, WithoutADatabaseMakesTheDemoDatabaseInTheUsersDataFolder)
{
    if (zerva::test::usingPostgres())
        GTEST_SKIP() << "the demo database is SQLite";
    QTemporaryDir home;
    const HostRun first = runHost({"--modeless"}, home.path());
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains("window F_LotesRastreadosD7")) << first.out.toStdString();
    const QString file = home.path() + "/data/Zerva/zerva-host/demo.db";
    ASSERT_TRUE(QFile::exists(file));
    // Seeded once: a second run finds the demo and leaves it alone.
    const QString name = "demo_check";
    {
        // The connection is closed while the second run works on the file, then reopened
        // afterwards. The GTA count must not change, so the demo is seeded only when the file is
        // new.
        QSqlDatabase c = zerva::data::openQtConnection("sqlite:" + file, name);
        QSqlQuery q(c);
        ASSERT_TRUE(q.exec("select count(*) from ZERVA_PEC__GTA") && q.next());
        const int gtas = q.value(0).toInt();
        EXPECT_GT(gtas, 0);
        c.close();
        const HostRun second = runHost({"--modeless"}, home.path());
        EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
        c.open();
        QSqlQuery q2(c);
        ASSERT_TRUE(q2.exec("select count(*) from ZERVA_PEC__GTA") && q2.next());
        EXPECT_EQ(q2.value(0).toInt(), gtas);
        c.close();
    }
    // removeDatabase comes after the braces, once the QSqlDatabase copy c and the queries on it
    // are gone, as Qt requires before a connection is removed.
    QSqlDatabase::removeDatabase(name);
}

// A workstation's zerva-host opens the database its zerva.ini names. zerva-host finds the
// file, like the module, in its own folder: a copy of the pair (hard links where it can) with one.
TEST_F(HostDb, WithoutADatabaseOpensTheOneNamedInZervaIniBesideTheProgram)
{
    QTemporaryDir folder, home;
    // The host and the module file are linked or copied from the build folder into a temporary
    // one. That way the only zerva.ini beside the program is the one written here.
    const QString built = QFileInfo(QStringLiteral(ZERVA_HOST)).absolutePath();
    for (const QString &file : {QFileInfo(QStringLiteral(ZERVA_HOST)).fileName(), QStringLiteral(ZERVA_MODULE_FILE)}) {
        const QByteArray from = (built + '/' + file).toLocal8Bit(), to = folder.filePath(file).toLocal8Bit();
        // A copy where the temporary folder is on another file system.
        if (::link(from.constData(), to.constData()) != 0) {
            ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(from), QString::fromLocal8Bit(to))) << from.constData();
        }
    }
    const QString program = folder.filePath(QFileInfo(QStringLiteral(ZERVA_HOST)).fileName());
    // writeIni replaces zerva.ini on each call. It writes a ';' comment line, then a [Database]
    // section whose Url is in double quotes.
    auto writeIni = [&](const QString &url) {
        QFile ini(folder.filePath("zerva.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("; this workstation\n[Database]\nUrl=\"" + url.toUtf8() + "\"\n");
    };

    writeIni(testDb.url());
    // No --database is given, so the URL can only come from zerva.ini. The English title shows
    // that language 3 was applied, and the missing demo file shows the demo database was not used.
    const HostRun r = runHost({"--language", "3"}, home.path(), program);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("window F_LotesRastreadosD7 \"Tracked Lots\"")) << r.out.toStdString();
    EXPECT_FALSE(QFile::exists(home.path() + "/data/Zerva/zerva-host/demo.db")) << "the demo database was opened instead";

    // A malformed setting is refused, without repeating what it holds.
    writeIni("mysql:host=server password=s3cret");
    // The mysql: scheme is refused with exit code 1 and a message naming the two accepted forms.
    // The password in the setting must not reach stderr, and no demo database is made in its
    // place.
    const HostRun wrong = runHost({}, home.path(), program);
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.err.endsWith("zerva-host: [Database] Url in zerva.ini must be sqlite:PATH or postgresql:CONNINFO\n"))
        << wrong.err.toStdString();
    EXPECT_FALSE(wrong.err.contains("s3cret"));
    EXPECT_FALSE(QFile::exists(home.path() + "/data/Zerva/zerva-host/demo.db"));
}

TEST(Host, WrongUsageAndAMissingDatabaseAreReported)
{
    // Exit code 2 marks usage errors: an option with no value, a database scheme the host does not
    // take, or a company that is not a number. A database that cannot be reached exits with 1
    // instead, with an explanation on stderr.
    EXPECT_EQ(runHost({"--language"}).exitCode, 2);
    EXPECT_EQ(runHost({"--database", "mysql:x"}).exitCode, 2);
    EXPECT_EQ(runHost({"--company", "abc"}).exitCode, 2);
    const HostRun r = runHost({"--database", "postgresql:host=/nonexistent dbname=x"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(r.err.isEmpty());
}

TEST(Host, AnswersHelpAndVersionWithoutADatabase)
{
    const HostRun help = runHost({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("--version"));
    const HostRun version = runHost({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The version output is "zerva-host " followed by ZERVA_VERSION and one newline, with nothing
    // else on stdout.
    EXPECT_EQ(version.out, QStringLiteral("zerva-host " ZERVA_VERSION "\n"));
}

// As a new user tries it over ssh: no display and no platform chosen, where a window
// system cannot start. What needs no window must still answer.
TEST(Host, AnswersTheCommandLineWithoutADisplay)
{
    // The display and platform variables are removed, along with the unattended switch. runHostIn
    // is called directly because hostEnvironment would put the offscreen platform back.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "ZERVA_HOST_CLOSE_AFTER_MS"})
        env.remove(QString::fromLatin1(name));
    struct Case {
        QStringList args;
        int exitCode;
        QString out;    // how stdout starts
        QString err;    // the first line of stderr
    };
    const Case cases[] = {
        {{"--help"}, 0, QStringLiteral("usage: zerva-host [--database URL] [--language N] [--company N] [--modeless]\n"), {}},
        {{"--version"}, 0, QStringLiteral("zerva-host " ZERVA_VERSION "\n"), {}},
        {{"--cycles", "0"}, 2, {}, QStringLiteral("zerva-host: --cycles needs a number of cycles, 1 or more")},
        {{"--cycles", "2", "--modeless"}, 2, {},
         QStringLiteral("zerva-host: --cycles opens the window itself; it takes no --modeless")},
        {{"--frobnicate"}, 2, {}, QStringLiteral("zerva-host: unknown option \"--frobnicate\"")},
    };
    for (const Case &c : cases) {
        const HostRun r = runHostIn(env, c.args);
        const QString what = c.args.join(' ');
        EXPECT_EQ(r.exitCode, c.exitCode) << what.toStdString() << ": " << r.err.toStdString();
        // On success stdout must start with the expected text; on failure it must be empty.
        // stderr's first line is compared in both cases, so a successful run must write nothing
        // before its first newline.
        if (c.exitCode == 0)
            EXPECT_TRUE(r.out.startsWith(c.out)) << what.toStdString() << ": " << r.out.toStdString();
        else
            EXPECT_EQ(r.out, QString()) << what.toStdString();
        EXPECT_EQ(r.err.section('\n', 0, 0), c.err) << what.toStdString();
    }
}

} // namespace
