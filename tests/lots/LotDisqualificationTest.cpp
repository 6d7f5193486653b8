// The GTA editor's lot button on a small data set, through the real browser, editor and
// multiple-choice dialog, with the scripted message service: the refusals, the questions,
// the motive choice, recording and cancelling, a failing statement and two clerks.
#include <QTest>
#include <QToolButton>

#include "tests/lots/LotsFixture.h"
#include "tests/support/FaultRetry.h"
#include "lots/DesclassificacaoDia.h"
#include "lots/DesclassificacaoLote.h"
#include "tests/lots/DesclassificacaoTextos.h"
#include "framework/C_PesquisaMultiplaSelecao.h"
#include "platform/ui/Guard.h"
#include "platform/ui/data/DbLookupComboBox.h"
#include "ui_C_PesquisaMultiplaSelecao.h"
#include "ui_U_LotesRastreadosD7Detalhe.h"

namespace zerva::test::dia {
namespace {

using data::DataSetState;
using namespace desclassificacao;
using ui::mbOK;
using ui::mbYesNo;
using ui::mrCancel;
using ui::mrNo;
using ui::mrOk;
using ui::mrYes;
using ui::mtError;
using ui::mtWarning;

// Object name of the multiple-choice dialog, passed to expectModal and ObligingClerk so the
// scripted service handles that modal when the lot button opens it.
const QString kDialogo = QStringLiteral("TF_PesquisaMultiplaSelecao");
// Question asked before disqualifying once the receipt's lot has slaughter records; with none, the
// tests expect kLote instead.
const QString kCarcacas = QString::fromUtf8("Deseja realmente Desclassificar todas as Carcaças pesadas deste lote?");
const QString kLote = QStringLiteral("Deseja realmente Desclassificar o lote?");
// Question asked when the GTA is already disqualified and the button undoes it.
const QString kCancelar = QString::fromUtf8("Deseja realmente cancelar a desclassificação que foi feita no lote?");
const QString kSemMotivo = QString::fromUtf8("É Necessário selecionar um motivo!");
// Button captions: the tests expect kDesclassificar while the GTA is not disqualified and
// kClassificar while it is, so the caption always shows what the next click does.
const QString kDesclassificar = QStringLiteral("&Desclassificar Lote");
const QString kClassificar = QStringLiteral("&Classificar Lote");
// Information box expected when the save is refused because the receipt's head count no longer
// matches the GTA's males and females.
const QString kSomatoria =
    QString::fromUtf8("A somatória da quantidade de Machos e Fêmeas está diferente do Total Recebido! ");

// Receipt 1's order goes to destination 1, where HEM disqualifies with result RX; IDA and
// SEM are recorded "EX". GTA 11 is receipt 1's.
class LotDisqualification : public DiaFixture {
protected:
    // Seeds three motives visible at the pen and destination 1, whose only motive-to-result row
    // maps HEM to RX; IDA and SEM have no row there, and the tests read them back as EX.
    void SetUp() override
    {
        // The base fixture first, so that db and the receipt helpers exist before the inserts.
        DiaFixture::SetUp();
        for (const char *s : {
                 "INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO, VISIB_CURRAL) VALUES ('HEM', 1, 'Hematoma', 1)",
                 "INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO, VISIB_CURRAL) VALUES ('IDA', 2, 'Idade', 1)",
                 "INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO, VISIB_CURRAL) VALUES ('SEM', 3, 'Sem destino', 1)",
                 "INSERT INTO ZERVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, DESCRICAO) VALUES (1, 'Europa')",
                 "INSERT INTO ZERVA_PEC.DESTINO_ABATE_MOTIVO (ID_DESTINO_ABATE, MOTIVO_DESCLASSIFICACAO, "
                 "RESULTADO_CLASSIFICACAO, DESCLASSIFICA) VALUES (1, 'HEM', 'RX', 1)",
             })
            db->execute(QString::fromUtf8(s));
        // r keeps receipt 1's order, receipt and lot ids for the helpers and tests below.
        r = recebimento(1);
        // Ties the order to destination 1 so that its HEM=RX row applies to this receipt's GTA.
        db->execute("UPDATE ZERVA_PEC.ORDEM_COMPRA_GADO SET ID_DESTINO_ABATE = 1 WHERE ID_ORDEM_COMPRA_GADO = :o",
                    {{"O", r.ordem}});
        // GTA 11 is the record every test opens and checks by id.
        gta(11, r);
    }

    // Slaughter records of the receipt's lot.
    void abatidos(int quantos)
    {
        // Keys run 5000, 5001, … on the receipt's first lot; tests that seed rows for these
        // carcasses refer to 5000 and 5002 by that rule.
        for (int i = 0; i < quantos; ++i)
            db->execute("INSERT INTO ZERVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE) VALUES (:i, :l)",
                        {{"I", 5000 + i}, {"L", r.lotes.first()}});
    }
    // The browser on the GTA and its editor; `passos` runs inside the modal editor.
    void edita(ScriptedMessages &boxes, const std::function<void(TF_LotesRastreadosD7Detalhe &)> &passos)
    {
        // The browser must stand on GTA 11 before the editor opens; the ASSERT stops the test
        // before a modal is expected for a missing record.
        abre();
        ASSERT_TRUE(vaiPara(11));
        // The expectation is registered before the call that shows the editor, so the handler is
        // in place when the modal appears; the test's steps run inside it.
        boxes.expectModal(kEditor, [&](QDialog *d) {
            // Waits until the editor is the active window, so the clicks in passos reach it.
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            passos(editor());
        });
        editor().AlteraRegistro(mt());
    }
    // The dialog opens: the motives listed, then `age` acts in it (ticks, OK or cancel).
    void escolha(ScriptedMessages &boxes, QStringList *listados, const std::function<void(TF_PesquisaMultiplaSelecao &)> &age,
                 ui::TModalResult fecha = mrCancel)
    {
        // Captures by value because the handler runs later, when a click opens the dialog, after
        // escolha has returned; fecha goes to expectModal with it.
        boxes.expectModal(kDialogo, [=](QDialog *d) {
            auto &m = static_cast<TF_PesquisaMultiplaSelecao &>(*d);
            // A null listados means the caller does not want the listed motives.
            if (listados) {
                listados->clear();
                data::Query &q = *m.QueryConsulta;
                // Walks the dialog's query from first to eof, collecting the "Motivo" codes in the
                // order the dialog lists them.
                for (q.first(); !q.eof(); q.next())
                    *listados << q.fieldByName("Motivo").asString();
            }
            age(m);
        }, fecha);
    }
    // Ticks each code in the grid: locate moves the query onto it and recNo, 1-based, minus one is
    // its grid row; a code not listed fails the ASSERT and leaves marca early.
    static void marca(TF_PesquisaMultiplaSelecao &d, const QStringList &codigos)
    {
        data::Query &q = *d.QueryConsulta;
        for (const QString &c : codigos) {
            ASSERT_TRUE(q.locate("Motivo", c)) << c.toStdString();
            d.ui->cxGrid1->toggleCheck(q.recNo() - 1, 0);
        }
    }
    // Builds the action for escolha that ticks the codes and presses OK; the codes are copied into
    // the lambda because it runs after ok returns.
    static std::function<void(TF_PesquisaMultiplaSelecao &)> ok(const QStringList &codigos)
    {
        return [codigos](TF_PesquisaMultiplaSelecao &d) {
            marca(d, codigos);
            d.B_OK->click();
        };
    }
    // GTA 11's recorded motives as "motive=result", ordered by motive, so the comparisons do not
    // depend on insert order.
    QStringList motivosGta()
    {
        QStringList out;
        for (const auto &row : db->select("SELECT MOTIVO_DESCLASSIFICACAO, RESULTADO_CLASSIFICACAO FROM "
                                          "ZERVA_PEC.HISTORICO_ANOMALIA_GTA WHERE ID_GTA = 11 ORDER BY 1"))
            out << row[0].toString() + QLatin1Char('=') + row[1].toString();
        return out;
    }
    // Counts every carcass motive in the table, rows seeded by a test included, not only the
    // copies made for GTA 11.
    qint64 carcacas()
    {
        return db->selectValue("SELECT COUNT(*) FROM ZERVA_PEC.HISTORICO_ANOMALIA").toLongLong();
    }
    // Rows under key 10; the second-clerk test writes its chosen motive there before
    // InsereAnomalia, and the tests expect none left after a refused or cancelled choice.
    qint64 chave10() { return db->selectValue("SELECT COUNT(*) FROM ZERVA.CLAUSULA_IN WHERE CHAVE = 10").toLongLong(); }
    // The motive page as the editor shows it: "motive=result".
    static QStringList pagina(TF_LotesRastreadosD7Detalhe &e)
    {
        QStringList out;
        data::Query &q = *e.Q_Motivos;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName("MOTIVO_DESCLASSIFICACAO").asString() + QLatin1Char('=')
                       + q.fieldByName("RESULTADO_CLASSIFICACAO").asString();
        return out;
    }
    // Whether the motives tab is shown in the editor's page control, found by its index.
    bool abaMotivos(TF_LotesRastreadosD7Detalhe &e)
    {
        return e.ui->PageControlGTA->isTabVisible(e.ui->PageControlGTA->indexOf(e.ui->tabMotivos));
    }

    Recebimento r;
};

// Checks both values of the company parameter in one test, closing the window between passes.
TEST_F(LotDisqualification, LotSequenceIsRequiredOnlyWhereTheCompanyRegistersGtasPerLot)
{
    // A second lot of the receipt that day, so that none is chosen for the GTA by itself.
    db->execute("INSERT INTO ZERVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA) "
                "VALUES (10021, :o, 12, :d)", {{"O", r.ordem}, {"D", dia(abate)}});
    // The curral row gives lot 10021 a share of the receipt, so the GTA has two candidate lots
    // that day.
    db->execute("INSERT INTO ZERVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, "
                "QUANTIDADE, RASTREADO) VALUES (10031, 10021, 10010, 1, 0)");
    for (int porLote : {1, 0}) {
        SCOPED_TRACE(testing::Message() << "per lot " << porLote);
        // 1 means GTAs are registered per lot: the button then refuses without a sequence and
        // moves focus to the sequence combo.
        db->execute("UPDATE ZERVA_PEC.PARAMETROS SET CADASTRAR_GTA_LOTE_ABATE = :p", {{"P", porLote}});
        ScriptedMessages boxes;
        edita(boxes, [&](TF_LotesRastreadosD7Detalhe &e) {
            // Shows the guide tab so that isVisible can be true for the sequence combo on it.
            e.ui->PageControlGTA->setCurrentWidget(e.ui->TabGuia072006);
            if (porLote) {
                ASSERT_TRUE(e.ui->cmbSeqLote->isVisible());
                boxes.expect(mtError, kSequencia, mbOK, mrOk);
            } else {
                boxes.expect(mtWarning, kLote, mbYesNo, mrNo);
            }
            e.ui->b_Desclassifica->click();
            if (porLote) {
                EXPECT_EQ(e.focusWidget(), e.ui->cmbSeqLote);
            }
            EXPECT_EQ(e.ui->b_Desclassifica->text(), kDesclassificar);
        });
        // Neither the refusal nor the declined question leaves anything under key 10.
        EXPECT_EQ(chave10(), 0);
        // Closes the browser so that the next pass opens a fresh one and its editor.
        window.reset();
    }
}

TEST_F(LotDisqualification, RefusedInBothDirectionsWhileADiaHasMotives)
{
    // DIA 70 of GTA 11 with a motive of its own: the lot button is refused while it stands.
    diaGravado(70, 11, QStringLiteral("105510000000017"));
    db->execute("INSERT INTO ZERVA_PEC.HISTORICO_ANOMALIA_DIA (ID_HISTORICO_ANOMALIA_DIA, ID_DIA, RESULTADO_CLASSIFICACAO, "
                "MOTIVO_DESCLASSIFICACAO) VALUES (900001, 70, 'EX', 'IDA')");
    for (int desclassificada : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "disqualified " << desclassificada);
        // Disqualified passes carry HEM as the GTA's single motive, the others a null.
        db->execute("UPDATE ZERVA_PEC.GTA SET DESCLASSIFICADO = :d, MOTIVO_DESCLASSIFICACAO = :m WHERE ID_GTA = 11",
                    {{"D", desclassificada}, {"M", desclassificada ? QVariant(QStringLiteral("HEM")) : QVariant()}});
        ScriptedMessages boxes;
        edita(boxes, [&](TF_LotesRastreadosD7Detalhe &e) {
            boxes.expect(mtError, kDiasDesclassificados, mbOK, mrOk);
            e.ui->b_Desclassifica->click();
            EXPECT_EQ(e.ui->b_Desclassifica->text(), desclassificada ? kClassificar : kDesclassificar);
        });
        // The flag stays as set and no GTA motive is written in either direction.
        EXPECT_EQ(gtaValor(11, "DESCLASSIFICADO").toInt(), desclassificada);
        EXPECT_TRUE(motivosGta().isEmpty());
        window.reset();
    }
}

TEST_F(LotDisqualification, TheQuestionNamesTheCarcassesOnceSlaughterHasBegunAndNoEndsThePath)
{
    // Order matters: abatidos is not undone, so the pass without slaughter records must come
    // first.
    for (bool comAbate : {false, true}) {
        SCOPED_TRACE(testing::Message() << "slaughtered " << comAbate);
        if (comAbate)
            abatidos(2);
        ScriptedMessages boxes;
        edita(boxes, [&](TF_LotesRastreadosD7Detalhe &e) {
            boxes.expect(mtWarning, comAbate ? kCarcacas : kLote, mbYesNo, mrNo);
            e.ui->b_Desclassifica->click();
            EXPECT_EQ(e.ui->b_Desclassifica->text(), kDesclassificar);
            // The motive query is read again even on the No path.
            EXPECT_TRUE(e.Q_Motivos->active()) << "the motive page is read again after every path";
        });
        EXPECT_TRUE(motivosGta().isEmpty());
        window.reset();
    }
}

TEST_F(LotDisqualification, DisqualifyingRecordsTheMotivesAndCancellingTakesThemOffAgain)
{
    abatidos(2);
    // A carcass motive not made by the GTA (result XX, point ABT); it must survive the
    // cancellation below.
    db->execute("INSERT INTO ZERVA_PEC.HISTORICO_ANOMALIA (ID_HISTORICO_ANOMALIA, ID_REGISTRO_ABATE, RESULTADO_CLASSIFICACAO, "
                "MOTIVO_DESCLASSIFICACAO, PONTO_CONTROLE) VALUES (900001, 5000, 'XX', 'SEM', 'ABT')");
    db->execute("UPDATE ZERVA_PEC.GTA SET MOTIVO_DESCLASSIFICACAO = 'SEM' WHERE ID_GTA = 11");   // an older single motive
    // The session user, the value the disqualification is expected to store as its clerk.
    const QString usuario = db->selectValue("SELECT USER FROM DUAL").toString();
    ScriptedMessages boxes;
    QStringList listados;
    edita(boxes, [&](TF_LotesRastreadosD7Detalhe &e) {
        // Panel4 is the banner shown only while the GTA is disqualified.
        EXPECT_FALSE(e.ui->Panel4->isVisible());
        boxes.expect(mtWarning, kCarcacas, mbYesNo, mrYes);
        escolha(boxes, &listados, ok({"HEM", "IDA"}));
        e.ui->b_Desclassifica->click();
        // With no motive recorded for the GTA, all three visible motives are listed.
        EXPECT_EQ(listados, (QStringList{"HEM", "IDA", "SEM"}));
        // Committed at once, with the motives of the GTA and its carcasses.
        EXPECT_EQ(motivosGta(), (QStringList{"HEM=RX", "IDA=EX"}));
        // One seeded row plus 2 carcasses × 2 chosen motives gives 5.
        EXPECT_EQ(carcacas(), 5);
        EXPECT_EQ(gtaValor(11, "DESCLASSIFICADO").toInt(), 1);
        EXPECT_EQ(gtaValor(11, "USUARIO_DESCLASSIFICACAO").toString(), usuario);
        EXPECT_FALSE(gtaValor(11, "DATA_DESCLASSIFICACAO").isNull());
        EXPECT_EQ(gtaValor(11, "MOTIVO_DESCLASSIFICACAO").toString(), "SEM") << "left as it was";
        // The browser's save rule for a disqualified GTA.
        EXPECT_EQ(gtaValor(11, "JUSTIFICATIVA").toString(), "Sem destino");
        EXPECT_EQ(e.ui->b_Desclassifica->text(), kClassificar);
        EXPECT_TRUE(e.ui->Panel4->isVisible());
        EXPECT_TRUE(abaMotivos(e));
        EXPECT_EQ(pagina(e), (QStringList{"HEM=RX", "IDA=EX"}));
        EXPECT_EQ(mt().state(), DataSetState::Edit);

        // Cancelling: the GTA's motives leave its carcasses; the other motive stays.
        boxes.expect(mtWarning, kCancelar, mbYesNo, mrYes);
        e.ui->b_Desclassifica->click();
        EXPECT_TRUE(motivosGta().isEmpty());
        // Back from 5 to 1: the four copies go, the seeded SEM row stays.
        EXPECT_EQ(carcacas(), 1);
        for (const char *c : {"MOTIVO_DESCLASSIFICACAO", "JUSTIFICATIVA", "DATA_DESCLASSIFICACAO", "USUARIO_DESCLASSIFICACAO"})
            EXPECT_TRUE(gtaValor(11, c).isNull()) << c;
        EXPECT_EQ(gtaValor(11, "DESCLASSIFICADO").toInt(), 0);
        EXPECT_EQ(e.ui->b_Desclassifica->text(), kDesclassificar);
        EXPECT_FALSE(e.ui->Panel4->isVisible());
        EXPECT_FALSE(abaMotivos(e));
        EXPECT_EQ(mt().state(), DataSetState::Edit);

        // Declining the cancellation's question changes nothing.
        boxes.expect(mtWarning, kCarcacas, mbYesNo, mrYes);
        // SEM alone this time; destination 1 has no row for it, so it is recorded as EX.
        escolha(boxes, nullptr, ok({"SEM"}));
        e.ui->b_Desclassifica->click();
        boxes.expect(mtWarning, kCancelar, mbYesNo, mrNo);
        e.ui->b_Desclassifica->click();
        EXPECT_EQ(motivosGta(), QStringList{"SEM=EX"});
        EXPECT_EQ(e.ui->b_Desclassifica->text(), kClassificar);
    });
}

TEST_F(LotDisqualification, TheChoiceLeavesOutMotivesAlreadyRecordedForTheGta)
{
    // IDA is already recorded for the GTA, so the dialog must list only HEM and SEM.
    db->execute("INSERT INTO ZERVA_PEC.HISTORICO_ANOMALIA_GTA (ID_HISTORICO_ANOMALIA_GTA, ID_GTA, RESULTADO_CLASSIFICACAO, "
                "MOTIVO_DESCLASSIFICACAO) VALUES (900001, 11, 'EX', 'IDA')");
    ScriptedMessages boxes;
    QStringList listados;
    edita(boxes, [&](TF_LotesRastreadosD7Detalhe &e) {
        boxes.expect(mtWarning, kLote, mbYesNo, mrYes);
        escolha(boxes, &listados, [](TF_PesquisaMultiplaSelecao &d) { d.B_Cancela->click(); });
        e.ui->b_Desclassifica->click();
    });
    EXPECT_EQ(listados, (QStringList{"HEM", "SEM"}));
}

TEST_F(LotDisqualification, NothingTickedAmongSeveralIsRefusedAOnlyMotiveIsTakenUntickedCancelChangesNothing)
{
    // Each case names the dialog action, the warning expected after it (empty for none) and the
    // motives it must leave recorded.
    struct Caso {
        const char *nome;
        bool soUmMotivo;
        std::function<void(TF_PesquisaMultiplaSelecao &)> age;
        QString mensagem;
        QStringList gravados;
    };
    const Caso casos[] = {
        {"nothing ticked of three", false, [](TF_PesquisaMultiplaSelecao &d) { d.B_OK->click(); }, kSemMotivo, {}},
        {"cancel", false, [](TF_PesquisaMultiplaSelecao &d) { d.B_Cancela->click(); }, QString(), {}},
        {"the only motive, unticked", true, [](TF_PesquisaMultiplaSelecao &d) { d.B_OK->click(); }, QString(),
         {"HEM=RX"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from a GTA with no motives and not disqualified, whatever the previous
        // case stored.
        db->execute("DELETE FROM ZERVA_PEC.HISTORICO_ANOMALIA_GTA");
        // With soUmMotivo every motive but HEM is hidden from the pen, so the dialog lists HEM
        // alone and OK takes it unticked.
        db->execute("UPDATE ZERVA_PEC.MOTIVO_DESCLASSIFICACAO SET VISIB_CURRAL = :v WHERE SIGLA <> 'HEM'",
                    {{"V", c.soUmMotivo ? 0 : 1}});
        db->execute("UPDATE ZERVA_PEC.GTA SET DESCLASSIFICADO = 0 WHERE ID_GTA = 11");
        ScriptedMessages boxes;
        edita(boxes, [&](TF_LotesRastreadosD7Detalhe &e) {
            boxes.expect(mtWarning, kLote, mbYesNo, mrYes);
            escolha(boxes, nullptr, c.age);
            if (!c.mensagem.isEmpty())
                boxes.expect(mtWarning, c.mensagem, mbOK, mrOk);
            e.ui->b_Desclassifica->click();
            EXPECT_EQ(e.ui->b_Desclassifica->text(), c.gravados.isEmpty() ? kDesclassificar : kClassificar);
        });
        EXPECT_EQ(motivosGta(), c.gravados);
        // One box is the question; a second one only when the case expects the warning.
        EXPECT_EQ(boxes.boxTexts().size(), c.mensagem.isEmpty() ? 1 : 2) << "no other box";
        if (c.gravados.isEmpty()) {
            EXPECT_EQ(chave10(), 0);
            EXPECT_EQ(gtaValor(11, "DESCLASSIFICADO").toInt(), 0);
        }
        window.reset();
    }
}

TEST_F(LotDisqualification, AFailingStatementLeavesNothingInTheDatabaseAndTheGtaInEditState)
{
    abatidos(3);
    // The carcass statement fails for real: a row already holds the next key of its sequence.
    const qint64 proximo = db->selectValue("SELECT ZERVA_PEC.SQ_HISTORICO_ANOMALIA.NEXTVAL FROM DUAL").toLongLong() + 1;
    db->execute("INSERT INTO ZERVA_PEC.HISTORICO_ANOMALIA (ID_HISTORICO_ANOMALIA, ID_REGISTRO_ABATE, RESULTADO_CLASSIFICACAO, "
                "MOTIVO_DESCLASSIFICACAO, PONTO_CONTROLE) VALUES (:i, 5002, 'XX', 'SEM', 'ABT')", {{"I", proximo}});
    QStringList erros;
    // Collects error reports instead of showing them; setErrorHandler returns the previous
    // handler, put back at the end.
    const ui::ErrorHandler anterior = ui::setErrorHandler([&](const ui::ErrorEvent &e) { erros << e.message; });
    ScriptedMessages boxes;
    edita(boxes, [&](TF_LotesRastreadosD7Detalhe &e) {
        // Typed before the click; the test expects it saved even though the motives fail.
        mt().fieldByName("NUMERO_GTA").setValue(777777);   // a pending edit: saved before the motives
        boxes.expect(mtWarning, kCarcacas, mbYesNo, mrYes);
        escolha(boxes, nullptr, ok({"HEM"}));
        e.ui->b_Desclassifica->click();
        EXPECT_EQ(erros.size(), 1);
        EXPECT_TRUE(motivosGta().isEmpty());
        // Only the seeded row with carcass 5002 is left: the copies written before the failure are
        // gone too.
        EXPECT_EQ(carcacas(), 1);
        EXPECT_EQ(gtaValor(11, "DESCLASSIFICADO").toInt(), 0);
        EXPECT_EQ(gtaValor(11, "NUMERO_GTA").toInt(), 777777) << "the edits saved before the motives stay saved";
        EXPECT_EQ(mt().state(), DataSetState::Edit);
        EXPECT_EQ(e.ui->b_Desclassifica->text(), kDesclassificar);
        EXPECT_FALSE(e.ui->Panel4->isVisible()) << "no banner for a disqualification that was undone";
        // The failure must not leave the connection inside a transaction.
        EXPECT_FALSE(db->inTransaction());
    });
    ui::setErrorHandler(anterior);
}

// The lot button both ways with an engine failure at each statement of its path, from the
// checks to the refresh of the motive page, a pending edit of the GTA in the record each time:
// the motives, the carcasses' copies and the GTA's columns are stored all together or not at
// all, the error reaches the clerk, caption, banner and record agree with what is stored, the
// pending edit is kept (stored or still in the record), and the clerk's retry, where nothing
// was stored, stores it once.
TEST_F(LotDisqualification, AnInjectedFailureAtEachStatementStoresAllOrNothingAndTheRetryStoresItOnce)
{
    abatidos(2);
    ErrorsShown erros;
    ScriptedMessages boxes;
    edita(boxes, [&](TF_LotesRastreadosD7Detalhe &e) {
        // The clerk answers Yes to every question and ticks HEM and IDA when the dialog opens,
        // only for the length of this click.
        const auto clica = [&] {
            ObligingClerk balconista(mrYes, kDialogo, [escolhe = ok({"HEM", "IDA"})](QDialog *d) {
                escolhe(static_cast<TF_PesquisaMultiplaSelecao &>(*d));
            });
            e.ui->b_Desclassifica->click();
        };
        // What is stored, and that the window shows it.
        const auto desclassificada = [&] {
            const bool sim = gtaValor(11, "DESCLASSIFICADO").toInt() == 1;
            EXPECT_EQ(motivosGta(), sim ? (QStringList{"HEM=RX", "IDA=EX"}) : QStringList());
            EXPECT_EQ(carcacas(), sim ? 4 : 0);
            EXPECT_EQ(gtaValor(11, "DATA_DESCLASSIFICACAO").isNull(), !sim);
            EXPECT_EQ(e.ui->b_Desclassifica->text(), sim ? kClassificar : kDesclassificar);
            EXPECT_EQ(e.ui->Panel4->isVisible(), sim);
            EXPECT_EQ(mt().fieldByName("DESCLASSIFICADO").asInteger(), sim ? 1 : 0);
            EXPECT_EQ(mt().state(), DataSetState::Edit);
            EXPECT_FALSE(db->inTransaction());
            return sim;
        };
        // Each run types a new number, so the stored value shows which attempt saved it.
        int numero = 500000;
        // Disqualifying first, then cancelling: the second pass starts from the state the first
        // leaves.
        for (const bool desclassificando : {true, false}) {
            SCOPED_TRACE(desclassificando ? "disqualifying" : "cancelling");
            faults::SweepWithRetry sweep;
            // Brings the GTA to the state opposite the target, clicking once if it is already
            // there, then clears errors and types a fresh number.
            sweep.fresh = [&] {
                if (desclassificada() == desclassificando)
                    clica();
                ASSERT_NE(desclassificada(), desclassificando);
                erros.messages.clear();
                mt().fieldByName("NUMERO_GTA").setValue(++numero);   // typed, not saved yet
            };
            sweep.drive = clica;
            // Sets storedAnyway from whether the target state was stored in spite of the injected
            // failure, and checks the typed number is still in the record.
            sweep.afterFailure = [&](int nth, const QString &) {
                erros.expectInjectedFailure(nth);
                sweep.storedAnyway = desclassificada() == desclassificando;
                EXPECT_EQ(mt().fieldByName("NUMERO_GTA").asInteger(), numero) << "the typed number was lost";
            };
            // After the retry: no error, the target state stored, and the number typed before the
            // failed attempt saved with it.
            sweep.afterRetry = [&](int) {
                erros.expectNone();
                EXPECT_EQ(desclassificada(), desclassificando);
                EXPECT_EQ(gtaValor(11, "NUMERO_GTA").toInt(), numero);
            };
            sweep.run();
        }
    });
}

TEST_F(LotDisqualification, TwoClerksDisqualifyingTheSameGtaRecordEachMotiveOnce)
{
    abatidos(2);
    // A second session on another connection, standing for another clerk.
    data::Database outro(QStringLiteral("Segundo_Caixa"));
    outro.attach(suite->tdb().openAnotherConnection());
    QStringList erros;
    const ui::ErrorHandler anterior = ui::setErrorHandler([&](const ui::ErrorEvent &e) { erros << e.message; });
    ScriptedMessages boxes;
    edita(boxes, [&](TF_LotesRastreadosD7Detalhe &e) {
        boxes.expect(mtWarning, kCarcacas, mbYesNo, mrYes);
        // While this clerk has the list open, the other records HEM and commits.
        escolha(boxes, nullptr, [&](TF_PesquisaMultiplaSelecao &d) {
            // While this clerk's dialog is open the other clerk records HEM for GTA 11 and its
            // carcasses and commits.
            outro.execute("INSERT INTO ZERVA.CLAUSULA_IN (CHAVE, CARACTER) VALUES (10, 'HEM')");
            outro.startTransaction();
            lots::DesclassificacaoLote(outro).InsereAnomalia(r.recebimento, 11);
            outro.execute("UPDATE ZERVA_PEC.GTA SET DESCLASSIFICADO = 1 WHERE ID_GTA = 11");
            outro.commit();
            marca(d, {"HEM", "IDA"});
            d.B_OK->click();
        });
        e.ui->b_Desclassifica->click();
        // This clerk's confirmation is stopped with one error report naming the other user.
        ASSERT_EQ(erros.size(), 1);
        EXPECT_TRUE(erros.first().startsWith(QString::fromUtf8("Esta GTA foi desclassificada por outro usuário")))
            << erros.first().toStdString();
        EXPECT_EQ(mt().state(), DataSetState::Edit);
        EXPECT_EQ(e.ui->b_Desclassifica->text(), kDesclassificar);
    });
    // Only the other clerk's HEM: this clerk's IDA is not added, and 2 carcasses × 1 motive gives
    // 2 copies.
    EXPECT_EQ(motivosGta(), QStringList{"HEM=RX"});
    EXPECT_EQ(carcacas(), 2);
    ui::setErrorHandler(anterior);
}

TEST_F(LotDisqualification, ADiaDisqualifiedByAnotherClerkWhileTheChoiceIsOpenRefusesTheLotAndWritesNothing)
{
    abatidos(2);
    diaGravado(70, 11, QStringLiteral("105510000000017"));
    data::Database outro(QStringLiteral("Segundo_Caixa"));
    outro.attach(suite->tdb().openAnotherConnection());
    ScriptedMessages boxes;
    edita(boxes, [&](TF_LotesRastreadosD7Detalhe &e) {
        boxes.expect(mtWarning, kCarcacas, mbYesNo, mrYes);
        // The check before the choice has passed; the other clerk now gives a DIA of this
        // GTA a motive and commits, and this clerk confirms.
        escolha(boxes, nullptr, [&](TF_PesquisaMultiplaSelecao &d) {
            // The other clerk gives DIA 70 the motive IDA, after this clerk's check before the
            // choice has passed.
            outro.execute("INSERT INTO ZERVA.CLAUSULA_IN (CHAVE, CARACTER) VALUES (11, 'IDA')");
            lots::desclassificacao_dia::insereAnomalias(r.recebimento, 70, outro);
            marca(d, {"HEM"});
            d.B_OK->click();
        });
        // The refusal comes after OK, so the DIA is checked again before anything is written.
        boxes.expect(mtError, kDiasDesclassificados, mbOK, mrOk);
        e.ui->b_Desclassifica->click();
        EXPECT_EQ(e.ui->b_Desclassifica->text(), kDesclassificar);
        EXPECT_FALSE(e.ui->Panel4->isVisible());
        EXPECT_FALSE(abaMotivos(e));
        EXPECT_EQ(mt().state(), DataSetState::Edit);
        EXPECT_EQ(mt().fieldByName("DESCLASSIFICADO").asInteger(), 0);
        EXPECT_TRUE(mt().fieldByName("DATA_DESCLASSIFICACAO").isNull());
        EXPECT_FALSE(db->inTransaction());
    });
    // The question and the refusal, nothing more.
    EXPECT_EQ(boxes.boxTexts().size(), 2) << "one message for the refusal, no error report";
    EXPECT_TRUE(motivosGta().isEmpty());
    EXPECT_EQ(carcacas(), 0);
    EXPECT_EQ(gtaValor(11, "DESCLASSIFICADO").toInt(), 0);
    // The other clerk's DIA motive is left as it was.
    EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM ZERVA_PEC.HISTORICO_ANOMALIA_DIA WHERE ID_DIA = 70").toInt(), 1);
}

TEST_F(LotDisqualification, ARefusedSecondSaveGivesTheRecordBackTheColumnsItHadSoCaptionBannerAndRecordAgree)
{
    // The receipt's head count was corrected after the GTA was stored: the GTA's own columns
    // saved unchanged pass, the save of its new state is refused by the head-count check.
    const QDateTime quando(today, QTime(8, 30));
    struct Caso {
        const char *nome;
        bool desclassificada;
        QString pergunta;
    };
    const Caso casos[] = {{"disqualifying", false, kLote}, {"cancelling", true, kCancelar}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case rebuilds the fixture, so the second runs on a fresh database and GTA.
        TearDown();
        SetUp();
        // 11 head no longer matches what the GTA holds, so the save of its new state is refused.
        db->execute("UPDATE ZERVA_PEC.ITEM_RECEBIMENTO_GADO SET QUANTIDADE = 11 WHERE ID_RECEBIMENTO_GADO = :r",
                    {{"R", r.recebimento}});
        if (c.desclassificada) {
            db->execute("INSERT INTO ZERVA_PEC.HISTORICO_ANOMALIA_GTA (ID_HISTORICO_ANOMALIA_GTA, ID_GTA, "
                        "RESULTADO_CLASSIFICACAO, MOTIVO_DESCLASSIFICACAO) VALUES (900001, 11, 'EX', 'IDA')");
            db->execute("UPDATE ZERVA_PEC.GTA SET DESCLASSIFICADO = 1, MOTIVO_DESCLASSIFICACAO = 'IDA', "
                        "JUSTIFICATIVA = 'Idade', DATA_DESCLASSIFICACAO = :d, USUARIO_DESCLASSIFICACAO = 'ANA' "
                        "WHERE ID_GTA = 11", {{"D", quando}});
        }
        ScriptedMessages boxes;
        edita(boxes, [&](TF_LotesRastreadosD7Detalhe &e) {
            boxes.expect(mtWarning, c.pergunta, mbYesNo, mrYes);
            if (!c.desclassificada)
                escolha(boxes, nullptr, ok({"HEM"}));
            // The refusal shows the head-count box; the record must then hold the columns it had
            // before the click.
            boxes.expect(ui::mtInformation, kSomatoria, mbOK, mrOk);
            e.ui->b_Desclassifica->click();
            EXPECT_EQ(mt().state(), DataSetState::Edit);
            EXPECT_EQ(mt().fieldByName("DESCLASSIFICADO").asInteger(), c.desclassificada ? 1 : 0);
            if (c.desclassificada) {
                EXPECT_EQ(mt().fieldByName("DATA_DESCLASSIFICACAO").asDateTime(), quando);
                EXPECT_EQ(mt().fieldByName("USUARIO_DESCLASSIFICACAO").asString(), "ANA");
                EXPECT_EQ(mt().fieldByName("MOTIVO_DESCLASSIFICACAO").asString(), "IDA");
                EXPECT_EQ(mt().fieldByName("JUSTIFICATIVA").asString(), "Idade");
            } else {
                for (const char *f : {"DATA_DESCLASSIFICACAO", "USUARIO_DESCLASSIFICACAO", "MOTIVO_DESCLASSIFICACAO"})
                    EXPECT_TRUE(mt().fieldByName(f).isNull()) << f;
            }
            EXPECT_EQ(e.ui->b_Desclassifica->text(), c.desclassificada ? kClassificar : kDesclassificar);
            EXPECT_EQ(e.ui->Panel4->isVisible(), c.desclassificada);
            EXPECT_FALSE(db->inTransaction());
        });
        EXPECT_EQ(gtaValor(11, "DESCLASSIFICADO").toInt(), c.desclassificada ? 1 : 0);
        // Nothing new stored: the seeded IDA stays when cancelling, and disqualifying leaves no
        // motive.
        EXPECT_EQ(motivosGta(), c.desclassificada ? QStringList{"IDA=EX"} : QStringList{});
        window.reset();
    }
}

} // namespace
} // namespace zerva::test::dia
