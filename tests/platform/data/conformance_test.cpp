// Oracle statements run for real on the test engine: every engine must give Oracle's answer.
#include <gtest/gtest.h>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include "tests/support/TestDatabase.h"
#include "platform/data/Database.h"
#include "platform/data/EngineSetup.h"
#include "platform/data/SqlTranslator.h"

using namespace zerva;
using namespace zerva::data;

// The printer sits inside Qt's namespace so GoogleTest finds it by argument-dependent lookup for
// QString, and failed comparisons show the text in quotes rather than as raw bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Test routines of a package ZERVA.PKG_TESTE: CONSTANTE() = 42, DOBRO(x) = 2x,
// GRAVAR(x) writes a row (a procedure called from a block).
void sqliteConstante(sqlite3_context *ctx, int, sqlite3_value **) { sqlite3_result_int64(ctx, 42); }
// Reads the argument as a 64-bit integer and returns twice it, so ZERVA.PKG_TESTE.DOBRO(:X) with X
// = 4 gives 8, as the routine case expects.
void sqliteDobro(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_int64(ctx, 2 * sqlite3_value_int64(argv[0]));
}
// Inserts on the very connection that called the function, so the row belongs to the caller's
// transaction. It returns NULL when the step finishes and sets the engine's error text otherwise,
// which makes the calling statement fail. ZERVA__CLAUSULA_IN is the SQLite table that SetUp
// creates for ZERVA.CLAUSULA_IN.
void sqliteGravar(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3 *db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt *st = nullptr;
    // CHAVE is fixed at 9, the key the block test also uses for its own INSERT; only NUMERO comes
    // from the caller.
    sqlite3_prepare_v2(db, "INSERT INTO ZERVA__CLAUSULA_IN (CHAVE, NUMERO) VALUES (9, ?1)", -1, &st, nullptr);
    sqlite3_bind_value(st, 1, argv[0]);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
    else
        sqlite3_result_null(ctx);
}

// Turns an engine value into one text form so that SQLite and PostgreSQL answers compare equal.
// NULL gives "<null>". Date-times keep whole seconds, and a bare date gets " 00:00:00", so a DATE
// column and a timestamp read alike. A whole double below 1e15 prints as an integer (3.0 gives
// "3"); any other double prints with 10 significant digits. Other types fall back to toString().
QString norm(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("<null>");
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // 1e15 is below 2^53, so every whole double under it converts to qint64 exactly.
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        // Ten significant digits match the way the MONTHS_BETWEEN case builds its expected
        // strings, e.g. 1 + 1/31 gives "1.032258065".
        return QString::number(d, 'g', 10);
    }
    case QMetaType::QString: {
        // numeric text from the engine reads as a number
        static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?$"));
        if (number.match(v.toString()).hasMatch())
            return norm(QVariant(v.toString().toDouble()));
        return v.toString();
    }
    default:
        return v.toString();
    }
}

// Each test gets a fresh test database attached as "conformance". SetUp prepares it in a fixed
// order: SQLite routine implementations, schemas, routines, the connection itself, the
// compatibility objects, the table and the sequence. TearDown detaches first and only then removes
// the preparer.
class Conformance : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The preparer receives each connection with its dialect. On PostgreSQL it returns at
        // once, because the routines there are real server functions created further down. SQLite
        // function names join schema, package and routine with double underscores, and SQLite
        // matches a function by name and argument count (0, 1, 1 here).
        m_preparer = addConnectionPreparer([](QSqlDatabase &db, Dialect d) {
            if (d != Dialect::SQLite)
                return;
            sqlite3 *h = sqliteHandle(db);
            sqlite3_create_function_v2(h, "ZERVA__PKG_TESTE__CONSTANTE", 0, SQLITE_UTF8, nullptr, sqliteConstante,
                                       nullptr, nullptr, nullptr);
            sqlite3_create_function_v2(h, "ZERVA__PKG_TESTE__DOBRO", 1, SQLITE_UTF8, nullptr, sqliteDobro, nullptr,
                                       nullptr, nullptr);
            sqlite3_create_function_v2(h, "ZERVA__PKG_TESTE__GRAVAR", 1, SQLITE_UTF8, nullptr, sqliteGravar, nullptr,
                                       nullptr, nullptr);
        });
        // Both schemas are registered because the statements name ZERVA tables and routines and
        // the ZERVA_PEC sequence.
        for (const char *schema : {"ZERVA", "ZERVA_PEC"})   // as the suite does for its own
            registerSchema(QString::fromLatin1(schema));
        // Registering the dotted names lets statements call them as routines, CONSTANTE even
        // without parentheses. GRAVAR gets no result kind: it is called as a procedure inside a
        // block.
        registerRoutine(QStringLiteral("ZERVA.PKG_TESTE.CONSTANTE"), RoutineResult::Number);
        registerRoutine(QStringLiteral("ZERVA.PKG_TESTE.DOBRO"), RoutineResult::Number);
        registerRoutine(QStringLiteral("ZERVA.PKG_TESTE.GRAVAR"));

        m_db.attach(m_test.connectionName());
        QSqlDatabase qdb = m_db.qt();
        // Installing twice must not fail. ReinstallIsQuiet then checks that a later reinstall is
        // also silent.
        installCompatObjects(qdb, m_db.dialect());
        installCompatObjects(qdb, m_db.dialect());   // idempotent
        // On PostgreSQL the table and functions live in real lowercase schemas, and DATA is
        // timestamp(0), so stored times keep whole seconds only. On SQLite the dotted name is
        // flattened into one table name.
        if (test::usingPostgres()) {
            raw("CREATE SCHEMA zerva");
            raw("CREATE SCHEMA zerva_pec");
            raw("CREATE TABLE zerva.clausula_in (chave integer, numero numeric, data timestamp(0), caracter varchar(200))");
            raw("CREATE FUNCTION zerva.pkg_teste__constante() RETURNS numeric LANGUAGE sql AS $$ SELECT 42::numeric $$");
            raw("CREATE FUNCTION zerva.pkg_teste__dobro(x numeric) RETURNS numeric LANGUAGE sql AS $$ SELECT 2 * x $$");
            raw("CREATE FUNCTION zerva.pkg_teste__gravar(x numeric) RETURNS void LANGUAGE sql AS "
                "$$ INSERT INTO zerva.clausula_in (chave, numero) VALUES (9, x) $$");
        } else {
            raw("CREATE TABLE ZERVA__CLAUSULA_IN (CHAVE INTEGER, NUMERO NUMERIC, DATA DATE, CARACTER TEXT)");
        }
        // The second call must leave the sequence as it is: NextvalTwiceInARowIsOneValue expects
        // the first value to be 1.
        createSequence(qdb, m_db.dialect(), QStringLiteral("ZERVA_PEC.SQ_TESTE"));
        createSequence(qdb, m_db.dialect(), QStringLiteral("ZERVA_PEC.SQ_TESTE"));   // idempotent
    }
    void TearDown() override
    {
        m_db.detach();
        removeConnectionPreparer(m_preparer);
    }

    // Runs SQL on the Qt connection directly, bypassing Database's translation. A failed ASSERT
    // here only leaves this helper, so the caller goes on.
    void raw(const char *sql)
    {
        QSqlQuery q(m_db.qt());
        ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql << ": " << q.lastError().text().toStdString();
    }

    // Runs the statement through Database, so it is translated, and normalizes only the first row.
    // An empty result gives "<no row>", so a missing row shows up in the failure message instead
    // of as an empty list.
    QStringList row(const QString &sql, const Params &params = {}, QStringList *columns = nullptr)
    {
        const auto rows = m_db.select(sql, params, columns);
        QStringList out;
        if (rows.isEmpty())
            return {QStringLiteral("<no row>")};
        for (const QVariant &v : rows.first())
            out << norm(v);
        return out;
    }

    // Written with Oracle's dotted table name and named parameters, so the insert goes through the
    // same translation as the cases do.
    void insert(int chave, const QVariant &numero, const QVariant &data, const QVariant &caracter)
    {
        m_db.execute(QStringLiteral("INSERT INTO ZERVA.CLAUSULA_IN (CHAVE, NUMERO, DATA, CARACTER) "
                                    "VALUES (:CHAVE, :NUMERO, :DATA, :CARACTER)"),
                     {{"CHAVE", chave}, {"NUMERO", numero}, {"DATA", data}, {"CARACTER", caracter}});
    }

    test::TestDatabase m_test;
    Database m_db{QStringLiteral("conformance")};
    int m_preparer = 0;
};

// The time part is non-zero so that TRUNC visibly drops it, e.g. to "2024-03-15 00:00:00".
const QDateTime kDate(QDate(2024, 3, 15), QTime(13, 45, 10));

// One statement with its bound values and the normalized first-row columns Oracle gives; "what"
// names the case in the trace.
struct Case {
    const char *what;
    const char *sql;
    Params params;
    QStringList expected;
};

// In the LIKE escape case the backslash is a plain character: 'a\xb' LIKE 'a\_b' is 1 because '_'
// matches 'x'. The bound pattern %\' OR '1'='1% is 0, because the value is compared as text and
// its backslash is not in 'X'' OR ''1''=''1'. Only ESCAPE '!' makes '_' literal, so 'a_b' is 1 and
// 'axb' is 0.
TEST_F(Conformance, ExpressionsGiveOraclesAnswer)
{
    // Worked MONTHS_BETWEEN values: March 31 and February 29 are both month ends, giving exactly
    // 1. March 30 against February 29 gives 1 + 1/31. March 15 12:00 against 2023-01-10 is 14
    // months plus 5.5 days over 31, and the reverse truncates toward zero to -14.
    const Case cases[] = {
        {"DECODE matches NULL with NULL",
         "SELECT DECODE(NULL, NULL, 'nulo', 'x') A, DECODE(1, 2, 'a', 1, 'b') B, DECODE(3, 1, 'a') C FROM DUAL",
         {}, {"nulo", "b", "<null>"}},
        {"DECODE compares a bound value null-safely",
         "SELECT DECODE(:V, NULL, 'nulo', 'x') A FROM DUAL", {{"V", QVariant()}}, {"nulo"}},
        {"TRUNC of a date with time", "SELECT TRUNC(:D) A, TRUNC(:D, 'MM') B FROM DUAL WHERE 1 = :UM",
         {{"D", kDate}, {"UM", 1}}, {"2024-03-15 00:00:00", "2024-03-01 00:00:00"}},
        {"months_between, month ends and fractions",
         "SELECT MONTHS_BETWEEN(:A, :B) X, MONTHS_BETWEEN(:C, :B) Y, MONTHS_BETWEEN(:E, :F) Z, "
         "TRUNC(MONTHS_BETWEEN(:F, :E)) W FROM DUAL",
         {{"A", QDateTime(QDate(2024, 3, 31), QTime(0, 0))}, {"B", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
          {"C", QDateTime(QDate(2024, 3, 30), QTime(0, 0))}, {"E", QDateTime(QDate(2024, 3, 15), QTime(12, 0))},
          {"F", QDateTime(QDate(2023, 1, 10), QTime(0, 0))}},
         {"1", QString::number(1 + 1.0 / 31, 'g', 10), QString::number(14 + (5 + 0.5) / 31, 'g', 10), "-14"}},
        {"to_char of numbers like Oracle",
         "SELECT to_char(5,'09') A, to_char(-5,'09') B, to_char(1234.5,'FM9G990D00') C FROM DUAL",
         {}, {" 05", "-05", "1,234.50"}},
        {"to_char of a date", "SELECT to_char(:D, 'DD/MM/YYYY HH24:MI:SS') A FROM DUAL", {{"D", kDate}},
         {"15/03/2024 13:45:10"}},
        {"'' is NULL", "SELECT NVL('', 'vazio') A, (SELECT COUNT(*) FROM DUAL WHERE '' IS NULL) B FROM DUAL",
         {}, {"vazio", "1"}},
        {"|| treats NULL as empty text", "SELECT NULL || 'x' A, '' || NULL B, 'a' || :P || 'b' C FROM DUAL",
         {{"P", QVariant()}}, {"x", "<null>", "ab"}},
        {"LIKE and = on text are case-sensitive",
         "SELECT (SELECT COUNT(*) FROM DUAL WHERE 'Abc' LIKE 'a%') A, (SELECT COUNT(*) FROM DUAL WHERE 'Abc' = 'abc') B, "
         "(SELECT COUNT(*) FROM DUAL WHERE 'Abc' LIKE 'A%') C FROM DUAL",
         {}, {"0", "0", "1"}},
        {"LIKE has no escape character unless the statement names one",
         "SELECT (SELECT COUNT(*) FROM DUAL WHERE 'C:\\TEMP' LIKE '%:\\T%') A, "
         "(SELECT COUNT(*) FROM DUAL WHERE 'TEMP\\' LIKE '%\\') B, "
         "(SELECT COUNT(*) FROM DUAL WHERE 'a\\xb' LIKE 'a\\_b') C, "
         "(SELECT COUNT(*) FROM DUAL WHERE 'X'' OR ''1''=''1' LIKE :P) D, "
         "(SELECT COUNT(*) FROM DUAL WHERE 'C:\\TEMP' NOT LIKE '%' || :Q || '%') E, "
         "(SELECT COUNT(*) FROM DUAL WHERE 'a_b' LIKE 'a!_b' ESCAPE '!') F, "
         "(SELECT COUNT(*) FROM DUAL WHERE 'axb' LIKE 'a!_b' ESCAPE '!') G FROM DUAL",
         {{"P", QStringLiteral("%\\' OR '1'='1%")}, {"Q", QStringLiteral("C:\\T")}},
         {"1", "1", "1", "0", "0", "1", "0"}},
        {"TO_CHAR of a text gives the text as it is",
         "SELECT TO_CHAR('00123') A, LENGTH(TO_CHAR('1.50')) B, TO_CHAR(:T) C, TO_CHAR(7) D FROM DUAL",
         {{"T", QStringLiteral("0042")}}, {"00123", "4", "0042", "7"}},
        {"UPPER and LOWER of accented letters", "SELECT UPPER('ação') A, LOWER('ÇÃO') B FROM DUAL", {},
         {"AÇÃO", "ção"}},
        {"TRUNC of numbers goes toward zero", "SELECT TRUNC(-2.5) A, TRUNC(2.7) B, TRUNC(1.2399, 2) C FROM DUAL", {},
         {"-2", "2", "1.23"}},
        {"a bound value joined by || and compared elsewhere",
         "SELECT 'n' || :ID A FROM DUAL WHERE 2 = :ID", {{"ID", 2}}, {"n2"}},
        {"a bound value tested only for NULL",
         "SELECT (SELECT COUNT(*) FROM DUAL WHERE :N IS NULL) A, (SELECT COUNT(*) FROM DUAL WHERE :V IS NOT NULL) B "
         "FROM DUAL",
         {{"N", QVariant()}, {"V", 5}}, {"1", "1"}},
        {"date literal", "SELECT TRUNC(DATE '2024-03-15', 'MM') A, to_char(DATE '2024-03-15', 'DD/MM/YYYY') B FROM DUAL",
         {}, {"2024-03-01 00:00:00", "15/03/2024"}},
        {"RPAD and LPAD", "SELECT '[' || rpad(' ',3) || ']' A, lpad('7', 3, '0') B, rpad('abcdef', 2) C FROM DUAL", {},
         {"[   ]", "007", "ab"}},
        {"inline view without alias", "select * from(select 1 a from dual)order by a", {}, {"1"}},
        {"string literals holding parameter and comment marks",
         "SELECT ':X' A, '--' B, '/*' C, 'a?b' D FROM DUAL WHERE 1 = :P", {{"P", 1}}, {":X", "--", "/*", "a?b"}},
        {"'::' inside a comment", "SELECT /* a::b ? */ 7 A, :P B FROM DUAL -- it:s\n", {{"P", 3}}, {"7", "3"}},
        {"NVL of a bound decimal keeps its decimals", "SELECT NVL(:V, 0) A FROM DUAL", {{"V", 12.5}}, {"12.5"}},
        {"routine with and without parentheses",
         "SELECT ZERVA.PKG_TESTE.CONSTANTE A, ZERVA.PKG_TESTE.CONSTANTE() B, ZERVA.PKG_TESTE.DOBRO(:X) C FROM DUAL",
         {{"X", 4}}, {"42", "42", "8"}},
    };
    // Each case runs on its own: the trace names it, and a thrown Exception becomes a failure for
    // that case, not the end of the test.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            EXPECT_EQ(row(QString::fromUtf8(c.sql), c.params), c.expected) << c.sql;
        } catch (const Exception &e) {
            ADD_FAILURE() << c.sql << ": " << e.message().toStdString();
        }
    }
}

// Both rows share CHAVE 1, and ORDER BY NUMERO puts the dated row first. In the second row DATA is
// NULL, so NVL gives the bound 08:00 stamp and TRUNC drops its time.
TEST_F(Conformance, NvlAndTruncOfStoredDates)
{
    insert(1, 1, kDate, "a");
    insert(1, 2, QVariant(), "b");
    const auto rows = m_db.select(QStringLiteral("SELECT NVL(DATA, :D) D, TRUNC(NVL(DATA, :D)) T FROM ZERVA.CLAUSULA_IN "
                                                 "WHERE CHAVE = :C ORDER BY NUMERO"),
                                  {{"D", QDateTime(QDate(2024, 2, 29), QTime(8, 0))}, {"C", 1}});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(norm(rows[0][0]), "2024-03-15 13:45:10");
    EXPECT_EQ(norm(rows[0][1]), "2024-03-15 00:00:00");
    EXPECT_EQ(norm(rows[1][0]), "2024-02-29 08:00:00");
    EXPECT_EQ(norm(rows[1][1]), "2024-02-29 00:00:00");
}

// The quoted alias keeps its case ("Data") and the unquoted one is upper-cased ("UM"). The value
// must be within 5 seconds of now and have no milliseconds.
TEST_F(Conformance, SysdateIsLocalTimeToTheSecondAndColumnNamesAreOracles)
{
    QStringList columns;
    const auto rows = m_db.select(QStringLiteral("SELECT SYSDATE \"Data\", 1 um, 2 \"DOIS\", user \"USER\" FROM DUAL"),
                                  {}, &columns);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(columns, (QStringList{"Data", "UM", "DOIS", "USER"}));
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime got = QDateTime::fromString(norm(rows[0][0]), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(got.isValid()) << norm(rows[0][0]).toStdString();
    EXPECT_LE(std::llabs(got.secsTo(now)), 5);
    EXPECT_EQ(got.time().msec(), 0);
    EXPECT_FALSE(rows[0][3].toString().isEmpty());

    // the time of the statement, not of the transaction's start
    m_db.startTransaction();
    const QVariant first = m_db.selectValue(QStringLiteral("SELECT SYSDATE FROM DUAL"));
    // Sleeping over a second makes whole-second values differ. Comparing the normalized texts
    // works because the fixed yyyy-MM-dd HH:mm:ss form sorts in time order.
    QThread::msleep(1100);
    const QVariant second = m_db.selectValue(QStringLiteral("SELECT SYSDATE FROM DUAL"));
    m_db.rollback();
    EXPECT_LT(norm(first), norm(second));
}

TEST_F(Conformance, UnaliasedColumnsAreNamedAsOracleNamesThem)
{
    struct NameCase {
        const char *sql;
        QStringList columns;
    };
    // Without an alias, Oracle names a column by the expression's text upper-cased with blanks
    // dropped: "count( 1 )" becomes "COUNT(1)", and even the literal becomes 'AB'||'C'. A
    // qualified column, NEXTVAL and a routine without parentheses give only their last name part.
    // A union takes the names of its first branch.
    const NameCase cases[] = {
        {"select user, sysdate, nvl(1, 0), 1 + 2, 'ab' || 'c', d.dummy from dual d",
         {"USER", "SYSDATE", "NVL(1,0)", "1+2", "'AB'||'C'", "DUMMY"}},
        {"select count(*), count( 1 ) from dual", {"COUNT(*)", "COUNT(1)"}},
        {"select ZERVA_PEC.SQ_TESTE.NEXTVAL, ZERVA.PKG_TESTE.CONSTANTE, ZERVA.PKG_TESTE.DOBRO(2) from dual",
         {"NEXTVAL", "CONSTANTE", "ZERVA.PKG_TESTE.DOBRO(2)"}},
        {"select * from (select user, nvl(null, 'x') from dual)", {"USER", "NVL(NULL,'X')"}},
        {"select sysdate from dual union all select sysdate from dual", {"SYSDATE"}},
        {"select trunc(sysdate) t, decode(1, 1, 'a') \"Dec\" from dual", {"T", "Dec"}},
    };
    for (const NameCase &c : cases) {
        QStringList columns;
        try {
            m_db.select(QString::fromUtf8(c.sql), {}, &columns);
        } catch (const Exception &e) {
            ADD_FAILURE() << c.sql << ": " << e.message().toStdString();
            // Skips the comparison, since columns was never filled for a refused statement.
            continue;
        }
        EXPECT_EQ(columns, c.columns) << c.sql;
    }
}

// The aliases, and the inline view named year, are reserved words on the engines; they must still
// work and come back upper-cased.
TEST_F(Conformance, NamesThatAreEngineKeywordsWork)
{
    QStringList columns;
    const QStringList values = row(QStringLiteral("select 1 nothing, 2 as filter, 3 array, 4 year, year.primary, "
                                                  "year.similar as references from (select 5 primary, 6 as similar "
                                                  "from dual) year"),
                                   {}, &columns);
    EXPECT_EQ(values, (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(columns, (QStringList{"NOTHING", "FILTER", "ARRAY", "YEAR", "PRIMARY", "REFERENCES"}));
}

// Installing the compatibility objects again is routine: PostgreSQL's "already exists,
// skipping" notices must not reach the log, and the session's notice level stays its own.
TEST_F(Conformance, ReinstallIsQuiet)
{
    QStringList messages;
    // A static pointer, because the handler lambda captures nothing so that it converts to
    // QtMessageHandler; it is reset to null once the previous handler is back.
    static QStringList *sink = nullptr;
    sink = &messages;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
        if (sink)
            *sink << m;
    });
    // libpq's own notice printer writes to stderr: catch that too
    std::fflush(stderr);
    const int saved = dup(2);
    char path[] = "/tmp/zerva-notice-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    dup2(fd, 2);
    QSqlDatabase qdb = m_db.qt();
    installCompatObjects(qdb, m_db.dialect());
    createSequence(qdb, m_db.dialect(), QStringLiteral("ZERVA_PEC.SQ_TESTE"));
    // A second flush, before fd 2 is restored, so that anything buffered during the reinstall
    // lands in the file.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    qInstallMessageHandler(previous);
    sink = nullptr;
    QFile captured(QString::fromLatin1(path));
    ASSERT_TRUE(captured.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(captured.readAll());
    captured.close();
    close(fd);
    unlink(path);
    EXPECT_TRUE(text.isEmpty()) << text.toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    if (test::usingPostgres()) {
        QSqlQuery q(m_db.qt());
        ASSERT_TRUE(q.exec(QStringLiteral("SHOW client_min_messages")) && q.next());
        // "notice" is PostgreSQL's default client_min_messages level.
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("notice"));
    }
}

// Oracle gives one value per row however often NEXTVAL appears in it: each statement advances the
// sequence by one, giving 1,1 then 2,2 then 3. An unknown sequence is a database error.
TEST_F(Conformance, NextvalTwiceInARowIsOneValue)
{
    const QString sql = QStringLiteral("SELECT ZERVA_PEC.SQ_TESTE.NEXTVAL A, ZERVA_PEC.SQ_TESTE.NEXTVAL B FROM DUAL");
    EXPECT_EQ(row(sql), (QStringList{"1", "1"}));
    EXPECT_EQ(row(sql), (QStringList{"2", "2"}));
    EXPECT_EQ(row(QStringLiteral("SELECT ZERVA_PEC.SQ_TESTE.NEXTVAL SEQUENCIAL FROM DUAL")), QStringList{"3"});
    EXPECT_THROW(m_db.select(QStringLiteral("SELECT ZERVA_PEC.SQ_NAO_EXISTE.NEXTVAL FROM DUAL")), EDatabaseError);
}

TEST_F(Conformance, ListaggKeepsItsOrder)
{
    // Inserted as b, a, c, so the expected order can only come from WITHIN GROUP, not from
    // insertion order.
    for (const char *c : {"b", "a", "c"})
        insert(3, 1, QVariant(), QString::fromLatin1(c));
    // Same CHAVE 3: a NULL entry must add neither an empty item nor a separator.
    insert(3, 2, QVariant(), QVariant());   // LISTAGG leaves NULLs out
    EXPECT_EQ(row(QStringLiteral("SELECT LISTAGG(CARACTER, ',') WITHIN GROUP (ORDER BY CARACTER) L, "
                                 "LISTAGG(CARACTER, '-') WITHIN GROUP (ORDER BY CARACTER DESC) M "
                                 "FROM ZERVA.CLAUSULA_IN WHERE CHAVE = 3")),
              (QStringList{"a,b,c", "c-b-a"}));
}

TEST_F(Conformance, DeleteWithoutFromAndUnaliasedSchemaTable)
{
    insert(5, 1, QVariant(), "x");
    insert(5, 2, QVariant(), "y");
    insert(6, 1, QVariant(), "z");
    // The unaliased schema table is referred to by its bare name, clausula_in.chave.
    EXPECT_EQ(row(QStringLiteral("select clausula_in.caracter from zerva.clausula_in where clausula_in.chave = 6")),
              QStringList{"z"});
    // A comment sits between DELETE and the table, and :Chave is bound under "CHAVE". The two rows
    // with key 5 must go, leaving the single row with key 6.
    m_db.execute(QStringLiteral("DELETE /*PRG# 7386*/ ZERVA.CLAUSULA_IN WHERE CHAVE = :Chave"), {{"CHAVE", 5}});
    EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) FROM ZERVA.CLAUSULA_IN")), QStringList{"1"});
    m_db.execute(QStringLiteral("DELETE FROM ZERVA.CLAUSULA_IN C WHERE C.CHAVE = 6"));
    EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*) FROM ZERVA.CLAUSULA_IN")), QStringList{"0"});
}

TEST_F(Conformance, BlockRunsItsStepsInOrderAndCommits)
{
    // The block has odd spacing, a lowercase routine call, and "commit ;". :v is bound as "V", and
    // the GRAVAR step adds the second row, with NUMERO 2.
    m_db.execute(QStringLiteral(" begin\n  INSERT INTO ZERVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (9, 1);\n"
                                "  zerva.pkg_teste.gravar(:v); \n  commit ;\n end;"),
                 {{"V", 2}});
    // another connection sees the rows: the block committed
    const QString other = m_test.openAnotherConnection();
    QSqlQuery q(QSqlDatabase::database(other));
    // The second connection reads the raw table in each engine's own spelling, with no
    // translation.
    ASSERT_TRUE(q.exec(test::usingPostgres() ? QStringLiteral("SELECT numero FROM zerva.clausula_in ORDER BY numero")
                                             : QStringLiteral("SELECT NUMERO FROM ZERVA__CLAUSULA_IN ORDER BY NUMERO")));
    QStringList seen;
    while (q.next())
        seen << norm(q.value(0));
    EXPECT_EQ(seen, (QStringList{"1", "2"}));
}

TEST_F(Conformance, RefusedStatementIsADatabaseError)
{
    try {
        // Each refusal, whether an unknown table, an unclosed parenthesis, an unterminated literal
        // or TRUNC of non-date text, must arrive as EDatabaseError.
        m_db.select(QStringLiteral("SELECT * FROM NAO_EXISTE"));
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError &e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_THROW(m_db.select(QStringLiteral("SELECT nvl(1 FROM DUAL")), EDatabaseError);
    EXPECT_THROW(m_db.select(QStringLiteral("SELECT 'unterminated FROM DUAL")), EDatabaseError);
    EXPECT_THROW(m_db.select(QStringLiteral("SELECT TRUNC('abc') FROM DUAL")), EDatabaseError);
    // A double-quoted name is a name, never a text: an unknown one is refused, also where
    // the statement sorts by it (a re-sort by a column that does not exist must fail).
    EXPECT_THROW(m_db.select(QStringLiteral("SELECT \"NAO_EXISTE\" FROM DUAL")), EDatabaseError);
    EXPECT_THROW(m_db.select(QStringLiteral("SELECT * FROM DUAL ORDER BY \"NAO_EXISTE\"")), EDatabaseError);
}

} // namespace
