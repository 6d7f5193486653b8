// A lost connection to the database server is not the end of the session: the action that
// met it fails with a clear message and stores nothing, the clerk's input stays, and the next
// action reopens the connection with its session made again (company, user, role), on the
// same datasets and prepared statements (the pre-summary import's among them), in the same
// process.
#include <memory>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "db/U_ZERVA.h"
#include "lots/ImportacaoPreSumario.h"

#include "module/U_Datamodule_Library.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/data/TransactionGuard.h"
#include "platform/data/UpdateSql.h"
#include "suite/SuiteRoutines.h"
#include "suite/SuiteSchema.h"
#include "tests/durability/ThrowawayServer.h"
#include "tests/support/TestDatabase.h"

using namespace zerva;
using data::Database;
using data::EConnectionLost;

namespace {

const QString kLost = QStringLiteral(
    "A conexão com o banco de dados foi perdida e nada desta ação foi gravado. "
    "A conexão será reaberta na próxima ação: repita-a.");
const QString kSetEmpresa = QStringLiteral("BEGIN ZERVA.PKG_ZERVA.SET_EMPRESA(:E); END;");

// The message of what call threw as a lost connection; a test failure when it threw
// anything else or nothing.
template <class Call>
QString lostConnectionMessage(Call &&call)
{
    try {
        call();
    } catch (const EConnectionLost &e) {
        EXPECT_EQ(e.code(), QString::fromLatin1(EConnectionLost::kCode));
        return e.message();
    } catch (const Exception &e) {
        ADD_FAILURE() << "not a lost connection: " << e.message().toStdString();
        return {};
    }
    ADD_FAILURE() << "nothing was thrown";
    return {};
}

QVariant company(Database &db)
{
    return db.selectValue(QStringLiteral("select zerva.pkg_zerva.get_empresa from dual"));
}

// A server of the tests' own with the suite's schema and a table of probes the role may write;
// one for the whole suite of tests (each restarts it), the probes emptied before each test.
class ServerRestart : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!test::usingPostgres() || !test::ThrowawayServer::available())
            return;
        s_server = new test::ThrowawayServer;
        if (!s_server->start())
            return;
        suite::installRoutines();
        Database setup(QStringLiteral("reconnect_setup"));
        setup.open(s_server->url());
        suite::createOrUpgrade(setup);
        setup.execute(QStringLiteral("create table reconnect_probe (id numeric(10) primary key, texto varchar(40))"));
        setup.execute(QStringLiteral("grant select, insert, update, delete on reconnect_probe to zerva_user"));
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override
    {
        if (!test::usingPostgres())
            GTEST_SKIP() << "a server to restart: the PostgreSQL pass";
        if (!test::ThrowawayServer::available())
            GTEST_SKIP() << "no PostgreSQL 15 binaries";
        ASSERT_TRUE(s_server && !s_server->conninfo().isEmpty()) << "the server did not start";
        Database setup(QStringLiteral("reconnect_setup"));
        setup.open(server().url());
        setup.execute(QStringLiteral("delete from reconnect_probe"));
    }

    QStringList stored(Database &db)
    {
        QStringList rows;
        for (const auto &r : db.select(QStringLiteral("select id, texto from reconnect_probe order by id")))
            rows << r[0].toString() + QLatin1Char(':') + r[1].toString();
        return rows;
    }

    static inline test::ThrowawayServer *s_server = nullptr;
    static test::ThrowawayServer &server() { return *s_server; }
};

// The clerk's window: a dataset of probes saved as a record editor saves, in one transaction.
struct ProbeWindow {
    explicit ProbeWindow(Database &db)
    {
        query.setDatabase(&db);
        query.setSql({QStringLiteral("select id, texto from reconnect_probe order by id")});
        update.setInsertSql({QStringLiteral("insert into reconnect_probe (id, texto) values (:ID, :TEXTO)")});
        update.setModifySql({QStringLiteral("update reconnect_probe set texto = :TEXTO where id = :OLD_ID")});
        query.setCachedUpdates(true);
        query.setUpdateObject(&update);
        update.setDataSet(&query);
        query.open();
        m_db = &db;
    }
    void add(int id, const QString &texto)
    {
        query.append();
        query.fieldByName(QStringLiteral("ID")).setAsInteger(id);
        query.fieldByName(QStringLiteral("TEXTO")).setAsString(texto);
        query.post();
    }
    void save()
    {
        data::TransactionGuard tx(*m_db);
        query.applyUpdates();
        tx.commit();
        query.commitUpdates();
    }

    data::Query query;
    data::UpdateSql update;

private:
    Database *m_db = nullptr;
};

TEST_F(ServerRestart, ASaveMetByAStoppedServerFailsClearlyAndTheNextSaveWorksWithTheSessionMadeAgain)
{
    TDataModule_Library dm;
    Database &db = *dm.Database1;
    db.params() = QStringList{QStringLiteral("DEFAULT COMPANY=3")};
    db.open(server().url());
    dm.SetEmpresa(7);
    const QString user = db.selectValue(QStringLiteral("select user from dual")).toString();
    ProbeWindow window(db);
    window.add(1, QStringLiteral("antes"));
    window.save();   // its insert is prepared on the first connection

    ASSERT_TRUE(server().crash());
    window.add(2, QStringLiteral("durante"));
    window.query.edit();
    window.query.fieldByName(QStringLiteral("TEXTO")).setAsString(QStringLiteral("mudado"));
    window.query.post();
    EXPECT_EQ(lostConnectionMessage([&] { window.save(); }), kLost);
    EXPECT_TRUE(window.query.updatesPending()) << "the clerk's input is kept for the retry";
    EXPECT_FALSE(db.inTransaction());

    // While the server is down, each action says so and keeps the input.
    const QString down = lostConnectionMessage([&] { window.save(); });
    EXPECT_TRUE(down.startsWith(QStringLiteral("A conexão com o banco de dados não pôde ser reaberta ("))) << down.toStdString();
    EXPECT_TRUE(down.endsWith(QStringLiteral("). Tente de novo em instantes."))) << down.toStdString();
    EXPECT_TRUE(window.query.updatesPending());

    ASSERT_TRUE(server().start());
    window.save();   // the same process, window and dataset
    EXPECT_FALSE(window.query.updatesPending());
    EXPECT_EQ(stored(db), QStringList({QStringLiteral("1:antes"), QStringLiteral("2:mudado")}));
    // The session as it was: the company last set, the user, the role.
    EXPECT_EQ(company(db).toInt(), 7);
    EXPECT_EQ(db.selectValue(QStringLiteral("select user from dual")).toString(), user);
    EXPECT_EQ(db.selectValue(QStringLiteral("select current_user from dual")).toString(), QStringLiteral("zerva_user"));
    window.add(3, QStringLiteral("depois"));
    window.save();
    window.query.refresh();
    EXPECT_EQ(window.query.recordCount(), 3);
}

// A transaction whose connection died is gone whole: what it wrote before the loss is not
// stored, no later statement runs in it, a commit of it fails and a rollback of it is quiet.
TEST_F(ServerRestart, ATransactionCutByTheLossLeavesNothingAndIsNeverReportedCommitted)
{
    struct Case {
        const char *why;
        bool commit;
    };
    const Case cases[] = {{"the clerk's code commits", true}, {"the clerk's code rolls back", false}};
    Database db(QStringLiteral("Data_Base"));
    db.open(server().url());
    const QString insert = QStringLiteral("insert into reconnect_probe (id, texto) values (:ID, 'x')");
    int id = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        db.startTransaction();
        db.execute(insert, {{QStringLiteral("ID"), ++id}});
        ASSERT_TRUE(server().crash());
        EXPECT_EQ(lostConnectionMessage([&] { db.execute(insert, {{QStringLiteral("ID"), ++id}}); }), kLost);
        ASSERT_TRUE(server().start());
        EXPECT_EQ(lostConnectionMessage([&] { db.selectValue(QStringLiteral("select 1 from dual")); }), kLost)
            << "a statement in the dead transaction";
        if (c.commit)
            EXPECT_EQ(lostConnectionMessage([&] { db.commit(); }), kLost);
        else
            EXPECT_NO_THROW(db.rollback());
        EXPECT_FALSE(db.inTransaction());
        EXPECT_EQ(stored(db), QStringList());
    }
    db.execute(insert, {{QStringLiteral("ID"), 99}});
    EXPECT_EQ(stored(db), QStringList({QStringLiteral("99:x")}));
}

// The module's connection on the host's handle: whichever of them meets the reopened server
// first, the host's session comes back with the host's company, and both go on.
TEST_F(ServerRestart, TheHostsConnectionReopenedThroughTheModuleKeepsTheHostsCompany)
{
    Database host(QStringLiteral("zerva_host"));
    host.open(server().url());
    host.setSessionStep(QStringLiteral("EMPRESA"), kSetEmpresa, {{QStringLiteral("E"), 5}});
    Database module(QStringLiteral("Data_Base"));
    module.attach(host.qtConnectionName());

    ASSERT_TRUE(server().crash());
    EXPECT_EQ(lostConnectionMessage([&] { company(module); }), kLost);
    EXPECT_TRUE(host.connectionLost());
    ASSERT_TRUE(server().start());
    EXPECT_EQ(company(module).toInt(), 5);
    EXPECT_EQ(company(host).toInt(), 5);
    module.detach();
}

// A sequence drawn when the server has stopped is a lost connection, not a missing sequence;
// a sequence that does not exist still says so.
TEST_F(ServerRestart, ASequenceDrawnFromAStoppedServerIsALostConnectionNotAMissingSequence)
{
    Database module(QStringLiteral("Data_Base"));
    module.open(server().url());
    const QString sequencia = QStringLiteral("ZERVA_PEC.SQ_DIA");
    const qint64 antes = db::ProximoSequencial(sequencia).toLongLong();
    ASSERT_TRUE(server().crash());
    EXPECT_EQ(lostConnectionMessage([&] { db::ProximoSequencial(sequencia); }), kLost);
    ASSERT_TRUE(server().start());
    EXPECT_GT(db::ProximoSequencial(sequencia).toLongLong(), antes);
    try {
        db::ProximoSequencial(QStringLiteral("ZERVA_PEC.SQ_NENHUMA"));
        ADD_FAILURE() << "a missing sequence gave a value";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("Sequence ZERVA_PEC.SQ_NENHUMA não existe!"));
    }
}

// Restarts the server before the line given of the import.
class ReiniciaNaLinha : public lots::AndamentoImportacao {
public:
    ReiniciaNaLinha(test::ThrowawayServer &server, int linha) : m_server(server), m_linha(linha) {}
    bool continua(int linha, int) override
    {
        if (linha == m_linha) {
            EXPECT_TRUE(m_server.crash());
            EXPECT_TRUE(m_server.start());
        }
        return true;
    }

private:
    test::ThrowawayServer &m_server;
    int m_linha;
};

// The import prepares its look-up and its insert once for the whole file. A server restart
// between two lines fails the import with the lost connection's message, what was stored
// before stays, and the next import, on the reopened connection, stores the rest.
TEST_F(ServerRestart, AnImportMetByARestartFailsClearlyAndTheNextImportStoresTheRest)
{
    Database db(QStringLiteral("Data_Base"));
    db.open(server().url());
    for (const char *sql : {
             "INSERT INTO ZERVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'UM')",
             "INSERT INTO ZERVA_PEC.PARAMETROS (CODIGO_EMPRESA, CADASTRAR_GTA_LOTE_ABATE) VALUES (1, 0)",
             "INSERT INTO ZERVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA) VALUES (10, 1)",
             "INSERT INTO ZERVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA) "
             "VALUES (51, 10, 1, '2026-03-10 00:00:00')",
             "INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) VALUES (100, 10)",
             "INSERT INTO ZERVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, QUANTIDADE) "
             "VALUES (1000, 100, 5)",
             "INSERT INTO ZERVA_PEC.GTA (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO, ID_LOTE_ABATE) VALUES (700, 1, 100, 51)",
         })
        db.execute(QString::fromUtf8(sql));
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("presumario.txt"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int n = 1; n <= 3; ++n)
            f.write(QStringLiteral("1055%1  24    M   15/03/21  NELORE - MS\r\n").arg(n, 11, 10, QLatin1Char('0')).toUtf8());
    }
    const auto dias = [&] {
        QStringList r;
        for (const auto &row : db.select(QStringLiteral("SELECT NUMERO_DIA FROM ZERVA_PEC.DIA WHERE ID_GTA = 700 ORDER BY 1")))
            r << row[0].toString().right(2);
        return r;
    };
    const lots::GtaDaImportacao gta{700, 10, 100, 1};

    ReiniciaNaLinha reinicia(server(), 2);
    EXPECT_EQ(lostConnectionMessage([&] { lots::ImportacaoPreSumario(gta, nullptr).importa(arquivo, &reinicia); }), kLost);
    EXPECT_EQ(dias(), QStringList{QStringLiteral("01")});

    const lots::ResultadoImportacao r = lots::ImportacaoPreSumario(gta, nullptr).importa(arquivo);
    EXPECT_TRUE(r.sucesso()) << r.mensagem().toStdString();
    EXPECT_EQ(r.inseridos, 2);
    EXPECT_EQ(r.jaCadastrados, 1);
    EXPECT_EQ(dias(), (QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}));
}

} // namespace

// On a healthy connection a refused statement is the statement's own error, on either engine:
// no reopening, and the next statement runs on the same session.
TEST(ConnectionLoss, ARefusedStatementIsNotALostConnection)
{
    test::TestDatabase tdb;
    Database db(QStringLiteral("Data_Base"));
    db.attach(tdb.connectionName());
    db.execute(QStringLiteral("create table loss_probe (id numeric(10) primary key)"));
    db.execute(QStringLiteral("insert into loss_probe (id) values (1)"));
    try {
        db.execute(QStringLiteral("insert into loss_probe (id) values (1)"));
        ADD_FAILURE() << "a duplicate key was stored";
    } catch (const EConnectionLost &) {
        ADD_FAILURE() << "a duplicate key taken for a lost connection";
    } catch (const EDatabaseError &) {
    }
    EXPECT_FALSE(db.connectionLost());
    EXPECT_EQ(db.selectValue(QStringLiteral("select count(*) from loss_probe")).toInt(), 1);
}

TEST(ConnectionLoss, CodesThatSayTheSessionIsGone)
{
    struct Case {
        const char *code;
        bool lost;
    };
    const Case cases[] = {
        {"08006", true},  {"08001", true},  {"08003", true},  {"57P01", true}, {"57P02", true},
        {"57P03", true},  {"57P04", false}, {"57014", false}, {"23505", false}, {"40001", false},
        {"", false},      {"5", false},     {"13", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(data::isConnectionLossCode(QString::fromLatin1(c.code)), c.lost) << c.code;
}

// A SQLite file that cannot grow (a full disk, here a page limit on the file): the save fails
// with a clear message, stores nothing, the file stays sound, and once there is room again
// the same connection saves.
TEST(DiskFull, ASaveOnAFullSqliteFileStoresNothingAndWorksOnceThereIsRoom)
{
    if (test::usingPostgres())
        GTEST_SKIP() << "a file that fills up: the SQLite pass";
    test::TestDatabase tdb;
    Database db(QStringLiteral("Data_Base"));
    db.attach(tdb.connectionName());
    db.execute(QStringLiteral("create table full_probe (id numeric(10) primary key, texto varchar(4000))"));
    db.execute(QStringLiteral("insert into full_probe (id, texto) values (1, 'antes')"));
    const int pages = db.selectValue(QStringLiteral("select page_count from pragma_page_count")).toInt();
    auto limitPages = [&](int limit) {
        QSqlQuery q(db.qt());
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(limit)));
    };
    limitPages(pages);
    const QString insert = QStringLiteral("insert into full_probe (id, texto) values (:ID, :TEXTO)");
    auto save = [&] {
        data::TransactionGuard tx(db);
        for (int id = 2; id <= 50; ++id)
            db.execute(insert, {{QStringLiteral("ID"), id}, {QStringLiteral("TEXTO"), QString(3000, QLatin1Char('x'))}});
        tx.commit();
    };
    try {
        save();
        ADD_FAILURE() << "the file grew past its limit";
    } catch (const EConnectionLost &) {
        ADD_FAILURE() << "a full file taken for a lost connection";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("O disco do banco de dados está cheio e nada desta ação foi gravado. "
                                              "Libere espaço em disco e repita a ação."));
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(db.selectValue(QStringLiteral("select count(*) from full_probe")).toInt(), 1);
    EXPECT_EQ(db.selectValue(QStringLiteral("select integrity_check from pragma_integrity_check")).toString(),
              QStringLiteral("ok"));
    limitPages(1000000);
    save();
    EXPECT_EQ(db.selectValue(QStringLiteral("select count(*) from full_probe")).toInt(), 50);
}
