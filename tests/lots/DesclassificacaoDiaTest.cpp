// The DIA disqualification blocks on the engine under test: recording the chosen motives
// for a DIA and its slaughter records (result from the purchase order's destination, "EX"
// otherwise, nothing twice), removing them, the motives still offered for a DIA, and that
// each block commits on its own and leaves nothing behind when it fails.
#include <QSet>
#include <gtest/gtest.h>
#include <memory>

#include "tests/support/DataBaseFixture.h"
#include "lots/DesclassificacaoDia.h"
#include "lots/VerificacoesDesclassificacao.h"
#include "tests/lots/DesclassificacaoOutroBalconista.h"
#include "tests/lots/DesclassificacaoTextos.h"
#include "db/U_ZERVA.h"
#include "platform/data/Database.h"
#include "platform/data/Errors.h"
#include "platform/data/Query.h"

namespace zerva::test {
namespace {

namespace dd = lots::desclassificacao_dia;

constexpr qint64 kRecebimento = 301;
constexpr qint64 kDia = 701;        // the DIA under test, slaughtered twice over (two records)
constexpr qint64 kOutroDia = 702;   // a DIA of the same GTA, never touched by the blocks

class DesclassificacaoDiaTest : public DataBaseFixture {
protected:
    void SetUp() override
    {
        DataBaseFixture::SetUp();
        const char *statements[] = {
            "INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO, VISIB_CURRAL, ATIVO) "
            "VALUES ('HEM', 1, 'Hematoma', 1, 1)",
            "INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO, VISIB_CURRAL, ATIVO) "
            "VALUES ('IDA', 2, 'Idade', 1, NULL)",
            "INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO, VISIB_CURRAL, ATIVO) "
            "VALUES ('DOC', 3, 'Documento', 1, 1)",
            "INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO, VISIB_CURRAL, ATIVO) "
            "VALUES ('INA', 4, 'Inativo', 1, 0)",
            "INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO, VISIB_CURRAL, ATIVO) "
            "VALUES ('ESC', 5, 'Escondido', 0, 1)",
            // The order's destination disqualifies HEM with "DS"; it lists IDA without
            // disqualifying; the lot's own destination would give HEM "LT".
            "INSERT INTO ZERVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE) VALUES (1)",
            "INSERT INTO ZERVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE) VALUES (2)",
            "INSERT INTO ZERVA_PEC.DESTINO_ABATE_MOTIVO (ID_DESTINO_ABATE, MOTIVO_DESCLASSIFICACAO, "
            "RESULTADO_CLASSIFICACAO, DESCLASSIFICA) VALUES (1, 'HEM', 'DS', 1)",
            "INSERT INTO ZERVA_PEC.DESTINO_ABATE_MOTIVO (ID_DESTINO_ABATE, MOTIVO_DESCLASSIFICACAO, "
            "RESULTADO_CLASSIFICACAO, DESCLASSIFICA) VALUES (1, 'IDA', 'NX', 0)",
            "INSERT INTO ZERVA_PEC.DESTINO_ABATE_MOTIVO (ID_DESTINO_ABATE, MOTIVO_DESCLASSIFICACAO, "
            "RESULTADO_CLASSIFICACAO, DESCLASSIFICA) VALUES (2, 'HEM', 'LT', 1)",
            "INSERT INTO ZERVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Um')",
            "INSERT INTO ZERVA_MAT.ESTADO (UF, NOME) VALUES ('MT', 'Mato Grosso')",
            "INSERT INTO ZERVA_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (1, 'Cuiabá', 'MT')",
            "INSERT INTO ZERVA_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('78005000', 1)",
            "INSERT INTO ZERVA_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (1001, 'João da Silva')",
            "INSERT INTO ZERVA_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO, CEP, ID_ENTIDADE) "
            "VALUES (501, 'Fazenda Boa Vista', '78005000', 1001)",
            "INSERT INTO ZERVA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO) VALUES (11, 1, 'L1')",
            "INSERT INTO ZERVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_PROPRIEDADE_RURAL, "
            "ID_ENTIDADE_PROPRIETARIO, ID_LINHA_PRODUCAO, ID_DESTINO_ABATE) VALUES (300, 1, 501, 1001, 11, 1)",
            "INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, "
            "ID_ENTIDADE_PROPRIETARIO, ID_PROPRIEDADE_RURAL) VALUES (301, 300, 1001, 501)",
            "INSERT INTO ZERVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA, ID_DESTINO_ABATE) "
            "VALUES (320, 300, 1, SYSDATE, 2)",
            "INSERT INTO ZERVA_PEC.GTA (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO, ESPECIE_ANIMAL, MODELO, "
            "NUMERO_GTA) VALUES (401, 1, 301, 'B', '072006', 123456)",
            "INSERT INTO ZERVA_PEC.DIA (ID_DIA, ID_GTA, NUMERO_DIA, SEXO) VALUES (701, 401, '105000000000001', 'M')",
            "INSERT INTO ZERVA_PEC.DIA (ID_DIA, ID_GTA, NUMERO_DIA, SEXO) VALUES (702, 401, '105000000000002', 'M')",
            "INSERT INTO ZERVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, ID_DIA) VALUES (801, 320, 701)",
            "INSERT INTO ZERVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, ID_DIA) VALUES (802, 320, 701)",
            "INSERT INTO ZERVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, ID_DIA) VALUES (803, 320, 702)",
        };
        for (const char *s : statements)
            db->execute(QString::fromUtf8(s));
    }
    void TearDown() override
    {
        DataBaseFixture::TearDown();
    }

    void escolhe(const QStringList &motivos)
    {
        db::LimpaClausulaIn(dd::kChaveMotivosDia);
        for (const QString &m : motivos)
            db::GravaClausulaIn(dd::kChaveMotivosDia, m);
    }
    void motivoDia(qint64 id, qint64 idDia, const char *motivo, const char *resultado)
    {
        db->execute("INSERT INTO ZERVA_PEC.HISTORICO_ANOMALIA_DIA (ID_HISTORICO_ANOMALIA_DIA, ID_DIA, "
                    "RESULTADO_CLASSIFICACAO, MOTIVO_DESCLASSIFICACAO) VALUES (:I, :D, :R, :M)",
                    {{"I", id}, {"D", idDia}, {"R", QString::fromLatin1(resultado)}, {"M", QString::fromLatin1(motivo)}});
    }
    void motivoCarcaca(qint64 id, qint64 registro, const char *motivo, const char *ponto = "CUR")
    {
        db->execute("INSERT INTO ZERVA_PEC.HISTORICO_ANOMALIA (ID_HISTORICO_ANOMALIA, ID_REGISTRO_ABATE, "
                    "RESULTADO_CLASSIFICACAO, MOTIVO_DESCLASSIFICACAO, PONTO_CONTROLE) VALUES (:I, :R, 'XX', :M, :P)",
                    {{"I", id}, {"R", registro}, {"M", QString::fromLatin1(motivo)}, {"P", QString::fromLatin1(ponto)}});
    }
    // "motive=result" per row, in motive order.
    QStringList motivosDoDia(qint64 idDia)
    {
        QStringList out;
        for (const auto &r : db->select("SELECT MOTIVO_DESCLASSIFICACAO, RESULTADO_CLASSIFICACAO FROM "
                                        "ZERVA_PEC.HISTORICO_ANOMALIA_DIA WHERE ID_DIA = :D ORDER BY 1",
                                        {{"D", idDia}}))
            out << r[0].toString() + QLatin1Char('=') + r[1].toString();
        return out;
    }
    // "motive=result/point" per row, in motive order.
    QStringList motivosDaCarcaca(qint64 registro)
    {
        QStringList out;
        for (const auto &r : db->select("SELECT MOTIVO_DESCLASSIFICACAO, RESULTADO_CLASSIFICACAO, PONTO_CONTROLE FROM "
                                        "ZERVA_PEC.HISTORICO_ANOMALIA WHERE ID_REGISTRO_ABATE = :R ORDER BY 1",
                                        {{"R", registro}}))
            out << r[0].toString() + QLatin1Char('=') + r[1].toString() + QLatin1Char('/') + r[2].toString();
        return out;
    }
    qint64 conta(const char *sql) { return db->selectValue(QString::fromLatin1(sql)).toLongLong(); }
};

TEST_F(DesclassificacaoDiaTest, RecordsEachChosenMotiveOnceForTheDiaAndItsCarcassesWithTheOrdersDestinationResult)
{
    // The DIA already has IDA; its first carcass already has HEM (keys the sequence never
    // reaches here).
    motivoDia(9001, kDia, "IDA", "OLD");
    motivoCarcaca(9001, 801, "HEM");
    escolhe({"HEM", "IDA", "DOC"});
    dd::insereAnomalias(kRecebimento, kDia);

    // HEM: the order's destination (1) gives "DS", not the lot's (2); IDA is listed without
    // disqualifying and DOC not at all: "EX". What was there stays as it was.
    EXPECT_EQ(motivosDoDia(kDia), (QStringList{"DOC=EX", "HEM=DS", "IDA=OLD"}));
    EXPECT_EQ(motivosDaCarcaca(801), (QStringList{"DOC=EX/CUR", "HEM=XX/CUR", "IDA=EX/CUR"}));
    EXPECT_EQ(motivosDaCarcaca(802), (QStringList{"DOC=EX/CUR", "HEM=DS/CUR", "IDA=EX/CUR"}));
    EXPECT_TRUE(motivosDoDia(kOutroDia).isEmpty());
    EXPECT_TRUE(motivosDaCarcaca(803).isEmpty());

    // Every new key comes from its sequence: distinct, and none taken twice.
    EXPECT_EQ(conta("SELECT COUNT(DISTINCT ID_HISTORICO_ANOMALIA_DIA) FROM ZERVA_PEC.HISTORICO_ANOMALIA_DIA"), 3);
    EXPECT_EQ(conta("SELECT COUNT(DISTINCT ID_HISTORICO_ANOMALIA) FROM ZERVA_PEC.HISTORICO_ANOMALIA"), 6);
    const qint64 proximo = conta("SELECT ZERVA_PEC.SQ_HISTORICO_ANOMALIA.NEXTVAL FROM DUAL");
    EXPECT_GT(proximo, conta("SELECT MAX(ID_HISTORICO_ANOMALIA) FROM ZERVA_PEC.HISTORICO_ANOMALIA "
                             "WHERE ID_HISTORICO_ANOMALIA < 9000"));

    // Running it again with the same list records nothing more.
    dd::insereAnomalias(kRecebimento, kDia);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ZERVA_PEC.HISTORICO_ANOMALIA_DIA"), 3);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ZERVA_PEC.HISTORICO_ANOMALIA"), 6);
}

TEST_F(DesclassificacaoDiaTest, ADiaWithoutSlaughterRecordGetsItsMotivesOnlyAndAnEmptyListRecordsNothing)
{
    db->execute("DELETE FROM ZERVA_PEC.REGISTRO_ABATE WHERE ID_DIA = 701");
    escolhe({});
    dd::insereAnomalias(kRecebimento, kDia);
    EXPECT_TRUE(motivosDoDia(kDia).isEmpty());

    escolhe({"HEM"});
    dd::insereAnomalias(kRecebimento, kDia);
    EXPECT_EQ(motivosDoDia(kDia), QStringList{"HEM=DS"});
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ZERVA_PEC.HISTORICO_ANOMALIA"), 0);
}

TEST_F(DesclassificacaoDiaTest, BlocksCommitOnTheirOwnAndAFailingBlockLeavesNothing)
{
    // Committed by the block: a rollback of the caller's transaction keeps the motives.
    escolhe({"HEM"});
    db->startTransaction();
    dd::insereAnomalias(kRecebimento, kDia);
    db->rollback();
    EXPECT_EQ(motivosDoDia(kDia), QStringList{"HEM=DS"});

    db->startTransaction();
    dd::apagaAnomalias(kDia);
    db->rollback();
    EXPECT_TRUE(motivosDoDia(kDia).isEmpty());
    EXPECT_TRUE(motivosDaCarcaca(801).isEmpty());

    // The carcass key the block draws next is taken already: its second insert fails, and
    // the DIA's motive written just before goes with it.
    const qint64 proximo = conta("SELECT ZERVA_PEC.SQ_HISTORICO_ANOMALIA.NEXTVAL FROM DUAL") + 1;
    motivoCarcaca(proximo, 803, "DOC");
    EXPECT_THROW(dd::insereAnomalias(kRecebimento, kDia), EDatabaseError);
    EXPECT_TRUE(motivosDoDia(kDia).isEmpty());
    EXPECT_TRUE(motivosDaCarcaca(801).isEmpty());
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(DesclassificacaoDiaTest, RemovalTakesTheDiasMotivesAndOnlyThoseFromItsCarcasses)
{
    motivoDia(9001, kDia, "HEM", "DS");
    motivoDia(9002, kDia, "IDA", "EX");
    motivoDia(9003, kOutroDia, "HEM", "DS");
    motivoCarcaca(9001, 801, "HEM");
    motivoCarcaca(9002, 801, "DOC", "LOT");   // not a motive of the DIA: stays
    motivoCarcaca(9003, 802, "IDA");
    motivoCarcaca(9004, 803, "HEM");          // the other DIA's carcass: stays

    dd::apagaAnomalias(kDia);
    EXPECT_TRUE(motivosDoDia(kDia).isEmpty());
    EXPECT_EQ(motivosDaCarcaca(801), QStringList{"DOC=XX/LOT"});
    EXPECT_TRUE(motivosDaCarcaca(802).isEmpty());
    EXPECT_EQ(motivosDoDia(kOutroDia), QStringList{"HEM=DS"});
    EXPECT_EQ(motivosDaCarcaca(803), QStringList{"HEM=XX/CUR"});
}

TEST_F(DesclassificacaoDiaTest, ChoiceOffersActiveMotivesOfThePensLessThoseTheDiaHas)
{
    motivoDia(9001, kDia, "HEM", "DS");
    motivoDia(9002, kOutroDia, "IDA", "EX");
    auto oferecidos = [this](qint64 idDia) {
        data::Query q;
        q.setSqlText(dd::escolhaMotivos(idDia));
        q.open();
        EXPECT_EQ(q.field(0).fieldName(), QStringLiteral("Motivo"));
        EXPECT_EQ(q.field(1).fieldName(), QString::fromUtf8("Descrição"));
        QSet<QString> siglas;
        for (q.first(); !q.eof(); q.next())
            siglas << q.field(0).asString();
        return siglas;
    };
    // Inactive (ATIVO 0) and hidden (VISIB_CURRAL 0) never; a null ATIVO counts as active.
    EXPECT_EQ(oferecidos(kDia), (QSet<QString>{"IDA", "DOC"}));
    EXPECT_EQ(oferecidos(kOutroDia), (QSet<QString>{"HEM", "DOC"}));
}

TEST_F(DesclassificacaoDiaTest, AnotherClerksOpenWriteOnTheGtaIsWaitedForAndThenSeen)
{
    // The other clerk holds the GTA with its rows written and not committed when this clerk
    // records HEM for the DIA: recorded once, or refused when the GTA got lot motives.
    struct Caso {
        const char *nome;
        QString escrita;
        QString recusa;
        QStringList motivosDoDia;
        qint64 carcacas;
    };
    const Caso casos[] = {
        {"the same motive for the same DIA",
         QStringLiteral("INSERT INTO %1 (ID_HISTORICO_ANOMALIA_DIA, ID_DIA, RESULTADO_CLASSIFICACAO, "
                        "MOTIVO_DESCLASSIFICACAO) VALUES (9901, 701, 'EX', 'HEM')")
             .arg(desclassificacao::tabelaPec("HISTORICO_ANOMALIA_DIA")),
         QString(), {"HEM=EX"}, 2},
        {"a lot motive for the DIA's GTA",
         QStringLiteral("INSERT INTO %1 (ID_HISTORICO_ANOMALIA_GTA, ID_GTA, RESULTADO_CLASSIFICACAO, "
                        "MOTIVO_DESCLASSIFICACAO) VALUES (9902, 401, 'EX', 'IDA')")
             .arg(desclassificacao::tabelaPec("HISTORICO_ANOMALIA_GTA")),
         desclassificacao::kGtaDesclassificada, {}, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        escolhe({"HEM"});
        desclassificacao::OutroBalconista outro(suite->tdb().url(), 401, {c.escrita});
        outro.start();
        outro.gravou.acquire();
        QString recusa;
        try {
            dd::insereAnomalias(kRecebimento, kDia);
        } catch (const lots::ERecusaDesclassificacao &e) {
            recusa = e.message();
        }
        outro.terminou();
        outro.wait();
        EXPECT_TRUE(outro.erro.isEmpty()) << outro.erro.toStdString();
        EXPECT_EQ(outro.viuEspera, test::usingPostgres()) << "this clerk waited for the other's commit";
        EXPECT_EQ(recusa, c.recusa);
        EXPECT_EQ(motivosDoDia(kDia), c.motivosDoDia);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM ZERVA_PEC.HISTORICO_ANOMALIA"), c.carcacas);
        EXPECT_FALSE(db->inTransaction());
    }
}

} // namespace
} // namespace zerva::test
