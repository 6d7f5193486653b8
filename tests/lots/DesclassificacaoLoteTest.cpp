// Lot-level disqualification on the database alone, on the engine under test: the motives
// offered for a GTA, recording the chosen motives for the GTA and its receipt's carcasses,
// removing them, a second clerk on another connection, and the three refusals.
#include <QDateTime>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

#include "tests/support/DataBaseFixture.h"
#include "lots/DesclassificacaoLote.h"
#include "tests/lots/DesclassificacaoOutroBalconista.h"
#include "tests/lots/DesclassificacaoTextos.h"
#include "tests/support/GuiTestSupport.h"
#include "lots/VerificacoesDesclassificacao.h"
#include "platform/data/Database.h"
#include "platform/data/Errors.h"
#include "db/U_ZERVA.h"

namespace zerva::test {
namespace {

using lots::DesclassificacaoLote;
using namespace desclassificacao;


// Receipt 100 (order 10, destination 1) has slaughter records 1001 and 1002 in lot 50 and
// 1003 in lot 51; lot 50 holds two pens of the receipt, so 1001 and 1002 come up twice.
// Lot 50 itself names destination 2, whose results must not be used. Receipt 200 (order 20,
// no destination) has record 2001. GTA 7 belongs to receipt 100, GTA 8 to receipt 200.
class DesclassificacaoLoteTest : public DataBaseFixture {
protected:
    void SetUp() override
    {
        DataBaseFixture::SetUp();
        const char *statements[] = {
            "INSERT INTO ZERVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Um')",
            "INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO, VISIB_CURRAL, ATIVO) "
            "VALUES ('HEM', 1, 'Hematoma', 1, 1)",
            "INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO, VISIB_CURRAL, ATIVO) "
            "VALUES ('IDA', 2, 'Idade', 1, NULL)",
            "INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO, VISIB_CURRAL, ATIVO) "
            "VALUES ('SEM', 3, 'Sem destino', 1, 1)",
            "INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO, VISIB_CURRAL, ATIVO) "
            "VALUES ('INA', 4, 'Inativo', 1, 0)",
            "INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO, VISIB_CURRAL, ATIVO) "
            "VALUES ('OCU', 5, 'Oculto', 0, 1)",
            "INSERT INTO ZERVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, DESCRICAO) VALUES (1, 'Europa')",
            "INSERT INTO ZERVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, DESCRICAO) VALUES (2, 'Mercado interno')",
            // Destination 1: HEM disqualifies with result RX; IDA is listed but does not disqualify.
            "INSERT INTO ZERVA_PEC.DESTINO_ABATE_MOTIVO (ID_DESTINO_ABATE, MOTIVO_DESCLASSIFICACAO, "
            "RESULTADO_CLASSIFICACAO, DESCLASSIFICA) VALUES (1, 'HEM', 'RX', 1)",
            "INSERT INTO ZERVA_PEC.DESTINO_ABATE_MOTIVO (ID_DESTINO_ABATE, MOTIVO_DESCLASSIFICACAO, "
            "RESULTADO_CLASSIFICACAO, DESCLASSIFICA) VALUES (1, 'IDA', 'RI', 0)",
            "INSERT INTO ZERVA_PEC.DESTINO_ABATE_MOTIVO (ID_DESTINO_ABATE, MOTIVO_DESCLASSIFICACAO, "
            "RESULTADO_CLASSIFICACAO, DESCLASSIFICA) VALUES (2, 'HEM', 'LT', 1)",
            "INSERT INTO ZERVA_PEC.DESTINO_ABATE_MOTIVO (ID_DESTINO_ABATE, MOTIVO_DESCLASSIFICACAO, "
            "RESULTADO_CLASSIFICACAO, DESCLASSIFICA) VALUES (2, 'SEM', 'LT', 1)",
            "INSERT INTO ZERVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_DESTINO_ABATE) "
            "VALUES (10, 1, 1)",
            "INSERT INTO ZERVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA) VALUES (20, 1)",
            "INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) VALUES (100, 10)",
            "INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) VALUES (200, 20)",
            "INSERT INTO ZERVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, QUANTIDADE) "
            "VALUES (110, 100, 2)",
            "INSERT INTO ZERVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, QUANTIDADE) "
            "VALUES (111, 100, 1)",
            "INSERT INTO ZERVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, QUANTIDADE) "
            "VALUES (210, 200, 1)",
            "INSERT INTO ZERVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA, ID_DESTINO_ABATE) "
            "VALUES (50, 10, 1, SYSDATE, 2)",
            "INSERT INTO ZERVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA) "
            "VALUES (51, 10, 2, SYSDATE)",
            "INSERT INTO ZERVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA) "
            "VALUES (60, 20, 1, SYSDATE)",
            "INSERT INTO ZERVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, "
            "QUANTIDADE) VALUES (501, 50, 110, 1)",
            "INSERT INTO ZERVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, "
            "QUANTIDADE) VALUES (502, 50, 111, 1)",
            "INSERT INTO ZERVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, "
            "QUANTIDADE) VALUES (511, 51, 110, 1)",
            "INSERT INTO ZERVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, "
            "QUANTIDADE) VALUES (601, 60, 210, 1)",
            "INSERT INTO ZERVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE) VALUES (1001, 50)",
            "INSERT INTO ZERVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE) VALUES (1002, 50)",
            "INSERT INTO ZERVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE) VALUES (1003, 51)",
            "INSERT INTO ZERVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE) VALUES (2001, 60)",
            "INSERT INTO ZERVA_PEC.GTA (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO) VALUES (7, 1, 100)",
            "INSERT INTO ZERVA_PEC.GTA (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO) VALUES (8, 1, 200)",
        };
        for (const char *s : statements)
            db->execute(QString::fromUtf8(s));
    }

    void escolhe(const QStringList &motivos, data::Database *conexao = nullptr)
    {
        data::Database &c = conexao ? *conexao : *db;
        c.execute(QStringLiteral("DELETE FROM ZERVA.CLAUSULA_IN WHERE CHAVE = 10"));
        for (const QString &m : motivos)
            c.execute(QStringLiteral("INSERT INTO ZERVA.CLAUSULA_IN (CHAVE, CARACTER) VALUES (10, :m)"), {{"M", m}});
    }
    void carcaca(qint64 id, qint64 registro, const char *motivo)
    {
        db->execute("INSERT INTO ZERVA_PEC.HISTORICO_ANOMALIA (ID_HISTORICO_ANOMALIA, ID_REGISTRO_ABATE, "
                    "RESULTADO_CLASSIFICACAO, MOTIVO_DESCLASSIFICACAO, PONTO_CONTROLE) VALUES (:i, :r, 'XX', :m, 'ABT')",
                    {{"I", id}, {"R", registro}, {"M", QString::fromLatin1(motivo)}});
    }
    // "motive=result" of the GTA's rows, in motive order.
    QStringList motivosGta(qint64 idGta)
    {
        QStringList out;
        for (const auto &row : db->select("SELECT MOTIVO_DESCLASSIFICACAO, RESULTADO_CLASSIFICACAO "
                                          "FROM ZERVA_PEC.HISTORICO_ANOMALIA_GTA WHERE ID_GTA = :g "
                                          "ORDER BY MOTIVO_DESCLASSIFICACAO", {{"G", idGta}}))
            out << row[0].toString() + QLatin1Char('=') + row[1].toString();
        return out;
    }
    // "record motive=result point" of every carcass row, in record and motive order.
    QStringList carcacas()
    {
        QStringList out;
        for (const auto &row : db->select("SELECT ID_REGISTRO_ABATE, MOTIVO_DESCLASSIFICACAO, RESULTADO_CLASSIFICACAO, "
                                          "PONTO_CONTROLE FROM ZERVA_PEC.HISTORICO_ANOMALIA "
                                          "ORDER BY ID_REGISTRO_ABATE, MOTIVO_DESCLASSIFICACAO"))
            out << QStringLiteral("%1 %2=%3 %4").arg(row[0].toLongLong()).arg(row[1].toString(), row[2].toString(),
                                                                             row[3].toString());
        return out;
    }
    void registra(qint64 recebimento, qint64 idGta, const QStringList &motivos)
    {
        escolhe(motivos);
        db->startTransaction();
        DesclassificacaoLote().InsereAnomalia(recebimento, idGta);
        db->commit();
    }
};

TEST_F(DesclassificacaoLoteTest, ChoiceOffersActiveMotivesShownAtThePensNotYetRecordedForTheGta)
{
    registra(100, 7, {"IDA"});
    QStringList columns;
    const auto rows = db->select(DesclassificacaoLote::EscolhaMotivos(7) + QStringLiteral(" ORDER BY 1"), {}, &columns);
    EXPECT_EQ(columns, (QStringList{QStringLiteral("Motivo"), QString::fromUtf8("Descrição")}));
    QStringList codes;
    for (const auto &row : rows)
        codes << row[0].toString();
    EXPECT_EQ(codes, (QStringList{"HEM", "SEM"}));
    // Another GTA's recorded motives do not count.
    EXPECT_EQ(db->select(DesclassificacaoLote::EscolhaMotivos(8)).size(), 3);
}

TEST_F(DesclassificacaoLoteTest, RecordsEachMotiveOncePerGtaAndPerCarcassWithTheOrdersDestinationResult)
{
    carcaca(900001, 1001, "HEM");   // already on the carcass: not recorded twice
    registra(100, 7, {"HEM", "IDA", "SEM"});
    // HEM disqualifies for the order's destination; IDA is listed without disqualifying and
    // SEM only for the lot's own destination: both fall back to "EX".
    EXPECT_EQ(motivosGta(7), (QStringList{"HEM=RX", "IDA=EX", "SEM=EX"}));
    EXPECT_EQ(carcacas(), (QStringList{"1001 HEM=XX ABT", "1001 IDA=EX CUR", "1001 SEM=EX CUR",
                                       "1002 HEM=RX CUR", "1002 IDA=EX CUR", "1002 SEM=EX CUR",
                                       "1003 HEM=RX CUR", "1003 IDA=EX CUR", "1003 SEM=EX CUR"}));
    // Keys come from the sequences, one each.
    EXPECT_EQ(db->selectValue("SELECT COUNT(DISTINCT ID_HISTORICO_ANOMALIA) FROM ZERVA_PEC.HISTORICO_ANOMALIA").toInt(), 9);
    EXPECT_EQ(db->selectValue("SELECT ZERVA_PEC.SQ_HISTORICO_ANOMALIA_GTA.NEXTVAL FROM DUAL").toLongLong(),
              db->selectValue("SELECT MAX(ID_HISTORICO_ANOMALIA_GTA) FROM ZERVA_PEC.HISTORICO_ANOMALIA_GTA").toLongLong() + 1);

    // A receipt whose order has no destination: everything "EX"; a receipt without
    // slaughter records records the GTA's motives only.
    registra(200, 8, {"HEM"});
    EXPECT_EQ(motivosGta(8), QStringList{"HEM=EX"});
    EXPECT_TRUE(carcacas().contains("2001 HEM=EX CUR"));
    db->execute("DELETE FROM ZERVA_PEC.HISTORICO_ANOMALIA WHERE ID_REGISTRO_ABATE = 2001");
    db->execute("DELETE FROM ZERVA_PEC.REGISTRO_ABATE WHERE ID_REGISTRO_ABATE = 2001");
    registra(200, 8, {"IDA"});
    EXPECT_EQ(motivosGta(8), (QStringList{"HEM=EX", "IDA=EX"}));
    EXPECT_FALSE(carcacas().join(' ').contains("2001"));
}

TEST_F(DesclassificacaoLoteTest, RemovalTakesOnlyTheGtasMotivesOffItsReceiptsCarcasses)
{
    registra(100, 7, {"HEM", "IDA"});
    registra(200, 8, {"HEM"});
    carcaca(900002, 1002, "SEM");   // recorded elsewhere, not for the GTA
    db->startTransaction();
    DesclassificacaoLote().ApagaAnomalia(100, 7);
    db->commit();
    EXPECT_TRUE(motivosGta(7).isEmpty());
    EXPECT_EQ(motivosGta(8), QStringList{"HEM=EX"});
    EXPECT_EQ(carcacas(), (QStringList{"1002 SEM=XX ABT", "2001 HEM=EX CUR"}));
}

TEST_F(DesclassificacaoLoteTest, AFailingStatementLeavesNothingOfTheBlock)
{
    // The carcass insert fails (a motive unknown to the catalogue is skipped, so break the
    // carcass table's key instead: a row already holds the next key of its sequence).
    const qint64 proximo = db->selectValue("SELECT ZERVA_PEC.SQ_HISTORICO_ANOMALIA.NEXTVAL FROM DUAL").toLongLong() + 1;
    carcaca(proximo, 1003, "IDA");
    escolhe({"HEM"});
    db->startTransaction();
    EXPECT_THROW(DesclassificacaoLote().InsereAnomalia(100, 7), EDatabaseError);
    db->rollback();
    EXPECT_TRUE(motivosGta(7).isEmpty());
    EXPECT_EQ(carcacas().size(), 1);
}

TEST_F(DesclassificacaoLoteTest, ASecondClerkRecordingMotivesAlreadyRecordedIsToldAndWritesNothing)
{
    // Both clerks were offered HEM and IDA; the first records HEM and commits while the
    // second still has the choice open; the second then confirms HEM and SEM.
    data::Database outro(QStringLiteral("Segundo_Caixa"));
    outro.attach(suite->tdb().openAnotherConnection());
    escolhe({"HEM"});
    escolhe({"HEM", "SEM"}, &outro);
    db->startTransaction();
    DesclassificacaoLote().InsereAnomalia(100, 7);
    db->commit();

    outro.startTransaction();
    try {
        DesclassificacaoLote(outro).InsereAnomalia(100, 7);
        ADD_FAILURE() << "the second clerk's motives were recorded";
    } catch (const EDatabaseError &e) {
        ADD_FAILURE() << "a database error instead of the clerk's message: " << e.message().toStdString();
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("Esta GTA foi desclassificada por outro usuário com algum dos motivos "
                                                 "escolhidos. Nada foi gravado: feche a GTA e abra-a novamente para "
                                                 "ver os motivos registrados."));
    }
    outro.rollback();
    EXPECT_EQ(motivosGta(7), QStringList{"HEM=RX"});
    EXPECT_EQ(carcacas().size(), 3);
    // Different motives are no conflict: the second clerk adds its own.
    escolhe({"SEM"}, &outro);
    outro.startTransaction();
    DesclassificacaoLote(outro).InsereAnomalia(100, 7);
    outro.commit();
    EXPECT_EQ(motivosGta(7), (QStringList{"HEM=RX", "SEM=EX"}));
}

TEST_F(DesclassificacaoLoteTest, ADiaMotiveOfTheGtaBeingWrittenByAnotherClerkRefusesTheLotOnceCommitted)
{
    // The check before the choice saw no DIA motive; another clerk is recording one for a
    // DIA of the GTA, not committed yet, when this clerk's lot motives are written.
    db->execute("INSERT INTO ZERVA_PEC.DIA (ID_DIA, ID_GTA, NUMERO_DIA) VALUES (70, 7, '105510000000017')");
    escolhe({"HEM"});
    OutroBalconista outro(suite->tdb().url(), 7,
                          {QStringLiteral("INSERT INTO %1 (ID_HISTORICO_ANOMALIA_DIA, ID_DIA, RESULTADO_CLASSIFICACAO, "
                                          "MOTIVO_DESCLASSIFICACAO) VALUES (9901, 70, 'EX', 'IDA')")
                               .arg(tabelaPec("HISTORICO_ANOMALIA_DIA"))});
    outro.start();
    outro.gravou.acquire();
    QString recusa;
    db->startTransaction();
    try {
        DesclassificacaoLote().InsereAnomalia(100, 7);
    } catch (const lots::ERecusaDesclassificacao &e) {
        recusa = e.message();
    }
    db->rollback();
    outro.terminou();
    outro.wait();
    EXPECT_TRUE(outro.erro.isEmpty()) << outro.erro.toStdString();
    EXPECT_EQ(outro.viuEspera, usingPostgres()) << "this clerk waited for the other's commit";
    EXPECT_EQ(recusa, kDiasDesclassificados);
    EXPECT_TRUE(motivosGta(7).isEmpty());
    EXPECT_TRUE(carcacas().isEmpty());
}

TEST_F(DesclassificacaoLoteTest, ChecksRefuseWithTheirMessages)
{
    db->execute("INSERT INTO ZERVA_PEC.DIA (ID_DIA, ID_GTA, NUMERO_DIA) VALUES (70, 7, '105510000000017')");
    ScriptedMessages boxes;
    QLineEdit lote;
    // The lot sequence: needed only when the company registers GTAs per lot.
    struct Caso { QVariant parametro; QVariant lote; bool passa; };
    const Caso casos[] = {
        {1, QVariant(), false}, {1.0, 50, true}, {0, QVariant(), true}, {QVariant(), QVariant(), true},
    };
    for (const Caso &c : casos) {
        if (!c.passa)
            boxes.expect(ui::mtError, kSequencia, ui::mbOK, ui::mrOk);
        EXPECT_EQ(lots::VerificaSequenciaLote(c.parametro, c.lote, &lote), c.passa) << c.parametro.toString().toStdString();
    }

    EXPECT_TRUE(lots::VerificaDIAsDesclassificados(7));
    EXPECT_TRUE(lots::VerificaGTADesclassificada(7));
    db->execute("INSERT INTO ZERVA_PEC.HISTORICO_ANOMALIA_DIA (ID_HISTORICO_ANOMALIA_DIA, ID_DIA, "
                "RESULTADO_CLASSIFICACAO, MOTIVO_DESCLASSIFICACAO) VALUES (1, 70, 'EX', 'HEM')");
    boxes.expect(ui::mtError, kDiasDesclassificados, ui::mbOK, ui::mrOk);
    EXPECT_FALSE(lots::VerificaDIAsDesclassificados(7));
    EXPECT_TRUE(lots::VerificaDIAsDesclassificados(8));

    // Only the motive rows count, not the GTA's DESCLASSIFICADO column.
    db->execute("UPDATE ZERVA_PEC.GTA SET DESCLASSIFICADO = 1, MOTIVO_DESCLASSIFICACAO = 'HEM' WHERE ID_GTA = 8");
    EXPECT_TRUE(lots::VerificaGTADesclassificada(8));
    registra(200, 8, {"HEM"});
    boxes.expect(ui::mtError, kGtaDesclassificada, ui::mbOK, ui::mrOk);
    EXPECT_FALSE(lots::VerificaGTADesclassificada(8));
}

} // namespace
} // namespace zerva::test
