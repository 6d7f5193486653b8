// The module's library loaded, used, released and unloaded again and again in one process,
// as the suite's host does all day: each unload really removes it, the load-time block
// runs anew each time, and the host's connection goes on without any code of the module.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "tests/module/ModuleLibrary.h"
#include "tests/support/TestDatabase.h"
#include "platform/data/Database.h"
#include "suite/SuiteRoutines.h"
#include "suite/SuiteSchema.h"
#include "suite/demo/DemoData.h"

using zerva::data::Database;
using zerva::test::ModuleLibrary;
using zerva::test::ModuleMessages;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator interface (its header is not installed with the compiler here).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// Bytes the program holds on the heap now. Under AddressSanitizer the resident memory also
// counts its shadow of each load and its quarantine of freed blocks, so its allocator says
// what is really kept.
qint64 heapEmUso()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    return qint64(mallinfo2().uordblks);
#endif
}

const char *const kSingletons[] = {"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                                   "F_PesquisaGlobal5Report", "F_Erro", "DataModule_Library"};

struct Processo {
    qint64 residenteKb = 0;
    qint64 heap = 0;
    QStringList arquivos;   // files mapped into the process
};

Processo processo()
{
    Processo p;
    p.heap = heapEmUso();
    QFile status("/proc/self/status");
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                p.residenteKb = line.mid(6).trimmed().split(' ').value(0).toLongLong();
    QFile maps("/proc/self/maps");
    if (maps.open(QIODevice::ReadOnly))
        for (const QByteArray &line : maps.readAll().split('\n'))
            if (const qsizetype at = line.indexOf(" /"); at >= 0)
                p.arquivos << QString::fromUtf8(line.mid(at + 1).trimmed());
    p.arquivos.removeDuplicates();
    return p;
}

const QString kBiblioteca = QFileInfo(QStringLiteral(ZERVA_MODULE_LIBRARY)).canonicalFilePath();

struct ModuleLifecycle : ::testing::Test {
    zerva::test::TestDatabase testDb;
    std::unique_ptr<Database> host;

    void SetUp() override
    {
        zerva::suite::installRoutines();
        host = std::make_unique<Database>(QStringLiteral("test_host"));
        host->attach(testDb.connectionName());
        zerva::suite::createOrUpgrade(*host);
        zerva::suite::seedDemo(*host);
        host->execute("BEGIN ZERVA.PKG_ZERVA.SET_EMPRESA(:E); END;", {{"E", 1}});
    }
    void TearDown() override { host->detach(); }

    void escreveSessao()
    {
        host->execute("insert into zerva.zerva_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '1', 1)");
    }

    // One cycle: load (the singletons are there anew), DBSync (it consumes the session
    // rows: a write through the module), open the browser and search, close it, LibExit,
    // unload. Returns the objects the load made, to check that they went with the library.
    QList<QPointer<QObject>> ciclo(const QString &conexao)
    {
        QList<QPointer<QObject>> feitos;
        ModuleLibrary module;
        EXPECT_TRUE(module.load());
        for (const char *nome : kSingletons) {
            QObject *o = module.ref(nome);
            EXPECT_NE(o, nullptr) << nome;
            feitos << o;
        }
        {
            ModuleMessages boxes(module);   // an error box of the module fails the test
            escreveSessao();
            module.sync(conexao);
            module.exF(0, 0);
            auto *browser = qobject_cast<QWidget *>(module.ref("F_LotesRastreadosD7"));
            EXPECT_NE(browser, nullptr);
            if (browser) {
                feitos << browser;
                auto *localiza = browser->findChild<QAbstractButton *>("B_Localiza");
                EXPECT_NE(localiza, nullptr);
                if (localiza)
                    localiza->click();
                QCoreApplication::processEvents();
                browser->close();
            }
        }
        module.libExit();
        EXPECT_TRUE(module.unload());
        return feitos;
    }
};

TEST_F(ModuleLifecycle, TwentyCyclesLeaveNothingOfTheModuleAndTheHostsConnectionWorks)
{
    Processo depoisDoAquecimento;
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        const QList<QPointer<QObject>> feitos = ciclo(testDb.connectionName());
        for (const QPointer<QObject> &o : feitos)
            EXPECT_TRUE(o.isNull()) << "nothing the module made outlives it";
        const Processo agora = processo();
        ASSERT_FALSE(agora.arquivos.contains(kBiblioteca)) << "the library is still mapped";
        // The host's connection: the rows were consumed, its routines still answer.
        EXPECT_EQ(host->selectValue("select count(*) from zerva.zerva_session").toInt(), 0);
        host->execute("BEGIN ZERVA.PKG_ZERVA.SET_EMPRESA(:E); END;", {{"E", n % 2 + 1}});
        EXPECT_EQ(host->selectValue("select zerva.pkg_zerva.get_empresa from dual").toInt(), n % 2 + 1);
        if (n == 5)
            depoisDoAquecimento = agora;
        if (n == 20) {
            std::fprintf(stderr,
                         "after cycles 5 and 20: heap in use %lld and %lld bytes, resident %lld and %lld kB, "
                         "mapped files %lld and %lld\n",
                         depoisDoAquecimento.heap, agora.heap, depoisDoAquecimento.residenteKb, agora.residenteKb,
                         qint64(depoisDoAquecimento.arquivos.size()), qint64(agora.arquivos.size()));
            EXPECT_LE(agora.arquivos.size(), depoisDoAquecimento.arquivos.size() + 2);
            // Fifteen cycles may keep what a cycle leaves by chance, never a copy of the
            // module's data per cycle (a browser and six singletons are far more).
            EXPECT_LT(agora.heap - depoisDoAquecimento.heap, 1 << 20) << "fifteen more cycles grew the heap";
        }
    }
}

TEST_F(ModuleLifecycle, FunctionsTheModuleRegisteredOnABareConnectionLeaveWithIt)
{
    if (zerva::test::usingPostgres())
        GTEST_SKIP() << "only SQLite connections carry functions of the program";
    // A host that is not built on this platform: its connection has none of our functions.
    const QString bare = testDb.openAnotherConnection();
    QSqlDatabase conexao = QSqlDatabase::database(bare, false);
    QSqlQuery antes(conexao);
    ASSERT_FALSE(antes.exec("SELECT ora_user()")) << "the bare connection has no functions of ours";

    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        ciclo(bare);
        ASSERT_FALSE(processo().arquivos.contains(kBiblioteca));
        // The module's functions and routines are gone: a statement that names one is refused
        // by SQLite instead of reaching unmapped code, and the connection goes on.
        for (const char *sql : {"SELECT ora_user()", "SELECT lpad('1', 3, '0')", "SELECT ZERVA__PKG_ZERVA__GET_EMPRESA()"}) {
            QSqlQuery rotina(conexao);
            EXPECT_FALSE(rotina.exec(sql)) << sql;
            EXPECT_TRUE(rotina.lastError().text().contains("no such function")) << rotina.lastError().text().toStdString();
        }
        QSqlQuery q(conexao);
        ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM ZERVA__ZERVA_SESSION") && q.next()) << q.lastError().text().toStdString();
        EXPECT_EQ(q.value(0).toInt(), 0);
    }
    conexao.close();
}

} // namespace
