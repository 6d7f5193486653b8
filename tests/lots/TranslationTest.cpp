// The tracked-lot windows in the three languages, switched through the language dispatcher
// as the module does: the browser, its GTA editor (with the DIA entry form it owns) and the
// filter dialog show their Spanish and English texts, including the boxes of their checks,
// and Portuguese again when language 1 comes back.
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

#include "tests/lots/LotsFixture.h"
#include "tests/support/GuiTestSupport.h"
#include "lots/U_LotesRastreadosD7.h"
#include "lots/U_LotesRastreadosD7Detalhe.h"
#include "lots/U_LotesRastreadosD7DetalheDia.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "suite/demo/DemoData.h"
#include "framework/C_FiltroGlobal2.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/data/DataGrid.h"
#include "platform/ui/data/DbRadioGroup.h"
#include "ui_C_FiltroGlobal2.h"

using namespace zerva;
using namespace zerva::ui;
using zerva::data::Query;
using zerva::i18n::Language;
using zerva::test::ScriptedMessages;

namespace {

// Converts a UTF-8 literal so the accented captions in the tables compare equal to the QString
// texts the widgets return.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QString labelText(QWidget *root, const char *name)
{
    // findChild searches the whole subtree under root by object name, so a label nested in inner
    // panels is still found.
    auto *label = root->findChild<QLabel *>(QString::fromLatin1(name));
    // A missing label yields a placeholder naming it instead of a null dereference, so the failing
    // EXPECT_EQ prints which label was absent.
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

QString tabText(QTabWidget *pages, QWidget *page)
{
    // If page is not a tab of pages, indexOf gives -1 and tabText returns an empty string, so the
    // comparison fails with an empty caption rather than crashing.
    return pages->tabText(pages->indexOf(page));
}

// The browser on the demo database, and a dispatcher as the module's data module owns one.
class TranslationTest : public BrowserFixture {
public:
    void SetUp() override
    {
        // The base fixture is set up first, then the dispatcher is made, so each test starts with
        // a fresh dispatcher.
        BrowserFixture::SetUp();
        dispatcher = std::make_unique<i18n::LanguageDispatcher>();
    }
    void TearDown() override
    {
        // Teardown runs in reverse of SetUp: the window goes first, then the dispatcher, then the
        // base fixture.
        window.reset();
        // Back to Portuguese for whatever runs next in this process.
        dispatcher.reset();
        BrowserFixture::TearDown();
    }

    // The first receipt without GTA that received `total` head.
    bool vaiParaRecebimentoSemGta(int total)
    {
        // Walks mt() from its first record and returns with the cursor left on the match; with no
        // match the cursor ends at eof and the result is false.
        for (mt().first(); !mt().eof(); mt().next())
            if (mt().fieldByName("TOTAL_RECEBIDO").asInteger() == total && mt().fieldByName("ID_GTA").isNull())
                return true;
        return false;
    }

    // Every language switch in these tests goes through this object, and the open windows are
    // expected to follow it.
    std::unique_ptr<i18n::LanguageDispatcher> dispatcher;
};

// The texts one language shows. Portuguese comes last: switching back must restore it.
struct Textos {
    // Key that textos() matches on; the rest of each row is filled by position, so a row's entries
    // must follow the field order declared below.
    Language lingua;
    // Browser.
    QString titulo, empresa, dataAbate, selecionarTodos, bandaRecebimento, pecuarista, qtde, novo;
    // GTA editor.
    QString editor, numeroGta, faixaF, totalAnimais, guia, dia, motivos, desclassifica, importa, fechar;
    QStringList especies;
    // DIA entry form.
    QString formDia, documento, nascimento, configurar;
    QStringList sexos;
    // The sum check of the browser's save.
    QString soma;
};

const Textos &textos(Language lingua)
{
    // Built once on first call. The D.I.A. tab caption, spaces included, is identical in all three
    // rows, and the F column label is the same in English and Portuguese.
    static const Textos tabela[] = {
        {i18n::Spanish,
         u("Lotes Trazados"), u("Empresa"), u("Fecha Faena"), u("Seleccionar Todos"), u("Recepción"), u("Ganadero"),
         u("Cant."), u("&Nuevo"),
         u("Lotes Trazados Detalles"), u("Nro. GTA"), u("H"), u("Total de\nAnimales"), u("Guía de Tránsito Animal"),
         u("              D.I.A.            "), u("Motivos Descalificación Lote"), u("&Descalificar Lote"),
         u("Importar Pre-Resumen"), u("&Cerrar"),
         {u("Bovina"), u("Porcina"), u("Ovina"), u("Equina"), u("Bubalina")},
         u("Lotes Trazados Detalle - D.I.A."), u("Documento de Identificación Animal (F2)"),
         u("Fecha de Nacimiento (F4)"), u("&Configurar"), {u("Macho"), u("Hembra")},
         u("¡La suma de la cantidad de Machos y Hembras es diferente del Total Recibido! ")},
        {i18n::English,
         u("Tracked Lots"), u("Company"), u("Slaughter Date"), u("Select All"), u("Receipt"), u("Cattle Owner"),
         u("Qty."), u("&New"),
         u("Tracked Lots Details"), u("GTA Number"), u("F"), u("Total\nAnimals"), u("Animal Transit Permit (GTA)"),
         u("              D.I.A.            "), u("Lot Disqualification Reasons"), u("&Disqualify Lot"),
         u("Import Pre-Summary"), u("&Close"),
         {u("Bovine"), u("Swine"), u("Ovine"), u("Equine"), u("Buffalo")},
         u("Tracked Lots Detail - D.I.A."), u("Animal Identification Document (F2)"), u("Birth Date (F4)"),
         u("&Configure"), {u("Male"), u("Female")},
         u("The sum of the number of Males and Females differs from the Total Received! ")},
        {i18n::Portuguese,
         u("Lotes Rastreados"), u("Empresa"), u("Data Abate"), u("Selecionar Todos"), u("Recebimento"),
         u("Pecuarista"), u("Qtde."), u("&Novo"),
         u("Lotes Rastreados Detalhes"), u("Número GTA"), u("F"), u("Total de\nAnimais"), u("Guia de Trânsito Animal"),
         u("              D.I.A.            "), u("Motivos Desclassificação Lote"), u("&Desclassificar Lote"),
         u("Importar Pré-Sumário"), u("&Fechar"),
         {u("Bovina"), u("Suína"), u("Ovina"), u("Equina"), u("Bubalina")},
         u("Lotes Rastreados Detalhe - D.I.A."), u("Documento de Identificação Animal (F2)"),
         u("Data de Nascimento (F4)"), u("&Configurar"), {u("Macho"), u("Fêmea")},
         u("A somatória da quantidade de Machos e Fêmeas está diferente do Total Recebido! ")},
    };
    for (const Textos &t : tabela)
        if (t.lingua == lingua)
            return t;
    // Any language not in the table falls back to the third row, Portuguese.
    return tabela[2];
}

QStringList itens(DbRadioGroup *group)
{
    QStringList out;
    // Reads the button texts in item order, so the result compares against especies (five entries)
    // or sexos (two) in that order.
    for (int i = 0; i < group->items().size(); ++i)
        out << group->button(i)->text();
    return out;
}

// Each language in turn while the browser stays open: its captions change at once, the
// GTA editor it opens (and the DIA entry form that editor owns) shows that language, and
// the refused save says why in it.
TEST_F(TranslationTest, BrowserEditorAndDiaFormFollowTheLanguage)
{
    // Scripted boxes must be registered before the click that raises them, because a modal dialog
    // blocks until its handler closes it.
    ScriptedMessages boxes;
    TF_LotesRastreadosD7 &w = abre();
    DataGrid *grid = w.cxGrid3DBBandedTableView1;
    // Portuguese runs last so the final pass checks that switching back restores the default texts
    // on the same open window.
    for (Language lingua : {i18n::Spanish, i18n::English, i18n::Portuguese}) {
        const Textos &t = textos(lingua);
        SCOPED_TRACE(i18n::LanguageDispatcher::languageName(lingua).toStdString());
        dispatcher->setActiveLanguage(lingua);

        EXPECT_EQ(w.windowTitle(), t.titulo);
        EXPECT_EQ(w.Label1->text(), t.empresa);
        EXPECT_EQ(w.Label2->text(), t.dataAbate);
        // The DIA check box reads the same in every language.
        EXPECT_EQ(w.cb_DIA->text(), "DIA");
        EXPECT_EQ(w.b_SelecionarTodos->toolTip(), t.selecionarTodos);
        EXPECT_EQ(w.B_Novo->text(), t.novo);
        EXPECT_EQ(grid->band(0).caption, t.bandaRecebimento);
        // Stops this pass before the dereference on the next line if the column is missing.
        ASSERT_NE(grid->columnByField("PECUARISTA"), nullptr);
        EXPECT_EQ(grid->columnByField("PECUARISTA")->caption, t.pecuarista);
        EXPECT_EQ(grid->columnByField("TOTAL_RECEBIDO")->caption, t.qtde);

        // Puts the cursor on a 16-head receipt that has no GTA yet; the editor checks below run
        // against that record.
        ASSERT_TRUE(vaiParaRecebimentoSemGta(16));
        // Runs while the editor is shown modally by the B_Novo click at the end of this pass; the
        // editor must be a TF_LotesRastreadosD7Detalhe.
        boxes.expectModal("TF_LotesRastreadosD7Detalhe", [&](QDialog *dialog) {
            auto *e = qobject_cast<TF_LotesRastreadosD7Detalhe *>(dialog);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->windowTitle(), t.editor);
            EXPECT_EQ(labelText(e->Panel1, "Label4"), t.numeroGta);
            EXPECT_EQ(labelText(e->TabGuia072006, "Label13"), t.faixaF);
            EXPECT_EQ(labelText(e->TabGuia011995, "Label32"), t.totalAnimais);
            EXPECT_EQ(itens(e->DBRadioGroup1), t.especies);
            // Both GTA tabs carry the same guide caption, so one text is checked against each of
            // them.
            EXPECT_EQ(tabText(e->PageControlGTA, e->TabGuia072006), t.guia);
            EXPECT_EQ(tabText(e->PageControlGTA, e->TabGuia011995), t.guia);
            EXPECT_EQ(tabText(e->PageControlGTA, e->TabSheet2), t.dia);
            EXPECT_EQ(tabText(e->PageControlGTA, e->tabMotivos), t.motivos);
            EXPECT_EQ(e->b_Desclassifica->text(), t.desclassifica);
            EXPECT_EQ(e->B_ImportarPreSumario->text(), t.importa);
            EXPECT_EQ(e->btnFechar->text(), t.fechar);

            // The DIA form already belongs to the editor, so its texts are checked here without
            // opening it.
            TF_LotesRastreadosD7DetalheDia *f = e->F_LotesRastreadosD7DetalheDia;
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->windowTitle(), t.formDia);
            EXPECT_EQ(labelText(f->Panel1, "Label2"), t.documento);
            EXPECT_EQ(labelText(f->Panel1, "Label3"), t.nascimento);
            EXPECT_EQ(f->b_porta->text(), t.configurar);
            EXPECT_EQ(itens(f->dbRgSexo), t.sexos);

            // 10 males and 5 females on a receipt of 16 head.
            campo("NUMERO_GTA", 445566);
            campo("FAIXA2_M", 10);
            campo("FAIXA2_F", 5);
            campo("TOTAL_MACHO", 10);
            campo("TOTAL_FEMEA", 5);
            // 10 + 5 = 15 differs from the 16 received, so the save must be refused with the sum
            // message expected after this handler.
            e->B_Grava->click();
            EXPECT_TRUE(dialog->isVisible()) << "a refused save keeps the editor open";
        });
        // The expected text must match exactly, including the trailing space each table entry ends
        // with.
        boxes.expect(mtInformation, t.soma, mbOK, mrOk);
        w.B_Novo->click();
    }
}

// The module sets the language before it makes the browser: everything made with the
// window, the GTA editor's DIA and motive grids too, starts in that language, and follows
// a later switch.
TEST_F(TranslationTest, WindowsMadeAfterTheLanguageIsSetStartInIt)
{
    struct Caso {
        Language lingua;
        QString titulo, documento, raca, curral, resultado;
    };
    // No Portuguese row here; the Portuguese captions are checked after the switch further down.
    const Caso casos[] = {
        {i18n::Spanish, u("Lotes Trazados"), u("Documento de Identificación Animal"), u("Raza"), u("Corral"),
         u("Resultado Descalificación")},
        {i18n::English, u("Tracked Lots"), u("Animal Identification Document"), u("Breed"), u("Pen"),
         u("Disqualification Result")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(i18n::LanguageDispatcher::languageName(c.lingua).toStdString());
        // Set before abre(), so the browser and everything it creates is built under this language
        // rather than switched into it.
        dispatcher->setActiveLanguage(c.lingua);
        ScriptedMessages boxes;
        TF_LotesRastreadosD7 &w = abre();
        EXPECT_EQ(w.windowTitle(), c.titulo);
        // The editor already exists with the browser, so its grids can be read without opening it
        // modally.
        TF_LotesRastreadosD7Detalhe *e = w.detalhe();
        ASSERT_NE(e, nullptr);
        // RESULTADO_CLASSIFICACAO appears in both grids with different captions, Corral in the DIA
        // grid and the disqualification result in the motive grid. Each entry therefore names its
        // own grid.
        const std::pair<DataGrid *, std::pair<const char *, QString>> colunas[] = {
            {e->paginaDia->cxGrid3, {"NUMERO_DIA", c.documento}},
            {e->paginaDia->cxGrid3, {"DESCRICAO_RACA", c.raca}},
            {e->paginaDia->cxGrid3, {"RESULTADO_CLASSIFICACAO", c.curral}},
            {e->grdMotivo, {"RESULTADO_CLASSIFICACAO", c.resultado}},
        };
        for (const auto &[grid, coluna] : colunas) {
            // A missing column stops the pass, and the field name streamed after the assertion
            // shows which one.
            const DataGridColumn *col = grid->columnByField(QString::fromLatin1(coluna.first));
            ASSERT_NE(col, nullptr) << coluna.first;
            EXPECT_EQ(col->caption, coluna.second) << coluna.first;
        }
        // Switched while the window is open, the grids follow as well.
        dispatcher->setActiveLanguage(i18n::Portuguese);
        EXPECT_EQ(e->paginaDia->cxGrid3->columnByField("NUMERO_DIA")->caption, u("Documento de Identificação Animal"));
        EXPECT_EQ(e->grdMotivo->columnByField("RESULTADO_CLASSIFICACAO")->caption, u("Resultado Desclassificação"));
        // Drops this window so the next pass's abre() builds a new one under the next language.
        window.reset();
    }
}

// The filter dialog the browser opens, in each language, with the box of a date that does
// not read as one.
TEST_F(TranslationTest, FilterDialogFollowsTheLanguage)
{
    // dataInvalida holds the full error box text, including its line break written as \n\r in that
    // order.
    struct Caso {
        Language lingua;
        QString titulo, cancela, criterio, campo, valor, dataInvalida;
    };
    const Caso casos[] = {
        {i18n::Spanish, u("Filtro"), u("&Cancelar"), u("Criterio de Selección"), u("Campo"), u("Valor"),
         u("¡Fecha Inválida!\n\rFormato válido : DD/MM/AAAA")},
        {i18n::English, u("Filter"), u("&Cancel"), u("Selection Criteria"), u("Field"), u("Value"),
         u("Invalid Date!\n\rValid format : DD/MM/YYYY")},
        {i18n::Portuguese, u("Filtro"), u("&Cancela"), u("Critério de Seleção"), u("Campo"), u("Valor"),
         u("Data Inválida!\n\rFormato válido : DD/MM/AAAA")},
    };
    ScriptedMessages boxes;
    TF_LotesRastreadosD7 &w = abre();
    // The criterion added below only produces the invalid-date box if DATA_EMISSAO is a date
    // field.
    ASSERT_EQ(mt().fieldByName("DATA_EMISSAO").dataType(), data::FieldType::DateTime) << "the criterion below needs a date field";
    // Snapshot taken once before the loop; each language's refused filter must leave the query
    // equal to it.
    const QStringList sql = mt().sql();
    for (const Caso &c : casos) {
        SCOPED_TRACE(i18n::LanguageDispatcher::languageName(c.lingua).toStdString());
        dispatcher->setActiveLanguage(c.lingua);
        boxes.expectModal("TF_FiltroGlobal2", [&](QDialog *d) {
            auto *dlg = qobject_cast<TF_FiltroGlobal2 *>(d);
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->windowTitle(), c.titulo);
            // The OK button reads the same in all three languages.
            EXPECT_EQ(dlg->ui->B_OK1->text(), "&OK");
            EXPECT_EQ(dlg->ui->B_Cancela1->text(), c.cancela);
            EXPECT_EQ(dlg->ui->Label1->text(), c.criterio);
            EXPECT_EQ(dlg->ui->Label2->text(), c.campo);
            EXPECT_EQ(dlg->ui->Label4->text(), c.valor);
            // Adds a criterion row comparing DATA_EMISSAO for equality with a value that does not
            // parse as a date.
            dlg->Q_Criterio->append();
            dlg->Q_Criterio->fieldByName("CAMPO").setAsString("DATA_EMISSAO");
            dlg->Q_Criterio->fieldByName("OPERADOR").setAsString("IGUAL");
            dlg->Q_Criterio->fieldByName("VALOR1").setAsString("31/02/x");
            dlg->Q_Criterio->post();
            // Confirming inside the modal handler is what raises the error box expected next.
            dlg->ui->B_OK1->click();
        });
        // Registered before the filter button is clicked, because the dialog and then the box each
        // block until handled.
        boxes.expect(mtError, c.dataInvalida, mbOK, mrOk);
        w.B_Filtro->click();
        // The query is compared against the same snapshot on every pass, so a change made in any
        // language would fail here.
        EXPECT_EQ(mt().sql(), sql) << "the browser's query is left as it was";
    }
}

} // namespace
