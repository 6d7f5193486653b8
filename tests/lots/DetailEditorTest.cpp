// The GTA detail editor on a small data set of its own, opened by the real browser on its
// MainTable: model pages, DIA page, lot sequence, totals, series, invoice and state checks,
// exam and vaccine ticks, saving, leaving and the browser's new search.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "tests/support/DataBaseFixture.h"
#include "tests/support/FaultSweep.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/LookupPick.h"
#include "lots/Features.h"
#include "lots/U_LotesRastreadosD7.h"
#include "lots/U_LotesRastreadosD7Detalhe.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "suite/demo/DemoData.h"
#include "framework/C_PesquisaGlobal5.h"
#include "errors/U_Erro.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/data/DataGrid.h"
#include "platform/ui/data/DbCheckBox.h"
#include "platform/ui/data/DbDateEdit.h"
#include "platform/ui/data/DbEdit.h"
#include "platform/ui/data/DbLookupComboBox.h"
#include "platform/ui/data/DbRadioGroup.h"
#include "platform/ui/data/DbText.h"
#include "ui_U_LotesRastreadosD7.h"
#include "ui_U_LotesRastreadosD7Detalhe.h"

using namespace zerva;
using namespace zerva::ui;
using zerva::data::DataSetState;
using zerva::data::Query;
using zerva::test::ScriptedMessages;
using zerva::test::DataBaseFixture;

namespace {

// The class name under which ScriptedMessages::expectModal recognises the detail editor's dialog;
// every editor test registers its steps under it before opening the editor.
const QString kEditor = QStringLiteral("TF_LotesRastreadosD7Detalhe");
// The invoice refusal, compared as exact text, trailing " !" included, so the expected box matches
// only this message.
const QString kNota = QString::fromUtf8("É necessário selecionar uma nota fiscal válida para esta GTA !");
// The state refusal; the trailing blank belongs to the text, because the scripted box compares the
// whole string.
const QString kEstado = QString::fromUtf8("Estado Inválido ou não cadastrado no Sistema! ");
// The question asked when the clerk leaves with unsaved changes: Yes saves, No discards and
// closes, Cancel keeps the editor open in the same state.
const QString kGravar = QStringLiteral("Dados alterados. Deseja gravar o registro?");
// What TF_Erro's memo shows when a save meets a GTA row that another connection changed or deleted
// after this clerk read it.
const QString kAlteradaPorOutro = QString::fromUtf8(
    "Esta GTA foi alterada por outro usuário depois que você a abriu. Nada foi gravado: saia da GTA, abra-a "
    "novamente e refaça a alteração.");
// The warning expected when Ins is pressed on a GTA of a receipt whose lot carries a
// DATA_FECHAMENTO.
const QString kEscala = QString::fromUtf8(
    "Atenção! Operação não permitida! Escala de Abate está Fechada! Reabra a escala para realizar esta operação!");

// Turns a date into a date-time at midnight, so every DATE column the fixture binds holds no time
// of day; stored dates are read back with toDateTime().date().
QVariant dia(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

// A receipt of the fixture: its purchase order, head per lot, the invoice of the order.
struct Recebimento {
    // Derived from the case number k as 10000 * k, so each receipt's rows sit in their own id
    // range; the receipt itself is ordem + 1.
    qint64 ordem = 0;
    qint64 recebimento = 0;
    // Lot ids base + 20 + i, in the order of the head counts given; a receipt with no head still
    // holds one lot.
    QList<qint64> lotes;
    // base + 40; notaNumero is 7000 + k, so typing the number of one receipt's invoice finds that
    // invoice alone.
    qint64 notaId = 0;
    qint64 notaNumero = 0;
};

// Builds its own small data set per test on top of DataBaseFixture: company 1 registers one GTA
// per receipt (CADASTRAR_GTA_LOTE_ABATE 0), company 2 one per lot (1). The browser is opened in
// the test, and the editor is driven through ScriptedMessages while it runs modal.
class DetailEditorFixture : public DataBaseFixture {
protected:
    void SetUp() override
    {
        DataBaseFixture::SetUp();
        // today comes from the database connection and is read first, because abate and every date
        // the tests bind are derived from it.
        today = suite::serverToday(*db);
        // Lots are dated the day after today by default; the fixture treats this as the date the
        // browser opens on, so those lots are listed.
        abate = today.addDays(1);   // the browser's first date
        referencias();
        // Runs the package's SET_EMPRESA with company 1 on this connection before any window is
        // created.
        db->execute(QStringLiteral("BEGIN ZERVA.PKG_ZERVA.SET_EMPRESA(:e); END;"), {{"E", 1}});
        // The search dialog is created only when no global instance exists; pesquisa then owns it,
        // and TearDown undoes only what this fixture created.
        if (!F_PesquisaGlobal5) {
            pesquisa = std::make_unique<TF_PesquisaGlobal5>();
            F_PesquisaGlobal5 = pesquisa.get();
        }
    }
    void TearDown() override
    {
        // The browser goes first, before the search dialog it may use and before the database
        // fixture closes the connection.
        window.reset();
        // The global pointer is cleared before the object is destroyed, so nothing can reach a
        // deleted dialog through it.
        if (pesquisa) {
            F_PesquisaGlobal5 = nullptr;
            pesquisa.reset();
        }
        DataBaseFixture::TearDown();
    }

    void referencias()
    {
        // Reference rows shared by every test: two states, two towns with their CEPs, two
        // producers with a property each, two companies with their parameters and a production
        // line each (11 and 21).
        const char *statements[] = {
            "INSERT INTO ZERVA_MAT.ESTADO (UF, NOME) VALUES ('MT', 'Mato Grosso')",
            "INSERT INTO ZERVA_MAT.ESTADO (UF, NOME) VALUES ('SP', 'São Paulo')",
            "INSERT INTO ZERVA_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (1, 'Cuiabá', 'MT')",
            "INSERT INTO ZERVA_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (2, 'Rondonópolis', 'MT')",
            "INSERT INTO ZERVA_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('78005000', 1)",
            "INSERT INTO ZERVA_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('78700000', 2)",
            "INSERT INTO ZERVA_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (1001, 'João da Silva')",
            "INSERT INTO ZERVA_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (1002, 'Maria Souza')",
            "INSERT INTO ZERVA_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO, CEP, ID_ENTIDADE) "
            "VALUES (501, 'Fazenda Boa Vista', '78005000', 1001)",
            "INSERT INTO ZERVA_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO, CEP, ID_ENTIDADE) "
            "VALUES (502, 'Fazenda Santa Rita', '78700000', 1002)",
            "INSERT INTO ZERVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Um')",
            "INSERT INTO ZERVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'Frigorífico Dois')",
            "INSERT INTO ZERVA_PEC.PARAMETROS (CODIGO_EMPRESA, CADASTRAR_GTA_LOTE_ABATE, PERMITE_ALTERAR_DIA) "
            "VALUES (1, 0, 0)",
            "INSERT INTO ZERVA_PEC.PARAMETROS (CODIGO_EMPRESA, CADASTRAR_GTA_LOTE_ABATE, PERMITE_ALTERAR_DIA) "
            "VALUES (2, 1, 0)",
            "INSERT INTO ZERVA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO) VALUES (11, 1, 'L1')",
            "INSERT INTO ZERVA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO) VALUES (21, 2, 'L2')",
        };
        // Each literal goes through fromUtf8 because several names carry accented letters.
        for (const char *s : statements)
            db->execute(QString::fromUtf8(s));
    }

    // Order, receipt, one item and one lot (with its pen) per count of head, all slaughtered
    // on `data`; an order without head still gets a lot on the date (so the browser lists
    // it). The order's invoice names another producer and property than the order.
    Recebimento recebimento(int k, int empresa, const QList<int> &cabecas, QDate data = {})
    {
        // A default-constructed date means the browser's date, abate.
        if (!data.isValid())
            data = abate;
        Recebimento r;
        // Receipt k's ids are base plus a fixed offset per table: order base, receipt +1, items
        // +10+i, lots +20+i, pens +30+i, invoice +40, invoice item +41; for k = 2 that gives order
        // 20000, receipt 20001 and first lot 20020.
        const qint64 base = 10000 * k;
        r.ordem = base;
        r.recebimento = base + 1;
        // The production line is empresa * 10 + 1, i.e. 11 or 21, the lines referencias inserted
        // for companies 1 and 2; the order names producer 1001 on property 501.
        db->execute("INSERT INTO ZERVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, "
                    "ID_PROPRIEDADE_RURAL, ID_ENTIDADE_PROPRIETARIO, ID_LINHA_PRODUCAO, DATA_EMISSAO) "
                    "VALUES (:O, :E, 501, 1001, :L, :D)",
                    {{"O", r.ordem}, {"E", empresa}, {"L", empresa * 10 + 1}, {"D", dia(today)}});
        db->execute("INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, "
                    "ID_ENTIDADE_PROPRIETARIO, ID_PROPRIEDADE_RURAL, DATA_EMISSAO) VALUES (:R, :O, 1001, 501, :D)",
                    {{"R", r.recebimento}, {"O", r.ordem}, {"D", dia(today)}});
        int total = 0;
        // With no head counts the loop still runs once, so the order has a lot on the date and its
        // row appears in the browser.
        const int lotes = cabecas.isEmpty() ? 1 : int(cabecas.size());
        for (int i = 0; i < lotes; ++i) {
            const qint64 lote = base + 20 + i;
            r.lotes << lote;
            // SEQUENCIA is k * 10 + i + 1: receipt 2 with two lots gets sequences 21 and 22.
            db->execute("INSERT INTO ZERVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA) "
                        "VALUES (:L, :O, :S, :D)",
                        {{"L", lote}, {"O", r.ordem}, {"S", k * 10 + i + 1}, {"D", dia(data)}});
            // Stops before the item and pen, so a receipt without head receives nothing and its
            // TOTAL_RECEBIDO is 0.
            if (cabecas.isEmpty())
                break;
            const qint64 item = base + 10 + i;
            db->execute("INSERT INTO ZERVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, "
                        "ID_RECEBIMENTO_GADO, QUANTIDADE) VALUES (:I, :R, :Q)",
                        {{"I", item}, {"R", r.recebimento}, {"Q", cabecas[i]}});
            db->execute("INSERT INTO ZERVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, "
                        "ID_ITEM_RECEBIMENTO_GADO, QUANTIDADE, RASTREADO) VALUES (:C, :L, :I, :Q, 0)",
                        {{"C", base + 30 + i}, {"L", lote}, {"I", item}, {"Q", cabecas[i]}});
            // The head of every lot are summed, so the invoice's single item carries the receipt's
            // whole count.
            total += cabecas[i];
        }
        r.notaId = base + 40;
        r.notaNumero = 7000 + k;
        // The invoice names producer 1002 on property 502 (Maria Souza, Fazenda Santa Rita,
        // Rondonópolis), not the order's 1001 and 501, so a test can tell an origin filled from
        // the invoice from the order's own.
        db->execute("INSERT INTO ZERVA_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, NUMERO_NOTA_FISCAL_PRODUTOR, "
                    "ID_ORDEM_COMPRA_GADO, ID_PROPRIEDADE_RURAL, ID_ENTIDADE, DATA_EMISSAO) "
                    "VALUES (:N, :NUM, :O, 502, 1002, :D)",
                    {{"N", r.notaId}, {"NUM", r.notaNumero}, {"O", r.ordem}, {"D", dia(today)}});
        db->execute("INSERT INTO ZERVA_PEC.ITEM_NOTA_FISCAL_PRODUTOR (ID_ITEM_NOTA_FISCAL_PRODUTOR, "
                    "ID_NOTA_FISCAL_PRODUTOR, QUANTIDADE) VALUES (:I, :N, :Q)",
                    {{"I", base + 41}, {"N", r.notaId}, {"Q", total}});
        return r;
    }

    // A stored GTA of a receipt; extra columns as name -> value.
    void gtaGravada(qint64 id, const Recebimento &r, int empresa, const QList<QPair<QString, QVariant>> &extra)
    {
        // Builds the INSERT's column and placeholder lists by hand, so each test stores only the
        // columns it cares about.
        QString colunas = QStringLiteral("ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO, ESPECIE_ANIMAL");
        QString valores = QStringLiteral(":ID, :E, :R, 'B'");
        data::Params params{{"ID", id}, {"E", empresa}, {"R", r.recebimento}};
        // MODELO '072006' is added only when the caller gave no model; a stored GTA therefore
        // opens on the 2006 page unless a test asks otherwise, as UnknownModel does with "121999".
        bool modelo = false;
        for (const auto &[nome, valor] : extra)
            modelo = modelo || nome == QLatin1String("MODELO");
        if (!modelo) {
            colunas += QStringLiteral(", MODELO");
            valores += QStringLiteral(", '072006'");
        }
        for (const auto &[nome, valor] : extra) {
            colunas += QStringLiteral(", ") + nome;
            valores += QStringLiteral(", :") + nome;
            // Keys are upper-cased like every other binding in this file (placeholder :r is bound
            // by key R).
            params.insert(nome.toUpper(), valor);
        }
        // Column names are spliced into the statement text; only the values are bound.
        db->execute(QStringLiteral("INSERT INTO ZERVA_PEC.GTA (%1) VALUES (%2)").arg(colunas, valores), params);
    }

    // Each call replaces the previous browser with a new one, so nothing from an earlier case
    // stays on the screen.
    TF_LotesRastreadosD7 &abre(int empresa = 1)
    {
        window = std::make_unique<TF_LotesRastreadosD7>();
        EXPECT_TRUE(test::showActive(window.get()));
        // Other companies are chosen in the browser's company combo: the row whose key matches is
        // made current and activated is emitted by hand, as a user's pick would emit it.
        if (empresa != 1) {
            DbLookupComboBox *combo = window->ui->DBLookupComboBox1;
            for (int i = 0; i < combo->count(); ++i)
                if (combo->keyOfRow(i).toInt() == empresa) {
                    combo->setCurrentIndex(i);
                    emit combo->activated(i);
                }
        }
        // Guards against a company missing from the combo, which would otherwise leave the browser
        // on company 1 without notice.
        EXPECT_EQ(window->empresaEscolhida().toInt(), empresa);
        return *window;
    }
    // The browser's main dataset; the editor edits its current row, so valor and poe read and
    // write what the editor shows.
    Query &mt() { return *window->MainTable; }
    // Reached through the global form pointer; tests use it once the browser is open, also outside
    // the modal editor.
    TF_LotesRastreadosD7Detalhe &editor() { return *F_LotesRastreadosD7Detalhe; }
    // Walks MainTable from its first row and leaves the cursor on the match. idGta 0 accepts the
    // receipt's first row whatever its GTA; on failure the cursor is left at eof and false comes
    // back.
    bool vaiPara(qint64 recebimento, qint64 idGta = 0)
    {
        for (mt().first(); !mt().eof(); mt().next())
            if (mt().fieldByName("RECEBIMENTO").asInteger() == recebimento
                && (idGta == 0 || mt().fieldByName("ID_GTA").asInteger() == idGta))
                return true;
        return false;
    }
    // Reads the current row's field straight from the dataset, whatever the controls display.
    QVariant valor(const char *campo) { return mt().fieldByName(QString::fromLatin1(campo)).value(); }
    void poe(const char *campo, const QVariant &v) { mt().fieldByName(QString::fromLatin1(campo)).setValue(v); }
    // Reads the stored value from the database, independent of the editor's dataset; the column
    // name is spliced into the text.
    QVariant gta(qint64 id, const char *column)
    {
        return db->selectValue(QStringLiteral("SELECT %1 FROM ZERVA_PEC.GTA WHERE ID_GTA = :id").arg(QLatin1String(column)),
                               {{"ID", id}});
    }
    qint64 gtasDoRecebimento(qint64 recebimento)
    {
        return db->selectValue("SELECT COUNT(*) FROM ZERVA_PEC.GTA WHERE ID_RECEBIMENTO_GADO = :r", {{"R", recebimento}})
            .toLongLong();
    }
    // The values a new GTA needs to pass the browser's save checks (head: all males).
    void preencheValida(int cabecas)
    {
        // 123456 is checked again later in the browser's refreshed row, proving the saved GTA came
        // back from the new search.
        poe("NUMERO_GTA", 123456);
        // All head go into band 1 as males, so both totals agree with the count given and the save
        // checks pass.
        poe("FAIXA1_M", cabecas);
        poe("TOTAL_MACHO", cabecas);
        poe("TOTAL_FEMEA", 0);
        poe("DATA_EMISSAO", dia(today));
        // Five days after the slaughter date, so the validity passes the save's date checks.
        poe("DATA_VALIDADE", dia(abate.addDays(5)));
    }
    bool abaVisivel(QWidget *page)
    {
        // isTabVisible is used, not indexOf alone: a hidden page stays in the tab widget and still
        // has an index.
        QTabWidget *tabs = editor().ui->PageControlGTA;
        return tabs->isTabVisible(tabs->indexOf(page));
    }
    // Types into a control as the user does and leaves it with Tab.
    void digita(QWidget *control, const QString &text)
    {
        // Typing alone does not leave the control, so the check run on exit has not happened yet;
        // tests that save with the cursor still in an edit rely on this.
        control->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(control, text);
    }
    void sai(QWidget *control)
    {
        // Asserts the control holds the focus, so the Tab below starts from it. processEvents lets
        // the focus-out handlers run, and EXPECT_NE catches a check that kept the focus.
        ASSERT_EQ(control->window()->focusWidget(), control);
        QTest::keyClick(control, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_NE(control->window()->focusWidget(), control);
    }
    // Waits for the dialog to become active so that later key clicks and focus changes reach it.
    void espera(QDialog *dialog) { EXPECT_TRUE(QTest::qWaitForWindowActive(dialog)); }
    // The browser on the company with the receipt's row current (its GTA idGta, or none), and
    // the editor opened on that GTA or on a new one; `passos` runs inside the modal editor.
    using Passos = std::function<void(QDialog *, TF_LotesRastreadosD7Detalhe &)>;
    // The modal expectation is registered before AlteraRegistro or NovoRegistro is called, because
    // those calls run the editor modally and passos can only act from inside that loop. idGta 0
    // opens a new GTA on the receipt's row.
    void editaGta(ScriptedMessages &boxes, const Recebimento &r, int empresa, qint64 idGta, const Passos &passos)
    {
        abre(empresa);
        ASSERT_TRUE(vaiPara(r.recebimento, idGta));
        boxes.expectModal(kEditor, [&](QDialog *d) {
            espera(d);
            passos(d, editor());
        });
        if (idGta)
            editor().AlteraRegistro(mt());
        else
            editor().NovoRegistro(mt());
    }
    void novaGta(ScriptedMessages &boxes, const Recebimento &r, int empresa, const Passos &passos)
    {
        editaGta(boxes, r, empresa, 0, passos);
    }
    // The clerk picks a slaughter lot in the editor's lot list.
    void escolheLote(qint64 lote)
    {
        // escolheNaLista reports whether the lot was among the list's rows; a missing lot fails
        // the test but lets the steps go on.
        if (!zerva::test::escolheNaLista(editor().ui->cmbSeqLote, lote))
            ADD_FAILURE() << "lot " << lote << " not offered";
    }

    // The clerk types the series "BC" and saves; the save is refused through the error dialog,
    // whose text is returned, and the editor stays open.
    QString gravaSerieRecusada(ScriptedMessages &boxes, TF_Erro &erro, QDialog *d, TF_LotesRastreadosD7Detalhe &e)
    {
        // The series edit's text is selected first, so "BC" replaces the stored value instead of
        // being appended to it.
        e.ui->DBEdit34->setFocus(Qt::OtherFocusReason);
        e.ui->DBEdit34->selectAll();
        QTest::keyClicks(e.ui->DBEdit34, "BC");
        QString visto;
        // The error dialog must be installed by the caller through installErrorDialog; its memo is
        // read before accept, since accept closes it.
        boxes.expectModal("TF_Erro", [&](QDialog *) {
            visto = erro.Memo1->toPlainText();
            erro.accept();
        });
        e.B_Grava->click();
        // Lets the refused save finish its event handling before checking that the editor is still
        // shown.
        QCoreApplication::processEvents();
        EXPECT_TRUE(d->isVisible()) << "the clerk is told, the editor stays";
        return visto;
    }

    // Owns the browser; reset between cases and in TearDown before the search dialog.
    std::unique_ptr<TF_LotesRastreadosD7> window;
    // Set only when SetUp created the global search dialog.
    std::unique_ptr<TF_PesquisaGlobal5> pesquisa;
    // abate is today plus one day, the date every lot gets by default.
    QDate today, abate;
};

// ---------------------------------------------------------------------------------------

TEST_F(DetailEditorFixture, PageOfTheModelFollowsTheModelGroupAtOnce)
{
    const Recebimento r = recebimento(1, 1, {10});
    ScriptedMessages boxes;
    abre();
    ASSERT_TRUE(vaiPara(r.recebimento));
    bool visto = false;
    boxes.expectModal(kEditor, [&](QDialog *d) {
        espera(d);
        visto = true;
        TF_LotesRastreadosD7Detalhe &e = editor();
        EXPECT_EQ(e.windowTitle(), "Lotes Rastreados Detalhes");
        // The editor's own fixed size is checked, not the size of the base window it derives from.
        EXPECT_EQ(e.size(), QSize(992, 577)) << "the whole editor shows, not the base's window";
        EXPECT_EQ(e.minimumSize(), e.maximumSize()) << "fixed border";
        EXPECT_FALSE(e.B_Novo->isVisible());
        // A new GTA: model "072006", four bands.
        EXPECT_EQ(valor("MODELO").toString(), "072006");
        EXPECT_TRUE(abaVisivel(e.ui->TabGuia072006));
        EXPECT_FALSE(abaVisivel(e.ui->TabGuia011995));
        EXPECT_EQ(e.ui->PageControlGTA->currentWidget(), e.ui->TabGuia072006);
        EXPECT_EQ(e.ui->PageControlGTA->tabText(e.ui->PageControlGTA->indexOf(e.ui->TabGuia072006)),
                  QString::fromUtf8("Guia de Trânsito Animal"));

        // Each step clicks a model button, then checks the stored model, the page shown and the
        // page hidden: button 0 is "011995", button 1 "072006".
        struct Passo { int botao; const char *modelo; QWidget *pagina; QWidget *escondida; };
        const Passo passos[] = {
            {0, "011995", e.ui->TabGuia011995, e.ui->TabGuia072006},
            {1, "072006", e.ui->TabGuia072006, e.ui->TabGuia011995},
        };
        for (const Passo &p : passos) {
            SCOPED_TRACE(p.modelo);
            QTest::mouseClick(e.ui->DBRadioGroup3->button(p.botao), Qt::LeftButton);
            EXPECT_EQ(valor("MODELO").toString(), QString::fromLatin1(p.modelo));
            EXPECT_TRUE(abaVisivel(p.pagina));
            EXPECT_FALSE(abaVisivel(p.escondida));
            EXPECT_EQ(e.ui->PageControlGTA->currentWidget(), p.pagina);
        }
        // A model typed on one page is the model of the other: both pages share the columns.
        QTest::mouseClick(e.ui->DBRadioGroup1->button(2), Qt::LeftButton);
        EXPECT_EQ(valor("ESPECIE_ANIMAL").toString(), "O");
        EXPECT_EQ(e.ui->DBRadioGroup2->value(), "O");
    });
    // visto proves that the scripted steps actually ran inside the modal editor.
    editor().NovoRegistro(mt());
    EXPECT_TRUE(visto);
}

TEST_F(DetailEditorFixture, TheHeaderIsTypedWithTabAloneThePickButtonsTakeNoFocus)
{
    const Recebimento r = recebimento(1, 1, {10});
    ScriptedMessages boxes;
    abre();
    ASSERT_TRUE(vaiPara(r.recebimento));
    boxes.expectModal(kEditor, [&](QDialog *d) {
        espera(d);
        TF_LotesRastreadosD7Detalhe &e = editor();
        // The header's controls in Tab order; the date editors are reached through their line
        // edits, which are the widgets that take the focus.
        const QList<QWidget *> ordem = {e.ui->DBEdit1, e.ui->DBEdit19, e.ui->DBEdit33, e.ui->DBEdit34, e.ui->DBEdit35,
                                        e.ui->cxDBDataEmissao->lineEdit(), e.ui->cxDBDataValidade->lineEdit()};
        e.ui->DBEdit1->setFocus(Qt::OtherFocusReason);
        // Starts at the second entry because the first is focused directly; processEvents lets
        // each focus change settle before the check.
        for (int i = 1; i < ordem.size(); ++i) {
            QTest::keyClick(e.focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents();
            EXPECT_EQ(e.focusWidget(), ordem[i]) << "step " << i << ": " << e.focusWidget()->objectName().toStdString();
        }
        // NoFocus on the two pick buttons is what lets Tab pass from edit to edit without stopping
        // on them.
        EXPECT_EQ(e.ui->b_Nota->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(e.ui->SpeedButton1->focusPolicy(), Qt::NoFocus);
        // Answering No discards the new GTA; the count of 0 below proves nothing was written.
        boxes.expect(mtConfirmation, kGravar, mbYesNoCancel, mrNo);
        e.B_Sair->click();
    });
    editor().NovoRegistro(mt());
    EXPECT_EQ(gtasDoRecebimento(r.recebimento), 0);
}

TEST_F(DetailEditorFixture, UnknownModelShowsThe2006PageWithNoModelChosen)
{
    const Recebimento r = recebimento(1, 1, {10});
    gtaGravada(501, r, 1, {{"MODELO", "121999"}});
    ScriptedMessages boxes;
    abre();
    ASSERT_TRUE(vaiPara(r.recebimento, 501));
    boxes.expectModal(kEditor, [&](QDialog *d) {
        espera(d);
        TF_LotesRastreadosD7Detalhe &e = editor();
        // -1 means no button is checked: "121999" matches neither model button.
        EXPECT_EQ(e.ui->DBRadioGroup3->itemIndex(), -1);
        EXPECT_TRUE(abaVisivel(e.ui->TabGuia072006));
        EXPECT_FALSE(abaVisivel(e.ui->TabGuia011995));
        EXPECT_EQ(e.ui->PageControlGTA->currentWidget(), e.ui->TabGuia072006);
        // The page chosen for an unknown model does not write a model into the row.
        EXPECT_EQ(valor("MODELO").toString(), "121999") << "showing changes nothing";
    });
    editor().AlteraRegistro(mt());
}

TEST_F(DetailEditorFixture, DiaPageOnlyWhenHeadWereReceived)
{
    struct Caso { const char *what; QList<int> cabecas; bool dia; };
    const Caso casos[] = {
        {"nothing received", {}, false},
        {"ten head", {10}, true},
    };
    int k = 1;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.what);
        const Recebimento r = recebimento(k++, 1, c.cabecas);
        ScriptedMessages boxes;
        abre();
        ASSERT_TRUE(vaiPara(r.recebimento));
        boxes.expectModal(kEditor, [&](QDialog *d) {
            espera(d);
            // TOTAL_RECEBIDO comes with the browser's row: 0 when no item was received, else the
            // single lot's head count.
            EXPECT_EQ(valor("TOTAL_RECEBIDO").toInt(), c.cabecas.isEmpty() ? 0 : c.cabecas.first());
            EXPECT_EQ(abaVisivel(editor().ui->TabSheet2), c.dia);
            EXPECT_FALSE(abaVisivel(editor().ui->tabMotivos));
            EXPECT_EQ(editor().ui->PageControlGTA->currentWidget(), editor().ui->TabGuia072006);
        });
        // Each case uses a fresh k and a fresh browser, so the receipts do not meet in the same
        // list.
        editor().NovoRegistro(mt());
        window.reset();
    }
}

TEST_F(DetailEditorFixture, LotSequenceIsPreselectedOnlyWhenTheReceiptHasOneLotThatDay)
{
    // Company 2 registers per lot, so the editor shows and loads the lot list in every case.
    const Recebimento umLote = recebimento(1, 2, {18});
    const Recebimento doisLotes = recebimento(2, 2, {20, 20});
    // A GTA whose lot was slaughtered on another day; its order has a lot on the date too.
    const Recebimento outroDia = recebimento(3, 2, {12});
    // This older receipt's lot is dated three days before the slaughter date; GTA 601 points at
    // it, though it belongs to another order.
    const Recebimento antigo = recebimento(4, 2, {12}, abate.addDays(-3));
    gtaGravada(601, outroDia, 2, {{"ID_LOTE_ABATE", antigo.lotes.first()}});
    // The lot list offers what the receipt has on the date.
    struct Caso { const char *what; Recebimento r; qint64 gta; QVariant lote; int linhas; };
    // For GTA 601 the list holds two rows and the stored lot of the other day is shown as current;
    // a new GTA is preselected only when one lot is on offer.
    const Caso casos[] = {
        {"one lot", umLote, 0, umLote.lotes.first(), 1},
        {"two lots", doisLotes, 0, QVariant(), 2},
        {"GTA with a lot of another day", outroDia, 601, antigo.lotes.first(), 2},
    };
    ScriptedMessages boxes;
    abre(2);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(vaiPara(c.r.recebimento, c.gta));
        boxes.expectModal(kEditor, [&](QDialog *d) {
            espera(d);
            TF_LotesRastreadosD7Detalhe &e = editor();
            EXPECT_TRUE(e.ui->cmbSeqLote->isVisible());
            EXPECT_TRUE(e.ui->lblSeqLote->isVisible());
            EXPECT_EQ(e.Q_LoteAbate->recordCount(), c.linhas);
            // Value and nullness are compared apart, because a null QVariant also converts to 0
            // and would otherwise pass for a lot of 0.
            EXPECT_EQ(e.ui->cmbSeqLote->keyValue().toLongLong(), c.lote.toLongLong());
            EXPECT_EQ(e.ui->cmbSeqLote->keyValue().isNull(), c.lote.isNull());
            EXPECT_EQ(valor("ID_LOTE_ABATE").toLongLong(), c.lote.toLongLong());
            EXPECT_EQ(valor("ID_LOTE_ABATE").isNull(), c.lote.isNull());
        });
        if (c.gta)
            editor().AlteraRegistro(mt());
        else
            editor().NovoRegistro(mt());
    }

    // Choosing a lot in the list writes it into the GTA.
    ASSERT_TRUE(vaiPara(doisLotes.recebimento));
    boxes.expectModal(kEditor, [&](QDialog *d) {
        espera(d);
        TF_LotesRastreadosD7Detalhe &e = editor();
        // The list's row order is not assumed: whichever row holds the second lot is chosen.
        const int segunda = e.ui->cmbSeqLote->keyOfRow(0).toLongLong() == doisLotes.lotes[1] ? 0 : 1;
        e.ui->cmbSeqLote->setCurrentIndex(segunda);
        // activated is emitted by hand, as the user's pick would emit it; the editor writes the
        // key into ID_LOTE_ABATE on that signal.
        emit e.ui->cmbSeqLote->activated(segunda);
        EXPECT_EQ(valor("ID_LOTE_ABATE").toLongLong(), doisLotes.lotes[1]);
    });
    editor().NovoRegistro(mt());
}

TEST_F(DetailEditorFixture, LotSequenceHiddenForCompaniesRegisteringPerReceipt)
{
    const Recebimento r = recebimento(1, 1, {10});
    ScriptedMessages boxes;
    abre();
    ASSERT_TRUE(vaiPara(r.recebimento));
    boxes.expectModal(kEditor, [&](QDialog *d) {
        espera(d);
        EXPECT_FALSE(editor().ui->cmbSeqLote->isVisible());
        EXPECT_FALSE(editor().ui->lblSeqLote->isVisible());
        // A per-receipt company's lot query is not even opened, and the GTA's lot stays null.
        EXPECT_FALSE(editor().Q_LoteAbate->active());
        EXPECT_TRUE(valor("ID_LOTE_ABATE").isNull());
    });
    editor().NovoRegistro(mt());
}

TEST_F(DetailEditorFixture, LeavingACountEditUpdatesBothTotalsWithTheFifthBand)
{
    const Recebimento r = recebimento(1, 1, {30});
    // Stored earlier under the 1995 model: the fifth band still counts on the 2006 page.
    gtaGravada(701, r, 1, {{"FAIXA5_M", 4}, {"FAIXA5_F", 2}, {"FAIXA1_M", 1}});
    ScriptedMessages boxes;
    abre();
    ASSERT_TRUE(vaiPara(r.recebimento, 701));
    boxes.expectModal(kEditor, [&](QDialog *d) {
        espera(d);
        TF_LotesRastreadosD7Detalhe &e = editor();
        ASSERT_EQ(e.ui->PageControlGTA->currentWidget(), e.ui->TabGuia072006);
        struct Passo { DbEdit *edit; const char *texto; int machos, femeas; };
        // Traced totals: FAIXA1_M 5 gives males 5 + 4 = 9; FAIXA4_F 3 gives females 3 + 2 = 5;
        // FAIXA1_F 1 gives 6.
        const Passo passos[] = {
            {e.ui->DBEdit3, "5", 9, 2},     // FAIXA1_M: 5 + 4
            {e.ui->DBEdit10, "3", 9, 5},    // FAIXA4_F: 3 + 2
            {e.ui->DBEdit4, "1", 9, 6},     // FAIXA1_F
        };
        for (const Passo &p : passos) {
            SCOPED_TRACE(p.edit->objectName().toStdString());
            p.edit->setFocus(Qt::OtherFocusReason);
            p.edit->selectAll();
            QTest::keyClicks(p.edit, QString::fromLatin1(p.texto));
            sai(p.edit);
            EXPECT_EQ(valor("TOTAL_MACHO").toInt(), p.machos);
            EXPECT_EQ(valor("TOTAL_FEMEA").toInt(), p.femeas);
            EXPECT_EQ(e.ui->DBEdit11->text(), QString::number(p.machos));
            EXPECT_EQ(e.ui->DBEdit13->text(), QString::number(p.femeas));
        }
        EXPECT_EQ(valor("TOTAL_RECEBIDO").toInt(), 30) << "the total received comes with the row";
        // Both totals are computed, never typed: their edits are disabled.
        EXPECT_FALSE(e.ui->DBEdit11->isEnabled());
        EXPECT_FALSE(e.ui->DBEdit14->isEnabled());

        // On the 1995 page the fifth band's own edits count when left.
        QTest::mouseClick(e.ui->DBRadioGroup3->button(0), Qt::LeftButton);
        ASSERT_EQ(e.ui->PageControlGTA->currentWidget(), e.ui->TabGuia011995);
        EXPECT_EQ(e.ui->DBEdit25->text(), "4");
        e.ui->DBEdit26->setFocus(Qt::OtherFocusReason);
        e.ui->DBEdit26->selectAll();
        QTest::keyClicks(e.ui->DBEdit26, "7");
        sai(e.ui->DBEdit26);
        // Females were 6 with band 5 at 2; typing 7 into DBEdit26 gives 6 - 2 + 7 = 11.
        EXPECT_EQ(valor("TOTAL_FEMEA").toInt(), 11);
        EXPECT_EQ(e.ui->DBEdit28->text(), "11");
    });
    editor().AlteraRegistro(mt());
}

TEST_F(DetailEditorFixture, SeriesTakesTwoLettersInUpperCase)
{
    const Recebimento r = recebimento(1, 1, {10});
    ScriptedMessages boxes;
    abre();
    ASSERT_TRUE(vaiPara(r.recebimento));
    boxes.expectModal(kEditor, [&](QDialog *d) {
        espera(d);
        DbEdit *serie = editor().ui->DBEdit34;
        serie->setFocus(Qt::OtherFocusReason);
        // From "1a 2" only the letter survives, upper-cased to "A".
        QTest::keyClicks(serie, "1a 2");
        EXPECT_EQ(serie->text(), "A") << "digits and blanks are refused";
        QTest::keyClick(serie, Qt::Key_Backspace);
        EXPECT_EQ(serie->text(), "A") << "Backspace is refused too";
        // "b" becomes "B"; the hyphen is refused, and so is the third letter, because the series
        // holds two letters.
        QTest::keyClicks(serie, "b-c");
        EXPECT_EQ(serie->text(), "AB") << "a third letter is refused";
        sai(serie);
        EXPECT_EQ(valor("SERIE").toString(), "AB");
    });
    editor().NovoRegistro(mt());
}

TEST_F(DetailEditorFixture, InvoiceCheckFillsTheOriginOrRefusesAnotherOrdersInvoice)
{
    const Recebimento r = recebimento(1, 1, {10});
    const Recebimento outra = recebimento(2, 1, {10});
    ScriptedMessages boxes;
    abre();
    ASSERT_TRUE(vaiPara(r.recebimento));
    boxes.expectModal(kEditor, [&](QDialog *d) {
        espera(d);
        TF_LotesRastreadosD7Detalhe &e = editor();
        // Of the order: the invoice's producer, property and town.
        digita(e.ui->DBEdit19, QString::number(r.notaNumero));
        sai(e.ui->DBEdit19);
        EXPECT_EQ(valor("ID_NOTA_FISCAL_PRODUTOR").toLongLong(), r.notaId);
        EXPECT_EQ(valor("PECUARISTA").toString(), "Maria Souza");
        EXPECT_EQ(valor("PROPRIEDADE_RURAL").toString(), "Fazenda Santa Rita");
        EXPECT_EQ(valor("CIDADE").toString(), QString::fromUtf8("Rondonópolis"));
        EXPECT_EQ(valor("UF").toString(), "MT");
        EXPECT_EQ(e.ui->DBText5->text(), "Maria Souza");

        // Of another order: refused, origin emptied, the invoice id stays, focus back.
        boxes.expect(mtInformation, kNota, mbOK, mrOk);
        e.ui->DBEdit19->setFocus(Qt::OtherFocusReason);
        e.ui->DBEdit19->selectAll();
        QTest::keyClicks(e.ui->DBEdit19, QString::number(outra.notaNumero));
        QTest::keyClick(e.ui->DBEdit19, Qt::Key_Tab);
        QCoreApplication::processEvents();
        // Two records: the editor's modal dialog and this one message.
        EXPECT_EQ(boxes.records().size(), 2);
        // The refusal empties the origin but leaves the previously accepted invoice id as it was.
        EXPECT_EQ(valor("ID_NOTA_FISCAL_PRODUTOR").toLongLong(), r.notaId);
        for (const char *origem : {"PECUARISTA", "PROPRIEDADE_RURAL", "CIDADE", "UF"})
            EXPECT_TRUE(valor(origem).isNull()) << origem;
        EXPECT_EQ(e.focusWidget(), e.ui->DBEdit19);

        // Empty: not checked.
        e.ui->DBEdit19->selectAll();
        QTest::keyClick(e.ui->DBEdit19, Qt::Key_Delete);
        sai(e.ui->DBEdit19);
        EXPECT_TRUE(valor("NUMERO_NOTA_FISCAL_PRODUTOR").isNull());
        EXPECT_EQ(boxes.records().size(), 2);
    });
    editor().NovoRegistro(mt());
}

TEST_F(DetailEditorFixture, StateCheckKeepsTheTypedStateAndTheFocus)
{
    const Recebimento r = recebimento(1, 1, {10});
    ScriptedMessages boxes;
    abre();
    ASSERT_TRUE(vaiPara(r.recebimento));
    boxes.expectModal(kEditor, [&](QDialog *d) {
        espera(d);
        TF_LotesRastreadosD7Detalhe &e = editor();
        digita(e.ui->DBEdit35, "sp");
        sai(e.ui->DBEdit35);
        // The state is upper-cased as typed ("sp" becomes "SP") and accepted because it exists in
        // the state table.
        EXPECT_EQ(valor("UF_GTA").toString(), "SP");
        boxes.expect(mtInformation, kEstado, mbOK, mrOk);
        e.ui->DBEdit35->setFocus(Qt::OtherFocusReason);
        e.ui->DBEdit35->selectAll();
        QTest::keyClicks(e.ui->DBEdit35, "xx");
        QTest::keyClick(e.ui->DBEdit35, Qt::Key_Tab);
        QCoreApplication::processEvents();
        // The unknown state is kept as typed, upper-cased, and the focus stays in the edit so the
        // clerk can correct it.
        EXPECT_EQ(valor("UF_GTA").toString(), "XX");
        EXPECT_EQ(e.focusWidget(), e.ui->DBEdit35);
    });
    editor().NovoRegistro(mt());
    // The editor plus the one refusal; the accepted "SP" shows no box.
    EXPECT_EQ(boxes.records().size(), 2);
}

TEST_F(DetailEditorFixture, SaveWithTheCursorStillInTheInvoiceOrStateEditChecksFirst)
{
    const Recebimento r = recebimento(1, 1, {10});
    const Recebimento outra = recebimento(2, 1, {10});
    struct Caso { const char *what; bool nota; QString texto; QString mensagem; };
    const Caso casos[] = {
        {"invoice of another order", true, QString::number(outra.notaNumero), kNota},
        {"unknown state", false, "ZZ", kEstado},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.what);
        ScriptedMessages boxes;
        abre();
        ASSERT_TRUE(vaiPara(r.recebimento));
        boxes.expectModal(kEditor, [&](QDialog *d) {
            espera(d);
            TF_LotesRastreadosD7Detalhe &e = editor();
            preencheValida(10);
            // The cursor stays in the edit, so its exit check has not run when Grava is clicked;
            // the save must run it first.
            DbEdit *edit = c.nota ? e.ui->DBEdit19 : e.ui->DBEdit35;
            digita(edit, c.texto);
            boxes.expect(mtInformation, c.mensagem, mbOK, mrOk);
            e.B_Grava->click();
            QCoreApplication::processEvents();
            EXPECT_TRUE(d->isVisible()) << "the refused check stops the save";
            // The refused check leaves the dataset still inserting and writes nothing.
            EXPECT_EQ(mt().state(), DataSetState::Insert);
            EXPECT_EQ(e.focusWidget(), edit);
            EXPECT_EQ(gtasDoRecebimento(r.recebimento), 0);
            // Corrected, the same button saves and closes.
            edit->selectAll();
            QTest::keyClicks(edit, c.nota ? QString::number(r.notaNumero) : QStringLiteral("MT"));
            e.B_Grava->click();
            EXPECT_FALSE(d->isVisible());
        });
        editor().NovoRegistro(mt());
        EXPECT_EQ(boxes.records().size(), 2);
        EXPECT_EQ(gtasDoRecebimento(r.recebimento), 1);
        const qint64 id = db->selectValue("SELECT ID_GTA FROM ZERVA_PEC.GTA WHERE ID_RECEBIMENTO_GADO = :r",
                                          {{"R", r.recebimento}}).toLongLong();
        if (c.nota)
            EXPECT_EQ(gta(id, "ID_NOTA_FISCAL_PRODUTOR").toLongLong(), r.notaId);
        else
            EXPECT_EQ(gta(id, "UF").toString(), "MT");
        // The browser searched again: its row shows the saved GTA.
        ASSERT_TRUE(vaiPara(r.recebimento, id));
        EXPECT_EQ(valor("NUMERO_GTA").toLongLong(), 123456);
        // The GTA is removed and the browser dropped, so the next case starts from the same
        // receipt with no GTA.
        db->execute("DELETE FROM ZERVA_PEC.GTA WHERE ID_GTA = :id", {{"ID", id}});
        window.reset();
    }
}

TEST_F(DetailEditorFixture, CancelToTheSaveQuestionKeepsTheWindowAndTheBrowserAlone)
{
    const Recebimento r = recebimento(1, 1, {10});
    struct Caso { const char *what; TModalResult resposta; bool fecha; qint64 gravadas; };
    const Caso casos[] = {
        {"Cancel", mrCancel, false, 0},
        {"No", mrNo, true, 0},
        {"Yes", mrYes, true, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.what);
        ScriptedMessages boxes;
        abre();
        ASSERT_TRUE(vaiPara(r.recebimento));
        // Counts clicks of the browser's search button; closing the editor repeats the search,
        // Cancel must not.
        QSignalSpy buscas(window->B_Localiza, &QToolButton::clicked);
        boxes.expectModal(kEditor, [&](QDialog *d) {
            espera(d);
            TF_LotesRastreadosD7Detalhe &e = editor();
            preencheValida(10);
            // "MARCA" is typed without leaving the edit, so Cancel must keep the unposted text in
            // the row.
            digita(e.ui->DBEdit2, "MARCA");   // the cursor still in an edit
            boxes.expect(mtConfirmation, kGravar, mbYesNoCancel, c.resposta);
            e.B_Sair->click();
            QCoreApplication::processEvents();
            EXPECT_EQ(d->isVisible(), !c.fecha);
            EXPECT_EQ(buscas.count(), c.fecha ? 1 : 0);
            if (!c.fecha) {
                // Cancel keeps the insert open with everything typed so far.
                EXPECT_EQ(mt().state(), DataSetState::Insert);
                EXPECT_EQ(valor("MARCA_REBANHO").toString(), "MARCA");
                // Leave for good without saving.
                boxes.expect(mtConfirmation, kGravar, mbYesNoCancel, mrNo);
                e.B_Sair->click();
                EXPECT_FALSE(d->isVisible());
            }
        });
        editor().NovoRegistro(mt());
        EXPECT_EQ(gtasDoRecebimento(r.recebimento), c.gravadas);
        // Clears the receipt's GTAs so the next answer is counted from zero.
        db->execute("DELETE FROM ZERVA_PEC.GTA WHERE ID_RECEBIMENTO_GADO = :r", {{"R", r.recebimento}});
        window.reset();
    }
}

TEST_F(DetailEditorFixture, DescriptionsOfAnotherExamOrVaccineSetTheirTicks)
{
    const Recebimento r = recebimento(1, 1, {10});
    ScriptedMessages boxes;
    abre();
    ASSERT_TRUE(vaiPara(r.recebimento));
    boxes.expectModal(kEditor, [&](QDialog *d) {
        espera(d);
        TF_LotesRastreadosD7Detalhe &e = editor();
        // Each free description edit sets its tick when left non-empty (1) and clears it when left
        // empty (0).
        struct Caso { DbEdit *edit; const char *marca; DbCheckBox *caixa; };
        const Caso casos[] = {
            {e.ui->DBEditOUTRO_DESCRICAO, "OUTRO", e.ui->DBCheckBox4},
            {e.ui->DBEditVACINA_OUTRA_DESCRICAO, "VACINA_OUTRA", e.ui->DBCheckBox9},
        };
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.marca);
            digita(c.edit, "Leptospirose");
            sai(c.edit);
            EXPECT_EQ(valor(c.marca).toInt(), 1);
            EXPECT_TRUE(c.caixa->isChecked());
            c.edit->setFocus(Qt::OtherFocusReason);
            c.edit->selectAll();
            QTest::keyClick(c.edit, Qt::Key_Delete);
            sai(c.edit);
            EXPECT_EQ(valor(c.marca).toInt(), 0);
            EXPECT_FALSE(c.caixa->isChecked());
        }
        // The 1995 page's edits follow the same rule.
        QTest::mouseClick(e.ui->DBRadioGroup3->button(0), Qt::LeftButton);
        digita(e.ui->DBEdit32, "Raiva");
        sai(e.ui->DBEdit32);
        EXPECT_EQ(valor("VACINA_OUTRA").toInt(), 1);
        EXPECT_TRUE(e.ui->DBCheckBox18->isChecked());
    });
    editor().NovoRegistro(mt());
}

TEST_F(DetailEditorFixture, InvoiceAndStateLookups)
{
    const Recebimento r = recebimento(1, 1, {10});
    // A second order with its own invoice; the lookup must list one row, the invoice of this
    // receipt's order.
    recebimento(2, 1, {10});   // another order's invoice is not offered
    ScriptedMessages boxes;
    abre();
    ASSERT_TRUE(vaiPara(r.recebimento));
    boxes.expectModal(kEditor, [&](QDialog *d) {
        espera(d);
        TF_LotesRastreadosD7Detalhe &e = editor();
        // F3 in the invoice edit: the order's invoices; the one confirmed is checked at once.
        int linhas = -1;
        // The lookup's script checks its rows and columns, then closes it with mrOk on the current
        // row; the confirmed invoice goes through the same check as a typed one.
        boxes.expectModal("TF_PesquisaGlobal5", [&](QDialog *) {
            linhas = F_PesquisaGlobal5->Query->recordCount();
            EXPECT_EQ(F_PesquisaGlobal5->Query->fieldNames().mid(0, 3),
                      (QStringList{"Nota Fiscal", QString::fromUtf8("Código"), QString::fromUtf8("Quantidade Cabeças")}));
        }, mrOk);
        e.ui->DBEdit19->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(e.ui->DBEdit19, Qt::Key_F3);
        EXPECT_EQ(linhas, 1);
        EXPECT_EQ(valor("NUMERO_NOTA_FISCAL_PRODUTOR").toLongLong(), r.notaNumero);
        EXPECT_EQ(valor("ID_NOTA_FISCAL_PRODUTOR").toLongLong(), r.notaId);
        EXPECT_EQ(valor("PECUARISTA").toString(), "Maria Souza");

        // Cancelled: nothing changes.
        boxes.expectModal("TF_PesquisaGlobal5", {}, mrCancel);
        e.ui->SpeedButton1->click();
        EXPECT_TRUE(valor("UF_GTA").isNull());
        // The state list: the one confirmed goes into UF_GTA.
        boxes.expectModal("TF_PesquisaGlobal5", [&](QDialog *) {
            Query &q = *F_PesquisaGlobal5->Query;
            EXPECT_EQ(q.recordCount(), 2);
            // Moves the lookup onto "SP" before OK, so that row is the one taken.
            ASSERT_TRUE(q.locate("Sigla", "SP"));
        }, mrOk);
        e.ui->DBEdit35->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(e.ui->DBEdit35, Qt::Key_F3);
        EXPECT_EQ(valor("UF_GTA").toString(), "SP");
        EXPECT_EQ(e.ui->DBEdit35->text(), "SP");
    });
    editor().NovoRegistro(mt());
}

TEST_F(DetailEditorFixture, ClosedGtaOpensReadOnlyAndDisqualifiedShowsItsBannerAndMotives)
{
    const Recebimento r = recebimento(1, 1, {10});
    // The motive the disqualified GTA below names must exist in the motive table.
    db->execute("INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO) VALUES ('LST', 4, 'Lista')");
    // GTA 801 is closed; GTA 802, of the same receipt, is disqualified through its own columns
    // only.
    gtaGravada(801, r, 1, {{"FECHADO", 1}, {"FAIXA1_M", 10}});
    gtaGravada(802, r, 1, {{"DESCLASSIFICADO", 1}, {"MOTIVO_DESCLASSIFICACAO", "LST"}});
    ScriptedMessages boxes;
    abre();
    ASSERT_TRUE(vaiPara(r.recebimento, 801));
    boxes.expectModal(kEditor, [&](QDialog *d) {
        espera(d);
        TF_LotesRastreadosD7Detalhe &e = editor();
        EXPECT_EQ(e.ui->btnFechar->text(), "&Reabrir");
        EXPECT_TRUE(e.ui->DBEdit1->isReadOnly());
        EXPECT_TRUE(e.ui->DBEdit3->isReadOnly());
        EXPECT_FALSE(e.ui->b_Nota->isEnabled());
        EXPECT_FALSE(e.ui->SpeedButton1->isEnabled());
        // The model group counts as disabled when either the group or its first button is.
        EXPECT_FALSE(e.ui->DBRadioGroup3->isEnabled() && e.ui->DBRadioGroup3->button(0)->isEnabled());
        for (QToolButton *b : {e.ui->B_Adiciona, e.ui->B_AlteraDIA, e.ui->B_Exclui, e.ui->b_tranferir,
                               e.ui->b_Desclassifica, e.ui->B_ImportarPreSumario})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        // A closed GTA can still be saved, left and reopened; only the editing controls are
        // blocked.
        EXPECT_TRUE(e.B_Grava->isEnabled());
        EXPECT_TRUE(e.B_Sair->isEnabled());
        EXPECT_TRUE(e.ui->btnFechar->isEnabled());
        EXPECT_EQ(e.ui->b_Desclassifica->text(), "&Desclassificar Lote");
        EXPECT_FALSE(e.ui->Panel4->isVisible());
        EXPECT_FALSE(abaVisivel(e.ui->tabMotivos));
    });
    editor().AlteraRegistro(mt());

    ASSERT_TRUE(vaiPara(r.recebimento, 802));
    boxes.expectModal(kEditor, [&](QDialog *d) {
        espera(d);
        TF_LotesRastreadosD7Detalhe &e = editor();
        EXPECT_EQ(e.ui->btnFechar->text(), "&Fechar");
        // The same editor object opens the next GTA: the read-only state of the closed one must
        // not carry over.
        EXPECT_FALSE(e.ui->DBEdit1->isReadOnly()) << "the next GTA is open again";
        EXPECT_TRUE(e.ui->b_Nota->isEnabled());
        EXPECT_EQ(e.ui->b_Desclassifica->text(), "&Classificar Lote");
        EXPECT_TRUE(e.ui->Panel4->isVisible());
        EXPECT_TRUE(abaVisivel(e.ui->tabMotivos));
        ASSERT_EQ(e.Q_Motivos->recordCount(), 1);
        EXPECT_EQ(e.Q_Motivos->fieldByName("MOTIVO_DESCLASSIFICACAO").asString(), "LST");
        // The motive tab lists the motive stored on the GTA row, with result "NE".
        EXPECT_EQ(e.Q_Motivos->fieldByName("RESULTADO_CLASSIFICACAO").asString(), "NE");
    });
    editor().AlteraRegistro(mt());
}

TEST_F(DetailEditorFixture, SlaughterStartedInTheReceiptsLotsAndTheDiaPageLoadsWhenChosen)
{
    const Recebimento r = recebimento(1, 1, {10});
    const Recebimento outra = recebimento(2, 1, {10});
    gtaGravada(901, r, 1, {{"FAIXA1_M", 10}});
    gtaGravada(902, outra, 1, {{"FAIXA1_M", 10}});
    // DIA 1 of GTA 901 slaughtered in the first lot of 901's receipt with sequence 3; GTA 902's
    // receipt has no slaughter record.
    db->execute("INSERT INTO ZERVA_PEC.DIA (ID_DIA, ID_GTA, NUMERO_DIA, SEXO) VALUES (1, 901, '105510000000017', 'M')");
    db->execute("INSERT INTO ZERVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, ID_DIA, SEQUENCIA_ABATE) "
                "VALUES (1, :L, 1, 3)", {{"L", r.lotes.first()}});
    ScriptedMessages boxes;
    abre();
    // True only when slaughter has started in one of the GTA's receipt's lots; GTA 902 and a null
    // id give false.
    EXPECT_TRUE(editor().AtualizaBotoesFaixaEtaria(901));
    EXPECT_FALSE(editor().AtualizaBotoesFaixaEtaria(902));
    EXPECT_FALSE(editor().AtualizaBotoesFaixaEtaria(QVariant()));

    ASSERT_TRUE(vaiPara(r.recebimento, 901));
    boxes.expectModal(kEditor, [&](QDialog *d) {
        espera(d);
        TF_LotesRastreadosD7Detalhe &e = editor();
        // Pages made current by the program do not load; only the user's page change
        // (currentWidget set below) opens the DIA query.
        EXPECT_FALSE(e.paginaDia->Q_Dia->active()) << "pages made current by the program load nothing";
        e.ui->PageControlGTA->setCurrentWidget(e.ui->TabSheet2);   // as the user's click
        ASSERT_TRUE(e.paginaDia->Q_Dia->active());
        ASSERT_EQ(e.paginaDia->Q_Dia->recordCount(), 1);
        EXPECT_EQ(e.paginaDia->Q_Dia->fieldByName("NUMERO_DIA").asString(), "105510000000017");
        EXPECT_EQ(e.paginaDia->Q_Dia->fieldByName("DESCRICAO_SEXO").asString(), "Macho");
        EXPECT_EQ(e.paginaDia->Q_Dia->fieldByName("SEQUENCIA_ABATE").asInteger(), 3);
    });
    editor().AlteraRegistro(mt());
}

TEST_F(DetailEditorFixture, InsOutsideTheGridsSavesAndStartsAnotherGtaOfTheReceipt)
{
    // Company 2 registers a GTA per lot; this receipt has two lots.
    const Recebimento r = recebimento(1, 2, {10, 10});
    ScriptedMessages boxes;
    abre(2);
    ASSERT_TRUE(vaiPara(r.recebimento));
    boxes.expectModal(kEditor, [&](QDialog *d) {
        espera(d);
        TF_LotesRastreadosD7Detalhe &e = editor();
        preencheValida(20);
        escolheLote(r.lotes.first());
        // The 1995 model is chosen so that the new GTA's model reset shows that the opening steps
        // ran again.
        QTest::mouseClick(e.ui->DBRadioGroup3->button(0), Qt::LeftButton);
        const qint64 primeira = valor("ID_GTA").toLongLong();
        // A DIA sex is set here so the new GTA can be seen to start without it.
        e.paginaDia->registroDIA.sexo = "M";
        // B_Novo is hidden; Ins reaches it through its menu item.
        ASSERT_FALSE(e.B_Novo->isVisible());
        ASSERT_TRUE(e.Novo1->isEnabled());
        // Ins in an edit outside the grids reaches the menu item even though B_Novo is hidden.
        ASSERT_TRUE(test::pressKey(e.ui->DBEdit1, Qt::Key_Insert));
        EXPECT_EQ(gta(primeira, "ID_RECEBIMENTO_GADO").toLongLong(), r.recebimento) << "the GTA was saved";
        EXPECT_EQ(gta(primeira, "ID_LOTE_ABATE").toLongLong(), r.lotes.first());
        EXPECT_EQ(mt().state(), DataSetState::Insert);
        EXPECT_NE(valor("ID_GTA").toLongLong(), primeira);
        EXPECT_EQ(valor("ID_RECEBIMENTO_GADO").toLongLong(), r.recebimento) << "the next GTA is of the same receipt";
        // The opening steps ran again for the new GTA.
        EXPECT_EQ(valor("MODELO").toString(), "072006");
        EXPECT_EQ(e.ui->PageControlGTA->currentWidget(), e.ui->TabGuia072006);
        EXPECT_TRUE(e.paginaDia->registroDIA.sexo.isNull());
        EXPECT_TRUE(d->isVisible());
        // With two lots and no lot chosen yet, Novo1 is disabled again for the second GTA.
        EXPECT_FALSE(e.Novo1->isEnabled()) << "the new GTA has no lot yet";
        poe("NUMERO_GTA", 2);
        boxes.expect(mtConfirmation, kGravar, mbYesNoCancel, mrNo);
        e.B_Sair->click();
        EXPECT_FALSE(d->isVisible());
    });
    editor().NovoRegistro(mt());
    // Only the first GTA is stored; the second one was discarded with No.
    EXPECT_EQ(gtasDoRecebimento(r.recebimento), 1);
}

TEST_F(DetailEditorFixture, InsObeysWhatTheBrowsersNewObeys)
{
    struct Caso {
        const char *what;
        int empresa;
        QList<int> cabecas;
        // With escolheLote false, company 2's only lot is still not taken: the case tests whether
        // Ins follows the browser's own rule.
        bool escolheLote;     // the GTA takes the receipt's first lot
        bool semDireito;      // the session may not insert
        bool escalaFechada;
        bool habilitado;      // Ins is offered
    };
    const Caso casos[] = {
        {"one GTA per receipt", 1, {10}, false, false, false, false},
        {"per lot, the only lot taken", 2, {10}, false, false, false, false},
        {"per lot, the GTA without its lot", 2, {10, 10}, false, false, false, false},
        {"inserting forbidden", 2, {10, 10}, true, true, false, false},
        {"closed slaughter schedule", 2, {10, 10}, true, false, true, true},
    };
    // A fresh receipt per case, so each count of GTAs starts at zero.
    int k = 1;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.what);
        const Recebimento r = recebimento(k++, c.empresa, c.cabecas);
        int cabecas = 0;
        for (int n : c.cabecas)
            cabecas += n;
        // A screen permission with NO_INSERT set for the session's user forbids inserting.
        if (c.semDireito)
            db->execute("INSERT INTO ZERVA.PERMISSAO_TELA (USUARIO, TELA, NO_INSERT, NO_UPDATE, NO_DELETE) "
                        "VALUES (USER, 7386, 1, 0, 0)");
        if (c.escalaFechada)
            db->execute("UPDATE ZERVA_PEC.LOTE_ABATE SET DATA_FECHAMENTO = :D WHERE ID_LOTE_ABATE = :L",
                        {{"D", dia(today)}, {"L", r.lotes.last()}});
        ScriptedMessages boxes;
        novaGta(boxes, r, c.empresa, [&](QDialog *d, TF_LotesRastreadosD7Detalhe &e) {
            preencheValida(cabecas);
            if (c.escolheLote)
                escolheLote(r.lotes.first());
            const qint64 primeira = valor("ID_GTA").toLongLong();
            EXPECT_EQ(e.Novo1->isEnabled(), c.habilitado);
            if (c.escalaFechada)
                boxes.expect(mtWarning, kEscala, mbOK, mrOk);
            // Ins is pressed in every case; whether disabled or refused by the warning, nothing is
            // saved and the same new GTA stays.
            ASSERT_TRUE(test::pressKey(e.ui->DBEdit1, Qt::Key_Insert));
            // Refused: nothing saved, the same new GTA still being typed.
            EXPECT_EQ(gtasDoRecebimento(r.recebimento), 0);
            EXPECT_EQ(valor("ID_GTA").toLongLong(), primeira);
            EXPECT_EQ(mt().state(), DataSetState::Insert);
            EXPECT_TRUE(d->isVisible());
            boxes.expect(mtConfirmation, kGravar, mbYesNoCancel, mrNo);
            e.B_Sair->click();
        });
        EXPECT_EQ(gtasDoRecebimento(r.recebimento), 0);
        // Removes the permission row so the next case is not forbidden by it.
        db->execute("DELETE FROM ZERVA.PERMISSAO_TELA");
        window.reset();
    }
}

TEST_F(DetailEditorFixture, AnInvalidInvoiceOrStateNeverHoldsTheWindowWhenItCloses)
{
    const Recebimento r = recebimento(1, 1, {10});
    const Recebimento outra = recebimento(2, 1, {10});
    enum class Fecho { Sair, Esc, CaixaDeFechar };
    struct Caso { const char *what; bool nota; Fecho fecho; };
    const Caso casos[] = {
        {"invoice, Sair", true, Fecho::Sair},
        {"invoice, Esc", true, Fecho::Esc},
        {"invoice, close box", true, Fecho::CaixaDeFechar},
        {"state, Sair", false, Fecho::Sair},
        {"state, Esc", false, Fecho::Esc},
        {"state, close box", false, Fecho::CaixaDeFechar},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.what);
        ScriptedMessages boxes;
        novaGta(boxes, r, 1, [&](QDialog *d, TF_LotesRastreadosD7Detalhe &e) {
            preencheValida(10);
            DbEdit *edit = c.nota ? e.ui->DBEdit19 : e.ui->DBEdit35;
            const QString mensagem = c.nota ? kNota : kEstado;
            // While the clerk stays, the check keeps the focus in the field.
            digita(edit, c.nota ? QString::number(outra.notaNumero) : QStringLiteral("ZZ"));
            boxes.expect(mtInformation, mensagem, mbOK, mrOk);
            QTest::keyClick(edit, Qt::Key_Tab);
            QCoreApplication::processEvents();
            EXPECT_EQ(e.focusWidget(), edit);
            // Closing informs once more, then asks; No discards and the window goes.
            boxes.expect(mtInformation, mensagem, mbOK, mrOk);
            boxes.expect(mtConfirmation, kGravar, mbYesNoCancel, mrNo);
            // Sair, Esc and the window's close box must all take the same path.
            switch (c.fecho) {
            case Fecho::Sair: e.B_Sair->click(); break;
            case Fecho::Esc: QTest::keyClick(edit, Qt::Key_Escape); break;
            case Fecho::CaixaDeFechar: d->close(); break;
            }
            QCoreApplication::processEvents();
            EXPECT_FALSE(d->isVisible());
        });
        // The editor, the two refusals and the question: four records.
        EXPECT_EQ(boxes.records().size(), 4);
        EXPECT_EQ(gtasDoRecebimento(r.recebimento), 0);
        window.reset();
    }
}

TEST_F(DetailEditorFixture, EmptyingTheInvoiceNumberClearsTheStoredInvoice)
{
    const Recebimento r = recebimento(1, 1, {10});
    // The stored GTA holds the order's invoice and a validity after the slaughter date, so its
    // save passes the checks.
    gtaGravada(701, r, 1, {{"FAIXA1_M", 10}, {"ID_NOTA_FISCAL_PRODUTOR", r.notaId},
                           {"DATA_VALIDADE", dia(abate.addDays(5))}});
    ScriptedMessages boxes;
    editaGta(boxes, r, 1, 701, [&](QDialog *d, TF_LotesRastreadosD7Detalhe &e) {
        EXPECT_EQ(e.ui->DBEdit19->text(), QString::number(r.notaNumero));
        e.ui->DBEdit19->setFocus(Qt::OtherFocusReason);
        e.ui->DBEdit19->selectAll();
        QTest::keyClick(e.ui->DBEdit19, Qt::Key_Delete);
        e.B_Grava->click();
        EXPECT_FALSE(d->isVisible());
    });
    // Only the editor's dialog: an emptied invoice is not checked, and the save asks nothing.
    EXPECT_EQ(boxes.records().size(), 1);
    EXPECT_TRUE(gta(701, "ID_NOTA_FISCAL_PRODUTOR").isNull());
    // The browser's row is the order's again: its producer, no invoice.
    ASSERT_TRUE(vaiPara(r.recebimento, 701));
    EXPECT_TRUE(valor("NUMERO_NOTA_FISCAL_PRODUTOR").isNull());
    // Without an invoice the browser's row shows the order's own producer again.
    EXPECT_EQ(valor("PECUARISTA").toString(), QString::fromUtf8("João da Silva"));
}

TEST_F(DetailEditorFixture, InvoiceWithoutProducerOrPropertyIsStillTheOrdersInvoice)
{
    const Recebimento r = recebimento(1, 1, {10});
    // Invoice 77, number 8800, of this order but with neither producer nor property.
    db->execute("INSERT INTO ZERVA_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, NUMERO_NOTA_FISCAL_PRODUTOR, "
                "ID_ORDEM_COMPRA_GADO, ID_PROPRIEDADE_RURAL, ID_ENTIDADE, DATA_EMISSAO) VALUES (77, 8800, :O, NULL, NULL, :D)",
                {{"O", r.ordem}, {"D", dia(today)}});
    ScriptedMessages boxes;
    novaGta(boxes, r, 1, [&](QDialog *, TF_LotesRastreadosD7Detalhe &e) {
        digita(e.ui->DBEdit19, QStringLiteral("8800"));
        sai(e.ui->DBEdit19);
        EXPECT_EQ(valor("ID_NOTA_FISCAL_PRODUTOR").toLongLong(), 77);
        for (const char *origem : {"PECUARISTA", "PROPRIEDADE_RURAL", "CIDADE", "UF"})
            EXPECT_TRUE(valor(origem).isNull()) << origem;
    });
    // The check accepts it, and the origin fields stay empty rather than being refused.
    EXPECT_EQ(boxes.records().size(), 1) << "the editor alone: no invoice message";
}

TEST_F(DetailEditorFixture, ValidityIsCheckedAgainstTheGtasOwnReceiptNotTheOrdersFirst)
{
    // One order, two receipts on different days: ten days ago and two days ago.
    const Recebimento antigo = recebimento(1, 1, {10});
    // Same order, a second receipt with id ordem + 2 (the first is ordem + 1).
    Recebimento recente = antigo;
    recente.recebimento = antigo.ordem + 2;
    // The older receipt is dated ten days before today, the later one two days before.
    db->execute("UPDATE ZERVA_PEC.RECEBIMENTO_GADO SET DATA_EMISSAO = :D WHERE ID_RECEBIMENTO_GADO = :R",
                {{"D", dia(today.addDays(-10))}, {"R", antigo.recebimento}});
    db->execute("INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, "
                "ID_ENTIDADE_PROPRIETARIO, ID_PROPRIEDADE_RURAL, DATA_EMISSAO) VALUES (:R, :O, 1001, 501, :D)",
                {{"R", recente.recebimento}, {"O", antigo.ordem}, {"D", dia(today.addDays(-2))}});
    db->execute("INSERT INTO ZERVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, QUANTIDADE) "
                "VALUES (:I, :R, 10)", {{"I", antigo.ordem + 50}, {"R", recente.recebimento}});
    gtaGravada(901, antigo, 1, {{"FAIXA1_M", 10}, {"DATA_VALIDADE", dia(abate.addDays(5))}});
    gtaGravada(902, recente, 1, {{"FAIXA1_M", 10}, {"DATA_VALIDADE", dia(abate.addDays(5))}});
    // Five days ago lies after the older receipt and before the later one, so only GTA 902 is
    // refused.
    const QDate validade = today.addDays(-5);   // between the two receipts
    struct Caso { const char *what; Recebimento r; qint64 id; bool aceita; };
    const Caso casos[] = {
        {"GTA of the older receipt", antigo, 901, true},
        {"GTA of the later receipt", recente, 902, false},
    };
    ScriptedMessages boxes;
    abre();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(vaiPara(c.r.recebimento, c.id));
        boxes.expectModal(kEditor, [&](QDialog *d) {
            espera(d);
            TF_LotesRastreadosD7Detalhe &e = editor();
            poe("DATA_VALIDADE", dia(validade));
            if (!c.aceita)
                boxes.expect(mtWarning,
                             QString::fromUtf8("Data de validade não pode ser menor que data de recebimento! ")
                                 + today.addDays(-2).toString("dd/MM/yyyy") + ".",
                             mbOK, mrOk);
            e.B_Grava->click();
            QCoreApplication::processEvents();
            EXPECT_EQ(d->isVisible(), !c.aceita);
            if (!c.aceita) {
                boxes.expect(mtConfirmation, kGravar, mbYesNoCancel, mrNo);
                e.B_Sair->click();
            }
        });
        editor().AlteraRegistro(mt());
        // A refused save leaves the stored validity at the slaughter date plus five.
        EXPECT_EQ(gta(c.id, "DATA_VALIDADE").toDateTime().date(), c.aceita ? validade : abate.addDays(5));
    }
}

TEST_F(DetailEditorFixture, SavingClearsTheLotUnlessTheCompanyRegistersPerLot)
{
    struct Caso { const char *what; int empresa; QVariant cadastrar; bool guarda; };
    // Only CADASTRAR_GTA_LOTE_ABATE 1 keeps the lot; 0 and null both clear it.
    const Caso casos[] = {
        {"per receipt", 1, 0, false},
        {"not set", 1, QVariant(), false},
        {"per lot", 2, 1, true},
    };
    int k = 1;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.what);
        // The company's parameter is set before the browser opens, since the case's expectation
        // follows from it.
        db->execute("UPDATE ZERVA_PEC.PARAMETROS SET CADASTRAR_GTA_LOTE_ABATE = :P WHERE CODIGO_EMPRESA = :E",
                    {{"P", c.cadastrar}, {"E", c.empresa}});
        const Recebimento r = recebimento(k++, c.empresa, {10});
        ScriptedMessages boxes;
        novaGta(boxes, r, c.empresa, [&](QDialog *d, TF_LotesRastreadosD7Detalhe &e) {
            preencheValida(10);
            // The lot is written straight into the row, since the per-receipt editor shows no lot
            // list to pick it from.
            poe("ID_LOTE_ABATE", r.lotes.first());
            e.B_Grava->click();
            EXPECT_FALSE(d->isVisible());
        });
        const QVariant id = db->selectValue("SELECT ID_GTA FROM ZERVA_PEC.GTA WHERE ID_RECEBIMENTO_GADO = :r",
                                            {{"R", r.recebimento}});
        ASSERT_FALSE(id.isNull()) << "the GTA was saved";
        const QVariant lote = gta(id.toLongLong(), "ID_LOTE_ABATE");
        if (c.guarda)
            EXPECT_EQ(lote.toLongLong(), r.lotes.first());
        else
            EXPECT_TRUE(lote.isNull());
        window.reset();
    }
}

TEST_F(DetailEditorFixture, ControlsOfFeaturesNotBuiltYetAreDisabledOnAnOpenGta)
{
    namespace features = lots::features;
    const Recebimento r = recebimento(1, 1, {10});
    gtaGravada(501, r, 1, {{"FAIXA1_M", 10}, {"DATA_VALIDADE", dia(abate.addDays(5))}});
    db->execute("INSERT INTO ZERVA_PEC.DIA (ID_DIA, ID_GTA, NUMERO_DIA, SEXO) VALUES (1, 501, '105510000000017', 'M')");
    ScriptedMessages boxes;
    editaGta(boxes, r, 1, 501, [&](QDialog *, TF_LotesRastreadosD7Detalhe &e) {
        // The browser's print (the DIA listing) is built: enabled with rows to print.
        EXPECT_TRUE(window->B_Print->isEnabled());
        EXPECT_TRUE(window->Imprime1->isEnabled());
        ASSERT_EQ(valor("FECHADO").toInt(), 0);
        struct Caso { QWidget *control; bool feito; };
        // Each control is enabled exactly when its feature flag says the feature is built.
        const Caso casos[] = {
            {e.ui->b_Desclassifica, features::kDesclassificacaoLote},
            {e.ui->B_ImportarPreSumario, features::kImportacaoPreSumario},
            {e.ui->b_tranferir, features::kTransferenciaDia},
        };
        for (const Caso &c : casos)
            EXPECT_EQ(c.control->isEnabled(), c.feito) << c.control->objectName().toStdString();
        // The DIA grid's "Desclassificado" box, on a DIA that could otherwise be changed.
        e.ui->PageControlGTA->setCurrentWidget(e.ui->TabSheet2);
        ASSERT_EQ(e.paginaDia->Q_Dia->recordCount(), 1);
        EXPECT_TRUE(e.ui->B_AlteraDIA->isEnabled());
        // The grid column is found by name; whether it can be edited follows the DIA
        // disqualification flag.
        const int desclassificado = e.ui->cxGrid3->indexOf(e.ui->cxGrid3->columnByName("DTVDiaColumn2"));
        EXPECT_EQ(e.ui->cxGrid3->canEditColumn(desclassificado), features::kDesclassificacaoDia);
        // The same after the GTA is closed and reopened.
        e.AtualizaBotoesFechamento();
        for (const Caso &c : casos)
            EXPECT_EQ(c.control->isEnabled(), c.feito) << c.control->objectName().toStdString();
    });
}

// Two clerks on the same GTA: the other clerk saves a new value on their own connection
// while this clerk's editor still shows the old one. This clerk's save of another column
// is refused with the message and writes nothing; the other's value stands.
TEST_F(DetailEditorFixture, ASaveOverAnotherClerksChangeIsRefusedAndTheirValueStands)
{
    const Recebimento r = recebimento(1, 1, {10});
    gtaGravada(701, r, 1, {{"FAIXA1_M", 10}, {"ID_NOTA_FISCAL_PRODUTOR", r.notaId}, {"SERIE", "AA"},
                           {"VALOR_GTA", 10.5}, {"DATA_VALIDADE", dia(abate.addDays(5))}});
    // A second connection of its own, so the other clerk's update is seen by this clerk's save
    // only through the database.
    data::Database outro(QStringLiteral("Outro_Balconista"));
    outro.attach(suite->tdb().openAnotherConnection());
    TF_Erro erro;
    // Errors are routed into erro for the test's duration and the previous handler is put back
    // afterwards.
    const ErrorHandler anterior = installErrorDialog(&erro);
    ScriptedMessages boxes;
    QString visto;
    editaGta(boxes, r, 1, 701, [&](QDialog *d, TF_LotesRastreadosD7Detalhe &e) {
        EXPECT_EQ(e.ui->DBEdit34->text(), "AA");
        // The other clerk changes VALOR_GTA, a column this clerk does not touch, while the editor
        // still shows the old row.
        outro.execute("UPDATE ZERVA_PEC.GTA SET VALOR_GTA = 29.12 WHERE ID_GTA = 701");
        visto = gravaSerieRecusada(boxes, erro, d, e);
        // The refused save keeps the typed series in the row, so the clerk can still see it.
        EXPECT_EQ(valor("SERIE").toString(), "BC") << "the clerk's change is not lost";
        boxes.expect(mtConfirmation, kGravar, mbYesNoCancel, mrNo);
        e.B_Sair->click();
        EXPECT_FALSE(d->isVisible());
    });
    setErrorHandler(anterior);
    EXPECT_EQ(visto, kAlteradaPorOutro);
    EXPECT_DOUBLE_EQ(gta(701, "VALOR_GTA").toDouble(), 29.12);
    // Neither column written by this clerk reached the database.
    EXPECT_EQ(gta(701, "SERIE").toString(), "AA");
}

// Two clerks: the other deletes the GTA on their own connection after this clerk's browser
// read it, before or after this clerk's editor opened it. This clerk's save is refused with
// a message and writes nothing: the GTA is not stored again.
TEST_F(DetailEditorFixture, ASaveOfAGtaAnotherClerkDeletedIsRefusedAndNothingIsStoredAgain)
{
    const Recebimento r = recebimento(1, 1, {10});
    data::Database outro(QStringLiteral("Outro_Balconista"));
    outro.attach(suite->tdb().openAnotherConnection());
    TF_Erro erro;
    const ErrorHandler anterior = installErrorDialog(&erro);
    // The guard restores the handler even when an ASSERT leaves the test early.
    const auto restaura = qScopeGuard([&] { setErrorHandler(anterior); });
    // true: deleted after the browser read it but before the editor opened; false: deleted while
    // the editor is open.
    for (const bool antesDeAbrir : {true, false}) {
        SCOPED_TRACE(antesDeAbrir ? "deleted before the editor opened" : "deleted while the editor is open");
        // Stored again in each pass, because the previous pass deleted it.
        gtaGravada(701, r, 1, {{"FAIXA1_M", 10}, {"ID_NOTA_FISCAL_PRODUTOR", r.notaId}, {"SERIE", "AA"},
                               {"VALOR_GTA", 10.5}, {"DATA_VALIDADE", dia(abate.addDays(5))}});
        ScriptedMessages boxes;
        abre();
        ASSERT_TRUE(vaiPara(r.recebimento, 701));
        const QString exclui = QStringLiteral("DELETE FROM ZERVA_PEC.GTA WHERE ID_GTA = 701");
        if (antesDeAbrir)
            outro.execute(exclui);
        QString visto;
        boxes.expectModal(kEditor, [&](QDialog *d) {
            espera(d);
            TF_LotesRastreadosD7Detalhe &e = editor();
            if (!antesDeAbrir)
                outro.execute(exclui);
            visto = gravaSerieRecusada(boxes, erro, d, e);
            boxes.expect(mtConfirmation, kGravar, mbYesNoCancel, mrNo);
            e.B_Sair->click();
            EXPECT_FALSE(d->isVisible());
        });
        editor().AlteraRegistro(mt());
        EXPECT_EQ(visto, kAlteradaPorOutro);
        // The refused save did not insert the deleted GTA back.
        EXPECT_EQ(db->selectValue("SELECT COUNT(1) FROM ZERVA_PEC.GTA WHERE ID_GTA = 701").toInt(), 0);
        window.reset();
    }
}

// One clerk saving the same GTA twice from the same browser never meets their own first
// save.
TEST_F(DetailEditorFixture, TheSameClerkSavesAGtaTwice)
{
    const Recebimento r = recebimento(1, 1, {10});
    gtaGravada(701, r, 1, {{"FAIXA1_M", 10}, {"ID_NOTA_FISCAL_PRODUTOR", r.notaId}, {"SERIE", "AA"},
                           {"VALOR_GTA", 10.5}, {"DATA_VALIDADE", dia(abate.addDays(5))}});
    ScriptedMessages boxes;
    abre();
    // Each pass reopens the GTA from the same browser; the second save must not be taken for
    // another clerk's change.
    for (const char *serie : {"BC", "DE"}) {
        SCOPED_TRACE(serie);
        ASSERT_TRUE(vaiPara(r.recebimento, 701));
        boxes.expectModal(kEditor, [&](QDialog *d) {
            espera(d);
            TF_LotesRastreadosD7Detalhe &e = editor();
            e.ui->DBEdit34->setFocus(Qt::OtherFocusReason);
            e.ui->DBEdit34->selectAll();
            QTest::keyClicks(e.ui->DBEdit34, serie);
            e.B_Grava->click();
            EXPECT_FALSE(d->isVisible());
        });
        editor().AlteraRegistro(mt());
        EXPECT_EQ(gta(701, "SERIE").toString(), serie);
        EXPECT_EQ(gta(701, "FAIXA2_M").toInt(), 0);
    }
    // VALOR_GTA is untouched by both saves.
    EXPECT_DOUBLE_EQ(gta(701, "VALOR_GTA").toDouble(), 10.5);
}

// A save that fails at any of its statements stores nothing of the GTA, changed or new: the
// editor stays open with the message and the clerk's typing, and saving again stores the
// GTA once. A failure after the commit (the browser's new search) leaves the whole save.
TEST_F(DetailEditorFixture, AFailureAtAnyStatementOfTheSaveStoresAllOrNothingAndTheRetryStoresOnce)
{
    TF_Erro erro;
    const ErrorHandler anterior = installErrorDialog(&erro);
    const auto restaura = qScopeGuard([&] { setErrorHandler(anterior); });
    for (const bool nova : {false, true}) {
        SCOPED_TRACE(nova ? "new GTA" : "stored GTA changed");
        // New GTAs count from 100, so both passes take separate receipts; each call of grava takes
        // a fresh receipt.
        int k = nova ? 100 : 0;
        // The clerk types the series "BC" into a fresh receipt's GTA (stored with "AA", or
        // new) and saves with the switch armed at nth (0: counting only). The statements of
        // the save come back; guardado tells whether the failed save stored the GTA.
        const auto grava = [&](int nth, bool *guardado) {
            const Recebimento r = recebimento(++k, 1, {10});
            const qint64 id = 700 + k;
            if (!nova)
                gtaGravada(id, r, 1, {{"FAIXA1_M", 10}, {"SERIE", "AA"}, {"DATA_VALIDADE", dia(abate.addDays(5))}});
            int statements = 0;
            qint64 idNova = 0;
            ScriptedMessages boxes;
            editaGta(boxes, r, 1, nova ? 0 : id, [&](QDialog *d, TF_LotesRastreadosD7Detalhe &e) {
                if (nova) {
                    preencheValida(10);
                    idNova = valor("ID_GTA").toLongLong();
                }
                e.ui->DBEdit34->setFocus(Qt::OtherFocusReason);
                e.ui->DBEdit34->selectAll();
                QTest::keyClicks(e.ui->DBEdit34, "BC");
                if (nth == 0) {
                    // The counting run: the save succeeds, and the number of its statements sets
                    // how many failure points the sweep tries.
                    statements = test::faults::countStatements([&] { e.B_Grava->click(); });
                    EXPECT_FALSE(d->isVisible());
                    return;
                }
                QString visto;
                boxes.expectModal("TF_Erro", [&](QDialog *) {
                    visto = erro.Memo1->toPlainText();
                    erro.accept();
                });
                // The save is made to fail at its nth statement; the error dialog must then name
                // the injected failure.
                EXPECT_TRUE(test::faults::failingAt(nth, [&] { e.B_Grava->click(); }));
                EXPECT_TRUE(test::faults::namesInjectedFailure(visto, nth)) << visto.toStdString();
                const QVariant serie = gta(nova ? idNova : id, "SERIE");
                *guardado = serie.toString() == "BC";
                // Otherwise the row must be exactly as before: null for a new GTA, "AA" for a
                // stored one; anything else is half a save.
                EXPECT_TRUE(*guardado || (nova ? serie.isNull() : serie.toString() == "AA"))
                    << "half a save: " << serie.toString().toStdString();
                // Once stored, the editor may have closed; until then it stays with the typing.
                if (!*guardado) {
                    ASSERT_TRUE(d->isVisible()) << "the editor stays open";
                    EXPECT_EQ(e.ui->DBEdit34->text(), "BC") << "the clerk's typing stays";
                    EXPECT_EQ(valor("SERIE").toString(), "BC");
                }
                // Saving again stores it once.
                if (d->isVisible())
                    e.B_Grava->click();
                EXPECT_FALSE(d->isVisible());
            });
            EXPECT_EQ(gtasDoRecebimento(r.recebimento), 1);
            EXPECT_EQ(gta(nova ? idNova : id, "SERIE").toString(), "BC");
            window.reset();
            return statements;
        };
        // The counting run needs no guardado.
        const int statements = grava(0, nullptr);
        std::vector<bool> guardados;
        test::faults::sweep(statements, [&](int nth) {
            bool guardado = false;
            grava(nth, &guardado);
            guardados.push_back(guardado);
        });
        // Nothing until the commit, all from there on.
        ASSERT_FALSE(guardados.empty());
        EXPECT_FALSE(guardados.front()) << "the first statement's failure stored the GTA";
        // Sorted booleans mean every false comes before every true, e.g. [false, false, true,
        // true]: once a failure leaves the GTA stored, every later failure does too.
        EXPECT_TRUE(std::is_sorted(guardados.begin(), guardados.end()));
    }
}

} // namespace
