// The second single-choice lookup dialog on the database: its order of comparisons, a
// search that never confirms by itself, Enter in the grid, and words that look like SQL.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

#include "tests/support/GuiTestSupport.h"
#include "tests/framework/PesquisaFixture.h"
#include "platform/data/Query.h"
#include "framework/C_PesquisaGlobal2.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/data/DataGrid.h"
#include "ui_C_PesquisaGlobal2.h"

using namespace zerva;
using namespace zerva::ui;
using zerva::test::pressKey;
using zerva::test::ScriptedMessages;

namespace {

// The quoted aliases are what the dialog offers as field names: Código for ID and Nota Fiscal for
// NOME. CIDADE keeps its column name.
const QString kSql = QString::fromUtf8("SELECT ID AS \"Código\", NOME AS \"Nota Fiscal\", CIDADE FROM PESQ_ITEM");

// Each test gets a new dialog over the PESQ_ITEM rows.
class PesquisaGlobal2 : public zerva::test::PesquisaDb {
protected:
    void SetUp() override
    {
        PesquisaDb::SetUp();
        dlg = std::make_unique<TF_PesquisaGlobal2>();
    }
    void TearDown() override
    {
        // The dialog goes first, so its query no longer exists when the database fixture tears
        // down.
        dlg.reset();
        PesquisaDb::TearDown();
    }

    // Scripts the dialog's modal run: once it shows, act runs inside it, with mrCancel as the
    // scripted result. Open gets kSql, result field 1 (ID), and the default field and comparison
    // given here. The returned QVariant is whatever Open yields.
    QVariant abrir(const std::function<void(TF_PesquisaGlobal2 &)> &act, int defaultField = 2,
                   int defaultOperator = 1, pgStyle style = pgWordSearch)
    {
        ScriptedMessages boxes;
        boxes.expectModal("TF_PesquisaGlobal2", [&](QDialog *) { act(*dlg); }, mrCancel);
        return dlg->Open(kSql, 1, defaultField, defaultOperator, style);
    }

    // Always searches the Nota Fiscal column (NOME). If the comparison text is not in the combo,
    // the ASSERT ends only this helper, and the test reports the failure.
    static void buscar(TF_PesquisaGlobal2 &d, const QString &operador, const QString &palavra)
    {
        d.ui->ComboBox1->setCurrentIndex(d.ui->ComboBox1->findText("Nota Fiscal"));
        d.ui->ComboBox2->setCurrentIndex(d.ui->ComboBox2->findText(operador));
        ASSERT_GE(d.ui->ComboBox2->currentIndex(), 0) << operador.toStdString();
        d.ui->Word_Search->setText(palavra);
        d.ui->B_Pesquisa->click();
    }

    std::unique_ptr<TF_PesquisaGlobal2> dlg;
};

TEST(PesquisaGlobal2Design, ComponentsCaptionsAndMenus)
{
    TF_PesquisaGlobal2 d;
    EXPECT_EQ(d.objectName(), "F_PesquisaGlobal2");
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Pesquisa "));
    EXPECT_EQ(d.size(), QSize(705, 440));
    QStringList comparacoes;
    for (int i = 0; i < d.ui->ComboBox2->count(); ++i)
        comparacoes << d.ui->ComboBox2->itemText(i);
    // The comparisons in the dialog's own order. A default operator indexes this list from 1.
    EXPECT_EQ(comparacoes, (QStringList{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}));
    EXPECT_EQ(d.ui->B_Pesquisa->text(), "&Pesquisar");
    EXPECT_EQ(d.ui->B_Pesquisa->size(), QSize(81, 21));
    EXPECT_TRUE(d.ui->B_Pesquisa->isEnabled());
    EXPECT_EQ(d.ui->RadioMaiuscula->text(), QString::fromUtf8("&Maiúsculas"));
    EXPECT_EQ(d.PopupMenu1->actions(), (QList<QAction *>{d.Pesquisar1, d.N1, d.OK1, d.Cancela1}));
    EXPECT_EQ(d.Pesquisar1->text(), "&Pesquisar");
    EXPECT_EQ(d.Pesquisar1->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(popupMenu(d.ui->Word_Search), d.PopupMenu2);
    EXPECT_EQ(d.Localizar1->text(), "&Localizar");
    EXPECT_EQ(d.Localizar1->shortcut(), QKeySequence(Qt::Key_Return));
}

// Open wraps the caller's statement as an inline view with no ORDER BY of its own, leaving comment
// markers where WHERE and ORDER BY go. Default field 3 selects the third alias, CIDADE. Default
// operator 2 selects Iniciado, the second entry, and the focus starts in the search box.
TEST_F(PesquisaGlobal2, OpenBuildsTheInlineViewWithoutAnOrderAndPreselectsInItsOwnOrder)
{
    QStringList texto, campos;
    QString comparacao;
    bool focoNaCaixa = false;
    abrir([&](TF_PesquisaGlobal2 &d) {
        texto = d.Query->sql();
        for (int i = 0; i < d.ui->ComboBox1->count(); ++i)
            campos << d.ui->ComboBox1->itemText(i);
        comparacao = d.ui->ComboBox2->currentText();
        focoNaCaixa = d.focusWidget() == d.ui->Word_Search;
    }, 3, 2);
    EXPECT_EQ(texto, (QStringList{"SELECT * FROM (", kSql, ")", "/* Clausula WHERE */", "/* Clausula ORDER BY */"}));
    EXPECT_EQ(campos, (QStringList{QString::fromUtf8("Código"), "Nota Fiscal", "CIDADE"}));
    EXPECT_EQ(dlg->ui->ComboBox1->currentText(), "CIDADE");
    EXPECT_EQ(comparacao, "Iniciado") << "the second of its own order";
    EXPECT_TRUE(focoNaCaixa);

    bool linhaVisivel = true, pesquisarAtivo = true;
    abrir([&](TF_PesquisaGlobal2 &d) {
        linhaVisivel = d.ui->Panel1->isVisible();
        pesquisarAtivo = d.Pesquisar1->isEnabled();
    }, 1, 1, pgSingle);
    EXPECT_FALSE(linhaVisivel);
    EXPECT_FALSE(pesquisarAtivo);
}

// Lowercase words find uppercase names. A search that finds one row still leaves the dialog open.
// Only Enter in the grid confirms.
TEST_F(PesquisaGlobal2, ASearchNeverConfirmsAndEnterInTheGridDoes)
{
    struct Caso {
        const char *operador;
        QString palavra;
        QVariantList ids;
    };
    const Caso casos[] = {
        {"Contendo", "parida", {3}},   // one row: the dialog stays open
        {"Iniciado", "boi", {1, 2}},
        {"=", "NADA", {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.palavra.toStdString());
        QVariantList achados;
        bool aberto = false;
        abrir([&](TF_PesquisaGlobal2 &d) {
            buscar(d, QString::fromLatin1(c.operador), c.palavra);
            aberto = d.isVisible();
            achados = coluna(*d.Query, QString::fromUtf8("Código"));
        });
        EXPECT_TRUE(aberto);
        EXPECT_EQ(achados, c.ids);
    }

    const QVariant r = abrir([&](TF_PesquisaGlobal2 &d) {
        buscar(d, "Iniciado", "boi");
        // The last of rows 1 and 2 is ID 2, so Enter returns 2 through result field 1.
        d.Query->last();
        ASSERT_TRUE(zerva::test::showActive(&d));
        ASSERT_TRUE(pressKey(d.ui->DBGrid1, Qt::Key_Return));
    });
    EXPECT_EQ(r.toLongLong(), 2);
}

// Each word must match only rows holding it as text and must never appear in the query's SQL text.
// The row count staying at 10 shows that nothing ran as a DELETE.
TEST_F(PesquisaGlobal2, WordsThatLookLikeSqlAreMatchedLiterally)
{
    using zerva::test::kAspas;
    using zerva::test::kFimDeComando;
    using zerva::test::kInjecao;
    struct Caso {
        QString palavra;
        const char *operador;
        QVariantList ids;
    };
    const Caso casos[] = {
        {kAspas, "=", {5}},
        {kInjecao, "=", {6}},
        {"' OR '1'='1", "Finalizado", {6}},
        {kFimDeComando, "=", {7}},
        {"/* SELECT */ UNION", "Contendo", {8}},
        {"') OR ('1'='1", "Contendo", {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.palavra.toStdString());
        QVariantList achados;
        QString texto;
        abrir([&](TF_PesquisaGlobal2 &d) {
            buscar(d, QString::fromLatin1(c.operador), c.palavra);
            achados = coluna(*d.Query, QString::fromUtf8("Código"));
            texto = d.Query->sqlText();
        });
        EXPECT_EQ(achados, c.ids);
        EXPECT_FALSE(texto.contains(c.palavra.trimmed()));
    }
    EXPECT_EQ(itens(), 10);
}

// Contendo boi matches rows 1, 2 and 4. Clicking the Nota Fiscal title must keep that filter and
// order those rows by NOME, checked against the same filter and order run directly on the table.
TEST_F(PesquisaGlobal2, ATitleClickSortsAndKeepsTheSearch)
{
    QVariantList achados;
    abrir([&](TF_PesquisaGlobal2 &d) {
        buscar(d, "Contendo", "boi");
        emit d.ui->DBGrid1->titleClicked(d.ui->DBGrid1->indexOf(d.ui->DBGrid1->columnByField("Nota Fiscal")));
        achados = coluna(*d.Query, QString::fromUtf8("Código"));
    });
    QVariantList esperados;
    for (const auto &row : db->select("SELECT ID FROM PESQ_ITEM WHERE NOME LIKE '%BOI%' ORDER BY NOME"))
        esperados << row.value(0).toLongLong();
    EXPECT_EQ(achados, esperados);
}

} // namespace
