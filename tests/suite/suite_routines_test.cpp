// The suite's routines give the same answers on every engine.
#include "tests/suite/SuiteTestSupport.h"
#include "platform/data/SqlTranslator.h"

namespace zerva::test {
namespace {

// Maps an Oracle table or routine name to the engine's own name through engineName:
// "ZERVA_PEC.GTA" becomes "zerva_pec.gta" on Postgres and "ZERVA_PEC__GTA" otherwise, and a
// three-part routine such as "ZERVA_PEC.PKG_GTA.FECHAR_GTA" becomes
// "zerva_pec.pkg_gta__fechar_gta" or "ZERVA_PEC__PKG_GTA__FECHAR_GTA".
QString T(const char *oracle) { return engineName(QString::fromLatin1(oracle)); }

// Fixture whose SetUp seeds a small graph of cattle receipts, slaughter lots, GTAs, DIAs and
// anomaly history through s before each test. Every expected value in the tests below is derived
// from these rows.
class SuiteRoutines : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSqlDatabase db = s.db();
        // Builds one INSERT with as many "?" marks as there are values and binds them in order; a
        // failed insert is reported by mustRun but SetUp goes on with the rest.
        auto ins = [&](const char *table, const QString &cols, const QVariantList &values) {
            QStringList marks;
            for (int i = 0; i < values.size(); ++i)
                marks << QStringLiteral("?");
            mustRun(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(T(table), cols, marks.join(QLatin1Char(','))), values);
        };
        // Each row is inserted after the rows whose keys it names, e.g. state SP before city 1,
        // city 1 before CEP 13000000, and order 10 before its receipts.
        ins("ZERVA_MAT.ESTADO", "UF, NOME", {"SP", "SÃO PAULO"});
        ins("ZERVA_FIN.CIDADE", "ID_CIDADE, DESCRICAO, UF", {1, "CAMPINAS", "SP"});
        ins("ZERVA_FIN.CEP", "CEP, CODIGO_CIDADE", {"13000000", 1});
        ins("ZERVA_VEN.ENTIDADE", "ID_ENTIDADE, NOME", {1, "JOÃO"});
        ins("ZERVA_FIS.EMPRESA", "CODIGO_EMPRESA, RAZAO_SOCIAL", {1, "FRIGORÍFICO UM"});
        ins("ZERVA_FIS.EMPRESA", "CODIGO_EMPRESA, RAZAO_SOCIAL", {2, "FRIGORÍFICO DOIS"});
        ins("ZERVA_PEC.PROPRIEDADE_RURAL", "ID_PROPRIEDADE_RURAL, DESCRICAO, CEP", {1, "FAZENDA", "13000000"});
        ins("ZERVA_PEC.ORDEM_COMPRA_GADO", "ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_PROPRIEDADE_RURAL, ID_ENTIDADE_PROPRIETARIO", {10, 1, 1, 1});
        // Receipts 100 and 101 get items below; receipt 102 gets none, which is why routines asked
        // about 102 answer null.
        ins("ZERVA_PEC.RECEBIMENTO_GADO", "ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, ID_ENTIDADE_PROPRIETARIO", {100, 10, 1});
        ins("ZERVA_PEC.RECEBIMENTO_GADO", "ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, ID_ENTIDADE_PROPRIETARIO", {101, 10, 1});
        ins("ZERVA_PEC.RECEBIMENTO_GADO", "ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, ID_ENTIDADE_PROPRIETARIO", {102, 10, 1});
        ins("ZERVA_PEC.ESPECIE_GADO", "ID_ESPECIE_GADO, DESCRICAO", {1, "VACA"});
        ins("ZERVA_PEC.ESPECIE_GADO", "ID_ESPECIE_GADO, DESCRICAO", {2, "BOI"});
        // Receipt 100: 20 BOI in lot seq 3, 10 VACA in lots seq 1 and seq 3. Receipt 101: BOI in seq 2.
        ins("ZERVA_PEC.ITEM_RECEBIMENTO_GADO", "ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, ID_ESPECIE_GADO, QUANTIDADE", {1000, 100, 2, 20});
        // Item 1000 is 20 BOI and item 1001 is 10 VACA, both of receipt 100; item 1002 is 5 BOI of
        // receipt 101.
        ins("ZERVA_PEC.ITEM_RECEBIMENTO_GADO", "ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, ID_ESPECIE_GADO, QUANTIDADE", {1001, 100, 1, 10});
        ins("ZERVA_PEC.ITEM_RECEBIMENTO_GADO", "ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, ID_ESPECIE_GADO, QUANTIDADE", {1002, 101, 2, 5});
        // Lots are inserted with sequences 3, 1, 2, out of order, so an ascending "1, 3" in the
        // results comes from the routine and not from insertion order.
        ins("ZERVA_PEC.LOTE_ABATE", "ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA", {500, 10, 3, "2026-01-10 00:00:00"});
        ins("ZERVA_PEC.LOTE_ABATE", "ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA", {501, 10, 1, "2026-01-10 00:00:00"});
        ins("ZERVA_PEC.LOTE_ABATE", "ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA", {502, 10, 2, "2026-01-11 00:00:00"});
        // Lot 500 (seq 3) takes 20 BOI of item 1000 and 4 VACA of item 1001; lot 501 (seq 1) takes
        // the other 6 VACA; lot 502 (seq 2) takes the 5 BOI of receipt 101. Receipt 100 thus
        // reaches lot 500 twice and lot 501 once, giving the distinct "1, 3".
        ins("ZERVA_PEC.LOTE_ABATE_CURRAL", "ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, QUANTIDADE", {1, 500, 1000, 20});
        ins("ZERVA_PEC.LOTE_ABATE_CURRAL", "ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, QUANTIDADE", {2, 501, 1001, 6});
        ins("ZERVA_PEC.LOTE_ABATE_CURRAL", "ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, QUANTIDADE", {3, 500, 1001, 4});
        ins("ZERVA_PEC.LOTE_ABATE_CURRAL", "ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, QUANTIDADE", {4, 502, 1002, 5});
        ins("ZERVA_PEC.MOTIVO_DESCLASSIFICACAO", "SIGLA, DESCRICAO", {"HEM", "HEMATOMA"});
        ins("ZERVA_PEC.MOTIVO_DESCLASSIFICACAO", "SIGLA, DESCRICAO", {"CON", "CONTUSÃO"});
        ins("ZERVA_PEC.MOTIVO_DESCLASSIFICACAO", "SIGLA, DESCRICAO", {"ABS", "ABSCESSO"});
        // GTA 7000 belongs to receipt 100 and GTA 7001 to receipt 101; neither sets FECHADO, so
        // the closing tests start from the column's value as inserted.
        ins("ZERVA_PEC.GTA", "ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO, NUMERO_GTA", {7000, 1, 100, 123456});
        ins("ZERVA_PEC.GTA", "ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO, NUMERO_GTA", {7001, 1, 101, 123457});
        // DIA 1 has no motive of its own but has history, DIA 2 has its own ABS code and no
        // history, DIA 3 has neither.
        ins("ZERVA_PEC.DIA", "ID_DIA, ID_GTA, NUMERO_DIA, SEXO", {1, 7000, "076000000000001", "M"});
        ins("ZERVA_PEC.DIA", "ID_DIA, ID_GTA, NUMERO_DIA, SEXO, MOTIVO_DESCLASSIFICACAO", {2, 7000, "076000000000002", "F", "ABS"});
        ins("ZERVA_PEC.DIA", "ID_DIA, ID_GTA, NUMERO_DIA, SEXO", {3, 7000, "076000000000003", "F"});
        // Recorded in this order: HEM first, then CON.
        ins("ZERVA_PEC.HISTORICO_ANOMALIA_DIA", "ID_HISTORICO_ANOMALIA_DIA, ID_DIA, RESULTADO_CLASSIFICACAO, MOTIVO_DESCLASSIFICACAO", {1, 1, "EX", "HEM"});
        ins("ZERVA_PEC.HISTORICO_ANOMALIA_DIA", "ID_HISTORICO_ANOMALIA_DIA, ID_DIA, RESULTADO_CLASSIFICACAO, MOTIVO_DESCLASSIFICACAO", {2, 1, "EX", "CON"});
    }

    // Calls a routine by its Oracle name on this test's connection; passing error collects the
    // database text instead of letting callRoutine add a failure.
    std::optional<QString> call(const char *name, const QVariantList &args = {}, QString *error = nullptr)
    {
        return callRoutine(s.db(), QString::fromLatin1(name), args, error);
    }

    // Gives the fixture its connection (db), a second independent connection (another) and the
    // connected user's name (user).
    SuiteDb s;
};

// One routine call: the Oracle name, its arguments bound positionally, and the expected value as
// text, nullopt meaning SQL null.
struct Case {
    const char *routine;
    QVariantList args;
    std::optional<QString> expected;
};

TEST_F(SuiteRoutines, TextRoutinesGiveTheSameAnswerOnEveryEngine)
{
    // An invalid QVariant, which binds as SQL null.
    const QVariant none;
    // Traces: ESPECIE_GADO_RECEBIMENTO(100, 501) is "VACA" because lot 501 holds only item 1001;
    // (100, 500) is "BOI, VACA" through items 1000 and 1001; (101, 500) is null since lot 500
    // holds nothing of receipt 101. CONCATENA_MOTIVOS_DESCLAS(1) joins DIA 1's history with the
    // MOTIVO_DESCLASSIFICACAO descriptions, and (2) falls back to DIA 2's own ABS code.
    const Case cases[] = {
        // lot sequences of a receipt: distinct, ascending
        {"ZERVA_PEC.PKG_GTA.CONCATENA_SEQUENCIA_LOTE", {100}, QStringLiteral("1, 3")},
        {"ZERVA_PEC.PKG_GTA.CONCATENA_SEQUENCIA_LOTE", {101}, QStringLiteral("2")},
        {"ZERVA_PEC.PKG_GTA.CONCATENA_SEQUENCIA_LOTE", {102}, std::nullopt},
        {"ZERVA_PEC.PKG_GTA.CONCATENA_SEQUENCIA_LOTE", {none}, std::nullopt},
        // species of a receipt, of a lot of it
        {"ZERVA_PEC.PKG_ITEM_RECEBIMENTO_GADO.ESPECIE_GADO_RECEBIMENTO", {100, none}, QStringLiteral("BOI, VACA")},
        {"ZERVA_PEC.PKG_ITEM_RECEBIMENTO_GADO.ESPECIE_GADO_RECEBIMENTO", {100, 501}, QStringLiteral("VACA")},
        {"ZERVA_PEC.PKG_ITEM_RECEBIMENTO_GADO.ESPECIE_GADO_RECEBIMENTO", {100, 500}, QStringLiteral("BOI, VACA")},
        {"ZERVA_PEC.PKG_ITEM_RECEBIMENTO_GADO.ESPECIE_GADO_RECEBIMENTO", {101, 500}, std::nullopt},
        {"ZERVA_PEC.PKG_ITEM_RECEBIMENTO_GADO.ESPECIE_GADO_RECEBIMENTO", {102, none}, std::nullopt},
        // recorded motives of a DIA, in the order recorded
        {"ZERVA_PEC.PKG_HISTORICO_ANOMALIA_DIA.CONCATENA_ANOMALIAS_DIA", {1}, QStringLiteral("HEM, CON")},
        {"ZERVA_PEC.PKG_HISTORICO_ANOMALIA_DIA.CONCATENA_ANOMALIAS_DIA", {2}, std::nullopt},
        {"ZERVA_PEC.PKG_HISTORICO_ANOMALIA_DIA.CONCATENA_ANOMALIAS_DIA", {999}, std::nullopt},
        // motives of a DIA for the listing, with descriptions; the DIA's own code without history
        {"ZERVA_PEC.PKG_GTA.CONCATENA_MOTIVOS_DESCLAS", {1}, QStringLiteral("HEM - HEMATOMA, CON - CONTUSÃO")},
        {"ZERVA_PEC.PKG_GTA.CONCATENA_MOTIVOS_DESCLAS", {2}, QStringLiteral("ABS - ABSCESSO")},
        {"ZERVA_PEC.PKG_GTA.CONCATENA_MOTIVOS_DESCLAS", {3}, std::nullopt},
        {"ZERVA_PEC.PKG_GTA.CONCATENA_MOTIVOS_DESCLAS", {999}, std::nullopt},
        // numbers given as text, as a form may bind them
        {"ZERVA_PEC.PKG_GTA.CONCATENA_SEQUENCIA_LOTE", {100.0}, QStringLiteral("1, 3")},
    };
    // Each case passes &err, so a failing routine shows up in the expectation below with its case
    // and the loop goes on to the next case.
    for (const Case &c : cases) {
        QString err;
        const auto got = call(c.routine, c.args, &err);
        EXPECT_TRUE(err.isEmpty()) << c.routine << ": " << err.toStdString();
        // The message lists the bound arguments and the value received, with "<null>" standing for
        // nullopt.
        EXPECT_EQ(got, c.expected) << c.routine << "(" << QVariant(c.args).toStringList().join(QLatin1Char(',')).toStdString()
                                   << ") gave " << got.value_or(QStringLiteral("<null>")).toStdString();
    }
}

// A new connection starts with no company; each SET_EMPRESA replaces the previous one, and the
// double 12.0 must read back as "12", the same as the integer.
TEST_F(SuiteRoutines, CurrentCompanyIsKeptPerConnection)
{
    EXPECT_EQ(call("ZERVA.PKG_ZERVA.GET_EMPRESA"), std::nullopt);
    call("ZERVA.PKG_ZERVA.SET_EMPRESA", {12});
    EXPECT_EQ(call("ZERVA.PKG_ZERVA.GET_EMPRESA"), QStringLiteral("12"));
    call("ZERVA.PKG_ZERVA.SET_EMPRESA", {12.0});
    EXPECT_EQ(call("ZERVA.PKG_ZERVA.GET_EMPRESA"), QStringLiteral("12"));
    call("ZERVA.PKG_ZERVA.SET_EMPRESA", {2});
    EXPECT_EQ(call("ZERVA.PKG_ZERVA.GET_EMPRESA"), QStringLiteral("2"));
    // Another workstation has its own.
    QSqlDatabase other = s.another();
    // The second connection sees no company and its SET_EMPRESA(1) leaves this connection's 2
    // untouched.
    EXPECT_EQ(callRoutine(other, QStringLiteral("ZERVA.PKG_ZERVA.GET_EMPRESA"), {}), std::nullopt);
    callRoutine(other, QStringLiteral("ZERVA.PKG_ZERVA.SET_EMPRESA"), {1});
    EXPECT_EQ(call("ZERVA.PKG_ZERVA.GET_EMPRESA"), QStringLiteral("2"));
    // SET_NLS_PARAMETERS returns no value and must not reset the company set before it.
    EXPECT_EQ(call("ZERVA.SET_NLS_PARAMETERS"), std::nullopt);
    EXPECT_EQ(call("ZERVA.PKG_ZERVA.GET_EMPRESA"), QStringLiteral("2"));
}

// Screen permissions are looked up in PERMISSAO_TELA by the connected user and the screen set with
// SET_TELA; flags are read back as "0" or "1".
TEST_F(SuiteRoutines, ScreenPermissionsComeFromTheUsersRow)
{
    const QString user = s.user();
    // Rows for screens 7386 and 7387 belong to the connected user, bound from s.user(); screen
    // 7388 belongs only to another user.
    mustRun(s.db(), QStringLiteral("INSERT INTO %1 (USUARIO, TELA, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES (?, 7386, 1, 0, 1)").arg(T("ZERVA.PERMISSAO_TELA")), {user});
    mustRun(s.db(), QStringLiteral("INSERT INTO %1 (USUARIO, TELA, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES (?, 7387, 0, 1, 0)").arg(T("ZERVA.PERMISSAO_TELA")), {user});
    mustRun(s.db(), QStringLiteral("INSERT INTO %1 (USUARIO, TELA, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES ('SOMEONE_ELSE', 7388, 1, 1, 1)").arg(T("ZERVA.PERMISSAO_TELA")));
    struct Row {
        QVariant tela;
        const char *ins, *upd, *del;
    };
    // Each row is a screen to set and the NO_INSERT, NO_UPDATE and NO_DELETE values then expected.
    const Row rows[] = {
        {QVariant(), "0", "0", "0"},   // no screen set: nothing forbidden
        {7386, "1", "0", "1"},
        {7387, "0", "1", "0"},
        {7388, "0", "0", "0"},         // another user's row does not count
        {9999, "0", "0", "0"},         // no row: nothing forbidden
    };
    for (const Row &r : rows) {
        // Sets the screen for this row, replacing the previous one; for the null screen GET_TELA
        // must come back null, because asText maps the null QVariant to nullopt.
        call("ZERVA.PKG_ZERVA.SET_TELA", {r.tela});
        EXPECT_EQ(call("ZERVA.PKG_ZERVA.GET_TELA"), asText(r.tela));
        EXPECT_EQ(call("ZERVA.PKG_ZERVA.GET_NO_INSERT"), QString::fromLatin1(r.ins)) << r.tela.toString().toStdString();
        EXPECT_EQ(call("ZERVA.PKG_ZERVA.GET_NO_UPDATE"), QString::fromLatin1(r.upd)) << r.tela.toString().toStdString();
        EXPECT_EQ(call("ZERVA.PKG_ZERVA.GET_NO_DELETE"), QString::fromLatin1(r.del)) << r.tela.toString().toStdString();
    }
}

// PERMISSAO_EMPRESA answers 1 or 0 from the connected user's rows in USUARIO_EMPRESA: a user with
// no rows may see every company, a null company is never allowed.
TEST_F(SuiteRoutines, CompanyPermissionFollowsTheGrants)
{
    // No grant at all: every company.
    EXPECT_EQ(call("ZERVA.PERMISSAO_EMPRESA", {1}), QStringLiteral("1"));
    EXPECT_EQ(call("ZERVA.PERMISSAO_EMPRESA", {2}), QStringLiteral("1"));
    EXPECT_EQ(call("ZERVA.PERMISSAO_EMPRESA", {QVariant()}), QStringLiteral("0"));
    // Another user's grants change nothing for this one.
    mustRun(s.db(), QStringLiteral("INSERT INTO %1 (USUARIO, CODIGO_EMPRESA) VALUES ('SOMEONE_ELSE', 1)").arg(T("ZERVA.USUARIO_EMPRESA")));
    // SOMEONE_ELSE's grant of company 1 does not count as a grant for this user, so company 2 is
    // still allowed.
    EXPECT_EQ(call("ZERVA.PERMISSAO_EMPRESA", {2}), QStringLiteral("1"));
    // Once granted one, only that one.
    mustRun(s.db(), QStringLiteral("INSERT INTO %1 (USUARIO, CODIGO_EMPRESA) VALUES (?, 2)").arg(T("ZERVA.USUARIO_EMPRESA")), {s.user()});
    // With the single grant for company 2, company 1 is refused and company 2 allowed, also when
    // its code is bound as the text "2".
    EXPECT_EQ(call("ZERVA.PERMISSAO_EMPRESA", {1}), QStringLiteral("0"));
    EXPECT_EQ(call("ZERVA.PERMISSAO_EMPRESA", {2}), QStringLiteral("1"));
    EXPECT_EQ(call("ZERVA.PERMISSAO_EMPRESA", {QStringLiteral("2")}), QStringLiteral("1"));
    // As the browser's company list uses it.
    const auto rows = mustRun(s.db(), QStringLiteral("SELECT CODIGO_EMPRESA FROM %1 WHERE %2(CODIGO_EMPRESA) = 1")
                                          .arg(T("ZERVA_FIS.EMPRESA"), T("ZERVA.PERMISSAO_EMPRESA")));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(asText(rows.first().first()), QStringLiteral("2"));
}

// MENSAGEM_ERRO looks for each TEXTO_TECNICO inside the message and returns the MENSAGEM of the
// best match, or the message itself when nothing matches.
TEST_F(SuiteRoutines, ErrorMessagesMapToUserTextsOrStayAsTheyAre)
{
    // CTB_LOTE and CTB_LOTE_FECHADO share priority 100, and "CTB_LOTE_FECHADO" also contains
    // "CTB_LOTE", so only length can choose between them; PRIMEIRO has priority 1.
    mustRun(s.db(), QStringLiteral("INSERT INTO %1 (ID_MENSAGEM_ERRO, TEXTO_TECNICO, MENSAGEM, PRIORIDADE) VALUES (100, 'CTB_LOTE', 'Lote contábil fechado.', 100)").arg(T("ZERVA.MENSAGEM_ERRO")));
    mustRun(s.db(), QStringLiteral("INSERT INTO %1 (ID_MENSAGEM_ERRO, TEXTO_TECNICO, MENSAGEM, PRIORIDADE) VALUES (101, 'CTB_LOTE_FECHADO', 'Lote contábil já encerrado.', 100)").arg(T("ZERVA.MENSAGEM_ERRO")));
    mustRun(s.db(), QStringLiteral("INSERT INTO %1 (ID_MENSAGEM_ERRO, TEXTO_TECNICO, MENSAGEM, PRIORIDADE) VALUES (102, 'PRIMEIRO', 'Prioridade vence.', 1)").arg(T("ZERVA.MENSAGEM_ERRO")));
    // The routine field stays empty because the loop below always calls MENSAGEM_ERRO. Traces:
    // "erro CTB_LOTE_FECHADO" matches both 100 entries and gets the longer one's text; "PRIMEIRO e
    // CTB_LOTE_FECHADO" matches all three and gets PRIMEIRO's, priority 1 beating 100.
    const Case cases[] = {
        {"", {QStringLiteral("ORA-20001: falha CTB_LOTE na contabilização")}, QStringLiteral("Lote contábil fechado.")},
        {"", {QStringLiteral("falha ctb_lote")}, QStringLiteral("Lote contábil fechado.")},                       // any case
        {"", {QStringLiteral("erro CTB_LOTE_FECHADO")}, QStringLiteral("Lote contábil já encerrado.")},           // longest text
        {"", {QStringLiteral("PRIMEIRO e CTB_LOTE_FECHADO")}, QStringLiteral("Prioridade vence.")},               // lowest priority first
        {"", {QStringLiteral("Algo inesperado aconteceu")}, QStringLiteral("Algo inesperado aconteceu")},         // no match: itself
        {"", {QStringLiteral("Conexão perdida: ação não concluída")}, QStringLiteral("Conexão perdida: ação não concluída")},
        {"", {QVariant(QMetaType(QMetaType::QString))}, std::nullopt},
    };
    // Calls without an error pointer, so a failing call adds its own failure and compares as
    // nullopt.
    for (const Case &c : cases)
        EXPECT_EQ(call("ZERVA.PKG_ERRO.MENSAGEM_ERRO", c.args), c.expected) << c.args.first().toString().toStdString();
}

// FECHAR_GTA returns no value; it marks the GTA closed with the closing time and user, REABRIR_GTA
// clears all three, and each refuses the state it cannot change.
TEST_F(SuiteRoutines, ClosingAndReopeningAGta)
{
    const QString user = s.user();
    QString err;
    // nullopt here means the SELECT ran and gave null; err being empty shows it did not fail.
    EXPECT_EQ(call("ZERVA_PEC.PKG_GTA.FECHAR_GTA", {7000}, &err), std::nullopt);
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    auto row = [&] {
        return mustRun(s.db(), QStringLiteral("SELECT FECHADO, DATA_FECHAMENTO, USUARIO_FECHAMENTO FROM %1 WHERE ID_GTA = 7000").arg(T("ZERVA_PEC.GTA"))).first();
    };
    auto r = row();
    EXPECT_EQ(asText(r[0]), QStringLiteral("1"));
    const QVariant when = r[1];
    // The closing time may arrive as a QDateTime or as text, depending on the driver; text is
    // parsed in the "yyyy-MM-dd HH:mm:ss" form.
    const QDateTime dt = when.typeId() == QMetaType::QDateTime ? when.toDateTime()
                                                                 : QDateTime::fromString(when.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(dt.isValid()) << when.toString().toStdString();
    // Allows two minutes either way between the stored time and this machine's clock.
    EXPECT_LE(std::abs(dt.secsTo(QDateTime::currentDateTime())), 120);
    // The stored time keeps whole seconds only.
    EXPECT_EQ(dt.time().msec(), 0);
    EXPECT_EQ(r[2].toString(), user);

    // Closing again is refused and leaves the row as it was.
    call("ZERVA_PEC.PKG_GTA.FECHAR_GTA", {7000}, &err);
    // Checked with contains, so any prefix the engine adds to the raised message does not matter;
    // FECHADO must still read "1".
    EXPECT_TRUE(err.contains(QStringLiteral("A GTA já está fechada!"))) << err.toStdString();
    EXPECT_EQ(asText(row()[0]), QStringLiteral("1"));

    // Reopening puts FECHADO back to 0 and nulls DATA_FECHAMENTO and USUARIO_FECHAMENTO.
    call("ZERVA_PEC.PKG_GTA.REABRIR_GTA", {7000}, &err);
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    r = row();
    EXPECT_EQ(asText(r[0]), QStringLiteral("0"));
    EXPECT_TRUE(r[1].isNull());
    EXPECT_TRUE(r[2].isNull());

    call("ZERVA_PEC.PKG_GTA.REABRIR_GTA", {7000}, &err);
    EXPECT_TRUE(err.contains(QStringLiteral("A GTA não está fechada!"))) << err.toStdString();

    // Both routines report "GTA não encontrada!" for an id with no row (424242) and for a null id.
    for (const char *routine : {"ZERVA_PEC.PKG_GTA.FECHAR_GTA", "ZERVA_PEC.PKG_GTA.REABRIR_GTA"}) {
        for (const QVariant &id : {QVariant(424242), QVariant()}) {
            call(routine, {id}, &err);
            EXPECT_TRUE(err.contains(QStringLiteral("GTA não encontrada!"))) << routine << ": " << err.toStdString();
        }
    }
    // The other GTA was never touched.
    const auto other = mustRun(s.db(), QStringLiteral("SELECT FECHADO FROM %1 WHERE ID_GTA = 7001").arg(T("ZERVA_PEC.GTA")));
    // GTA 7001 still reads 0, so the routines above changed only the row of the id they were
    // given.
    EXPECT_EQ(asText(other.first().first()), QStringLiteral("0"));
}

// FECHAR_GTA called inside an open transaction must leave its change to that transaction, so the
// rollback brings FECHADO back to 0.
TEST_F(SuiteRoutines, ClosingInsideATransactionIsUndoneByItsRollback)
{
    QSqlDatabase db = s.db();
    ASSERT_TRUE(db.transaction());
    call("ZERVA_PEC.PKG_GTA.FECHAR_GTA", {7000});
    ASSERT_TRUE(db.rollback());
    const auto r = mustRun(db, QStringLiteral("SELECT FECHADO FROM %1 WHERE ID_GTA = 7000").arg(T("ZERVA_PEC.GTA")));
    EXPECT_EQ(asText(r.first().first()), QStringLiteral("0"));
}

// GRAVA_INCONSISTENCIA copies the connected user's pending rows into INCONSISTENCIA_CONTABILIZACAO
// and ZERA_INCONSISTENCIA deletes them from the pending table; other users' rows stay in both
// steps.
TEST_F(SuiteRoutines, AccountingInconsistenciesOfTheUserAreRecordedAndCleared)
{
    const QString pend = T("ZERVA_FIS.INCONSISTENCIA_CONTABIL_PENDENTE");
    const QString list = T("ZERVA_FIS.INCONSISTENCIA_CONTABILIZACAO");
    mustRun(s.db(), QStringLiteral("INSERT INTO %1 (USUARIO, CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES (?, 1, '2026-01-10 00:00:00', 'K1', 'NF', '123', 'Conta inexistente')").arg(pend), {s.user()});
    // Another user's pending row, K2, must be neither copied nor deleted.
    mustRun(s.db(), QStringLiteral("INSERT INTO %1 (USUARIO, CODIGO_EMPRESA, CHAVE, DESCRICAO_ERRO) VALUES ('SOMEONE_ELSE', 1, 'K2', 'outro')").arg(pend));
    call("ZERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA");
    auto rows = mustRun(s.db(), QStringLiteral("SELECT CHAVE, DESCRICAO_ERRO FROM %1").arg(list));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first()[0].toString(), QStringLiteral("K1"));
    EXPECT_EQ(rows.first()[1].toString(), QStringLiteral("Conta inexistente"));
    // After ZERA only SOMEONE_ELSE's pending row remains.
    call("ZERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA");
    rows = mustRun(s.db(), QStringLiteral("SELECT USUARIO FROM %1").arg(pend));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first()[0].toString(), QStringLiteral("SOMEONE_ELSE"));
    // A second pass finds nothing of this user.
    mustRun(s.db(), QStringLiteral("DELETE FROM %1").arg(list));
    // With this user's pending rows gone, a second GRAVA writes nothing, so the cleared list stays
    // empty.
    call("ZERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA");
    EXPECT_EQ(mustRun(s.db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(list)).first().first().toInt(), 0);
}

TEST_F(SuiteRoutines, SessionParameterRowsBelongToTheSessionThatWroteThem)
{
    // ZERVA_SESSION rows are written and read with plain SQL here, without any routine.
    const QString tbl = T("ZERVA.ZERVA_SESSION");
    mustRun(s.db(), QStringLiteral("INSERT INTO %1 (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*LANGUAGE', '2', 2)").arg(tbl));
    mustRun(s.db(), QStringLiteral("INSERT INTO %1 (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*DEFAULT COMPANY', '12', 1)").arg(tbl));
    // "X*BDE*OTHER" does not start with "*BDE*", so the LIKE filters below skip it; the asterisks
    // are plain characters and only % is a wildcard.
    mustRun(s.db(), QStringLiteral("INSERT INTO %1 (NAME, C_VALUE, N_VALUE) VALUES ('X*BDE*OTHER', 'x', 0)").arg(tbl));
    // Ordered by N_VALUE: DEFAULT COMPANY (1) comes first and LANGUAGE (2) second, with C_VALUE
    // "2".
    const auto rows = mustRun(s.db(), QStringLiteral("SELECT NAME, C_VALUE FROM %1 WHERE NAME LIKE '*BDE*%' ORDER BY N_VALUE").arg(tbl));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("*BDE*DEFAULT COMPANY"));
    EXPECT_EQ(rows[1][1].toString(), QStringLiteral("2"));
    // Only checked on Postgres: the second connection sees no rows, and its DELETE must remove
    // none of this connection's rows.
    if (usingPostgres()) {
        // Another workstation on the same server neither reads nor consumes them.
        QSqlDatabase other = s.another();
        EXPECT_TRUE(mustRun(other, QStringLiteral("SELECT NAME FROM %1").arg(tbl)).isEmpty());
        mustRun(other, QStringLiteral("DELETE FROM %1 WHERE NAME LIKE '*BDE*%'").arg(tbl));
    }
    // Removes this connection's two "*BDE*" rows and keeps the X row.
    mustRun(s.db(), QStringLiteral("DELETE FROM %1 WHERE NAME LIKE '*BDE*%'").arg(tbl));
    const auto left = mustRun(s.db(), QStringLiteral("SELECT NAME FROM %1").arg(tbl));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().first().toString(), QStringLiteral("X*BDE*OTHER"));
}

// Both connections use key 0 in CLAUSULA_IN at once; each must read only the rows it wrote itself.
TEST_F(SuiteRoutines, KeyListsArePrivateToTheirConnection)
{
    const QString tbl = T("ZERVA.CLAUSULA_IN");
    QSqlDatabase mine = s.db();
    QSqlDatabase other = s.another();
    // Two clerks print DIA listings at the same moment, both under key 0.
    mustRun(mine, QStringLiteral("DELETE FROM %1 WHERE CHAVE = 0").arg(tbl));
    mustRun(mine, QStringLiteral("INSERT INTO %1 (CHAVE, NUMERO) VALUES (0, 7000)").arg(tbl));
    mustRun(other, QStringLiteral("DELETE FROM %1 WHERE CHAVE = 0").arg(tbl));
    mustRun(other, QStringLiteral("INSERT INTO %1 (CHAVE, NUMERO) VALUES (0, 7001)").arg(tbl));
    mustRun(other, QStringLiteral("INSERT INTO %1 (CHAVE, CARACTER) VALUES (10, 'HEM')").arg(tbl));
    const auto a = mustRun(mine, QStringLiteral("SELECT NUMERO FROM %1 WHERE CHAVE = 0").arg(tbl));
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(asText(a.first().first()), QStringLiteral("7000"));
    const auto b = mustRun(other, QStringLiteral("SELECT NUMERO FROM %1 WHERE CHAVE = 0").arg(tbl));
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(asText(b.first().first()), QStringLiteral("7001"));
    // The other connection's key-10 row is invisible here.
    EXPECT_TRUE(mustRun(mine, QStringLiteral("SELECT CARACTER FROM %1 WHERE CHAVE = 10").arg(tbl)).isEmpty());
    // A list survives the commit of the statement that wrote it, and joins as the listing does.
    const auto joined = mustRun(mine, QStringLiteral("SELECT G.NUMERO_GTA FROM %1 G WHERE G.ID_GTA IN (SELECT C.NUMERO FROM %2 C WHERE C.CHAVE = 0)")
                                          .arg(T("ZERVA_PEC.GTA"), tbl));
    ASSERT_EQ(joined.size(), 1);
    EXPECT_EQ(asText(joined.first().first()), QStringLiteral("123456"));
}

// Plain test without the fixture: routineNames must contain the sixteen names listed below.
TEST(SuiteRoutineNames, EveryRoutineIsListedForTheTranslator)
{
    const QStringList &names = suite::routineNames();
    for (const char *n : {"ZERVA.PKG_ZERVA.SET_EMPRESA", "ZERVA.PKG_ZERVA.GET_EMPRESA", "ZERVA.PKG_ZERVA.GET_NO_INSERT",
                          "ZERVA.PKG_ZERVA.GET_NO_UPDATE", "ZERVA.PKG_ZERVA.GET_NO_DELETE", "ZERVA.SET_NLS_PARAMETERS",
                          "ZERVA.PERMISSAO_EMPRESA", "ZERVA.PKG_ERRO.MENSAGEM_ERRO",
                          "ZERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA",
                          "ZERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA",
                          "ZERVA_PEC.PKG_GTA.CONCATENA_SEQUENCIA_LOTE", "ZERVA_PEC.PKG_GTA.CONCATENA_MOTIVOS_DESCLAS",
                          "ZERVA_PEC.PKG_ITEM_RECEBIMENTO_GADO.ESPECIE_GADO_RECEBIMENTO",
                          "ZERVA_PEC.PKG_HISTORICO_ANOMALIA_DIA.CONCATENA_ANOMALIAS_DIA",
                          "ZERVA_PEC.PKG_GTA.FECHAR_GTA", "ZERVA_PEC.PKG_GTA.REABRIR_GTA"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(n))) << n;
    // Only after installRoutines runs must every name in routineNames, not just these sixteen, be
    // known to the translator through isKnownRoutine.
    suite::installRoutines();
    for (const QString &n : names)
        EXPECT_TRUE(data::isKnownRoutine(n)) << n.toStdString();
}

} // namespace
} // namespace zerva::test
