// The tracked-lot browser on the demo database, through the real window: its search, the
// buttons the rows allow, the closed schedule, the new row's defaults and the checks made
// when the GTA editor saves a row.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "tests/lots/LotsFixture.h"
#include "tests/support/GuiTestSupport.h"
#include "lots/U_LotesRastreadosD7.h"
#include "lots/U_LotesRastreadosD7Detalhe.h"
#include "db/U_ZERVA.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "suite/demo/DemoData.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/data/DataGrid.h"
#include "platform/ui/data/DbDateEdit.h"
#include "platform/ui/data/DbEdit.h"
#include "platform/ui/data/DbLookupComboBox.h"
#include "ui_U_LotesRastreadosD7.h"
#include "ui_U_LotesRastreadosD7Detalhe.h"

using namespace zerva;
using namespace zerva::ui;
using zerva::data::Query;
using zerva::test::ScriptedMessages;

namespace {

// Each message constant is handed to boxes.expect as the exact text a box must show, so a changed
// word, accent or trailing space in the screen's message breaks the tests that script it.
const QString kSoma = QString::fromUtf8("A somatória da quantidade de Machos e Fêmeas está diferente do Total Recebido! ");
const QString kEscala = QString::fromUtf8(
    "Atenção! Operação não permitida! Escala de Abate está Fechada! Reabra a escala para realizar esta operação!");
const QString kVencida = QString::fromUtf8("Atenção! GTA Vencida! Verifique o campo Data Validade");
const QString kEmissao = QString::fromUtf8("Data de validade não pode ser menor que data de emissão !");
const QString kNaoEncontrada =
    QString::fromUtf8("GTA não encontrada! Verifique se o Número do DIA foi digitado corretamente. ");
// Object name of the GTA editor window; expectModal takes it to accept that modal dialog, since an
// unscripted modal window fails the test.
const QString kEditor = QStringLiteral("TF_LotesRastreadosD7Detalhe");

// Gives a date as a QDateTime at 00:00, the form the date fields and the :d bind take;
// dia(tomorrow) is tomorrow at midnight.
QVariant dia(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

using Linha = std::function<bool(Query &)>;

// The browser lists receipts with or without a GTA; a row without one has a null ID_GTA.
bool semGta(Query &q)
{
    return q.fieldByName("ID_GTA").isNull();
}

// Moves to the first row the predicate accepts.
bool vaiPara(Query &q, const Linha &linha)
{
    // The search always restarts at the first row, so the cursor lands on the first match in
    // dataset order; with no match it is left past the last row and false is returned.
    q.first();
    while (!q.eof()) {
        if (linha(q))
            return true;
        q.next();
    }
    return false;
}

// Builds a row predicate on head received and GTA presence; recebidos(18, true) accepts a row with
// TOTAL_RECEBIDO 18 whose ID_GTA is not null, recebidos(12, false) one with 12 head and a null
// ID_GTA.
Linha recebidos(int total, bool comGta)
{
    return [total, comGta](Query &q) {
        // semGta(q) != comGta holds when exactly one is true: with comGta true the row must have a
        // GTA, with comGta false it must not.
        return q.fieldByName("TOTAL_RECEBIDO").asInteger() == total && semGta(q) != comGta;
    };
}


// Opening the window alone must pick the slaughter date and company and run the first search, with
// no click from the test.
TEST_F(BrowserFixture, OpensOnTomorrowWithTheCurrentCompanysReceipts)
{
    ScriptedMessages boxes;
    TF_LotesRastreadosD7 &w = abre();
    EXPECT_EQ(w.windowTitle(), "Lotes Rastreados");
    EXPECT_EQ(w.ui->edtDataAbateLote->date(), tomorrow);
    EXPECT_EQ(w.empresaEscolhida().toInt(), 1);
    EXPECT_EQ(w.Q_Empresa->fieldByName("CODIGO_EMPRESA").asInteger(), 1) << "the company source follows the choice";
    // Eight receipts of company 1 slaughtered tomorrow, one of them with two GTAs.
    EXPECT_EQ(mt().recordCount(), 9);
    // The grid must show every dataset row, none hidden by the view.
    EXPECT_EQ(w.ui->cxGrid3DBBandedTableView1->visibleRowCount(), 9);
    // The DIA box stays hidden until cb_DIA is ticked.
    EXPECT_FALSE(w.ui->edtDIA->isVisible());
    // The GTA value column carries its money display format from the first search.
    EXPECT_EQ(mt().fieldByName("VALOR_GTA").displayFormat(), "##,###,##0.00");
    // The session's rights were read for this screen.
    EXPECT_EQ(db->selectValue("SELECT ZERVA.PKG_ZERVA.GET_TELA FROM DUAL").toInt(), 7386);
}

// Each case names the company, the row to stand on and the enabled state expected of New, Change
// and Delete, checked on both the toolbar button and its menu action.
TEST_F(BrowserFixture, ButtonsFollowTheRowAndTheCompanysWayOfRegistering)
{
    // what labels the case in failure output; linha selects the row; novo, altera and exclui are
    // the expected enabled states.
    struct Case {
        const char *what;
        int empresa;
        Linha linha;
        bool novo, altera, exclui;
    };
    // Company 2 cases show the per-lot rule: a receipt whose first lot has a GTA but whose second
    // lot has none still allows New, while the receipt of a single lot with its GTA does not.
    const Case cases[] = {
        // Company 1: one GTA per receipt.
        {"receipt without GTA", 1, recebidos(12, false), true, false, false},
        {"receipt with its GTA", 1, recebidos(18, true), false, true, true},
        // Company 2: one GTA per slaughter lot.
        {"GTA of the first lot, second lot still without", 2, recebidos(40, true), true, true, true},
        {"GTA of the only lot", 2, recebidos(24, true), false, true, true},
        {"receipt without GTA", 2, recebidos(18, false), true, false, false},
    };
    ScriptedMessages boxes;
    TF_LotesRastreadosD7 &w = abre();
    for (const Case &c : cases) {
        // Tags every failure inside the loop with the company and the case label.
        SCOPED_TRACE(QStringLiteral("company %1, %2").arg(c.empresa).arg(QLatin1String(c.what)).toStdString());
        // The company is switched only when the case's company differs, so consecutive cases of
        // one company share the same search.
        if (w.empresaEscolhida().toInt() != c.empresa)
            escolheEmpresa(c.empresa);
        // ASSERT ends the test when the row is missing, since the button checks would otherwise
        // read whatever row the cursor was left on.
        ASSERT_TRUE(vaiPara(mt(), c.linha));
        EXPECT_EQ(w.B_Novo->isEnabled(), c.novo);
        EXPECT_EQ(w.Novo1->isEnabled(), c.novo);
        EXPECT_EQ(w.B_Altera->isEnabled(), c.altera);
        EXPECT_EQ(w.Altera1->isEnabled(), c.altera);
        EXPECT_EQ(w.B_Exclui->isEnabled(), c.exclui);
        EXPECT_EQ(w.Exclui1->isEnabled(), c.exclui);
    }
}

// The row rule must already hold on the row the dataset opens on, which the test never moves to.
TEST_F(BrowserFixture, FirstRowAfterShowKeepsItsOwnRule)
{
    ScriptedMessages boxes;
    TF_LotesRastreadosD7 &w = abre();
    ASSERT_GT(mt().recordCount(), 0);
    // recNo counts from 1: the cursor is still on the first row after opening.
    ASSERT_EQ(mt().recNo(), 1);
    // A row with a GTA allows Change and Delete and refuses New; one without does the reverse.
    const bool gta = !semGta(mt());
    EXPECT_EQ(w.B_Novo->isEnabled(), !gta);
    EXPECT_EQ(w.B_Altera->isEnabled(), gta);
    EXPECT_EQ(w.B_Exclui->isEnabled(), gta);
    EXPECT_EQ(w.Exclui1->isEnabled(), gta);
}

// A permission row with NO_DELETE set, for the current user and the screen number the session
// reports in the first test, must keep Delete off on every row, including those with a GTA.
TEST_F(BrowserFixture, DeleteForbiddenStaysDisabledOnEveryRow)
{
    // Inserted before abre() so that the window reads the permission when it opens.
    db->execute("INSERT INTO ZERVA.PERMISSAO_TELA (USUARIO, TELA, NO_INSERT, NO_UPDATE, NO_DELETE) "
                "VALUES (USER, 7386, 0, 0, 1)");
    ScriptedMessages boxes;
    TF_LotesRastreadosD7 &w = abre();
    int comGta = 0;
    // Moving the dataset cursor re-runs the row rule at each row, so the button states are read
    // row by row.
    for (mt().first(); !mt().eof(); mt().next()) {
        EXPECT_FALSE(w.B_Exclui->isEnabled());
        EXPECT_FALSE(w.Exclui1->isEnabled());
        // NO_UPDATE is 0, so rows with a GTA still allow Change while Delete stays off.
        if (!semGta(mt())) {
            ++comGta;
            EXPECT_TRUE(w.B_Altera->isEnabled());
        }
    }
    // Seven of the nine rows have a GTA; the count proves the loop reached them all.
    EXPECT_EQ(comGta, 7);
    // And after a new search.
    w.B_Localiza->click();
    // A fresh search must not restore Delete over the permission.
    EXPECT_FALSE(w.B_Exclui->isEnabled());
    EXPECT_FALSE(w.Exclui1->isEnabled());
}

TEST_F(BrowserFixture, InsertForbiddenKeepsNewDisabled)
{
    // Only NO_INSERT is set, so New must stay off even on a row without a GTA.
    db->execute("INSERT INTO ZERVA.PERMISSAO_TELA (USUARIO, TELA, NO_INSERT, NO_UPDATE, NO_DELETE) "
                "VALUES (USER, 7386, 1, 0, 0)");
    ScriptedMessages boxes;
    TF_LotesRastreadosD7 &w = abre();
    // Checked first on the opening row, then on a row the row rule alone would open for New.
    EXPECT_FALSE(w.B_Novo->isEnabled());
    ASSERT_TRUE(vaiPara(mt(), recebidos(12, false)));
    EXPECT_FALSE(w.B_Novo->isEnabled());
    EXPECT_FALSE(w.Novo1->isEnabled());
}

TEST_F(BrowserFixture, ClosedScheduleRefusesNewAndDeleteButNotChange)
{
    ScriptedMessages boxes;
    TF_LotesRastreadosD7 &w = abre();
    // Today's slaughter schedule is the closed one, with four rows listed.
    buscaData(today);
    ASSERT_EQ(mt().recordCount(), 4);

    ASSERT_TRUE(vaiPara(mt(), recebidos(12, false)));
    const QVariant recebimento = mt().fieldByName("RECEBIMENTO").value();
    // The row rule alone enables New; the closed schedule is only checked when the button is
    // clicked, which shows the warning instead of the editor.
    ASSERT_TRUE(w.B_Novo->isEnabled());
    boxes.expect(mtWarning, kEscala, mbOK, mrOk);
    w.B_Novo->click();   // no editor may open: an unscripted modal window fails the test
    // The refused New wrote no GTA for the receipt.
    EXPECT_EQ(gtasDoRecebimento(recebimento), 0);

    // Delete on a closed schedule gets the same warning and deletes nothing.
    ASSERT_TRUE(vaiPara(mt(), recebidos(19, true)));
    const qint64 id = mt().fieldByName("ID_GTA").asInteger();
    ASSERT_TRUE(w.B_Exclui->isEnabled());
    boxes.expect(mtWarning, kEscala, mbOK, mrOk);
    w.B_Exclui->click();
    EXPECT_EQ(gta(id, "ID_GTA").toLongLong(), id) << "the GTA is still there";
    // Change is not blocked by the closed schedule.
    EXPECT_TRUE(w.B_Altera->isEnabled());
    // Two warnings were recorded, one per refused click.
    EXPECT_EQ(boxes.records().size(), 2);

    // An open schedule (tomorrow) opens the editor.
    buscaData(tomorrow);
    ASSERT_TRUE(vaiPara(mt(), recebidos(12, false)));
    // The schedule of tomorrow is open, so New shows the editor; the record list grows to three.
    boxes.expectModal(kEditor);
    w.B_Novo->click();
    EXPECT_EQ(boxes.records().size(), 3);
}

// New must fill the inserted row from the selected receipt and set its defaults before the editor
// shows.
TEST_F(BrowserFixture, NewRowTakesTheReceiptOfTheSelectedRowAndItsDefaults)
{
    ScriptedMessages boxes;
    TF_LotesRastreadosD7 &w = abre();
    ASSERT_TRUE(vaiPara(mt(), recebidos(16, false)));
    const QVariant recebimento = mt().fieldByName("RECEBIMENTO").value();
    const QVariant ordem = mt().fieldByName("ID_ORDEM_COMPRA_GADO").value();
    // The sequence value is read before the click; the test expects the value New draws for ID_GTA
    // to be one more than this.
    const qint64 anterior = db::ProximoSequencial("ZERVA_PEC.SQ_GTA").toLongLong();

    // Set inside the callback, which runs only when the editor is shown, so it proves the checks
    // below ran.
    bool visto = false;
    boxes.expectModal(kEditor, [&](QDialog *) {
        visto = true;
        // While the editor is open, the browser's dataset holds the new row in Insert state.
        EXPECT_EQ(mt().state(), data::DataSetState::Insert);
        auto valor = [this](const char *n) { return mt().fieldByName(QString::fromLatin1(n)).value(); };
        EXPECT_EQ(valor("ID_GTA").toLongLong(), anterior + 1);
        EXPECT_EQ(valor("ID_RECEBIMENTO_GADO").toLongLong(), recebimento.toLongLong());
        EXPECT_EQ(valor("ID_ORDEM_COMPRA_GADO").toLongLong(), ordem.toLongLong());
        EXPECT_EQ(valor("TOTAL_RECEBIDO").toInt(), 16);
        EXPECT_EQ(valor("CODIGO_EMPRESA").toInt(), 1);
        EXPECT_EQ(valor("ESPECIE_ANIMAL").toString(), "B");
        // Each yes/no flag must start as 0, not null.
        for (const char *flag : {"BRUCELOSE", "TUBERCULOSE", "AIE", "OUTRO", "VACINA_FEBRE_AFTOSA",
                                 "VACINA_PESTE_SUINA", "VACINA_MAREK", "VACINA_BRUCELOSE", "VACINA_OUTRA",
                                 "DESCLASSIFICADO", "FECHADO"}) {
            EXPECT_FALSE(valor(flag).isNull()) << flag;
            EXPECT_EQ(valor(flag).toInt(), 0) << flag;
        }
        EXPECT_EQ(valor("MODELO").toString(), "072006");
        EXPECT_EQ(valor("VALOR_GTA").toDouble(), 0.0);
        // DATA takes the slaughter date of the search, here tomorrow.
        EXPECT_EQ(mt().fieldByName("DATA").asDateTime().date(), tomorrow);
    });
    w.B_Novo->click();
    EXPECT_TRUE(visto);
    // Left without saving: nothing was written and the list is as it was.
    EXPECT_EQ(gtasDoRecebimento(recebimento), 0);
    EXPECT_EQ(mt().recordCount(), 9);
}

// With 10 males and 5 females against 16 head received, 10 + 5 = 15 differs from 16 and the save
// is refused with kSoma.
TEST_F(BrowserFixture, SexesMustAddUpToTheHeadReceived)
{
    ScriptedMessages boxes;
    TF_LotesRastreadosD7 &w = abre();
    ASSERT_TRUE(vaiPara(mt(), recebidos(16, false)));
    const QVariant recebimento = mt().fieldByName("RECEBIMENTO").value();

    // The callback runs inside the editor's modal loop; the save's message box, scripted after it,
    // is the next step the click consumes.
    boxes.expectModal(kEditor, [&](QDialog *dialog) {
        campo("NUMERO_GTA", 445566);
        campo("FAIXA2_M", 10);
        campo("FAIXA2_F", 5);
        campo("TOTAL_MACHO", 10);
        campo("TOTAL_FEMEA", 5);
        campo("DATA_EMISSAO", dia(today));
        campo("DATA_VALIDADE", dia(tomorrow.addDays(3)));
        // Both sex totals and the bands are filled so only the sum check fails.
        editor().B_Grava->click();
        // The refused save must leave the editor open and the row still in Insert.
        EXPECT_TRUE(dialog->isVisible()) << "a refused save keeps the editor open";
        EXPECT_EQ(mt().state(), data::DataSetState::Insert);
    });
    boxes.expect(mtInformation, kSoma, mbOK, mrOk);
    w.B_Novo->click();
    // Nothing was written after the editor was left.
    EXPECT_EQ(gtasDoRecebimento(recebimento), 0);
}

// 10 + 6 = 16 matches the head received, so every check passes and the GTA is saved.
TEST_F(BrowserFixture, NewGtaIsSavedWhenItsChecksPass)
{
    ScriptedMessages boxes;
    TF_LotesRastreadosD7 &w = abre();
    ASSERT_TRUE(vaiPara(mt(), recebidos(16, false)));
    const QVariant recebimento = mt().fieldByName("RECEBIMENTO").value();
    // A lot of the receipt, which the company (one GTA per receipt) does not register.
    const QVariant lote = db->selectValue(
        QStringLiteral("SELECT MIN(LAC.ID_LOTE_ABATE) FROM ZERVA_PEC.ITEM_RECEBIMENTO_GADO IR "
                       "JOIN ZERVA_PEC.LOTE_ABATE_CURRAL LAC ON LAC.ID_ITEM_RECEBIMENTO_GADO = IR.ID_ITEM_RECEBIMENTO_GADO "
                       "WHERE IR.ID_RECEBIMENTO_GADO = :r"),
        {{"R", recebimento}});
    // The receipt must have a slaughter lot; it is put in the row so the test can see the save
    // clear it.
    ASSERT_FALSE(lote.isNull());
    // The GTA id is read inside the callback because New assigns it when the row is inserted.
    qint64 id = 0;
    boxes.expectModal(kEditor, [&](QDialog *dialog) {
        id = mt().fieldByName("ID_GTA").asInteger();
        campo("ID_LOTE_ABATE", lote);
        campo("NUMERO_GTA", 445566);
        campo("FAIXA2_M", 10);
        campo("FAIXA2_F", 6);
        campo("TOTAL_MACHO", 10);
        campo("TOTAL_FEMEA", 6);
        campo("DATA_EMISSAO", dia(today));
        // Validity equal to the slaughter date passes the receipt and expiry checks.
        campo("DATA_VALIDADE", dia(tomorrow));
        campo("VACINA_OUTRA_DESCRICAO", QStringLiteral("Raiva"));
        editor().B_Grava->click();
        // A successful save closes the editor.
        EXPECT_FALSE(dialog->isVisible());
    });
    w.B_Novo->click();
    ASSERT_EQ(gtasDoRecebimento(recebimento), 1);
    EXPECT_EQ(gta(id, "ID_RECEBIMENTO_GADO").toLongLong(), recebimento.toLongLong());
    // VACINA_OUTRA starts at 0; the save ticks it because a description is present.
    EXPECT_EQ(gta(id, "VACINA_OUTRA").toInt(), 1) << "a description ticks the vaccine";
    // Company 1 registers one GTA per receipt, so the save empties ID_LOTE_ABATE.
    EXPECT_TRUE(gta(id, "ID_LOTE_ABATE").isNull()) << "the save cleared the lot";
    // The editor's closing searched again: the receipt's row now has its GTA.
    ASSERT_TRUE(vaiPara(mt(), [&](Query &q) { return q.fieldByName("ID_GTA").asInteger() == id; }));
}

// OUTRO is set to 0 with a description given; the save stores it as 1.
TEST_F(BrowserFixture, OtherExamIsTickedByItsDescription)
{
    ScriptedMessages boxes;
    TF_LotesRastreadosD7 &w = abre();
    ASSERT_TRUE(vaiPara(mt(), recebidos(18, true)));
    const qint64 id = mt().fieldByName("ID_GTA").asInteger();
    ASSERT_EQ(gta(id, "OUTRO").toInt(), 0);
    boxes.expectModal(kEditor, [&](QDialog *) {
        // The flag is cleared by hand so that only the description can tick it.
        campo("OUTRO", 0);
        campo("OUTRO_DESCRICAO", QStringLiteral("Leptospirose"));
        editor().B_Grava->click();
    });
    w.B_Altera->click();
    EXPECT_EQ(gta(id, "OUTRO").toInt(), 1);
    EXPECT_EQ(gta(id, "OUTRO_DESCRICAO").toString(), "Leptospirose");
}

// Each case makes one save check fail on an existing GTA; the test expects the box's kind and
// text, the focus on the field to correct, the row kept in Edit and nothing written.
TEST_F(BrowserFixture, RefusedSavesNameTheFieldAndKeepTheRow)
{
    struct Case {
        const char *what;
        std::function<void(BrowserFixture &)> muda;
        TMsgDlgType kind;
        QString texto;   // empty: the receipt-date message
        // Returns the editor widget that must hold the focus after the refused save.
        std::function<QWidget *(TF_LotesRastreadosD7Detalhe &)> foco;
    };
    // The slaughter date the window opened on.
    const QDate abate = tomorrow;
    const Case cases[] = {
        {"other exam without description",
         [](BrowserFixture &f) { f.campo("OUTRO", 1); f.campo("OUTRO_DESCRICAO", QVariant()); },
         mtInformation, QString::fromUtf8("É necessário informar o atestado de exame! "),
         [](TF_LotesRastreadosD7Detalhe &e) -> QWidget * { return e.ui->DBEditOUTRO_DESCRICAO; }},
        {"other vaccine without description",
         [](BrowserFixture &f) { f.campo("VACINA_OUTRA", 1); f.campo("VACINA_OUTRA_DESCRICAO", QVariant()); },
         mtInformation, QString::fromUtf8("É necessário informar qual a vacinação realizada! "),
         [](TF_LotesRastreadosD7Detalhe &e) -> QWidget * { return e.ui->DBEditVACINA_OUTRA_DESCRICAO; }},
        {"valid until the day before its issue",
         [abate](BrowserFixture &f) { f.campo("DATA_EMISSAO", dia(abate)); f.campo("DATA_VALIDADE", dia(abate.addDays(-1))); },
         mtWarning, kEmissao,
         [](TF_LotesRastreadosD7Detalhe &e) -> QWidget * { return e.ui->cxDBDataValidade; }},
        {"no validity date",
         [](BrowserFixture &f) { f.campo("DATA_VALIDADE", QVariant()); },
         mtWarning, kEmissao,
         [](TF_LotesRastreadosD7Detalhe &e) -> QWidget * { return e.ui->cxDBDataValidade; }},
        {"valid until the day before the receipt",
         [abate](BrowserFixture &f) {
             // Issued five days before slaughter, valid until two days before: 1 day before the
             // receipt, which arrived the day before slaughter, so the receipt-date check fails.
             f.campo("DATA_EMISSAO", dia(abate.addDays(-5)));
             // Validity after emission, so the emission check passes and only the receipt check is
             // hit.
             f.campo("DATA_VALIDADE", dia(abate.addDays(-2)));
         },
         mtWarning, QString(),
         [](TF_LotesRastreadosD7Detalhe &e) -> QWidget * { return e.ui->cxDBDataValidade; }},
    };
    ScriptedMessages boxes;
    TF_LotesRastreadosD7 &w = abre();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reopens the same GTA; earlier refused saves must have left it unchanged.
        ASSERT_TRUE(vaiPara(mt(), recebidos(18, true)));
        const qint64 id = mt().fieldByName("ID_GTA").asInteger();
        // The stored validity before the attempt, compared again after it.
        const QVariant validade = gta(id, "DATA_VALIDADE");
        // The receipt arrived the day before the slaughter (with its hour).
        const QDateTime recebido = db->selectValue("SELECT DATA_EMISSAO FROM ZERVA_PEC.RECEBIMENTO_GADO "
                                                   "WHERE ID_RECEBIMENTO_GADO = :r",
                                                   {{"R", mt().fieldByName("RECEBIMENTO").value()}})
                                       .toDateTime();
        // An empty case text selects the receipt-date message, which ends with the receipt's date
        // as dd/MM/yyyy and a period.
        const QString texto = !c.texto.isEmpty()
            ? c.texto
            : QString::fromUtf8("Data de validade não pode ser menor que data de recebimento! ")
                  + recebido.date().toString("dd/MM/yyyy") + ".";
        bool focado = false;
        boxes.expectModal(kEditor, [&](QDialog *dialog) {
            c.muda(*this);
            editor().B_Grava->click();
            EXPECT_TRUE(dialog->isVisible());
            // Change opened an existing row, so it stays in Edit while the editor is open.
            EXPECT_EQ(mt().state(), data::DataSetState::Edit);
            // The focus is read inside the callback, while the editor still exists.
            focado = c.foco(editor())->hasFocus();
        });
        boxes.expect(c.kind, texto, mbOK, mrOk);
        w.B_Altera->click();
        EXPECT_TRUE(focado) << "the focus is on the field to correct";
        // The refused save wrote nothing: validity and both flags are as before.
        EXPECT_EQ(gta(id, "DATA_VALIDADE"), validade);
        EXPECT_EQ(gta(id, "OUTRO").toInt(), 0);
        EXPECT_EQ(gta(id, "VACINA_OUTRA").toInt(), 0);
    }
}

// Validity on the issue date itself passes, so the emission check refuses only a validity earlier
// than emission.
TEST_F(BrowserFixture, ValidityOnTheIssueDateIsAccepted)
{
    ScriptedMessages boxes;
    TF_LotesRastreadosD7 &w = abre();
    ASSERT_TRUE(vaiPara(mt(), recebidos(18, true)));
    const qint64 id = mt().fieldByName("ID_GTA").asInteger();
    boxes.expectModal(kEditor, [&](QDialog *) {
        campo("DATA_EMISSAO", dia(tomorrow));
        campo("DATA_VALIDADE", dia(tomorrow));
        editor().B_Grava->click();
    });
    w.B_Altera->click();
    // The equal dates were stored.
    EXPECT_EQ(gta(id, "DATA_VALIDADE").toDateTime().date(), tomorrow);
}

TEST_F(BrowserFixture, ValidUntilTheDayBeforeSlaughterIsExpiredOnlyForANewGta)
{
    ScriptedMessages boxes;
    TF_LotesRastreadosD7 &w = abre();
    // Validity ends on the day the cattle arrived, the day before slaughter.
    const QDate vespera = tomorrow.addDays(-1);   // the day the cattle arrived

    // A new GTA of the traced receipt of 12 head.
    ASSERT_TRUE(vaiPara(mt(), recebidos(12, false)));
    const QVariant recebimento = mt().fieldByName("RECEBIMENTO").value();
    bool focado = false;
    boxes.expectModal(kEditor, [&](QDialog *) {
        campo("NUMERO_GTA", 778899);
        campo("FAIXA2_M", 12);
        campo("TOTAL_MACHO", 12);
        campo("TOTAL_FEMEA", 0);
        // Issued two days before arrival so the emission check passes.
        campo("DATA_EMISSAO", dia(vespera.addDays(-2)));
        campo("DATA_VALIDADE", dia(vespera));
        editor().B_Grava->click();
        // The focus is read while the editor is still open after the refused save.
        focado = editor().ui->cxDBDataValidade->hasFocus();
    });
    // For a new GTA this validity is refused with kVencida.
    boxes.expect(mtWarning, kVencida, mbOK, mrOk);
    w.B_Novo->click();
    EXPECT_TRUE(focado);
    // No GTA was written for the receipt.
    EXPECT_EQ(gtasDoRecebimento(recebimento), 0);

    // The same validity on a GTA being changed.
    ASSERT_TRUE(vaiPara(mt(), recebidos(18, true)));
    // The same dates on an existing GTA are saved, as the final check shows.
    const qint64 id = mt().fieldByName("ID_GTA").asInteger();
    boxes.expectModal(kEditor, [&](QDialog *) {
        campo("DATA_EMISSAO", dia(vespera.addDays(-2)));
        campo("DATA_VALIDADE", dia(vespera));
        editor().B_Grava->click();
    });
    w.B_Altera->click();
    // Stored: the expiry check does not apply to a GTA being changed.
    EXPECT_EQ(gta(id, "DATA_VALIDADE").toDateTime().date(), vespera);
}

// Search by DIA number: surrounding blanks are ignored, the slaughter date moves to the found
// GTA's date, and an unknown number is reported.
TEST_F(BrowserFixture, SearchByDiaIgnoresBlanksAndMovesToItsSlaughterDate)
{
    // A DIA of company 2's GTA of the first lot of its two-lot receipt (slaughtered tomorrow).
    const auto linhas = db->select(
        "SELECT D.NUMERO_DIA, G.ID_GTA FROM ZERVA_PEC.DIA D JOIN ZERVA_PEC.GTA G ON G.ID_GTA = D.ID_GTA "
        "WHERE G.CODIGO_EMPRESA = 2 AND G.ID_LOTE_ABATE IS NOT NULL "
        "AND EXISTS (SELECT 1 FROM ZERVA_PEC.LOTE_ABATE L WHERE L.ID_LOTE_ABATE = G.ID_LOTE_ABATE AND L.DATA = :d) "
        "ORDER BY D.NUMERO_DIA",
        {{"D", dia(tomorrow)}});
    // The demo data must hold at least one such DIA; the lowest number is used.
    ASSERT_FALSE(linhas.isEmpty());
    const QString numero = linhas.first()[0].toString();
    const qint64 id = linhas.first()[1].toLongLong();

    ScriptedMessages boxes;
    TF_LotesRastreadosD7 &w = abre();
    escolheEmpresa(2);
    // Set thirty days back so the final date check proves the search moved it.
    w.ui->edtDataAbateLote->setDate(today.addDays(-30));
    w.ui->cb_DIA->click();
    EXPECT_TRUE(w.ui->edtDIA->isVisible());
    // Ticking cb_DIA shows the DIA box and closes the dataset.
    EXPECT_FALSE(mt().active()) << "ticking the box empties the grid";
    // Spaces before and after the number must not stop the match.
    w.ui->edtDIA->setText("  " + numero + " ");
    w.B_Localiza->click();
    ASSERT_EQ(mt().recordCount(), 1);
    EXPECT_EQ(mt().fieldByName("ID_GTA").asInteger(), id);
    // The date box now shows the found GTA's slaughter date.
    EXPECT_EQ(w.ui->edtDataAbateLote->date(), tomorrow);

    // A number no GTA has.
    boxes.expect(mtInformation, kNaoEncontrada, mbOK, mrOk);
    // A number no GTA has: the search shows kNaoEncontrada and leaves the grid empty.
    w.ui->edtDIA->setText("105000000000000");
    w.B_Localiza->click();
    EXPECT_TRUE(mt().isEmpty());
    // The focus returns to edtDIA for a new number, and New is off with no row.
    EXPECT_TRUE(w.ui->edtDIA->hasFocus());
    EXPECT_FALSE(w.B_Novo->isEnabled());

    // Unticked: the date search again.
    w.ui->cb_DIA->click();
    // Unticking hides the DIA box again.
    EXPECT_FALSE(w.ui->edtDIA->isVisible());
    w.B_Localiza->click();
    // The date search now runs on tomorrow, the date the DIA search set, for company 2: three
    // rows.
    EXPECT_EQ(mt().recordCount(), 3);
}

// Select-all ticks only rows with a GTA; invert and clear-all keep rows without one unticked.
TEST_F(BrowserFixture, SelectionTicksOnlyRowsWithAGta)
{
    ScriptedMessages boxes;
    TF_LotesRastreadosD7 &w = abre();
    auto marcadas = [this] {
        int n = 0;
        for (int i = 0; i < mt().recordCount(); ++i)
            n += mt().rowValue(i, mt().fieldByName("FLAG").index()).toInt() == 1 ? 1 : 0;
        return n;
    };
    w.ui->b_SelecionarTodos->click();
    // Seven of the nine rows have a GTA.
    EXPECT_EQ(marcadas(), 7);
    for (int i = 0; i < mt().recordCount(); ++i) {
        if (mt().rowValue(i, mt().fieldByName("NUMERO_GTA").index()).isNull()) {
            EXPECT_NE(mt().rowValue(i, mt().fieldByName("FLAG").index()).toInt(), 1);
        }
    }
    // Inverting seven ticked rows leaves none ticked: rows without a GTA do not flip.
    w.ui->b_InverterSelecao->click();
    EXPECT_EQ(marcadas(), 0);
    ASSERT_TRUE(vaiPara(mt(), recebidos(18, true)));
    mt().edit();
    // Ticks one row by editing and posting it, as a grid edit does.
    campo("FLAG", 1);
    mt().post();
    w.ui->b_InverterSelecao->click();
    // Inverting one ticked row of the seven with a GTA leaves six ticked.
    EXPECT_EQ(marcadas(), 6);
    w.ui->b_DesmarcarTodos->click();
    EXPECT_EQ(marcadas(), 0);
    // No tick or selection button showed a box.
    EXPECT_EQ(boxes.records().size(), 0);
}

// The "Imprime" tick chooses GTAs to print; it is no change of a GTA. A tick runs no save
// check, leaves nothing to save and keeps the row's buttons; opening an untouched GTA then
// asks nothing; and saving another GTA writes that GTA alone: a GTA that another clerk closed
// meanwhile, on a connection of its own, stays closed.
TEST_F(BrowserFixture, TicksAreNoChangesAndAnotherClerksClosingStandsAfterASave)
{
    ScriptedMessages boxes;
    TF_LotesRastreadosD7 &w = abre();
    ASSERT_TRUE(vaiPara(mt(), recebidos(18, true)));
    const qint64 alterada = mt().fieldByName("ID_GTA").asInteger();
    // Picks a second GTA, different from the one to change and not yet closed, for the other clerk
    // to close.
    ASSERT_TRUE(vaiPara(mt(), [&](Query &q) {
        return !semGta(q) && q.fieldByName("ID_GTA").asInteger() != alterada && q.fieldByName("FECHADO").asInteger() == 0;
    }));
    const qint64 fechada = mt().fieldByName("ID_GTA").asInteger();
    // Its dates would fail the save checks: it can be ticked all the same.
    const QDateTime emissao = mt().fieldByName("DATA_EMISSAO").asDateTime();
    ASSERT_TRUE(emissao.isValid());
    // Validity set to the day before emission, which would make a save fail the emission check.
    db->execute("UPDATE ZERVA_PEC.GTA SET DATA_VALIDADE = :V WHERE ID_GTA = :ID",
                {{"V", emissao.addDays(-1)}, {"ID", fechada}});
    // The search is run again to load the altered date into the grid.
    w.B_Localiza->click();

    DataGrid *grid = w.ui->cxGrid3DBBandedTableView1;
    // Column index of FLAG in the grid, used to tick by cell.
    const int flag = grid->indexOf(grid->columnByField("FLAG"));
    // Dataset row index of the row holding GTA id, or -1 when none does.
    auto linhaDe = [&](qint64 id) {
        const int f = mt().fieldByName("ID_GTA").index();
        for (int r = 0; r < mt().recordCount(); ++r)
            if (mt().rowValue(r, f).toLongLong() == id)
                return r;
        return -1;
    };
    // FLAG of a GTA's row, read without moving the cursor.
    auto marca = [&](qint64 id) { return mt().rowValue(linhaDe(id), mt().fieldByName("FLAG").index()).toInt(); };
    // The buttons of a receipt that has its GTA: as the row rule gives them.
    auto botoesDaLinhaComGta = [&](const char *what) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(w.B_Novo->isEnabled());
        EXPECT_FALSE(w.Novo1->isEnabled());
        EXPECT_TRUE(w.B_Altera->isEnabled());
        EXPECT_TRUE(w.B_Exclui->isEnabled());
    };

    // Ticks the box in the grid cell, as a click on it would.
    grid->toggleCheck(linhaDe(fechada), flag);
    EXPECT_EQ(marca(fechada), 1);
    botoesDaLinhaComGta("after a tick by the box");
    grid->toggleCheck(linhaDe(alterada), flag);
    EXPECT_EQ(marca(alterada), 1);
    // With both ticked, invert unticks the GTA with failing dates.
    w.ui->b_InverterSelecao->click();
    EXPECT_EQ(marca(fechada), 0);
    w.ui->b_SelecionarTodos->click();
    EXPECT_EQ(marca(fechada), 1);
    EXPECT_EQ(marca(alterada), 1);
    // Nothing ran a save check, and the dataset stays in Browse with no pending updates.
    EXPECT_TRUE(boxes.records().isEmpty()) << "no save check ran";
    EXPECT_EQ(mt().state(), data::DataSetState::Browse);
    EXPECT_FALSE(mt().updatesPending());
    // A post of the ticked row, as a view that edits first makes it, keeps the row's rule.
    ASSERT_TRUE(mt().locate("ID_GTA", alterada));
    // Edits and posts FLAG on the row, as a view that edits before posting does; the buttons must
    // still follow the row rule.
    mt().edit();
    campo("FLAG", 0);
    mt().post();
    botoesDaLinhaComGta("after a post");

    // Opening the untouched GTA and leaving it asks nothing.
    boxes.expectModal(kEditor, [&](QDialog *d) {
        // Exit on an unchanged GTA closes the editor without asking anything.
        editor().B_Sair->click();
        EXPECT_FALSE(d->isVisible());
    });
    w.B_Altera->click();
    // The editor was the only scripted step shown.
    EXPECT_TRUE(boxes.records().size() == 1) << "only the editor was shown";

    // The other clerk closes the ticked GTA.
    data::Database outro(QStringLiteral("Outro_Balconista"));
    outro.attach(suite->another().connectionName());
    // Closes the GTA through the package procedure in an anonymous PL/SQL block.
    outro.execute("BEGIN ZERVA_PEC.PKG_GTA.FECHAR_GTA(:ID); END;", {{"ID", fechada}});
    // The fixture's own session already sees the closing.
    ASSERT_EQ(gta(fechada, "FECHADO").toInt(), 1);

    // This clerk saves a change of another GTA.
    ASSERT_TRUE(mt().locate("ID_GTA", alterada));
    boxes.expectModal(kEditor, [&](QDialog *d) {
        // Only SERIE changes on the other GTA.
        campo("SERIE", "ZZ");
        editor().B_Grava->click();
        EXPECT_FALSE(d->isVisible());
    });
    w.B_Altera->click();
    EXPECT_EQ(gta(alterada, "SERIE").toString(), "ZZ");
    // The save wrote only the changed GTA: the other stays closed with its closing date.
    EXPECT_EQ(gta(fechada, "FECHADO").toInt(), 1);
    EXPECT_FALSE(gta(fechada, "DATA_FECHAMENTO").isNull());
}

// Delete asks first: No keeps the GTA, Yes deletes it and the browser searches again.
TEST_F(BrowserFixture, DeleteAsksFirstThenSearchesAgain)
{
    ScriptedMessages boxes;
    TF_LotesRastreadosD7 &w = abre();
    ASSERT_TRUE(vaiPara(mt(), recebidos(25, true)));
    const qint64 id = mt().fieldByName("ID_GTA").asInteger();
    const QVariant recebimento = mt().fieldByName("RECEBIMENTO").value();
    const QString pergunta = QStringLiteral("Deseja excluir registro?");

    boxes.expect(mtConfirmation, pergunta, mbYesNo, mrNo);
    w.B_Exclui->click();
    // The GTA of the receipt is still there after No.
    EXPECT_EQ(gtasDoRecebimento(recebimento), 1);

    // The row is sought again before the second attempt.
    ASSERT_TRUE(vaiPara(mt(), recebidos(25, true)));
    boxes.expect(mtConfirmation, pergunta, mbYesNo, mrYes);
    w.B_Exclui->click();
    // gta() reads nothing for a deleted id.
    EXPECT_TRUE(gta(id, "ID_GTA").isNull());
    // Searched again: the receipt is listed without its GTA.
    EXPECT_EQ(mt().recordCount(), 9);
    EXPECT_TRUE(vaiPara(mt(), recebidos(25, false)));
    EXPECT_TRUE(w.B_Novo->isEnabled());
}

TEST_F(BrowserFixture, DoubleClickChangesOnlyWhereChangeIsAllowed)
{
    ScriptedMessages boxes;
    TF_LotesRastreadosD7 &w = abre();
    DataGrid *grid = w.ui->cxGrid3DBBandedTableView1;
    auto duploClique = [&] {
        // recNo counts from 1, and viewRow maps the dataset row to the row the view shows it on.
        const int linha = grid->viewRow(mt().recNo() - 1);
        // Emits the grid's doubleClicked signal on column 2 of that row instead of clicking with
        // the mouse.
        emit grid->doubleClicked(grid->viewIndex(linha, 2));
    };
    ASSERT_TRUE(vaiPara(mt(), recebidos(12, false)));
    // A row without a GTA shows nothing on double-click.
    duploClique();   // no GTA: nothing opens
    EXPECT_TRUE(boxes.records().isEmpty());

    ASSERT_TRUE(vaiPara(mt(), recebidos(18, true)));
    const qint64 id = mt().fieldByName("ID_GTA").asInteger();
    qint64 editado = 0;
    boxes.expectModal(kEditor, [&](QDialog *) {
        editado = mt().fieldByName("ID_GTA").asInteger();
        // Double-click opens the editor on the current GTA in Edit state.
        EXPECT_EQ(mt().state(), data::DataSetState::Edit);
    });
    duploClique();
    EXPECT_EQ(editado, id);

    // The handler under the grid view's own name, bound to no control, opens the same.
    editado = 0;
    boxes.expectModal(kEditor, [&](QDialog *) { editado = mt().fieldByName("ID_GTA").asInteger(); });
    // DTVGtaDblClick is called directly with the grid.
    w.DTVGtaDblClick(grid);
    EXPECT_EQ(editado, id);
}

// What the GTA editor shows of the columns the clerk types, or what the table holds of
// them, in the editor's own text.
struct Tela {
    // The fields, in one order, of what the editor shows; the defaulted operator== compares every
    // field.
    QString numero, serie, uf, nota, valor, emissao, validade, faixa1m, faixa1f, faixa2f, machos, femeas;
    bool operator==(const Tela &) const = default;
};

// Lets gtest print a Tela in failure output, its fields joined by " | ".
void PrintTo(const Tela &t, std::ostream *os)
{
    *os << QStringList{t.numero, t.serie, t.uf, t.nota, t.valor, t.emissao, t.validade, t.faixa1m, t.faixa1f,
                       t.faixa2f, t.machos, t.femeas}
               .join(" | ")
               .toStdString();
}

// A clerk's whole round on one receipt, all through the screen: the receipt chosen in the
// grid, a new GTA typed into the editor and saved, found in the grid, changed, deleted. After
// each step the database holds what the screen showed.
class GtaJourney : public BrowserFixture {
protected:
    DataGrid *grid() { return window->ui->cxGrid3DBBandedTableView1; }
    // Grid column index of the column bound to field.
    int coluna(const char *field) { return grid()->indexOf(grid()->columnByField(QString::fromLatin1(field))); }
    // The view row whose cell of `field` shows `text`; -1 when none does.
    int linha(const char *field, const QString &text)
    {
        // Compares the displayed text of visible rows, as the user reads it.
        for (int r = 0; r < grid()->visibleRowCount(); ++r)
            if (grid()->textAt(r, coluna(field)) == text)
                return r;
        return -1;
    }
    void clicaLinha(int row)
    {
        // The cell is scrolled into view first, so that its visual rectangle lies in the viewport
        // and the click lands on it.
        const QModelIndex cell = grid()->viewIndex(row, coluna("RECEBIMENTO"));
        grid()->scrollTo(cell);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(cell).center());
    }
    // Replaces the text of an edit as a user does, and leaves it with Tab.
    static void escreve(QLineEdit *edit, const QString &text)
    {
        // Select all, Backspace and Home clear the edit before the text is typed, so earlier
        // content never mixes in.
        edit->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, text);
        // Tab leaves the edit, so that its value is written to the field before the next step.
        QTest::keyClick(edit, Qt::Key_Tab);
        // Lets the handlers queued by the keystrokes run before the screen is read.
        QCoreApplication::processEvents();
    }
    // The date is typed as digits only, day, month then four-digit year.
    static void escreveData(DbDateEdit *edit, const QDate &d) { escreve(edit->lineEdit(), d.toString("ddMMyyyy")); }

    static Tela naTela(TF_LotesRastreadosD7Detalhe &e)
    {
        // A band left empty is stored as no head.
        auto faixa = [](DbEdit *edit) { return edit->text().isEmpty() ? QStringLiteral("0") : edit->text(); };
        const auto &c = *e.ui;
        // Fields in the order of Tela: number, series, UF, invoice, value, the two dates, three
        // bands, then the two totals.
        return {c.DBEdit1->text(), c.DBEdit34->text(), c.DBEdit35->text(), c.DBEdit19->text(), c.DBEdit33->text(),
                c.cxDBDataEmissao->lineEdit()->text(), c.cxDBDataValidade->lineEdit()->text(), faixa(c.DBEdit3),
                faixa(c.DBEdit4), faixa(c.DBEdit6), c.DBEdit11->text(), c.DBEdit13->text()};
    }
    Tela naTabela(qint64 id)
    {
        // Each stored value is given as text, and dates as dd/MM/yyyy to match the editor.
        auto texto = [&](const char *c) { return gta(id, c).toString(); };
        auto data = [&](const char *c) { return gta(id, c).toDateTime().date().toString("dd/MM/yyyy"); };
        // The invoice number is reached through the GTA's invoice id.
        const QString nota = db->selectValue("SELECT N.NUMERO_NOTA_FISCAL_PRODUTOR FROM ZERVA_PEC.GTA G "
                                             "JOIN ZERVA_PEC.NOTA_FISCAL_PRODUTOR N "
                                             "ON N.ID_NOTA_FISCAL_PRODUTOR = G.ID_NOTA_FISCAL_PRODUTOR "
                                             "WHERE G.ID_GTA = :id",
                                             {{"ID", id}})
                                 .toString();
        // The totals are not stored: they are the sums of the bands.
        auto soma = [&](char sexo) {
            int total = 0;
            // Sums bands one to five of a sex; in the journey 10 males in band 1 give "10", 6
            // females in band 2 give "6".
            for (int faixa = 1; faixa <= 5; ++faixa)
                total += gta(id, QStringLiteral("FAIXA%1_%2").arg(faixa).arg(QLatin1Char(sexo)).toLatin1()).toInt();
            return QString::number(total);
        };
        // The value is formatted in Brazilian Portuguese with two decimals: 12.5 becomes "12,50",
        // what the editor shows after "12,5" is typed.
        return {texto("NUMERO_GTA"), texto("SERIE"), texto("UF"), nota,
                QLocale(QLocale::Portuguese, QLocale::Brazil).toString(gta(id, "VALOR_GTA").toDouble(), 'f', 2),
                data("DATA_EMISSAO"), data("DATA_VALIDADE"), texto("FAIXA1_M"), texto("FAIXA1_F"), texto("FAIXA2_F"),
                soma('M'), soma('F')};
    }
};

TEST_F(GtaJourney, NewGtaIsFoundChangedAndDeletedAndTheTableHoldsWhatTheScreenShowed)
{
    ScriptedMessages boxes;
    TF_LotesRastreadosD7 &w = abre();
    ASSERT_TRUE(vaiPara(mt(), recebidos(16, false)));
    // The receipt is kept as text to find its row in the grid by what it shows.
    const QString recebimento = mt().fieldByName("RECEBIMENTO").asString();
    const qint64 ordem = mt().fieldByName("ID_ORDEM_COMPRA_GADO").asInteger();
    // The invoice number of the receipt's purchase order, typed later into the editor.
    const QString nota = db->selectValue("SELECT NUMERO_NOTA_FISCAL_PRODUTOR FROM ZERVA_PEC.NOTA_FISCAL_PRODUTOR "
                                         "WHERE ID_ORDEM_COMPRA_GADO = :o",
                                         {{"O", ordem}})
                             .toString();
    ASSERT_FALSE(nota.isEmpty());
    // The cursor is moved away so that the grid click is what selects the receipt.
    mt().first();

    // 1. The receipt is chosen in the grid; New opens the editor on a GTA of that receipt.
    const int row = linha("RECEBIMENTO", recebimento);
    ASSERT_GE(row, 0);
    clicaLinha(row);
    // The click moved the dataset to the chosen receipt.
    ASSERT_EQ(mt().fieldByName("RECEBIMENTO").asString(), recebimento);
    ASSERT_TRUE(w.B_Novo->isEnabled());
    qint64 id = 0;
    Tela digitada;
    boxes.expectModal(kEditor, [&](QDialog *d) {
        // Waits until the editor is active so that the keystrokes reach it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        TF_LotesRastreadosD7Detalhe &e = editor();
        id = mt().fieldByName("ID_GTA").asInteger();
        escreve(e.ui->DBEdit1, "778899");
        escreve(e.ui->DBEdit34, "ab");
        escreve(e.ui->DBEdit19, nota);
        escreve(e.ui->DBEdit35, "MT");
        escreve(e.ui->DBEdit33, "12,5");
        escreveData(e.ui->cxDBDataEmissao, today);
        escreveData(e.ui->cxDBDataValidade, tomorrow.addDays(4));
        escreve(e.ui->DBEdit3, "10");
        escreve(e.ui->DBEdit6, "6");
        digitada = naTela(e);
        // The series typed as "ab" is shown upper-case.
        EXPECT_EQ(digitada.serie, "AB");
        // Band 1 of males and band 2 of females feed the totals at once.
        EXPECT_EQ(digitada.machos, "10") << "the totals follow the bands as they are typed";
        EXPECT_EQ(digitada.femeas, "6");
        e.B_Grava->click();
        EXPECT_FALSE(d->isVisible());
    });
    w.B_Novo->click();
    // Every scripted step was used.
    EXPECT_TRUE(boxes.pendingSteps().isEmpty());
    ASSERT_NE(id, 0);
    // The table holds what the editor showed after typing.
    EXPECT_EQ(naTabela(id), digitada);
    EXPECT_EQ(gta(id, "ID_RECEBIMENTO_GADO").toString(), recebimento);
    EXPECT_EQ(gtasDoRecebimento(recebimento), 1);

    // 2. The browser searched again: the receipt's row shows the GTA and its invoice.
    const int salva = linha("NUMERO_GTA", "778899");
    ASSERT_GE(salva, 0);
    EXPECT_EQ(grid()->textAt(salva, coluna("RECEBIMENTO")), recebimento);
    EXPECT_EQ(grid()->textAt(salva, coluna("NUMERO_NOTA_FISCAL_PRODUTOR")), nota);
    EXPECT_EQ(grid()->textAt(salva, coluna("TOTAL_RECEBIDO")), "16");
    // The receipt's row now holds the GTA, with still nine rows.
    EXPECT_EQ(mt().recordCount(), 9);

    // 3. Changed: the editor opens on what was saved; the new number and bands are stored.
    mt().first();
    clicaLinha(salva);
    ASSERT_EQ(mt().fieldByName("ID_GTA").asInteger(), id);
    ASSERT_TRUE(w.B_Altera->isEnabled());
    Tela alterada;
    boxes.expectModal(kEditor, [&](QDialog *d) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        TF_LotesRastreadosD7Detalhe &e = editor();
        // The editor reopens on exactly what was saved.
        EXPECT_EQ(naTela(e), digitada) << "the editor shows what was saved";
        escreve(e.ui->DBEdit1, "778900");
        escreve(e.ui->DBEdit3, "8");
        // Females are 6 in band 2 plus 2 in band 1, so 8; males are 8 in band 1.
        escreve(e.ui->DBEdit4, "2");
        alterada = naTela(e);
        EXPECT_EQ(alterada.machos, "8");
        EXPECT_EQ(alterada.femeas, "8");
        e.B_Grava->click();
        EXPECT_FALSE(d->isVisible());
    });
    w.B_Altera->click();
    EXPECT_TRUE(boxes.pendingSteps().isEmpty());
    // The table holds the changed values, and the GTA is still the receipt's only one.
    EXPECT_EQ(naTabela(id), alterada);
    EXPECT_EQ(gtasDoRecebimento(recebimento), 1);
    // The old number is no longer shown in the grid.
    EXPECT_EQ(linha("NUMERO_GTA", "778899"), -1);
    const int alteradaNaGrade = linha("NUMERO_GTA", "778900");
    ASSERT_GE(alteradaNaGrade, 0);

    // 4. Deleted after the question: the receipt is listed again without a GTA.
    mt().first();
    clicaLinha(alteradaNaGrade);
    ASSERT_EQ(mt().fieldByName("ID_GTA").asInteger(), id);
    boxes.expect(mtConfirmation, QStringLiteral("Deseja excluir registro?"), mbYesNo, mrYes);
    w.B_Exclui->click();
    // Deleted after Yes; the grid no longer shows the number.
    EXPECT_TRUE(gta(id, "ID_GTA").isNull());
    EXPECT_EQ(gtasDoRecebimento(recebimento), 0);
    EXPECT_EQ(linha("NUMERO_GTA", "778900"), -1);
    const int semGtaNaGrade = linha("RECEBIMENTO", recebimento);
    ASSERT_GE(semGtaNaGrade, 0);
    // The receipt is listed again with an empty GTA number, and the row count is still nine.
    EXPECT_EQ(grid()->textAt(semGtaNaGrade, coluna("NUMERO_GTA")), "");
    EXPECT_EQ(mt().recordCount(), 9);
}

} // namespace
