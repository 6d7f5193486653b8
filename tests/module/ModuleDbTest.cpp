// The entry points on a real database: DBSync and the session rows, the language, the
// browser modal and modeless, the server-clock check.
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QThread>
#include <QToolButton>
#include <memory>
#include <gtest/gtest.h>

#include "tests/module/ModuleLibrary.h"
#include "tests/support/TestDatabase.h"
#include "platform/data/Database.h"
#include "suite/SuiteRoutines.h"
#include "suite/SuiteSchema.h"
#include "platform/ui/MessageDlg.h"

using namespace zerva::ui;
using zerva::data::Database;
using zerva::test::ModuleLibrary;
using zerva::test::ModuleMessages;

namespace {

const QString kClockWarning = QStringLiteral("Data/hora do servidor é muito diferente do computador local.");

struct SessionRow {
    QString name;
    QVariant value;
    QVariant order;
};

// The test plays the host: its own connection to a fresh suite database, on which it writes
// the session rows and hands the module the connection's name.
struct ModuleDb : ::testing::Test {
    zerva::test::TestDatabase testDb;
    std::unique_ptr<Database> host;
    ModuleLibrary module;

    void SetUp() override
    {
        zerva::suite::installRoutines();
        host = std::make_unique<Database>(QStringLiteral("test_host"));
        host->attach(testDb.connectionName());
        zerva::suite::createOrUpgrade(*host);
        ASSERT_TRUE(module.load());
    }
    void TearDown() override
    {
        module.setClock(nullptr);
        host->detach();
    }

    void writeRows(const QList<SessionRow> &rows)
    {
        for (const SessionRow &r : rows)
            host->execute(QStringLiteral("insert into zerva.zerva_session (name, c_value, n_value) values (:n, :c, :o)"),
                          {{"N", r.name}, {"C", r.value}, {"O", r.order}});
    }
    QStringList remainingNames()
    {
        QStringList names;
        for (const auto &row : host->select(QStringLiteral("select name from zerva.zerva_session order by name")))
            names << row.value(0).toString();
        return names;
    }
    QObject *dataModule() { return module.ref("DataModule_Library"); }
    QStringList params() { return dataModule()->property("databaseParams").toStringList(); }
    int language() { return dataModule()->property("activeLanguage").toInt(); }
    QVariant hostCompany()
    {
        return host->selectValue(QStringLiteral("select zerva.pkg_zerva.get_empresa from dual"));
    }
    QWidget *browser() { return qobject_cast<QWidget *>(module.ref("F_LotesRastreadosD7")); }
};

TEST_F(ModuleDb, DBSyncTakesTheBdeRowsInTheirOrderAndConsumesThem)
{
    writeRows({
        {"*BDE*LANGUAGE", "2", 20},
        {"*BDE*SERVER NAME", "srv", 10},           // lower N_VALUE first, whatever the name
        {"X*BDE*USER NAME", "other", 1},           // not the module's: neither read nor deleted
        {"*bde*LOWER", "x", 2},                    // the prefix is case-sensitive
        {"*BDE*A*BDE*B", "", 30},                  // every "*BDE*" goes; a null value is empty
    });
    module.sync(testDb.connectionName());

    EXPECT_EQ(params(), (QStringList{"SERVER NAME=srv", "LANGUAGE=2", "AB="}));
    EXPECT_EQ(language(), 2);
    EXPECT_EQ(remainingNames(), (QStringList{"*bde*LOWER", "X*BDE*USER NAME"}));

    // The host did not write them again: nothing survives, the language falls back.
    module.sync(testDb.connectionName());
    EXPECT_EQ(params(), QStringList());
    EXPECT_EQ(language(), 1);
    EXPECT_EQ(remainingNames(), (QStringList{"*bde*LOWER", "X*BDE*USER NAME"}));
}

TEST_F(ModuleDb, LanguageFromTheSessionRows)
{
    struct Case { const char *why; QList<SessionRow> rows; int language; };
    const Case cases[] = {
        {"missing", {{"*BDE*DEFAULT COMPANY", "1", 1}}, 1},
        {"empty", {{"*BDE*LANGUAGE", "", 1}}, 1},
        {"not a number", {{"*BDE*LANGUAGE", "abc", 1}}, 1},
        {"Spanish", {{"*BDE*LANGUAGE", "2", 1}}, 2},
        {"English", {{"*BDE*LANGUAGE", "3", 1}}, 3},
        {"back to the default", {}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        writeRows(c.rows);
        module.sync(testDb.connectionName());
        EXPECT_EQ(language(), c.language);
    }
}

TEST_F(ModuleDb, EnglishSessionOpensTheBrowserInEnglish)
{
    writeRows({{"*BDE*LANGUAGE", "3", 1}});
    module.sync(testDb.connectionName());
    module.exF(0, 0);
    QWidget *w = browser();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->findChild<QToolButton *>("B_Novo")->text(), "&New");
    EXPECT_EQ(w->findChild<QToolButton *>("B_Sair")->text(), "E&xit");

    // A window already open follows a later switch back to Portuguese.
    module.sync(testDb.connectionName());
    EXPECT_EQ(w->findChild<QToolButton *>("B_Novo")->text(), "&Novo");
    EXPECT_EQ(w->windowTitle(), "Lotes Rastreados");
}

TEST_F(ModuleDb, AnAttachedHandleKeepsTheHostsSession)
{
    host->execute(QStringLiteral("BEGIN ZERVA.PKG_ZERVA.SET_EMPRESA(:e); END;"), {{"E", 5}});
    writeRows({{"*BDE*DEFAULT COMPANY", "12", 1}});
    module.sync(testDb.connectionName());
    EXPECT_EQ(params(), QStringList{"DEFAULT COMPANY=12"});
    // No company (nor role, nor language settings) statement ran on the host's session.
    EXPECT_EQ(hostCompany().toInt(), 5);
}

TEST_F(ModuleDb, DBSyncOnAConnectionThatIsNotThereFails)
{
    EXPECT_ANY_THROW(module.sync(QStringLiteral("no_such_connection")));
}

TEST_F(ModuleDb, ModelessBrowsersStayAndTheReferenceDesignatesTheNewest)
{
    module.sync(testDb.connectionName());
    module.exF(0, 0);
    QPointer<QWidget> first = browser();
    module.exF(0, 0);
    QPointer<QWidget> second = browser();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->windowTitle(), "Lotes Rastreados");

    // Closing only hides it.
    first->close();
    QApplication::processEvents();
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(browser(), second.data());

    // LibExit leaves them to the application object.
    module.libExit();
    EXPECT_FALSE(first.isNull());
    EXPECT_FALSE(second.isNull());
}

// The local clock: the server's time as this test reads it, moved by an offset. When a
// second began between the module's read and this one, the case is run again.
Database *g_clockDb = nullptr;
qint64 g_clockOffsetMs = 0;
bool g_clockSuspect = false;
qint64 shiftedServerClock()
{
    g_clockSuspect = QDateTime::currentMSecsSinceEpoch() % 1000 < 100;
    const QDateTime server = g_clockDb->selectValue(QStringLiteral("select sysdate from dual")).toDateTime();
    return server.toMSecsSinceEpoch() + g_clockOffsetMs;
}

// Records what the module shows; a modal window is looked at and answered at once.
struct Recorder : MessageService {
    QStringList shown;
    bool destroyedAfter = false;
    QPointer<QDialog> last;
    TModalResult messageDlg(const MessageRequest &r) override
    {
        shown << QStringLiteral("box %1: %2 [%3]").arg(kindName(r.kind), r.text, buttonsName(r.buttons));
        return mrOk;
    }
    TModalResult showModal(QDialog *d) override
    {
        shown << QStringLiteral("modal %1 \"%2\"").arg(d->objectName(), d->windowTitle());
        last = d;
        return mrCancel;
    }
};

TEST_F(ModuleDb, ModalBrowserOpensOnlyWithinThreeHoursOfTheServerClock)
{
    module.sync(testDb.connectionName());
    g_clockDb = host.get();
    module.setClock(&shiftedServerClock);
    constexpr qint64 h3 = 3 * 3600 * 1000;
    const QString opened = QStringLiteral("modal F_LotesRastreadosD7 \"Lotes Rastreados\"");
    const QString warned = QStringLiteral("box mtWarning: %1 [mbOK]").arg(kClockWarning);
    struct Case { const char *why; qint64 offset; bool opens; unsigned char modal; };
    const Case cases[] = {
        {"same time", 0, true, 1},
        {"exactly 3 h ahead", h3, true, 1},
        {"exactly 3 h behind", -h3, true, 2},   // any non-zero byte is modal
        {"3 h 1 s ahead", h3 + 1000, false, 1},
        {"3 h 1 s behind", -h3 - 1000, false, 0xff},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        g_clockOffsetMs = c.offset;
        Recorder recorder;
        module.setService(&recorder);
        for (int attempt = 0; attempt < 3; ++attempt) {
            recorder.shown.clear();
            g_clockSuspect = false;
            module.exF(0, c.modal);
            if (!g_clockSuspect)
                break;
        }
        module.setService(nullptr);
        EXPECT_EQ(recorder.shown, QStringList{c.opens ? opened : warned});
        // Destroyed after the modal call, whatever happened.
        EXPECT_TRUE(recorder.last.isNull());
    }
}

TEST_F(ModuleDb, ModalBrowserRunsItsOwnLoopUntilClosed)
{
    module.sync(testDb.connectionName());
    ModuleMessages boxes(module);
    QPointer<QDialog> shown;
    boxes.expectModal("F_LotesRastreadosD7", [&](QDialog *d) {
        shown = d;
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(module.ref("F_LotesRastreadosD7"), d);
        d->findChild<QToolButton *>("B_Sair")->click();
    });
    module.exF(0, 1);
    EXPECT_TRUE(shown.isNull());
    EXPECT_EQ(boxes.records().size(), 1);
}

TEST_F(ModuleDb, DataBaseErrorOfTheClockCheckReachesTheHostAndNoBrowserShows)
{
    module.sync(testDb.connectionName());
    ModuleMessages boxes(module);   // nothing may be shown
    testDb.qt().close();
    EXPECT_ANY_THROW(module.exF(0, 1));
    EXPECT_TRUE(boxes.records().isEmpty());
}

} // namespace
