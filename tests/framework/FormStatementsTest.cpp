/*
 * Checks attachUpdateSql, which makes an UpdateSql for a Query and links the two both ways with
 * cached updates on. With a unit name, the object takes the given name, the query's parent as
 * owner, and modify, insert and delete statements read from that unit. Without a unit, the three
 * lists stay empty. A name the unit lacks throws zerva::Exception, and the query keeps no update
 * object and cached updates off.
 */
#include <QObject>
#include <gtest/gtest.h>

#include "framework/FormStatements.h"
#include "platform/data/Errors.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"

using zerva::data::Query;
using zerva::data::UpdateSql;

namespace {

TEST(FormStatements, AnUpdateObjectIsMadeForTheQueryWithItsStatementsFromTheUnit)
{
    QObject window;
    // The window owns the query, and the first test expects the update object to join that same
    // owner.
    auto *query = new Query(&window);
    UpdateSql *update = zerva::forms::attachUpdateSql(query, QStringLiteral("Upd_Criterio"), QStringLiteral("C_EntryGrid5"));
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->objectName(), "Upd_Criterio");
    EXPECT_EQ(update->parent(), &window) << "owned with the query, by the window";
    EXPECT_EQ(update->dataSet(), query);
    EXPECT_EQ(query->updateObject(), update);
    EXPECT_TRUE(query->cachedUpdates());
    EXPECT_EQ(update->modifySql(), QStringList{"/* inserido para permitir alterar */"});
    EXPECT_EQ(update->insertSql(), QStringList{"/* inserido para permitir inserir */"});
    EXPECT_EQ(update->deleteSql(), QStringList{"/* inserido para permitir excluir */"});
}

TEST(FormStatements, WithoutAUnitTheStatementsAreLeftToTheCaller)
{
    QObject window;
    auto *query = new Query(&window);
    UpdateSql *update = zerva::forms::attachUpdateSql(query, QStringLiteral("UPD_MainTable"));
    EXPECT_EQ(query->updateObject(), update);
    EXPECT_TRUE(query->cachedUpdates());
    EXPECT_TRUE(update->modifySql().isEmpty());
    EXPECT_TRUE(update->insertSql().isEmpty());
    EXPECT_TRUE(update->deleteSql().isEmpty());
}

TEST(FormStatements, AMissingStatementStopsTheWindowAndLeavesTheQueryAsItWas)
{
    QObject window;
    auto *query = new Query(&window);
    EXPECT_THROW(zerva::forms::attachUpdateSql(query, QStringLiteral("Upd_Nada"), QStringLiteral("C_EntryGrid5")),
                 zerva::Exception);
    EXPECT_EQ(query->updateObject(), nullptr);
    EXPECT_FALSE(query->cachedUpdates());
}

} // namespace
