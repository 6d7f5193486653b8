// What each engine's record says about entering the suite's role.
#include <gtest/gtest.h>
#include <QString>
#include "platform/data/EngineTraits.h"

using namespace zerva::data;

namespace {

// Checks what each engine's traits say about entering the suite's role, and how URL schemes map to
// engines. For each dialect, it checks whether the role needs a password and which statements
// `roleStatements` returns for the role `ZERVA_USER`. It compares both the SQL that runs and the
// text shown for it. The second test looks up engines by URL scheme and compares the Qt driver
// name of each result, with null where no engine is found.
TEST(EngineTraits, RoleStatementsFoldTheNameAndKeepThePasswordOutOfTheShownText)
{
    // A password with what looks like a placeholder stays as it is.
    const QString password = QStringLiteral("p%1w%2");
    struct Case {
        Dialect dialect;
        bool needsPassword;
        QStringList sql;
        QStringList shown;
    };
    // Oracle puts the quoted password in its SQL but shows it as ***. PostgreSQL sets zerva.user
    // only while it is empty, then sets the role in lower case. SQLite returns no statements.
    const Case cases[] = {
        {Dialect::Oracle, true,
         {QStringLiteral("SET ROLE ZERVA_USER IDENTIFIED BY \"p%1w%2\"")},
         {QStringLiteral("SET ROLE ZERVA_USER IDENTIFIED BY ***")}},
        {Dialect::PostgreSQL, false,
         {QStringLiteral("SELECT set_config('zerva.user', upper(session_user::text), false) "
                         "WHERE coalesce(current_setting('zerva.user', true), '') = ''"),
          QStringLiteral("SET ROLE zerva_user")},
         {QStringLiteral("SELECT set_config('zerva.user', ...)"), QStringLiteral("SET ROLE zerva_user")}},
        {Dialect::SQLite, false, {}, {}},
    };
    for (const Case &c : cases) {
        const EngineTraits &engine = engineTraits(c.dialect);
        // Tags any failure inside the loop with the engine's name, so one failing dialect can be
        // told apart from the others.
        SCOPED_TRACE(engine.name);
        EXPECT_EQ(engine.roleNeedsPassword, c.needsPassword);
        QStringList sql, shown;
        // The statements are gathered in the order returned, so the comparison checks their order
        // as well as their text.
        for (const RoleStatement &s : engine.roleStatements(QStringLiteral("ZERVA_USER"), password)) {
            sql << s.sql;
            shown << s.shownAs;
        }
        EXPECT_EQ(sql, c.sql);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(EngineTraits, UrlSchemesNameTheirEngineInAnyCase)
{
    struct Case {
        const char *scheme;
        const char *driver;   // nullptr: no engine of the suite's own
    };
    // Mixed case and aliases resolve to the same driver. The schemes "qoci" and "" resolve to no
    // engine.
    const Case cases[] = {
        {"sqlite", "QSQLITE"}, {"QSQLITE", "QSQLITE"}, {"PostgreSQL", "QPSQL"},
        {"postgres", "QPSQL"}, {"qpsql", "QPSQL"}, {"qoci", nullptr}, {"", nullptr},
    };
    for (const Case &c : cases) {
        const EngineTraits *engine = engineOfUrlScheme(QString::fromLatin1(c.scheme));
        // `EXPECT_STREQ` counts two null pointers as equal, so a missing engine matches a null
        // expected driver directly.
        EXPECT_STREQ(engine ? engine->driverName : nullptr, c.driver) << c.scheme;
    }
}

} // namespace
