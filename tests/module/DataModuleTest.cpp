// The data module made directly: the steps after the module connects by itself, SetEmpresa,
// and the grid localisation file beside the executable.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "tests/support/TestDatabase.h"
#include "module/U_Datamodule_Library.h"
#include "platform/data/Database.h"
#include "platform/i18n/GridLocalizer.h"
#include "suite/SuiteRoutines.h"
#include "suite/SuiteSchema.h"

using zerva::data::Database;

namespace {

// Each test gets a fresh test database. SetUp installs the routines before the host attaches to
// that connection, so createOrUpgrade can build the schema on it. TearDown detaches only the host;
// each module's own handle is left to its object.
struct DataModuleDb : ::testing::Test {
    zerva::test::TestDatabase testDb;
    std::unique_ptr<Database> host;

    void SetUp() override
    {
        zerva::suite::installRoutines();
        host = std::make_unique<Database>(QStringLiteral("test_host"));
        host->attach(testDb.connectionName());
        zerva::suite::createOrUpgrade(*host);
    }
    void TearDown() override { host->detach(); }

    // Reads the session's company through the package function on whichever handle is passed, so
    // one helper checks both the module's own session and the host's.
    static QVariant company(Database &db)
    {
        return db.selectValue(QStringLiteral("select zerva.pkg_zerva.get_empresa from dual"));
    }
    // On Postgres, current_setting with true as its second argument yields null when the setting
    // was never made. The other backend reads the temporary session-state table, and no row there
    // gives an empty QString, so "never set" is the empty string in both cases.
    static QString sessionDateFormat(Database &db)
    {
        QSqlQuery q(db.qt());
        q.exec(zerva::test::usingPostgres()
                   ? QStringLiteral("select current_setting('zerva.nls_date_format', true)")
                   : QStringLiteral("select value from temp.zerva_session_state where name = 'NLS_DATE_FORMAT'"));
        return q.next() ? q.value(0).toString() : QString();
    }
    // Removes every "DEFAULT COMPANY=" line from the default list, so each case can append at most
    // one value of its own.
    static QStringList withoutCompany()
    {
        QStringList p = TDataModule_Library::defaultParams();
        p.removeIf([](const QString &l) { return l.startsWith(QLatin1String("DEFAULT COMPANY=")); });
        return p;
    }
};

TEST_F(DataModuleDb, ConnectingByItselfSetsLanguageSettingsAndTheCompanyOfTheParameters)
{
    struct Case { const char *why; QStringList params; double company; };
    // Only a number is taken: "12" gives 12, while an absent line or "doze" both leave the company
    // at 1.
    const Case cases[] = {
        {"the default list", TDataModule_Library::defaultParams(), 1},
        {"DEFAULT COMPANY absent", withoutCompany(), 1},
        {"DEFAULT COMPANY 12", withoutCompany() << "DEFAULT COMPANY=12", 12},
        {"not a number", withoutCompany() << "DEFAULT COMPANY=doze", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        TDataModule_Library dm;
        // The parameters must be in place before open, because the steps that run on connecting
        // read them there.
        dm.Database1->params() = c.params;
        dm.Database1->open(testDb.url());
        EXPECT_EQ(company(*dm.Database1).toDouble(), c.company);
        EXPECT_EQ(sessionDateFormat(*dm.Database1).toUpper(), "DD/MM/YYYY");
        if (zerva::test::usingPostgres()) {
            // The role is on, and the statements' USER is still the login user.
            EXPECT_EQ(dm.Database1->selectValue("select current_user from dual").toString(), "zerva_user");
            EXPECT_NE(dm.Database1->selectValue("select user from dual").toString(), "ZERVA_USER");
        }
        // SetEmpresa acts on the already-open session, so 7 is read back on the same handle.
        dm.SetEmpresa(7);
        EXPECT_EQ(company(*dm.Database1).toInt(), 7);
    }
}

TEST_F(DataModuleDb, AttachingTheHostsHandleRunsNoneOfTheSteps)
{
    // The host sets company 5 first, so the check below can tell whether the module's parameter of
    // 12 was applied.
    host->execute(QStringLiteral("BEGIN ZERVA.PKG_ZERVA.SET_EMPRESA(:e); END;"), {{"E", 5}});
    TDataModule_Library dm;
    dm.Database1->params() = QStringList{"DEFAULT COMPANY=12"};
    // Attaching shares the host's session, so neither the company, the date format nor the role
    // changes.
    dm.Database1->attach(testDb.connectionName());
    EXPECT_EQ(company(*dm.Database1).toInt(), 5);
    EXPECT_EQ(sessionDateFormat(*dm.Database1), QString());
    if (zerva::test::usingPostgres()) {
        EXPECT_NE(dm.Database1->selectValue("select current_user from dual").toString(), "zerva_user");
    }
    // Detaching the module's handle must not close the connection it shares with the host.
    dm.Database1->detach();
    EXPECT_TRUE(host->connected());
    EXPECT_EQ(company(*host).toInt(), 5);
}

TEST(DataModule, GridTextsComeFromTheFileBesideTheExecutableInItsSecondLanguage)
{
    // The file is written before the module is constructed and removed right after it. The module
    // therefore has to read it during construction.
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("traducaodevexpress.ini");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Portuguese]\nGridNoData=<Sem dados>\n[Espa\xc3\xb1ol]\nGridNoData=<Sin datos>\n"
                "[English]\nGridNoData=<No data>\n");
    }
    TDataModule_Library dm;
    QFile::remove(path);
    EXPECT_EQ(dm.property("gridLanguage").toString(), QString::fromUtf8("Español"));
    ASSERT_NE(dm.cxLocalizer, nullptr);
    // The second argument is the fallback for a missing key; getting "<Sin datos>" shows the
    // second section of the file was read.
    EXPECT_EQ(dm.cxLocalizer->text("GridNoData", "<No data to display>"), "<Sin datos>");
}

TEST(DataModule, LoadedStateHasNoHandleAndTheDefaultList)
{
    TDataModule_Library dm;
    EXPECT_EQ(dm.objectName(), "DataModule_Library");
    EXPECT_EQ(dm.Database1->name(), "Data_Base");
    // The lookup by name finds "Data_Base" from "data_base", so it ignores case.
    EXPECT_EQ(Database::find("data_base"), dm.Database1.get());
    EXPECT_FALSE(dm.Database1->connected());
    EXPECT_EQ(dm.Database1->paramValue("DEFAULT COMPANY"), "1");
    EXPECT_EQ(dm.activeLanguage(), 1);
}

} // namespace
