// The module's own statements about the suite's routines and sequences, in Oracle's words,
// run through the data layer on the engine under test.
#include "tests/suite/SuiteTestSupport.h"
#include "platform/data/Database.h"

namespace zerva::test {
namespace {

// Each test gets a new database built to the latest schema, two companies, and the chain from
// state down to GTA 7000 on receipt 100. The rows go in in link order, parents first. Routines are
// installed before the data layer is created and attached to the test database's connection.
class SuiteStatements : public ::testing::Test {
protected:
    void SetUp() override
    {
        suite::installRoutines();
        database = std::make_unique<data::Database>(QStringLiteral("Suite_Statements_Test"));
        database->attach(tdb.connectionName());
        suite::createOrUpgrade(*database);
        for (const char *sql : {
                 "INSERT INTO ZERVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'FRIGORÍFICO UM')",
                 "INSERT INTO ZERVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'FRIGORÍFICO DOIS')",
                 "INSERT INTO ZERVA_MAT.ESTADO (UF, NOME) VALUES ('SP', 'SÃO PAULO')",
                 "INSERT INTO ZERVA_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (1, 'CAMPINAS', 'SP')",
                 "INSERT INTO ZERVA_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('13000000', 1)",
                 "INSERT INTO ZERVA_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (1, 'JOÃO')",
                 "INSERT INTO ZERVA_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO, CEP) VALUES (1, 'FAZENDA', '13000000')",
                 "INSERT INTO ZERVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_PROPRIEDADE_RURAL, ID_ENTIDADE_PROPRIETARIO) VALUES (10, 1, 1, 1)",
                 "INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, ID_ENTIDADE_PROPRIETARIO) VALUES (100, 10, 1)",
                 "INSERT INTO ZERVA_PEC.GTA (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO, NUMERO_GTA) VALUES (7000, 1, 100, 1)",
             })
            database->execute(QString::fromUtf8(sql));
    }
    // Releases the data layer at the end of each test, so the next test gets a new one.
    void TearDown() override { database.reset(); }

    TestDatabase tdb;
    std::unique_ptr<data::Database> database;
};

TEST_F(SuiteStatements, CompanyAndPermissionsAsTheScreensAskForThem)
{
    database->execute(QStringLiteral("BEGIN ZERVA.SET_NLS_PARAMETERS; END;"));
    // The value is bound as a double, 12.0, and read back as the whole number 12.
    database->execute(QStringLiteral("BEGIN ZERVA.PKG_ZERVA.SET_EMPRESA(:empresa); END;"), {{QStringLiteral("EMPRESA"), 12.0}});
    EXPECT_EQ(database->selectValue(QStringLiteral("select ZERVA.PKG_ZERVA.Get_Empresa EMPRESA from dual")).toLongLong(), 12);

    // NVL turns a missing permission into 0, so with no screen set all three columns read 0.
    const QString perms = QStringLiteral(
        "SELECT NVL(zerva.pkg_zerva.get_NO_INSERT,0) NO_INSERT, NVL(zerva.pkg_zerva.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(zerva.pkg_zerva.get_NO_DELETE,0) NO_DELETE from DUAL");
    auto rows = database->select(perms);
    ASSERT_EQ(rows.size(), 1);
    for (const QVariant &v : rows.first())
        EXPECT_EQ(v.toInt(), 0);
    // The connection's user name, which keys the permission and company rows below.
    const QString user = database->selectValue(QStringLiteral("select user \"USER\" from dual")).toString();
    database->execute(QStringLiteral("INSERT INTO ZERVA.PERMISSAO_TELA (USUARIO, TELA, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES (:U, 7386, 0, 1, 1)"),
                      {{QStringLiteral("U"), user}});
    // Selecting screen 7386 makes the getters read the row just written: insert allowed, update
    // and delete not, giving 0, 1, 1.
    database->execute(QStringLiteral("BEGIN ZERVA.PKG_ZERVA.SET_TELA(7386); END;"));
    rows = database->select(perms);
    EXPECT_EQ(rows.first().at(0).toInt(), 0);
    EXPECT_EQ(rows.first().at(1).toInt(), 1);
    EXPECT_EQ(rows.first().at(2).toInt(), 1);

    const QString companies = QStringLiteral(
        "select /*PRG# 7386*/ * from(select codigo_empresa,\n"
        "       to_char(codigo_empresa,'09')||' - '||razao_social razao_social\n"
        "from zerva_fis.empresa\n"
        "where ZERVA.PERMISSAO_EMPRESA( empresa.codigo_empresa) = 1\n"
        ")order by razao_social");
    // With no USUARIO_EMPRESA row for the user, both companies pass PERMISSAO_EMPRESA.
    EXPECT_EQ(database->select(companies).size(), 2);
    database->execute(QStringLiteral("INSERT INTO ZERVA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES (:U, 2)"),
                      {{QStringLiteral("U"), user}});
    // Once the user has a row for company 2, only that company passes.
    rows = database->select(companies);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().at(0).toLongLong(), 2);
}

TEST_F(SuiteStatements, ErrorTextForTheErrorDialog)
{
    const QString sql = QStringLiteral("select zerva.pkg_erro.mensagem_erro(:1) mensagem from dual");
    // Text that does not match a known database error comes back unchanged.
    EXPECT_EQ(database->selectValue(sql, {{QStringLiteral("1"), QStringLiteral("qualquer coisa")}}).toString(),
              QStringLiteral("qualquer coisa"));
    QString technical;
    // The first DIA with this number is stored, so the next insert is a duplicate.
    database->execute(QStringLiteral("INSERT INTO ZERVA_PEC.DIA (ID_DIA, ID_GTA, NUMERO_DIA) VALUES (1, 7000, '076000000000001')"));
    try {
        database->execute(QStringLiteral("INSERT INTO /*PRG# 7387*/ ZERVA_PEC.DIA (ID_DIA, ID_GTA, NUMERO_DIA) VALUES (2, 7000, :N)"),
                          {{QStringLiteral("N"), QStringLiteral("076000000000001")}});
        ADD_FAILURE() << "a second DIA with the same number was stored";
    } catch (const EDatabaseError &e) {
        technical = e.message();
    }
    // The captured technical message maps to the DIA duplicate text the dialog shows.
    EXPECT_EQ(database->selectValue(sql, {{QStringLiteral("1"), technical}}).toString(),
              QStringLiteral("Já existe este Documento de Identificação Animal !"))
        << technical.toStdString();
}

TEST_F(SuiteStatements, ClosingBlocksAndSequences)
{
    const QString close = QStringLiteral(" begin\n  zerva_pec.pkg_gta.fechar_gta(:id_gta); \n  commit ;\n end;");
    const QString reopen = QStringLiteral(" begin\n  zerva_pec.pkg_gta.reabrir_gta(:id_gta); \n  commit ;\n end;");
    // Closing sets FECHADO to 1; the id may be bound as a double here and as an integer below.
    database->execute(close, {{QStringLiteral("ID_GTA"), 7000.0}});
    EXPECT_EQ(database->selectValue(QStringLiteral("SELECT FECHADO FROM ZERVA_PEC.GTA WHERE ID_GTA = 7000")).toInt(), 1);
    try {
        // Closing a GTA that is already closed is refused with the routine's own message.
        database->execute(close, {{QStringLiteral("ID_GTA"), 7000}});
        ADD_FAILURE() << "closed twice";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("A GTA já está fechada!"));
    }
    // Reopening sets FECHADO back to 0.
    database->execute(reopen, {{QStringLiteral("ID_GTA"), 7000}});
    EXPECT_EQ(database->selectValue(QStringLiteral("SELECT FECHADO FROM ZERVA_PEC.GTA WHERE ID_GTA = 7000")).toInt(), 0);

    const qint64 a = database->selectValue(QStringLiteral("SELECT ZERVA_PEC.SQ_GTA.NEXTVAL SEQUENCIAL FROM DUAL")).toLongLong();
    const qint64 b = database->selectValue(QStringLiteral("SELECT ZERVA_PEC.SQ_GTA.NEXTVAL SEQUENCIAL FROM DUAL")).toLongLong();
    // Two NEXTVAL calls in a row must give consecutive values.
    EXPECT_EQ(b, a + 1);
    // The other sequences only need to return a positive value.
    for (const char *seq : {"ZERVA_PEC.SQ_DIA", "ZERVA_PEC.SQ_HISTORICO_ANOMALIA", "ZERVA_PEC.SQ_HISTORICO_ANOMALIA_GTA",
                            "ZERVA_PEC.SQ_HISTORICO_ANOMALIA_DIA"})
        EXPECT_GT(database->selectValue(QStringLiteral("SELECT %1.NEXTVAL SEQUENCIAL FROM DUAL").arg(QString::fromLatin1(seq))).toLongLong(), 0)
            << seq;
}

TEST_F(SuiteStatements, RoutineTextsInsideTheScreensExpressions)
{
    // Lots 500 (sequence 4) and 501 (sequence 2) both belong to order 10 and to item 1000 of
    // receipt 100; GTA 7001 is tied to lot 500, and GTA 7000 to no lot. The same bind map goes
    // with every statement; only the lot rows use :D.
    for (const char *sql : {
             "INSERT INTO ZERVA_PEC.ESPECIE_GADO (ID_ESPECIE_GADO, DESCRICAO) VALUES (1, 'BOI')",
             "INSERT INTO ZERVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, ID_ESPECIE_GADO, QUANTIDADE) VALUES (1000, 100, 1, 3)",
             "INSERT INTO ZERVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA) VALUES (500, 10, 4, :D)",
             "INSERT INTO ZERVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA) VALUES (501, 10, 2, :D)",
             "INSERT INTO ZERVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, QUANTIDADE) VALUES (1, 500, 1000, 2)",
             "INSERT INTO ZERVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, QUANTIDADE) VALUES (2, 501, 1000, 1)",
             "INSERT INTO ZERVA_PEC.GTA (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO, NUMERO_GTA, ID_LOTE_ABATE) VALUES (7001, 1, 100, 2, 500)",
             "INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, DESCRICAO) VALUES ('HEM', 'HEMATOMA')",
             "INSERT INTO ZERVA_PEC.DIA (ID_DIA, ID_GTA, NUMERO_DIA) VALUES (1, 7000, '076000000000001')",
             "INSERT INTO ZERVA_PEC.HISTORICO_ANOMALIA_DIA (ID_HISTORICO_ANOMALIA_DIA, ID_DIA, RESULTADO_CLASSIFICACAO, MOTIVO_DESCLASSIFICACAO) VALUES (1, 1, 'EX', 'HEM')",
         })
        database->execute(QString::fromUtf8(sql), {{QStringLiteral("D"), QDate(2026, 1, 10)}});
    // The browser's lot sequence: the GTA's own lot, else the receipt's lots as text.
    const auto seq = database->select(QStringLiteral(
        "SELECT G.ID_GTA, DECODE(G.ID_LOTE_ABATE, NULL, ZERVA_PEC.PKG_GTA.CONCATENA_SEQUENCIA_LOTE(G.ID_RECEBIMENTO_GADO), LA.SEQUENCIA) SEQUENCIA,"
        "       substr(ZERVA_PEC.PKG_ITEM_RECEBIMENTO_GADO.ESPECIE_GADO_RECEBIMENTO(G.ID_RECEBIMENTO_GADO, G.ID_LOTE_ABATE), 1, 100) ESPECIE"
        "  FROM ZERVA_PEC.GTA G LEFT JOIN ZERVA_PEC.LOTE_ABATE LA ON G.ID_LOTE_ABATE = LA.ID_LOTE_ABATE"
        " ORDER BY G.ID_GTA"));
    ASSERT_EQ(seq.size(), 2);
    // GTA 7000 has no lot, so DECODE takes the receipt's lots as text: sequences 2 and 4 read "2,
    // 4".
    EXPECT_EQ(seq[0][1].toString(), QStringLiteral("2, 4"));
    // GTA 7001 takes its own lot's sequence, 4.
    EXPECT_EQ(seq[1][1].toString(), QStringLiteral("4"));
    // Both GTAs reach species BOI through item 1000 of receipt 100.
    EXPECT_EQ(seq[0][2].toString(), QStringLiteral("BOI"));
    EXPECT_EQ(seq[1][2].toString(), QStringLiteral("BOI"));
    // The DIA list's and the listing's motive texts.
    const auto dia = database->select(QStringLiteral(
        "SELECT substr( zerva_pec.pkg_historico_anomalia_dia.concatena_anomalias_dia(d.id_dia),1,70) MOTIVOS_DESCLAS,"
        "       ZERVA_PEC.PKG_GTA.CONCATENA_MOTIVOS_DESCLAS (d.id_dia ) MOTIVO_DESCLASSIFICACAO"
        "  FROM ZERVA_PEC.DIA D WHERE D.ID_GTA = :GTA"),
        {{QStringLiteral("GTA"), 7000}});
    ASSERT_EQ(dia.size(), 1);
    // One routine gives only the motive's sigla; the other joins sigla and description as "HEM -
    // HEMATOMA".
    EXPECT_EQ(dia[0][0].toString(), QStringLiteral("HEM"));
    EXPECT_EQ(dia[0][1].toString(), QStringLiteral("HEM - HEMATOMA"));
}

TEST_F(SuiteStatements, AccountingInconsistencyBlocks)
{
    // With no accounting data seeded, the block runs and the inconsistency list stays empty.
    database->execute(QStringLiteral("BEGIN  ZERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
    EXPECT_TRUE(database->select(QStringLiteral(
                    "select i.*,\n       substr(i.descricao_erro, 1, 250) descricao\n  from zerva_fis.inconsistencia_contabilizacao i\norder by i.data,\n         i.especie"))
                    .isEmpty());
    // The clearing block must run without error; nothing is asserted after it.
    database->execute(QStringLiteral("BEGIN  ZERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE ZERVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
}

TEST_F(SuiteStatements, SessionParametersAreReadAndConsumed)
{
    database->execute(QStringLiteral("INSERT INTO ZERVA.ZERVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*LANGUAGE', '2', 1)"));
    QStringList cols;
    // The third argument receives the column names of the result.
    const auto rows = database->select(QStringLiteral("select * from zerva.zerva_session where name like '*BDE*%' order by n_value"), {}, &cols);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(cols.contains(QStringLiteral("NAME")));
    EXPECT_TRUE(cols.contains(QStringLiteral("C_VALUE")));
    // execute returns the number of rows deleted: the one row inserted above.
    EXPECT_EQ(database->execute(QStringLiteral("delete zerva.zerva_session where name like '*BDE*%'")), 1);
    EXPECT_TRUE(database->select(QStringLiteral("select * from zerva.zerva_session")).isEmpty());
}

} // namespace
} // namespace zerva::test
