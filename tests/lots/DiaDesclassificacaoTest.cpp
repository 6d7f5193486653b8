// Disqualifying single DIAs in the GTA editor's DIA grid, opened by the real browser: the
// "Desclassificado" box and its refusals, the motive choice for one DIA or for every ticked
// DIA, clearing the box, and what reaches the database when.
#include <QSet>

#include "tests/lots/LotsFixture.h"
#include "tests/support/FaultRetry.h"
#include "lots/DesclassificacaoLote.h"
#include "framework/C_PesquisaMultiplaSelecao.h"
#include "platform/ui/Guard.h"
#include "platform/ui/data/DataGrid.h"
#include "ui_C_PesquisaMultiplaSelecao.h"
#include "ui_U_LotesRastreadosD7Detalhe.h"

using namespace zerva;
using namespace zerva::ui;
using namespace zerva::test::dia;
using zerva::data::DataSetState;
namespace faults = zerva::test::faults;
using zerva::test::ObligingClerk;
using zerva::test::ScriptedMessages;

namespace {

const QString kEscolha = QStringLiteral("TF_PesquisaMultiplaSelecao");
const QString kGtaDesclassificada = QStringLiteral("OPERAÇÃO NÃO PERMITIDA! GTA desclassificada! Por favor verifique!");
const QString kSequencia = QStringLiteral(
    "OPERAÇÃO NÃO PERMITIDA! Antes de Desclassificar o Lote/DIA é necessário informar a Sequência do Lote. "
    "Por favor verifique!");

class DiaDesclassificacao : public DiaFixture {
protected:
    void SetUp() override
    {
        DiaFixture::SetUp();
        // Inserted in code order, so the choice lists them in that order.
        for (const char *s : {
                 "INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO, VISIB_CURRAL, ATIVO) "
                 "VALUES ('DOC', 1, 'Documento', 1, 1)",
                 "INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO, VISIB_CURRAL, ATIVO) "
                 "VALUES ('HEM', 2, 'Hematoma', 1, 1)",
                 "INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO, VISIB_CURRAL, ATIVO) "
                 "VALUES ('IDA', 3, 'Idade', 1, 1)",
             })
            db->execute(QString::fromLatin1(s));
        r = recebimento(1);
        gta(801, r);
        diaGravado(1, 801, "60000000000001");
        diaGravado(2, 801, "60000000000002");
        diaGravado(3, 801, "60000000000003");
    }

    // The clerk opens GTA 801 in the editor, selects the DIA page and takes these steps.
    void naPaginaDia(ScriptedMessages &boxes, const std::function<void()> &passos)
    {
        abre();
        ASSERT_TRUE(vaiPara(801));
        boxes.expectModal(kEditor, [&](QDialog *) {
            paginaDia();
            passos();
        });
        editor().AlteraRegistro(mt());
    }
    DataGrid &grade() { return *editor().ui->cxGrid3; }
    int coluna(const char *name) { return grade().indexOf(grade().columnByName(QString::fromLatin1(name))); }
    int linhaDe(qint64 idDia)
    {
        EXPECT_TRUE(qdia().locate("ID_DIA", idDia)) << idDia;
        return qdia().recNo() - 1;
    }
    // A click on the DIA's "Desclassificado" box: the row and the column take the focus.
    void clicaDesclassificado(qint64 idDia)
    {
        const int linha = linhaDe(idDia);
        grade().setFocusedColumn(coluna("DTVDiaColumn2"));
        guarded([&] { grade().toggleCheck(linha, coluna("DTVDiaColumn2")); });
    }
    void marcaTransferir(qint64 idDia)
    {
        const int linha = linhaDe(idDia);
        guarded([&] { grade().toggleCheck(linha, coluna("DTVDiaColumn10")); });
    }
    // The motive choice comes up: it offers `oferecidos` (in order), the clerk ticks
    // `escolhe` and confirms (or cancels).
    void escolha(ScriptedMessages &boxes, const QStringList &oferecidos, const QStringList &escolhe,
                 TModalResult fecha = mrOk)
    {
        boxes.expectModal(kEscolha, [=, this](QDialog *d) {
            auto *dlg = qobject_cast<TF_PesquisaMultiplaSelecao *>(d);
            ASSERT_TRUE(dlg);
            EXPECT_EQ(dlg->parentWidget(), &editor()) << "owned by the editor, it opens over it";
            data::Query &q = *dlg->QueryConsulta;
            QStringList lista;
            for (q.first(); !q.eof(); q.next())
                lista << q.fieldByName("Motivo").asString();
            EXPECT_EQ(lista, oferecidos);
            for (const QString &m : escolhe) {
                ASSERT_TRUE(q.locate("Motivo", m)) << m.toStdString();
                dlg->ui->cxGrid1->toggleCheck(q.recNo() - 1, 0);
            }
        }, fecha);
    }
    QStringList motivosGravados(qint64 idDia)
    {
        QStringList out;
        for (const auto &row : db->select("SELECT MOTIVO_DESCLASSIFICACAO, RESULTADO_CLASSIFICACAO FROM "
                                          "ZERVA_PEC.HISTORICO_ANOMALIA_DIA WHERE ID_DIA = :D ORDER BY 1",
                                          {{"D", idDia}}))
            out << row[0].toString() + QLatin1Char('=') + row[1].toString();
        return out;
    }
    void motivoGravado(qint64 id, qint64 idDia, const char *motivo)
    {
        db->execute("INSERT INTO ZERVA_PEC.HISTORICO_ANOMALIA_DIA (ID_HISTORICO_ANOMALIA_DIA, ID_DIA, "
                    "RESULTADO_CLASSIFICACAO, MOTIVO_DESCLASSIFICACAO) VALUES (:I, :D, 'EX', :M)",
                    {{"I", id}, {"D", idDia}, {"M", QString::fromLatin1(motivo)}});
    }
    QVariant colunaGravada(qint64 idDia, const char *column)
    {
        return db->selectValue(QStringLiteral("SELECT %1 FROM ZERVA_PEC.DIA WHERE ID_DIA = :i").arg(QLatin1String(column)),
                               {{"I", idDia}});
    }

    Recebimento r;
};

TEST_F(DiaDesclassificacao, RefusedTickSetsTheBoxBackAndRecordsNothing)
{
    struct Caso {
        const char *what;
        std::function<void()> prepara;
        QString mensagem;
    };
    const Caso casos[] = {
        {"the GTA has lot-level motives",
         [this] {
             db->execute("INSERT INTO ZERVA_PEC.HISTORICO_ANOMALIA_GTA (ID_HISTORICO_ANOMALIA_GTA, ID_GTA, "
                           "RESULTADO_CLASSIFICACAO, MOTIVO_DESCLASSIFICACAO) VALUES (9001, 801, 'EX', 'DOC')");
         },
         kGtaDesclassificada},
        {"the company registers per lot and the GTA has none",
         [this] {
             db->execute("UPDATE ZERVA_PEC.PARAMETROS SET CADASTRAR_GTA_LOTE_ABATE = 1");
             // A second lot that day: no lot is chosen for the clerk.
             db->execute("INSERT INTO ZERVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA) "
                           "VALUES (10021, 10000, 12, :D)", {{"D", dia(abate)}});
             db->execute("INSERT INTO ZERVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, "
                           "ID_ITEM_RECEBIMENTO_GADO, QUANTIDADE, RASTREADO) VALUES (10031, 10021, 10010, 1, 0)");
         },
         kSequencia},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.prepara();
        ScriptedMessages boxes;
        naPaginaDia(boxes, [&] {
            boxes.expect(mtError, c.mensagem, mbOK, mrOk);
            clicaDesclassificado(1);
            EXPECT_EQ(valorDia("DESCLASSIFICADO").toInt(), 0) << "the box is set back";
            EXPECT_EQ(colunaGravada(1, "DESCLASSIFICADO").toInt(), 0) << "the refused tick is never written";
            EXPECT_EQ(qdia().state(), DataSetState::Edit);
            // The next post writes the box as it shows.
            qdia().post();
            EXPECT_EQ(colunaGravada(1, "DESCLASSIFICADO").toInt(), 0);
            EXPECT_TRUE(motivosGravados(1).isEmpty());
        });
    }
}

TEST_F(DiaDesclassificacao, OneDiaGetsItsMotivesAndASecondChoiceOffersOnlyTheOthers)
{
    // A DIA of the same receipt's other GTA row keeps its motive whatever happens here.
    motivoGravado(9001, 2, "IDA");
    ScriptedMessages boxes;
    naPaginaDia(boxes, [&] {
        escolha(boxes, {"DOC", "HEM", "IDA"}, {"DOC", "HEM"});
        clicaDesclassificado(1);
        EXPECT_EQ(motivosGravados(1), (QStringList{"DOC=EX", "HEM=EX"})) << "committed at once";
        EXPECT_EQ(valorDia("ID_DIA").toInt(), 1);
        EXPECT_EQ(valorDia("DESCLASSIFICADO").toInt(), 1);
        EXPECT_EQ(valorDia("MOTIVOS_DESCLAS").toString(), "DOC, HEM");
        EXPECT_EQ(qdia().state(), DataSetState::Edit);
        EXPECT_EQ(colunaGravada(1, "DESCLASSIFICADO").toInt(), 1) << "the box posts at once";

        // F3 on the row (the "Código" button): only what the DIA lacks; the text grows.
        escolha(boxes, {"IDA"}, {"IDA"});
        guarded([&] { grade().clickButton(linhaDe(1), coluna("DTVDiaColumn3")); });
        EXPECT_EQ(motivosGravados(1), (QStringList{"DOC=EX", "HEM=EX", "IDA=EX"}));
        EXPECT_EQ(valorDia("MOTIVOS_DESCLAS").toString(), "DOC, HEM, IDA");
        EXPECT_EQ(motivosGravados(2), QStringList{"IDA=EX"});
    });
    EXPECT_TRUE(boxes.boxTexts().isEmpty());
}

TEST_F(DiaDesclassificacao, CancellingTheChoiceClearsTheBoxAndRemovesTheDiasMotives)
{
    motivoGravado(9001, 1, "HEM");
    db->execute("UPDATE ZERVA_PEC.DIA SET MOTIVO_DESCLASSIFICACAO = 'HEM' WHERE ID_DIA = 1");
    ScriptedMessages boxes;
    naPaginaDia(boxes, [&] {
        escolha(boxes, {"DOC", "IDA"}, {}, mrCancel);
        clicaDesclassificado(1);
        EXPECT_EQ(valorDia("DESCLASSIFICADO").toInt(), 0);
        EXPECT_EQ(colunaGravada(1, "DESCLASSIFICADO").toInt(), 0) << "the cancelled tick is never written";
        EXPECT_TRUE(valorDia("MOTIVO_DESCLASSIFICACAO").isNull());
        EXPECT_TRUE(valorDia("MOTIVOS_DESCLAS").isNull());
        EXPECT_TRUE(motivosGravados(1).isEmpty()) << "removed at once";
        EXPECT_FALSE(grade().columnByName("DTVDiaColumn3")->editing);
        // The row itself is written when it is next posted.
        EXPECT_EQ(colunaGravada(1, "MOTIVO_DESCLASSIFICACAO").toString(), "HEM");
        qdia().post();
        EXPECT_TRUE(colunaGravada(1, "MOTIVO_DESCLASSIFICACAO").isNull());
        EXPECT_EQ(colunaGravada(1, "DESCLASSIFICADO").toInt(), 0);
    });
}

TEST_F(DiaDesclassificacao, SeveralTickedDiasGetTheMotivesOnYesAndTheFocusedOneOnlyIfTicked)
{
    for (const TModalResult resposta : {mrNo, mrYes}) {
        SCOPED_TRACE(resposta == mrYes ? "Yes" : "No");
        TearDown();
        SetUp();
        // DIA 3 has HEM already: the existence checks skip it there.
        motivoGravado(9001, 3, "HEM");
        ScriptedMessages boxes;
        naPaginaDia(boxes, [&] {
            marcaTransferir(2);
            marcaTransferir(3);
            // The focused DIA 1 is not ticked; the choice offers what DIA 1 lacks.
            escolha(boxes, {"DOC", "HEM", "IDA"}, {"DOC", "HEM"});
            boxes.expect(mtConfirmation,
                         QStringLiteral("Deseja Inserir os motivos (DOC, HEM), para todos registros selecionados?"),
                         mbYes | mbNo, resposta);
            clicaDesclassificado(1);
            EXPECT_EQ(valorDia("ID_DIA").toInt(), 1) << "back on the focused DIA";
            // The focused DIA gets no motive: its tick goes back, unwritten.
            EXPECT_EQ(valorDia("DESCLASSIFICADO").toInt(), 0);
            EXPECT_EQ(colunaGravada(1, "DESCLASSIFICADO").toInt(), 0);
            if (resposta == mrNo) {
                for (qint64 id : {1, 2})
                    EXPECT_TRUE(motivosGravados(id).isEmpty()) << id;
                EXPECT_EQ(motivosGravados(3), QStringList{"HEM=EX"});
                return;
            }
            EXPECT_TRUE(motivosGravados(1).isEmpty()) << "the focused DIA is not ticked";
            for (qint64 id : {2, 3}) {
                SCOPED_TRACE(id);
                EXPECT_EQ(motivosGravados(id), (QStringList{"DOC=EX", "HEM=EX"}));
                EXPECT_EQ(colunaGravada(id, "DESCLASSIFICADO").toInt(), 1) << "posted";
                ASSERT_TRUE(qdia().locate("ID_DIA", id));
                EXPECT_EQ(valorDia("MOTIVOS_DESCLAS").toString(), "DOC, HEM");
                EXPECT_EQ(valorDia("DESCLASSIFICADO").toInt(), 1);
            }
        });
    }
}

// Ticking a DIA (motives DOC and HEM) and clearing it again, with an engine failure at each
// statement of the path from the checks on: once the clerk has moved on (the row posted), the
// DIA's box agrees with its motives, which are all recorded or none; the error reaches the
// clerk; where nothing was recorded the clerk's second click records the motives once.
TEST_F(DiaDesclassificacao, AnInjectedFailureAtEachStatementLeavesTheBoxAndTheMotivesAgreeing)
{
    zerva::test::ErrorsShown erros;
    ScriptedMessages boxes;
    naPaginaDia(boxes, [&] {
        const auto clica = [&] {
            ObligingClerk balconista(mrYes, kEscolha, [](QDialog *d) {
                auto &dlg = static_cast<TF_PesquisaMultiplaSelecao &>(*d);
                for (const char *m : {"DOC", "HEM"}) {
                    ASSERT_TRUE(dlg.QueryConsulta->locate("Motivo", m));
                    dlg.ui->cxGrid1->toggleCheck(dlg.QueryConsulta->recNo() - 1, 0);
                }
            }, mrOk);
            clicaDesclassificado(1);
        };
        // The clerk moves on: the row is written as it shows (a write that failed is still
        // pending and goes with the next post). The DIA is disqualified when its motives are
        // recorded, and then only.
        const auto desclassificado = [&] {
            if (qdia().state() != DataSetState::Edit && qdia().updatesPending())
                qdia().edit();
            if (qdia().state() == DataSetState::Edit)
                qdia().post();
            const QStringList motivos = motivosGravados(1);
            const bool sim = !motivos.isEmpty();
            EXPECT_EQ(motivos, sim ? (QStringList{"DOC=EX", "HEM=EX"}) : QStringList());
            EXPECT_EQ(colunaGravada(1, "DESCLASSIFICADO").toInt(), sim ? 1 : 0);
            EXPECT_FALSE(db->inTransaction());
            return sim;
        };
        for (const bool marcando : {true, false}) {
            SCOPED_TRACE(marcando ? "ticking" : "clearing");
            faults::SweepWithRetry sweep;
            sweep.fresh = [&] {
                if (desclassificado() != marcando)
                    return;
                clica();
                ASSERT_NE(desclassificado(), marcando);
            };
            sweep.drive = clica;
            sweep.afterFailure = [&](int nth, const QString &) {
                erros.expectInjectedFailure(nth);
                sweep.storedAnyway = desclassificado() == marcando;
            };
            sweep.afterRetry = [&](int) {
                erros.expectNone();
                EXPECT_EQ(desclassificado(), marcando);
            };
            sweep.run();
        }
    });
}

TEST_F(DiaDesclassificacao, ALotDisqualifiedByAnotherClerkWhileTheChoiceIsOpenRefusesTheDiasAndWritesNothing)
{
    for (const bool varios : {false, true}) {
        SCOPED_TRACE(varios ? "several DIAs ticked" : "the focused DIA");
        TearDown();
        SetUp();
        data::Database outro(QStringLiteral("Segundo_Caixa"));
        outro.attach(suite->tdb().openAnotherConnection());
        ScriptedMessages boxes;
        naPaginaDia(boxes, [&] {
            if (varios) {
                marcaTransferir(2);
                marcaTransferir(3);
            }
            // The check before the choice has passed; the other clerk now disqualifies the
            // lot and commits, and this clerk confirms DOC.
            boxes.expectModal(kEscolha, [&](QDialog *d) {
                outro.execute("INSERT INTO ZERVA.CLAUSULA_IN (CHAVE, CARACTER) VALUES (10, 'IDA')");
                outro.startTransaction();
                lots::DesclassificacaoLote(outro).InsereAnomalia(r.recebimento, 801);
                outro.commit();
                auto &dlg = static_cast<TF_PesquisaMultiplaSelecao &>(*d);
                ASSERT_TRUE(dlg.QueryConsulta->locate("Motivo", "DOC"));
                dlg.ui->cxGrid1->toggleCheck(dlg.QueryConsulta->recNo() - 1, 0);
            }, mrOk);
            if (varios)
                boxes.expect(mtConfirmation,
                             QStringLiteral("Deseja Inserir os motivos (DOC), para todos registros selecionados?"),
                             mbYes | mbNo, mrYes);
            boxes.expect(mtError, kGtaDesclassificada, mbOK, mrOk);
            clicaDesclassificado(1);
            EXPECT_EQ(valorDia("ID_DIA").toInt(), 1);
            EXPECT_EQ(valorDia("DESCLASSIFICADO").toInt(), 0) << "the box is set back";
            for (qint64 id : {1, 2, 3}) {
                SCOPED_TRACE(id);
                EXPECT_TRUE(motivosGravados(id).isEmpty());
                EXPECT_EQ(colunaGravada(id, "DESCLASSIFICADO").toInt(), 0);
            }
            EXPECT_FALSE(db->inTransaction());
        });
        EXPECT_EQ(boxes.boxTexts().size(), varios ? 2 : 1) << "one message for the refusal, no error report";
    }
}

TEST_F(DiaDesclassificacao, F3OnTheRowOfADisqualifiedDiaOpensItsChoiceAndCancellingItChangesNothing)
{
    motivoGravado(9001, 2, "HEM");
    db->execute("UPDATE ZERVA_PEC.DIA SET DESCLASSIFICADO = 1 WHERE ID_DIA = 2");
    ScriptedMessages boxes;
    naPaginaDia(boxes, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor()));
        ASSERT_TRUE(grade().columnByName("DTVDiaColumn3")->visible == false);
        // Focus on a visible column of the row; the "Código" column is hidden.
        linhaDe(2);
        grade().setFocusedColumn(coluna("DTVDiaColumn1"));
        escolha(boxes, {"DOC", "IDA"}, {}, mrCancel);
        ASSERT_TRUE(test::pressKey(&grade(), Qt::Key_F3));
        EXPECT_EQ(motivosGravados(2), QStringList{"HEM=EX"}) << "cancelling F3's choice keeps the motives";
        EXPECT_EQ(valorDia("DESCLASSIFICADO").toInt(), 1);
        EXPECT_EQ(colunaGravada(2, "DESCLASSIFICADO").toInt(), 1);

        escolha(boxes, {"DOC", "IDA"}, {"IDA"});
        ASSERT_TRUE(test::pressKey(&grade(), Qt::Key_F3));
        EXPECT_EQ(motivosGravados(2), (QStringList{"HEM=EX", "IDA=EX"}));
        EXPECT_EQ(valorDia("ID_DIA").toInt(), 2);
        EXPECT_EQ(valorDia("DESCLASSIFICADO").toInt(), 1);

        // A DIA that is not disqualified has no motive button: F3 does nothing.
        linhaDe(1);
        grade().setFocusedColumn(coluna("DTVDiaColumn1"));
        ASSERT_TRUE(test::pressKey(&grade(), Qt::Key_F3));
        EXPECT_TRUE(motivosGravados(1).isEmpty());
    });
    EXPECT_TRUE(boxes.boxTexts().isEmpty());
}

} // namespace
