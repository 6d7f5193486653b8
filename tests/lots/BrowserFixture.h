/*
 * Sets up the tracked-lot browser's tests on a suite test database seeded with the demo data, with
 * the session's company set to 1, and gives them helpers that drive the window. SetUp attaches a
 * Database named "Data_Base" and reads the server's date into today and tomorrow. abre must be
 * called before mt, editor, escolheEmpresa, buscaData or campo, since they all go through window.
 * gta and gtasDoRecebimento read ZERVA_PEC.GTA directly through db, so a test can check what the
 * window saved.
 */
#pragma once
// The tracked-lot browser on the demo database behind "Data_Base", the session's company 1:
// the fixture the browser's tests share.
#include <QDate>
#include <gtest/gtest.h>
#include <memory>

#include "tests/suite/SuiteTestSupport.h"
#include "tests/platform/ui/GuiTestSupport.h"
#include "lots/U_LotesRastreadosD7.h"
#include "lots/U_LotesRastreadosD7Detalhe.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "suite/demo/DemoData.h"
#include "platform/ui/data/DbDateEdit.h"
#include "platform/ui/data/DbLookupComboBox.h"
#include "ui_U_LotesRastreadosD7.h"

class BrowserFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        suite = std::make_unique<zerva::test::SuiteDb>();
        db = std::make_unique<zerva::data::Database>(QStringLiteral("Data_Base"));
        db->attach(suite->tdb().connectionName());
        zerva::suite::seedDemo(*db);
        today = zerva::suite::serverToday(*db);
        tomorrow = today.addDays(1);
        db->execute(QStringLiteral("BEGIN ZERVA.PKG_ZERVA.SET_EMPRESA(:e); END;"), {{"E", 1}});
    }
    // Tears down in the reverse order of SetUp: the window first, then the Database, then the
    // suite database it is attached to.
    void TearDown() override
    {
        window.reset();
        db.reset();
        suite.reset();
    }

    TF_LotesRastreadosD7 &abre()
    {
        window = std::make_unique<TF_LotesRastreadosD7>();
        EXPECT_TRUE(zerva::test::showActive(window.get()));
        return *window;
    }
    zerva::data::Query &mt() { return *window->MainTable; }
    TF_LotesRastreadosD7Detalhe &editor() { return *window->detalhe(); }

    // The company as a user chooses it in the list.
    void escolheEmpresa(int codigo)
    {
        zerva::ui::DbLookupComboBox *combo = window->ui->DBLookupComboBox1;
        for (int i = 0; i < combo->count(); ++i)
            if (combo->keyOfRow(i).toInt() == codigo) {
                combo->setCurrentIndex(i);
                // setCurrentIndex alone does not emit activated, which QComboBox sends only for a
                // user's choice, so the signal is emitted here by hand.
                emit combo->activated(i);
                return;
            }
        ADD_FAILURE() << "company " << codigo << " not listed";
    }
    void buscaData(const QDate &d)
    {
        window->ui->edtDataAbateLote->setDate(d);
        window->B_Localiza->click();
    }

    // The column name is pasted into the SQL text because only values can be bound; the id goes in
    // as the bound ID.
    QVariant gta(qint64 id, const char *column)
    {
        return db->selectValue(QStringLiteral("SELECT %1 FROM ZERVA_PEC.GTA WHERE ID_GTA = :id").arg(QLatin1String(column)),
                               {{"ID", id}});
    }
    qint64 gtasDoRecebimento(const QVariant &recebimento)
    {
        return db->selectValue(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.GTA WHERE ID_RECEBIMENTO_GADO = :r"),
                               {{"R", recebimento}})
            .toLongLong();
    }
    void campo(const char *name, const QVariant &value) { mt().fieldByName(QString::fromLatin1(name)).setValue(value); }

    std::unique_ptr<zerva::test::SuiteDb> suite;
    std::unique_ptr<zerva::data::Database> db;
    std::unique_ptr<TF_LotesRastreadosD7> window;
    QDate today, tomorrow;
};
