// Database URLs: one parser for the connection, the host and the suite's tool.
#include <gtest/gtest.h>
#include <QString>
#include "platform/data/ConnectionUrl.h"
#include "platform/data/Errors.h"

using namespace zerva;
using namespace zerva::data;

namespace {

// parse splits at the first colon. The kind picks the Qt driver without regard to case, and
// "postgres" is accepted too. For sqlite the rest is a file path taken whole, with no conninfo
// pairs. For postgresql the rest is split into key/value pairs, and lookups find a key written in
// any case, so "port" finds PORT. A key that is absent reads as an empty string.
TEST(ConnectionUrl, TakesKindPathAndConninfoApart)
{
    const ConnectionUrl file = ConnectionUrl::parse(QStringLiteral("sqlite:/tmp/a b/demo.db"));
    EXPECT_EQ(file.driver, "QSQLITE");
    EXPECT_EQ(file.rest, "/tmp/a b/demo.db");   // a path, blanks and all
    EXPECT_TRUE(file.conninfo.isEmpty());
    EXPECT_TRUE(file.databaseIsFile());

    // libpq's rules: blanks around '=', quoted values with escapes, keys in any case
    const ConnectionUrl server = ConnectionUrl::parse(
        QStringLiteral("postgresql:host=/tmp PORT = 5433 dbname='zerva demo' user=o\\'neil password='a\\'b'"));
    EXPECT_EQ(server.driver, "QPSQL");
    EXPECT_EQ(server.value(QStringLiteral("host")), "/tmp");
    EXPECT_EQ(server.value(QStringLiteral("port")), "5433");
    EXPECT_EQ(server.value(QStringLiteral("dbname")), "zerva demo");
    EXPECT_EQ(server.value(QStringLiteral("user")), "o'neil");
    EXPECT_EQ(server.value(QStringLiteral("password")), "a'b");
    EXPECT_EQ(server.value(QStringLiteral("sslmode")), "");
    EXPECT_FALSE(server.databaseIsFile());

    EXPECT_EQ(ConnectionUrl::parse(QStringLiteral("postgres:dbname=x")).driver, "QPSQL");
    EXPECT_EQ(ConnectionUrl::parse(QStringLiteral("SQLite:x.db")).driver, "QSQLITE");
}

TEST(ConnectionUrl, RefusesWhatIsNoUrlWithTheReason)
{
    struct Case {
        const char *url;
        const char *message;
    };
    // A text with no kind before the colon is not a URL at all. An unknown kind is named, and
    // conninfo faults are reported in libpq's own wording.
    const Case cases[] = {
        {"demo.db", "Invalid database URL \"demo.db\""},
        {":x", "Invalid database URL \":x\""},
        {"nosuchengine:x", "Unknown database kind \"nosuchengine\""},
        {"postgresql:host=/tmp dbname", "missing \"=\" after \"dbname\" in connection info string"},
        {"postgresql:user='open", "unterminated quoted string in connection info string"},
    };
    for (const Case &c : cases) {
        try {
            ConnectionUrl::parse(QString::fromLatin1(c.url));
            ADD_FAILURE() << "accepted: " << c.url;
        } catch (const EDatabaseError &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message)) << c.url;
        }
    }
}

TEST(ConnectionUrl, SuiteDatabaseUrlsAreSqliteWithAPathOrPostgresql)
{
    struct Case {
        const char *url;
        bool suite;
    };
    // isSuiteDatabaseUrl is stricter than parse. Only the lowercase "sqlite:" with a non-empty
    // path, or "postgresql:", even with nothing after it, passes; "SQLITE:" and "postgres:" are
    // refused although parse accepts them.
    const Case cases[] = {
        {"sqlite:demo.db", true},
        {"postgresql:host=/tmp dbname=zerva", true},
        {"postgresql:", true},          // libpq's defaults
        {"sqlite:", false},             // no file
        {"SQLITE:demo.db", false},      // spelled as documented only
        {"postgres:dbname=zerva", false},
        {"demo.db", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isSuiteDatabaseUrl(QString::fromLatin1(c.url)), c.suite) << c.url;
}

TEST(ConnectionUrl, AnotherDatabaseOnTheSameServerKeepsEveryOtherValueQuotedOrNot)
{
    using Pairs = QList<QPair<QString, QString>>;
    struct Case {
        const char *conninfo;
        const char *dbname;
        Pairs expected;   // as the result parses
    };
    // Each result is parsed again and compared pair by pair. The old dbname is dropped and the new
    // one comes last, even when it stood in the middle, while every other value comes back
    // unchanged, including values with blanks, escaped quotes and backslashes, and an empty one.
    const Case cases[] = {
        {"host=/tmp dbname=postgres", "zerva_1",
         {{"host", "/tmp"}, {"dbname", "zerva_1"}}},
        {"host=/tmp", "zerva_2", {{"host", "/tmp"}, {"dbname", "zerva_2"}}},
        // blanks around '=', quoted values with blanks, quotes and backslashes, an empty one
        {"host='/tmp/a dir' port = 5433 dbname = 'old db' user=o\\'neil password='a\\\\b c' options=''",
         "new db",
         {{"host", "/tmp/a dir"}, {"port", "5433"}, {"user", "o'neil"}, {"password", "a\\b c"},
          {"options", ""}, {"dbname", "new db"}}},
    };
    for (const Case &c : cases) {
        const QString result = conninfoWithDatabase(QString::fromLatin1(c.conninfo), QString::fromLatin1(c.dbname));
        EXPECT_EQ(ConnectionUrl::parse(QStringLiteral("postgresql:") + result).conninfo, c.expected)
            << c.conninfo << " -> " << result.toStdString();
    }
    // Plain values stay unquoted, so the simple case keeps the exact text.
    EXPECT_EQ(conninfoWithDatabase(QStringLiteral("host=/tmp dbname=postgres"), QStringLiteral("zerva_1")),
              "host=/tmp dbname=zerva_1");
    // An unterminated quote in the given conninfo is refused rather than copied through.
    EXPECT_THROW(conninfoWithDatabase(QStringLiteral("host='/tmp"), QStringLiteral("x")), EDatabaseError);
}

} // namespace
