/*
 * Tests the filter dialog TF_FiltroGlobal2 end to end against a real table, checking the SQL lines
 * it writes into a main query, the ids that query then returns and the error boxes it shows. Most
 * tests go through filtra: it registers a ScriptedMessages script that runs while the dialog is
 * modal, fills Q_Criterio and clicks OK or Cancel, then calls Filtro. Every script and expected
 * box must be registered before Filtro, because Filtro blocks until the script closes the dialog.
 * FiltroFixture fills a seven-row table with NULLs and awkward text. FiltroCalculado adds a second
 * table, read through an inline view of computed columns.
 */
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

#include "tests/support/GuiTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "platform/data/Database.h"
#include "platform/data/EngineSetup.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "framework/C_FiltroGlobal2.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/data/DbEdit.h"
#include "ui_C_FiltroGlobal2.h"

using namespace zerva;
using namespace zerva::ui;
using zerva::data::Query;
using zerva::test::ScriptedMessages;

namespace {

// ScriptedMessages compares these texts exactly, so any change to the dialog's message wording
// must be copied here.
const QString kDataInvalida = QString::fromUtf8("Data Inválida!\n\rFormato válido : DD/MM/AAAA");
const QString kErroCriterio = QString::fromUtf8("Erro no Critério de Seleção!");

// One criteria row as the user leaves it in the dialog.
struct Crit {
    // Each field is copied as UTF-8 into the Q_Criterio column of the same name. Operators that
    // take one value get an empty valor2, and NULO gets both empty.
    const char *conector;
    const char *campo;
    const char *operador;
    const char *valor1;
    const char *valor2;
};

// A table of people with a text, a number and a date column, behind "Data_Base".
class FiltroFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The Query objects built later are given no database, yet they read this table; the tests
        // rely on that shared setup.
        db = std::make_unique<data::Database>(QStringLiteral("Data_Base"));
        db->attach(tdb.connectionName());
        QSqlDatabase q = db->qt();
        data::installCompatObjects(q, db->dialect());
        QSqlQuery ddl(q);
        // Both branches create the same four columns and differ only in type: numeric(12,2) and
        // timestamp(0) on Postgres, NUMERIC and DATE otherwise.
        const QString create = test::usingPostgres()
            ? QStringLiteral("CREATE TABLE filtro_teste (id integer, nome varchar(40), valor numeric(12,2), data timestamp(0))")
            : QStringLiteral("CREATE TABLE FILTRO_TESTE (ID INTEGER, NOME VARCHAR(40), VALOR NUMERIC, DATA DATE)");
        ASSERT_TRUE(ddl.exec(create));
        // valor is a QVariant so that row 5 can hold NULL. An invalid QDate makes row 4's date
        // NULL, and a null nome pointer makes its name NULL. Row 7's name holds a quote, a
        // semicolon and a comment marker for the literal-matching test.
        struct Row { int id; const char *nome; QVariant valor; QDate data; };
        const Row rows[] = {
            {1, "ALFA", 10, QDate(2024, 1, 5)},
            {2, "BETA", 20.5, QDate(2024, 2, 10)},
            {3, "ABC DEF", 30, QDate(2024, 3, 15)},
            {4, nullptr, 40, QDate()},
            {5, "XABC", QVariant(), QDate(2024, 1, 20)},
            {6, "ALFABETO", 7, QDate(2024, 2, 10)},
            {7, "O'Brien; --x", 1, QDate(2024, 5, 1)},
        };
        // Dates are bound as QDateTime at 00:00, so a filter on one day matches the stored
        // midnight value.
        for (const Row &r : rows)
            db->execute("insert into filtro_teste (id, nome, valor, data) values (:I, :N, :V, :D)",
                        {{"I", r.id},
                         {"N", r.nome ? QVariant(QString::fromUtf8(r.nome)) : QVariant()},
                         {"V", r.valor},
                         {"D", r.data.isValid() ? QVariant(QDateTime(r.data, QTime(0, 0))) : QVariant()}});
    }

    // The main query of a browse window, with both markers.
    std::unique_ptr<Query> mainQuery(const QStringList &sql = {
                                         "select id, nome, valor, data",
                                         "from filtro_teste",
                                         "/* Clausula WHERE */",
                                         "/* Clausula ORDER BY */",
                                         "order by id"})
    {
        // The query is opened here because the dialog works from the main query's fields:
        // TheUserBuildsACriterionWithTheControls expects its first field, ID, as the default
        // CAMPO.
        auto q = std::make_unique<Query>();
        q->setSql(sql);
        q->open();
        return q;
    }

    // An inactive query yields an empty list instead of failing. The loop leaves the cursor at
    // eof. Sorting lets tests compare sets whatever the ORDER BY, so the ordering test reads the
    // rows itself.
    static QList<qint64> ids(Query &q)
    {
        QList<qint64> out;
        if (!q.active())
            return out;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName("ID").asInteger();
        std::sort(out.begin(), out.end());
        return out;
    }

    // Runs one filtering: the rows are added inside the modal dialog, then OK (or
    // Cancel) is pressed. Boxes that follow must be scripted by the caller beforehand
    // (after this call's modal step, through `after`).
    bool filtra(Query &main, const std::vector<Crit> &rows, TModalResult button = mrOk,
                const std::function<void(ScriptedMessages &)> &after = {}, bool *aborted = nullptr)
    {
        // The script below runs once the modal window with this class name appears.
        ScriptedMessages boxes;
        TF_FiltroGlobal2 dlg(nullptr);
        // Rows go straight into Q_Criterio with append, setAsString and post, without the
        // controls. This keeps operator changes from clearing values, as
        // OperatorChoiceEmptiesTheValuesItDoesNotUse shows happening through the combo box.
        boxes.expectModal("TF_FiltroGlobal2", [&](QDialog *) {
            for (const Crit &c : rows) {
                dlg.Q_Criterio->append();
                dlg.Q_Criterio->fieldByName("CONECTOR").setAsString(QString::fromUtf8(c.conector));
                dlg.Q_Criterio->fieldByName("CAMPO").setAsString(QString::fromUtf8(c.campo));
                dlg.Q_Criterio->fieldByName("OPERADOR").setAsString(QString::fromUtf8(c.operador));
                dlg.Q_Criterio->fieldByName("VALOR1").setAsString(QString::fromUtf8(c.valor1));
                dlg.Q_Criterio->fieldByName("VALOR2").setAsString(QString::fromUtf8(c.valor2));
                dlg.Q_Criterio->post();
            }
            (button == mrOk ? dlg.ui->B_OK1 : dlg.ui->B_Cancela1)->click();
        });
        // Called after expectModal, so any boxes scripted here are expected after the dialog
        // closes, in the order they are added.
        if (after)
            after(boxes);
        bool abortedHere = false;
        // A bad date ends Filtro with EAbort after its box, while other errors return normally
        // with OK false. Catching here lets a test tell the two apart through `aborted`.
        try {
            dlg.Filtro(&main);
        } catch (const EAbort &) {
            abortedHere = true;
        }
        if (aborted)
            *aborted = abortedHere;
        // Checked on every path: success, Cancel, error box and abort.
        EXPECT_TRUE(dlg.ParametersValues.isEmpty()) << "the saved parameter values are cleared";
        // Tests expect true only after a confirmed filter that ran, and false after Cancel or any
        // error.
        return dlg.OK;
    }

    // Counts rows straight through db, without the main query, so it still sees the table if a
    // filter misbehaves.
    qint64 rowsInTable() { return db->selectValue("select count(*) from filtro_teste").toLongLong(); }

    test::TestDatabase tdb;
    std::unique_ptr<data::Database> db;
};

TEST_F(FiltroFixture, EveryOperatorOnTextNumberAndDateFields)
{
    struct Case { Crit crit; QList<qint64> expected; };
    // Expected lists need not be sorted ({7, 5} is sorted before comparing). NULLs never match a
    // comparison, so DIFERENTE ALFA leaves out row 4. For example, MAIOR IGUAL BETA gives BETA
    // (2), O'Brien (7) and XABC (5), while ALFA, ALFABETO and ABC DEF sort lower. DENTRO splits on
    // commas and trims each piece, IGUAL trims its value, and 20,5 and 20.5 both find row 2.
    const Case cases[] = {
        // text
        {{"E", "NOME", "IGUAL", "ALFA", ""}, {1}},
        {{"E", "NOME", "IGUAL", "  ALFA  ", ""}, {1}},
        {{"E", "NOME", "DIFERENTE", "ALFA", ""}, {2, 3, 5, 6, 7}},
        {{"E", "NOME", "MAIOR", "BETA", ""}, {7, 5}},
        {{"E", "NOME", "MAIOR IGUAL", "BETA", ""}, {2, 5, 7}},
        {{"E", "NOME", "MENOR", "ALFA", ""}, {3}},
        {{"E", "NOME", "MENOR IGUAL", "ALFA", ""}, {1, 3}},
        {{"E", "NOME", "INICIADO", "ALFA", ""}, {1, 6}},
        {{"E", "NOME", "INICIADO", "ABC", ""}, {3}},
        {{"E", "NOME", "FINALIZADO", "ABC", ""}, {5}},
        {{"E", "NOME", "CONTENDO", "ABC", ""}, {3, 5}},
        {{"E", "NOME", "ENTRE", "ALFA", "BETA"}, {1, 2, 6}},
        {{"E", "NOME", "NULO", "", ""}, {4}},
        {{"E", "NOME", "DENTRO", "ALFA, BETA ,XABC", ""}, {1, 2, 5}},
        // numbers, with the decimal comma or a neutral point
        {{"E", "VALOR", "IGUAL", "10", ""}, {1}},
        {{"E", "VALOR", "IGUAL", "20,5", ""}, {2}},
        {{"E", "VALOR", "IGUAL", "20.5", ""}, {2}},
        {{"E", "VALOR", "DIFERENTE", "10", ""}, {2, 3, 4, 6, 7}},
        {{"E", "VALOR", "MAIOR", "20", ""}, {2, 3, 4}},
        {{"E", "VALOR", "MAIOR IGUAL", "30", ""}, {3, 4}},
        {{"E", "VALOR", "MENOR", "10", ""}, {6, 7}},
        {{"E", "VALOR", "MENOR IGUAL", "10", ""}, {1, 6, 7}},
        {{"E", "VALOR", "ENTRE", "10", "30"}, {1, 2, 3}},
        {{"E", "VALOR", "NULO", "", ""}, {5}},
        {{"E", "VALOR", "DENTRO", "10, 40,7", ""}, {1, 4, 6}},
        {{"E", "ID", "IGUAL", "3", ""}, {3}},
        // dates, day/month/year
        {{"E", "DATA", "IGUAL", "10/02/2024", ""}, {2, 6}},
        {{"E", "DATA", "IGUAL", "5/1/2024", ""}, {1}},
        {{"E", "DATA", "DIFERENTE", "10/02/2024", ""}, {1, 3, 5, 7}},
        {{"E", "DATA", "MAIOR", "10/02/2024", ""}, {3, 7}},
        {{"E", "DATA", "MAIOR IGUAL", "10/02/2024", ""}, {2, 3, 6, 7}},
        {{"E", "DATA", "MENOR", "20/01/2024", ""}, {1}},
        {{"E", "DATA", "MENOR IGUAL", "20/01/2024", ""}, {1, 5}},
        {{"E", "DATA", "ENTRE", "01/01/2024", "31/01/2024"}, {1, 5}},
        {{"E", "DATA", "NULO", "", ""}, {4}},
        {{"E", "DATA", "DENTRO", "05/01/2024,15/03/2024", ""}, {1, 3}},
    };
    // Each case gets a fresh main query, so no earlier filter carries over.
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 '%3' '%4'")
                         .arg(c.crit.campo, c.crit.operador, c.crit.valor1, c.crit.valor2)
                         .toStdString());
        auto main = mainQuery();
        EXPECT_TRUE(filtra(*main, {c.crit}));
        QList<qint64> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ids(*main), expected);
        // Values travel as parameters, never inside the text.
        const QString text = main->sqlText();
        // Only the first comma-separated piece of valor1, trimmed, is looked for, for example ALFA
        // for "ALFA, BETA ,XABC". NULO cases have an empty valor1 and are skipped.
        if (*c.crit.valor1) {
            EXPECT_FALSE(text.contains(QString::fromUtf8(c.crit.valor1).trimmed().split(',').first().trimmed()))
                << text.toStdString();
        }
    }
}

TEST_F(FiltroFixture, TheConditionPartIsRewrittenBetweenTheMarkers)
{
    // Worked result: NOME starting with ALFA keeps rows 1 and 6, and VALOR between 5 and 8 keeps
    // only 7, which is row 6's value. That leaves {6}.
    auto main = mainQuery();
    ASSERT_TRUE(filtra(*main, {{"E", "NOME", "INICIADO", "ALFA", ""}, {"E", "VALOR", "ENTRE", "5", "8"}}));
    const QStringList sql = main->sql();
    // The expected layout is: the statement lines, the kept WHERE marker, a bare "WHERE " line,
    // then one line per criterion. The first criterion has no connector and the next starts with
    // AND for connector E. The ORDER BY marker and clause follow.
    ASSERT_GE(sql.size(), 6);
    EXPECT_EQ(sql.mid(0, 2), QStringList({"select id, nome, valor, data", "from filtro_teste"}));
    EXPECT_EQ(sql.at(2), "/* Clausula WHERE */");
    EXPECT_EQ(sql.at(3), "WHERE ");
    EXPECT_TRUE(sql.at(4).startsWith("\"NOME\" LIKE :")) << sql.at(4).toStdString();
    EXPECT_TRUE(sql.at(5).startsWith("AND \"VALOR\" BETWEEN :")) << sql.at(5).toStdString();
    EXPECT_EQ(sql.mid(6), QStringList({"/* Clausula ORDER BY */", "order by id"})) << "the ordering part stays last";
    EXPECT_EQ(ids(*main), QList<qint64>({6}));
}

TEST_F(FiltroFixture, AQueryWithoutMarkerGetsOneAndASecondFilteringReplacesTheFirst)
{
    // With no marker in the statement, the marker and the WHERE line are added after its last
    // line.
    auto main = mainQuery({"select id, nome, valor, data", "from filtro_teste"});
    ASSERT_TRUE(filtra(*main, {{"E", "NOME", "IGUAL", "ALFA", ""}}));
    EXPECT_EQ(main->sql().mid(0, 4),
              QStringList({"select id, nome, valor, data", "from filtro_teste", "/* Clausula WHERE */", "WHERE "}));
    EXPECT_EQ(ids(*main), QList<qint64>({1}));

    // A second filtering replaces the first instead of adding to it. Two statement lines plus
    // marker, WHERE and one condition give exactly five lines, and VALOR > 25 keeps 30 (row 3) and
    // 40 (row 4).
    ASSERT_TRUE(filtra(*main, {{"E", "VALOR", "MAIOR", "25", ""}}));
    const QStringList sql = main->sql();
    EXPECT_EQ(sql.count("/* Clausula WHERE */"), 1) << sql.join('\n').toStdString();
    EXPECT_EQ(sql.count("WHERE "), 1);
    EXPECT_EQ(sql.size(), 5);
    EXPECT_EQ(ids(*main), QList<qint64>({3, 4}));

    // Confirming without criteria removes the filter.
    ASSERT_TRUE(filtra(*main, {}));
    EXPECT_EQ(main->sql(), QStringList({"select id, nome, valor, data", "from filtro_teste"}));
    EXPECT_EQ(ids(*main), QList<qint64>({1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(FiltroFixture, AMarkerOnTheFirstLineCountsAsAbsent)
{
    // The statement is not cut away at its first line: the condition part is appended.
    auto main = mainQuery({"select /* Clausula WHERE */ id, nome, valor, data", "from filtro_teste"});
    ASSERT_TRUE(filtra(*main, {{"E", "NOME", "IGUAL", "BETA", ""}}));
    EXPECT_EQ(main->sql().mid(0, 4), QStringList({"select /* Clausula WHERE */ id, nome, valor, data",
                                                  "from filtro_teste", "/* Clausula WHERE */", "WHERE "}));
    EXPECT_EQ(ids(*main), QList<qint64>({2}));
}

TEST_F(FiltroFixture, OrderingPartStaysLastAndKeepsTheOrder)
{
    // The old condition "ID" = 1 sits between the markers, so it is replaced and not combined with
    // the new one.
    auto main = mainQuery({"select id, nome, valor, data", "from filtro_teste", "/* Clausula WHERE */",
                           "WHERE \"ID\" = 1", "/* Clausula ORDER BY */", "ORDER BY \"VALOR\" DESC"});
    ASSERT_TRUE(filtra(*main, {{"E", "VALOR", "MAIOR", "15", ""}}));
    const QStringList sql = main->sql();
    EXPECT_EQ(sql.mid(sql.size() - 2), QStringList({"/* Clausula ORDER BY */", "ORDER BY \"VALOR\" DESC"}));
    EXPECT_FALSE(sql.join('\n').contains("\"ID\" = 1")) << "the earlier condition is gone";
    QList<qint64> order;
    for (main->first(); !main->eof(); main->next())
        order << main->fieldByName("ID").asInteger();
    // VALOR > 15 keeps 40, 30 and 20.5, and the kept ORDER BY VALOR DESC returns them as rows 4, 3
    // and 2.
    EXPECT_EQ(order, QList<qint64>({4, 3, 2}));
}

TEST_F(FiltroFixture, ConnectorsJoinWithAndOrWithoutParentheses)
{
    struct Case { std::vector<Crit> rows; QList<qint64> expected; };
    // The conditions are joined as written, so AND binds tighter than OR. In the last case BETA
    // (20.5) fails VALOR > 25, leaving only ALFA. In the second case the leading OU is dropped, so
    // ALFA-prefixed names must also have VALOR > 8: row 1 (10) passes and row 6 (7) does not.
    const Case cases[] = {
        // the first row's connector is ignored
        {{{"OU", "NOME", "IGUAL", "ALFA", ""}}, {1}},
        {{{"OU", "NOME", "INICIADO", "ALFA", ""}, {"E", "VALOR", "MAIOR", "8", ""}}, {1}},
        {{{"E", "NOME", "IGUAL", "ALFA", ""}, {"OU", "NOME", "IGUAL", "BETA", ""}}, {1, 2}},
        // ALFA OR (BETA AND VALOR > 25): the database's precedence
        {{{"E", "NOME", "IGUAL", "ALFA", ""}, {"OU", "NOME", "IGUAL", "BETA", ""}, {"E", "VALOR", "MAIOR", "25", ""}},
         {1}},
    };
    for (const Case &c : cases) {
        auto main = mainQuery();
        ASSERT_TRUE(filtra(*main, c.rows));
        EXPECT_EQ(ids(*main), c.expected) << main->sqlText().toStdString();
    }
}

TEST_F(FiltroFixture, ABadDateShowsTheDateMessageAndLeavesTheQueryAsItWas)
{
    // Cases: 31/02 is no real day, ISO form is not DD/MM/AAAA, INICIADO adds a wildcard, the
    // second value of ENTRE is text, and a bad piece in a DENTRO list. In the last case a valid
    // first row does not stop a later bad date from aborting the whole filtering.
    const std::vector<Crit> cases[] = {
        {{"E", "DATA", "IGUAL", "31/02/2024", ""}},
        {{"E", "DATA", "IGUAL", "2024-01-05", ""}},
        {{"E", "DATA", "INICIADO", "05/01/2024", ""}},   // the % sign makes it no date
        {{"E", "DATA", "ENTRE", "01/01/2024", "amanhã"}},
        {{"E", "NOME", "IGUAL", "ALFA", ""}, {"E", "DATA", "DENTRO", "05/01/2024, x", ""}},
    };
    for (const auto &rows : cases) {
        SCOPED_TRACE(rows.back().valor1);
        auto main = mainQuery();
        const QStringList before = main->sql();
        // Moving to record 3 first lets the test spot a reopen, which would move the cursor.
        main->setRecNo(3);
        bool aborted = false;
        const bool ok = filtra(*main, rows, mrOk,
                               [](ScriptedMessages &b) { b.expect(mtError, kDataInvalida, mbOK, mrOk); }, &aborted);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(aborted) << "abandoned silently after the box";
        EXPECT_EQ(main->sql(), before);
        EXPECT_TRUE(main->active());
        EXPECT_EQ(main->recNo(), 3) << "not reopened";
        EXPECT_EQ(main->recordCount(), 7);
    }
}

TEST_F(FiltroFixture, InvalidCriteriaShowTheCriteriaErrorAndLeaveTheQueryAsItWas)
{
    // These end with the criteria box but no EAbort: text in a number field, LIKE on a number, a
    // non-number in a list, ENTRE without its second value, a number out of range, a field the
    // main query lacks, and an operator not in the dialog's list.
    const std::vector<Crit> cases[] = {
        {{"E", "VALOR", "IGUAL", "abc", ""}},
        {{"E", "VALOR", "INICIADO", "1", ""}},
        {{"E", "VALOR", "DENTRO", "10,x", ""}},
        {{"E", "VALOR", "ENTRE", "10", ""}},
        {{"E", "VALOR", "IGUAL", "1e999", ""}},
        // a field name the main query does not have never reaches the text
        {{"E", "NOME\" = 'x' OR \"ID", "IGUAL", "1", ""}},
        {{"E", "NOME", "PARECIDO", "ALFA", ""}},
    };
    for (const auto &rows : cases) {
        SCOPED_TRACE(rows.back().valor1);
        auto main = mainQuery();
        // A working BETA filter is applied first, so each failing case must leave that filter and
        // its {2} result in place, not merely some earlier text.
        ASSERT_TRUE(filtra(*main, {{"E", "NOME", "IGUAL", "BETA", ""}}));
        const QStringList before = main->sql();
        const bool ok = filtra(*main, rows, mrOk,
                               [](ScriptedMessages &b) { b.expect(mtError, kErroCriterio, mbOK, mrOk); });
        EXPECT_FALSE(ok);
        EXPECT_EQ(main->sql(), before);
        EXPECT_TRUE(main->active());
        EXPECT_EQ(ids(*main), QList<qint64>({2})) << "the earlier filter still holds";
    }
}

TEST_F(FiltroFixture, AStatementTheDatabaseRefusesIsAnInvalidCriterion)
{
    // The condition part follows a WHERE of its own: the new statement cannot run.
    auto main = mainQuery({"select id, nome, valor, data", "from filtro_teste", "where id > 0",
                           "/* Clausula WHERE */"});
    const QStringList before = main->sql();
    EXPECT_FALSE(filtra(*main, {{"E", "NOME", "IGUAL", "ALFA", ""}}, mrOk,
                        [](ScriptedMessages &b) { b.expect(mtError, kErroCriterio, mbOK, mrOk); }));
    EXPECT_EQ(main->sql(), before);
    EXPECT_EQ(main->recordCount(), 7);
}

TEST_F(FiltroFixture, AStatementRefusedOnlyWhenItReadsRowsIsAnInvalidCriterionToo)
{
    // The test reads no row; what the engine refuses only at the real open (here: the
    // table went away meanwhile) gets the same message and leaves the text as it was.
    auto main = mainQuery();
    const QStringList before = main->sql();
    bool first = true;
    // std::exchange returns true only on the first call, so the rename runs on the first open this
    // hook sees and later opens leave the table alone.
    main->beforeOpen = [&](Query &) {
        if (std::exchange(first, false))
            db->execute("ALTER TABLE filtro_teste RENAME TO filtro_sumiu");
    };
    EXPECT_FALSE(filtra(*main, {{"E", "NOME", "IGUAL", "ALFA", ""}}, mrOk,
                        [](ScriptedMessages &b) { b.expect(mtError, kErroCriterio, mbOK, mrOk); }));
    EXPECT_EQ(main->sql(), before);
}

// The browser's kind of main query: an inline view of expressions (a sum whose first row is
// NULL, the date NVL(date, TRUNC(SYSDATE)), a text code), over text with leading zeros,
// decimal points and backslashes.
class FiltroCalculado : public FiltroFixture {
protected:
    void SetUp() override
    {
        // The base SetUp must run first, because it creates db and the first table that this one
        // adds to.
        FiltroFixture::SetUp();
        QSqlQuery ddl(db->qt());
        ASSERT_TRUE(ddl.exec(test::usingPostgres()
                                 ? QStringLiteral("CREATE TABLE filtro_calc (id integer, codigo varchar(10), a numeric(12,2), "
                                                  "b numeric(12,2), dia timestamp(0), caminho varchar(40))")
                                 : QStringLiteral("CREATE TABLE FILTRO_CALC (ID INTEGER, CODIGO VARCHAR(10), A NUMERIC, "
                                                  "B NUMERIC, DIA DATE, CAMINHO VARCHAR(40))")));
        // Row 1 has a NULL a, so its sum is NULL, and a NULL day, so the view's data becomes
        // today. Row 4's sum is 2.5 + 0. Codes keep leading zeros and a point, and paths carry
        // backslashes, one of them trailing.
        struct Row { int id; const char *codigo; QVariant a, b; QDate dia; const char *caminho; };
        const Row rows[] = {
            {1, "00123", QVariant(), 5, QDate(), "C:\\TEMP"},
            {2, "1.50", 3, 4, QDate(2024, 3, 15), "D:\\TEMP\\"},
            {3, "123", 2, 1, QDate(2024, 3, 14), "TEMP"},
            {4, "0042", 2.5, 0, QDate(2024, 3, 15), "C:TEMP"},
        };
        for (const Row &r : rows)
            db->execute("insert into filtro_calc (id, codigo, a, b, dia, caminho) values (:I, :C, :A, :B, :D, :P)",
                        {{"I", r.id}, {"C", QString::fromUtf8(r.codigo)}, {"A", r.a}, {"B", r.b},
                         {"D", r.dia.isValid() ? QVariant(QDateTime(r.dia, QTime(0, 0))) : QVariant()},
                         {"P", QString::fromUtf8(r.caminho)}});
        // Today comes from the database as dd/MM/yyyy, so the today case follows the database's
        // date and not the test machine's clock.
        hoje = db->selectValue("select trunc(sysdate) from dual").toDateTime().date().toString("dd/MM/yyyy");
    }
    std::unique_ptr<Query> calculada()
    {
        // The inline view renames its expressions to codigo, soma and data. These are the names
        // the criteria use, while the table holds a, b and dia.
        return mainQuery({"select * from (select id, upper(codigo) codigo, a + b soma, nvl(dia, trunc(sysdate)) data,",
                          "                      caminho",
                          "                 from filtro_calc)",
                          "/* Clausula WHERE */", "/* Clausula ORDER BY */", "order by id"});
    }
    QString hoje;
};

TEST_F(FiltroCalculado, ComputedColumnsAndTextsWithZerosPointsAndBackslashesAreFound)
{
    const QByteArray today = hoje.toUtf8();
    struct Case { Crit crit; QList<qint64> expected; };
    const Case cases[] = {
        {{"E", "DATA", "IGUAL", "15/03/2024", ""}, {2, 4}},
        {{"E", "DATA", "MENOR", "15/03/2024", ""}, {3}},
        {{"E", "DATA", "ENTRE", "14/03/2024", "15/03/2024"}, {2, 3, 4}},
        {{"E", "DATA", "IGUAL", today.constData(), ""}, {1}},
        {{"E", "SOMA", "MAIOR", "5", ""}, {2}},
        {{"E", "SOMA", "IGUAL", "2,5", ""}, {4}},
        {{"E", "SOMA", "MENOR IGUAL", "3", ""}, {3, 4}},
        {{"E", "SOMA", "NULO", "", ""}, {1}},
        {{"E", "CODIGO", "IGUAL", "00123", ""}, {1}},
        {{"E", "CODIGO", "IGUAL", "1.50", ""}, {2}},
        {{"E", "CODIGO", "INICIADO", "00", ""}, {1, 4}},
        {{"E", "CAMINHO", "CONTENDO", "C:\\TEMP", ""}, {1}},
        {{"E", "CAMINHO", "FINALIZADO", "TEMP\\", ""}, {2}},
        {{"E", "CAMINHO", "CONTENDO", ":\\", ""}, {1, 2}},
        {{"E", "CAMINHO", "INICIADO", "C:", ""}, {1, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 '%3'").arg(c.crit.campo, c.crit.operador, c.crit.valor1).toStdString());
        auto main = calculada();
        EXPECT_TRUE(filtra(*main, {c.crit}));
        EXPECT_EQ(ids(*main), c.expected);
    }
}

TEST_F(FiltroCalculado, ComputedColumnsRefuseWhatIsNoValueOfTheirType)
{
    auto main = calculada();
    // The calls run in order on one query. First the sum gets a non-number, then a date gets a
    // wildcard operator. Neither applies a filter, so all four rows stay.
    EXPECT_FALSE(filtra(*main, {{"E", "SOMA", "IGUAL", "abc", ""}}, mrOk,
                        [](ScriptedMessages &b) { b.expect(mtError, kErroCriterio, mbOK, mrOk); }));
    bool aborted = false;
    EXPECT_FALSE(filtra(*main, {{"E", "DATA", "INICIADO", "15/03/2024", ""}}, mrOk,
                        [](ScriptedMessages &b) { b.expect(mtError, kDataInvalida, mbOK, mrOk); }, &aborted));
    EXPECT_TRUE(aborted);
    EXPECT_EQ(ids(*main), QList<qint64>({1, 2, 3, 4}));

    // A filter that found nothing leaves the types as they were for the next one.
    ASSERT_TRUE(filtra(*main, {{"E", "SOMA", "IGUAL", "999", ""}}));
    ASSERT_TRUE(ids(*main).isEmpty());
    EXPECT_TRUE(filtra(*main, {{"E", "DATA", "IGUAL", "15/03/2024", ""}}));
    EXPECT_EQ(ids(*main), QList<qint64>({2, 4}));
}

TEST_F(FiltroFixture, CancelChangesNothing)
{
    auto main = mainQuery();
    ASSERT_TRUE(filtra(*main, {{"E", "NOME", "IGUAL", "ALFA", ""}}));
    const QStringList before = main->sql();
    // Cancel shows no box and returns false, and the earlier ALFA filter keeps both its text and
    // its result.
    EXPECT_FALSE(filtra(*main, {{"E", "NOME", "IGUAL", "BETA", ""}}, mrCancel));
    EXPECT_EQ(main->sql(), before);
    EXPECT_EQ(ids(*main), QList<qint64>({1}));
}

TEST_F(FiltroFixture, TheMainQuerysOwnParametersKeepTheirValues)
{
    auto main = std::make_unique<Query>();
    main->setSql({"select id, nome, valor, data", "from (select * from filtro_teste where id > :MINIMO)",
                  "/* Clausula WHERE */", "/* Clausula ORDER BY */", "order by id"});
    // MINIMO drops rows 1 and 2 inside the subquery, so VALOR > 20 keeps rows 3 and 4. Row 2
    // (20.5) would pass without it, which shows the parameter kept its value through the rewrite.
    main->paramByName("MINIMO").setAsInteger(2);
    main->open();
    ASSERT_TRUE(filtra(*main, {{"E", "VALOR", "MAIOR", "20", ""}}));
    EXPECT_EQ(ids(*main), QList<qint64>({3, 4}));
    EXPECT_EQ(main->paramByName("MINIMO").asInteger(), 2);
}

TEST_F(FiltroFixture, TypedValuesAreMatchedLiterallyAndChangeNoRow)
{
    // No stored name equals or contains any of these, and none holds a comma, so DENTRO also
    // matches nothing. Every case must return no rows.
    const char *values[] = {
        "' OR '1'='1",
        "x'; DELETE FROM filtro_teste; --",
        "ALFA' --",
        "/* */ OR 1=1 --",
        "1; DROP TABLE filtro_teste",
        "ALFA\" OR \"ID\" > \"0",
        ":MINIMO",
        "DELETE",
    };
    for (const char *v : values) {
        SCOPED_TRACE(v);
        for (const char *op : {"IGUAL", "CONTENDO", "DENTRO"}) {
            auto main = mainQuery();
            ASSERT_TRUE(filtra(*main, {{"E", "NOME", op, v, ""}}));
            EXPECT_TRUE(ids(*main).isEmpty()) << op;
        }
    }
    // A value holding quotes, a semicolon and a comment marker finds its row exactly.
    auto main = mainQuery();
    ASSERT_TRUE(filtra(*main, {{"E", "NOME", "IGUAL", "O'Brien; --x", ""}}));
    EXPECT_EQ(ids(*main), QList<qint64>({7}));
    // O'Brien; --x lies between O'Brien and O'Brien; --z because x sorts before z, so ENTRE finds
    // row 7.
    ASSERT_TRUE(filtra(*main, {{"E", "NOME", "ENTRE", "O'Brien", "O'Brien; --z"}}));
    EXPECT_EQ(ids(*main), QList<qint64>({7}));
    // The row count and row 1's untouched name check that only selects ran against the table.
    EXPECT_EQ(rowsInTable(), 7);
    EXPECT_EQ(db->selectValue("select nome from filtro_teste where id = 1").toString(), "ALFA");
}

TEST_F(FiltroFixture, CriteriaStayInTheDialogAfterFiltering)
{
    auto main = mainQuery();
    ScriptedMessages boxes;
    TF_FiltroGlobal2 dlg(nullptr);
    boxes.expectModal("TF_FiltroGlobal2", [&](QDialog *) {
        // These rows are appended but never posted. Both use OU, but the first connector is
        // dropped, so NOME = ALFA OR NOME = BETA gives rows 1 and 2.
        for (const char *nome : {"ALFA", "BETA"}) {
            dlg.Q_Criterio->append();
            dlg.Q_Criterio->fieldByName("CONECTOR").setAsString("OU");
            dlg.Q_Criterio->fieldByName("CAMPO").setAsString("NOME");
            dlg.Q_Criterio->fieldByName("VALOR1").setAsString(nome);
        }
        dlg.ui->B_OK1->click();   // the row still being edited is posted
    });
    dlg.Filtro(main.get());
    EXPECT_TRUE(dlg.OK);
    EXPECT_EQ(ids(*main), QList<qint64>({1, 2}));
    ASSERT_EQ(dlg.Q_Criterio->recordCount(), 2);
    EXPECT_EQ(dlg.Q_Criterio->state(), data::DataSetState::Browse);
    EXPECT_EQ(dlg.Q_Criterio->recNo(), 2) << "the current row stays where the user left it";
    dlg.Q_Criterio->first();
    // OPERADOR was never set in the script, so IGUAL here is the value a new row starts with.
    EXPECT_EQ(dlg.Q_Criterio->fieldByName("OPERADOR").asString(), "IGUAL") << "default of a new row";
}

// ---------------------------------------------------------------------------------------
// The dialog's controls

TEST_F(FiltroFixture, DesignOfTheDialog)
{
    TF_FiltroGlobal2 dlg(nullptr);
    EXPECT_EQ(dlg.windowTitle(), "Filtro");
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize()) << "single fixed border";
    EXPECT_EQ(dlg.ui->B_OK1->text(), "&OK");
    EXPECT_EQ(dlg.ui->B_Cancela1->text(), "&Cancela");
    EXPECT_EQ(dlg.ui->Label1->text(), QString::fromUtf8("Critério de Seleção"));
    EXPECT_EQ(dlg.ui->Label2->text(), "Campo");
    EXPECT_EQ(dlg.ui->Label3->text(), "Operador");
    EXPECT_EQ(dlg.ui->Label4->text(), "Valor");
    QStringList connectors, operators;
    for (int i = 0; i < dlg.ui->DBComboBox3->count(); ++i)
        connectors << dlg.ui->DBComboBox3->itemText(i);
    for (int i = 0; i < dlg.ui->DBComboBox2->count(); ++i)
        operators << dlg.ui->DBComboBox2->itemText(i);
    EXPECT_EQ(connectors, QStringList({"E", "OU"}));
    EXPECT_EQ(operators, QStringList({"CONTENDO", "DENTRO", "DIFERENTE", "ENTRE", "FINALIZADO", "IGUAL",
                                      "INICIADO", "MAIOR", "MAIOR IGUAL", "MENOR", "MENOR IGUAL", "NULO"}));
    // The combo boxes are not editable, so only the listed connectors and operators can be chosen.
    for (QComboBox *c : {dlg.ui->DBComboBox1, dlg.ui->DBComboBox2, dlg.ui->DBComboBox3})
        EXPECT_FALSE(c->isEditable()) << "pick-only";
    // The pattern allows one digit, so exactly eight panels named DBCtrlGrid1Panel plus a digit
    // must exist.
    EXPECT_EQ(dlg.ui->DBCtrlGrid1->findChildren<QFrame *>(QRegularExpression("^DBCtrlGrid1Panel\\d$")).size(), 8);
    for (const char *name : {"B_OK1", "B_Cancela1", "DBNavigator1", "DBCtrlGrid1", "DBEdit1", "DBEdit2", "DBComboBox1",
                             "DBComboBox2", "DBComboBox3"})
        EXPECT_TRUE(dlg.findChild<QWidget *>(name)) << name;
}

TEST_F(FiltroFixture, TheUserBuildsACriterionWithTheControls)
{
    auto main = mainQuery();
    ScriptedMessages boxes;
    TF_FiltroGlobal2 dlg(nullptr);
    boxes.expectModal("TF_FiltroGlobal2", [&](QDialog *) {
        // A new row takes its defaults: E, IGUAL and the main query's first field.
        dlg.ui->NavInsert->click();
        ASSERT_EQ(dlg.Q_Criterio->recordCount(), 1);
        EXPECT_EQ(dlg.Q_Criterio->fieldByName("CONECTOR").asString(), "E");
        EXPECT_EQ(dlg.Q_Criterio->fieldByName("OPERADOR").asString(), "IGUAL");
        EXPECT_EQ(dlg.Q_Criterio->fieldByName("CAMPO").asString(), "ID");
        EXPECT_EQ(dlg.ui->DBComboBox1->currentText(), "ID");
        EXPECT_EQ(dlg.ui->DBComboBox2->currentText(), "IGUAL");
        EXPECT_TRUE(dlg.ui->DBEdit1->isVisible());

        // The controls write through to the current row: the two combo boxes set CAMPO and
        // OPERADOR, and the typed keys become VALOR1. CONTENDO LFA then finds ALFA (1) and
        // ALFABETO (6).
        dlg.ui->DBComboBox1->setCurrentIndex(dlg.ui->DBComboBox1->findText("NOME"));
        dlg.ui->DBComboBox2->setCurrentIndex(dlg.ui->DBComboBox2->findText("CONTENDO"));
        dlg.ui->DBEdit1->setFocus();
        QTest::keyClicks(dlg.ui->DBEdit1, "LFA");
        // A second row, then deleted again without a question.
        dlg.ui->NavInsert->click();
        ASSERT_EQ(dlg.Q_Criterio->recordCount(), 2);
        // The delete goes through without any scripted box, and the first row is current again
        // afterwards, as the checks after Filtro show.
        dlg.ui->NavDelete->click();
        EXPECT_EQ(dlg.Q_Criterio->recordCount(), 1);
        dlg.ui->B_OK1->click();
    });
    dlg.Filtro(main.get());
    EXPECT_TRUE(dlg.OK);
    EXPECT_EQ(ids(*main), QList<qint64>({1, 6}));
    EXPECT_EQ(dlg.Q_Criterio->fieldByName("CAMPO").asString(), "NOME");
    EXPECT_EQ(dlg.Q_Criterio->fieldByName("VALOR1").asString(), "LFA");
}

TEST_F(FiltroFixture, OperatorChoiceEmptiesTheValuesItDoesNotUse)
{
    struct Case { const char *op; const char *valor1; const char *valor2; };
    // Expected values after switching: NULO empties both, IGUAL and DENTRO keep only the first,
    // and ENTRE keeps both.
    const Case cases[] = {
        {"NULO", "", ""},
        {"IGUAL", "A", ""},
        {"DENTRO", "A", ""},
        {"ENTRE", "A", "B"},
    };
    auto main = mainQuery();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.op);
        ScriptedMessages boxes;
        TF_FiltroGlobal2 dlg(nullptr);
        boxes.expectModal("TF_FiltroGlobal2", [&](QDialog *) {
            dlg.ui->NavInsert->click();
            // The row starts from another operator, with both values.
            const bool entre = QString(c.op) == "ENTRE";
            dlg.Q_Criterio->fieldByName("OPERADOR").setAsString(entre ? "IGUAL" : "ENTRE");
            dlg.Q_Criterio->fieldByName("VALOR1").setAsString("A");
            dlg.Q_Criterio->fieldByName("VALOR2").setAsString("B");
            dlg.Q_Criterio->post();
            dlg.ui->DBComboBox2->setCurrentIndex(dlg.ui->DBComboBox2->findText(c.op));
            EXPECT_EQ(dlg.Q_Criterio->fieldByName("OPERADOR").asString(), c.op);
            EXPECT_EQ(dlg.Q_Criterio->fieldByName("VALOR1").asString(), c.valor1);
            EXPECT_EQ(dlg.Q_Criterio->fieldByName("VALOR2").asString(), c.valor2);
            EXPECT_EQ(dlg.ui->DBEdit1->text(), c.valor1);
            EXPECT_EQ(dlg.ui->DBEdit2->text(), c.valor2);

            // The value boxes: the first is closed for NULO, the second open for ENTRE only.
            QTest::mouseClick(dlg.ui->DBEdit1, Qt::LeftButton);
            const bool nulo = QString(c.op) == "NULO";
            // A read-only box shows the forbidden cursor, and an editable one the text cursor.
            EXPECT_EQ(dlg.ui->DBEdit1->isReadOnly(), nulo);
            EXPECT_EQ(dlg.ui->DBEdit1->cursor().shape(), nulo ? Qt::ForbiddenCursor : Qt::IBeamCursor);
            QTest::mouseClick(dlg.ui->DBEdit2, Qt::LeftButton);
            EXPECT_EQ(dlg.ui->DBEdit2->isReadOnly(), !entre);
            EXPECT_EQ(dlg.ui->DBEdit2->cursor().shape(), entre ? Qt::IBeamCursor : Qt::ForbiddenCursor);
        }, mrCancel);
        dlg.Filtro(main.get());
        EXPECT_FALSE(dlg.OK);
    }
}

TEST_F(FiltroFixture, TheControlGridShowsEightRowsAndFollowsTheCurrentRow)
{
    auto main = mainQuery();
    ScriptedMessages boxes;
    TF_FiltroGlobal2 dlg(nullptr);
    boxes.expectModal("TF_FiltroGlobal2", [&](QDialog *) {
        // Ten rows on eight panels. With the last row current the grid scrolls so that it shows:
        // top row 10 - 8 = 2 (from zero), which is also the scroll bar's maximum.
        for (int i = 1; i <= 10; ++i) {
            dlg.Q_Criterio->append();
            dlg.Q_Criterio->fieldByName("CAMPO").setAsString("NOME");
            dlg.Q_Criterio->fieldByName("VALOR1").setAsString(QStringLiteral("V%1").arg(i));
            dlg.Q_Criterio->post();
        }
        // The last row is current: rows 3 to 10 are in view.
        EXPECT_EQ(dlg.topRow(), 2);
        EXPECT_EQ(dlg.ui->DBCtrlGrid1ScrollBar->maximum(), 2);
        // Panel1 is the top visible panel, so with top row 2 it shows record 3, V3.
        auto *cell = dlg.ui->DBCtrlGrid1->findChild<QLabel *>("DBCtrlGrid1Panel1VALOR1");
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->text(), "V3");
        // A click on a panel makes its row current; the editors move there.
        QTest::mouseClick(cell, Qt::LeftButton);
        EXPECT_EQ(dlg.Q_Criterio->recNo(), 3);
        EXPECT_EQ(dlg.ui->DBEdit1->text(), "V3");
        EXPECT_EQ(dlg.ui->DBEdit1->geometry().center().y(),
                  dlg.ui->DBCtrlGrid1->findChild<QFrame *>("DBCtrlGrid1Panel1")->geometry().center().y());
        // Moving to the first record scrolls the grid back to the top.
        dlg.Q_Criterio->first();
        EXPECT_EQ(dlg.topRow(), 0);
    }, mrCancel);
    dlg.Filtro(main.get());
}

} // namespace
