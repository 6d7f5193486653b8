// Two clerks on one database: a change saved on values another clerk replaced meanwhile is
// refused (the row check of the update object), and a clerk's own saves never conflict.
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include "tests/support/TestDatabase.h"
#include "platform/data/Query.h"
#include "platform/data/RowCheck.h"
#include "platform/data/UpdateSql.h"

using namespace zerva;
using namespace zerva::data;
using zerva::test::TestDatabase;
using zerva::test::usingPostgres;

namespace {

const QString kRefusal = QStringLiteral("Alterado por outro usuário.");

// One clerk: a connection of their own, the rows as they read them, cached changes.
struct Clerk {
    Clerk(const QString &name, const QString &connection)
        : db(name)
    {
        db.attach(connection);
        q.setDatabase(&db);
        q.setSql({"SELECT id, numero, valor, emissao, faixa, obs FROM t_gta ORDER BY id"});
        upd.setModifySql(QStringLiteral("UPDATE t_gta SET numero = :NUMERO, valor = NVL(:VALOR, 0), emissao = :EMISSAO, "
                                        "faixa = NVL(:FAIXA, 0), obs = :OBS WHERE id = :OLD_ID"));
        upd.setDeleteSql(QStringLiteral("DELETE t_gta WHERE id = :OLD_ID"));
        const QStringList check{"SELECT numero, valor, emissao, faixa, obs", "  FROM t_gta", " WHERE id = :OLD_ID"};
        upd.setCheckSql(UpdateKind::Modify, check);
        upd.setCheckSql(UpdateKind::Delete, check);
        upd.setConflictMessage(kRefusal);
        q.setCachedUpdates(true);
        q.setUpdateObject(&upd);
        upd.setDataSet(&q);
        q.open();
    }
    // The editor's save: one transaction, the cache emptied only once it is committed.
    void save()
    {
        db.startTransaction();
        try {
            q.applyUpdates();
            db.commit();
        } catch (...) {
            db.rollback();
            throw;
        }
        q.commitUpdates();
    }
    void change(const QString &field, const QVariant &value)
    {
        q.edit();
        q.fieldByName(field).setValue(value);
        q.post();
    }

    Database db;
    Query q;
    UpdateSql upd;
};

class RowCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSqlQuery s(tdb.qt());
        ASSERT_TRUE(s.exec(QStringLiteral("CREATE TABLE t_gta (id NUMERIC(10) PRIMARY KEY, numero VARCHAR(20), "
                                          "valor NUMERIC(12,2), emissao %1, faixa NUMERIC(5) NOT NULL, obs VARCHAR(40))")
                               .arg(usingPostgres() ? "timestamp(0)" : "DATE")))
            << s.lastError().text().toStdString();
        setup.attach(tdb.connectionName());
        startOver();
    }
    // Both clerks read the same two rows afresh.
    void startOver()
    {
        b.reset();
        a.reset();
        setup.execute(QStringLiteral("DELETE t_gta"));
        setup.execute(QStringLiteral("INSERT INTO t_gta VALUES (1, 'A-1', 1234.5, :EMISSAO, 3, NULL)"),
                      {{"EMISSAO", QDateTime(QDate(2024, 3, 2), QTime(8, 30, 0))}});
        setup.execute(QStringLiteral("INSERT INTO t_gta VALUES (2, NULL, NULL, NULL, 0, 'x')"));
        a = std::make_unique<Clerk>(QStringLiteral("Data_Base"), tdb.connectionName());
        if (bConnection.isEmpty())
            bConnection = tdb.openAnotherConnection();
        b = std::make_unique<Clerk>(QStringLiteral("Clerk_B"), bConnection);
    }
    // Row 1 as stored: "numero|valor|faixa".
    QString storedRow()
    {
        const auto r = a->db.select(QStringLiteral("SELECT numero, valor, faixa FROM t_gta WHERE id = 1"));
        return r.isEmpty() ? QStringLiteral("none")
                           : QStringLiteral("%1|%2|%3").arg(r[0][0].toString(), r[0][1].toString(), r[0][2].toString());
    }

    TestDatabase tdb;
    Database setup{QStringLiteral("Setup")};
    QString bConnection;
    std::unique_ptr<Clerk> a;
    std::unique_ptr<Clerk> b;
};

TEST_F(RowCheckTest, StaleChangeOrDeleteIsRefusedAndBothClerksKeepTheirWork)
{
    struct Case {
        const char *name;
        bool aDeletes;
        bool bDeletes;
        const char *storedAfter;
    };
    const Case cases[] = {
        {"A changes, B changes", false, false, "A-1|29.12|3"},
        {"A changes, B deletes", false, true, "A-1|29.12|3"},
        {"A deletes, B changes", true, false, "none"},
        {"A deletes, B deletes", true, true, "none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        // Both read the row; A saves first.
        if (c.aDeletes)
            a->q.deleteRecord();
        else
            a->change("VALOR", 29.12);
        a->save();
        ASSERT_EQ(storedRow(), QString::fromLatin1(c.storedAfter));

        if (c.bDeletes)
            b->q.deleteRecord();
        else
            b->change("NUMERO", "B-SERIE");
        try {
            b->save();
            ADD_FAILURE() << "B's stale save was written";
        } catch (const ERowChanged &e) {
            EXPECT_EQ(e.message(), kRefusal);
            EXPECT_EQ(e.code(), QLatin1String(ERowChanged::kCode));
        }
        EXPECT_EQ(storedRow(), QString::fromLatin1(c.storedAfter));
        EXPECT_FALSE(b->db.inTransaction());
        // B's change is still pending, as B made it.
        EXPECT_TRUE(b->q.updatesPending());
        b->q.first();
        if (c.bDeletes) {
            EXPECT_EQ(b->q.recordCount(), 1);
        } else {
            EXPECT_EQ(b->q.updateStatus(), UpdateStatus::Modified);
            EXPECT_EQ(b->q.fieldByName("NUMERO").asString(), QStringLiteral("B-SERIE"));
            EXPECT_DOUBLE_EQ(b->q.fieldByName("VALOR").oldValue().toDouble(), 1234.5);
        }
    }
}

TEST_F(RowCheckTest, UnchangedRowIsSavedTwiceForEveryKindOfColumn)
{
    // Each change is saved, then the same clerk changes another column and saves again:
    // the second check compares with what the first save stored (NULL counts become 0).
    struct Case {
        int row;
        const char *field;
        QVariant value;
        QVariant stored;   // as the dataset holds it after the save
    };
    const Case cases[] = {
        {1, "VALOR", 29.12, 29.12},
        {2, "VALOR", 0.1, 0.1},
        {1, "VALOR", QVariant(), 0},
        {1, "EMISSAO", QDateTime(QDate(2025, 1, 31), QTime(0, 0)), QDateTime(QDate(2025, 1, 31), QTime(0, 0))},
        {1, "EMISSAO", QVariant(), QVariant()},
        {2, "EMISSAO", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))},
        {1, "NUMERO", QVariant(), QVariant()},
        {2, "NUMERO", "n-2", "n-2"},
        {1, "FAIXA", QVariant(), 0},
        {2, "FAIXA", 12, 12},
        {1, "OBS", "texto com acentuação", "texto com acentuação"},
        {2, "OBS", QVariant(), QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " of row " + std::to_string(c.row));
        startOver();
        a->q.setRecNo(c.row);
        a->change(c.field, c.value);
        ASSERT_NO_THROW(a->save());
        const QVariant now = a->q.fieldByName(c.field).value();
        EXPECT_TRUE(sameStoredValue(now, c.stored)) << now.toString().toStdString();
        a->change("OBS", QStringLiteral("again %1").arg(c.field));
        ASSERT_NO_THROW(a->save());
        EXPECT_EQ(a->db.selectValue(QStringLiteral("SELECT obs FROM t_gta WHERE id = :ID"), {{"ID", c.row}}).toString(),
                  QStringLiteral("again %1").arg(c.field));
    }
}

TEST_F(RowCheckTest, WrittenAtOnceAStalePostIsRefusedAndStaysInEdit)
{
    b->q.close();
    b->q.setCachedUpdates(false);
    b->q.open();
    a->change("FAIXA", 7);
    a->save();
    b->q.edit();
    b->q.fieldByName("OBS").setAsString("B");
    EXPECT_THROW(b->q.post(), ERowChanged);
    EXPECT_EQ(b->q.state(), DataSetState::Edit);
    EXPECT_EQ(storedRow(), QStringLiteral("A-1|1234.5|7"));
    // Read again, the same change goes through, and the next one too.
    b->q.cancel();
    b->q.refresh();
    b->change("OBS", "B");
    b->change("FAIXA", QVariant());
    EXPECT_EQ(storedRow(), QStringLiteral("A-1|1234.5|0"));
}

TEST_F(RowCheckTest, ACheckColumnThatIsNoFieldIsRefusedAsAnError)
{
    a->upd.setCheckSql(UpdateKind::Modify, {"SELECT numero, valor nome_errado FROM t_gta WHERE id = :OLD_ID"});
    a->change("NUMERO", "X");
    try {
        a->save();
        ADD_FAILURE() << "saved";
    } catch (const ERowChanged &) {
        ADD_FAILURE() << "taken for a change by another user";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("NOME_ERRADO"))) << e.message().toStdString();
    }
    EXPECT_EQ(storedRow(), QStringLiteral("A-1|1234.5|3"));
    EXPECT_THROW(a->upd.setCheckSql(UpdateKind::Insert, {"SELECT 1 FROM DUAL"}), EDatabaseError);
}

// The refusal names the row by its values as read ("{FIELD}"), whatever this clerk typed
// over them; a name that is no field stays as it is written.
TEST_F(RowCheckTest, TheRefusalNamesTheRowByItsValuesAsRead)
{
    struct Case { const char *name; bool aDeletes; };
    const Case cases[] = {{"A changes", false}, {"A deletes", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        b->upd.setConflictMessage(QStringLiteral("O registro {NUMERO} ({ID}) mudou; {NADA} e {numero}."));
        if (c.aDeletes)
            a->q.deleteRecord();
        else
            a->change("VALOR", 29.12);
        a->save();
        b->change("NUMERO", "B-SERIE");
        try {
            b->save();
            ADD_FAILURE() << "B's stale save was written";
        } catch (const ERowChanged &e) {
            EXPECT_EQ(e.message(), QStringLiteral("O registro A-1 (1) mudou; {NADA} e A-1."));
        }
    }
}

// A statement of the clerk's own program stores columns of the row after it was read (as the
// closing procedure stores the closing marks). Taken as read, they let the clerk's next save
// through: a column the clerk had not changed shows and keeps the stored value, one the
// clerk changed (posted or still being edited) keeps the clerk's. Only the named columns are
// taken: another clerk's change of any other column still refuses the save.
TEST_F(RowCheckTest, ValuesTheProgramStoredMeanwhileAreTakenAsRead)
{
    enum class Clerk { Untouched, Posted, Editing };
    struct Case {
        const char *name;
        Clerk faixa;          // what this clerk did to FAIXA before the statement
        const char *stored;   // row 1 after the save: "numero|valor|faixa"
    };
    const Case cases[] = {
        {"FAIXA untouched", Clerk::Untouched, "A-2|1234.5|9"},
        {"FAIXA changed and posted", Clerk::Posted, "A-2|1234.5|5"},
        {"FAIXA being changed", Clerk::Editing, "A-2|1234.5|5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        if (c.faixa == Clerk::Posted)
            a->change("FAIXA", 5);
        if (c.faixa == Clerk::Editing) {
            a->q.edit();
            a->q.fieldByName("FAIXA").setValue(5);
        }
        a->db.execute(QStringLiteral("UPDATE t_gta SET faixa = 9, obs = 'stored' WHERE id = 1"));
        a->q.takeValuesStoredMeanwhile({{QStringLiteral("FAIXA"), 9}, {QStringLiteral("OBS"), QStringLiteral("stored")}});
        EXPECT_EQ(a->q.fieldByName("FAIXA").oldValue().toInt(), 9);
        EXPECT_EQ(a->q.fieldByName("FAIXA").asInteger(), c.faixa == Clerk::Untouched ? 9 : 5);
        EXPECT_EQ(a->q.fieldByName("OBS").asString(), QStringLiteral("stored"));
        a->q.edit();
        a->q.fieldByName("NUMERO").setValue("A-2");
        a->q.post();
        ASSERT_NO_THROW(a->save());
        EXPECT_EQ(storedRow(), QString::fromLatin1(c.stored));
    }

    startOver();
    b->change("VALOR", 7);
    b->save();
    a->db.execute(QStringLiteral("UPDATE t_gta SET faixa = 9 WHERE id = 1"));
    a->q.takeValuesStoredMeanwhile({{QStringLiteral("FAIXA"), 9}});
    a->change("OBS", "x");
    EXPECT_THROW(a->save(), ERowChanged);
    EXPECT_EQ(storedRow(), QStringLiteral("A-1|7|9"));
}

TEST(StoredValueTest, ComparesNullSafelyNumbersByValueDatesByDateTextExactly)
{
    const QDateTime noon(QDate(2024, 3, 2), QTime(12, 0));
    struct Case {
        QVariant stored;
        QVariant asRead;
        bool same;
    };
    const Case cases[] = {
        {QVariant(), QVariant(), true},
        {QVariant(), 0, false},
        {0, QVariant(), false},
        {QVariant(), QString(), true},
        {29.12, QStringLiteral("29.12"), true},
        {QStringLiteral("29.120"), 29.12, true},
        {qint64(5), 5.0, true},
        {29.12, 29.13, false},
        {QStringLiteral("abc"), 0, false},
        {noon, QDateTime(QDate(2024, 3, 2), QTime(12, 0)), true},
        {QDateTime(QDate(2024, 3, 2), QTime(0, 0)), QDate(2024, 3, 2), true},
        {noon, QDate(2024, 3, 2), false},
        {noon, QStringLiteral("2024-03-02 12:00:00"), true},
        {QStringLiteral("abc"), QStringLiteral("ABC"), false},
        {QStringLiteral("a "), QStringLiteral("a"), false},
        {QStringLiteral("São"), QStringLiteral("São"), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sameStoredValue(c.stored, c.asRead), c.same)
            << c.stored.toString().toStdString() << " / " << c.asRead.toString().toStdString();
}

} // namespace
