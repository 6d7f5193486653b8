#pragma once
// The module's shared connection "Data_Base" on a fresh suite database (SuiteDb): where the
// database tests of the routines and the windows start. A test's fixture derives from it,
// calls its SetUp() first and its TearDown() last (after closing its windows), and seeds
// the rows it needs.
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include "tests/support/SuiteDb.h"
#include "platform/data/Database.h"

namespace zerva::test {

class DataBaseFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        suite = std::make_unique<SuiteDb>();
        db = std::make_unique<data::Database>(QStringLiteral("Data_Base"));
        db->attach(suite->tdb().connectionName());
    }
    void TearDown() override
    {
        db.reset();
        suite.reset();
    }

    // The session's company, as the host sets it.
    void setCompany(int codigo)
    {
        db->execute(QStringLiteral("BEGIN ZERVA.PKG_ZERVA.SET_EMPRESA(:E); END;"), {{QStringLiteral("E"), codigo}});
    }

    std::unique_ptr<SuiteDb> suite;
    std::unique_ptr<data::Database> db;
};

} // namespace zerva::test
