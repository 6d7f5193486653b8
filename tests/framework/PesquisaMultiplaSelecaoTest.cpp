// The multiple-choice lookup dialog on the database: the list it builds, the grid's columns,
// ticks by click and by the three buttons over the rows the grid shows, the result (an empty
// list versus none, the one-row list), the shared search and its errors, keys and texts.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "tests/support/GuiTestSupport.h"
#include "tests/framework/PesquisaFixture.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "framework/C_PesquisaMultiplaSelecao.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/data/DataGrid.h"
#include "platform/ui/data/DataGridFilterModel.h"
#include "ui_C_PesquisaMultiplaSelecao.h"

using namespace zerva;
using namespace zerva::ui;
using zerva::test::pressKey;
using zerva::test::ScriptedMessages;

namespace {

// The caller's statement: aliases as headings, one of them quoted with a blank.
const QString kSql = QString::fromUtf8(
    "SELECT ID AS \"Código\", NOME AS \"Nota Fiscal\", CIDADE FROM PESQ_ITEM");
// The quoted alias of the code column; Open orders the list by it, and marcar locates rows by it.
const QString kCodigo = QString::fromUtf8("Código");

using Lista = std::optional<QStringList>;

// Each test gets a fresh dialog on the PesquisaDb tables. Lista holds no value when the dialog was
// cancelled and an empty list when OK confirmed no rows.
class PesquisaMultiplaSelecao : public zerva::test::PesquisaDb {
protected:
    void SetUp() override
    {
        PesquisaDb::SetUp();
        dlg = std::make_unique<TF_PesquisaMultiplaSelecao>();
    }
    void TearDown() override
    {
        dlg.reset();
        PesquisaDb::TearDown();
    }

    // Opens the dialog, as a caller does, ordered by the code; `act` runs inside it (the
    // modal hook), then the dialog is closed with `fecha` if still open.
    Lista abrir(const std::function<void(TF_PesquisaMultiplaSelecao &)> &act, TModalResult fecha = mrOk,
                int resultField = 1, const QString &sql = kSql, const QString &orderField = kCodigo)
    {
        // The modal hook fails the test if the window it expects is not the one shown; `act` runs
        // inside it while the dialog is up.
        ScriptedMessages boxes;
        boxes.expectModal("TF_PesquisaMultiplaSelecao", [&](QDialog *) { act(*dlg); }, fecha);
        // Open takes the statement, the result column (counted from 1) and the order field; the
        // returned list holds one text for each returned row.
        return dlg->Open(sql, resultField, 2, 3, orderField);
    }

    // Picks the column and the comparison by their shown texts, types the word and clicks
    // Localizar. A failed ASSERT returns only from this helper, so the calling test goes on after
    // the failure is recorded.
    static void buscar(TF_PesquisaMultiplaSelecao &d, const QString &coluna, const QString &operador,
                       const QString &palavra)
    {
        d.ComboBox1->setCurrentIndex(d.ComboBox1->findText(coluna));
        ASSERT_GE(d.ComboBox1->currentIndex(), 0) << coluna.toStdString();
        d.ComboBox2->setCurrentIndex(d.ComboBox2->findText(operador));
        ASSERT_GE(d.ComboBox2->currentIndex(), 0) << operador.toStdString();
        d.Word_Search->setText(palavra);
        d.B_Localiza->click();
    }

    // Ticks the rows with these codes, as a click in the tick column does.
    static void marcar(TF_PesquisaMultiplaSelecao &d, const QList<int> &codigos)
    {
        data::Query &q = *d.QueryConsulta;
        for (int codigo : codigos) {
            ASSERT_TRUE(q.locate(kCodigo, codigo)) << codigo;
            // recNo counts from 1 and the grid's rows from 0; column 0 is the tick column. A
            // second toggle of the same row unticks it.
            d.ui->cxGrid1->toggleCheck(q.recNo() - 1, 0);
        }
    }

    // The codes of the ticked rows of the whole list (shown by the grid or not), in order.
    static QVariantList marcados(TF_PesquisaMultiplaSelecao &d)
    {
        data::Query &q = *d.QueryConsulta;
        QVariantList out;
        const int sel = q.fieldByName("SEL").index(), codigo = q.fieldByName(kCodigo).index();
        for (int r = 0; r < q.recordCount(); ++r)
            if (q.rowValue(r, sel).toInt() == 1)
                out << q.rowValue(r, codigo).toLongLong();
        return out;
    }

    std::unique_ptr<TF_PesquisaMultiplaSelecao> dlg;
};

// Localizar is enabled only while the word box has text. The list keeps cached updates through an
// update object that has no statement for any kind.
TEST_F(PesquisaMultiplaSelecao, DesignOfTheDialog)
{
    TF_PesquisaMultiplaSelecao &d = *dlg;
    EXPECT_EQ(d.objectName(), "F_PesquisaMultiplaSelecao");
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Pesquisa "));
    EXPECT_EQ(d.size(), QSize(516, 368));
    EXPECT_EQ(d.B_OK->text(), "&OK");
    EXPECT_EQ(d.B_Cancela->text(), "&Cancela");
    EXPECT_EQ(d.B_Localiza->text(), "&Localizar");
    EXPECT_EQ(d.B_Localiza->toolTip(), "Localiza um registro");
    EXPECT_FALSE(d.B_Localiza->isEnabled());
    d.Word_Search->setText("x");
    EXPECT_TRUE(d.B_Localiza->isEnabled());
    d.Word_Search->clear();
    EXPECT_FALSE(d.B_Localiza->isEnabled());
    const std::pair<QToolButton *, const char *> marcas[] = {
        {d.ui->b_SelecionarTodos, "Selecionar Todos"}, {d.ui->b_DesmarcarTodos, "Desmarcar Todos"},
        {d.ui->b_InverterSelecao, "Inverter Seleção"}};
    for (const auto &[botao, dica] : marcas) {
        EXPECT_EQ(botao->toolTip(), QString::fromUtf8(dica));
        EXPECT_EQ(botao->size(), QSize(28, 27));
        EXPECT_FALSE(botao->icon().isNull());
        // Each tick button shows its icon only: either it has no text or its style is icon-only.
        EXPECT_TRUE(botao->text().isEmpty() || botao->toolButtonStyle() == Qt::ToolButtonIconOnly);
    }
    QStringList comparacoes;
    for (int i = 0; i < d.ComboBox2->count(); ++i)
        comparacoes << d.ComboBox2->itemText(i);
    EXPECT_EQ(comparacoes, (QStringList{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
    EXPECT_EQ(d.Pesquisar1->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(d.QueryConsulta->objectName(), "QueryConsulta");
    EXPECT_EQ(d.QueryConsulta->databaseName(), "Data_Base");
    EXPECT_TRUE(d.QueryConsulta->cachedUpdates());
    EXPECT_EQ(d.QueryConsulta->updateObject(), d.UpdateSQL1);
    for (auto kind : {data::UpdateKind::Modify, data::UpdateKind::Insert, data::UpdateKind::Delete})
        EXPECT_TRUE(d.UpdateSQL1->sql(kind).isEmpty());
}

// The tick buttons sat partly under the grid's heading: the panel of the search row had no
// room for them below the case choices.
TEST_F(PesquisaMultiplaSelecao, TheTickButtonsSitWhollyInTheirPanelClearOfTheGridsHeading)
{
    // Geometry is compared only once the window is exposed, so the sizes are the laid-out ones.
    abrir([](TF_PesquisaMultiplaSelecao &d) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        // Every rectangle is mapped into the dialog's coordinates, so widgets with different
        // parents can be compared.
        auto naJanela = [&d](const QWidget *w) { return QRect(w->mapTo(&d, QPoint(0, 0)), w->size()); };
        const QRect painel = naJanela(d.ui->Panel1);
        const QRect cabecalho = naJanela(d.ui->cxGrid1->horizontalHeader());
        const QRect busca = naJanela(d.Word_Search);
        for (const QToolButton *botao : {d.ui->b_SelecionarTodos, d.ui->b_DesmarcarTodos, d.ui->b_InverterSelecao}) {
            SCOPED_TRACE(botao->objectName().toStdString());
            const QRect r = naJanela(botao);
            EXPECT_TRUE(painel.contains(r)) << "panel " << painel.top() << ".." << painel.bottom() << ", button "
                                            << r.top() << ".." << r.bottom();
            EXPECT_FALSE(r.intersects(cabecalho));
            // Each button must lie below the search box and entirely to its left.
            EXPECT_GE(r.top(), busca.bottom()) << "under the search row";
            EXPECT_LT(r.right(), busca.left()) << "at the left";
        }
    });
}

// Open wraps the caller's statement in a list that adds SEL = 0 for each row, leaves marker lines
// for a WHERE and an ORDER BY, and adds ORDER BY V."<field>" only when the order field is not
// blank; the second case passes "  " and gets no ORDER BY line.
TEST_F(PesquisaMultiplaSelecao, OpenBuildsTheListTextAndBindsTheColumnsInOrder)
{
    const QString nove = "SELECT ID AS C1, NOME AS C2, CIDADE AS C3, ID AS C4, NOME AS C5, CIDADE AS C6, "
                         "ID AS C7, NOME AS C8, CIDADE AS C9 FROM PESQ_ITEM";
    struct Caso {
        QString sql, ordem;
        QStringList texto, campos;   // campos: the caller's columns, as bound to grid columns 2..
        QString preselecionado;
    };
    const Caso casos[] = {
        {kSql, kCodigo,
         {"SELECT 0 SEL, V.* FROM (", "SELECT * FROM (", kSql, ")) V", "/* Clausula WHERE */",
          "/* Clausula ORDER BY */", QString::fromUtf8("ORDER BY V.\"Código\"")},
         {kCodigo, "Nota Fiscal", "CIDADE"}, "Nota Fiscal"},
        {nove, "  ",
         {"SELECT 0 SEL, V.* FROM (", "SELECT * FROM (", nove, ")) V", "/* Clausula WHERE */",
          "/* Clausula ORDER BY */"},
         {"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9"}, "C2"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql.toStdString());
        QStringList texto, itens, ligados, titulos;
        QList<bool> visiveis;
        QString preselecionado, comparacao;
        bool marcaEditavel = false, outraEditavel = true, painel = false, f3 = false;
        QVariantList sel;
        abrir([&](TF_PesquisaMultiplaSelecao &d) {
            // The list text is read as lines, so the expected value is compared line by line.
            texto = d.QueryConsulta->sql();
            for (int i = 0; i < d.ComboBox1->count(); ++i)
                itens << d.ComboBox1->itemText(i);
            // In both cases the preselected column is the caller's second one.
            preselecionado = d.ComboBox1->currentText();
            comparacao = d.ComboBox2->currentText();
            // The grid has ten columns: the tick column plus at most nine of the caller's, and the
            // refusal test shows that a tenth is refused.
            for (int n = 1; n <= 10; ++n) {
                ligados << d.coluna(n).fieldName;
                titulos << d.coluna(n).caption;
                visiveis << d.coluna(n).visible;
            }
            marcaEditavel = d.ui->cxGrid1->canEditColumn(0);
            outraEditavel = d.ui->cxGrid1->canEditColumn(1);
            painel = d.Panel1->isVisible() && d.B_Localiza->isVisible();
            f3 = d.Pesquisar1->isEnabled();
            sel = coluna(*d.QueryConsulta, "SEL");
        }, mrCancel, 1, c.sql, c.ordem);
        EXPECT_EQ(texto, c.texto);
        EXPECT_EQ(itens, c.campos) << "SEL is never offered";
        EXPECT_EQ(preselecionado, c.preselecionado);
        EXPECT_EQ(comparacao, "Contendo");
        QStringList esperados = QStringList{"SEL"} + c.campos;
        // Grid columns with no caller column behind them are expected to have no field name.
        while (esperados.size() < 10)
            esperados << QString();
        EXPECT_EQ(ligados, esperados);
        EXPECT_EQ(titulos.value(0), "") << "the tick column has no heading";
        EXPECT_EQ(titulos.mid(1, c.campos.size()), c.campos);
        for (int n = 0; n < 10; ++n)
            EXPECT_EQ(visiveis[n], n <= c.campos.size()) << "column " << n + 1;
        EXPECT_TRUE(marcaEditavel);
        EXPECT_FALSE(outraEditavel);
        EXPECT_TRUE(painel);
        EXPECT_TRUE(f3);
        EXPECT_EQ(sel.size(), 10);
        // SEL comes back as a 64-bit zero on all ten rows.
        EXPECT_EQ(sel.count(QVariant(qint64(0))), 10) << "every row comes unticked";
        EXPECT_FALSE(dlg->QueryConsulta->active()) << "the list is closed at the end";
    }
}

// OK always returns a list, empty when nothing is ticked or nothing was found; Cancel, Esc and the
// close box return no list, even with ticks.
TEST_F(PesquisaMultiplaSelecao, AnEmptyListIsNotNoList)
{
    const std::tuple<const char *, std::function<void(TF_PesquisaMultiplaSelecao &)>, bool> casos[] = {
        {"OK with none ticked", [](TF_PesquisaMultiplaSelecao &d) { d.B_OK->click(); }, true},
        {"OK after a search found nothing", [](TF_PesquisaMultiplaSelecao &d) {
             marcar(d, {1, 2});
             // The search finds nothing and drops the ticks of rows 1 and 2, so OK returns an
             // empty list.
             buscar(d, "Nota Fiscal", "=", "NADA DISSO");
             ASSERT_TRUE(d.isVisible());
             d.B_OK->click();
         }, true},
        {"B_Cancela with ticks", [](TF_PesquisaMultiplaSelecao &d) {
             marcar(d, {1, 2});
             d.B_Cancela->click();
         }, false},
        {"Esc", [](TF_PesquisaMultiplaSelecao &d) { ASSERT_TRUE(pressKey(d.ui->cxGrid1, Qt::Key_Escape)); }, false},
        {"close box", [](TF_PesquisaMultiplaSelecao &d) { d.close(); }, false},
    };
    for (const auto &[nome, acao, lista] : casos) {
        SCOPED_TRACE(nome);
        bool fechou = false;
        const Lista r = abrir([&](TF_PesquisaMultiplaSelecao &d) {
            acao(d);
            fechou = !d.isVisible();
        }, mrOk);
        EXPECT_TRUE(fechou);
        ASSERT_EQ(r.has_value(), lista);
        if (lista) {
            EXPECT_TRUE(r->isEmpty());
        }
    }
}

TEST_F(PesquisaMultiplaSelecao, TickedRowsComeBackAsTextInTheGridsOrderAndNothingIsWritten)
{
    bool pendentes = true;
    QVariantList antesDoOk;
    int atual = 0;
    // A real click in the tick cell ticks the row; one more unticks it.
    const Lista r = abrir([&](TF_PesquisaMultiplaSelecao &d) {
        // Code 120 is ticked first, yet it comes back last, because the result follows the list's
        // order by code and not the order of ticking.
        marcar(d, {120, 4, 2});
        const QRect celula = d.ui->cxGrid1->visualRect(d.ui->cxGrid1->viewIndex(2, 0));   // code 3
        ASSERT_TRUE(celula.isValid());
        // A real click on the tick cell of code 3 ticks it; the click on code 4, already ticked by
        // marcar, unticks it.
        QTest::mouseClick(d.ui->cxGrid1->viewport(), Qt::LeftButton, {}, celula.center());
        const QRect outra = d.ui->cxGrid1->visualRect(d.ui->cxGrid1->viewIndex(3, 0));   // code 4
        QTest::mouseClick(d.ui->cxGrid1->viewport(), Qt::LeftButton, {}, outra.center());
        antesDoOk = marcados(d);
        pendentes = d.QueryConsulta->updatesPending();
        atual = d.QueryConsulta->recNo();
        d.B_OK->click();
    }, mrCancel, 1);
    EXPECT_EQ(antesDoOk, (QVariantList{2, 3, 120}));
    // Ticking leaves no cached update pending, and the table's ten rows are unchanged at the end.
    EXPECT_FALSE(pendentes) << "a tick is no change of the row";
    EXPECT_GT(atual, 0);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, (QStringList{"2", "3", "120"}));

    // Another result column, and the statement's own order reversed by the caller.
    const Lista nomes = abrir([&](TF_PesquisaMultiplaSelecao &d) {
        marcar(d, {3, 1});
        d.B_OK->click();
    }, mrCancel, 2, kSql + " ORDER BY ID DESC", {});
    ASSERT_TRUE(nomes.has_value());
    EXPECT_EQ(*nomes, (QStringList{"VACA PARIDA", "BOI GORDO"}));
    EXPECT_EQ(itens(), 10);
    // Exactly one VACA PARIDA is still in the table, and no row was added or removed.
    EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM PESQ_ITEM WHERE NOME = 'VACA PARIDA'").toLongLong(), 1);
}

TEST_F(PesquisaMultiplaSelecao, AOneRowListReturnsItsRowEvenUnticked)
{
    // A statement that yields only row 3.
    const QString umaLinha = kSql + " WHERE ID = 3";
    for (bool marcada : {false, true}) {
        SCOPED_TRACE(marcada);
        const Lista r = abrir([&](TF_PesquisaMultiplaSelecao &d) {
            ASSERT_EQ(d.QueryConsulta->recordCount(), 1);
            if (marcada)
                marcar(d, {3});
            d.B_OK->click();
        }, mrCancel, 3, umaLinha);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, QStringList{"Campo Grande"});
    }
}

// The grid's filter limits the tick buttons and the result to the rows it shows, while ticks on
// hidden rows are left untouched.
TEST_F(PesquisaMultiplaSelecao, RowsTheGridsFilterHidesAreNeitherTickedNorReturned)
{
    // Names of Campo Grande: codes 3 and 8.
    ColumnFilter campoGrande;
    campoGrande.kind = ColumnFilter::Kind::Equals;
    campoGrande.text = "Campo Grande";
    QVariantList aposMarcar, aposInverter;
    const Lista r = abrir([&](TF_PesquisaMultiplaSelecao &d) {
        marcar(d, {1});   // ticked, then hidden by the filter
        // Grid column 3 is CIDADE, since column 0 is the tick column.
        d.ui->cxGrid1->setColumnFilter(3, campoGrande);
        ASSERT_EQ(d.ui->cxGrid1->visibleRowCount(), 2);
        // Selecting all ticks only the shown rows 3 and 8; code 1 keeps its earlier tick behind
        // the filter, giving 1, 3, 8.
        d.ui->b_SelecionarTodos->click();
        aposMarcar = marcados(d);
        d.ui->b_InverterSelecao->click();
        d.ui->b_InverterSelecao->click();
        aposInverter = marcados(d);
        d.B_OK->click();
    });
    EXPECT_EQ(aposMarcar, (QVariantList{1, 3, 8}));
    EXPECT_EQ(aposInverter, (QVariantList{1, 3, 8}));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, (QStringList{"3", "8"})) << "the hidden tick of code 1 stays out";

    // Untick all over the filtered rows leaves the hidden ones as they were.
    QVariantList aposDesmarcar;
    abrir([&](TF_PesquisaMultiplaSelecao &d) {
        d.ui->b_SelecionarTodos->click();
        d.ui->cxGrid1->setColumnFilter(3, campoGrande);
        d.ui->b_DesmarcarTodos->click();
        aposDesmarcar = marcados(d);
    }, mrCancel);
    // Only the two shown rows, 3 and 8, lose their ticks; the eight hidden ones stay ticked.
    EXPECT_EQ(aposDesmarcar, (QVariantList{1, 2, 4, 5, 6, 7, 12, 120}));
}

// Each tick button rewrites SEL over the rows the grid shows but leaves code 5 current, so the
// grid's focused row, the cached updates and the Browse state are all unchanged.
TEST_F(PesquisaMultiplaSelecao, TheTickButtonsKeepTheCurrentRowAndInvertingTwiceRestores)
{
    struct Passo {
        const char *botao;
        QVariantList marcados;
    };
    const Passo passos[] = {
        {"b_InverterSelecao", {1, 4, 5, 6, 7, 8, 12, 120}},
        {"b_InverterSelecao", {2, 3}},
        {"b_SelecionarTodos", {1, 2, 3, 4, 5, 6, 7, 8, 12, 120}},
        {"b_DesmarcarTodos", {}},
    };
    QList<QVariantList> vistos;
    QList<qint64> atuais;
    abrir([&](TF_PesquisaMultiplaSelecao &d) {
        marcar(d, {2, 3});
        ASSERT_TRUE(d.QueryConsulta->locate(kCodigo, 5));
        for (const Passo &p : passos) {
            d.findChild<QToolButton *>(p.botao)->click();
            vistos << marcados(d);
            atuais << d.QueryConsulta->fieldByName(kCodigo).value().toLongLong();
        }
        EXPECT_EQ(d.ui->cxGrid1->focusedRow(), d.QueryConsulta->recNo() - 1) << "the grid follows";
        EXPECT_FALSE(d.QueryConsulta->updatesPending()) << "ticks are no changes";
        EXPECT_EQ(d.QueryConsulta->state(), data::DataSetState::Browse);
    }, mrCancel);
    for (int i = 0; i < int(std::size(passos)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(vistos.value(i), passos[i].marcados);
        EXPECT_EQ(atuais.value(i), 5);
    }

    // On an empty list the buttons do nothing.
    QStringList erros;
    // setErrorHandler returns the previous handler, which is restored after the run so that later
    // tests keep it.
    const ErrorHandler antes = setErrorHandler([&](const ErrorEvent &e) { erros << e.message; });
    const Lista r = abrir([&](TF_PesquisaMultiplaSelecao &d) {
        // The search leaves an empty list; clicking the three buttons on it must report no error.
        buscar(d, "Nota Fiscal", "=", "NADA DISSO");
        for (QToolButton *b : {d.ui->b_SelecionarTodos, d.ui->b_DesmarcarTodos, d.ui->b_InverterSelecao})
            b->click();
        d.B_OK->click();
    }, mrCancel);
    setErrorHandler(antes);
    EXPECT_TRUE(erros.isEmpty());
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->isEmpty());
}

// A search rebuilds the list with every row unticked and the first row current. A search that
// finds exactly one row closes the dialog with OK and returns that row, although the run's closing
// result is mrCancel.
TEST_F(PesquisaMultiplaSelecao, ASearchLosesTheTicksAndAOneRowSearchClosesWithThatRow)
{
    QVariantList achados, marcasAposBusca;
    bool aberto = false;
    int atual = 0;
    QStringList texto;
    const Lista r = abrir([&](TF_PesquisaMultiplaSelecao &d) {
        d.ui->b_SelecionarTodos->click();
        d.QueryConsulta->last();
        // The comparison upper-cases the column, so the lower-case word matches BOI GORDO and the
        // other two rows with BOI.
        buscar(d, "Nota Fiscal", "Contendo", "boi");   // Maiúsculas: the lower-case word finds them
        aberto = d.isVisible();
        atual = d.QueryConsulta->recNo();
        achados = coluna(*d.QueryConsulta, kCodigo);
        marcasAposBusca = marcados(d);
        texto = d.QueryConsulta->sql();
        d.ui->b_SelecionarTodos->click();
        // CIDADE starting with "campo" matches codes 3 and 8, so the dialog stays open.
        buscar(d, "CIDADE", "Iniciado", "campo");   // two rows: stays open, ticks gone again
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(marcados(d).isEmpty());
        // Only code 3 starts with VACA, so this search closes the dialog with OK.
        buscar(d, "Nota Fiscal", "Iniciado", "vaca");
    }, mrCancel);
    EXPECT_TRUE(aberto);
    EXPECT_EQ(atual, 1) << "the first row is current";
    EXPECT_EQ(achados, (QVariantList{1, 2, 4}));
    EXPECT_TRUE(marcasAposBusca.isEmpty());
    // The first four lines are the fixed wrapper and the caller's statement; the WHERE line
    // compares through the :PALAVRA parameter, and the word itself never appears in the text.
    EXPECT_EQ(texto.mid(4), (QStringList{"/* Clausula WHERE */", "WHERE UPPER(TO_CHAR(\"Nota Fiscal\")) LIKE :PALAVRA",
                                         "/* Clausula ORDER BY */", QString::fromUtf8("ORDER BY V.\"Código\"")}));
    EXPECT_FALSE(texto.join('\n').contains("BOI"));
    ASSERT_TRUE(r.has_value()) << "the one row found closes the dialog with OK";
    EXPECT_EQ(*r, QStringList{"3"});
}

// Both refusals happen inside Open before any window is shown; the query is left closed and no
// message box is recorded.
TEST_F(PesquisaMultiplaSelecao, MoreThanNineColumnsOrABadStatementAreRefusedBeforeTheDialogShows)
{
    ScriptedMessages boxes;   // no modal window expected: showing it would fail the test
    const QString dez = "SELECT ID AS C1, NOME AS C2, CIDADE AS C3, ID AS C4, NOME AS C5, CIDADE AS C6, "
                        "ID AS C7, NOME AS C8, CIDADE AS C9, ID AS C10 FROM PESQ_ITEM";
    try {
        dlg->Open(dez, 1, 1, 1, {});
        ADD_FAILURE() << "ten columns were taken";
    } catch (const zerva::EDatabaseError &) {
        ADD_FAILURE() << "not a database error";
    } catch (const zerva::Exception &e) {
        // The message counts the caller's columns: ten here, against at most nine in the list.
        EXPECT_EQ(e.message(), QString::fromUtf8("A pesquisa tem 10 colunas; a lista mostra no máximo 9."));
    }
    EXPECT_THROW(dlg->Open("SELECT NAO_EXISTE FROM PESQ_ITEM", 1, 1, 1, {}), zerva::EDatabaseError);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->QueryConsulta->active());
    EXPECT_TRUE(boxes.records().isEmpty());
}

// A failed search goes to the error handler exactly once; the dialog stays open with a closed
// list, no rows and no busy cursor.
TEST_F(PesquisaMultiplaSelecao, AFailedSearchReachesTheErrorHandlerAndTheDialogStaysWithAnEmptyList)
{
    QStringList erros;
    const ErrorHandler antes = setErrorHandler([&](const ErrorEvent &e) { erros << e.message; });
    const Lista r = abrir([&](TF_PesquisaMultiplaSelecao &d) {
        marcar(d, {1});
        // The table goes away behind the open list: the search fails.
        db->execute("ALTER TABLE PESQ_ITEM RENAME TO PESQ_ITEM_FORA");
        buscar(d, "Nota Fiscal", "Contendo", "boi");
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.QueryConsulta->active()) << "an empty list";
        EXPECT_EQ(d.ui->cxGrid1->visibleRowCount(), 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is gone";
        // The table is renamed back before OK, yet OK still returns an empty list, because the
        // failed search already dropped the list and with it the tick on code 1.
        db->execute("ALTER TABLE PESQ_ITEM_FORA RENAME TO PESQ_ITEM");
        d.B_OK->click();
    }, mrCancel);
    setErrorHandler(antes);
    EXPECT_EQ(erros.size(), 1);
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->isEmpty());
}

TEST_F(PesquisaMultiplaSelecao, Keys)
{
    // Enter in the search box: one search; several rows keep the focus in the box.
    int aberturas = 0;
    QWidget *foco = nullptr;
    abrir([&](TF_PesquisaMultiplaSelecao &d) {
        EXPECT_EQ(d.focusWidget(), d.Word_Search) << "the search box is focused first";
        // beforeOpen counts each time the list is opened, so a single Enter running two searches
        // would show up here.
        d.QueryConsulta->beforeOpen = [&](data::Query &) { ++aberturas; };
        d.Word_Search->setText("boi");
        ASSERT_TRUE(pressKey(d.Word_Search, Qt::Key_Return));
        foco = d.focusWidget();
        // The hook is cleared so that the next search is not counted.
        d.QueryConsulta->beforeOpen = nullptr;
        // Nothing found: the focus goes to the grid.
        d.Word_Search->setText("NADA DISSO");
        ASSERT_TRUE(pressKey(d.Word_Search, Qt::Key_Return));
        EXPECT_EQ(d.focusWidget(), d.ui->cxGrid1);
    }, mrCancel);
    EXPECT_EQ(aberturas, 1) << "one Enter, one search";
    EXPECT_EQ(foco, dlg->Word_Search);

    // F3 from the grid searches; Enter on the grid confirms the ticked rows.
    const Lista r = abrir([&](TF_PesquisaMultiplaSelecao &d) {
        d.Word_Search->setText("boi");
        // F3 from the grid searches with the preselected Nota Fiscal and Contendo, so "boi" finds
        // the three rows 1, 2 and 4.
        ASSERT_TRUE(pressKey(d.ui->cxGrid1, Qt::Key_F3));
        ASSERT_TRUE(d.isVisible());
        ASSERT_EQ(d.QueryConsulta->recordCount(), 3);
        marcar(d, {4});
        // Enter on the grid confirms the ticked rows as OK does, returning code 4 alone.
        ASSERT_TRUE(pressKey(d.ui->cxGrid1, Qt::Key_Return));
    }, mrCancel);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, QStringList{"4"});
}

// Switching the active language updates the open dialog's texts at once; Pesquisar1 always shows
// the same text as the Localizar button.
TEST_F(PesquisaMultiplaSelecao, TextsFollowTheLanguage)
{
    zerva::i18n::LanguageDispatcher dispatcher;
    struct Caso {
        zerva::i18n::Language lingua;
        const char *titulo, *cancela, *localiza, *todos, *nenhum, *inverte, *contendo, *localizar1;
    };
    const Caso casos[] = {
        {zerva::i18n::Spanish, "Búsqueda ", "&Cancelar", "&Localizar", "Seleccionar todos", "Desmarcar todos",
         "Invertir selección", "Conteniendo", "Localizar"},
        {zerva::i18n::English, "Search ", "&Cancel", "&Find", "Select all", "Unselect all", "Invert selection",
         "Contains", "Find"},
        {zerva::i18n::Portuguese, "Pesquisa ", "&Cancela", "&Localizar", "Selecionar Todos", "Desmarcar Todos",
         "Inverter Seleção", "Contendo", "Localizar"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.titulo);
        dispatcher.setActiveLanguage(c.lingua);
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(dlg->B_Cancela->text(), QString::fromUtf8(c.cancela));
        EXPECT_EQ(dlg->B_Localiza->text(), QString::fromUtf8(c.localiza));
        EXPECT_EQ(dlg->ui->b_SelecionarTodos->toolTip(), QString::fromUtf8(c.todos));
        EXPECT_EQ(dlg->ui->b_DesmarcarTodos->toolTip(), QString::fromUtf8(c.nenhum));
        EXPECT_EQ(dlg->ui->b_InverterSelecao->toolTip(), QString::fromUtf8(c.inverte));
        EXPECT_EQ(dlg->ComboBox2->itemText(2), QString::fromUtf8(c.contendo));
        EXPECT_EQ(dlg->Localizar1->text(), QString::fromUtf8(c.localizar1));
        EXPECT_EQ(dlg->Pesquisar1->text(), QString::fromUtf8(c.localiza));
    }
    // The refusal of a long statement is the user's language too.
    dispatcher.setActiveLanguage(zerva::i18n::English);
    ScriptedMessages boxes;
    QString mensagem;
    try {
        // Eleven caller columns are refused with the message in the active English.
        dlg->Open("SELECT ID A, ID B, ID C, ID D, ID E, ID F, ID G, ID H, ID I, ID J, ID K FROM PESQ_ITEM", 1, 1, 1,
                  {});
    } catch (const zerva::Exception &e) {
        mensagem = e.message();
    }
    // Portuguese is restored before the check, since the other tests expect the Portuguese texts.
    dispatcher.setActiveLanguage(zerva::i18n::Portuguese);
    EXPECT_EQ(mensagem, "The search has 11 columns; the list shows at most 9.");
}

} // namespace
