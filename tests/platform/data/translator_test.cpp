// Parameter scan and translation shapes, without a database.
#include <gtest/gtest.h>
#include <QString>
#include <QStringList>
#include <thread>
#include "platform/data/SqlTranslator.h"
#include "platform/data/SqliteFunctions.h"

using namespace zerva::data;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// The suite registers its schemas; these tests stand in for it.
[[maybe_unused]] const bool g_schemasRegistered = [] {
    for (const char *schema : {"ZERVA", "ZERVA_FIS", "ZERVA_PEC"})
        registerSchema(QString::fromLatin1(schema));
    return true;
}();

QString sqlite(const QString &s) { return translate(s, Dialect::SQLite)->steps.value(0).sql; }
QString pg(const QString &s) { return translate(s, Dialect::PostgreSQL)->steps.value(0).sql; }
QString oracle(const QString &s) { return translate(s, Dialect::Oracle)->steps.value(0).sql; }

struct ScanCase {
    const char *sql;
    QStringList names;
    QStringList occurrences;
};

TEST(ParamScan, ClassicRules)
{
    const ScanCase cases[] = {
        {"select * from t where a = :A and b = :b", {"A", "B"}, {"A", "B"}},
        {"where a = :X or b = :x", {"X"}, {"X", "X"}},
        {"where a = ':X' and b = :Y", {"Y"}, {"Y"}},
        {"select \"a:B\" from t where c = :C", {"C"}, {"C"}},
        {"select 'it''s :Q' from t where c = :C", {"C"}, {"C"}},
        {"a::b :1 :2 :1", {"1", "2"}, {"1", "2", "1"}},
        {"/* comment :C */ select 1", {"C"}, {"C"}},          // comments are not special
        {"-- :D\nselect 1", {"D"}, {"D"}},
        {"/*P(R) x = ::DATA P(R)*/ select :E", {"E"}, {"E"}},  // '::' in a switched-off section
        {"x := 1; y : z", {}, {}},
        {"select ':X--', '/*' from t where a = :A -- :B", {"A", "B"}, {"A", "B"}},
        {"'unterminated :X", {}, {}},
        {"\"unterminated :X", {}, {}},
        {"trailing colon :", {}, {}},
        {":ação", {"AÇÃO"}, {"AÇÃO"}},
    };
    for (const ScanCase &c : cases) {
        const ParamScan r = scanParams(QString::fromUtf8(c.sql));
        EXPECT_EQ(r.names, c.names) << c.sql;
        EXPECT_EQ(r.occurrences, c.occurrences) << c.sql;
    }
}

struct Shape {
    const char *oracle;
    const char *sqlite;
    const char *pg;
};

TEST(Translate, Shapes)
{
    registerRoutine(QStringLiteral("ZERVA.PKG_ZERVA.GET_EMPRESA"), RoutineResult::Number);
    registerRoutine(QStringLiteral("ZERVA_PEC.PKG_GTA.CONCATENA_SEQUENCIA_LOTE"), RoutineResult::Text);
    const Shape cases[] = {
        // placeholders; PostgreSQL numbers a repeated name once
        {"select a from t where b = :B and c = :C and d = :B",
         "select a from t where b = ? and c = ? and d = ?",
         "select a from t where b = $1 and c = $2 and d = $1"},
        // DUAL, SYSDATE, USER, quoted names
        {"SELECT SYSDATE \"Data\" FROM DUAL",
         "SELECT datetime('now','localtime') \"Data\" FROM DUAL",
         "SELECT date_trunc('second', CAST(statement_timestamp() AS timestamp)) \"Data\" FROM public.dual"},
        {"select user \"USER\" from dual", "select ora_user() \"USER\" from dual",
         "select ora.db_user() \"user\" from public.dual"},
        // NVL, NVL of a bound value against a number literal
        {"select nvl(a, b) from t", "select COALESCE(a, b) AS \"NVL(A,B)\" from t",
         "select COALESCE(a, b) AS \"nvl(a,b)\" from t"},
        {"values (NVL(:X, 0))", "values (COALESCE(?, 0))", "values (COALESCE($1, CAST(0 AS numeric)))"},
        // DECODE: NULL matches NULL, literals compare with =, the rest null-safely
        {"DECODE(a, NULL, 1, 'x', 2, b, 3, 4)",
         "CASE WHEN (a) IS NULL THEN  1 WHEN (a) =  'x' THEN  2 WHEN (a) IS ( b) THEN  3 ELSE  4 END",
         "CASE WHEN (a) IS NULL THEN  1 WHEN (a) =  'x' THEN  2 WHEN (a) IS NOT DISTINCT FROM ( b) THEN  3 ELSE  4 END"},
        // a text first result makes the other results text (Oracle converts to the first)
        {"DECODE(G.L, NULL, ZERVA_PEC.PKG_GTA.CONCATENA_SEQUENCIA_LOTE(R.ID), LA.SEQ)",
         "CASE WHEN (G.L) IS NULL THEN  ZERVA_PEC__PKG_GTA__CONCATENA_SEQUENCIA_LOTE(R.ID) ELSE CAST( LA.SEQ AS text) END",
         "CASE WHEN (G.L) IS NULL THEN  ZERVA_PEC.PKG_GTA__CONCATENA_SEQUENCIA_LOTE(R.ID) ELSE CAST( LA.SEQ AS text) END"},
        // TRUNC, months_between, to_char
        {"select trunc(sysdate) from dual",
         "select ora_trunc(datetime('now','localtime')) AS \"TRUNC(SYSDATE)\" from dual",
         "select ora.trunc(date_trunc('second', CAST(statement_timestamp() AS timestamp))) AS \"trunc(sysdate)\" "
         "from public.dual"},
        {"TRUNC(months_between(:A, :B))", "ora_trunc(months_between(?, ?))", "ora.trunc(ora.months_between($1, $2))"},
        {"to_char(x,'09')", "ora_to_char(x,'09')", "ora.to_char(x,'09')"},
        {"to_char(x)", "ora_to_char(x)", "ora.to_char(x)"},
        // LIKE: no escape character unless the statement names one
        {"where a like :P and b = 1", "where a like ? and b = 1", "where a like $1 ESCAPE '' and b = 1"},
        {"where upper(to_char(\"X\")) not like '%' || :P || '%' or c like 'x!_%' escape '!'",
         "where upper(ora_to_char(\"X\")) not like NULLIF(COALESCE('%','')||COALESCE(?,'')||COALESCE('%',''),'') "
         "or c like 'x!_%' escape '!'",
         "where upper(ora.to_char(\"x\")) not like NULLIF(CONCAT('%', CAST($1 AS text), '%'),'') ESCAPE '' "
         "or c like 'x!_%' escape '!'"},
        // sequences: the second reference in a row is the same value
        {"SELECT ZERVA_PEC.SQ_GTA.NEXTVAL a, zerva_pec.sq_gta.nextval b FROM DUAL",
         "SELECT nextval('ZERVA_PEC.SQ_GTA') a, currval('ZERVA_PEC.SQ_GTA') b FROM DUAL",
         "SELECT nextval('zerva_pec.sq_gta') a, currval('zerva_pec.sq_gta') b FROM public.dual"},
        // routines: packaged, with and without parentheses
        {"select ZERVA.PKG_ZERVA.Get_Empresa EMPRESA from dual",
         "select ZERVA__PKG_ZERVA__Get_Empresa() EMPRESA from dual",
         "select ZERVA.PKG_ZERVA__Get_Empresa() EMPRESA from public.dual"},
        {"where ZERVA.PERMISSAO_EMPRESA( e.c) = 1", "where ZERVA__PERMISSAO_EMPRESA( e.c) = 1",
         "where ZERVA.PERMISSAO_EMPRESA( e.c) = 1"},
        // schema tables: an unaliased one is aliased by its name on SQLite
        {"select empresa.c from zerva_fis.empresa where 1 = 1",
         "select empresa.c from zerva_fis__empresa AS empresa where 1 = 1",
         "select empresa.c from zerva_fis.empresa where 1 = 1"},
        {"select G.ID from ZERVA_PEC.GTA G, ZERVA_PEC.DIA D", "select G.ID from ZERVA_PEC__GTA G, ZERVA_PEC__DIA D",
         "select G.ID from ZERVA_PEC.GTA G, ZERVA_PEC.DIA D"},
        // DELETE without FROM; the alias of a DELETE target needs AS on SQLite
        {"DELETE /*PRG# 7386*/ ZERVA_PEC.GTA WHERE ID_GTA = :OLD_ID_GTA",
         "DELETE FROM /*PRG# 7386*/ ZERVA_PEC__GTA AS GTA WHERE ID_GTA = ?",
         "DELETE FROM /*PRG# 7386*/ ZERVA_PEC.GTA WHERE ID_GTA = $1"},
        {"DELETE FROM ZERVA_PEC.DIA D WHERE D.X = 1", "DELETE FROM ZERVA_PEC__DIA AS D WHERE D.X = 1",
         "DELETE FROM ZERVA_PEC.DIA D WHERE D.X = 1"},
        // date literals
        {"where d = DATE '2024-03-15'", "where d = '2024-03-15 00:00:00'", "where d = DATE '2024-03-15'"},
        // '' is NULL
        {"select '' a, 'x' b from dual", "select NULL a, 'x' b from dual", "select NULL a, 'x' b from public.dual"},
        // || treats NULL as empty text
        {"select a||' - '||b c from t", "select NULLIF(COALESCE(a,'')||COALESCE(' - ','')||COALESCE(b,''),'') c from t",
         "select NULLIF(CONCAT(a, ' - ', b),'') c from t"},
        {"select x + 1 || :P from t", "select NULLIF(COALESCE(x + 1,'')||COALESCE(?,''),'') AS \"X+1||:P\" from t",
         "select NULLIF(CONCAT(x + 1, CAST($1 AS text)),'') AS \"x+1||:p\" from t"},
        // inline view without alias
        {"select * from(select 1 a from dual)order by a",
         "select * from(select 1 a from dual) ora_v1 order by a",
         "select * from(select 1 a from public.dual) ora_v1 order by a"},
        {"select * from (select 1 a from dual) v", "select * from (select 1 a from dual) v",
         "select * from (select 1 a from public.dual) v"},
        // LISTAGG
        {"listagg(n, ',') within group (order by n desc)", "ora_listagg(n, ',','DF', n )",
         "string_agg(CAST(n AS text), ',' ORDER BY  n desc)"},
        // quoted names: all upper case is Oracle's folded name
        {"select x \"DATA\", y \"Data\" from t", "select x \"DATA\", y \"Data\" from t",
         "select x \"data\", y \"Data\" from t"},
        // literals, quoted names and comments are never rewritten; risky comments are dropped
        // (an unaliased expression is named as Oracle names it: see ResultNamesOfUnaliasedItems)
        {"select 'nvl(a,b) :X -- /*' a, \"sysdate\" /* keep */ from dual",
         "select 'nvl(a,b) :X -- /*' a, \"sysdate\" /* keep */ from dual",
         "select 'nvl(a,b) :X -- /*' a, \"sysdate\" /* keep */ from public.dual"},
        {"select 1 /* a::b */ from t -- it's :Z\n", "select 1   from t", "select 1 AS \"1\"   from t"},
        {"select a::b x from t", "select a:b x from t", "select a:b x from t"},
        // what cannot be understood passes through
        {"select nvl(a from t", "select nvl(a from t", "select nvl(a from t"},
        {"select 'unterminated", "select 'unterminated", "select 'unterminated"},
        {"select /* unterminated", "select /* unterminated", "select /* unterminated"},
    };
    for (const Shape &c : cases) {
        const QString o = QString::fromUtf8(c.oracle);
        EXPECT_EQ(sqlite(o), QString::fromUtf8(c.sqlite)) << c.oracle;
        EXPECT_EQ(pg(o), QString::fromUtf8(c.pg)) << c.oracle;
    }
}

TEST(Translate, OracleDialectOnlyTurnsPlaceholders)
{
    EXPECT_EQ(oracle("select nvl(a, :X) from dual where b = :X and c = 'a:b' and d = x::y"),
              "select nvl(a, ?) from dual where b = ? and c = 'a:b' and d = x:y");
    const auto t = translate(QStringLiteral("begin p(:A); commit; end;"), Dialect::Oracle);
    EXPECT_FALSE(t->isBlock);
    ASSERT_EQ(t->steps.size(), 1);
    EXPECT_EQ(t->steps[0].sql, "begin p(?); commit; end;");
}

TEST(Translate, BlocksBecomeSteps)
{
    const auto t = translate(QStringLiteral(" begin\n  zerva_pec.pkg_gta.fechar_gta(:id_gta); \n  commit ;\n end;"),
                             Dialect::SQLite);
    ASSERT_TRUE(t->isBlock);
    ASSERT_EQ(t->steps.size(), 2);
    EXPECT_EQ(t->steps[0].sql, "SELECT zerva_pec__pkg_gta__fechar_gta(?)");
    EXPECT_EQ(t->steps[0].occurrences, QStringList{"ID_GTA"});
    EXPECT_TRUE(t->steps[1].isCommit);
    EXPECT_TRUE(t->steps[1].sql.isEmpty());
    EXPECT_EQ(t->paramNames, QStringList{"ID_GTA"});

    const auto p = translate(QStringLiteral("BEGIN ZERVA.PKG_X.RODAR; DELETE ZERVA.CLAUSULA_IN WHERE CHAVE = :C; "
                                            "NULL; ROLLBACK; END;"),
                             Dialect::PostgreSQL);
    ASSERT_EQ(p->steps.size(), 3);
    EXPECT_EQ(p->steps[0].sql, "SELECT ZERVA.PKG_X__RODAR()");
    EXPECT_EQ(p->steps[1].sql, "DELETE FROM ZERVA.CLAUSULA_IN WHERE CHAVE = $1");
    EXPECT_TRUE(p->steps[2].isRollback);
    // a block without END is not one: the engine gets it and reports
    EXPECT_FALSE(translate(QStringLiteral("begin x; "), Dialect::SQLite)->isBlock);
}

TEST(Translate, ParamNamesFollowTheScan)
{
    // An apostrophe in a comment opens a literal for the classic scan: what follows is not a
    // parameter of the query, so the translation does not bind it either.
    const QString s = QStringLiteral("select 1 from t -- it's\nwhere a = :A");
    const auto t = translate(s, Dialect::SQLite);
    EXPECT_TRUE(t->paramNames.isEmpty());
    EXPECT_TRUE(t->steps[0].occurrences.isEmpty());
    EXPECT_TRUE(t->steps[0].sql.contains(":A"));
    // a parameter only inside a comment is one of the query, never bound by the step
    const auto c = translate(QStringLiteral("select 1 /* :B */ from t"), Dialect::PostgreSQL);
    EXPECT_EQ(c->paramNames, QStringList{"B"});
    EXPECT_TRUE(c->steps[0].occurrences.isEmpty());
}

// Oracle names an unaliased column by its expression's text, upper case, without blanks
// (a dotted name by its last part); an engine names a rewritten item after its own text,
// so the item gets Oracle's name as an alias. Items the engine already names right stay as
// written.
TEST(Translate, ResultNamesOfUnaliasedItems)
{
    const Shape cases[] = {
        {"select user, sysdate from dual",
         "select ora_user() AS \"USER\", datetime('now','localtime') AS \"SYSDATE\" from dual",
         "select ora.db_user() AS \"user\", date_trunc('second', CAST(statement_timestamp() AS timestamp)) AS "
         "\"sysdate\" from public.dual"},
        {"select t.col, col2, t.*, \"Data\" from t", "select t.col, col2, t.*, \"Data\" from t",
         "select t.col, col2, t.*, \"Data\" from t"},
        {"select count(*), count( * ) from t", "select count(*), count( * ) AS \"COUNT(*)\" from t",
         "select count(*) AS \"count(*)\", count( * ) AS \"count(*)\" from t"},
        {"select nvl(a, 0) x, decode(b, 1, 'a') \"Y\" from t",
         "select COALESCE(a, 0) x, CASE WHEN (b) =  1 THEN  'a' END \"Y\" from t",
         "select COALESCE(a, 0) x, CASE WHEN (b) =  1 THEN  'a' END \"y\" from t"},
        // the names an inline view and the first branch of a UNION hand on
        {"select * from (select nvl(a,0) from t)", "select * from (select COALESCE(a,0) AS \"NVL(A,0)\" from t) ora_v1",
         "select * from (select COALESCE(a,0) AS \"nvl(a,0)\" from t) ora_v1"},
        {"select sysdate from dual union all select sysdate from dual",
         "select datetime('now','localtime') AS \"SYSDATE\" from dual union all select datetime('now','localtime') AS "
         "\"SYSDATE\" from dual",
         "select date_trunc('second', CAST(statement_timestamp() AS timestamp)) AS \"sysdate\" from public.dual union "
         "all select date_trunc('second', CAST(statement_timestamp() AS timestamp)) AS \"sysdate\" from public.dual"},
        // names of a subquery's columns go nowhere
        {"select a from t where b in (select nvl(c, 0) from u)", "select a from t where b in (select COALESCE(c, 0) from u)",
         "select a from t where b in (select COALESCE(c, 0) from u)"},
        // a dotted name is named by its last part
        {"select ZERVA_PEC.SQ_X.NEXTVAL, ZERVA_PEC.GTA.ID from ZERVA_PEC.GTA",
         "select nextval('ZERVA_PEC.SQ_X') AS \"NEXTVAL\", GTA.ID from ZERVA_PEC__GTA AS GTA",
         "select nextval('zerva_pec.sq_x') AS \"nextval\", ZERVA_PEC.GTA.ID from ZERVA_PEC.GTA"},
        // an INTERVAL literal's unit is not an alias
        {"select d + interval '1' day from t", "select d + interval '1' day AS \"D+INTERVAL'1'DAY\" from t",
         "select d + interval '1' day AS \"d+interval'1'day\" from t"},
        // text the engine refuses is left as it is
        {"select nvl(a, 'x from t", "select nvl(a, 'x from t", "select nvl(a, 'x from t"},
    };
    for (const Shape &c : cases) {
        const QString o = QString::fromUtf8(c.oracle);
        EXPECT_EQ(sqlite(o), QString::fromUtf8(c.sqlite)) << c.oracle;
        EXPECT_EQ(pg(o), QString::fromUtf8(c.pg)) << c.oracle;
    }
}

// Names Oracle allows that the engine reads as keywords are quoted where a name stands.
TEST(Translate, EngineKeywordsAsNamesAreQuoted)
{
    const Shape cases[] = {
        {"select a nothing, b as nothing from t", "select a \"NOTHING\", b as \"NOTHING\" from t",
         "select a nothing, b as nothing from t"},
        {"select a filter, b as array, y.primary from t year, u y",
         "select a filter, b as array, y.\"PRIMARY\" from t year, u y",
         "select a \"filter\", b as \"array\", y.\"primary\" from t \"year\", u y"},
        {"select 1 limit from dual", "select 1 limit from dual", "select 1 limit from public.dual"},   // Oracle syntax
        {"select t.limit x from t", "select t.\"LIMIT\" x from t", "select t.limit x from t"},
    };
    for (const Shape &c : cases) {
        const QString o = QString::fromUtf8(c.oracle);
        EXPECT_EQ(sqlite(o), QString::fromUtf8(c.sqlite)) << c.oracle;
        EXPECT_EQ(pg(o), QString::fromUtf8(c.pg)) << c.oracle;
    }
}

TEST(Translate, ResultColumnNames)
{
    const auto t = translate(QStringLiteral("select a razao, b \"Data\", c \"X\" from t"), Dialect::PostgreSQL);
    EXPECT_EQ(oracleColumnName(*t, "razao"), "RAZAO");
    EXPECT_EQ(oracleColumnName(*t, "Data"), "Data");
    EXPECT_EQ(oracleColumnName(*t, "x"), "X");
}

TEST(Translate, CacheIsSharedAndRegistryInvalidates)
{
    const QString s = QStringLiteral("select ZERVA.PKG_T.LATER from dual");
    const auto before = translate(s, Dialect::SQLite);
    EXPECT_EQ(before, translate(s, Dialect::SQLite));                 // same object from the cache
    EXPECT_EQ(before, translate(QString(s.data(), s.size()), Dialect::SQLite));   // equal text, other buffer
    EXPECT_NE(before, translate(s, Dialect::PostgreSQL));
    EXPECT_EQ(before->steps[0].sql, "select PKG_T.LATER from dual");   // table.column until known
    registerRoutine(QStringLiteral("zerva.pkg_t.later"));
    EXPECT_EQ(translate(s, Dialect::SQLite)->steps[0].sql, "select ZERVA__PKG_T__LATER() AS \"LATER\" from dual");
}

TEST(Translate, OnlyRegisteredSchemasNameSchemaObjects)
{
    // Until its schema is registered a dotted name is alias.column; the cache must not keep
    // the translation made before (any case registers the same schema).
    const QString s = QStringLiteral("select x from ZERVA_LATE.ITEM where ZERVA_LATE.ITEM.ID = 1");
    EXPECT_FALSE(isKnownSchema(u"zerva_late"));
    EXPECT_EQ(sqlite(s), "select x from ZERVA_LATE.ITEM where ZERVA_LATE.ITEM.ID = 1");
    registerSchema(QStringLiteral("zerva_late"));
    EXPECT_TRUE(isKnownSchema(u"ZERVA_LATE"));
    EXPECT_EQ(sqlite(s), "select x from ZERVA_LATE__ITEM AS ITEM where ITEM.ID = 1");
    EXPECT_EQ(pg(s), "select x from ZERVA_LATE.ITEM where ZERVA_LATE.ITEM.ID = 1");
}

TEST(Translate, LongTextsDifferingInTheMiddleAreDifferentEntries)
{
    // the cache hashes long texts by samples: equality must still decide
    QString a = QStringLiteral("select ") + QString(2000, QLatin1Char(' ')) + QStringLiteral(" a ")
                + QString(2000, QLatin1Char(' ')) + QStringLiteral(" from dual");
    for (int pos = 2000; pos < 2012; ++pos) {
        QString b = a;
        b[pos] = QLatin1Char('x');
        const auto ta = translate(a, Dialect::SQLite);
        const auto tb = translate(b, Dialect::SQLite);
        EXPECT_NE(ta->steps[0].sql, tb->steps[0].sql) << pos;
        EXPECT_EQ(tb->steps[0].sql, translateUncached(b, Dialect::SQLite)->steps[0].sql);
    }
}

TEST(Translate, ThreadsShareTheCache)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 300; ++i) {
                const QString s = QStringLiteral("select nvl(a, :P%1) from t").arg(i % 50);
                const auto r = translate(s, t % 2 ? Dialect::SQLite : Dialect::PostgreSQL);
                ASSERT_EQ(r->steps.size(), 1);
                ASSERT_TRUE(r->steps[0].sql.startsWith("select COALESCE(a, "));
            }
        });
    for (auto &th : threads)
        th.join();
}

TEST(Translate, PathologicalInputEnds)
{
    // deep nesting, long chains, lone operators: no crash, no hang, text passes through
    const QString deep = QString(20000, QLatin1Char('(')) + QStringLiteral("nvl(a,b)") + QString(20000, QLatin1Char(')'));
    EXPECT_FALSE(translate(deep, Dialect::SQLite)->steps.isEmpty());
    QString nvls;
    for (int i = 0; i < 3000; ++i)
        nvls += QStringLiteral("nvl(");
    nvls += QLatin1Char('x');
    for (int i = 0; i < 3000; ++i)
        nvls += QStringLiteral(",1)");
    EXPECT_FALSE(translate(nvls, Dialect::PostgreSQL)->steps.isEmpty());
    QString chain = QStringLiteral("select ");
    for (int i = 0; i < 20000; ++i)
        chain += QStringLiteral("a+");
    chain += QStringLiteral("b || c");
    EXPECT_TRUE(translate(chain, Dialect::SQLite)->steps[0].sql.contains("NULLIF"));
    for (const char *odd : {"||", "|| ||", "a ||", "decode(", "decode()", "begin end;", "begin ; end",
                            "listagg(x) within group (", "x.nextval", ".", ":", "::", "(((", ")))",
                            "delete", "select * from (", "select * from ((select 1 from dual)"}) {
        for (Dialect d : {Dialect::Oracle, Dialect::SQLite, Dialect::PostgreSQL})
            EXPECT_NO_THROW(translate(QString::fromLatin1(odd), d)) << odd;
    }
}

struct NumberCase {
    double value;
    bool isInt;
    const char *format;
    const char *expected;
};

TEST(OracleToChar, NumberModels)
{
    const NumberCase cases[] = {
        {5, true, "09", " 05"},
        {-5, true, "09", "-05"},
        {123, true, "09", "###"},
        {5, true, "FM09", "05"},
        {0, true, "99", "  0"},
        {1234.5, false, "9G999D99", " 1,234.50"},
        {1234.5, false, "FM9G990D99", "1,234.5"},
        {0.5, false, "990.99", "   0.50"},
        {0.5, false, "999.99", "    .50"},
        {-0.5, false, "999.99", "   -.50"},
        {12, true, "S999", " +12"},
        {12, true, "999MI", " 12 "},
        {-12, true, "999MI", " 12-"},
        {7, true, "$99", "  $7"},
        {2.5, false, "9", " 3"},
    };
    for (const NumberCase &c : cases)
        EXPECT_EQ(oracleNumberToChar(c.value, c.isInt, qint64(c.value), QString::fromLatin1(c.format)),
                  QString::fromLatin1(c.expected))
            << c.value << " " << c.format;
    EXPECT_TRUE(oracleNumberToChar(1, true, 1, QStringLiteral("9X9")).isNull());
    EXPECT_EQ(oracleNumberText(0.5), ".5");
    EXPECT_EQ(oracleNumberText(-0.25), "-.25");
    EXPECT_EQ(oracleNumberText(1.5), "1.5");
}

} // namespace
