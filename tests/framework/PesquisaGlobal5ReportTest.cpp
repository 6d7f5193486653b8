// The report screens' lookup dialog on the database: its parameters and their reset, the
// active-flag row, single and multiple mode results, the red rows of inactive records,
// and errors that give the caller no list.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

#include "tests/support/GuiTestSupport.h"
#include "tests/framework/PesquisaFixture.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/data/DataGrid.h"
#include "ui_C_PesquisaGlobal5Report.h"

using namespace zerva;
using namespace zerva::ui;
using zerva::test::ScriptedMessages;

namespace {

// The notice shown when neither Ativos nor Inativos is ticked.
const QString kAviso = QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
const QString kSituacoes = QStringLiteral("SELECT ID, NOME, ATIVO FROM PESQ_SIT");
// The SEL column, always 0, gives the grid its tick column in multiple mode.
const QString kMarcaveis = QStringLiteral("SELECT 0 SEL, ID, NOME FROM PESQ_SIT");

// Adds PESQ_SIT with IDs 1, 3 and 5 active and 2 and 4 inactive. MOTIVO_INATIVO is left null; its
// name contains ATIVO, which one test relies on.
class PesquisaGlobal5Report : public zerva::test::PesquisaDb {
protected:
    void SetUp() override
    {
        PesquisaDb::SetUp();
        db->execute("CREATE TABLE PESQ_SIT (ID NUMERIC(10) NOT NULL PRIMARY KEY, NOME VARCHAR(80), "
                    "ATIVO NUMERIC(1), MOTIVO_INATIVO VARCHAR(40))");
        const QList<std::tuple<int, QString, int>> linhas = {
            {1, "BOI GORDO", 1}, {2, "BOI MAGRO", 0}, {3, "VACA PARIDA", 1},
            {4, "NOVILHA", 0}, {5, QString::fromUtf8("D'ÁGUA"), 1},
        };
        for (const auto &[id, nome, ativo] : linhas)
            db->execute("INSERT INTO PESQ_SIT (ID, NOME, ATIVO) VALUES (:ID, :NOME, :ATIVO)",
                        {{"ID", id}, {"NOME", nome}, {"ATIVO", ativo}});
        dlg = std::make_unique<TF_PesquisaGlobal5Report>();
    }
    void TearDown() override
    {
        dlg.reset();
        PesquisaDb::TearDown();
    }

    // The caller's part: the parameters, then Open with `act` inside the shown dialog.
    std::optional<QStringList> abrir(const QString &sql, const std::function<void(TF_PesquisaGlobal5Report &)> &act,
                                     bool multipla = false, TModalResult fecha = mrCancel)
    {
        // Open takes no arguments: it reads every setting from parametrosPesquisa, so the
        // statement and the mode are set there first.
        dlg->parametrosPesquisa.Sql = sql;
        dlg->parametrosPesquisa.utilizaMultiplasSelecao = multipla;
        ScriptedMessages boxes;
        boxes.expectModal("TF_PesquisaGlobal5Report", [&](QDialog *) { act(*dlg); }, fecha);
        // Open gives no value when the dialog is cancelled or fails, and a list of texts when it
        // is confirmed.
        return dlg->Open();
    }
    static QVariantList ids(TF_PesquisaGlobal5Report &d) { return coluna(*d.Query, "ID"); }

    // These are the values after creation, and the ones every Open ends by restoring, whether
    // confirmed, cancelled or failed.
    void esperaParametrosLimpos()
    {
        const TParametrosPesquisa &p = dlg->parametrosPesquisa;
        EXPECT_EQ(p.Sql, "");
        EXPECT_EQ(p.ResultField.toInt(), 1);
        EXPECT_EQ(p.DefaultField.toInt(), 2);
        EXPECT_EQ(p.DefaultOperator.toInt(), 3);
        EXPECT_EQ(p.nomeCampoAtivo, "");
        EXPECT_EQ(p.Style, pgWordSearch);
        EXPECT_FALSE(p.utilizaMultiplasSelecao);
    }

    std::unique_ptr<TF_PesquisaGlobal5Report> dlg;
};

TEST_F(PesquisaGlobal5Report, DesignAndParametersAfterCreation)
{
    TF_PesquisaGlobal5Report &d = *dlg;
    EXPECT_EQ(d.objectName(), "F_PesquisaGlobal5Report");
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Pesquisa "));
    EXPECT_EQ(d.size(), QSize(526, 380));
    EXPECT_EQ(d.ui->chkAtivos->text(), "Ativos");
    EXPECT_TRUE(d.ui->chkAtivos->isChecked());
    EXPECT_EQ(d.ui->chkInativos->text(), "Inativos");
    EXPECT_FALSE(d.ui->chkInativos->isChecked());
    EXPECT_EQ(d.ui->b_SelecionarTodos->toolTip(), "Selecionar Todos");
    EXPECT_EQ(d.ui->b_DesmarcarTodos->toolTip(), "Desmarcar Todos");
    EXPECT_EQ(d.ui->b_InverterSelecao->toolTip(), QString::fromUtf8("Inverter Seleção"));
    EXPECT_FALSE(d.ui->B_Localiza->isEnabled());
    d.ui->Word_Search->setText("x");
    // B_Localiza is enabled only while the search box has text.
    EXPECT_TRUE(d.ui->B_Localiza->isEnabled());
    // The dialog is reused across Open calls in a test, and the box's text carries over, so it is
    // emptied here.
    d.ui->Word_Search->clear();
    EXPECT_EQ(d.Pesquisar1->text(), "&Localizar");
    EXPECT_EQ(d.Pesquisar1->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_TRUE(d.Query->cachedUpdates());
    EXPECT_EQ(d.Query->updateObject(), d.UPD_Query);
    esperaParametrosLimpos();
}

// In single mode, Open searches at once. NOME is the default field, and the Ativos box adds ATIVO
// = 1. The empty word matches every active row, giving 1, 3 and 5. OK returns the current row's
// values as text, after which the query is closed and the parameters are reset.
TEST_F(PesquisaGlobal5Report, SingleModeShowsTheActiveRowsAtOnceAndReturnsTheCurrentRowsTexts)
{
    QStringList texto, campos;
    QVariantList achados;
    bool linhaAtivo = false, marcasVisiveis = true;
    QList<bool> colunasVisiveis;
    const auto lista = abrir(kSituacoes, [&](TF_PesquisaGlobal5Report &d) {
        texto = d.Query->sql();
        for (int i = 0; i < d.ui->ComboBox1->count(); ++i)
            campos << d.ui->ComboBox1->itemText(i);
        achados = ids(d);
        linhaAtivo = d.ui->pnlAtivo->isVisible();
        marcasVisiveis = d.ui->pnlMultiplasSelecao->isVisible();
        for (int c = 0; c < d.ui->cxGrid1->columnCount(); ++c)
            colunasVisiveis << d.ui->cxGrid1->columnVisible(c);
        d.Query->locate("ID", 3);
        d.B_OK->click();
    });
    ASSERT_TRUE(lista.has_value());
    EXPECT_EQ(*lista, (QStringList{"3", "VACA PARIDA", "1"}));
    EXPECT_EQ(texto, (QStringList{"SELECT T.*  FROM (", kSituacoes, ") T ", "/* Clausula WHERE */",
                                  "WHERE UPPER(TO_CHAR(\"NOME\")) LIKE :PALAVRA", "AND \"ATIVO\" = 1",
                                  "/* Clausula ORDER BY */"}));
    EXPECT_EQ(campos, (QStringList{"ID", "NOME"})) << "the active flag is not offered";
    EXPECT_EQ(dlg->ui->ComboBox1->currentText(), "NOME");
    // Default operator 3 appears as Contendo in this dialog.
    EXPECT_EQ(dlg->ui->ComboBox2->currentText(), "Contendo");
    EXPECT_EQ(achados, (QVariantList{1, 3, 5}));
    EXPECT_TRUE(linhaAtivo);
    EXPECT_FALSE(marcasVisiveis);
    // Tick column hidden, ID and NOME shown, ATIVO and the unused columns hidden.
    EXPECT_EQ(colunasVisiveis, (QList<bool>{false, true, true, false, false, false, false, false, false, false, false}));
    EXPECT_FALSE(dlg->Query->active());
    esperaParametrosLimpos();
}

// Ativos alone lists 1, 3 and 5; Inativos alone lists 2 and 4; both list all five.
TEST_F(PesquisaGlobal5Report, TheActiveBoxesNarrowTheListAndBothClearedKeepIt)
{
    struct Caso {
        bool ativos, inativos;
        QVariantList ids;
    };
    const Caso casos[] = {{true, false, {1, 3, 5}}, {false, true, {2, 4}}, {true, true, {1, 2, 3, 4, 5}}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(QString("%1 %2").arg(c.ativos).arg(c.inativos).toStdString());
        QVariantList achados;
        abrir(kSituacoes, [&](TF_PesquisaGlobal5Report &d) {
            // Inativos first: unticking Ativos alone would leave neither.
            if (d.ui->chkInativos->isChecked() != c.inativos)
                d.ui->chkInativos->click();
            if (d.ui->chkAtivos->isChecked() != c.ativos)
                d.ui->chkAtivos->click();
            achados = ids(d);
        });
        EXPECT_EQ(achados, c.ids);
    }

    // Unticking the last box, and searching then, only tell the user.
    QVariantList antes, depois;
    abrir(kSituacoes, [&](TF_PesquisaGlobal5Report &d) {
        antes = ids(d);
        ScriptedMessages aviso;
        // Two notices are expected: one for the untick, one for the search that follows it.
        aviso.expect(mtInformation, kAviso).expect(mtInformation, kAviso);
        d.ui->chkAtivos->click();
        d.ui->Word_Search->setText("boi");
        d.ui->B_Localiza->click();
        depois = ids(d);
    });
    EXPECT_EQ(antes, (QVariantList{1, 3, 5}));
    EXPECT_EQ(depois, antes) << "the list stays as it was";
}

// With no name given, the active flag is found when ATIVO appears anywhere in the statement's
// text, even inside MOTIVO_INATIVO. Without it, there is no row and all five records show. A name
// given by the caller is used as it stands and filters the list to rows 1, 3 and 5.
TEST_F(PesquisaGlobal5Report, TheActiveFlagIsFoundInTheStatementsTextEvenInsideAnotherWord)
{
    struct Caso {
        QString sql;
        QString campoDado;
        bool linha;
        QString campo;
    };
    const Caso casos[] = {
        {"SELECT * FROM PESQ_SIT WHERE MOTIVO_INATIVO IS NULL", "", true, "ATIVO"},
        {"SELECT ID, NOME FROM PESQ_SIT", "", false, ""},
        {"SELECT ID, NOME, ATIVO AS SITUACAO FROM PESQ_SIT", "SITUACAO", true, "SITUACAO"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql.toStdString());
        // Starts opposite to the expected value, so a callback that never runs fails the check.
        bool linha = !c.linha;
        QString campo, ligado;
        QVariantList achados;
        dlg->parametrosPesquisa.nomeCampoAtivo = c.campoDado;
        abrir(c.sql, [&](TF_PesquisaGlobal5Report &d) {
            linha = d.ui->pnlAtivo->isVisible();
            campo = d.parametrosPesquisa.nomeCampoAtivo;
            // The grid's active-flag column is bound to whichever name the dialog settled on.
            ligado = d.grdAtivo()->fieldName;
            achados = ids(d);
        });
        EXPECT_EQ(linha, c.linha);
        EXPECT_EQ(campo, c.campo);
        EXPECT_EQ(ligado, c.campo);
        EXPECT_EQ(achados, c.linha ? (QVariantList{1, 3, 5}) : (QVariantList{1, 2, 3, 4, 5}));
    }
}

TEST_F(PesquisaGlobal5Report, InactiveRowsAreRedAndTheCurrentRowIsWhiteOnDarkBlue)
{
    CellStyle atual, ativa, inativa, semLinhaAtivo;
    abrir(kSituacoes, [&](TF_PesquisaGlobal5Report &d) {
        // With Ativos still ticked, adding Inativos shows every row, so inactive rows can be
        // styled.
        d.ui->chkInativos->click();   // every row
        d.Query->locate("ID", 1);
        atual = d.ui->cxGrid1->cellStyle(1, 0);
        ativa = d.ui->cxGrid1->cellStyle(1, 2);
        inativa = d.ui->cxGrid1->cellStyle(2, 1);
    });
    // A statement without an active flag: no row of it is ever painted red.
    abrir("SELECT ID, NOME FROM PESQ_SIT", [&](TF_PesquisaGlobal5Report &d) {
        d.Query->locate("ID", 1);
        semLinhaAtivo = d.ui->cxGrid1->cellStyle(1, 1);
    });
    // The current row paints white on dark blue; other rows paint red or black by their flag.
    EXPECT_EQ(atual.background, QColor(10, 36, 106));
    EXPECT_EQ(atual.foreground, QColor(Qt::white));
    EXPECT_EQ(ativa.foreground, QColor(Qt::black));
    EXPECT_EQ(inativa.foreground, QColor(Qt::red));
    EXPECT_EQ(semLinhaAtivo.foreground, QColor(Qt::black)) << "no active flag, no red rows";
}

// In multiple mode, SEL becomes the visible tick column with an empty caption and is not offered
// as a search field. Select all, then invert twice, leaves everything ticked. Unticking ID 2
// leaves 1, 3, 4 and 5, which OK returns as texts without writing to the table.
TEST_F(PesquisaGlobal5Report, MultipleModeTicksAndReturnsTheTickedValues)
{
    QList<bool> colunasVisiveis;
    QStringList campos;
    QString cabecalho = "x";
    const auto lista = abrir(kMarcaveis, [&](TF_PesquisaGlobal5Report &d) {
        for (int i = 0; i < d.ui->ComboBox1->count(); ++i)
            campos << d.ui->ComboBox1->itemText(i);
        for (int c = 0; c < d.ui->cxGrid1->columnCount(); ++c)
            colunasVisiveis << d.ui->cxGrid1->columnVisible(c);
        cabecalho = d.grdColunSelecionado()->caption;
        d.Query->locate("ID", 4);
        d.ui->b_SelecionarTodos->click();
        d.ui->b_InverterSelecao->click();   // none
        d.ui->b_InverterSelecao->click();   // all again
        // The select and invert buttons walk the rows, yet the current row must end where it was.
        EXPECT_EQ(d.Query->fieldByName("ID").asInteger(), 4) << "the current row stays";
        d.ui->cxGrid1->toggleCheck(1, 0);   // unticks ID 2
        d.B_OK->click();
    }, true);
    ASSERT_TRUE(lista.has_value());
    EXPECT_EQ(*lista, (QStringList{"1", "3", "4", "5"}));
    EXPECT_EQ(campos, (QStringList{"ID", "NOME"}));
    EXPECT_EQ(cabecalho, "");
    EXPECT_EQ(colunasVisiveis, (QList<bool>{true, true, true, false, false, false, false, false, false, false, false}));
    EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM PESQ_SIT").toInt(), 5) << "ticks are never written";

    // Nothing ticked: an empty list, not none. A search drops the ticks.
    const auto vazia = abrir(kMarcaveis, [&](TF_PesquisaGlobal5Report &d) {
        d.ui->b_SelecionarTodos->click();
        d.ui->Word_Search->setText("o");
        // The search for o finds BOI GORDO, BOI MAGRO and NOVILHA, so the dialog stays open, and
        // the fresh result has nothing ticked.
        d.ui->B_Localiza->click();
        d.B_OK->click();
    }, true);
    ASSERT_TRUE(vazia.has_value());
    // Confirming with no ticks gives an empty list, which still has a value, unlike a cancel.
    EXPECT_TRUE(vazia->isEmpty());
}

// A search that finds one row confirms at once even in multiple mode, returning that row's texts
// rather than a tick list. A double click on ID 2 ticks it and confirms with just "2".
TEST_F(PesquisaGlobal5Report, OneRowConfirmsWithAllItsTextsAndADoubleClickTicksAndConfirms)
{
    const auto uma = abrir(kMarcaveis, [&](TF_PesquisaGlobal5Report &d) {
        d.ui->Word_Search->setText("parida");
        d.ui->B_Localiza->click();   // one row: confirmed at once
    }, true, mrCancel);
    ASSERT_TRUE(uma.has_value());
    EXPECT_EQ(*uma, (QStringList{"0", "3", "VACA PARIDA"})) << "SEL included, ticked or not";

    dlg->ui->Word_Search->clear();   // the word of the last use would find the one row again
    const auto dupla = abrir(kMarcaveis, [&](TF_PesquisaGlobal5Report &d) {
        d.Query->locate("ID", 2);
        d.cxGrid1DblClick(d.ui->cxGrid1);
    }, true);
    ASSERT_TRUE(dupla.has_value());
    EXPECT_EQ(*dupla, QStringList{"2"});
}

// d'á finds D'ÁGUA whatever its case. The other words match no name and run nothing, as the table
// keeping 5 rows shows.
TEST_F(PesquisaGlobal5Report, WordsThatLookLikeSqlAreMatchedLiterally)
{
    struct Caso {
        QString palavra;
        QVariantList ids;
    };
    const Caso casos[] = {
        {QString::fromUtf8("d'á"), {5}},
        {"' OR '1'='1", {}},
        {"%' OR NOME LIKE '%", {}},
        {"; DELETE FROM PESQ_SIT; --", {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.palavra.toStdString());
        QVariantList achados;
        bool aberto = false;
        const auto lista = abrir("SELECT ID, NOME FROM PESQ_SIT", [&](TF_PesquisaGlobal5Report &d) {
            d.ui->Word_Search->setText(c.palavra);
            d.ui->B_Localiza->click();
            aberto = d.isVisible();
            achados = ids(d);
        });
        // One row means the dialog confirmed and closed by itself, so the returned list is checked
        // instead of the rows.
        if (c.ids.size() == 1) {
            EXPECT_FALSE(aberto);
            ASSERT_TRUE(lista.has_value());
            EXPECT_EQ(lista->value(0), "5");
        } else {
            EXPECT_EQ(achados, c.ids);
        }
    }
    EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM PESQ_SIT").toInt(), 5);
}

TEST_F(PesquisaGlobal5Report, AnErrorInTheFirstSearchGivesNoBoxAndNoList)
{
    // ATIVO only inside MOTIVO_INATIVO: the active-flag row comes on, and the first search
    // names a column the statement does not have.
    dlg->parametrosPesquisa.Sql = "SELECT ID, NOME, MOTIVO_INATIVO FROM PESQ_SIT";
    ScriptedMessages boxes;
    boxes.expectModal("TF_PesquisaGlobal5Report");
    // The row for ATIVO comes on, but the first search fails. Open closes the dialog without an
    // error box, returns no list and leaves the query closed.
    EXPECT_FALSE(dlg->Open().has_value());
    EXPECT_EQ(boxes.records().size(), 1) << "the dialog, closed at once; no error box";
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->Query->active());
    esperaParametrosLimpos();
}

// Enter searches. Several rows end there with the focus kept in the box, while an empty result
// sends the focus to the grid.
TEST_F(PesquisaGlobal5Report, EnterInTheSearchBoxMovesTheFocusToTheGridOnlyWhenNothingWasFound)
{
    struct Caso {
        QString palavra;
        QVariantList ids;
        bool focoNaCaixa;
    };
    const Caso casos[] = {
        {"BOI", {1, 2}, true},   // several rows: the search ends there, the box keeps the focus
        {"NADA DISSO", {}, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.palavra.toStdString());
        QWidget *foco = nullptr;
        QVariantList achados;
        abrir("SELECT ID, NOME FROM PESQ_SIT", [&](TF_PesquisaGlobal5Report &d) {
            d.ui->Word_Search->setText(c.palavra);
            ASSERT_TRUE(zerva::test::pressKey(d.ui->Word_Search, Qt::Key_Return));
            foco = d.focusWidget();
            achados = ids(d);
        });
        EXPECT_EQ(achados, c.ids);
        EXPECT_EQ(foco, c.focoNaCaixa ? static_cast<QWidget *>(dlg->ui->Word_Search)
                                      : static_cast<QWidget *>(dlg->ui->cxGrid1));
    }
}

// A cancel returns no list and puts DefaultField back from 1 to 2. A statement on a table that
// does not exist fails before the dialog shows.
TEST_F(PesquisaGlobal5Report, CancelAndErrorsGiveNoListAndResetTheParameters)
{
    dlg->parametrosPesquisa.DefaultField = 1;
    const auto cancelada = abrir(kSituacoes, [](TF_PesquisaGlobal5Report &d) { d.B_Cancela->click(); });
    EXPECT_FALSE(cancelada.has_value());
    esperaParametrosLimpos();

    // The statement fails before the dialog shows: no box, no list.
    dlg->parametrosPesquisa.Sql = "SELECT NADA FROM TABELA_QUE_NAO_EXISTE";
    dlg->parametrosPesquisa.utilizaMultiplasSelecao = true;
    // Nothing is scripted here, so the empty record means neither the dialog nor an error box was
    // shown.
    ScriptedMessages nenhuma;
    EXPECT_FALSE(dlg->Open().has_value());
    EXPECT_TRUE(nenhuma.records().isEmpty());
    esperaParametrosLimpos();
}

} // namespace
