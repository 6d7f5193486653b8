// The sql console of zerva-suite, driven through the real executable.
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include "tests/support/TestDatabase.h"
#include "platform/data/Database.h"

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Writes input to the tool's standard input and closes it, so the console reads the script to its
// end; empty input means an empty script. The exit code is -1 when the tool did not exit normally.
// Output and errors are decoded as UTF-8 once it finishes, after at most 5 minutes.
ToolRun runTool(const QStringList &args, const QString &input = {})
{
    QProcess p;
    p.setProgram(QStringLiteral(ZERVA_SUITE_EXE));
    p.setArguments(args);
    p.start();
    EXPECT_TRUE(p.waitForStarted(30000));
    p.write(input.toUtf8());
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(300000)) << "zerva-suite did not finish";
    ToolRun r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Every test starts from a suite schema that create put into its own TestDatabase. A failed create
// in SetUp ends the test before its body runs.
class SqlConsole : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ToolRun created = runTool({QStringLiteral("create"), db.url()});
        ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    }

    // Each bind becomes its own --bind argument, e.g. {"N=num:9012"} gives sql <url> --bind
    // N=num:9012; the script goes in through standard input.
    ToolRun sql(const QString &script, const QStringList &binds = {})
    {
        QStringList args{QStringLiteral("sql"), db.url()};
        for (const QString &b : binds)
            args << QStringLiteral("--bind") << b;
        return runTool(args, script);
    }

    zerva::test::TestDatabase db;
};

TEST_F(SqlConsole, PrintsHeaderAndTabSeparatedRows)
{
    // A statement ends at a line holding only "/". Unquoted aliases come out upper case, while a
    // quoted one keeps its case. Numbers lose trailing zeros (100.250 prints 100.25) and NULL is
    // an empty field. A query with no rows prints nothing, not even its header.
    const ToolRun r = sql(QStringLiteral(
        "select 1 as whole, 12.5 as half, -3 neg, 100.250 as trailing, NULL as nada,\n"
        "       'abc' as txt, 'x' \"Mixed\"\n"
        "  from dual\n"
        "/\n"
        "select 1 from dual where 1 = 0\n"
        "/\n"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("WHOLE\tHALF\tNEG\tTRAILING\tNADA\tTXT\tMixed\n"
                                    "1\t12.5\t-3\t100.25\t\tabc\tx\n"));
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}

TEST_F(SqlConsole, BindsOfEveryKind)
{
    // Bind names match regardless of case, so n2 fills :N2; the kinds are num, text, null and
    // date. An empty text value acts as NULL, so nvl gives 'era nulo'. Dates print as yyyy-MM-dd
    // HH:mm:ss, and a date without a time shows 00:00:00.
    const ToolRun r = sql(QStringLiteral("SELECT :N1 N1, :N2 N2, :T T, nvl(:E, 'era nulo') E, nvl(:Z, 'nulo') Z,\n"
                                     "       :D D, :DT DT\n"
                                     "  FROM DUAL\n"
                                     "/\n"),
                      {QStringLiteral("N1=num:12.5"), QStringLiteral("n2=num:7"),
                       QStringLiteral("T=text:Ação ABC"), QStringLiteral("E=text:"),
                       QStringLiteral("Z=null"), QStringLiteral("D=date:2026-03-31"),
                       QStringLiteral("DT=date:2026-03-31 14:05:00")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("N1\tN2\tT\tE\tZ\tD\tDT\n"
                                    "12.5\t7\tAção ABC\tera nulo\tnulo\t2026-03-31 00:00:00\t2026-03-31 14:05:00\n"));
}

TEST_F(SqlConsole, BoundValuesCompareAsTheirTypes)
{
    // a number and a date bound compare as such, not as text
    const ToolRun r = sql(QStringLiteral("select 'ok' r from dual where :n > 9 and :d > :e\n/\n"),
                      {QStringLiteral("n=num:10"), QStringLiteral("d=date:2026-03-31 00:00:01"),
                       QStringLiteral("e=date:2026-03-31")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("R\nok\n"));
}

TEST_F(SqlConsole, StatementsAndBlocksRunInOrderOnOneSession)
{
    // An insert ending in ';' before its "/" is accepted. The block's inner commit keeps the rows
    // so far, and the later standalone commit covers the block's third insert, which works because
    // every statement runs on one session.
    const ToolRun r = sql(QStringLiteral(
        "insert into zerva_pec.raca (id_raca, descricao) values (9011, 'one');\n"
        "/\n"
        "begin\n"
        "  insert into zerva_pec.raca (id_raca, descricao) values (:N, 'two');\n"
        "  commit;\n"
        "  insert into zerva_pec.raca (id_raca, descricao) values (9013, 'three');\n"
        "end;\n"
        "/\n"
        "\n"
        "commit\n"
        "/\n"
        "select id_raca from zerva_pec.raca where id_raca between 9010 and 9019 order by id_raca\n"
        "/\n"),
        {QStringLiteral("N=num:9012")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("ID_RACA\n9011\n9012\n9013\n"));

    // committed: another session sees all three rows (a table shared by every session;
    // the key lists are private to theirs)
    const ToolRun again = sql(QStringLiteral("select count(*) n from zerva_pec.raca where id_raca between 9010 and 9019\n/\n"));
    EXPECT_EQ(again.out, QStringLiteral("N\n3\n"));
}

TEST_F(SqlConsole, SessionStateLastsForTheWholeRun)
{
    // SET_EMPRESA in one block is read back by GET_EMPRESA in the next statement, since package
    // state lives in the run's single session.
    const ToolRun r = sql(QStringLiteral("begin\n  ZERVA.PKG_ZERVA.SET_EMPRESA(7);\nend;\n/\n"
                                     "select ZERVA.PKG_ZERVA.GET_EMPRESA empresa from dual\n/\n"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("EMPRESA\n7\n"));
}

TEST_F(SqlConsole, FirstFailureStopsTheRunWithTheEnginesMessage)
{
    // The run stops at the failing statement. The earlier query's output stays on standard output,
    // the error names the missing table, and the insert after it never runs, as the separate check
    // for 9021 shows.
    const ToolRun r = sql(QStringLiteral(
        "select 'before' b from dual\n/\n"
        "select * from zerva_pec.no_such_table\n/\n"
        "insert into zerva_pec.raca (id_raca, descricao) values (9021, 'x')\n/\n"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, QStringLiteral("B\nbefore\n"));
    EXPECT_TRUE(r.err.contains(QStringLiteral("no_such_table"), Qt::CaseInsensitive)) << r.err.toStdString();

    const ToolRun check = sql(QStringLiteral("select count(*) n from zerva_pec.raca where id_raca = 9021\n/\n"));
    EXPECT_EQ(check.out, QStringLiteral("N\n0\n"));
}

TEST_F(SqlConsole, FailingBlockLeavesNothingUncommittedBehind)
{
    // 9031 was committed inside the block before the failure and survives; 9032, inserted after
    // that commit, is gone rather than committed when the tool ends.
    const ToolRun r = sql(QStringLiteral(
        "BEGIN\n"
        "  insert into zerva_pec.raca (id_raca, descricao) values (9031, 'kept');\n"
        "  commit;\n"
        "  insert into zerva_pec.raca (id_raca, descricao) values (9032, 'undone');\n"
        "  insert into zerva_pec.no_such_table values (1);\n"
        "END;\n/\n"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(r.err.isEmpty());
    const ToolRun check = sql(QStringLiteral("select id_raca from zerva_pec.raca where id_raca between 9030 and 9039\n/\n"));
    EXPECT_EQ(check.out, QStringLiteral("ID_RACA\n9031\n"));
}

TEST_F(SqlConsole, ScriptErrorsEndWithStatusOne)
{
    struct Case {
        const char *name;
        QString script;
        QStringList binds;
    };
    // Both are faults of the script, not of the command line, so they end with status 1 and a
    // message, unlike the usage errors below.
    const Case cases[] = {
        {"statement without closing slash", QStringLiteral("select 1 from dual\n/\nselect 2 from dual\n"), {}},
        {"parameter without --bind", QStringLiteral("select :missing from dual\n/\n"), {}},
    };
    for (const Case &c : cases) {
        const ToolRun r = sql(c.script, c.binds);
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_FALSE(r.err.isEmpty()) << c.name;
    }
}

TEST(SuiteToolUsage, WrongUsageEndsWithStatusTwo)
{
    // Command-line mistakes give status 2 and a usage text. They include no arguments, a command
    // without a URL, an unknown command and an unsupported URL kind. For --scale: a missing, zero
    // or non-numeric value, and a misspelt option. For --bind: a missing value, no '=' or kind, a
    // comma decimal, a date not in yyyy-MM-dd, an impossible date or an empty name.
    const QStringList cases[] = {
        {},
        {QStringLiteral("create")},
        {QStringLiteral("frobnicate"), QStringLiteral("sqlite:/tmp/x.db")},
        {QStringLiteral("create"), QStringLiteral("mysql:somewhere")},
        {QStringLiteral("create"), QStringLiteral("sqlite:/tmp/x.db"), QStringLiteral("--scale")},
        {QStringLiteral("create"), QStringLiteral("sqlite:/tmp/x.db"), QStringLiteral("--scale"), QStringLiteral("0")},
        {QStringLiteral("create"), QStringLiteral("sqlite:/tmp/x.db"), QStringLiteral("--scale"), QStringLiteral("ten")},
        {QStringLiteral("create"), QStringLiteral("sqlite:/tmp/x.db"), QStringLiteral("--demos")},
        {QStringLiteral("sql"), QStringLiteral("sqlite:/tmp/x.db"), QStringLiteral("--bind")},
        {QStringLiteral("sql"), QStringLiteral("sqlite:/tmp/x.db"), QStringLiteral("--bind"), QStringLiteral("A")},
        {QStringLiteral("sql"), QStringLiteral("sqlite:/tmp/x.db"), QStringLiteral("--bind"), QStringLiteral("A=12")},
        {QStringLiteral("sql"), QStringLiteral("sqlite:/tmp/x.db"), QStringLiteral("--bind"), QStringLiteral("A=num:1,5")},
        {QStringLiteral("sql"), QStringLiteral("sqlite:/tmp/x.db"), QStringLiteral("--bind"), QStringLiteral("A=date:31/03/2026")},
        {QStringLiteral("sql"), QStringLiteral("sqlite:/tmp/x.db"), QStringLiteral("--bind"), QStringLiteral("A=date:2026-02-30")},
        {QStringLiteral("sql"), QStringLiteral("sqlite:/tmp/x.db"), QStringLiteral("--bind"), QStringLiteral("=text:x")},
    };
    for (const QStringList &args : cases) {
        const ToolRun r = runTool(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("usage:"))) << args.join(QLatin1Char(' ')).toStdString();
    }
    // --help and --version succeed and write to standard output; the version line is zerva-suite
    // followed by ZERVA_VERSION.
    const ToolRun help = runTool({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--scale N")));
    const ToolRun version = runTool({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QStringLiteral("zerva-suite " ZERVA_VERSION "\n"));
}

} // namespace
