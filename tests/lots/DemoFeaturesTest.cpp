// What the demo data set is for: the features the demo's README points at, tried there as a
// clerk tries them through the real browser, GTA editor and dialogs. A change of the demo
// rows that leaves a feature without a case to show it fails here.
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "tests/lots/LotsFixture.h"
#include "tests/support/GuiTestSupport.h"
#include "framework/C_PesquisaMultiplaSelecao.h"
#include "lots/U_LotesRastreadosTransferir.h"
#include "platform/data/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/data/DataGrid.h"
#include "ui_C_PesquisaMultiplaSelecao.h"
#include "ui_U_LotesRastreadosD7Detalhe.h"
#include "ui_U_LotesRastreadosTransferir.h"

using namespace zerva;
using namespace zerva::ui;
using zerva::test::ScriptedMessages;

namespace {

const QString kEditor = QStringLiteral("TF_LotesRastreadosD7Detalhe");
const QString kCarcacas = QString::fromUtf8("Deseja realmente Desclassificar todas as Carcaças pesadas deste lote?");
const QString kConcluida = QString::fromUtf8("Transferência concluída!");

class DemoFeatures : public BrowserFixture {
protected:
    // The browser on company 3 and the date, on the row of the GTA that counts `cabecas` head.
    void naGtaDe(const QDate &data, int cabecas)
    {
        abre();
        escolheEmpresa(3);
        buscaData(data);
        for (mt().first(); !mt().eof(); mt().next())
            if (mt().fieldByName("TOTAL_RECEBIDO").asInteger() == cabecas && !mt().fieldByName("ID_GTA").isNull())
                return;
        FAIL() << "company 3 lists no GTA of " << cabecas << " head on " << data.toString(Qt::ISODate).toStdString();
    }
    bool vaiParaGta(qint64 id)
    {
        for (mt().first(); !mt().eof(); mt().next())
            if (mt().fieldByName("ID_GTA").asInteger() == id)
                return true;
        return false;
    }
    // The GTA editor on the current row; `passos` runs inside it.
    void noEditor(ScriptedMessages &boxes, const std::function<void(TF_LotesRastreadosD7Detalhe &)> &passos)
    {
        ASSERT_TRUE(window->B_Altera->isEnabled());
        boxes.expectModal(kEditor, [&](QDialog *d) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            passos(editor());
        });
        window->B_Altera->click();
    }
    QStringList motivosDaGta(qint64 idGta)
    {
        QStringList out;
        for (const auto &row : db->select("SELECT MOTIVO_DESCLASSIFICACAO, RESULTADO_CLASSIFICACAO FROM "
                                          "ZERVA_PEC.HISTORICO_ANOMALIA_GTA WHERE ID_GTA = :g ORDER BY 1",
                                          {{"G", idGta}}))
            out << row[0].toString() + QLatin1Char('=') + row[1].toString();
        return out;
    }
    // Carcass motives of the receipt's slaughter records.
    qint64 motivosDasCarcacas(const QVariant &recebimento)
    {
        return db->selectValue("SELECT COUNT(*) FROM ZERVA_PEC.HISTORICO_ANOMALIA H WHERE H.ID_REGISTRO_ABATE IN "
                               "(SELECT RA.ID_REGISTRO_ABATE FROM ZERVA_PEC.REGISTRO_ABATE RA "
                               "   JOIN ZERVA_PEC.DIA D ON D.ID_DIA = RA.ID_DIA "
                               "   JOIN ZERVA_PEC.GTA G ON G.ID_GTA = D.ID_GTA "
                               "  WHERE G.ID_RECEBIMENTO_GADO = :r)",
                               {{"R", recebimento}})
            .toLongLong();
    }
    qint64 diasDa(const QVariant &idGta)
    {
        return db->selectValue("SELECT COUNT(*) FROM ZERVA_PEC.DIA WHERE ID_GTA = :g", {{"G", idGta}}).toLongLong();
    }
};

// Company 3, today: the GTA of the receipt with two lots counts the whole receipt. It saves,
// and its lot is disqualified with a motive that the destination lists and one it does not.
TEST_F(DemoFeatures, TodaysGtaOfCompanyThreeSavesAndItsLotIsDisqualified)
{
    naGtaDe(today, 18);
    const qint64 id = mt().fieldByName("ID_GTA").asInteger();
    const QVariant recebimento = mt().fieldByName("RECEBIMENTO").value();
    ASSERT_EQ(motivosDasCarcacas(recebimento), 0);

    ScriptedMessages boxes;
    noEditor(boxes, [&](TF_LotesRastreadosD7Detalhe &e) {
        campo("VALOR_GTA", 52.75);
        e.B_Grava->click();
    });
    EXPECT_TRUE(boxes.boxTexts().isEmpty()) << boxes.boxTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_DOUBLE_EQ(gta(id, "VALOR_GTA").toDouble(), 52.75);

    ASSERT_TRUE(vaiParaGta(id)) << "the browser searched again after the save";
    noEditor(boxes, [&](TF_LotesRastreadosD7Detalhe &e) {
        boxes.expect(mtWarning, kCarcacas, mbYesNo, mrYes);
        boxes.expectModal(QStringLiteral("TF_PesquisaMultiplaSelecao"), [](QDialog *d) {
            auto &m = static_cast<TF_PesquisaMultiplaSelecao &>(*d);
            for (const char *motivo : {"SBR", "VAC"}) {
                ASSERT_TRUE(m.QueryConsulta->locate("Motivo", QString::fromLatin1(motivo))) << motivo;
                m.ui->cxGrid1->toggleCheck(m.QueryConsulta->recNo() - 1, 0);
            }
            m.B_OK->click();
        });
        e.ui->b_Desclassifica->click();
        EXPECT_EQ(e.ui->b_Desclassifica->text(), "&Classificar Lote");
    });
    EXPECT_EQ(motivosDaGta(id), (QStringList{"SBR=EX", "VAC=MI"}));
    EXPECT_EQ(motivosDasCarcacas(recebimento), 2 * 18) << "both motives on every carcass of both lots";
    EXPECT_EQ(gta(id, "DESCLASSIFICADO").toInt(), 1);
}

// Company 3, tomorrow: DIAs of the receipt of 6 head move to the GTA of the order's other
// receipt, typed by its number.
TEST_F(DemoFeatures, TomorrowsOrderOfCompanyThreeTransfersDiasBetweenItsReceipts)
{
    naGtaDe(tomorrow, 6);
    const QVariant origem = mt().fieldByName("ID_GTA").value();
    const auto outro = db->select("SELECT G.ID_GTA, R.ID_RECEBIMENTO_GADO FROM ZERVA_PEC.GTA G "
                                  "JOIN ZERVA_PEC.RECEBIMENTO_GADO R ON R.ID_RECEBIMENTO_GADO = G.ID_RECEBIMENTO_GADO "
                                  "WHERE R.ID_ORDEM_COMPRA_GADO = :o AND R.ID_RECEBIMENTO_GADO <> :r",
                                  {{"O", mt().fieldByName("ID_ORDEM_COMPRA_GADO").value()},
                                   {"R", mt().fieldByName("RECEBIMENTO").value()}});
    ASSERT_EQ(outro.size(), 1) << "the order's other receipt, with its GTA";
    const QVariant destino = outro[0][0];
    ASSERT_EQ(diasDa(origem), 6);
    ASSERT_EQ(diasDa(destino), 4);

    ScriptedMessages boxes;
    noEditor(boxes, [&](TF_LotesRastreadosD7Detalhe &e) {
        e.ui->PageControlGTA->setCurrentWidget(e.ui->TabSheet2);
        DataGrid *grade = e.ui->cxGrid3;
        const int marca = grade->indexOf(grade->columnByName(QStringLiteral("DTVDiaColumn10")));
        for (int linha : {0, 1})
            guarded([&] { grade->toggleCheck(linha, marca); });
        boxes.expectModal(QStringLiteral("TF_LotesRastreadosTransferir"), [&](QDialog *d) {
            auto &t = static_cast<TF_LotesRastreadosTransferir &>(*d);
            t.ui->edtRecebimento->setText(outro[0][1].toString());
            EXPECT_TRUE(zerva::test::pressKey(t.ui->edtRecebimento, Qt::Key_Return));
            EXPECT_EQ(t.v_idGTA, destino.toLongLong());
            boxes.expect(mtWarning, kConcluida, mbOK, mrOk);
            t.ui->B_CONFIRMA->click();
        });
        e.ui->b_tranferir->click();
    });
    EXPECT_EQ(diasDa(origem), 4);
    EXPECT_EQ(diasDa(destino), 6);
}

} // namespace
