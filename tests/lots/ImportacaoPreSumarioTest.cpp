// The pre-summary import on a small purchase order, on the engine under test: where the new
// DIAs go, what the motive headings do, what is skipped, and the closing message.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include "lots/ImportacaoPreSumario.h"
#include "lots/RegistroMotivosDia.h"
#include "tests/support/DataBaseFixture.h"
#include "tests/support/DatabaseSnapshot.h"
#include "tests/support/FaultRetry.h"
#include "db/U_ZERVA.h"
#include "platform/data/ConnectionUrl.h"
#include "platform/data/Database.h"
#include "platform/data/Errors.h"
#include "suite/SuiteRoutines.h"
#include "suite/SuiteSchema.h"
#include "suite/demo/DemoData.h"
#include <gtest/gtest.h>

// Readable failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace zerva::test {
namespace {

using lots::GtaDaImportacao;
using lots::ImportacaoPreSumario;
using lots::ResultadoImportacao;

QString linha(const QString &dia, const char *idade = "24", const char *sexo = "M", const char *data = "15/03/21")
{
    return QStringLiteral("%1  %2    %3   %4  NELORE - MS")
        .arg(dia, -15).arg(QLatin1String(idade), 2).arg(QLatin1String(sexo), 1).arg(QLatin1String(data), 8);
}

QString dia(int n)
{
    return QStringLiteral("1055%1").arg(n, 11, 10, QLatin1Char('0'));
}

// Animal lines of DIAs 1 to n.
QStringList linhas(int n)
{
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l << linha(dia(i));
    return l;
}

// Remembers the DIAs it was asked to record the motives of, and the key list 11 then.
class RegistroVisto : public lots::RegistroMotivosDia {
public:
    void registraMotivosDia(const QVariant &recebimento, const QVariant &idDia) override
    {
        const QVariant motivo = db::dataBase().selectValue(
            QStringLiteral("SELECT CARACTER FROM ZERVA.CLAUSULA_IN WHERE CHAVE = 11"));
        vistos << QStringLiteral("%1:%2:%3").arg(recebimento.toString(), idDia.toString(), motivo.toString());
    }
    QStringList vistos;
};

class ImportacaoPreSumarioTest : public DataBaseFixture {
protected:
    void SetUp() override
    {
        DataBaseFixture::SetUp();
        for (const char *sql : {
                 "INSERT INTO ZERVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'UM')",
                 "INSERT INTO ZERVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'DOIS')",
                 "INSERT INTO ZERVA_PEC.PARAMETROS (CODIGO_EMPRESA, CADASTRAR_GTA_LOTE_ABATE) VALUES (1, 0)",
                 "INSERT INTO ZERVA_PEC.PARAMETROS (CODIGO_EMPRESA, CADASTRAR_GTA_LOTE_ABATE) VALUES (2, 1)",
                 "INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO) VALUES ('SBR', 1, 'SEM BRINCO')",
                 "INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO) VALUES ('LST', 2, 'FORA DA LISTA')",
                 "INSERT INTO ZERVA_PEC.PARAMETROS_SUMARIO (ID_PARAMETROS_SUMARIO, CODIGO_EMPRESA, MOTIVO_SUMARIO_TAG, MOTIVO_SUMARIO_DESCRICAO, MOTIVO_SIGLA_CORVENDA) VALUES (1, 1, 'Animais', 'sem brinco', 'SBR')",
                 "INSERT INTO ZERVA_PEC.PARAMETROS_SUMARIO (ID_PARAMETROS_SUMARIO, CODIGO_EMPRESA, MOTIVO_SUMARIO_TAG, MOTIVO_SUMARIO_DESCRICAO, MOTIVO_SIGLA_CORVENDA) VALUES (2, 1, 'Animais', 'fora da Lista', 'LST')",
                 "INSERT INTO ZERVA_PEC.PARAMETROS_SUMARIO (ID_PARAMETROS_SUMARIO, CODIGO_EMPRESA, MOTIVO_SUMARIO_TAG, MOTIVO_SUMARIO_DESCRICAO, MOTIVO_SIGLA_CORVENDA) VALUES (3, 1, '', 'abatidos', 'LST')",
                 "INSERT INTO ZERVA_PEC.PARAMETROS_SUMARIO (ID_PARAMETROS_SUMARIO, CODIGO_EMPRESA, MOTIVO_SUMARIO_TAG, MOTIVO_SUMARIO_DESCRICAO, MOTIVO_SIGLA_CORVENDA) VALUES (4, 2, 'Animais', 'conformes', 'SBR')",
                 // Order 10 (company 1, GTA per receipt): lots of sequence 1 and 2.
                 "INSERT INTO ZERVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA) VALUES (10, 1)",
                 "INSERT INTO ZERVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA) VALUES (51, 10, 1, '2026-03-10 00:00:00')",
                 "INSERT INTO ZERVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA) VALUES (52, 10, 2, '2026-03-10 00:00:00')",
                 "INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) VALUES (100, 10)",
                 "INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) VALUES (101, 10)",
                 "INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) VALUES (102, 10)",
                 "INSERT INTO ZERVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, QUANTIDADE) VALUES (1000, 100, 2)",
                 "INSERT INTO ZERVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, QUANTIDADE) VALUES (1001, 100, 1)",
                 "INSERT INTO ZERVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, QUANTIDADE) VALUES (1010, 101, 2)",
                 "INSERT INTO ZERVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, QUANTIDADE) VALUES (1020, 102, 2)",
                 // The editor's GTA 700 (lot 2, 3 head, one DIA already); 701 lot 2, 2 head;
                 // 702 lot 1, 2 head: the order of filling is 700, 702, 701.
                 "INSERT INTO ZERVA_PEC.GTA (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO, ID_LOTE_ABATE) VALUES (700, 1, 100, 52)",
                 "INSERT INTO ZERVA_PEC.GTA (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO, ID_LOTE_ABATE) VALUES (701, 1, 101, 52)",
                 "INSERT INTO ZERVA_PEC.GTA (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO, ID_LOTE_ABATE) VALUES (702, 1, 102, 51)",
                 "INSERT INTO ZERVA_PEC.DIA (ID_DIA, ID_GTA, NUMERO_DIA) VALUES (900000, 700, '105599999999999')",
                 // Order 20 (company 1): two lots and a GTA without lot, 2 head.
                 "INSERT INTO ZERVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA) VALUES (20, 1)",
                 "INSERT INTO ZERVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA) VALUES (61, 20, 1, '2026-03-10 00:00:00')",
                 "INSERT INTO ZERVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA) VALUES (62, 20, 2, '2026-03-10 00:00:00')",
                 "INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) VALUES (200, 20)",
                 "INSERT INTO ZERVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, QUANTIDADE) VALUES (2000, 200, 2)",
                 "INSERT INTO ZERVA_PEC.GTA (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO) VALUES (800, 1, 200)",
                 // Order 30 (company 2, GTA per lot): the GTA's pens in lot 71 hold 3 head of 5.
                 "INSERT INTO ZERVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA) VALUES (30, 2)",
                 "INSERT INTO ZERVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA) VALUES (71, 30, 1, '2026-03-10 00:00:00')",
                 "INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) VALUES (300, 30)",
                 "INSERT INTO ZERVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, QUANTIDADE) VALUES (3000, 300, 5)",
                 "INSERT INTO ZERVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, QUANTIDADE) VALUES (1, 71, 3000, 3)",
                 "INSERT INTO ZERVA_PEC.GTA (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO, ID_LOTE_ABATE) VALUES (900, 2, 300, 71)",
                 // Order 40: no slaughter lot.
                 "INSERT INTO ZERVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA) VALUES (40, 1)",
                 "INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) VALUES (400, 40)",
                 "INSERT INTO ZERVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, QUANTIDADE) VALUES (4000, 400, 5)",
                 "INSERT INTO ZERVA_PEC.GTA (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO) VALUES (1000, 1, 400)",
             })
            db->execute(QString::fromUtf8(sql));
    }

    QString arquivo(const QStringList &linhas)
    {
        return arquivoBytes((linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }
    QString arquivoBytes(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("presumario%1.txt").arg(++arquivos));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    ResultadoImportacao importa(int idGta, int ordem, int recebimento, int empresa, const QStringList &linhas)
    {
        ImportacaoPreSumario imp(GtaDaImportacao{idGta, ordem, recebimento, empresa}, &registro);
        return imp.importa(arquivo(linhas));
    }

    // "GTA:DIA[:motive]" of the DIAs of the number range the tests write, by DIA number.
    QStringList dias()
    {
        QStringList r;
        for (const auto &row : db->select(QStringLiteral(
                 "SELECT ID_GTA, NUMERO_DIA, DESCLASSIFICADO, MOTIVO_DESCLASSIFICACAO, SEXO, IDADE_MESES, DATA_NASCIMENTO "
                 "FROM ZERVA_PEC.DIA WHERE NUMERO_DIA <> '105599999999999' ORDER BY NUMERO_DIA")))
            r << QStringLiteral("%1:%2%3").arg(row[0].toString(), row[1].toString().right(2),
                                             row[2].toInt() ? QStringLiteral(":") + row[3].toString() : QString());
        return r;
    }

    QTemporaryDir dir;
    int arquivos = 0;
    RegistroVisto registro;
};

TEST_F(ImportacaoPreSumarioTest, FillsTheEditorsGtaFirstThenTheOthersByLotSequence)
{
    const ResultadoImportacao r = importa(700, 10, 100, 1, linhas(6));
    EXPECT_TRUE(r.sucesso());
    EXPECT_EQ(r.inseridos, 6);
    EXPECT_EQ(r.mensagem(), QStringLiteral("DIA's impotados com sucesso!\r\nImportados: 6. Recusados: 0. Já cadastrados: 0."));
    // 700 had one of its three, so it takes two; then 702 (lot 1), then 701 (lot 2).
    EXPECT_EQ(dias(), (QStringList{"700:01", "700:02", "702:03", "702:04", "701:05", "701:06"}));
    const auto row = db->select(QStringLiteral(
        "SELECT SEXO, IDADE_MESES, DATA_NASCIMENTO, ID_RACA, ID_IDADE FROM ZERVA_PEC.DIA WHERE NUMERO_DIA = :N"),
        {{QStringLiteral("N"), dia(1)}});
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0][0].toString(), QStringLiteral("M"));
    EXPECT_EQ(row[0][1].toDouble(), 24);
    EXPECT_EQ(row[0][2].toDateTime().date(), QDate(2021, 3, 15));
    EXPECT_TRUE(row[0][3].isNull());
    EXPECT_TRUE(row[0][4].isNull());
}

TEST_F(ImportacaoPreSumarioTest, MotiveHeadingsDisqualifyTheAnimalsUnderThem)
{
    const ResultadoImportacao r = importa(700, 10, 100, 1, {
        linha(dia(1)),
        QStringLiteral("  Animais sem brinco  "),
        linha(dia(2)),
        QStringLiteral("ANIMAIS FORA DA LISTA TRACE"),
        linha(dia(3)),
        // Maps to nothing (the empty tag never matches): the motive is reset.
        QStringLiteral("Animais abatidos"),
        linha(dia(4)),
    });
    EXPECT_TRUE(r.sucesso()) << r.mensagem().toStdString();
    EXPECT_EQ(dias(), (QStringList{"700:01", "700:02:SBR", "702:03:LST", "702:04"}));
    const QString id2 = db->selectValue(QStringLiteral("SELECT ID_DIA FROM ZERVA_PEC.DIA WHERE NUMERO_DIA = :N"),
                                              {{QStringLiteral("N"), dia(2)}}).toString();
    const QString id3 = db->selectValue(QStringLiteral("SELECT ID_DIA FROM ZERVA_PEC.DIA WHERE NUMERO_DIA = :N"),
                                              {{QStringLiteral("N"), dia(3)}}).toString();
    // The motives are recorded with the editor's receipt, the key list holding the motive.
    EXPECT_EQ(registro.vistos, (QStringList{"100:" + id2 + ":SBR", "100:" + id3 + ":LST"}));
    // The last heading left key list 11 with one empty entry.
    const auto lista = db->select(QStringLiteral("SELECT CARACTER FROM ZERVA.CLAUSULA_IN WHERE CHAVE = 11"));
    ASSERT_EQ(lista.size(), 1);
    EXPECT_TRUE(lista[0][0].isNull());
}

TEST_F(ImportacaoPreSumarioTest, TheDisqualificationBlockRecordsTheMotivesOfTheAnimalsUnderAHeading)
{
    lots::RegistroMotivosDiaNoBanco noBanco;
    ImportacaoPreSumario imp(GtaDaImportacao{700, 10, 100, 1}, &noBanco);
    const ResultadoImportacao r = imp.importa(arquivo({
        linha(dia(1)), QStringLiteral("Animais sem brinco"), linha(dia(2)), linha(dia(3))}));
    EXPECT_TRUE(r.sucesso()) << r.mensagem().toStdString();
    QStringList historico;
    for (const auto &row : db->select(QStringLiteral(
             "SELECT D.NUMERO_DIA, H.MOTIVO_DESCLASSIFICACAO, H.RESULTADO_CLASSIFICACAO FROM ZERVA_PEC.HISTORICO_ANOMALIA_DIA H "
             "JOIN ZERVA_PEC.DIA D ON D.ID_DIA = H.ID_DIA ORDER BY D.NUMERO_DIA")))
        historico << QStringLiteral("%1:%2:%3").arg(row[0].toString().right(2), row[1].toString(), row[2].toString());
    EXPECT_EQ(historico, (QStringList{"02:SBR:EX", "03:SBR:EX"}));
}

TEST_F(ImportacaoPreSumarioTest, BuscaMotivoSumarioMatchesTagAndDescriptionOfTheCompany)
{
    ImportacaoPreSumario um(GtaDaImportacao{700, 10, 100, 1}, nullptr);
    ImportacaoPreSumario dois(GtaDaImportacao{900, 30, 300, 2}, nullptr);
    EXPECT_EQ(um.buscaMotivoSumario(QStringLiteral("Animais sem Brinco")), QStringLiteral("SBR"));
    EXPECT_EQ(um.buscaMotivoSumario(QStringLiteral("Animais conformes")), QString());
    EXPECT_EQ(dois.buscaMotivoSumario(QStringLiteral("Animais conformes")), QStringLiteral("SBR"));
    EXPECT_EQ(um.buscaMotivoSumario(QStringLiteral("sem brinco")), QString());   // both texts needed
}

TEST_F(ImportacaoPreSumarioTest, TheSameFileTwiceInsertsNothingTheSecondTime)
{
    const QStringList l = linhas(2);
    EXPECT_EQ(importa(700, 10, 100, 1, l).inseridos, 2);
    const ResultadoImportacao segunda = importa(700, 10, 100, 1, l);
    EXPECT_EQ(segunda.inseridos, 0);
    // Nothing went wrong, but nothing was imported either: not the success text.
    EXPECT_TRUE(segunda.sucesso());
    EXPECT_EQ(segunda.mensagem(), QStringLiteral("Nenhum DIA foi importado: os DIA's do arquivo já estão cadastrados.\r\n"
                                                 "Importados: 0. Recusados: 0. Já cadastrados: 2."));
    EXPECT_EQ(dias(), (QStringList{"700:01", "700:02"}));
}

TEST_F(ImportacaoPreSumarioTest, AnimalsBeyondThePlacesAreNamedAndNoGtaOverflows)
{
    const ResultadoImportacao r = importa(700, 10, 100, 1, linhas(9));
    EXPECT_FALSE(r.sucesso());
    EXPECT_EQ(r.inseridos, 6);
    EXPECT_EQ(r.naoColocados, (QStringList{dia(7), dia(8), dia(9)}));
    EXPECT_EQ(r.mensagem(), QStringLiteral("3 DIA's não foram importados porque as GTAs da ordem de compra não têm "
                                           "mais vagas: %1, %2, %3\r\nImportados: 6. Recusados: 3. Já cadastrados: 0.")
                               .arg(dia(7), dia(8), dia(9)));
    for (const auto &row : db->select(QStringLiteral(
             "SELECT G.ID_GTA, COUNT(D.ID_DIA), (SELECT SUM(I.QUANTIDADE) FROM ZERVA_PEC.ITEM_RECEBIMENTO_GADO I "
             "WHERE I.ID_RECEBIMENTO_GADO = G.ID_RECEBIMENTO_GADO) FROM ZERVA_PEC.GTA G JOIN ZERVA_PEC.DIA D ON D.ID_GTA = G.ID_GTA "
             "GROUP BY G.ID_GTA, G.ID_RECEBIMENTO_GADO")))
        EXPECT_EQ(row[1].toInt(), row[2].toInt()) << "GTA " << row[0].toString().toStdString();
}

TEST_F(ImportacaoPreSumarioTest, AGtaWithoutLotListedOncePerLotTakesItsHeadOnce)
{
    const ResultadoImportacao r = importa(800, 20, 200, 1, linhas(4));
    EXPECT_EQ(dias(), (QStringList{"800:01", "800:02"}));
    EXPECT_EQ(r.naoColocados, (QStringList{dia(3), dia(4)}));
}

TEST_F(ImportacaoPreSumarioTest, AGtaPerLotTakesTheHeadOfItsPens)
{
    const ResultadoImportacao r = importa(900, 30, 300, 2, linhas(4));
    EXPECT_EQ(dias(), (QStringList{"900:01", "900:02", "900:03"})) << r.mensagem().toStdString();
    EXPECT_EQ(r.naoColocados, QStringList{dia(4)});
}

TEST_F(ImportacaoPreSumarioTest, AGtaWithoutLotOfACompanyThatRegistersPerLotTakesTheHeadOfAllItsLots)
{
    // Order 50 of company 2: a receipt of 4 head split 2 + 2 over two lots, its GTA without lot.
    for (const char *sql : {
             "INSERT INTO ZERVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA) VALUES (50, 2)",
             "INSERT INTO ZERVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA) VALUES (81, 50, 1, '2026-03-10 00:00:00')",
             "INSERT INTO ZERVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA) VALUES (82, 50, 2, '2026-03-10 00:00:00')",
             "INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) VALUES (500, 50)",
             "INSERT INTO ZERVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, QUANTIDADE) VALUES (5000, 500, 4)",
             "INSERT INTO ZERVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, QUANTIDADE) VALUES (11, 81, 5000, 2)",
             "INSERT INTO ZERVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, QUANTIDADE) VALUES (12, 82, 5000, 2)",
             "INSERT INTO ZERVA_PEC.GTA (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO) VALUES (950, 2, 500)",
         })
        db->execute(QString::fromUtf8(sql));
    const ResultadoImportacao r = importa(950, 50, 500, 2, linhas(5));
    EXPECT_EQ(dias(), (QStringList{"950:01", "950:02", "950:03", "950:04"}));
    EXPECT_EQ(r.naoColocados, QStringList{dia(5)});
}

TEST_F(ImportacaoPreSumarioTest, AClosedGtaTakesNoImport)
{
    db->execute(QStringLiteral("UPDATE ZERVA_PEC.GTA SET FECHADO = 1 WHERE ID_GTA = 702"));
    const ResultadoImportacao r = importa(700, 10, 100, 1, linhas(6));
    EXPECT_EQ(dias(), (QStringList{"700:01", "700:02", "701:03", "701:04"}));
    EXPECT_EQ(r.naoColocados, (QStringList{dia(5), dia(6)}));
}

// The editor's GTA closed or deleted by another clerk after the editor read it: nothing of
// the file is stored, in it or in the order's other GTAs.
TEST_F(ImportacaoPreSumarioTest, TheEditorsGtaClosedOrDeletedMeanwhileTakesNoImport)
{
    const struct {
        const char *caso;
        QStringList comandos;
        QString mensagem;
    } casos[] = {
        {"closed", {QStringLiteral("UPDATE ZERVA_PEC.GTA SET FECHADO = 1 WHERE ID_GTA = 700")},
         QStringLiteral("Nenhum DIA foi importado: esta GTA foi fechada por outro usuário depois que você a abriu.")},
        {"deleted",
         {QStringLiteral("DELETE FROM ZERVA_PEC.DIA WHERE ID_GTA = 700"),
          QStringLiteral("DELETE FROM ZERVA_PEC.GTA WHERE ID_GTA = 700")},
         QStringLiteral("Nenhum DIA foi importado: esta GTA foi excluída por outro usuário depois que você a abriu.")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        for (const QString &comando : c.comandos)
            db->execute(comando);
        const ResultadoImportacao r = importa(700, 10, 100, 1, linhas(2));
        EXPECT_FALSE(r.sucesso());
        EXPECT_EQ(r.mensagem(), c.mensagem);
        EXPECT_TRUE(dias().isEmpty());
    }
}

TEST_F(ImportacaoPreSumarioTest, ALineShiftedOneColumnRightIsRefusedNotStored)
{
    // One blank before it: its trimmed length is still that of an animal line, but every
    // field would be read one place off (a DIA of 14 digits, age 2, no sex, born in 2002).
    const ResultadoImportacao r = importa(700, 10, 100, 1, {linha(dia(1)), QStringLiteral(" ") + linha(dia(2))});
    EXPECT_EQ(dias(), QStringList{"700:01"});
    EXPECT_FALSE(r.sucesso());
    EXPECT_EQ(r.mensagem(), QStringLiteral("Linhas recusadas porque o número do DIA não está nas posições 1 a 15 "
                                           "(linha deslocada): linha 2 (%1)\r\nImportados: 1. Recusados: 1. "
                                           "Já cadastrados: 0.").arg(dia(2)));
}

TEST_F(ImportacaoPreSumarioTest, AFileSavedInTheWindowsCodePageKeepsItsMotives)
{
    db->execute(QString::fromUtf8("INSERT INTO ZERVA_PEC.PARAMETROS_SUMARIO (ID_PARAMETROS_SUMARIO, CODIGO_EMPRESA, "
                                  "MOTIVO_SUMARIO_TAG, MOTIVO_SUMARIO_DESCRICAO, MOTIVO_SIGLA_CORVENDA) "
                                  "VALUES (5, 1, 'Animais', 'com lesão', 'LST')"));
    const QString cabecalho = QStringLiteral("Animais com lesão\r\n");
    const struct {
        const char *codificacao;
        QByteArray bytes;
    } casos[] = {
        {"UTF-8", cabecalho.toUtf8()},
        {"Windows-1252", cabecalho.toLatin1()},
    };
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codificacao);
        ++n;
        ImportacaoPreSumario imp(GtaDaImportacao{700, 10, 100, 1}, &registro);
        imp.importa(arquivoBytes(c.bytes + (linha(dia(n)) + QStringLiteral("\r\n")).toLatin1()));
        EXPECT_EQ(dias().value(n - 1), QStringLiteral("700:0%1:LST").arg(n));
    }
}

// Files whose lines carry quotes, SQL, parameter look-alikes, control characters, bytes that
// are not UTF-8 and very long texts, one file each: the DIAs stored hold exactly what the file
// says (the text bound, never part of a statement), every other animal line is refused with
// its message, and no table but the DIAs changes.
TEST_F(ImportacaoPreSumarioTest, HostileLinesStoreExactlyWhatTheFileSaysOrAreRefused)
{
    db->execute(QStringLiteral("UPDATE ZERVA_PEC.ITEM_RECEBIMENTO_GADO SET QUANTIDADE = 50 WHERE ID_ITEM_RECEBIMENTO_GADO = 1000"));
    const QString boa = linha(dia(1));
    const auto com = [](QString l, int pos, const QString &texto) { return l.replace(pos - 1, texto.size(), texto); };
    const auto utf8 = [](const QStringList &l) { return (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(); };
    struct Caso {
        const char *oQue;
        QByteArray arquivo;
        QStringList gravados;   // "number|sex|motive" of the DIAs it stores
        QString erro;           // the last refusal's message
        int deslocadas;         // lines refused because the number is not at its place
    };
    const Caso casos[] = {
        {"SQL as the number", utf8({linha(QStringLiteral("1055'OR'1'='1'-"))}), {"1055'OR'1'='1'-|M|"}, {}, 0},
        {"the same number again: found by its bound value", utf8({linha(QStringLiteral("1055'OR'1'='1'-"))}), {}, {}, 0},
        {"a parameter look-alike as the number", utf8({linha(QStringLiteral(":NUMERO_DIA:IDG"))}), {":NUMERO_DIA:IDG|M|"}, {}, 0},
        {"a quote as the sex", utf8({linha(dia(1), "24", "'")}), {dia(1) + "|'|"}, {}, 0},
        {"SQL where the breed is", utf8({com(linha(dia(2)), 38, QStringLiteral("'); DROP --"))}), {dia(2) + "|M|"}, {}, 0},
        {"SQL and blanks as the number", utf8({com(boa, 1, QStringLiteral("1'; DROP TABLE "))}), {}, {}, 1},
        {"a quote in the age", utf8({linha(dia(3), "'-")}), {}, QString::fromUtf8("''-' não é um número válido"), 0},
        {"SQL in the date", utf8({linha(dia(4), "24", "M", "';--/*:X")}), {},
         QString::fromUtf8("'';--/*:X' não é uma data válida"), 0},
        {"DEL in the number", utf8({com(linha(dia(5)), 5, QStringLiteral("\x7f"))}), {},
         QString::fromUtf8("O número do DIA '1055[7F]0000000005' tem caracteres de controle (entre colchetes, em "
                           "hexadecimal): o arquivo está danificado."), 0},
        {"a NUL in the number", utf8({com(linha(dia(6)), 5, QString(QChar(0)))}), {}, {}, 1},
        {"an escape first", utf8({QStringLiteral("\x1b") + linha(dia(6))}), {}, {}, 1},
        {"bytes that are not UTF-8: the Windows code page", QByteArray("1055\xc3\x28") + linha(dia(7)).mid(6).toLatin1() + "\r\n",
         {QString::fromLatin1("1055\xc3\x28") + dia(7).mid(6) + "|M|"}, {}, 0},
        {"very long lines", utf8({QString(20000, QLatin1Char('9')), QStringLiteral("Animais ") + QStringLiteral("'; DROP").repeated(2000),
                                  linha(dia(8))}),
         {dia(8) + "|M|"}, {}, 0},
        {"a heading with SQL and a parameter look-alike", utf8({QStringLiteral("Animais sem brinco'; DELETE FROM ZERVA_PEC.DIA; -- :NUMERO_DIA"),
                                                                linha(dia(9))}),
         {dia(9) + "|M|SBR"}, {}, 0},
    };
    const auto todos = [&] {
        QStringList out;
        for (const auto &row : db->select(QStringLiteral("SELECT NUMERO_DIA, SEXO, MOTIVO_DESCLASSIFICACAO FROM ZERVA_PEC.DIA "
                                                         "WHERE NUMERO_DIA <> '105599999999999' ORDER BY ID_DIA")))
            out << row[0].toString() + QLatin1Char('|') + row[1].toString() + QLatin1Char('|') + row[2].toString();
        return out;
    };
    const auto foraDosDias = [](const QString &t, const QSqlRecord &) { return t == QLatin1String("ZERVA_PEC.DIA"); };
    const hostile::DatabaseSnapshot antes = hostile::DatabaseSnapshot::take(db->qt(), foraDosDias);
    QStringList esperados;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.oQue);
        ImportacaoPreSumario imp(GtaDaImportacao{700, 10, 100, 1}, &registro);
        const ResultadoImportacao r = imp.importa(arquivoBytes(c.arquivo));
        esperados << c.gravados;
        EXPECT_EQ(todos(), esperados);
        EXPECT_EQ(r.inseridos, c.gravados.size());
        EXPECT_EQ(r.ultimoErro, c.erro);
        EXPECT_EQ(r.comErro, c.erro.isEmpty() ? 0 : 1);
        EXPECT_EQ(r.chavesDeslocadas.size(), c.deslocadas);
        EXPECT_EQ(r.sucesso(), c.erro.isEmpty() && c.deslocadas == 0);
    }
    EXPECT_EQ(antes.changedTables(hostile::DatabaseSnapshot::take(db->qt(), foraDosDias)), QStringList());
}

TEST_F(ImportacaoPreSumarioTest, ClosingMessageWhenNothingWasImported)
{
    db->execute(QStringLiteral("INSERT INTO ZERVA_PEC.DIA (ID_DIA, ID_GTA, NUMERO_DIA) VALUES (900001, 701, :N)"),
                {{QStringLiteral("N"), dia(1)}});
    const struct {
        const char *caso;
        QStringList linhas;
        bool sucesso;
        QString mensagem;
    } casos[] = {
        {"no animal line", {QStringLiteral("Relação de Animais"), QStringLiteral("Animais conformes")}, false,
         QStringLiteral("Nenhum DIA foi importado: o arquivo não tem linhas de animais.\r\n"
                        "Importados: 0. Recusados: 0. Já cadastrados: 0.")},
        {"empty file", {}, false,
         QStringLiteral("Nenhum DIA foi importado: o arquivo não tem linhas de animais.\r\n"
                        "Importados: 0. Recusados: 0. Já cadastrados: 0.")},
        {"registered already", {linha(dia(1))}, true,
         QStringLiteral("Nenhum DIA foi importado: os DIA's do arquivo já estão cadastrados.\r\n"
                        "Importados: 0. Recusados: 0. Já cadastrados: 1.")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const ResultadoImportacao r = importa(700, 10, 100, 1, c.linhas);
        EXPECT_EQ(r.sucesso(), c.sucesso);
        EXPECT_EQ(r.mensagem(), c.mensagem);
    }
}

// The import with an engine failure at each of its statements in turn (the real motive block
// records the motives). Each DIA is stored with its motives in a transaction of its own: what
// the failure leaves is every DIA of the lines before it (the import stopped) or every DIA but
// the failing line's (the error kept as the line's), each whole; the box names the failure; the
// clerk's second import stores what is missing, once, and no GTA goes over its head.
TEST_F(ImportacaoPreSumarioTest, AnInjectedFailureAtEachStatementLeavesWholeDiasAndTheRetryStoresTheRest)
{
    const QString file = arquivo({linha(dia(1)), QStringLiteral("Animais sem brinco"), linha(dia(2)), linha(dia(3))});
    // "number:motive:motive rows" of every DIA the import writes, when all of it is stored.
    const QStringList todos{"01::0", "02:SBR:1", "03:SBR:1"};
    const auto guardados = [&] {
        QStringList r;
        for (const auto &row : db->select(QStringLiteral(
                 "SELECT D.NUMERO_DIA, D.DESCLASSIFICADO, D.MOTIVO_DESCLASSIFICACAO, "
                 "(SELECT COUNT(*) FROM ZERVA_PEC.HISTORICO_ANOMALIA_DIA H WHERE H.ID_DIA = D.ID_DIA) "
                 "FROM ZERVA_PEC.DIA D WHERE D.NUMERO_DIA <> '105599999999999' ORDER BY D.NUMERO_DIA")))
            r << QStringLiteral("%1:%2:%3").arg(row[0].toString().right(2),
                                              row[1].toInt() ? row[2].toString() : QString(), row[3].toString());
        return r;
    };
    const auto nenhumaGtaAcimaDoTotal = [&] {
        for (const auto &row : db->select(QStringLiteral(
                 "SELECT G.ID_GTA, COUNT(D.ID_DIA), (SELECT SUM(I.QUANTIDADE) FROM ZERVA_PEC.ITEM_RECEBIMENTO_GADO I "
                 "WHERE I.ID_RECEBIMENTO_GADO = G.ID_RECEBIMENTO_GADO) FROM ZERVA_PEC.GTA G "
                 "JOIN ZERVA_PEC.DIA D ON D.ID_GTA = G.ID_GTA GROUP BY G.ID_GTA, G.ID_RECEBIMENTO_GADO")))
            EXPECT_LE(row[1].toInt(), row[2].toInt()) << "GTA " << row[0].toString().toStdString();
    };
    lots::RegistroMotivosDiaNoBanco noBanco;
    ResultadoImportacao r;
    faults::SweepWithRetry sweep;
    sweep.fresh = [&] {
        db->execute(QStringLiteral("DELETE FROM ZERVA_PEC.HISTORICO_ANOMALIA_DIA"));
        db->execute(QStringLiteral("DELETE FROM ZERVA_PEC.DIA WHERE NUMERO_DIA <> '105599999999999'"));
    };
    sweep.drive = [&] {
        r = ResultadoImportacao();
        r = ImportacaoPreSumario(GtaDaImportacao{700, 10, 100, 1}, &noBanco).importa(file);
    };
    sweep.afterFailure = [&](int, const QString &thrown) {
        const QStringList agora = guardados();
        for (const QString &d : agora)
            EXPECT_TRUE(todos.contains(d)) << "a DIA stored in part: " << d.toStdString();
        nenhumaGtaAcimaDoTotal();
        const QString injetada = QStringLiteral("Injected failure of statement");
        if (!thrown.isEmpty()) {
            // Stopped where the failure was: the lines before it are stored.
            EXPECT_TRUE(thrown.startsWith(injetada)) << thrown.toStdString();
            EXPECT_EQ(agora, todos.mid(0, agora.size()));
        } else if (agora.size() < todos.size()) {
            // The failing line is named as the line's error; the others are stored.
            EXPECT_EQ(agora.size(), todos.size() - 1);
            EXPECT_TRUE(r.falhou);
            EXPECT_EQ(r.comErro, 1);
            EXPECT_TRUE(r.mensagem().startsWith(QStringLiteral(
                "Alguns DIA's não foram importados. Por favor verifique se o arquivo está correto.\r\n")));
            // The sequence helper reports any failure of its own as a missing sequence.
            EXPECT_TRUE(r.ultimoErro.startsWith(injetada)
                        || r.ultimoErro == QStringLiteral("Sequence ZERVA_PEC.SQ_DIA não existe!"))
                << r.ultimoErro.toStdString();
        } else {
            // The failure came after the DIA's commit: stored, and said so.
            EXPECT_TRUE(r.sucesso()) << r.mensagem().toStdString();
            EXPECT_EQ(r.inseridos, 3);
        }
    };
    sweep.afterRetry = [&](int) {
        EXPECT_EQ(guardados(), todos);
        nenhumaGtaAcimaDoTotal();
        EXPECT_TRUE(r.sucesso()) << r.mensagem().toStdString();
        EXPECT_TRUE(r.gravadosPorOutro.isEmpty());
    };
    sweep.run();
}

// Cancels before the line given, and remembers the lines it was shown.
class CancelaNaLinha : public lots::AndamentoImportacao {
public:
    explicit CancelaNaLinha(int linha) : m_linha(linha) {}
    bool continua(int linha, int total) override
    {
        vistas << QStringLiteral("%1/%2").arg(linha).arg(total);
        return linha < m_linha;
    }
    QStringList vistas;

private:
    int m_linha;
};

TEST_F(ImportacaoPreSumarioTest, ACancelStopsBeforeTheNextLineAndListsWhatWasStored)
{
    CancelaNaLinha cancela(4);
    ImportacaoPreSumario imp(GtaDaImportacao{700, 10, 100, 1}, &registro);
    const ResultadoImportacao r = imp.importa(
        arquivo({linha(dia(1)), QStringLiteral("Animais sem brinco"), linha(dia(2)), linha(dia(3)), linha(dia(4))}),
        &cancela);
    EXPECT_EQ(cancela.vistas, (QStringList{"1/5", "2/5", "3/5", "4/5"}));
    EXPECT_TRUE(r.cancelado);
    EXPECT_FALSE(r.sucesso());
    EXPECT_EQ(dias(), (QStringList{"700:01", "700:02:SBR"}));
    EXPECT_EQ(registro.vistos.size(), 1);   // the motive of the animal stored under the heading
    EXPECT_EQ(r.mensagem(), QStringLiteral("Importação cancelada. DIA's gravados até o cancelamento: %1, %2\r\n"
                                           "Importados: 2. Recusados: 0. Já cadastrados: 0.").arg(dia(1), dia(2)));
}

TEST_F(ImportacaoPreSumarioTest, AnOrderWithoutSlaughterLotsImportsNothingAndSaysSo)
{
    const ResultadoImportacao r = importa(1000, 40, 400, 1, {linha(dia(1))});
    EXPECT_TRUE(r.semLotes);
    EXPECT_FALSE(r.sucesso());
    EXPECT_EQ(r.mensagem(), QStringLiteral("Nenhum DIA foi importado: a ordem de compra desta GTA não tem lotes de abate."));
    EXPECT_TRUE(dias().isEmpty());
}

TEST_F(ImportacaoPreSumarioTest, AFailingLineIsReportedAndTheOthersStay)
{
    const ResultadoImportacao r = importa(700, 10, 100, 1, {
        linha(dia(1)),
        linha(dia(2), "24", "M", "31/02/21"),
        linha(dia(3), "xx"),
        QStringLiteral("  ") + linha(dia(4)),   // shifted: its DIA number is not at its place
        linha(dia(5)),
        linha(QStringLiteral("105599999999999")),        // registered already: skipped silently
    });
    EXPECT_TRUE(r.falhou);
    // The last error wins; the shifted line is named apart, with its reason.
    EXPECT_EQ(r.mensagem(), QStringLiteral("Alguns DIA's não foram importados. Por favor verifique se o arquivo está "
                                           "correto.\r\n'xx' não é um número válido\r\n"
                                           "Linhas recusadas porque o número do DIA não está nas posições 1 a 15 "
                                           "(linha deslocada): linha 4 (%1)\r\n"
                                           "Importados: 2. Recusados: 3. Já cadastrados: 1.").arg(dia(4)));
    // A failing line uses up a place of the current GTA: 700 had room for two, the first
    // good line took one and the bad date the other, so the next good line goes to 702.
    EXPECT_EQ(dias(), (QStringList{"700:01", "702:05"}));
}

// Another clerk on a connection of its own, in its own thread, working on the same purchase
// order: runs its statements in one write transaction, says so (gravou), and commits once
// this clerk's import waits for one of its locks (PostgreSQL, as the server's lock table
// shows) or at once (SQLite, where the import's next write waits for the commit anyway).
class OutroBalconista : public QThread {
public:
    OutroBalconista(QString url, QStringList comandos) : m_url(std::move(url)), m_comandos(std::move(comandos)) {}
    ~OutroBalconista() override { wait(); }
    QSemaphore gravou;   // released once the statements ran, not yet committed
    QString erro;        // read after wait()

protected:
    void run() override
    {
        const QString nome = QStringLiteral("outro_balconista_importacao");
        {
            QSqlQuery q(data::openQtConnection(m_url, nome));
            const auto exec = [&](const QString &sql) {
                if (!q.exec(sql) && erro.isEmpty())
                    erro = q.lastError().text();
            };
            const bool pg = usingPostgres();
            exec(pg ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
            for (const QString &comando : m_comandos)
                exec(comando);
            gravou.release();
            // Bounded only so that an import that never waits fails the test instead of hanging it.
            const QDeadlineTimer limite(60000);
            bool esperado = !pg;
            while (!esperado && !limite.hasExpired()) {
                exec(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted"));
                esperado = q.next() && q.value(0).toInt() > 0;
                QThread::yieldCurrentThread();
            }
            if (!esperado && erro.isEmpty())
                erro = QStringLiteral("the import never waited for this clerk's rows");
            exec(QStringLiteral("COMMIT"));
        }
        QSqlDatabase::removeDatabase(nome);
    }

private:
    QString m_url;
    QStringList m_comandos;
};

// Starts the other clerk once the import has read its candidate GTAs, before its first line.
class OutroNaPrimeiraLinha : public lots::AndamentoImportacao {
public:
    explicit OutroNaPrimeiraLinha(OutroBalconista &outro) : m_outro(outro) {}
    bool continua(int linha, int) override
    {
        if (linha == 1) {
            m_outro.start();
            m_outro.gravou.acquire();
        }
        return true;
    }

private:
    OutroBalconista &m_outro;
};

// A table of the engine, spelled as the other clerk's raw connection needs it.
QString tabela(const char *nome)
{
    const QString n = QString::fromLatin1(nome);
    return usingPostgres() ? QStringLiteral("zerva_pec.") + n.toLower() : QStringLiteral("ZERVA_PEC__") + n;
}

QString insereDia(int idDia, int idGta, const QString &numero)
{
    return QStringLiteral("INSERT INTO %1 (ID_DIA, ID_GTA, NUMERO_DIA) VALUES (%2, %3, '%4')")
        .arg(tabela("DIA")).arg(idDia).arg(idGta).arg(numero);
}

// The GTAs' room and state are read again, with the GTA's row locked, in the transaction that
// stores each line: what another clerk does to the order's GTAs while this import runs
// (another import filling a GTA, a closing, a deletion, the same DIA number stored) leaves no
// GTA over its head, no DIA in a closed GTA, no DIA twice, and is named in the closing box.
TEST_F(ImportacaoPreSumarioTest, AnotherClerkOnTheSameOrderWhileTheImportRuns)
{
    const QString vagas = QStringLiteral("2 DIA's não foram importados porque as GTAs da ordem de compra não têm "
                                         "mais vagas: %1, %2\r\n").arg(dia(5), dia(6));
    const QString indisponivel = QStringLiteral("GTAs fechadas ou excluídas por outro usuário durante a importação, "
                                                "que não receberam mais DIA's: %1\r\n");
    const QString contagem = QStringLiteral("Importados: 4. Recusados: 2. Já cadastrados: 0.");
    const struct {
        const char *caso;
        QStringList comandos;
        QStringList dias;
        QString mensagem;
        bool soPostgres;
    } casos[] = {
        // 700 had room for two: the other's two DIAs fill it, so this import starts at 702.
        {"another import fills the editor's GTA",
         {QStringLiteral("UPDATE %1 SET FECHADO = 0 WHERE ID_GTA = 700").arg(tabela("GTA")),
          insereDia(910001, 700, dia(7)), insereDia(910002, 700, dia(8))},
         {"702:01", "702:02", "701:03", "701:04", "700:07", "700:08"},
         vagas + contagem, false},
        {"the next GTA closed",
         {QStringLiteral("UPDATE %1 SET FECHADO = 1 WHERE ID_GTA = 702").arg(tabela("GTA"))},
         {"700:01", "700:02", "701:03", "701:04"},
         vagas + indisponivel.arg(QStringLiteral("702 (fechada)")) + contagem, false},
        {"the next GTA deleted",
         {QStringLiteral("DELETE FROM %1 WHERE ID_GTA = 702").arg(tabela("GTA"))},
         {"700:01", "700:02", "701:03", "701:04"},
         vagas + indisponivel.arg(QStringLiteral("702 (excluída)")) + contagem, false},
        // The number's unique index holds this clerk's write until the other commits, then
        // refuses it. (SQLite has one writer: the other's commit comes before this clerk's
        // first check, which then skips the number as registered.)
        {"the same DIA number stored in another GTA",
         {insereDia(910001, 701, dia(1))},
         {"701:01", "700:02", "700:03", "702:04", "702:05", "701:06"},
         QStringLiteral("DIA's impotados com sucesso!\r\nDIA's gravados por outro usuário durante a importação, "
                        "não importados de novo: %1\r\nImportados: 5. Recusados: 0. Já cadastrados: 1.").arg(dia(1)),
         true},
    };
    const QString apaga = QStringLiteral("DELETE FROM ZERVA_PEC.DIA WHERE NUMERO_DIA <> '105599999999999'");
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.soPostgres && !usingPostgres())
            continue;
        OutroBalconista outro(suite->tdb().url(), c.comandos);
        OutroNaPrimeiraLinha andamento(outro);
        ImportacaoPreSumario imp(GtaDaImportacao{700, 10, 100, 1}, &registro);
        const ResultadoImportacao r = imp.importa(arquivo(linhas(6)), &andamento);
        outro.wait();
        EXPECT_TRUE(outro.erro.isEmpty()) << outro.erro.toStdString();
        EXPECT_EQ(r.mensagem(), c.mensagem);
        QStringList esperados = c.dias;
        std::sort(esperados.begin(), esperados.end(), [](const QString &a, const QString &b) {
            return a.mid(4) < b.mid(4);
        });
        EXPECT_EQ(dias(), esperados);
        db->execute(apaga);
        db->execute(QStringLiteral("UPDATE ZERVA_PEC.GTA SET FECHADO = 0"));
        if (db->selectValue(QStringLiteral("SELECT COUNT(1) FROM ZERVA_PEC.GTA WHERE ID_GTA = 702")).toInt() == 0)
            db->execute(QStringLiteral("INSERT INTO ZERVA_PEC.GTA (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO, "
                                       "ID_LOTE_ABATE) VALUES (702, 1, 102, 51)"));
    }
}

// Records the motives through the module's block after looking, from another clerk's
// connection, whether the DIA is stored yet; or fails as a refused recording does.
class RegistroNaGravacaoDoDia : public lots::RegistroMotivosDia {
public:
    RegistroNaGravacaoDoDia(QSqlDatabase outro, bool falha) : m_outro(std::move(outro)), m_falha(falha) {}
    void registraMotivosDia(const QVariant &recebimento, const QVariant &idDia) override
    {
        QSqlQuery q(m_outro);
        if (q.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID_DIA = %2").arg(tabela("DIA")).arg(idDia.toLongLong()))
            && q.next())
            diaVistoPorOutro << q.value(0).toInt();
        if (m_falha)
            throw Exception(QStringLiteral("motivos recusados"));
        lots::RegistroMotivosDiaNoBanco().registraMotivosDia(recebimento, idDia);
    }
    QList<int> diaVistoPorOutro;

private:
    QSqlDatabase m_outro;
    bool m_falha;
};

// A disqualified DIA and its motives are stored in one transaction: nobody sees the DIA
// before its motives are recorded, so a program that dies in between leaves neither. When
// the motives cannot be recorded, neither is the DIA: the line is refused with the reason,
// and a later import stores both.
TEST_F(ImportacaoPreSumarioTest, ADisqualifiedDiaIsStoredWithItsMotivesOrItsMotivesFailureIsReported)
{
    const QStringList arquivoComMotivo{QStringLiteral("Animais sem brinco"), linha(dia(1)), linha(dia(2))};
    const struct {
        const char *caso;
        bool falha;
        QStringList dias;
        QStringList motivos;
        QString mensagem;
    } casos[] = {
        {"motives recorded", false, {"700:01:SBR", "700:02:SBR"}, {"01:SBR", "02:SBR"},
         QStringLiteral("DIA's impotados com sucesso!\r\nImportados: 2. Recusados: 0. Já cadastrados: 0.")},
        {"motives refused", true, {}, {},
         QStringLiteral("Alguns DIA's não foram importados. Por favor verifique se o arquivo está correto.\r\n"
                        "motivos recusados\r\nImportados: 0. Recusados: 2. Já cadastrados: 0.")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        RegistroNaGravacaoDoDia registroOlhando(suite->another(), c.falha);
        ImportacaoPreSumario imp(GtaDaImportacao{700, 10, 100, 1}, &registroOlhando);
        const ResultadoImportacao r = imp.importa(arquivo(arquivoComMotivo));
        EXPECT_EQ(r.mensagem(), c.mensagem);
        EXPECT_EQ(registroOlhando.diaVistoPorOutro, (QList<int>{0, 0})) << "a DIA was stored before its motives";
        EXPECT_EQ(dias(), c.dias);
        QStringList motivos;
        for (const auto &row : db->select(QStringLiteral(
                 "SELECT D.NUMERO_DIA, H.MOTIVO_DESCLASSIFICACAO FROM ZERVA_PEC.HISTORICO_ANOMALIA_DIA H "
                 "JOIN ZERVA_PEC.DIA D ON D.ID_DIA = H.ID_DIA ORDER BY D.NUMERO_DIA")))
            motivos << row[0].toString().right(2) + QLatin1Char(':') + row[1].toString();
        EXPECT_EQ(motivos, c.motivos);
        db->execute(QStringLiteral("DELETE FROM ZERVA_PEC.HISTORICO_ANOMALIA_DIA"));
        db->execute(QStringLiteral("DELETE FROM ZERVA_PEC.DIA WHERE NUMERO_DIA <> '105599999999999'"));
    }
}

} // namespace
} // namespace zerva::test

namespace zerva::test {
namespace {

// The sample pre-summary (the converter's text of the sample PDF) on the same order.
TEST_F(ImportacaoPreSumarioTest, TheSamplePreSummary)
{
    ImportacaoPreSumario imp(GtaDaImportacao{700, 10, 100, 1}, &registro);
    const ResultadoImportacao r = imp.importa(QStringLiteral(FIXTURES_DIR "/presumario.txt"));
    // Under "Animais conformes" (no motive) three animals, under "sem brinco" one and the one
    // whose leading blanks break its fields, under "fora da Lista" one, a duplicate (skipped),
    // a bad date, a line of another length (ignored) and one more that finds no place left.
    EXPECT_EQ(dias(), (QStringList{"700:11", "700:29", "702:37", "702:45:SBR", "701:61:LST"}));
    EXPECT_EQ(r.mensagem(), QStringLiteral("Alguns DIA's não foram importados. Por favor verifique se o arquivo está "
                                           "correto.\r\n'31/02/24' não é uma data válida\r\n"
                                           "Linhas recusadas porque o número do DIA não está nas posições 1 a 15 "
                                           "(linha deslocada): linha 10 (105509000000053)\r\n1 DIA's não foram importados "
                                           "porque as GTAs da ordem de compra não têm mais vagas: 105509000000094\r\n"
                                           "Importados: 5. Recusados: 3. Já cadastrados: 1."));
}

} // namespace
} // namespace zerva::test

namespace zerva::test {
namespace {

// The demo database, where the sample pre-summary is meant to be tried.
class ImportacaoPreSumarioDemo : public DataBaseFixture {
protected:
    void SetUp() override
    {
        DataBaseFixture::SetUp();
        suite::seedDemo(*db);
    }
};

TEST_F(ImportacaoPreSumarioDemo, TheSampleOnTheDemoReceipt)
{
    // Company 1, tomorrow: Ana Cláudia Martins's receipt, a GTA of 20 head without DIAs.
    const auto gtas = db->select(QStringLiteral(
        "SELECT G.ID_GTA, R.ID_ORDEM_COMPRA_GADO, R.ID_RECEBIMENTO_GADO FROM ZERVA_PEC.GTA G "
        "JOIN ZERVA_PEC.RECEBIMENTO_GADO R ON R.ID_RECEBIMENTO_GADO = G.ID_RECEBIMENTO_GADO "
        "JOIN ZERVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE_PROPRIETARIO "
        "WHERE G.CODIGO_EMPRESA = 1 AND E.NOME = :NOME"),
        {{QStringLiteral("NOME"), QStringLiteral("Ana Cláudia Martins")}});
    ASSERT_EQ(gtas.size(), 1);
    const QVariant gta = gtas[0][0];
    ImportacaoPreSumario imp(GtaDaImportacao{gta, gtas[0][1], gtas[0][2], 1}, nullptr);
    const ResultadoImportacao r = imp.importa(QStringLiteral(FIXTURES_DIR "/presumario.txt"));
    EXPECT_EQ(r.inseridos, 6);
    EXPECT_TRUE(r.falhou);
    EXPECT_TRUE(r.naoColocados.isEmpty());
    QStringList motivos;
    for (const auto &row : db->select(QStringLiteral("SELECT NVL(MOTIVO_DESCLASSIFICACAO, '-') FROM ZERVA_PEC.DIA "
                                                    "WHERE ID_GTA = :G ORDER BY NUMERO_DIA"), {{QStringLiteral("G"), gta}}))
        motivos << row[0].toString();
    EXPECT_EQ(motivos, (QStringList{"-", "-", "-", "SBR", "LST", "LST"}));
}

} // namespace
} // namespace zerva::test
