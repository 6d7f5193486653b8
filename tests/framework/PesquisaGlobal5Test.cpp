// The single-choice lookup dialog on the database: the query text it builds, the search
// with its endings by row count, case modes, words that look like SQL, ROWID, sorting,
// keys and errors.
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "tests/framework/PesquisaFixture.h"
#include "tests/support/GuiTestSupport.h"
#include "platform/data/Database.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "framework/C_PesquisaGlobal5.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/data/DataGrid.h"
#include "ui_C_PesquisaGlobal5.h"

using namespace zerva;
using namespace zerva::ui;
using zerva::test::pressKey;
using zerva::test::ScriptedMessages;
using zerva::test::SuiteDb;
using zerva::test::kAspas;
using zerva::test::kComentario;
using zerva::test::kFimDeComando;
using zerva::test::kInjecao;

namespace {

// The caller's statement: aliases as headings, one of them quoted with a blank.
const QString kSql = QString::fromUtf8(
    "SELECT ID AS \"Código\", NOME AS \"Nota Fiscal\", CIDADE FROM PESQ_ITEM");

// Fixture for the dialog tests. Each test gets a new dialog on top of the PesquisaDb database
// setup, and opens it through abrir so that the modal loop runs a scripted action instead of
// waiting for a user.
class PesquisaGlobal5 : public zerva::test::PesquisaDb {
protected:
    void SetUp() override
    {
        PesquisaDb::SetUp();
        // The dialog is built only after the base SetUp, so the database its Query reads already
        // exists.
        dlg = std::make_unique<TF_PesquisaGlobal5>();
    }
    void TearDown() override
    {
        // This is the reverse of SetUp. The dialog and its Query go away before the base class
        // tears the database down.
        dlg.reset();
        PesquisaDb::TearDown();
    }

    // Opens the dialog on the statement; `act` runs inside it (the modal hook), then the
    // dialog is closed with `closeResult` if still open.
    QVariant abrir(const std::function<void(TF_PesquisaGlobal5 &)> &act, int resultField = 1,
                   int defaultField = 2, int defaultOperator = 1, pgStyle style = pgWordSearch,
                   const QString &orderField = {}, const QString &sql = kSql,
                   TModalResult closeResult = mrCancel)
    {
        // The expectation lives only for this one Open call. When a modal window of this class
        // appears, the callback runs `act` on the fixture's dialog, and then the window is closed
        // with `closeResult` if `act` left it open.
        ScriptedMessages boxes;
        boxes.expectModal("TF_PesquisaGlobal5", [&](QDialog *) { act(*dlg); }, closeResult);
        // defaultField and defaultOperator count from 1. For example, 2 and 3 preselect ComboBox1
        // index 1 and ComboBox2 index 2 ("Contendo"), as OpenBuildsTheInlineViewAndPreselects
        // shows.
        return dlg->Open(sql, resultField, defaultField, defaultOperator, style, orderField);
    }

    // Runs one search the way a user would: it picks the column and the comparison by their
    // visible text, checks a case mode (upper case unless one is given), types the word and clicks
    // Localizar.
    static void buscar(TF_PesquisaGlobal5 &d, const QString &coluna, const QString &operador,
                       const QString &palavra, QRadioButton *modo = nullptr)
    {
        d.ComboBox1->setCurrentIndex(d.ComboBox1->findText(coluna));
        // findText gives -1 for a text that is not listed. A fatal assert inside this void helper
        // returns only from the helper, but the test is still marked failed, so no search runs on
        // a wrong column.
        ASSERT_GE(d.ComboBox1->currentIndex(), 0) << coluna.toStdString();
        d.ComboBox2->setCurrentIndex(d.ComboBox2->findText(operador));
        ASSERT_GE(d.ComboBox2->currentIndex(), 0) << operador.toStdString();
        (modo ? modo : d.RadioMaiuscula)->setChecked(true);
        // Typing the word enables B_Localiza (see the design test), so the text must be set before
        // the click or the click does nothing.
        d.Word_Search->setText(palavra);
        d.B_Localiza->click();
    }

    // Gives the values of one named column for every row now in the dialog's Query. Tests use it
    // to read which rows a search kept and in what order.
    static QVariantList coluna(TF_PesquisaGlobal5 &d, const QString &nome) { return PesquisaDb::coluna(*d.Query, nome); }

    // One dialog serves every abrir call in a test. State such as the last typed word therefore
    // carries over from one opening to the next, and
    // ShowingFocusesTheBoxWithTheLastWordOrThePlainGrid relies on that.
    std::unique_ptr<TF_PesquisaGlobal5> dlg;
};

// Checks the defaults of a dialog that was never opened: the captions, the shortcuts, the case
// mode, and the fixed order of the comparisons.
TEST(PesquisaGlobal5Design, ComponentsCaptionsAndMenus)
{
    TF_PesquisaGlobal5 d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Pesquisa "));
    EXPECT_EQ(d.size(), QSize(540, 438));
    // ASSERT stops the test at the first missing component, before any property of it is read.
    for (QObject *o : std::initializer_list<QObject *>{d.B_OK, d.B_Cancela, d.B_Localiza, d.ui->B_Tabela, d.Panel1,
                                                       d.ComboBox1, d.ComboBox2, d.Word_Search, d.RadioMaiuscula,
                                                       d.RadioMinuscula, d.RadioIdentico, d.ui->DBGrid1, d.Query,
                                                       d.DataSource1, d.PopupMenu1, d.Pesquisar1, d.N1, d.OK1,
                                                       d.Cancela1, d.PopupMenu2, d.Localizar1})
        ASSERT_NE(o, nullptr);
    EXPECT_EQ(d.B_OK->objectName(), "B_OK");
    EXPECT_EQ(d.Query->objectName(), "Query");
    EXPECT_EQ(d.B_OK->text(), "&OK");
    EXPECT_EQ(d.B_Cancela->text(), "&Cancela");
    EXPECT_EQ(d.B_Localiza->text(), "&Localizar");
    EXPECT_EQ(d.B_Localiza->toolTip(), "Localiza um registro");
    EXPECT_FALSE(d.B_Localiza->isEnabled());
    EXPECT_EQ(d.ui->B_Tabela->text(), "&Tabela");
    EXPECT_TRUE(d.ui->B_Tabela->isHidden());
    EXPECT_EQ(d.RadioMaiuscula->text(), QString::fromUtf8("&Maiúsculas"));
    EXPECT_EQ(d.RadioMinuscula->text(), QString::fromUtf8("Mi&núsculas"));
    EXPECT_EQ(d.RadioIdentico->text(), QString::fromUtf8("&Idêntico"));
    EXPECT_TRUE(d.RadioMaiuscula->isChecked());
    QStringList comparacoes;
    for (int i = 0; i < d.ComboBox2->count(); ++i)
        comparacoes << d.ComboBox2->itemText(i);
    // This order matters elsewhere. Other tests pick comparisons by index (0 is Iniciado, 2 is
    // Contendo), and Predicado maps each of these texts to a condition.
    EXPECT_EQ(comparacoes, (QStringList{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
    EXPECT_FALSE(d.ComboBox1->isEditable());
    EXPECT_FALSE(d.ComboBox2->isEditable());
    EXPECT_FALSE(d.ui->DBGrid1->editable());

    // The form and the grid share PopupMenu1. The search box has its own menu, whose only action
    // is Localizar on Return.
    EXPECT_EQ(popupMenu(&d), d.PopupMenu1);
    EXPECT_EQ(popupMenu(d.ui->DBGrid1), d.PopupMenu1);
    EXPECT_EQ(popupMenu(d.Word_Search), d.PopupMenu2);
    EXPECT_EQ(d.PopupMenu1->actions(), (QList<QAction *>{d.Pesquisar1, d.N1, d.OK1, d.Cancela1}));
    EXPECT_TRUE(d.N1->isSeparator());
    EXPECT_EQ(d.Pesquisar1->text(), "&Localizar");
    EXPECT_EQ(d.Pesquisar1->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(d.OK1->text(), "OK");
    EXPECT_EQ(d.OK1->shortcut(), QKeySequence(Qt::Key_Return));
    EXPECT_EQ(d.Cancela1->text(), "Cancela");
    EXPECT_EQ(d.Cancela1->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(d.PopupMenu2->actions(), (QList<QAction *>{d.Localizar1}));
    EXPECT_EQ(d.Localizar1->text(), "Localizar");
    EXPECT_EQ(d.Localizar1->shortcut(), QKeySequence(Qt::Key_Return));

    // Localizar follows whether the box holds text: it turns on with one character and off again
    // when the box is cleared.
    d.Word_Search->setText("a");
    EXPECT_TRUE(d.B_Localiza->isEnabled());
    d.Word_Search->clear();
    EXPECT_FALSE(d.B_Localiza->isEnabled());
}

// Predicado is a static mapping that needs no database. It returns a condition that always uses
// the :PALAVRA placeholder, plus the value to bind to it.
TEST(PesquisaGlobal5Predicado, ComparisonsCarryTheWordOnlyAsTheBoundValue)
{
    struct Caso {
        const char *operador;
        const char *condicao;
        QString valor;
    };
    // The word is trimmed first, so "  O'Hara; --  " becomes "O'Hara; --". Iniciado then appends
    // %, Finalizado prepends it and Contendo does both, while the symbolic comparisons pass the
    // trimmed word unchanged. The quote and the dashes stay only in the value.
    const QString palavra = QStringLiteral("  O'Hara; --  ");
    const Caso casos[] = {
        {"Iniciado", "LIKE :PALAVRA", "O'Hara; --%"},
        {"Finalizado", "LIKE :PALAVRA", "%O'Hara; --"},
        {"Contendo", "LIKE :PALAVRA", "%O'Hara; --%"},
        {"=", "= :PALAVRA", "O'Hara; --"},
        {"<", "< :PALAVRA", "O'Hara; --"},
        {"<=", "<= :PALAVRA", "O'Hara; --"},
        {">", "> :PALAVRA", "O'Hara; --"},
        {">=", ">= :PALAVRA", "O'Hara; --"},
        {"<>", "<> :PALAVRA", "O'Hara; --"},
    };
    for (const Caso &c : casos) {
        const auto r = TF_PesquisaGlobal5::Predicado(QString::fromLatin1(c.operador), palavra);
        EXPECT_EQ(r.condicao, QString::fromLatin1(c.condicao)) << c.operador;
        EXPECT_EQ(r.valor, c.valor) << c.operador;
    }
    // A comparison text that is not in the list, such as "LIKE", throws zerva::Exception instead
    // of yielding a condition.
    EXPECT_THROW(TF_PesquisaGlobal5::Predicado("LIKE", "x"), zerva::Exception);
}

// Open wraps the caller's statement in an inline view, with one marker line each for the WHERE and
// ORDER BY clauses. The aliases become the column choices, and the order column "  Nota Fiscal "
// is trimmed and quoted.
TEST_F(PesquisaGlobal5, OpenBuildsTheInlineViewAndPreselects)
{
    QStringList texto, campos;
    int campo = -1, operador = -1;
    const QVariant r = abrir([&](TF_PesquisaGlobal5 &d) {
        texto = d.Query->sql();
        for (int i = 0; i < d.ComboBox1->count(); ++i)
            campos << d.ComboBox1->itemText(i);
        campo = d.ComboBox1->currentIndex();
        operador = d.ComboBox2->currentIndex();
        EXPECT_TRUE(d.Panel1->isVisible());
        EXPECT_TRUE(d.B_Localiza->isVisible());
        EXPECT_TRUE(d.Pesquisar1->isEnabled());
        // All 10 rows of PESQ_ITEM are listed before any search, and the grid has one column per
        // select item.
        EXPECT_EQ(d.Query->recordCount(), 10);
        EXPECT_EQ(d.ui->DBGrid1->columnCount(), 3);
    }, 1, 2, 3, pgWordSearch, QStringLiteral("  Nota Fiscal "));
    // The scripted close uses mrCancel, so the result is a null QVariant.
    EXPECT_TRUE(r.isNull());
    EXPECT_EQ(texto, (QStringList{"SELECT * FROM (", kSql, ")", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                                  "ORDER BY \"Nota Fiscal\""}));
    EXPECT_EQ(campos, (QStringList{QString::fromUtf8("Código"), "Nota Fiscal", "CIDADE"}));
    EXPECT_EQ(campo, 1);
    EXPECT_EQ(operador, 2);
    // Open closes the Query before it returns, so nothing stays open between openings.
    EXPECT_FALSE(dlg->Query->active()) << "closed at the end";

    // Without an order column the text ends with the marker.
    abrir([&](TF_PesquisaGlobal5 &d) { texto = d.Query->sql(); }, 1, 1, 1, pgWordSearch, {});
    // With no order column there is no ORDER BY line, so five lines remain.
    EXPECT_EQ(texto.size(), 5);
    EXPECT_EQ(texto.last(), "/* Clausula ORDER BY */");
}

// When a search finds exactly one row, the dialog closes at once and returns that row's value in
// the result column. Column 1 is Código and column 3 is CIDADE.
TEST_F(PesquisaGlobal5, OneRowFoundClosesAndReturnsIt)
{
    struct Caso {
        QString coluna;
        QString operador;
        QString palavra;
        // An index into {RadioMaiuscula, RadioMinuscula, RadioIdentico}, the order used at the
        // call below.
        int modo;   // 0 upper, 1 lower, 2 as typed
        int resultado;
        int campoResultado;
    };
    const QString codigo = QString::fromUtf8("Código");
    const Caso casos[] = {
        // Upper case mode: a lower-case word finds upper-case rows ("Contendo").
        {"Nota Fiscal", "Contendo", "gordo", 0, 1, 1},
        {"Nota Fiscal", "Iniciado", "boi m", 0, 2, 1},
        {"Nota Fiscal", "Finalizado", QString::fromUtf8("ção de boi"), 0, 4, 1},
        // Accented letters change case on every engine.
        {"CIDADE", "Iniciado", QString::fromUtf8("SÃO"), 1, 4, 1},
        {"Nota Fiscal", "Contendo", QString::fromUtf8("coração"), 0, 4, 1},
        // Lower case mode, and the mode that compares as typed.
        {"Nota Fiscal", "=", "GARROTE", 1, 120, 1},
        {"Nota Fiscal", "Iniciado", "garr", 2, 120, 1},
        {"Nota Fiscal", "=", "VACA PARIDA", 2, 3, 1},
        // A number column: as text for LIKE and the case modes (as Oracle converts it),
        // as a number for the comparisons typed as is.
        {codigo, "Iniciado", "120", 0, 120, 1},
        {codigo, "Finalizado", "20", 2, 120, 1},
        {codigo, "=", "12", 2, 12, 1},
        {codigo, ">", "100", 2, 120, 1},
        {codigo, "<", "2", 2, 1, 1},
        // The result column is any column.
        {"Nota Fiscal", "Contendo", "PARIDA", 0, 0, 3},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.coluna + " " + c.operador + " " + c.palavra).toStdString());
        bool fechou = false;
        const QVariant r = abrir([&](TF_PesquisaGlobal5 &d) {
            QRadioButton *modos[] = {d.RadioMaiuscula, d.RadioMinuscula, d.RadioIdentico};
            buscar(d, c.coluna, c.operador, c.palavra, modos[c.modo]);
            // This is read inside the hook, right after the click. The window is therefore already
            // hidden by the search itself, not by abrir's scripted close.
            fechou = !d.isVisible();
        }, c.campoResultado);
        EXPECT_TRUE(fechou);
        // The Código column comes back as a number. The last case asks for CIDADE of the single
        // PARIDA row, which is "Campo Grande".
        if (c.campoResultado == 1)
            EXPECT_EQ(r.toLongLong(), c.resultado);
        else
            EXPECT_EQ(r.toString(), "Campo Grande");
    }
}

// "boi" matches ids 1, 2 and 4, so the dialog stays open and the first of them becomes current. OK
// then returns whichever row the user moved to.
TEST_F(PesquisaGlobal5, SeveralRowsKeepTheFirstCurrentAndStayOpen)
{
    QVariantList achados;
    bool aberto = false;
    int atual = 0;
    const QVariant r = abrir([&](TF_PesquisaGlobal5 &d) {
        // Moving to the last row first shows that a search resets the position instead of keeping
        // it.
        d.Query->last();
        buscar(d, "Nota Fiscal", "Contendo", "boi");
        aberto = d.isVisible();
        atual = d.Query->recNo();
        achados = coluna(d, QString::fromUtf8("Código"));
        // Moves from the first found row (id 1) to the second (id 2), which OK returns.
        d.Query->next();
        d.B_OK->click();
    }, 1, 2, 1, pgWordSearch, QString::fromUtf8("Código"));
    EXPECT_TRUE(aberto);
    EXPECT_EQ(atual, 1);
    EXPECT_EQ(achados, (QVariantList{1, 2, 4}));
    EXPECT_EQ(r.toLongLong(), 2) << "OK returns the current row";
}

// Every way of closing gives an invalid null QVariant. The actions close the window themselves, so
// abrir's mrOk fallback never runs; `fechou` checks that the window really closed.
TEST_F(PesquisaGlobal5, CancelEscAndCloseReturnNullAndOkOnAnEmptyListToo)
{
    const std::pair<const char *, std::function<void(TF_PesquisaGlobal5 &)>> casos[] = {
        {"B_Cancela", [](TF_PesquisaGlobal5 &d) { d.B_Cancela->click(); }},
        {"Esc", [](TF_PesquisaGlobal5 &d) { ASSERT_TRUE(pressKey(d.ui->DBGrid1, Qt::Key_Escape)); }},
        {"Esc in the search box", [](TF_PesquisaGlobal5 &d) { ASSERT_TRUE(pressKey(d.Word_Search, Qt::Key_Escape)); }},
        {"close box", [](TF_PesquisaGlobal5 &d) { d.close(); }},
        {"OK on an empty list", [](TF_PesquisaGlobal5 &d) {
             // A search that matches nothing keeps the dialog open with zero rows. OK then closes
             // it with null, because there is no current row to return.
             buscar(d, "Nota Fiscal", "=", "NADA DISSO");
             ASSERT_TRUE(d.isVisible());
             ASSERT_EQ(d.Query->recordCount(), 0);
             d.B_OK->click();
         }},
    };
    for (const auto &[nome, acao] : casos) {
        SCOPED_TRACE(nome);
        bool fechou = false;
        const QVariant r = abrir([&](TF_PesquisaGlobal5 &d) {
            acao(d);
            fechou = !d.isVisible();
        }, 1, 2, 1, pgWordSearch, {}, kSql, mrOk);
        EXPECT_TRUE(fechou);
        EXPECT_TRUE(r.isNull());
        EXPECT_FALSE(r.isValid());
    }
}

// Words that contain quotes, semicolons, comment marks or backslashes are never joined into the
// query text, so they match only rows whose names hold those characters. A nonzero `esperado` is
// the id of the one row that matches.
TEST_F(PesquisaGlobal5, WordsThatLookLikeSqlAreSearchedLiterally)
{
    struct Caso {
        QString palavra;
        const char *operador;
        int esperado;   // 0: nothing found
    };
    const Caso casos[] = {
        {kAspas, "=", 5},
        {"D'", "Iniciado", 5},
        {"'", "Contendo", 0},   // several rows hold a quote: the dialog stays open
        {kInjecao, "=", 6},
        {"' OR '1'='1", "Finalizado", 6},
        {kFimDeComando, "=", 7},
        {"; DELETE FROM PESQ_ITEM; --", "Finalizado", 7},
        {kComentario, "=", 8},
        {"/* SELECT */ UNION", "Contendo", 8},
        {"X' OR 1=1 --", "=", 0},
        {"') OR ('1'='1", "Contendo", 0},
        {"%' OR NOME LIKE '%", "Contendo", 0},
        {"DROP TABLE PESQ_ITEM", "Contendo", 0},
        {"\\' OR '1'='1", "Contendo", 0},   // a backslash is a character like any other
        {"\\", "Finalizado", 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.palavra.toStdString() + " " + c.operador);
        int linhas = -1;
        QString sql;
        const QVariant r = abrir([&](TF_PesquisaGlobal5 &d) {
            buscar(d, "Nota Fiscal", QString::fromLatin1(c.operador), c.palavra);
            sql = d.Query->sqlText();
            // -1 stands for a Query that is not active, so a failed open cannot be mistaken for
            // zero rows.
            linhas = d.Query->active() ? d.Query->recordCount() : -1;
        });
        // The trimmed word never appears in sqlText, so it can reach the database only as the
        // bound :PALAVRA value.
        EXPECT_FALSE(sql.contains(c.palavra.trimmed())) << "the word never enters the text";
        if (c.esperado) {
            EXPECT_EQ(r.toLongLong(), c.esperado);
        } else {
            EXPECT_TRUE(r.isNull());
            if (c.palavra == "'")
                EXPECT_EQ(linhas, 3);   // the three names with a quote
            else
                EXPECT_EQ(linhas, 0);
        }
    }
    // The table still has its 10 rows: no word was run as a statement.
    EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM PESQ_ITEM").toLongLong(), 10);
}

// Codes are compared as text. "00123" = does not find "123", "00" Iniciado finds only id 1, "123"
// Finalizado finds ids 1 and 2, and "1.5" Iniciado finds both "1.50" and "1.5".
TEST_F(PesquisaGlobal5, CodesWithLeadingZerosPointsAndBackslashesAreFoundByTheirOwnText)
{
    // This table exists only for this test and holds codes that would lose characters if treated
    // as numbers.
    db->execute("CREATE TABLE PESQ_COD (ID NUMERIC(10) NOT NULL PRIMARY KEY, CODIGO VARCHAR(20))");
    const QStringList codigos = {"00123", "123", "1.50", "1.5", "C:\\TEMP\\", "D:\\TEMP"};
    for (int i = 0; i < codigos.size(); ++i)
        db->execute("INSERT INTO PESQ_COD (ID, CODIGO) VALUES (:ID, :CODIGO)", {{"ID", i + 1}, {"CODIGO", codigos[i]}});
    struct Caso {
        QString palavra;
        const char *operador;
        QVariantList ids;   // one: the dialog closes with it
    };
    const Caso casos[] = {
        {"00123", "=", {1}},
        {"00", "Iniciado", {1}},
        {"123", "Finalizado", {1, 2}},
        {"1.50", "=", {3}},
        {"1.5", "Iniciado", {3, 4}},
        {"c:\\temp\\", "=", {5}},
        {"TEMP\\", "Finalizado", {5}},
        {":\\", "Contendo", {5, 6}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.palavra.toStdString() + " " + c.operador);
        QVariantList achados;
        const QVariant r = abrir([&](TF_PesquisaGlobal5 &d) {
            buscar(d, QString::fromUtf8("Código"), QString::fromLatin1(c.operador), c.palavra);
            achados = coluna(d, "ID");
        }, 1, 1, 1, pgWordSearch, {}, QString::fromUtf8("SELECT ID, CODIGO AS \"Código\" FROM PESQ_COD"));
        EXPECT_EQ(achados, c.ids);
        // When exactly one row is found, the dialog closes with its id. With two rows it stays
        // open and the scripted Cancel returns null.
        EXPECT_EQ(r, c.ids.size() == 1 ? c.ids.first() : QVariant());
    }
}

// A heading named RowId, in any letter case, or SQLite's own rowid, is hidden in the grid and left
// out of the column choices. It can still be the result column.
TEST_F(PesquisaGlobal5, RowidIsHiddenAndNotOfferedButCountsInTheResult)
{
    // Any letter case; on SQLite the table's own rowid too.
    QStringList statements{"SELECT ID AS \"RowId\", NOME AS \"Nome\" FROM PESQ_ITEM"};
    // PostgreSQL has no implicit rowid, so the second statement runs only on SQLite.
    if (!zerva::test::usingPostgres())
        statements << "SELECT rowid, NOME AS \"Nome\" FROM PESQ_ITEM";
    for (const QString &sql : statements) {
        SCOPED_TRACE(sql.toStdString());
        QStringList campos;
        bool oculta = false, nomeVisivel = false;
        int atual = -1;
        const QVariant r = abrir([&](TF_PesquisaGlobal5 &d) {
            for (int i = 0; i < d.ComboBox1->count(); ++i)
                campos << d.ComboBox1->itemText(i);
            // defaultField 2 would be the second heading, but with RowId left out "Nome" is at
            // index 0 and stays selected.
            atual = d.ComboBox1->currentIndex();
            oculta = !d.ui->DBGrid1->columnVisible(0) && d.ui->DBGrid1->isColumnHidden(0);
            nomeVisivel = d.ui->DBGrid1->columnVisible(1);
            // The search uses the preselected Nome column and operator 3 (Contendo). Only one name
            // contains "vaca", so the dialog closes with that row.
            d.Word_Search->setText("vaca");
            d.B_Localiza->click();
            // After a search the column is still hidden.
            oculta = oculta && !d.ui->DBGrid1->columnVisible(0);
        }, 1, 2, 3, pgWordSearch, {}, sql);
        EXPECT_EQ(campos, QStringList{"Nome"});
        EXPECT_EQ(atual, 0) << "the preselected column stays chosen";
        EXPECT_TRUE(oculta);
        EXPECT_TRUE(nomeVisivel);
        // The expected result is ID for the aliased statement and the table's rowid for the plain
        // one.
        const QVariant esperado = db->selectValue(
            zerva::test::usingPostgres() || sql.contains("\"RowId\"") ? "SELECT ID FROM PESQ_ITEM WHERE NOME = 'VACA PARIDA'"
                                                                    : "SELECT rowid FROM PESQ_ITEM WHERE NOME = 'VACA PARIDA'");
        EXPECT_EQ(r.toLongLong(), esperado.toLongLong());
    }
}

// Clicking a heading re-sorts the found rows without dropping the search condition, and a later
// search keeps that sort. Reference ids come straight from the database, so its collation decides
// the expected order.
TEST_F(PesquisaGlobal5, SortKeepsTheConditionAndSearchKeepsTheOrder)
{
    // The engine's own order of names (its collation) is the reference.
    auto ids = [&](const QString &sql) {
        QVariantList out;
        for (const auto &row : db->select(sql))
            out << row.value(0).toLongLong();
        return out;
    };
    QVariantList aposBusca, aposOrdem, aposNovaBusca;
    QStringList texto;
    abrir([&](TF_PesquisaGlobal5 &d) {
        buscar(d, "Nota Fiscal", "Contendo", "o");   // names with an O in any case: several
        aposBusca = coluna(d, QString::fromUtf8("Código"));
        const int col = d.ui->DBGrid1->indexOf(d.ui->DBGrid1->columnByField("Nota Fiscal"));
        ASSERT_GE(col, 0);
        // The signal is emitted directly rather than through a mouse click. Sorting by Nota Fiscal
        // replaces the opening order by Código.
        emit d.ui->DBGrid1->titleClicked(col);
        aposOrdem = coluna(d, QString::fromUtf8("Código"));
        texto = d.Query->sql();
        buscar(d, "CIDADE", "Iniciado", "c");
        aposNovaBusca = coluna(d, QString::fromUtf8("Código"));
    }, 1, 2, 1, pgWordSearch, QString::fromUtf8("Código"));
    EXPECT_EQ(aposBusca, (QVariantList{1, 2, 4, 6, 7, 8, 12, 120}));
    EXPECT_EQ(aposOrdem, ids("SELECT ID FROM PESQ_ITEM WHERE UPPER(NOME) LIKE '%O%' ORDER BY NOME"));
    EXPECT_NE(aposOrdem, aposBusca);
    ASSERT_GE(texto.size(), 2);
    // The text now ends with the marker and the new ORDER BY, and the WHERE marker appears exactly
    // once, so sorting did not add a second condition slot.
    EXPECT_EQ(texto.mid(texto.size() - 2), (QStringList{"/* Clausula ORDER BY */", "ORDER BY \"Nota Fiscal\""}));
    EXPECT_EQ(texto.count("/* Clausula WHERE */"), 1);
    // The second search, on CIDADE starting with "c", finds 4 rows, which are still ordered by
    // NOME as chosen by the earlier click.
    EXPECT_EQ(aposNovaBusca, ids("SELECT ID FROM PESQ_ITEM WHERE UPPER(CIDADE) LIKE 'C%' ORDER BY NOME"));
    EXPECT_EQ(aposNovaBusca.size(), 4);
}

// A statement that fails is reported out of Open before any window is shown. No modal window is
// expected here, so an attempt to show one would fail the test.
TEST_F(PesquisaGlobal5, ABadStatementPropagatesAndTheDialogIsNotShown)
{
    ScriptedMessages boxes;   // no modal window expected: showing it would fail the test
    EXPECT_THROW(dlg->Open("SELECT NAO_EXISTE FROM PESQ_ITEM", 1, 1, 1, pgWordSearch, {}), zerva::EDatabaseError);
    EXPECT_THROW(dlg->Open("SELECT * FROM NAO_EXISTE", 1, 1, 1, pgSingle, {}), zerva::EDatabaseError);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->Query->active());
    // No message box was recorded either: the error is only thrown, not shown.
    EXPECT_TRUE(boxes.records().isEmpty());
}

// While the dialog is open, failures go to the error handler and the dialog stays open. The
// previous handler is saved here and restored afterwards so other tests are not affected.
TEST_F(PesquisaGlobal5, AFailedSearchOrSortReachesTheErrorHandlerAndTheDialogStays)
{
    QStringList erros;
    const ErrorHandler antes = setErrorHandler([&](const ErrorEvent &e) { erros << e.message; });
    QVariant r = abrir([&](TF_PesquisaGlobal5 &d) {
        // The table goes away behind the open list: search and sort fail.
        db->execute("ALTER TABLE PESQ_ITEM RENAME TO PESQ_ITEM_FORA");
        buscar(d, "Nota Fiscal", "Contendo", "boi");
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.Query->active()) << "an empty list";
        // The wait cursor is cleared on the failure path too.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is gone";
        emit d.ui->DBGrid1->titleClicked(0);
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.Query->active());
        // Back again: the user searches and sorts again.
        db->execute("ALTER TABLE PESQ_ITEM_FORA RENAME TO PESQ_ITEM");
        // After the rename back, sorting reopens the list with the failed search's condition
        // (Contendo "boi", 3 rows). The condition was kept even though that search failed.
        emit d.ui->DBGrid1->titleClicked(1);
        EXPECT_TRUE(d.Query->active());
        EXPECT_EQ(d.Query->recordCount(), 3) << "the condition of the failed search holds";
        buscar(d, "Nota Fiscal", "Iniciado", "vaca");
    });
    setErrorHandler(antes);
    // Two errors were reported: the failed search and the first sort. The last search, Iniciado
    // "vaca", found one row and closed with id 3.
    EXPECT_EQ(erros.size(), 2);
    EXPECT_EQ(r.toLongLong(), 3);
    // This case runs only on PostgreSQL, where comparing "abc" as typed against the number column
    // raises an error.
    if (zerva::test::usingPostgres()) {
        // A word the database cannot turn into a number, against a number column.
        erros.clear();
        setErrorHandler([&](const ErrorEvent &e) { erros << e.message; });
        r = abrir([&](TF_PesquisaGlobal5 &d) {
            buscar(d, QString::fromUtf8("Código"), "=", "abc", d.RadioIdentico);
            EXPECT_TRUE(d.isVisible());
        });
        setErrorHandler(antes);
        EXPECT_EQ(erros.size(), 1);
        EXPECT_TRUE(r.isNull());
    }
}

TEST_F(PesquisaGlobal5, KeysAndDoubleClick)
{
    // Enter in the search box: one search; nothing found moves the focus to the grid.
    QWidget *foco = nullptr;
    int aberturas = 0;
    abrir([&](TF_PesquisaGlobal5 &d) {
        // The counter records each time the Query opens during the Enter. It is removed before the
        // hook ends, so later openings are not counted.
        d.Query->beforeOpen = [&](data::Query &) { ++aberturas; };
        d.Word_Search->setText("NADA DISSO");
        ASSERT_TRUE(pressKey(d.Word_Search, Qt::Key_Return));
        foco = d.focusWidget();
        d.Query->beforeOpen = nullptr;
    });
    EXPECT_EQ(aberturas, 1) << "one Enter, one search";
    // A search that finds nothing moves the focus to the grid.
    EXPECT_EQ(foco, dlg->ui->DBGrid1);

    // Several rows: the focus stays in the box. F3 on the grid searches too.
    QWidget *focoVarias = nullptr;
    abrir([&](TF_PesquisaGlobal5 &d) {
        // Index 2 is Contendo. "boi" finds several rows, so the focus stays in the search box.
        d.ComboBox2->setCurrentIndex(2);
        d.Word_Search->setText("boi");
        ASSERT_TRUE(pressKey(d.Word_Search, Qt::Key_Return));
        focoVarias = d.focusWidget();
    });
    EXPECT_EQ(focoVarias, dlg->Word_Search);

    // Enter in the box with one row found closes with it.
    QVariant r = abrir([&](TF_PesquisaGlobal5 &d) {
        // Index 0 is Iniciado. Only one name starts with "vaca", so Enter closes the dialog with
        // id 3.
        d.ComboBox2->setCurrentIndex(0);
        d.Word_Search->setText("vaca");
        ASSERT_TRUE(pressKey(d.Word_Search, Qt::Key_Return));
    });
    EXPECT_EQ(r.toLongLong(), 3);

    // F3 from the grid.
    r = abrir([&](TF_PesquisaGlobal5 &d) {
        d.ComboBox2->setCurrentIndex(0);
        d.Word_Search->setText("novilha");
        // F3 on the grid fires Pesquisar1, which searches with the word already in the box.
        ASSERT_TRUE(pressKey(d.ui->DBGrid1, Qt::Key_F3));
    });
    EXPECT_EQ(r.toLongLong(), 12);

    // Enter on the grid and on the case buttons confirms the current row.
    for (const char *onde : {"grid", "radio", "combo"}) {
        SCOPED_TRACE(onde);
        r = abrir([&](TF_PesquisaGlobal5 &d) {
            // The list is ordered by Código, so record 3 is id 3. Enter on the grid, on a case
            // button or on the column combo confirms that row.
            d.Query->setRecNo(3);
            QWidget *w = std::string(onde) == "grid" ? static_cast<QWidget *>(d.ui->DBGrid1)
                       : std::string(onde) == "radio" ? static_cast<QWidget *>(d.RadioMinuscula)
                                                      : static_cast<QWidget *>(d.ComboBox1);
            ASSERT_TRUE(pressKey(w, Qt::Key_Return));
        }, 1, 2, 1, pgWordSearch, QString::fromUtf8("Código"));
        EXPECT_EQ(r.toLongLong(), 3);
    }

    // A double click on a row confirms it.
    r = abrir([&](TF_PesquisaGlobal5 &d) {
        // Row 1 of the view is the second row. The first click makes it current and the double
        // click confirms it, which returns id 2.
        const QRect celula = d.ui->DBGrid1->visualRect(d.ui->DBGrid1->viewIndex(1, 1));
        ASSERT_TRUE(celula.isValid());
        QTest::mouseClick(d.ui->DBGrid1->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(d.ui->DBGrid1->viewport(), Qt::LeftButton, {}, celula.center());
    }, 1, 2, 1, pgWordSearch, QString::fromUtf8("Código"));
    EXPECT_EQ(r.toLongLong(), 2);
}

TEST_F(PesquisaGlobal5, ShowingFocusesTheBoxWithTheLastWordOrThePlainGrid)
{
    // The first opening only leaves "boi" in the box. The fixture keeps the same dialog, so the
    // second opening shows that word again.
    abrir([&](TF_PesquisaGlobal5 &d) { d.Word_Search->setText("boi"); });
    QWidget *foco = nullptr;
    QString selecionado;
    abrir([&](TF_PesquisaGlobal5 &d) {
        foco = d.focusWidget();
        selecionado = d.Word_Search->selectedText();
    });
    // On showing, the dialog focuses the box and selects the old word, so typing replaces it.
    EXPECT_EQ(foco, dlg->Word_Search);
    EXPECT_EQ(selecionado, "boi");

    bool painel = true, pesquisar = true, localiza = true;
    const QVariant r = abrir([&](TF_PesquisaGlobal5 &d) {
        foco = d.focusWidget();
        painel = d.Panel1->isVisible();
        localiza = d.B_Localiza->isVisible();
        pesquisar = d.Pesquisar1->isEnabled();
        // F3 does nothing in the plain style.
        ASSERT_TRUE(pressKey(d.ui->DBGrid1, Qt::Key_F3));
        // F3 adds no condition. The text keeps its six lines: the five fixed ones plus ORDER BY
        // "Código".
        EXPECT_EQ(d.Query->sql().size(), 6) << "no condition";
        d.Query->setRecNo(2);
        d.B_OK->click();
    }, 2, 1, 1, pgSingle, QString::fromUtf8("Código"));
    EXPECT_EQ(foco, dlg->ui->DBGrid1);
    EXPECT_FALSE(painel);
    EXPECT_FALSE(localiza);
    EXPECT_FALSE(pesquisar);
    EXPECT_EQ(r.toString(), "BOI MAGRO");
}

// Switching the language relabels an already built dialog. Comparisons are picked by position, so
// searching still works under translated texts.
TEST_F(PesquisaGlobal5, TextsFollowTheLanguageAndTheSearchStillGoesByPosition)
{
    zerva::i18n::LanguageDispatcher dispatcher;
    struct Caso {
        zerva::i18n::Language lingua;
        const char *titulo, *cancela, *localiza, *maiusculas, *contendo, *localizar1;
    };
    const Caso casos[] = {
        {zerva::i18n::Spanish, "Búsqueda ", "&Cancelar", "&Localizar", "&Mayúsculas", "Conteniendo", "Localizar"},
        {zerva::i18n::English, "Search ", "&Cancel", "&Find", "&Upper case", "Contains", "Find"},
        {zerva::i18n::Portuguese, "Pesquisa ", "&Cancela", "&Localizar", "&Maiúsculas", "Contendo", "Localizar"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.titulo);
        // The dispatcher updates the existing dlg without reopening it.
        dispatcher.setActiveLanguage(c.lingua);
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(dlg->B_Cancela->text(), QString::fromUtf8(c.cancela));
        EXPECT_EQ(dlg->B_Localiza->text(), QString::fromUtf8(c.localiza));
        EXPECT_EQ(dlg->RadioMaiuscula->text(), QString::fromUtf8(c.maiusculas));
        EXPECT_EQ(dlg->ComboBox2->itemText(2), QString::fromUtf8(c.contendo));
        // The symbolic comparisons are not translated.
        EXPECT_EQ(dlg->ComboBox2->itemText(3), "=");
        EXPECT_EQ(dlg->Localizar1->text(), QString::fromUtf8(c.localizar1));
        EXPECT_EQ(dlg->Pesquisar1->text(), QString::fromUtf8(c.localiza));
    }
    // English stays active while the search runs and Portuguese is restored afterwards. Operator 3
    // is still Contendo at index 2, and "parida" finds id 3.
    dispatcher.setActiveLanguage(zerva::i18n::English);
    const QVariant r = abrir([&](TF_PesquisaGlobal5 &d) {
        d.Word_Search->setText("parida");
        d.B_Localiza->click();
    }, 1, 2, 3);
    dispatcher.setActiveLanguage(zerva::i18n::Portuguese);
    EXPECT_EQ(r.toLongLong(), 3);
}

} // namespace
