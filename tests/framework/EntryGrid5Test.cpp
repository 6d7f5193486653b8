// The browse-window base on the suite database: rights and the button rule, shortcuts,
// Enter, re-sorting by a grid column, the filter dialog hand-over and the listing hook.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "tests/support/DataBaseFixture.h"
#include "tests/support/GuiTestSupport.h"
#include "platform/data/Database.h"
#include "platform/data/DataSource.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "framework/C_EntryGrid5.h"
#include "framework/C_FiltroGlobal2.h"
#include "framework/U_Preview.h"
#include "tests/framework/ListingTexts.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportViewer.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/data/DataGrid.h"
#include "platform/ui/data/DbEdit.h"
#include "ui_C_EntryGrid5.h"
#include "ui_C_FiltroGlobal2.h"
#include "ui_U_Preview.h"

using namespace zerva;
using namespace zerva::ui;
using zerva::data::Query;
using zerva::test::pressKey;
using zerva::test::ScriptedMessages;
using zerva::test::showActive;
using zerva::test::DataBaseFixture;

namespace {

// Marker line that re-sorting inserts after the query head when the SQL has none; the tests expect
// exactly one of it in the SQL after any number of title clicks.
const QString kWhere = QStringLiteral("/* Clausula WHERE */");
// Marker line that re-sorting places after the WHERE marker; everything after it is replaced by a
// single ORDER BY line, so an earlier "order by id" is dropped.
const QString kOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// A browse window as the screens make them: SQL of its own, a data-aware edit, a plain
// edit, a plain grid and a table view under the strip; handlers that note their calls.
class TF_Itens : public TF_EntryGrid5 {
public:
    // The default SQL has neither marker, so the first title click must add both; the re-sorting
    // cases pass their own SQL lists here instead.
    explicit TF_Itens(const QStringList &sql = {QStringLiteral("select id, nome, valor"),
                                                QStringLiteral("from eg_item")})
        : TF_EntryGrid5(nullptr, Inherited{})
    {
        setObjectName("F_Itens");
        setWindowTitle("Itens");
        // The SQL is set before the controls are wired to DS_MainTable and before FormCreate, so
        // the query text is already in place when the base set-up runs.
        MainTable->setSql(sql);

        auto *client = new QWidget(this);
        auto *layout = new QVBoxLayout(client);
        EditNome = new DbEdit(client);
        EditNome->setObjectName("EditNome");
        EditNome->setDataSource(DS_MainTable);
        EditNome->setDataField("NOME");
        Edit2 = new QLineEdit(client);
        Edit2->setObjectName("Edit2");
        DBGrid1 = new DataGrid(client);
        DBGrid1->setObjectName("DBGrid1");
        // Only DBGrid1 is marked as a plain grid; cxGrid1 keeps the default kind, so the Enter
        // test can show that it is left like any other control instead of moving between columns.
        setControlKind(DBGrid1, ControlKind::PlainGrid);
        cxGrid1 = new DataGrid(client);
        cxGrid1->setObjectName("cxGrid1");
        // Both grids get the same three columns in the query's order, so column index 1 is NOME
        // and index 2 is VALOR in the sorting tests.
        for (DataGrid *g : {DBGrid1, cxGrid1}) {
            g->addColumn("ID", "Id", 40);
            g->addColumn("NOME", "Nome", 120);
            g->addColumn("VALOR", "Valor", 60);
            g->setDataSource(DS_MainTable);
        }
        // Layout order is also tab order: Enter in EditNome is expected to land on Edit2, the next
        // widget added.
        for (QWidget *w : {static_cast<QWidget *>(EditNome), static_cast<QWidget *>(Edit2),
                           static_cast<QWidget *>(DBGrid1), static_cast<QWidget *>(cxGrid1)})
            layout->addWidget(w);
        addToClientArea(client);
        // Runs after the client area holds all four controls and the SQL is set.
        FormCreate(this);
    }

    // Records the show in steps before delegating, so tests can check that the show handler ran
    // exactly once per window.
    void FormShow(QObject *Sender) override
    {
        steps << "show";
        TF_EntryGrid5::FormShow(Sender);
    }
    // These three handlers only note the click and do not call the base, so shortcut and menu
    // tests see the dispatch without opening any entry screen.
    void B_NovoClick(QObject *) override { clicks << "Novo"; }
    void B_AlteraClick(QObject *) override { clicks << "Altera"; }
    void B_ExcluiClick(QObject *) override { clicks << "Exclui"; }
    // With realFilter false only the click is noted; the filter tests set it to true so the base
    // opens the filter dialog.
    void B_FiltroClick(QObject *Sender) override
    {
        clicks << "Filtro";
        if (realFilter)
            TF_EntryGrid5::B_FiltroClick(Sender);
    }
    // Notes the click and still runs the base print, so the listing hook is reached and the click
    // count grows on every print.
    void B_PrintClick(QObject *Sender) override
    {
        clicks << "Print";
        TF_EntryGrid5::B_PrintClick(Sender);
    }
    // Delegates to the base, which closes the window; the key and menu tests check that the window
    // is no longer visible afterwards.
    void B_SairClick(QObject *Sender) override
    {
        clicks << "Sair";
        TF_EntryGrid5::B_SairClick(Sender);
    }

    DbEdit *EditNome;
    QLineEdit *Edit2;
    DataGrid *DBGrid1;
    DataGrid *cxGrid1;
    QStringList steps;
    QStringList clicks;
    // Off by default so that Ctrl+F and Filtro1Click in the dispatch tests do not open a modal
    // dialog that nothing has scripted.
    bool realFilter = false;
};

// Each test gets the eg_item table and the current database user, and its screen number is set
// before any window is created.
class EntryGrid5 : public DataBaseFixture {
protected:
    void SetUp() override
    {
        DataBaseFixture::SetUp();
        db->execute(QStringLiteral("create table eg_item (id numeric primary key, nome varchar(40), valor numeric)"));
        // The user name read here becomes the USUARIO of the rights rows written by forbid.
        user = db->selectValue(QStringLiteral("select user \"USER\" from dual")).toString();
        // The screen number set here is the same TELA value forbid writes, so the rights rows
        // apply to windows opened in this test.
        db->execute(QStringLiteral("BEGIN ZERVA.PKG_ZERVA.SET_TELA(7386); END;"));
    }
    void TearDown() override
    {
        DataBaseFixture::TearDown();
    }

    // Three rows whose orders differ by column: by ID 1,2,3; by NOME BOI(1), NOVILHO(3), VACA(2);
    // by VALOR VACA 10, NOVILHO 20, BOI 30.
    void addItems()
    {
        const struct { int id; const char *nome; int valor; } items[] = {
            {1, "BOI", 30}, {2, "VACA", 10}, {3, "NOVILHO", 20},
        };
        for (const auto &i : items)
            db->execute(QStringLiteral("insert into eg_item (id, nome, valor) values (:I, :N, :V)"),
                        {{"I", i.id}, {"N", QString::fromLatin1(i.nome)}, {"V", i.valor}});
    }
    // Writes one rights row for the current user with each flag stored as 0 or 1; tests clear
    // PERMISSAO_TELA first when they need a clean state.
    void forbid(bool insert, bool update, bool del)
    {
        db->execute(QStringLiteral("insert into ZERVA.PERMISSAO_TELA (USUARIO, TELA, NO_INSERT, NO_UPDATE, NO_DELETE) "
                                   "values (:U, 7386, :I, :A, :D)"),
                    {{"U", user}, {"I", int(insert)}, {"A", int(update)}, {"D", int(del)}});
    }
    // Reads one field from every row and then rewinds to the first row, so the current record the
    // window shows is the first row again.
    static QStringList column(Query *q, const QString &field)
    {
        QStringList out;
        q->first();
        while (!q->eof()) {
            out << q->fieldByName(field).asString();
            q->next();
        }
        q->first();
        return out;
    }

    QString user;
    // Every box must be scripted: an error caught by the guard fails the test.
    ScriptedMessages boxes;
};

// --- rights and the button rule -------------------------------------------------------

TEST_F(EntryGrid5, ButtonsFollowTheRightsAndWhetherThereAreRows)
{
    // The expected values encode the rule: Novo follows only the insert right; Altera, Exclui and
    // Print also need rows, and Exclui needs the delete right too. For example, "delete forbidden,
    // rows" gives Novo, Altera and Print enabled and Exclui disabled.
    struct Case {
        const char *name;
        bool noInsert, noUpdate, noDelete, rows;
        bool novo, altera, exclui, print;
    };
    const Case cases[] = {
        {"all allowed, empty", false, false, false, false, true, false, false, false},
        {"all allowed, rows", false, false, false, true, true, true, true, true},
        {"insert forbidden, empty", true, false, false, false, false, false, false, false},
        {"insert forbidden, rows", true, false, false, true, false, true, true, true},
        {"delete forbidden, rows", false, false, true, true, true, true, false, true},
        {"delete forbidden, empty", false, false, true, false, true, false, false, false},
        {"update forbidden does not enter the rule", false, true, false, true, true, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Rights and rows are cleared for every case so that no case inherits the previous case's
        // rights row or items.
        db->execute("delete from ZERVA.PERMISSAO_TELA");
        db->execute("delete from eg_item");
        forbid(c.noInsert, c.noUpdate, c.noDelete);
        if (c.rows)
            addItems();
        // A fresh window per case, so rights and rows are read again when it is shown.
        TF_Itens w;
        ASSERT_TRUE(showActive(&w));
        EXPECT_EQ(w.steps, QStringList{"show"});
        EXPECT_TRUE(w.MainTable->active());
        EXPECT_EQ(w.noInsert(), c.noInsert);
        EXPECT_EQ(w.noUpdate(), c.noUpdate);
        EXPECT_EQ(w.noDelete(), c.noDelete);
        EXPECT_EQ(w.B_Novo->isEnabled(), c.novo);
        EXPECT_EQ(w.B_Altera->isEnabled(), c.altera);
        EXPECT_EQ(w.B_Exclui->isEnabled(), c.exclui);
        EXPECT_EQ(w.B_Print->isEnabled(), c.print);
        // Each menu item must match its button, whatever the rights and rows.
        EXPECT_EQ(w.Novo1->isEnabled(), c.novo);
        EXPECT_EQ(w.Altera1->isEnabled(), c.altera);
        EXPECT_EQ(w.Exclui1->isEnabled(), c.exclui);
        EXPECT_EQ(w.Imprime1->isEnabled(), c.print);
        // Locate, filter and close are never switched.
        EXPECT_TRUE(w.B_Localiza->isEnabled());
        EXPECT_TRUE(w.B_Filtro->isEnabled());
        EXPECT_TRUE(w.B_Sair->isEnabled());
        // The search button sits in the strip but stays hidden to the window.
        EXPECT_FALSE(w.ui->B_Pesquisa_Principal->isVisibleTo(&w));
    }
}

TEST_F(EntryGrid5, AModalRunClosedWhileTheWindowIsStillShowingEnds)
{
    // The show lets waiting events run; a close among them (the close box, Esc, an
    // unattended close) must still end the modal run instead of leaving it waiting hidden.
    TF_Itens w;
    // Queued at zero delay before exec, so the close is delivered while exec is still showing the
    // window.
    QTimer::singleShot(0, &w, [&w] { w.close(); });
    bool stuck = false;
    // Watchdog after five seconds: if the window is hidden but exec has not returned, it flags the
    // hang and ends the run so the test fails instead of waiting forever.
    QTimer::singleShot(5000, &w, [&] {
        if (w.isHidden()) {
            stuck = true;
            w.show();     // a hidden dialog's reject() would not reach the loop
            w.reject();
        }
    });
    // QDialog::exec returns Rejected when the run ends through close or reject; the watchdog's
    // reject would also give Rejected, which is why stuck is checked separately.
    const int result = w.exec();
    EXPECT_FALSE(stuck) << "the modal run went on with the window hidden";
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(w.steps, QStringList{"show"});
    EXPECT_TRUE(w.isHidden());
}

TEST_F(EntryGrid5, TheRuleRunsAgainAfterPostDeleteAndOpen)
{
    TF_Itens w;
    ASSERT_TRUE(showActive(&w));
    // The table is empty in this test, so the rule starts with Altera disabled.
    ASSERT_FALSE(w.B_Altera->isEnabled());

    // Appending and posting a row in the window's own query must rerun the rule without any extra
    // call.
    w.MainTable->append();
    w.MainTable->fieldByName("ID").setValue(9);
    w.MainTable->fieldByName("NOME").setValue("GARROTE");
    w.MainTable->post();
    EXPECT_TRUE(w.B_Altera->isEnabled());
    EXPECT_TRUE(w.Exclui1->isEnabled());
    EXPECT_TRUE(w.B_Print->isEnabled());

    // Deleting the only row brings the count back to zero, so the buttons that need rows turn off
    // again.
    w.MainTable->deleteRecord();
    EXPECT_FALSE(w.B_Altera->isEnabled());
    EXPECT_FALSE(w.Exclui1->isEnabled());
    EXPECT_FALSE(w.B_Print->isEnabled());

    // The rows are inserted in the database directly; only the close and reopen of MainTable makes
    // the window see them and rerun the rule.
    addItems();
    w.MainTable->close();
    w.MainTable->open();
    EXPECT_TRUE(w.B_Altera->isEnabled());

    // A hidden button is left as it is; its menu item follows it.
    w.B_Print->setVisible(false);
    w.B_Print->setEnabled(false);
    // Called directly after hiding and disabling B_Print by hand; even though there are rows, it
    // must not switch the hidden button back on.
    w.Ativa_Desativa_Botoes();
    // isEnabledTo is used because a hidden button's own enabled state is what is checked, not its
    // visibility.
    EXPECT_FALSE(w.B_Print->isEnabledTo(&w));
    EXPECT_FALSE(w.Imprime1->isEnabled());
}

// --- keys ------------------------------------------------------------------------------

TEST_F(EntryGrid5, ShortcutsClickTheButtonsAndDisabledOnesDoNothing)
{
    addItems();
    // The key combinations are the same shortcuts that the popup menu items carry in
    // ToolStripOrderAndShortcuts.
    struct Case { Qt::Key key; Qt::KeyboardModifiers mods; const char *click; };
    const Case cases[] = {
        {Qt::Key_Insert, Qt::NoModifier, "Novo"},
        {Qt::Key_Return, Qt::AltModifier, "Altera"},
        {Qt::Key_Delete, Qt::ControlModifier, "Exclui"},
        {Qt::Key_F, Qt::ControlModifier, "Filtro"},
        {Qt::Key_P, Qt::ControlModifier, "Print"},
        {Qt::Key_F4, Qt::AltModifier, "Sair"},
    };
    TF_Itens w;
    ASSERT_TRUE(showActive(&w));
    // The Alt+F4 case is last on purpose, since it closes the window that the earlier keys are
    // sent to.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.click);
        w.clicks.clear();
        // Keys go to Edit2, a plain line edit, so the shortcuts are shown to act from a control
        // that is not one of the data controls.
        ASSERT_TRUE(pressKey(w.Edit2, c.key, c.mods));
        EXPECT_EQ(w.clicks, QStringList{QString::fromLatin1(c.click)});
    }
    EXPECT_FALSE(w.isVisible()) << "Alt+F4 closed the window through B_Sair";
    // After the window closes, the criteria query is no longer open.
    EXPECT_FALSE(w.Q_Criterio_Filtro2->active()) << "closing forgets the criteria";

    // Rights that forbid (rows there): the items are disabled and the keys do not click.
    forbid(true, false, true);
    // A second window opened after forbid, with addItems' rows still there, so only the rights can
    // switch Novo and Exclui off.
    TF_Itens restricted;
    ASSERT_TRUE(showActive(&restricted));
    // Altera is on, which shows the window has rows; the next two keys fail only because of the
    // rights.
    ASSERT_TRUE(restricted.B_Altera->isEnabled());
    ASSERT_TRUE(pressKey(restricted.Edit2, Qt::Key_Insert));
    ASSERT_TRUE(pressKey(restricted.Edit2, Qt::Key_Delete, Qt::ControlModifier));
    EXPECT_TRUE(restricted.clicks.isEmpty()) << restricted.clicks.join(",").toStdString();
}

TEST_F(EntryGrid5, TheMenuHandlersCalledByCodeClickTheirButtons)
{
    addItems();
    // Pointer to member on the base type, so the base menu handlers are called and reach the
    // overrides through the buttons.
    struct Case { void (TF_EntryGrid5::*handler)(QObject *); const char *click; };
    const Case cases[] = {
        {&TF_EntryGrid5::Novo1Click, "Novo"},       {&TF_EntryGrid5::Altera1Click, "Altera"},
        {&TF_EntryGrid5::Exclui1Click, "Exclui"},   {&TF_EntryGrid5::Filtro1Click, "Filtro"},
        {&TF_EntryGrid5::Imprime1Click, "Print"},   {&TF_EntryGrid5::Sair1Click, "Sair"},
    };
    TF_Itens w;
    ASSERT_TRUE(showActive(&w));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.click);
        w.clicks.clear();
        (w.*c.handler)(nullptr);
        EXPECT_EQ(w.clicks, QStringList{QString::fromLatin1(c.click)});
    }
    EXPECT_FALSE(w.isVisible()) << "Sair1Click closed the window through B_Sair";
}

TEST_F(EntryGrid5, EnterMovesToTheNextControlOrTheNextColumnOfAPlainGrid)
{
    addItems();
    TF_Itens w;
    ASSERT_TRUE(showActive(&w));
    // EditNome shows the first row's NOME, BOI; Enter must move focus on without changing that
    // text.
    ASSERT_TRUE(pressKey(w.EditNome, Qt::Key_Return));
    EXPECT_EQ(w.focusWidget(), w.Edit2);
    EXPECT_EQ(w.EditNome->text(), "BOI") << "Enter inserts nothing";

    // Column 2 is the last of the three, so the next Enter wraps to column 0 and keeps focus in
    // the grid; the one after moves to column 1.
    w.DBGrid1->setFocusedColumn(2);
    ASSERT_TRUE(pressKey(w.DBGrid1, Qt::Key_Return));
    EXPECT_EQ(w.DBGrid1->focusedColumn(), 0) << "from the last column to the first";
    EXPECT_EQ(w.focusWidget(), w.DBGrid1);
    ASSERT_TRUE(pressKey(w.DBGrid1, Qt::Key_Return));
    EXPECT_EQ(w.DBGrid1->focusedColumn(), 1);

    // A table view is not a plain grid: Enter leaves it like any other control.
    ASSERT_TRUE(pressKey(w.cxGrid1, Qt::Key_Return));
    // Only focus leaving cxGrid1 is checked, not which control receives it.
    EXPECT_NE(w.focusWidget(), w.cxGrid1);
}

TEST_F(EntryGrid5, LocateFinishesTheEntryBeingTyped)
{
    addItems();
    TF_Itens w;
    ASSERT_TRUE(showActive(&w));
    w.EditNome->setFocus();
    w.EditNome->selectAll();
    // Text typed over the selected BOI is held by the edit and not yet written into the record,
    // which the following assertion confirms.
    QTest::keyClicks(w.EditNome, "TOURO");
    ASSERT_EQ(w.MainTable->fieldByName("NOME").asString(), "BOI") << "not written while typing";
    // Locate must first finish the edit in progress: the typed text reaches the field and focus
    // leaves the edit.
    w.B_Localiza->click();
    EXPECT_EQ(w.MainTable->fieldByName("NOME").asString(), "TOURO");
    EXPECT_FALSE(w.EditNome->hasFocus());
}

// --- re-sorting --------------------------------------------------------------------------

TEST_F(EntryGrid5, TitleClickSortsByTheLastColumnClickedWithOneMarkerEach)
{
    addItems();
    struct Case {
        const char *name;
        QStringList sql;
        QStringList expectedHead;   // before the ORDER BY marker
        QString lastByNome;         // ID of the last row by NOME
        QStringList byValor;
    };
    // Worked case two: MINIMO 15 keeps BOI 30 and NOVILHO 20; by NOME that is BOI then NOVILHO, so
    // the last ID is 3, and by VALOR it is 20, 30. Case three expects the existing "order by id"
    // to be cut away at the ORDER BY marker.
    const Case cases[] = {
        {"no markers",
         {"select id, nome, valor", "from eg_item"},
         {"select id, nome, valor", "from eg_item", kWhere},
         "2", {"10", "20", "30"}},
        {"WHERE marker with a condition and a parameter",
         {"select id, nome, valor", "from eg_item", kWhere, "where valor >= :MINIMO"},
         {"select id, nome, valor", "from eg_item", kWhere, "where valor >= :MINIMO"},
         "3", {"20", "30"}},
        {"an ORDER BY part already",
         {"select id, nome, valor", "from eg_item", kWhere, kOrderBy, "order by id"},
         {"select id, nome, valor", "from eg_item", kWhere},
         "2", {"10", "20", "30"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TF_Itens w(c.sql);
        // Only the second case's SQL has the MINIMO parameter; it is set before showing so the
        // first open already uses it.
        if (data::Param *p = w.MainTable->findParam("MINIMO"))
            p->setValue(15);
        ASSERT_TRUE(showActive(&w));
        // Column index 1 of DBGrid1 is NOME, so the last SQL line becomes the quoted field name.
        w.CliqueTitulo(w.DBGrid1, 1);
        EXPECT_EQ(w.MainTable->sql().last(), "ORDER BY \"NOME\"");
        EXPECT_EQ(column(w.MainTable, "ID").last(), c.lastByNome);
        w.CliqueTitulo(w.DBGrid1, 2);
        // The second click replaces the NOME line instead of adding a sort key, leaving one marker
        // of each kind and a single ORDER BY line.
        EXPECT_EQ(w.MainTable->sql(), c.expectedHead + QStringList({kOrderBy, "ORDER BY \"VALOR\""}));
        EXPECT_TRUE(w.MainTable->active());
        EXPECT_EQ(column(w.MainTable, "VALOR"), c.byValor);
        // The wait cursor set during reopening must be gone after every click.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(EntryGrid5, TitleClickQuotesTheFieldNameAndRestoresTheCursorOnFailure)
{
    addItems();
    // The query names the NOME column with an alias that holds a double quote, so the sort line
    // must quote it with the inner quote doubled.
    TF_Itens w({"select id, nome \"A\"\"B\", valor", "from eg_item"});
    ASSERT_TRUE(showActive(&w));
    // The grid column's field name is set to the alias itself; the ORDER BY line is built from
    // this name, which gives "A""B" here.
    w.DBGrid1->column(1).fieldName = "A\"B";
    w.CliqueTitulo(w.DBGrid1, 1);
    EXPECT_EQ(w.MainTable->sql().last(), "ORDER BY \"A\"\"B\"");
    // Sorting by the aliased NOME puts BOI first, whose ID is 1.
    EXPECT_EQ(column(w.MainTable, "ID").first(), "1");

    // A statement the database refuses: the error reaches the caller, the changed text
    // stays, the cursor is back.
    w.MainTable->setSql({"select id, nome, valor", "from eg_nada"});
    // The database error is not caught by the title click; it reaches the caller.
    EXPECT_THROW(w.CliqueTitulo(w.DBGrid1, 2), zerva::EDatabaseError);
    // The markers and the sort line are added to the new text before the reopen fails, and they
    // are not rolled back.
    EXPECT_EQ(w.MainTable->sql(), QStringList({"select id, nome, valor", "from eg_nada", kWhere, kOrderBy,
                                               "ORDER BY \"VALOR\""}));
    // After the failure the query stays closed, and the override cursor must still be cleared.
    EXPECT_FALSE(w.MainTable->active());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(EntryGrid5, ViewTitleClickTogglesTheDirectionOfTheFocusedColumn)
{
    addItems();
    TF_Itens w;
    ASSERT_TRUE(showActive(&w));
    // Focus on column 2 (VALOR) decides which column is sorted; the column argument passed below
    // is 0.
    w.cxGrid1->setFocusedColumn(2);
    struct Step { const char *line; const char *firstId; SortOrder mark; };
    // VALOR ascending starts with VACA 10 (ID 2), descending with BOI 30 (ID 1); a third click
    // goes back to ascending.
    const Step steps[] = {
        {"ORDER BY \"VALOR\" ASC", "2", SortOrder::Ascending},
        {"ORDER BY \"VALOR\" DESC", "1", SortOrder::Descending},
        {"ORDER BY \"VALOR\" ASC", "2", SortOrder::Ascending},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.line);
        // The column argument is not what decides: the focused column is.
        w.CliqueTituloCxGrid(w.cxGrid1, 0);
        EXPECT_EQ(w.MainTable->sql().last(), s.line);
        EXPECT_EQ(w.MainTable->sql().count(kOrderBy), 1);
        EXPECT_EQ(w.MainTable->sql().count(kWhere), 1);
        EXPECT_EQ(column(w.MainTable, "ID").first(), s.firstId);
        // The sort marker on the grid column follows the direction written into the SQL.
        EXPECT_EQ(w.cxGrid1->column(2).sortOrder, s.mark);
    }
    // Another column starts ascending again, and the old one loses its mark.
    w.cxGrid1->setFocusedColumn(1);
    // A different focused column starts again at ascending and clears the marker of the column
    // sorted before.
    w.CliqueTituloCxGrid(w.cxGrid1, 1);
    EXPECT_EQ(w.MainTable->sql().last(), "ORDER BY \"NOME\" ASC");
    EXPECT_EQ(w.cxGrid1->column(2).sortOrder, SortOrder::None);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// --- criteria and the filter dialog ------------------------------------------------------

void addCriterion(Query *q, const QVariantList &values)
{
    q->append();
    for (int i = 0; i < values.size(); ++i)
        q->field(i).setValue(values.at(i));
    q->post();
}

// Reads every field of every row by position; unlike column, it leaves the query at its end
// without rewinding.
QList<QVariantList> rowsOf(Query *q)
{
    QList<QVariantList> out;
    q->first();
    while (!q->eof()) {
        QVariantList row;
        for (int i = 0; i < q->fieldCount(); ++i)
            row << q->field(i).value();
        out << row;
        q->next();
    }
    return out;
}

TEST_F(EntryGrid5, CriteriaHaveFiveTextColumnsAndCopyByPosition)
{
    TF_Itens w;
    ASSERT_TRUE(showActive(&w));
    Query *criterio = w.Q_Criterio_Filtro2;
    ASSERT_TRUE(criterio->active());
    // The criteria query has these five columns in this order; copies and comparisons depend on
    // the positions.
    EXPECT_EQ(criterio->fieldNames(), QStringList({"CONECTOR", "CAMPO", "OPERADOR", "VALOR1", "VALOR2"}));
    EXPECT_EQ(criterio->recordCount(), 0);

    // Another query of the same shape, with a row that the copy must drop.
    Query other;
    // Same SQL and same update object as the window's criteria query, so both have the same shape
    // and can post in cached mode.
    other.setSql(criterio->sql());
    other.setCachedUpdates(true);
    other.setUpdateObject(w.Upd_Criterio);
    other.open();
    // The row that the copy must drop: after it, other must hold exactly the two source rows.
    addCriterion(&other, {"E", "ANTIGO", "IGUAL", "1", QVariant()});

    addCriterion(criterio, {"E", "NOME", "IGUAL", "BOI", QVariant()});
    addCriterion(criterio, {"OU", "VALOR", "ENTRE", "10", "20"});
    // The first argument is the destination: other receives the rows of criterio and loses its
    // own.
    w.CopiaCriterios(&other, criterio);
    EXPECT_EQ(rowsOf(&other), rowsOf(criterio));
    EXPECT_EQ(other.recordCount(), 2);
}

TEST_F(EntryGrid5, FilterCancelledKeepsTheCriteriaAndConfirmedTakesTheDialogs)
{
    addItems();
    TF_Itens w;
    // Lets the override pass the click to the base, which opens the filter dialog.
    w.realFilter = true;
    ASSERT_TRUE(showActive(&w));
    addCriterion(w.Q_Criterio_Filtro2, {"E", "NOME", "IGUAL", "VACA", QVariant()});
    const QList<QVariantList> before = rowsOf(w.Q_Criterio_Filtro2);
    const QStringList sqlBefore = w.MainTable->sql();

    QList<QVariantList> seenInDialog;
    // The scripted handler runs when the filter dialog opens modally; it records the rows the
    // dialog starts with and then edits and cancels.
    boxes.expectModal("TF_FiltroGlobal2", [&](QDialog *d) {
        auto *dlg = qobject_cast<TF_FiltroGlobal2 *>(d);
        ASSERT_NE(dlg, nullptr);
        seenInDialog = rowsOf(dlg->Q_Criterio);
        // Changed in the dialog, then cancelled.
        dlg->Q_Criterio->first();
        dlg->Q_Criterio->edit();
        dlg->Q_Criterio->fieldByName("VALOR1").setValue("BOI");
        dlg->Q_Criterio->post();
        dlg->ui->B_Cancela1->click();
    });
    // The click only returns after the scripted dialog has closed.
    w.B_Filtro->click();
    EXPECT_EQ(seenInDialog, before) << "the dialog starts from the window's criteria";
    EXPECT_EQ(rowsOf(w.Q_Criterio_Filtro2), before);
    EXPECT_EQ(w.MainTable->sql(), sqlBefore);
    // No filter dialog is left as a child of the window after it closes.
    EXPECT_EQ(w.findChildren<TF_FiltroGlobal2 *>().size(), 0) << "the dialog is released";

    // This time the same edit is confirmed, so the window takes the dialog's criteria and reloads
    // with them.
    boxes.expectModal("TF_FiltroGlobal2", [&](QDialog *d) {
        auto *dlg = qobject_cast<TF_FiltroGlobal2 *>(d);
        ASSERT_NE(dlg, nullptr);
        dlg->Q_Criterio->first();
        dlg->Q_Criterio->edit();
        dlg->Q_Criterio->fieldByName("VALOR1").setValue("BOI");
        dlg->Q_Criterio->post();
        dlg->ui->B_OK1->click();
    });
    w.B_Filtro->click();
    const QList<QVariantList> after = rowsOf(w.Q_Criterio_Filtro2);
    ASSERT_EQ(after.size(), 1);
    // Index 3 is VALOR1; the value is compared after trimming.
    EXPECT_EQ(after.first().at(3).toString().trimmed(), "BOI");
    // The single criterion NOME = BOI leaves one row in the window.
    EXPECT_EQ(column(w.MainTable, "NOME"), QStringList{"BOI"});
    EXPECT_EQ(w.findChildren<TF_FiltroGlobal2 *>().size(), 0);

    // Criteria the database refuses: the dialog says so, the window keeps what it had.
    const QStringList sqlFiltered = w.MainTable->sql();
    // Puts a non-numeric value against the numeric VALOR column, so applying the criteria fails in
    // the database.
    boxes.expectModal("TF_FiltroGlobal2", [&](QDialog *d) {
        auto *dlg = qobject_cast<TF_FiltroGlobal2 *>(d);
        ASSERT_NE(dlg, nullptr);
        dlg->Q_Criterio->first();
        dlg->Q_Criterio->edit();
        dlg->Q_Criterio->fieldByName("CAMPO").setValue("VALOR");
        dlg->Q_Criterio->fieldByName("VALOR1").setValue("abc");
        dlg->Q_Criterio->post();
        dlg->ui->B_OK1->click();
    });
    // The error box is scripted before the click: the fixture fails the test on any box that was
    // not scripted.
    boxes.expect(mtError, QString::fromUtf8("Erro no Critério de Seleção!"), mrOk);
    w.B_Filtro->click();
    // On that error the window keeps its earlier criteria and SQL, not the ones the dialog held.
    EXPECT_EQ(rowsOf(w.Q_Criterio_Filtro2), after);
    EXPECT_EQ(w.MainTable->sql(), sqlFiltered);
    EXPECT_EQ(w.findChildren<TF_FiltroGlobal2 *>().size(), 0);
}

// --- printing -------------------------------------------------------------------------

TEST_F(EntryGrid5, PrintListsTheFirstGridSetWithTheTitle)
{
    addItems();
    struct Call { DataGrid *grid = nullptr; TF_EntryGrid5::ListingSource source{}; QString title; int count = 0; };
    Call call;
    // Replaces the printer with a hook that records its arguments; the printer in place before is
    // returned and put back at the end of the table.
    auto previous = TF_EntryGrid5::setListingPrinter(
        [&](TF_EntryGrid5 &, DataGrid *grid, TF_EntryGrid5::ListingSource source, const QString &title) {
            call.grid = grid;
            call.source = source;
            call.title = title;
            ++call.count;
        });
    TF_Itens w;
    ASSERT_TRUE(showActive(&w));
    DataGrid *banded = w.cxGrid1;
    struct Case { DataGrid *grid, *view, *band; DataGrid *expected; TF_EntryGrid5::ListingSource source; };
    // The expected grid shows the order of choice: Grid first, then the table view, then the
    // banded view; with none set, the printer is not called at all.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, {}},
        {w.DBGrid1, w.cxGrid1, banded, w.DBGrid1, TF_EntryGrid5::ListingSource::PlainGrid},
        {nullptr, w.cxGrid1, banded, w.cxGrid1, TF_EntryGrid5::ListingSource::TableView},
        {nullptr, nullptr, banded, banded, TF_EntryGrid5::ListingSource::BandedView},
    };
    for (const Case &c : cases) {
        call = {};
        w.Grid = c.grid;
        w.cxGridTV = c.view;
        w.cxGridBandTV = c.band;
        w.B_Print->click();
        EXPECT_EQ(call.count, c.expected ? 1 : 0);
        EXPECT_EQ(call.grid, c.expected);
        if (c.expected) {
            EXPECT_EQ(call.source, c.source);
            // The title is the listing prefix "Listagem " followed by the window title "Itens".
            EXPECT_EQ(call.title, "Listagem Itens");
        }
    }
    TF_EntryGrid5::setListingPrinter(previous);

    // The listing itself: the grid's rows under the title, in the preview window.
    ScriptedMessages boxes;
    QStringList shown;
    boxes.expectModal("TF_Preview", [&](QDialog *d) {
        const report::ReportDocument *doc = qobject_cast<TF_Preview *>(d)->ui->ppViewer1->document();
        ASSERT_NE(doc, nullptr);
        shown = listingTexts(*doc);
    });
    // With the real printer restored and Grid set to DBGrid1, the listing is built from that grid
    // and shown in the preview.
    w.Grid = w.DBGrid1;
    w.B_Print->click();
    // Four clicks from the case table plus this one gives five.
    EXPECT_EQ(w.clicks.count("Print"), 5);
    EXPECT_TRUE(shown.contains("Listagem Itens"));
    // The header line comes from the column titles given to addColumn, and each row line from the
    // field values, such as ID 1, BOI, 30.
    EXPECT_TRUE(shown.contains("Id Nome Valor"));
    EXPECT_TRUE(shown.contains("1 BOI 30")) << shown.join('\n').toStdString();
    EXPECT_EQ(w.findChildren<TF_Preview *>().size(), 0) << "the preview is released";
}

// --- texts --------------------------------------------------------------------------------

TEST_F(EntryGrid5, TextsFollowTheLanguage)
{
    // While the dispatcher is alive, switching its language retranslates the texts of the windows
    // below.
    zerva::i18n::LanguageDispatcher dispatcher;
    TF_EntryGrid5 base;
    TF_Itens derived;
    // The base window has its own title; the derived window keeps "Itens" in every language.
    EXPECT_EQ(base.windowTitle(), "EntryGrid5");
    EXPECT_EQ(base.B_Print->toolTip(), QString::fromUtf8("Imprime relatório de conferência"));
    struct Case { zerva::i18n::Language lang; QStringList captions; QString listing; QString pesquisa; };
    const Case cases[] = {
        {zerva::i18n::Spanish, {"&Nuevo", "&Edita", "&Borra", "En&contra", "&Filtro", "&Imprime", "&Salir"}, "Listado", "B&usca"},
        {zerva::i18n::English, {"&New", "&Edit", "&Delete", "&Find", "&Filter", "&Print", "E&xit"}, "Report", "&Search"},
        {zerva::i18n::Portuguese, {"&Novo", "&Altera", "&Exclui", "&Localiza", "&Filtro", "&Imprime", "&Sair"}, "Listagem ",
         "&Pesquisa"},
    };
    for (const Case &c : cases) {
        dispatcher.setActiveLanguage(c.lang);
        const QStringList buttons = {base.B_Novo->text(), base.B_Altera->text(), base.B_Exclui->text(),
                                     base.B_Localiza->text(), base.B_Filtro->text(), base.B_Print->text(),
                                     base.B_Sair->text()};
        EXPECT_EQ(buttons, c.captions);
        // The hidden search button: it stayed Portuguese in every language.
        EXPECT_EQ(base.ui->B_Pesquisa_Principal->text(), c.pesquisa);
        EXPECT_EQ(derived.ui->B_Pesquisa_Principal->text(), c.pesquisa);
        const QStringList items = {base.Novo1->text(), base.Altera1->text(), base.Exclui1->text(),
                                   base.Filtro1->text(), base.Imprime1->text(), base.Sair1->text()};
        // The menu items use the button captions except Localiza, which has no menu item, so index
        // 3 is skipped.
        EXPECT_EQ(items, QStringList({c.captions[0], c.captions[1], c.captions[2], c.captions[4],
                                      c.captions[5], c.captions[6]}));
        // The listing prefix is a translated string; the Portuguese text keeps its trailing space,
        // which separates it from the window title.
        EXPECT_EQ(QCoreApplication::translate("TF_EntryGrid5", "Listagem ", "IDS_0"), c.listing);
        // The print tooltip and the base window title do not change with the language.
        EXPECT_EQ(base.B_Print->toolTip(), QString::fromUtf8("Imprime relatório de conferência"));
        EXPECT_EQ(base.windowTitle(), "EntryGrid5");
        EXPECT_EQ(derived.windowTitle(), "Itens");
    }
}

TEST_F(EntryGrid5, ToolStripOrderAndShortcuts)
{
    TF_EntryGrid5 w;
    // Eleven strip widgets in order, separators included; each must sit at its own index in the
    // tool bar.
    const QList<QWidget *> order = {w.ui->Template_Separator1, w.B_Novo, w.B_Altera, w.B_Exclui,
                                    w.ui->Template_Separator2, w.B_Localiza, w.ui->B_Pesquisa_Principal,
                                    w.B_Filtro, w.B_Print, w.ui->Template_Separator3, w.B_Sair};
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(w.toolBarIndexOf(order[i]), i) << order[i]->objectName().toStdString();
    const QStringList hints = {w.B_Novo->toolTip(), w.B_Altera->toolTip(), w.B_Exclui->toolTip(),
                               w.B_Localiza->toolTip(), w.ui->B_Pesquisa_Principal->toolTip(),
                               w.B_Filtro->toolTip(), w.B_Sair->toolTip()};
    // The search button has the same hint as Locate.
    EXPECT_EQ(hints, QStringList({"Cria um novo registro", "Altera o registro corrente", "Exclui o registro corrente",
                                  "Localiza um registro", "Localiza um registro", "Filtra os dados",
                                  "Fechar a janela"}));
    QStringList menu;
    for (QAction *a : w.PopupMenu1->actions())
        menu << a->objectName() + "=" + (a->isSeparator() ? "-" : a->shortcut().toString(QKeySequence::PortableText));
    EXPECT_EQ(menu, QStringList({"Novo1=Ins", "Altera1=Alt+Return", "Exclui1=Ctrl+Del", "N1=-", "Filtro1=Ctrl+F",
                                 "Imprime1=Ctrl+P", "N2=-", "Sair1=Alt+F4"}));
    // The window's popup menu is PopupMenu1.
    EXPECT_EQ(popupMenu(&w), w.PopupMenu1);
    // MainTable posts through UPD_MainTable in cached mode.
    EXPECT_EQ(w.MainTable->updateObject(), w.UPD_MainTable);
    EXPECT_TRUE(w.MainTable->cachedUpdates());
    // Each criteria update statement holds a single comment line, which the criteria query posts
    // through when rows are added, changed or deleted.
    EXPECT_EQ(w.Upd_Criterio->modifySql(), QStringList{"/* inserido para permitir alterar */"});
    EXPECT_EQ(w.Upd_Criterio->insertSql(), QStringList{"/* inserido para permitir inserir */"});
    EXPECT_EQ(w.Upd_Criterio->deleteSql(), QStringList{"/* inserido para permitir excluir */"});
}

} // namespace
