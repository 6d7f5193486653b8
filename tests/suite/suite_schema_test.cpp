// The suite schema: creation from empty, upgrade in place, keys and constraints.
#include <barrier>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>
#include <sqlite3.h>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QThread>
#include "tests/suite/SuiteTestSupport.h"
#include "platform/data/Database.h"
#include "platform/data/EngineSetup.h"

namespace zerva::test {
namespace {

// Passes an Oracle-style SCHEMA.TABLE name, read as Latin-1, through engineName, so every
// statement below can name its table one way and still reach it on the engine under test.
QString T(const char *oracle) { return engineName(QString::fromLatin1(oracle)); }

// Every table the screens rely on, with one column each screen reads.
const char *const kTables[][2] = {
    {"ZERVA.CLAUSULA_IN", "CARACTER"},
    {"ZERVA.ZERVA_SESSION", "N_VALUE"},
    {"ZERVA.MENSAGEM_ERRO", "TEXTO_TECNICO"},
    {"ZERVA.PERMISSAO_TELA", "NO_DELETE"},
    {"ZERVA.USUARIO_EMPRESA", "CODIGO_EMPRESA"},
    {"ZERVA_FIS.EMPRESA", "LOGOTIPO"},
    {"ZERVA_FIS.INCONSISTENCIA_CONTABILIZACAO", "DESCRICAO_ERRO"},
    {"ZERVA_FIS.INCONSISTENCIA_CONTABIL_PENDENTE", "USUARIO"},
    {"ZERVA_MAT.ESTADO", "NOME"},
    {"ZERVA_FIN.CIDADE", "UF"},
    {"ZERVA_FIN.CEP", "CODIGO_CIDADE"},
    {"ZERVA_VEN.ENTIDADE", "NOME"},
    {"ZERVA_PCP.LINHA_PRODUCAO", "CODIGO_EMPRESA"},
    {"ZERVA_PEC.PARAMETROS", "PERMITE_ALTERAR_DIA"},
    {"ZERVA_PEC.PARAMETROS_SUMARIO", "MOTIVO_SIGLA_CORVENDA"},
    {"ZERVA_PEC.MOTIVO_DESCLASSIFICACAO", "VISIB_CURRAL"},
    {"ZERVA_PEC.RACA", "DESCRICAO"},
    {"ZERVA_PEC.IDADE", "DESCRICAO"},
    {"ZERVA_PEC.ESPECIE_GADO", "DESCRICAO"},
    {"ZERVA_PEC.DESTINO_ABATE", "FORMA_CLASSIFICACAO_CRONOLOGIA"},
    {"ZERVA_PEC.DESTINO_ABATE_MOTIVO", "DESCLASSIFICA"},
    {"ZERVA_PEC.PROPRIEDADE_RURAL", "CEP"},
    {"ZERVA_PEC.ORDEM_COMPRA_GADO", "ID_DESTINO_ABATE"},
    {"ZERVA_PEC.RECEBIMENTO_GADO", "ID_PROPRIEDADE_RURAL"},
    {"ZERVA_PEC.ITEM_RECEBIMENTO_GADO", "QUANTIDADE"},
    {"ZERVA_PEC.NOTA_FISCAL_PRODUTOR", "NUMERO_NOTA_FISCAL_PRODUTOR"},
    {"ZERVA_PEC.ITEM_NOTA_FISCAL_PRODUTOR", "QUANTIDADE"},
    {"ZERVA_PEC.LOTE_ABATE", "DATA_FECHAMENTO"},
    {"ZERVA_PEC.LOTE_ABATE_CURRAL", "RASTREADO"},
    {"ZERVA_PEC.GTA", "USUARIO_FECHAMENTO"},
    {"ZERVA_PEC.DIA", "ID_SEM_BRINCO"},
    {"ZERVA_PEC.REGISTRO_ABATE", "SEQUENCIA_ABATE"},
    {"ZERVA_PEC.REGISTRO_CURRAL", "RESULTADO_CLASSIFICACAO"},
    {"ZERVA_PEC.HISTORICO_ANOMALIA", "PONTO_CONTROLE"},
    {"ZERVA_PEC.HISTORICO_ANOMALIA_GTA", "RESULTADO_CLASSIFICACAO"},
    {"ZERVA_PEC.HISTORICO_ANOMALIA_DIA", "MOTIVO_DESCLASSIFICACAO"},
};

// The smallest chain a GTA and its DIAs need.
void insertGtaChain(QSqlDatabase db)
{
    // Each insert refers to rows made above it: the CEP needs city 1, which needs state SP; the
    // property needs that CEP; the order needs company 1, property 1 and entity 1; receipt 100
    // needs order 10; GTA 7000 needs receipt 100 and company 1; DIA 1 needs GTA 7000. With foreign
    // keys enforced, reordering these lines makes mustRun fail. Later tests rely on ids 7000 and
    // 100 and on DIA number 076000000000001.
    mustRun(db, QStringLiteral("INSERT INTO %1 (UF, NOME) VALUES ('SP', 'SÃO PAULO')").arg(T("ZERVA_MAT.ESTADO")));
    mustRun(db, QStringLiteral("INSERT INTO %1 (ID_CIDADE, DESCRICAO, UF) VALUES (1, 'CAMPINAS', 'SP')").arg(T("ZERVA_FIN.CIDADE")));
    mustRun(db, QStringLiteral("INSERT INTO %1 (CEP, CODIGO_CIDADE) VALUES ('13000000', 1)").arg(T("ZERVA_FIN.CEP")));
    mustRun(db, QStringLiteral("INSERT INTO %1 (ID_ENTIDADE, NOME) VALUES (1, 'JOÃO')").arg(T("ZERVA_VEN.ENTIDADE")));
    mustRun(db, QStringLiteral("INSERT INTO %1 (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'FRIGORÍFICO UM')").arg(T("ZERVA_FIS.EMPRESA")));
    mustRun(db, QStringLiteral("INSERT INTO %1 (ID_PROPRIEDADE_RURAL, DESCRICAO, CEP) VALUES (1, 'FAZENDA', '13000000')").arg(T("ZERVA_PEC.PROPRIEDADE_RURAL")));
    mustRun(db, QStringLiteral("INSERT INTO %1 (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_PROPRIEDADE_RURAL, ID_ENTIDADE_PROPRIETARIO) VALUES (10, 1, 1, 1)").arg(T("ZERVA_PEC.ORDEM_COMPRA_GADO")));
    mustRun(db, QStringLiteral("INSERT INTO %1 (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, ID_ENTIDADE_PROPRIETARIO, DATA_EMISSAO) VALUES (100, 10, 1, '2026-01-09 00:00:00')").arg(T("ZERVA_PEC.RECEBIMENTO_GADO")));
    mustRun(db, QStringLiteral("INSERT INTO %1 (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO, NUMERO_GTA) VALUES (7000, 1, 100, 123456)").arg(T("ZERVA_PEC.GTA")));
    mustRun(db, QStringLiteral("INSERT INTO %1 (ID_DIA, ID_GTA, NUMERO_DIA, SEXO) VALUES (1, 7000, '076000000000001', 'M')").arg(T("ZERVA_PEC.DIA")));
}

// Builds a database from nothing and checks that each listed table, with the column its screens
// read, exists at the latest version.
TEST(SuiteSchema, CreatesEveryTableFromEmpty)
{
    TestDatabase tdb;
    QSqlDatabase db = tdb.qt();
    // The connection is prepared before any schema call, as each test in this file does.
    SuiteDb::prepare(db);
    // An empty database reports version 0; createOrUpgrade returns the version it leaves the
    // database at.
    EXPECT_EQ(suite::schemaVersion(db, testDialect()), 0);
    EXPECT_EQ(suite::createOrUpgrade(db, testDialect()), suite::latestSchemaVersion());
    EXPECT_EQ(suite::schemaVersion(db, testDialect()), suite::latestSchemaVersion());
    // At least two versions are needed so the upgrade tests below have a step between the first
    // and the latest.
    EXPECT_GE(suite::latestSchemaVersion(), 2);
    for (const auto &t : kTables) {
        // WHERE 1 = 0 returns no rows, so the statement only proves that the table and column
        // resolve; a missing one makes ok false and the error text goes into the failure message.
        const RunResult r = runSql(db, QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(QString::fromLatin1(t[1]), T(t[0])));
        EXPECT_TRUE(r.ok) << t[0] << ": " << r.error.toStdString();
    }
    // Running it again on an up-to-date database changes nothing.
    EXPECT_EQ(suite::createOrUpgrade(db, testDialect()), suite::latestSchemaVersion());
    // schema_version holds one row per applied version, so a count equal to the latest shows the
    // second run recorded nothing new.
    const auto rows = mustRun(db, QStringLiteral("SELECT COUNT(*) FROM schema_version"));
    EXPECT_EQ(rows.first().first().toInt(), suite::latestSchemaVersion());
}

TEST(SuiteSchema, UpgradesInPlaceKeepingRows)
{
    TestDatabase tdb;
    QSqlDatabase db = tdb.qt();
    SuiteDb::prepare(db);
    // The third argument stops the build at version 1, giving a database as an older program left
    // it.
    ASSERT_EQ(suite::createOrUpgrade(db, testDialect(), 1), 1);
    // Rows written under version 1 must survive the upgrade.
    insertGtaChain(db);
    // Version 2's tables are not there yet.
    EXPECT_FALSE(runSql(db, QStringLiteral("SELECT 1 FROM %1").arg(T("ZERVA.MENSAGEM_ERRO"))).ok);

    ASSERT_EQ(suite::createOrUpgrade(db, testDialect()), suite::latestSchemaVersion());
    const auto gta = mustRun(db, QStringLiteral("SELECT NUMERO_GTA FROM %1 WHERE ID_GTA = 7000").arg(T("ZERVA_PEC.GTA")));
    ASSERT_EQ(gta.size(), 1);
    EXPECT_EQ(asText(gta.first().first()), QStringLiteral("123456"));
    const auto dia = mustRun(db, QStringLiteral("SELECT NUMERO_DIA FROM %1").arg(T("ZERVA_PEC.DIA")));
    ASSERT_EQ(dia.size(), 1);
    // Read as a string, the leading zero shows the number was kept as text: stored as a number it
    // would read 76000000000001.
    EXPECT_EQ(dia.first().first().toString(), QStringLiteral("076000000000001"));
    const auto msgs = mustRun(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(T("ZERVA.MENSAGEM_ERRO")));
    // The upgrade to the latest creates MENSAGEM_ERRO together with rows of its own, so the count
    // is above zero.
    EXPECT_GT(msgs.first().first().toInt(), 0);
}

// Every version a site may still run, made by its own scripts and holding rows, reaches
// the latest in place with its rows, and the routines of the latest answer on it.
TEST(SuiteSchema, EveryEarlierVersionUpgradesInPlaceKeepingItsRows)
{
    // With a latest version of 3, for example, this runs from 1 and from 2; the latest itself is
    // left to the test above.
    for (int from = 1; from < suite::latestSchemaVersion(); ++from) {
        // Tags every failure inside this iteration with the version it started from.
        SCOPED_TRACE(testing::Message() << "from version " << from);
        // A new database each iteration, so every start version is built from empty by its own
        // scripts.
        TestDatabase tdb;
        QSqlDatabase db = tdb.qt();
        SuiteDb::prepare(db);
        ASSERT_EQ(suite::createOrUpgrade(db, testDialect(), from), from);
        insertGtaChain(db);
        ASSERT_EQ(suite::createOrUpgrade(db, testDialect()), suite::latestSchemaVersion());
        EXPECT_EQ(suite::schemaVersion(db, testDialect()), suite::latestSchemaVersion());
        // Joining DIA to GTA checks that the link between the inserted rows survived, not just
        // each row on its own.
        const auto dia = mustRun(db, QStringLiteral("SELECT D.NUMERO_DIA, D.SEXO, G.NUMERO_GTA FROM %1 D, %2 G "
                                                    "WHERE D.ID_GTA = G.ID_GTA")
                                         .arg(T("ZERVA_PEC.DIA"), T("ZERVA_PEC.GTA")));
        ASSERT_EQ(dia.size(), 1);
        EXPECT_EQ(dia.first().at(0).toString(), QStringLiteral("076000000000001"));
        EXPECT_EQ(dia.first().at(1).toString(), QStringLiteral("M"));
        EXPECT_EQ(asText(dia.first().at(2)), QStringLiteral("123456"));
        for (const auto &t : kTables) {
            const RunResult r = runSql(db, QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(QString::fromLatin1(t[1]), T(t[0])));
            EXPECT_TRUE(r.ok) << t[0] << ": " << r.error.toStdString();
        }
    }
}

// A database that a newer program upgraded is refused before anything of it changes.
TEST(SuiteSchema, ANewerDatabaseIsRefusedAndLeftAsItWas)
{
    TestDatabase tdb;
    QSqlDatabase db = tdb.qt();
    SuiteDb::prepare(db);
    const int latest = suite::latestSchemaVersion();
    ASSERT_EQ(suite::createOrUpgrade(db, testDialect()), latest);
    insertGtaChain(db);
    // A version row one past the latest stands for a schema written by a newer program.
    mustRun(db, QStringLiteral("INSERT INTO schema_version (VERSION, NAME, APPLIED_AT) VALUES (%1, 'future', "
                               "'2030-01-01 00:00:00')").arg(latest + 1));
    try {
        // ADD_FAILURE below is reached only when this call returns instead of throwing.
        suite::createOrUpgrade(db, testDialect());
        ADD_FAILURE() << "a newer schema was not refused";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("The database's schema is version %1, newer than version %2, the newest "
                                              "this program knows. Nothing was changed: use the program that "
                                              "upgraded it, or a newer one.").arg(latest + 1).arg(latest));
    }
    // The version, the schema_version row count and the DIA row are all as before the refused
    // call, so the refusal happened before any change.
    EXPECT_EQ(suite::schemaVersion(db, testDialect()), latest + 1);
    EXPECT_EQ(mustRun(db, QStringLiteral("SELECT COUNT(*) FROM schema_version")).first().first().toInt(), latest + 1);
    EXPECT_EQ(mustRun(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(T("ZERVA_PEC.DIA"))).first().first().toInt(), 1);
}

TEST(SuiteSchema, ASecondProgramFindsTheWorkDone)
{
    TestDatabase tdb;
    QSqlDatabase first = tdb.qt();
    // A second connection to the same database; the false argument keeps Qt from opening it again
    // when it is fetched.
    QSqlDatabase second = QSqlDatabase::database(tdb.openAnotherConnection(), false);
    SuiteDb::prepare(first);
    SuiteDb::prepare(second);
    // The first connection stops at version 1, leaving the rest for the second.
    ASSERT_EQ(suite::createOrUpgrade(first, testDialect(), 1), 1);
    // The second program still believes it starts from scratch for version 2.
    EXPECT_EQ(suite::createOrUpgrade(second, testDialect()), suite::latestSchemaVersion());
    // Run again after the second connection finished, the first must see the latest version and
    // apply nothing twice.
    EXPECT_EQ(suite::createOrUpgrade(first, testDialect()), suite::latestSchemaVersion());
    const auto rows = mustRun(first, QStringLiteral("SELECT VERSION FROM schema_version ORDER BY VERSION"));
    // Versions 1 to the latest each appear exactly once and in order, so no step was recorded by
    // both connections.
    ASSERT_EQ(rows.size(), suite::latestSchemaVersion());
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].first().toInt(), i + 1);
}

// Two workstations started at once on a fresh database, each on a connection of its own:
// both bring the schema up to date, and the database ends with every version once.
TEST(SuiteSchema, TwoProgramsCreatingAFreshDatabaseAtOnce)
{
    TestDatabase tdb;
    const QString url = tdb.url();
    // Each thread writes only its own slot, and the slots are read after both joins.
    QString errors[2];
    // Both threads open their connection and then wait here, so neither prepares or upgrades
    // before the other is ready and the two runs overlap.
    std::barrier start(2);
    auto program = [&](int i) {
        const QString name = QStringLiteral("suite_concurrent_%1").arg(i);
        try {
            // Each thread opens and uses a connection under its own name, since a Qt connection
            // stays with the thread that made it.
            QSqlDatabase db = data::openQtConnection(url, name);
            start.arrive_and_wait();
            SuiteDb::prepare(db);
            suite::createOrUpgrade(db, testDialect());
            db.close();
        } catch (const Exception &e) {
            errors[i] = e.message();
        }
        // By here db has left its scope, so Qt can drop the named connection without warning it is
        // still in use.
        QSqlDatabase::removeDatabase(name);
    };
    std::thread a(program, 0), b(program, 1);
    a.join();
    b.join();
    EXPECT_TRUE(errors[0].isEmpty()) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].isEmpty()) << errors[1].toStdString();
    QSqlDatabase db = tdb.qt();
    EXPECT_EQ(suite::schemaVersion(db, testDialect()), suite::latestSchemaVersion());
    EXPECT_EQ(mustRun(db, QStringLiteral("SELECT COUNT(*) FROM schema_version")).first().first().toInt(),
              suite::latestSchemaVersion());
    // DUAL must end up with exactly one row; a version applied by both programs could leave two.
    EXPECT_EQ(mustRun(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(usingPostgres() ? QStringLiteral("public.dual") : QStringLiteral("DUAL")))
                  .first().first().toInt(), 1);
}

// Where two programs starting at once on a new SQLite file collided: the first one to
// prepare its connection switches the file's journal under the file's write lock, and SQLite
// does not wait for that lock there, so the second one, switching too, failed with
// "database is locked". The moment lasts microseconds; here the first program is held in it
// (a connection holding the new file's write lock) until the second one has met the lock.
TEST(SuiteSchema, ASecondProgramWaitsWhileTheFirstSwitchesANewFile)
{
    // SQLite only: PostgreSQL has no journal to switch.
    if (usingPostgres())
        GTEST_SKIP() << "the journal of a database file";
    TestDatabase tdb;
    sqlite3 *first = data::sqliteHandle(tdb.qt());
    // BEGIN IMMEDIATE takes the new file's write lock at once and keeps it until the COMMIT below.
    ASSERT_EQ(sqlite3_exec(first, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    // Told when the second program has tried the switch once (or has ended).
    struct Handshake {
        // The promise is fulfilled once, through call_once, because the trace may fire on several
        // statements and the thread calls tell again at its end; a second set_value would throw.
        std::promise<void> tried;
        std::once_flag once;
        void tell() { std::call_once(once, [this] { tried.set_value(); }); }
    } handshake;
    // SQLite calls this after each statement of the traced connection finishes, passing the
    // statement; it tells the handshake when the SQL mentions journal_mode. The return value is
    // ignored for this kind of event.
    auto traced = [](unsigned, void *context, void *statement, void *) {
        const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
        if (sql && std::strstr(sql, "journal_mode"))
            static_cast<Handshake *>(context)->tell();
        return 0;
    };
    QString error, mode;
    std::thread second([&] {
        const QString name = QStringLiteral("suite_second_program");
        try {
            QSqlDatabase db = data::openQtConnection(tdb.url(), name);
            // Tracing is set up before prepare so the journal switch that prepare runs is seen.
            sqlite3_trace_v2(data::sqliteHandle(db), SQLITE_TRACE_PROFILE, traced, &handshake);
            SuiteDb::prepare(db);
            // The journal mode the file ends with after the second program's prepare.
            mode = mustRun(db, QStringLiteral("PRAGMA journal_mode")).value(0).value(0).toString();
            db.close();
        } catch (const Exception &e) {
            error = e.message();
        }
        // Also called after any failure, so the wait below cannot hang when the switch was never
        // reached.
        handshake.tell();
        QSqlDatabase::removeDatabase(name);
    });
    // The lock is held until the second program has met it at least once.
    handshake.tried.get_future().wait();
    // Releasing the lock lets the waiting switch go through.
    EXPECT_EQ(sqlite3_exec(first, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    second.join();
    EXPECT_EQ(error, QString());
    // WAL shows the switch finally succeeded rather than being skipped.
    EXPECT_EQ(mode, QStringLiteral("wal"));
}

TEST(SuiteSchema, DiaNumberIsUniqueAndTheErrorReadsCleanly)
{
    SuiteDb s;
    QSqlDatabase db = s.db();
    insertGtaChain(db);
    // Same number as DIA 1 under another ID_DIA, so only the uniqueness of NUMERO_DIA can refuse
    // it.
    const RunResult dup = runSql(db, QStringLiteral("INSERT INTO %1 (ID_DIA, ID_GTA, NUMERO_DIA) VALUES (2, 7000, '076000000000001')").arg(T("ZERVA_PEC.DIA")));
    // Stops the test if the duplicate was stored, so the error text is read only when there is
    // one.
    ASSERT_FALSE(dup.ok);
    // What the error dialog shows for it.
    EXPECT_EQ(callRoutine(db, QStringLiteral("ZERVA.PKG_ERRO.MENSAGEM_ERRO"), {dup.error}),
              QStringLiteral("Já existe este Documento de Identificação Animal !"))
        << dup.error.toStdString();
    // Another number is fine; the table still holds one row of the first.
    EXPECT_TRUE(runSql(db, QStringLiteral("INSERT INTO %1 (ID_DIA, ID_GTA, NUMERO_DIA) VALUES (2, 7000, '076000000000002')").arg(T("ZERVA_PEC.DIA"))).ok);
    // Exactly one row of that number shows the refused insert left nothing behind.
    const auto n = mustRun(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NUMERO_DIA = '076000000000001'").arg(T("ZERVA_PEC.DIA")));
    EXPECT_EQ(n.first().first().toInt(), 1);
}

TEST(SuiteSchema, UniqueDiaHoldsAcrossTwoConnections)
{
    SuiteDb s;
    insertGtaChain(s.db());
    // A second connection to the same database, which sees the DIA the first one committed.
    QSqlDatabase other = s.another();
    const RunResult r = runSql(other, QStringLiteral("INSERT INTO %1 (ID_DIA, ID_GTA, NUMERO_DIA) VALUES (5, 7000, '076000000000001')").arg(T("ZERVA_PEC.DIA")));
    // The uniqueness is kept by the database, not by anything local to one connection.
    EXPECT_FALSE(r.ok);
}

TEST(SuiteSchema, ForeignKeysAreEnforced)
{
    SuiteDb s;
    QSqlDatabase db = s.db();
    insertGtaChain(db);
    // Each case names what it tries, so a failure says which constraint let the statement through.
    struct Case {
        const char *what;
        QString sql;
    };
    // Every statement here breaks a link from a child row to its parent, or removes a parent that
    // still has children.
    const Case refused[] = {
        {"DIA of an unknown GTA", QStringLiteral("INSERT INTO %1 (ID_DIA, ID_GTA, NUMERO_DIA) VALUES (9, 99999, 'X1')").arg(T("ZERVA_PEC.DIA"))},
        {"GTA of an unknown receipt", QStringLiteral("INSERT INTO %1 (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO) VALUES (7001, 1, 99999)").arg(T("ZERVA_PEC.GTA"))},
        {"GTA of an unknown company", QStringLiteral("INSERT INTO %1 (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO) VALUES (7001, 9, 100)").arg(T("ZERVA_PEC.GTA"))},
        {"DIA with an unknown motive", QStringLiteral("INSERT INTO %1 (ID_DIA, ID_GTA, NUMERO_DIA, MOTIVO_DESCLASSIFICACAO) VALUES (9, 7000, 'X2', 'NOPE')").arg(T("ZERVA_PEC.DIA"))},
        {"deleting a GTA that has DIAs", QStringLiteral("DELETE FROM %1 WHERE ID_GTA = 7000").arg(T("ZERVA_PEC.GTA"))},
        {"moving a DIA to an unknown GTA", QStringLiteral("UPDATE %1 SET ID_GTA = 424242 WHERE ID_DIA = 1").arg(T("ZERVA_PEC.DIA"))},
    };
    // Each refusal must also map, through the error routine, to the one generic text the dialog
    // shows for broken links.
    for (const Case &c : refused) {
        const RunResult r = runSql(db, c.sql);
        EXPECT_FALSE(r.ok) << c.what;
        // Only a failed statement has error text to translate.
        if (!r.ok) {
            EXPECT_EQ(callRoutine(db, QStringLiteral("ZERVA.PKG_ERRO.MENSAGEM_ERRO"), {r.error}),
                      QStringLiteral("Operação não permitida: o registro está ligado a outros dados do sistema."))
                << c.what << ": " << r.error.toStdString();
        }
    }
    // A DIA of a breed not registered is kept: the DIA list warns and saves anyway.
    EXPECT_TRUE(runSql(db, QStringLiteral("INSERT INTO %1 (ID_DIA, ID_GTA, NUMERO_DIA, ID_RACA) VALUES (9, 7000, 'X3', 777)").arg(T("ZERVA_PEC.DIA"))).ok);
    // A DIA's motive rows go with it.
    mustRun(db, QStringLiteral("INSERT INTO %1 (SIGLA, DESCRICAO) VALUES ('HEM', 'HEMATOMA')").arg(T("ZERVA_PEC.MOTIVO_DESCLASSIFICACAO")));
    // The history row belongs to DIA 9, and its motive HEM exists, so this insert succeeds.
    mustRun(db, QStringLiteral("INSERT INTO %1 (ID_HISTORICO_ANOMALIA_DIA, ID_DIA, RESULTADO_CLASSIFICACAO, MOTIVO_DESCLASSIFICACAO) VALUES (1, 9, 'EX', 'HEM')").arg(T("ZERVA_PEC.HISTORICO_ANOMALIA_DIA")));
    // Deleting a DIA that has history rows succeeds and the count below drops to zero, so the
    // history rows are removed together with their DIA.
    EXPECT_TRUE(runSql(db, QStringLiteral("DELETE FROM %1 WHERE ID_DIA = 9").arg(T("ZERVA_PEC.DIA"))).ok);
    EXPECT_EQ(mustRun(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(T("ZERVA_PEC.HISTORICO_ANOMALIA_DIA"))).first().first().toInt(), 0);
}

TEST(SuiteSchema, NewRowsTakeTheDefaultsTheScreensLeaveToTheTable)
{
    SuiteDb s;
    QSqlDatabase db = s.db();
    insertGtaChain(db);
    // insertGtaChain sets none of these columns, so their values here come from the tables'
    // defaults.
    const auto d = mustRun(db, QStringLiteral("SELECT DESCLASSIFICADO FROM %1 WHERE ID_DIA = 1").arg(T("ZERVA_PEC.DIA")));
    EXPECT_EQ(asText(d.first().first()), QStringLiteral("0"));
    const auto g = mustRun(db, QStringLiteral("SELECT FECHADO, DESCLASSIFICADO, FAIXA5_F, VALOR_GTA FROM %1 WHERE ID_GTA = 7000").arg(T("ZERVA_PEC.GTA")));
    // asText is compared as "0" for each column, whatever type the engine returns it as.
    for (const QVariant &v : g.first())
        EXPECT_EQ(asText(v), QStringLiteral("0"));
}

TEST(SuiteSchema, DatesKeepTheirSeconds)
{
    SuiteDb s;
    QSqlDatabase db = s.db();
    insertGtaChain(db);
    // The date goes in bound as text with seconds.
    mustRun(db, QStringLiteral("UPDATE %1 SET DATA_FECHAMENTO = ? WHERE ID_GTA = 7000").arg(T("ZERVA_PEC.GTA")),
            {QStringLiteral("2026-03-04 05:06:07")});
    const auto r = mustRun(db, QStringLiteral("SELECT DATA_FECHAMENTO FROM %1 WHERE ID_GTA = 7000").arg(T("ZERVA_PEC.GTA")));
    const QVariant v = r.first().first();
    // Depending on the engine, the value comes back as a QDateTime or as text; both forms are
    // read, and the text is parsed in the format that was bound.
    const QDateTime dt = v.typeId() == QMetaType::QDateTime ? v.toDateTime()
                                                              : QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // 05:06:07 must come back whole; a column keeping only the date or minutes would fail here.
    EXPECT_EQ(dt, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
}

TEST(SuiteSchema, PostgresRowsOfEndedSessionsAreCleared)
{
    if (!usingPostgres())
        GTEST_SKIP() << "PostgreSQL only";
    SuiteDb s;
    {
        // Rows written through a connection that is then closed stand for a session that ended.
        QSqlDatabase gone = s.another();
        mustRun(gone, QStringLiteral("insert into zerva.clausula_in (chave, numero) values (0, 1)"));
        mustRun(gone, QStringLiteral("insert into zerva.zerva_session (name, c_value) values ('*BDE*LANGUAGE', '2')"));
        gone.close();
    }
    // The live session's own row, which the cleanup must keep.
    mustRun(s.db(), QStringLiteral("insert into zerva.clausula_in (chave, numero) values (0, 2)"));
    // The server needs a moment to let the closed session go.
    int left = -1;
    // Up to 50 tries 100 ms apart, about five seconds, for the server to release the closed
    // session.
    for (int i = 0; i < 50 && left != 1; ++i) {
        mustRun(s.db(), QStringLiteral("select zerva.limpa_sessoes_encerradas()"));
        // clausula_in_dados holds every session's rows; after the cleanup only the live session's
        // single row should remain.
        left = mustRun(s.db(), QStringLiteral("select count(*) from zerva.clausula_in_dados")).first().first().toInt();
        if (left != 1)
            QThread::msleep(100);
    }
    EXPECT_EQ(left, 1);
    // The ended session's zerva_session row is gone, and the live session wrote none.
    EXPECT_EQ(mustRun(s.db(), QStringLiteral("select count(*) from zerva.zerva_session_dados")).first().first().toInt(), 0);
    // Read through clausula_in, the live session sees only its own row, numero 2.
    EXPECT_EQ(asText(mustRun(s.db(), QStringLiteral("select numero from zerva.clausula_in")).first().first()), QStringLiteral("2"));
}

TEST(SuiteSchema, PostgresSequencesAndRole)
{
    if (!usingPostgres())
        GTEST_SKIP() << "PostgreSQL only";
    SuiteDb s;
    QSqlDatabase db = s.db();
    for (const char *seq : {"zerva_pec.sq_gta", "zerva_pec.sq_dia", "zerva_pec.sq_historico_anomalia",
                            "zerva_pec.sq_historico_anomalia_gta", "zerva_pec.sq_historico_anomalia_dia"}) {
        // Two calls in a row must give consecutive values, showing each sequence steps by 1.
        const auto a = mustRun(db, QStringLiteral("select nextval('%1')").arg(QString::fromLatin1(seq)));
        const auto b = mustRun(db, QStringLiteral("select nextval('%1')").arg(QString::fromLatin1(seq)));
        EXPECT_EQ(b.first().first().toLongLong(), a.first().first().toLongLong() + 1) << seq;
    }
    const auto rights = mustRun(db, QStringLiteral(
        "select has_table_privilege('zerva_user', 'zerva_pec.gta', 'select, insert, update, delete'),"
        "       has_table_privilege('zerva_user', 'zerva.zerva_session', 'select, insert, delete'),"
        "       has_sequence_privilege('zerva_user', 'zerva_pec.sq_dia', 'usage'),"
        "       has_function_privilege('zerva_user', 'zerva_pec.pkg_gta__fechar_gta(numeric)', 'execute'),"
        "       has_schema_privilege('zerva_user', 'zerva_mat', 'usage')"));
    // Each of the five columns, one per privilege, must be true for zerva_user.
    for (const QVariant &v : rights.first())
        EXPECT_TRUE(v.toBool());
}

// A clerk logs in with a role of their own that is only a member of zerva_user: their
// program must open an up-to-date database without changing its schema, and still be told
// of a newer one.
TEST(SuiteSchema, PostgresAClerksLoginOpensAnUpToDateDatabaseAndIsToldOfANewerOne)
{
    if (!usingPostgres())
        GTEST_SKIP() << "PostgreSQL only";
    SuiteDb s;
    QSqlDatabase db = s.db();
    // The process id keeps the role name apart from other runs on the same server.
    const QString clerk = QStringLiteral("clerk_%1").arg(QCoreApplication::applicationPid());
    QSqlQuery create(db);   // not prepared: PostgreSQL prepares no CREATE ROLE
    ASSERT_TRUE(create.exec(QStringLiteral("create role %1 login in role zerva_user").arg(clerk)))
        << create.lastError().text().toStdString();
    // Drops the role when the test ends, even after an ASSERT returns early. It is destroyed after
    // removeDatabase below, so the clerk's connection is gone by then.
    struct DropRole {
        QSqlDatabase db;
        QString role;
        ~DropRole() { QSqlQuery(db).exec(QStringLiteral("drop role if exists ") + role); }
    } dropRole{db, clerk};
    QString url = s.tdb().url();
    // Replaces the whole value after user= up to the next whitespace with the clerk's role, so the
    // same server and database are opened under the clerk.
    url.replace(QRegularExpression(QStringLiteral("\\buser=\\S+")), QStringLiteral("user=") + clerk);
    const QString name = QStringLiteral("clerk_connection");
    {
        QSqlDatabase asClerk = data::openQtConnection(url, name);
        // Run as the clerk on an up-to-date database, this must return the latest version without
        // trying to change the schema.
        const int latest = suite::createOrUpgrade(asClerk, data::Dialect::PostgreSQL);
        EXPECT_EQ(latest, mustRun(db, "select max(version) from public.schema_version").first().first().toInt());

        // Written through the owner's connection, since the clerk must not change the schema.
        mustRun(db, "insert into public.schema_version (version, name, applied_at) values (999, 'newer', localtimestamp(0))");
        try {
            suite::createOrUpgrade(asClerk, data::Dialect::PostgreSQL);
            ADD_FAILURE() << "a newer database was not refused";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.message().startsWith("The database's schema is version 999, newer than version"))
                << e.message().toStdString();
        }
        // Removes the simulated newer version so the database is back at the latest.
        mustRun(db, "delete from public.schema_version where version = 999");
        asClerk.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace
} // namespace zerva::test
