// The oldest lookup dialog on the database: the caller's query with its WordSearch
// parameter, the search modes, the confirmed row's columns, and sorting by a title.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

#include "tests/support/GuiTestSupport.h"
#include "tests/framework/PesquisaFixture.h"
#include "platform/data/Query.h"
#include "framework/C_PesquisaGlobal.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/data/DataGrid.h"
#include "ui_C_PesquisaGlobal.h"

using namespace zerva;
using namespace zerva::ui;
using zerva::test::ScriptedMessages;

namespace {

// The statement every test uses unless it passes its own; its only parameter is :WordSearch, and
// the search test expects this exact text back after each search, so the typed word reaches the
// query only through that parameter.
const QString kSql = QStringLiteral("SELECT ID, NOME, CIDADE FROM PESQ_ITEM WHERE NOME LIKE :WordSearch");

// Each test gets a fresh dialog on top of the PesquisaDb set-up, so no mode, word or confirmed row
// carries over from one test to the next.
class PesquisaGlobal : public zerva::test::PesquisaDb {
protected:
    void SetUp() override
    {
        PesquisaDb::SetUp();
        dlg = std::make_unique<TF_PesquisaGlobal>();
    }
    void TearDown() override
    {
        // The dialog and its query are released before the base tear-down runs, never after it.
        dlg.reset();
        PesquisaDb::TearDown();
    }

    // The caller's part: the query text and the two fields; then Open with `act` inside.
    QVariant abrir(const std::function<void(TF_PesquisaGlobal &)> &act, int resultField = 1, bool wordSearch = true,
                   const QString &sql = kSql, TModalResult closeResult = mrCancel)
    {
        dlg->Query->setSqlText(sql);
        dlg->ResultField = resultField;
        dlg->WordSearch = wordSearch;
        // The expected modal window runs `act` while the dialog is shown and is then closed with
        // closeResult; with the default mrCancel a test whose `act` clicks nothing gets a
        // cancelled dialog.
        ScriptedMessages boxes;
        boxes.expectModal("TF_PesquisaGlobal", [&](QDialog *) { act(*dlg); }, closeResult);
        // Open returns the ResultField column of the confirmed row; the cancel test shows a null
        // value when nothing is confirmed.
        return dlg->Open();
    }

    std::unique_ptr<TF_PesquisaGlobal> dlg;
};

// A dialog built without opening it: captions, the Conteudo mode checked by default, F3 on the
// dialog's menu, Return on the word box's own menu, and no results before any OK.
TEST(PesquisaGlobalDesign, ComponentsCaptionsAndMenus)
{
    TF_PesquisaGlobal d;
    EXPECT_EQ(d.objectName(), "F_PesquisaGlobal");
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Pesquisa "));
    EXPECT_EQ(d.size(), QSize(426, 336));
    EXPECT_EQ(d.B_OK->text(), "&OK");
    EXPECT_EQ(d.B_Cancela->text(), "&Cancela");
    EXPECT_EQ(d.ui->Label1->text(), "Modo de Pesquisa:");
    EXPECT_EQ(d.ui->RadioConteudo->text(), QString::fromUtf8("Conteúdo"));
    EXPECT_EQ(d.ui->RadioConteudo->toolTip(), QString::fromUtf8("Considera o conteúdo do campo para executar a pesquisa"));
    EXPECT_EQ(d.ui->RadioIniciado->text(), "Iniciado por");
    EXPECT_EQ(d.ui->RadioIniciado->toolTip(), QString::fromUtf8("Considera o início do campo para executar a pesquisa"));
    EXPECT_EQ(d.ui->RadioFinalizado->text(), "Finalizado por");
    EXPECT_EQ(d.ui->RadioFinalizado->toolTip(), "Considera o final do campo para executar a pesquisa");
    EXPECT_TRUE(d.ui->RadioConteudo->isChecked());
    // The design text is "%", yet the showing test finds the box empty once Open shows the dialog.
    EXPECT_EQ(d.ui->Word_Search->text(), "%");
    EXPECT_EQ(d.ui->B_Pesquisa->text(), "&Pesquisar");
    EXPECT_FALSE(d.ui->B_Pesquisa->icon().isNull());
    EXPECT_EQ(d.PopupMenu1->actions(), (QList<QAction *>{d.Pesquisar1, d.N1, d.OK1, d.Cancela1}));
    EXPECT_EQ(d.Pesquisar1->text(), "&Pesquisar");
    EXPECT_EQ(d.Pesquisar1->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(popupMenu(d.ui->Word_Search), d.PopupMenu2);
    EXPECT_EQ(d.PopupMenu2->actions(), QList<QAction *>{d.Pesquisar2});
    EXPECT_EQ(d.Pesquisar2->text(), "&Localizar");
    EXPECT_EQ(d.Pesquisar2->shortcut(), QKeySequence(Qt::Key_Return));
    EXPECT_TRUE(d.GetResults(1).isNull()) << "nothing confirmed yet";
}

// The parameter is the upper-cased, trimmed word wrapped by the mode: Conteudo gives %W%, Iniciado
// W%, Finalizado %W. For example " boi " in Conteudo becomes "%BOI%" and matches rows 1, 2 and 4.
TEST_F(PesquisaGlobal, TheWordFillsTheParameterByModeAndNeverTheText)
{
    struct Caso {
        const char *modo;
        QString palavra;
        QString valor;
        QVariantList ids;
    };
    const Caso casos[] = {
        {"Conteudo", " boi ", "%BOI%", {1, 2, 4}},
        {"Iniciado", "boi", "BOI%", {1, 2}},
        {"Finalizado", "boi", "%BOI", {4}},
        // Quotes, statement ends and comments are only characters of the value.
        {"Conteudo", "' OR '1'='1", "%' OR '1'='1%", {6}},
        {"Finalizado", "; DELETE FROM PESQ_ITEM; --", "%; DELETE FROM PESQ_ITEM; --", {7}},
        {"Iniciado", "z /* select */ union", "Z /* SELECT */ UNION%", {8}},
        {"Conteudo", "%' OR NOME LIKE '%", "%%' OR NOME LIKE '%%", {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.palavra.toStdString());
        QVariantList achados;
        QString valor, texto;
        abrir([&](TF_PesquisaGlobal &d) {
            // The radio buttons are found by object name, "Radio" plus the case's mode.
            d.findChild<QRadioButton *>(QStringLiteral("Radio") + c.modo)->setChecked(true);
            d.ui->Word_Search->setText(c.palavra);
            d.ui->B_Pesquisa->click();
            // The values are read inside `act` because the dialog closes, and its query with it,
            // once `act` returns.
            valor = d.Query->paramByName("WordSearch").value().toString();
            texto = d.Query->sqlText();
            achados = coluna(*d.Query, "ID");
        });
        EXPECT_EQ(valor, c.valor);
        EXPECT_EQ(texto, kSql);
        EXPECT_EQ(achados, c.ids);
    }
    // All ten rows are still in the table after every case, including the one whose word reads as
    // a DELETE.
    EXPECT_EQ(itens(), 10);
}

// First run with WordSearch on: search row, F3 and focus are ready and the whole table is listed;
// second run with WordSearch off hides the row and disables F3.
TEST_F(PesquisaGlobal, ShowingStartsFromAnEmptyWordOrWithoutTheSearchRow)
{
    bool linhaVisivel = false, pesquisarAtivo = false, focoNaCaixa = false;
    QString caixa, valor;
    qsizetype linhas = 0;
    abrir([&](TF_PesquisaGlobal &d) {
        linhaVisivel = d.ui->Panel1->isVisible();
        pesquisarAtivo = d.Pesquisar1->isEnabled();
        focoNaCaixa = d.focusWidget() == d.ui->Word_Search;
        caixa = d.ui->Word_Search->text();
        valor = d.Query->paramByName("WordSearch").value().toString();
        linhas = d.Query->recordCount();
    });
    EXPECT_TRUE(linhaVisivel);
    EXPECT_TRUE(pesquisarAtivo);
    EXPECT_TRUE(focoNaCaixa);
    EXPECT_EQ(caixa, "");
    // An empty word in the default Conteudo mode gives "%" + "" + "%", which matches all ten rows.
    EXPECT_EQ(valor, "%%");
    EXPECT_EQ(linhas, 10);
    EXPECT_FALSE(dlg->Query->active()) << "closed at the end";

    abrir([&](TF_PesquisaGlobal &d) {
        linhaVisivel = d.ui->Panel1->isVisible();
        pesquisarAtivo = d.Pesquisar1->isEnabled();
        linhas = d.Query->recordCount();
    }, 1, false, "SELECT ID, NOME FROM PESQ_ITEM WHERE ID < 5");
    EXPECT_FALSE(linhaVisivel);
    EXPECT_FALSE(pesquisarAtivo);
    EXPECT_EQ(linhas, 4);
}

TEST_F(PesquisaGlobal, OkKeepsEveryColumnAndACancelLaterLeavesThemAsTheyWere)
{
    // Iniciado with "vaca" gives "VACA%", which finds only row 3; ResultField 2 makes Open return
    // its NOME.
    const QVariant r = abrir([&](TF_PesquisaGlobal &d) {
        d.ui->RadioIniciado->setChecked(true);
        d.ui->Word_Search->setText("vaca");
        d.ui->B_Pesquisa->click();
        d.B_OK->click();
    }, 2);
    EXPECT_EQ(r.toString(), "VACA PARIDA");
    EXPECT_EQ(dlg->GetResults(1).toLongLong(), 3);
    EXPECT_EQ(dlg->GetResults(2).toString(), "VACA PARIDA");
    EXPECT_EQ(dlg->GetResults(3).toString(), "Campo Grande");
    // GetResults counts columns from 1, and the statement has three, so a fourth column is null.
    EXPECT_TRUE(dlg->GetResults(4).isNull());

    const QVariant cancelado = abrir([&](TF_PesquisaGlobal &d) {
        // Moving to the last row before cancelling shows that a cancel copies nothing from the
        // current row into the results.
        d.Query->last();
        d.B_Cancela->click();
    });
    EXPECT_TRUE(cancelado.isNull());
    EXPECT_EQ(dlg->GetResults(1).toLongLong(), 3) << "the row confirmed before";
    EXPECT_EQ(dlg->GetResults(2).toString(), "VACA PARIDA");
}

TEST_F(PesquisaGlobal, TheSameTitleSortsAscendingThenDescendingAndKeepsTheSearch)
{
    // The expected orders come straight from the database, independent of the dialog, with the
    // same LIKE filter the word "boi" builds.
    auto ids = [&](const QString &ordem) {
        QVariantList out;
        for (const auto &row : db->select("SELECT ID FROM PESQ_ITEM WHERE NOME LIKE '%BOI%' ORDER BY NOME " + ordem))
            out << row.value(0).toLongLong();
        return out;
    };
    QVariantList primeira, segunda, terceira;
    QString textoAsc, textoDesc;
    abrir([&](TF_PesquisaGlobal &d) {
        d.ui->Word_Search->setText("boi");
        d.ui->B_Pesquisa->click();
        // DBGrid1TitleClick takes the grid's column position, found here from the field name.
        const int nome = d.ui->DBGrid1->indexOf(d.ui->DBGrid1->columnByField("NOME"));
        d.DBGrid1TitleClick(nome);
        primeira = coluna(*d.Query, "ID");
        textoAsc = d.Query->sqlText();
        // A second click on the same title reverses the direction; the third goes back to
        // ascending.
        d.DBGrid1TitleClick(nome);
        segunda = coluna(*d.Query, "ID");
        textoDesc = d.Query->sqlText();
        d.DBGrid1TitleClick(nome);
        terceira = coluna(*d.Query, "ID");
    });
    // The rebuilt text lower-cases where, quotes the column and ends with a comment naming the
    // direction, while :WordSearch is kept so the search still applies.
    EXPECT_EQ(textoAsc, "SELECT ID, NOME, CIDADE FROM PESQ_ITEM where NOME LIKE :WordSearch order by \"NOME\" ASC /* ORDER ASC */");
    EXPECT_EQ(textoDesc,
              "SELECT ID, NOME, CIDADE FROM PESQ_ITEM where NOME LIKE :WordSearch order by \"NOME\" DESC /* ORDER DESC */");
    EXPECT_EQ(primeira, ids("ASC"));
    EXPECT_EQ(segunda, ids("DESC"));
    EXPECT_EQ(terceira, ids("ASC"));
}

// textoOrdenadoPorColuna alone, without a dialog or a database: for example "SELECT A FROM T WHERE
// B = 1\n" loses its trailing newline, gets "where" and then the ascending order on "A".
TEST(PesquisaGlobalOrdem, TheTextKeepsItsConditionAndTogglesTheDirection)
{
    struct Caso {
        const char *texto;
        const char *esperado;
    };
    const Caso casos[] = {
        {"SELECT A FROM T", "SELECT A FROM T order by \"A\" ASC /* ORDER ASC */"},
        {"SELECT A FROM T WHERE B = 1\n", "SELECT A FROM T where B = 1 order by \"A\" ASC /* ORDER ASC */"},
        {"SELECT A FROM T where B = 1 order by \"A\" ASC /* ORDER ASC */",
         "SELECT A FROM T where B = 1 order by \"A\" DESC /* ORDER DESC */"},
        {"SELECT A FROM T ORDER BY C", "SELECT A FROM T order by \"A\" ASC /* ORDER ASC */"},
        // Already ordered by exactly that column: the order goes.
        {"SELECT A FROM T ORDER BY \"A\"", "SELECT A FROM T"},
    };
    // The column name is passed already quoted, as the dialog's own sort passes it.
    for (const Caso &c : casos)
        EXPECT_EQ(textoOrdenadoPorColuna(QString::fromLatin1(c.texto), "\"A\""), QString::fromLatin1(c.esperado))
            << c.texto;
}

TEST_F(PesquisaGlobal, ASortTheDatabaseRefusesShowsTheMessageAndPutsTheTextBack)
{
    // The first ORDER BY sits inside the inline view: the cut text no longer parses.
    const QString sql = "SELECT * FROM (SELECT ID, NOME FROM PESQ_ITEM ORDER BY ID) T WHERE NOME LIKE :WordSearch";
    QString texto;
    bool ativa = false;
    qsizetype linhas = 0;
    abrir([&](TF_PesquisaGlobal &d) {
        // The error box is expected inside the modal run, where the refused sort raises it.
        ScriptedMessages boxes;
        boxes.expect(mtError, QStringLiteral("Erro no filtro!"));
        // Emitting the grid's own signal, rather than calling DBGrid1TitleClick, shows that the
        // title click reaches the sort handler.
        emit d.ui->DBGrid1->titleClicked(d.ui->DBGrid1->indexOf(d.ui->DBGrid1->columnByField("NOME")));
        texto = d.Query->sqlText();
        ativa = d.Query->active();
        linhas = d.Query->recordCount();
    }, 1, true, sql);
    // The caller's text is put back and reopened: all ten rows, since the parameter still holds
    // "%%" from the opening.
    EXPECT_EQ(texto, sql);
    EXPECT_TRUE(ativa);
    EXPECT_EQ(linhas, 10);
}

} // namespace
