// The dataset: reading, fields and parameters, navigation, states and events, aborts,
// cached updates written through update statements, and their failure and cancel paths.
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include "tests/support/TestDatabase.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"

using namespace zerva;
using namespace zerva::data;
using zerva::test::TestDatabase;
using zerva::test::usingPostgres;

namespace {

// Fixture shared by every test: a fresh test database, a Database attached to its connection, and
// a Query q wired to an UpdateSql upd. SetUp seeds rows 1, 2 and 3, and row 3 holds NULL valor and
// emissao.
class QueryTest : public ::testing::Test {
protected:
    // The table is created through Qt directly and seeded through db. q selects every row with id
    // >= :MINID, plus a constant FLAG column that no update statement names. Cached updates are
    // on, so posts stay in the dataset until applyUpdates.
    void SetUp() override
    {
        db.attach(tdb.connectionName());
        // numero is UNIQUE. The failure tests rely on this: reusing 'B-2' or 'F-6' makes a write
        // fail at the database.
        exec(QStringLiteral("CREATE TABLE t_gta (id NUMERIC(10) PRIMARY KEY, numero VARCHAR(20) UNIQUE, "
                            "valor NUMERIC(12,2), emissao %1)")
                 .arg(usingPostgres() ? "timestamp(0)" : "DATE"));
        // One insert with named :PARAM placeholders is reused for all three rows. They cover a
        // plain date, a date with time of day, and NULLs. Row 3's lower-case 'c-3' is what the
        // case-sensitive and partial-key locates probe.
        const QString ins = QStringLiteral("INSERT INTO t_gta (id, numero, valor, emissao) VALUES (:ID, :NUMERO, :VALOR, :EMISSAO)");
        db.execute(ins, {{"ID", 1}, {"NUMERO", "A-1"}, {"VALOR", 1234.5}, {"EMISSAO", QDate(2024, 3, 1)}});
        db.execute(ins, {{"ID", 2}, {"NUMERO", "B-2"}, {"VALOR", 10}, {"EMISSAO", QDateTime(QDate(2024, 3, 2), QTime(8, 30, 0))}});
        // An empty QVariant binds NULL. The tests read these back as isNull, as empty display text
        // and as an empty stored text ("3:c-3:").
        db.execute(ins, {{"ID", 3}, {"NUMERO", "c-3"}, {"VALOR", QVariant()}, {"EMISSAO", QVariant()}});

        // The SQL is given as a list of lines, and index 3 is the ORDER BY line, where a later
        // test inserts a condition in front of it. The constant "0 flag" yields a column whose
        // cached changes are never written.
        q.setSql({"SELECT id, numero, valor, emissao, 0 flag", "  FROM t_gta", " WHERE id >= :MINID", " ORDER BY id"});
        // Parameter names match regardless of case, so "MinId" sets the :MINID of the text.
        // fieldByName is likewise case-insensitive, as the first test asserts.
        q.paramByName("MinId").setAsFloat(1);
        // New values bind as :FIELD and the value as read binds as :OLD_ID, so a row whose ID is
        // changed (1 to 10) is still found. NVL stores 0 for a NULL VALOR, which is why written
        // rows show ":0" in stored().
        upd.setModifySql(QStringLiteral("UPDATE t_gta SET id = :ID, numero = :NUMERO, valor = NVL(:VALOR, 0), "
                                        "emissao = :EMISSAO WHERE id = :OLD_ID"));
        // An appended row whose VALOR is never set is stored with 0 through NVL, e.g. "4:D-4:0"
        // and "6:F-6:0".
        upd.setInsertSql(QStringLiteral("INSERT INTO t_gta (id, numero, valor, emissao) "
                                        "VALUES (:ID, :NUMERO, NVL(:VALOR, 0), :EMISSAO)"));
        upd.setDeleteSql(QStringLiteral("DELETE t_gta WHERE id = :OLD_ID"));
        // The link is made both ways: q writes through upd, and upd is told which dataset supplies
        // its :FIELD and :OLD_FIELD values.
        q.setCachedUpdates(true);
        q.setUpdateObject(&upd);
        upd.setDataSet(&q);
    }
    // Runs raw SQL on the test connection through QSqlQuery, bypassing Database, and reports the
    // driver's message on failure. An ASSERT in a void helper returns only from the helper, not
    // from the test.
    void exec(const QString &sql)
    {
        QSqlQuery s(tdb.qt());
        ASSERT_TRUE(s.exec(sql)) << s.lastError().text().toStdString();
    }
    // The table as the database holds it: "id:numero:valor" lines ordered by id.
    QStringList stored()
    {
        // Reads through db rather than q, so it shows what the table holds regardless of the
        // dataset's cache. A NULL valor prints empty, as in "3:c-3:".
        QStringList out;
        for (const auto &r : db.select(QStringLiteral("SELECT id, numero, valor FROM t_gta ORDER BY id")))
            out << QStringLiteral("%1:%2:%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
        return out;
    }

    // Members are destroyed in reverse order (upd, q, db, then tdb), so the test connection
    // outlives everything that uses it.
    TestDatabase tdb;
    Database db{QStringLiteral("Data_Base")};
    Query q;
    UpdateSql upd;
};

TEST_F(QueryTest, ReadsRowsWithTypedFieldsFormatsAndParameters)
{
    // With MINID 1 all three rows are read and the cursor rests on row 1 in Browse state.
    q.open();
    EXPECT_EQ(q.state(), DataSetState::Browse);
    EXPECT_EQ(q.recordCount(), 3);
    // Field names come back upper-case whatever case the select used, including the alias flag,
    // which becomes FLAG.
    EXPECT_EQ(q.fieldNames(), (QStringList{"ID", "NUMERO", "VALOR", "EMISSAO", "FLAG"}));
    // FieldByName and fieldByName return the same Field object, and the lookup ignores case.
    EXPECT_EQ(&q.fieldByName("numero"), &q.FieldByName("NUMERO"));
    // An unknown name throws EDatabaseError instead of yielding a null field or parameter.
    EXPECT_THROW(q.fieldByName("nope"), EDatabaseError);
    EXPECT_THROW(q.paramByName("nope"), EDatabaseError);

    EXPECT_EQ(q.fieldByName("id").asInteger(), 1);
    // NUMERIC(10) is read as a 64-bit integer variant.
    EXPECT_EQ(q.fieldByName("id").value().typeId(), QMetaType::LongLong);
    EXPECT_EQ(q.fieldByName("numero").asString(), QStringLiteral("A-1"));
    EXPECT_DOUBLE_EQ(q.fieldByName("valor").asFloat(), 1234.5);
    // NUMERIC(12,2) is typed Float, and emissao is typed DateTime on both engines.
    EXPECT_EQ(q.fieldByName("valor").dataType(), FieldType::Float);
    EXPECT_EQ(q.fieldByName("emissao").dataType(), FieldType::DateTime);
    // A date without time reads as midnight. asString then shows only day/month/year, and it
    // appends the time when there is one (see row 2 below).
    EXPECT_EQ(q.fieldByName("emissao").asDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(q.fieldByName("emissao").asString(), QStringLiteral("01/03/2024"));
    // The output uses '.' for thousands and ',' for decimals: 1234.5 with "##,###,##0.00" shows
    // "1.234,50".
    q.fieldByName("valor").setDisplayFormat(QStringLiteral("##,###,##0.00"));
    EXPECT_EQ(q.fieldByName("valor").displayText(), QStringLiteral("1.234,50"));
    // Here "mm" shows the month: 2 March displays as "02/03/2024". The display text drops the
    // 08:30 that asString keeps.
    q.fieldByName("emissao").setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    q.next();
    EXPECT_EQ(q.fieldByName("emissao").displayText(), QStringLiteral("02/03/2024"));
    EXPECT_EQ(q.fieldByName("emissao").asString(), QStringLiteral("02/03/2024 08:30:00"));
    EXPECT_EQ(q.fieldByName("valor").displayText(), QStringLiteral("10,00"));
    q.next();
    // Row 3: a NULL gives empty display text and empty asString regardless of the format set.
    EXPECT_TRUE(q.fieldByName("valor").isNull());
    EXPECT_EQ(q.fieldByName("valor").displayText(), QString());
    EXPECT_EQ(q.fieldByName("emissao").asString(), QString());

    // A new parameter value needs a new open; the field settings survive it.
    q.close();
    // Only row 3 has id >= 3. The display format set on the Field before close is still there
    // after the new open.
    q.paramByName("MINID").setAsInteger(3);
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("valor").displayFormat(), QStringLiteral("##,###,##0.00"));
}

// Seeds ids 10 to 399, which is 390 rows, plus the 3 from SetUp for 393. The open inside an open
// transaction must fetch them all, and the same connection still answers a plain select before the
// commit.
TEST_F(QueryTest, ReadsEveryRowInsideATransaction)
{
    for (int i = 10; i < 400; ++i)
        db.execute(QStringLiteral("INSERT INTO t_gta (id, numero) VALUES (:ID, :N)"), {{"ID", i}, {"N", QString::number(i)}});
    db.startTransaction();
    q.open();
    EXPECT_EQ(q.recordCount(), 393);
    EXPECT_EQ(db.select(QStringLiteral("SELECT id FROM t_gta")).size(), 393);
    db.commit();
}

TEST_F(QueryTest, ChangingTheTextClosesAndParametersFollowIt)
{
    q.paramByName("MINID").setAsInteger(2);
    q.open();
    // sql() returns the lines as set, so inserting at index 3 places the AND clause ahead of ORDER
    // BY.
    QStringList lines = q.sql();
    lines.insert(3, "   AND numero <> :NUMERO");
    // setSql closes the dataset and rebuilds the parameter list. MINID keeps its value by name,
    // and the new NUMERO starts NULL.
    q.setSql(lines);
    EXPECT_FALSE(q.active());
    ASSERT_EQ(q.paramCount(), 2);
    EXPECT_EQ(q.paramByName("MINID").asInteger(), 2);   // kept
    EXPECT_TRUE(q.paramByName("NUMERO").isNull());
    q.paramByName("NUMERO").setAsString("B-2");
    q.open();
    // id >= 2 and numero <> 'B-2' leave only row 3.
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("NUMERO").asString(), QStringLiteral("c-3"));
}

TEST_F(QueryTest, NavigationLocateAndBookmarks)
{
    q.open();
    QStringList seen;
    // The loop ends with eof true while recNo stays 3: eof comes from a next past the last row,
    // not from leaving it.
    for (q.first(); !q.eof(); q.next())
        seen << q.fieldByName("NUMERO").asString();
    EXPECT_EQ(seen, (QStringList{"A-1", "B-2", "c-3"}));
    EXPECT_EQ(q.recNo(), 3);
    q.prior();
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_FALSE(q.bof());
    // From row 2 only one step back is possible. moveBy returns the steps actually taken (-1) and
    // sets bof.
    EXPECT_EQ(q.moveBy(-5), -1);
    EXPECT_TRUE(q.bof());
    q.last();
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.recNo(), 3);

    // Options are passed as an int of LocateOption flags. Case-insensitive matching finds 'B-2'
    // for "b-2".
    EXPECT_TRUE(q.locate("NUMERO", "b-2", int(LocateOption::CaseInsensitive)));
    EXPECT_EQ(q.recNo(), 2);
    // Without options the match is exact, so a failed locate leaves the cursor where it was.
    EXPECT_FALSE(q.locate("NUMERO", "b-2"));
    EXPECT_EQ(q.recNo(), 2);   // not found: not moved
    // PartialKey matches a leading part of the value; only 'c-3' begins with "c".
    EXPECT_TRUE(q.locate("numero", "c", int(LocateOption::PartialKey)));
    EXPECT_EQ(q.recNo(), 3);
    // The text "1" matches the numeric id 1.
    EXPECT_TRUE(q.locate("id", QStringLiteral("1")));   // a number by its text, as grids hand it
    EXPECT_EQ(q.recNo(), 1);
    // Several fields are joined by ';', with their values in a QVariantList in the same order.
    EXPECT_TRUE(q.locate("ID;NUMERO", QVariantList{2, "B-2"}));
    EXPECT_TRUE(q.locate("EMISSAO", QDate(2024, 3, 1)));
    // A null value finds the row whose field is NULL, which is row 3.
    EXPECT_TRUE(q.locate("VALOR", QVariant()));
    EXPECT_EQ(q.recNo(), 3);

    // The bookmark holds row 'c-3'. An insert of id 0 and the delete of id 2 change the rows
    // around it, yet gotoBookmark still returns to 'c-3'. That record now sits at recNo 3 again:
    // one row was added before it and one removed.
    const auto mark = q.bookmark();
    q.first();
    q.insert();
    q.fieldByName("ID").setAsInteger(0);
    q.post();
    q.locate("ID", 2);
    q.deleteRecord();
    ASSERT_TRUE(q.gotoBookmark(mark));
    EXPECT_EQ(q.fieldByName("NUMERO").asString(), QStringLiteral("c-3"));
    EXPECT_EQ(q.recNo(), 3);

    Query empty;
    // A second Query with no database set still opens on this connection. A select with no rows
    // tests the empty state.
    empty.setSql({"SELECT id FROM t_gta WHERE id < 0"});
    empty.open();
    EXPECT_TRUE(empty.isEmpty());
    // With no rows, bof and eof are both true, every field reads as null, and recNo is 0.
    EXPECT_TRUE(empty.bof() && empty.eof());
    EXPECT_TRUE(empty.fieldByName("ID").isNull());
    EXPECT_EQ(empty.recNo(), 0);
}

TEST_F(QueryTest, EventsRunInOrderAroundEachOperation)
{
    QStringList log;
    // ev builds a handler that appends its own name to log. name is a string literal, so capturing
    // the pointer by value keeps it valid.
    auto ev = [&](const char *name) { return [&log, name](Query &) { log << name; }; };
    q.beforeOpen = ev("beforeOpen"); q.afterOpen = ev("afterOpen");
    q.beforeClose = ev("beforeClose"); q.afterClose = ev("afterClose");
    q.beforeInsert = ev("beforeInsert"); q.onNewRecord = ev("onNewRecord"); q.afterInsert = ev("afterInsert");
    q.beforeEdit = ev("beforeEdit"); q.afterEdit = ev("afterEdit");
    q.beforePost = ev("beforePost"); q.afterPost = ev("afterPost");
    q.beforeCancel = ev("beforeCancel"); q.afterCancel = ev("afterCancel");
    q.beforeDelete = ev("beforeDelete"); q.afterDelete = ev("afterDelete");
    q.beforeScroll = ev("beforeScroll"); q.afterScroll = ev("afterScroll");

    q.open();
    // Open also fires afterScroll, because the cursor lands on the first row.
    EXPECT_EQ(log, (QStringList{"beforeOpen", "afterOpen", "afterScroll"}));
    log.clear();
    q.next();
    EXPECT_EQ(log, (QStringList{"beforeScroll", "afterScroll"}));
    log.clear();
    q.edit();
    q.fieldByName("NUMERO").setAsString("X");
    q.next();   // leaving a changed record posts it
    // The pending edit is posted (beforePost, afterPost) before the scroll events of the move.
    EXPECT_EQ(log, (QStringList{"beforeEdit", "afterEdit", "beforePost", "afterPost", "beforeScroll", "afterScroll"}));
    log.clear();
    q.insert();
    EXPECT_EQ(q.state(), DataSetState::Insert);
    q.cancel();
    // The scroll pair brackets the arrival of the new record, with onNewRecord between them, and
    // afterInsert comes last. Cancel adds only its own pair, with no scroll events.
    EXPECT_EQ(log, (QStringList{"beforeInsert", "beforeScroll", "onNewRecord", "afterInsert", "afterScroll",
                                "beforeCancel", "afterCancel"}));
    log.clear();
    q.deleteRecord();
    // The delete scrolls to the following record: beforeScroll comes before afterDelete, and
    // afterScroll comes last.
    EXPECT_EQ(log, (QStringList{"beforeDelete", "beforeScroll", "afterDelete", "afterScroll"}));
    log.clear();
    q.close();
    // Close fires only its own pair, with no scroll events.
    EXPECT_EQ(log, (QStringList{"beforeClose", "afterClose"}));
}

TEST_F(QueryTest, AbortInABeforeHandlerLeavesTheDatasetAsItWas)
{
    q.open();
    bool refuse = true;
    // Abort() throws EAbort. refuse is captured by reference, so the same handler can be switched
    // off later.
    q.beforePost = [&](Query &) { if (refuse) Abort(); };
    q.edit();
    q.fieldByName("NUMERO").setAsString("EDITED");
    EXPECT_THROW(q.post(), EAbort);
    // A refused post keeps Edit state and the typed value, and the row is not yet marked Modified.
    EXPECT_EQ(q.state(), DataSetState::Edit);
    EXPECT_EQ(q.fieldByName("NUMERO").asString(), QStringLiteral("EDITED"));
    EXPECT_FALSE(q.updateStatus() == UpdateStatus::Modified);
    // next posts first, so the refusal propagates and the cursor stays on row 1.
    EXPECT_THROW(q.next(), EAbort);     // leaving posts, and the post is refused
    EXPECT_EQ(q.recNo(), 1);
    refuse = false;
    q.post();
    EXPECT_EQ(q.state(), DataSetState::Browse);
    // Once posted in cached mode, the row's status is Modified.
    EXPECT_EQ(q.updateStatus(), UpdateStatus::Modified);

    q.afterInsert = [](Query &ds) { ds.fieldByName("VALOR").setAsFloat(0); };
    refuse = true;
    q.append();
    q.fieldByName("ID").setAsInteger(9);
    EXPECT_THROW(q.post(), EAbort);
    EXPECT_EQ(q.state(), DataSetState::Insert);
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 9);
    // While in Insert state the unposted new record is counted, making 4 rows. cancel removes it
    // and the count is 3 again.
    EXPECT_EQ(q.recordCount(), 4);
    q.cancel();
    EXPECT_EQ(q.recordCount(), 3);

    // An abort in beforeInsert leaves no new record and keeps Browse state.
    q.beforeInsert = [](Query &) { Abort(); };
    EXPECT_THROW(q.insert(), EAbort);
    EXPECT_EQ(q.state(), DataSetState::Browse);
    EXPECT_EQ(q.recordCount(), 3);
    // Any exception from beforeDelete, not only EAbort, stops the delete and reaches the caller
    // with the row kept.
    q.beforeDelete = [](Query &) { throw EDatabaseError("no"); };
    EXPECT_THROW(q.deleteRecord(), EDatabaseError);
    EXPECT_EQ(q.recordCount(), 3);
    q.beforeEdit = [](Query &) { Abort(); };
    EXPECT_THROW(q.edit(), EAbort);
    EXPECT_EQ(q.state(), DataSetState::Browse);
    // A failing new-record handler takes the new record away again.
    q.beforeInsert = nullptr;
    // onNewRecord runs after the record has been added (see the event order above), so the dataset
    // must remove it again when the handler throws.
    q.onNewRecord = [](Query &) { throw EDatabaseError("sequence"); };
    EXPECT_THROW(q.append(), EDatabaseError);
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.state(), DataSetState::Browse);
}

TEST_F(QueryTest, ValuesNeedEditStateAndEmptyTextIsNull)
{
    q.open();
    // In Browse state a value cannot be set. Only Edit or Insert accept values, except selection
    // fields (tested below).
    EXPECT_THROW(q.fieldByName("NUMERO").setAsString("x"), EDatabaseError);
    q.edit();
    // Empty text stores NULL, while oldValue keeps the value as read.
    q.fieldByName("NUMERO").setAsString("");
    EXPECT_TRUE(q.fieldByName("NUMERO").isNull());
    EXPECT_EQ(q.fieldByName("NUMERO").oldValue().toString(), QStringLiteral("A-1"));
    // Text is parsed with '.' as the thousands and ',' as the decimal separator: "1.234,56"
    // becomes 1234.56.
    q.fieldByName("VALOR").setAsString("1.234,56");
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR").asFloat(), 1234.56);
    // Dates are parsed as day/month/year and stored at midnight.
    q.fieldByName("EMISSAO").setAsString("31/12/2023");
    EXPECT_EQ(q.fieldByName("EMISSAO").asDateTime(), QDateTime(QDate(2023, 12, 31), QTime(0, 0)));
    // Unparsable text throws, but the earlier sets remain, so the record is still modified.
    EXPECT_THROW(q.fieldByName("VALOR").setAsString("abc"), EDatabaseError);
    EXPECT_TRUE(q.modified());
    // cancel drops every unposted change. Nothing was posted, so nothing is pending.
    q.cancel();
    EXPECT_EQ(q.fieldByName("NUMERO").asString(), QStringLiteral("A-1"));
    EXPECT_FALSE(q.updatesPending());
}

TEST_F(QueryTest, CachedChangesStayUntilAppliedWithNewAndOldValues)
{
    q.open();
    // Row 1: key and number changed (the statement finds it by its key as read).
    q.edit();
    q.fieldByName("ID").setAsInteger(10);
    q.fieldByName("NUMERO").setAsString("A-10");
    // In cached mode a post changes only the dataset. stored() below confirms the table is
    // untouched.
    q.post();
    // Row 2 deleted, row 3 only ticked (FLAG is in no statement), one row inserted.
    q.next();
    // deleteRecord moves to the following row, 'c-3'.
    q.deleteRecord();
    EXPECT_EQ(q.fieldByName("NUMERO").asString(), QStringLiteral("c-3"));
    q.edit();
    // Posting the FLAG change marks row 3 modified. Its modify statement then rewrites valor
    // through NVL, so row 3 is stored as "3:c-3:0".
    q.fieldByName("FLAG").setAsInteger(1);
    q.post();
    // append adds at the end and leaves the new row current, hence the Inserted status checked
    // below.
    q.append();
    q.fieldByName("ID").setAsInteger(4);
    q.fieldByName("NUMERO").setAsString("D-4");
    q.fieldByName("EMISSAO").setAsDateTime(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    q.post();

    EXPECT_TRUE(q.updatesPending());
    EXPECT_EQ(q.updateStatus(), UpdateStatus::Inserted);
    EXPECT_EQ(stored(), (QStringList{"1:A-1:1234.5", "2:B-2:10", "3:c-3:"}));

    db.startTransaction();
    // applyUpdates writes inside the caller's transaction and leaves it open.
    q.applyUpdates();
    EXPECT_TRUE(db.inTransaction());   // the caller commits
    db.commit();
    // commitUpdates empties the cache only after the commit, so a failed commit could still be
    // retried from the cached changes.
    q.commitUpdates();
    EXPECT_FALSE(q.updatesPending());
    // Row 1 was rewritten under key 10, row 2 deleted, row 3 given valor 0 through NVL, and row 4
    // inserted with valor 0.
    EXPECT_EQ(stored(), (QStringList{"3:c-3:0", "4:D-4:0", "10:A-10:1234.5"}));
    EXPECT_EQ(db.selectValue("SELECT emissao FROM t_gta WHERE id = 4").toDateTime(),
              QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(q.fieldByName("FLAG").asInteger(), 0);   // the new row's own FLAG; never stored

    // After commitUpdates the values posted are the ones "as read".
    q.first();
    q.edit();
    q.fieldByName("NUMERO").setAsString("A-11");
    q.post();
    q.applyUpdates();   // outside a transaction: commits by itself, all or nothing
    q.commitUpdates();
    // The :OLD_ID bound is now 10, the key as committed, so the second save finds the row.
    EXPECT_EQ(stored().last(), QStringLiteral("10:A-11:1234.5"));
}

TEST_F(QueryTest, FailedApplyWritesNothingKeepsTheCacheAndCanBeRetried)
{
    q.open();
    q.edit();
    q.fieldByName("VALOR").setAsFloat(99);
    q.post();
    q.append();
    q.fieldByName("ID").setAsInteger(5);
    // The UNIQUE numero makes the insert fail when the updates are applied.
    q.fieldByName("NUMERO").setAsString("B-2");   // taken by row 2
    q.post();

    const QStringList before = stored();
    db.startTransaction();
    // The error arrives as EDatabaseError. After the rollback the table equals its state before
    // the apply.
    EXPECT_THROW(q.applyUpdates(), EDatabaseError);
    db.rollback();
    EXPECT_EQ(stored(), before);
    // The cache is intact: the appended row is still Inserted, and row 1 is still Modified with
    // new value 99 and old value 1234.5.
    EXPECT_TRUE(q.updatesPending());
    EXPECT_EQ(q.updateStatus(), UpdateStatus::Inserted);
    q.first();
    EXPECT_EQ(q.updateStatus(), UpdateStatus::Modified);
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR").asFloat(), 99);
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR").oldValue().toDouble(), 1234.5);

    // Outside a transaction the apply is still all or nothing.
    EXPECT_THROW(q.applyUpdates(), EDatabaseError);
    EXPECT_EQ(stored(), before);

    // last moves to the appended row. Renaming it to E-5 removes the conflict, so the retry
    // applies both cached changes.
    q.last();
    q.edit();
    q.fieldByName("NUMERO").setAsString("E-5");
    q.post();
    db.startTransaction();
    q.applyUpdates();
    db.commit();
    q.commitUpdates();
    EXPECT_EQ(stored(), (QStringList{"1:A-1:99", "2:B-2:10", "3:c-3:", "5:E-5:0"}));
}

TEST_F(QueryTest, CancelUpdatesRestoresWhatWasRead)
{
    q.open();
    q.edit();
    q.fieldByName("NUMERO").setAsString("CHANGED");
    q.post();
    q.next();
    q.deleteRecord();
    q.insert();
    q.fieldByName("ID").setAsInteger(7);
    q.post();
    q.last();
    q.edit();
    q.fieldByName("VALOR").setAsFloat(5);   // left unposted: cancelled too
    // cancelUpdates also discards the unposted edit and returns to Browse. It brings back the
    // deleted row 2, drops the inserted id 7, and restores 'A-1'.
    q.cancelUpdates();
    EXPECT_EQ(q.state(), DataSetState::Browse);
    EXPECT_FALSE(q.updatesPending());
    QStringList seen;
    for (q.first(); !q.eof(); q.next())
        seen << q.fieldByName("NUMERO").asString() + "/" + q.fieldByName("VALOR").asString();
    // Without a display format, asString writes 1234.5 with a decimal comma as "1234,5".
    EXPECT_EQ(seen, (QStringList{"A-1/1234,5", "B-2/10", "c-3/"}));
    // With nothing pending, applyUpdates writes nothing and does not throw.
    q.applyUpdates();   // nothing to apply
    EXPECT_EQ(stored(), (QStringList{"1:A-1:1234.5", "2:B-2:10", "3:c-3:"}));
}

TEST_F(QueryTest, PostedRowWrittenAtOnceFromAfterPost)
{
    // The DIA list's way: every posted row is applied and the cache emptied at once.
    q.afterPost = [](Query &ds) {
        // afterPost writes each posted row outside any transaction. commitUpdates runs only if
        // applyUpdates returned, so a failed write leaves the row cached.
        ds.applyUpdates();
        ds.commitUpdates();
    };
    q.open();
    q.append();
    q.fieldByName("ID").setAsInteger(6);
    q.fieldByName("NUMERO").setAsString("F-6");
    q.post();
    EXPECT_FALSE(q.updatesPending());
    // Row 6 was stored at once, with valor 0 through NVL.
    EXPECT_EQ(stored().last(), QStringLiteral("6:F-6:0"));
    // A refused write leaves the row pending and the error reaches the caller.
    q.append();
    q.fieldByName("ID").setAsInteger(7);
    // The repeated numero 'F-6' makes the apply inside afterPost throw. The post's caller receives
    // the error, and commitUpdates never runs.
    q.fieldByName("NUMERO").setAsString("F-6");
    EXPECT_THROW(q.post(), EDatabaseError);
    EXPECT_TRUE(q.updatesPending());
    // Only the three seeded rows and row 6 are in the table.
    EXPECT_EQ(stored().size(), 4);
}

TEST_F(QueryTest, WithoutCachedUpdatesEachPostAndDeleteIsWrittenAtOnce)
{
    // With cached updates off, every post and delete runs its statement at once.
    q.setCachedUpdates(false);
    q.open();
    q.edit();
    q.fieldByName("NUMERO").setAsString("LIVE");
    q.post();
    EXPECT_EQ(stored().first(), QStringLiteral("1:LIVE:1234.5"));
    q.next();
    q.deleteRecord();
    EXPECT_EQ(stored().size(), 2);
    // After the delete the cursor is on 'c-3'.
    q.edit();
    q.fieldByName("NUMERO").setAsString("LIVE");   // unique: refused, record stays in edit
    EXPECT_THROW(q.post(), EDatabaseError);
    EXPECT_EQ(q.state(), DataSetState::Edit);
    q.cancel();
    // cancel restores the value as read, and nothing is pending because nothing is cached in this
    // mode.
    EXPECT_EQ(q.fieldByName("NUMERO").asString(), QStringLiteral("c-3"));
    EXPECT_FALSE(q.updatesPending());
}

TEST_F(QueryTest, DisabledControlsHearNothingUntilEnabled)
{
    // The DataSource follows q, and its three signals are counted as a control would hear them.
    DataSource ds(&q);
    int resets = 0, moves = 0, states = 0;
    QObject::connect(&ds, &DataSource::dataChanged, [&] { ++resets; });
    QObject::connect(&ds, &DataSource::currentChanged, [&](int) { ++moves; });
    QObject::connect(&ds, &DataSource::stateChanged, [&] { ++states; });
    q.open();
    // Open emits exactly one dataChanged and at least one stateChanged.
    EXPECT_EQ(resets, 1);
    EXPECT_GE(states, 1);
    // disableControls silences the data source's signals, while the dataset's own handlers such as
    // afterScroll still run.
    q.disableControls();
    resets = moves = states = 0;
    int scrolls = 0;
    q.afterScroll = [&](Query &) { ++scrolls; };
    for (q.first(); !q.eof(); q.next()) {
        q.edit();
        q.fieldByName("FLAG").setAsInteger(1);
        q.post();
    }
    EXPECT_EQ(resets + moves + states, 0);
    EXPECT_GT(scrolls, 0);   // the dataset's own events still run
    // enableControls sends one reset and one move, however much changed meanwhile.
    q.enableControls();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(moves, 1);

    // Disabling the data source itself also silences it, and re-enabling sends one dataChanged.
    ds.setEnabled(false);
    resets = moves = 0;
    q.first();
    EXPECT_EQ(moves, 0);
    ds.setEnabled(true);
    EXPECT_EQ(resets, 1);

    // autoEdit: a control's change puts the dataset into edit state; without it, refused.
    EXPECT_TRUE(ds.edit());
    EXPECT_EQ(q.state(), DataSetState::Edit);
    q.cancel();
    ds.setAutoEdit(false);
    EXPECT_FALSE(ds.edit());
    EXPECT_EQ(q.state(), DataSetState::Browse);
}

TEST_F(QueryTest, LocalFieldsAreKeptPerRowAndNeverWritten)
{
    // A local field is added before open, giving 6 fields: 5 selected plus 1 local. The returned
    // reference stays valid and always shows the current row's value.
    Field &tick = q.addLocalField("MARCADO", FieldType::Integer);
    q.open();
    EXPECT_EQ(q.fieldCount(), 6);
    q.edit();
    tick.setAsInteger(1);
    q.post();
    q.next();
    EXPECT_TRUE(tick.isNull());
    q.prior();
    // Each row keeps its own value: row 2 shows NULL, and row 1 still shows 1 on return.
    EXPECT_EQ(tick.asInteger(), 1);
    // The apply leaves the table exactly as seeded.
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(stored(), (QStringList{"1:A-1:1234.5", "2:B-2:10", "3:c-3:"}));
}

// A tick is selection state, not data: it needs no edit state, marks nothing as changed,
// and a later save writes only what was changed. Another clerk's correction of a ticked
// row, made meanwhile on a connection of its own, stands.
TEST_F(QueryTest, SelectionFieldTicksAreNeverChangesOfTheirRows)
{
    // Selection fields are declared before open, and the name is matched regardless of case
    // ("flag" marks FLAG).
    q.setSelectionFields({"flag"});
    int edits = 0, posts = 0;
    q.beforeEdit = [&](Query &) { ++edits; };
    q.beforePost = [&](Query &) { ++posts; };
    q.open();
    Field &flag = q.fieldByName("FLAG");
    ASSERT_TRUE(flag.isSelection());
    EXPECT_FALSE(q.fieldByName("NUMERO").isSelection());

    // A tick is accepted in Browse state and runs neither beforeEdit nor beforePost.
    flag.setAsInteger(1);   // row 1, in browse state
    EXPECT_EQ(q.state(), DataSetState::Browse);
    EXPECT_EQ(edits + posts, 0) << "no row rule runs for a tick";
    q.next();
    q.edit();               // row 2, as a view that puts the record in edit state first
    flag.setAsInteger(1);
    // Setting NUMERO to the value it already holds is no change, so the post leaves row 2
    // Unmodified.
    q.fieldByName("NUMERO").setAsString("B-2");   // a rule that sets the value it holds
    q.post();
    EXPECT_FALSE(q.updatesPending()) << "a post without a change is nothing to save";
    EXPECT_EQ(q.rowStatus(0), UpdateStatus::Unmodified);
    EXPECT_EQ(q.rowStatus(1), UpdateStatus::Unmodified);
    // A tick updates the old value too, so old and new both hold 1 and the tick never shows as a
    // difference.
    EXPECT_EQ(flag.oldValue().toInt(), 1) << "the tick is no new value of the row";

    // The other clerk corrects rows 1 and 2.
    QSqlQuery other(QSqlDatabase::database(tdb.openAnotherConnection(), false));
    ASSERT_TRUE(other.exec("UPDATE t_gta SET numero = 'X-' || numero WHERE id IN (1, 2)")) << other.lastError().text().toStdString();

    // Row 3: ticked while being edited, then changed for real; the edit is what gets saved.
    q.next();
    q.edit();
    flag.setAsInteger(1);
    // A tick during an edit leaves modified() false; only the VALOR change makes row 3 pending.
    EXPECT_FALSE(q.modified());
    q.fieldByName("VALOR").setAsFloat(7);
    q.post();
    // Only row 3 is written, so the other connection's "X-" prefixes on rows 1 and 2 remain.
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(stored(), (QStringList{"1:X-A-1:1234.5", "2:X-B-2:10", "3:c-3:7"}));

    // Ticks survive in the rows: a cancelled edit and cancelled updates keep them.
    q.first();
    q.edit();
    flag.setAsInteger(0);
    q.fieldByName("NUMERO").setAsString("dropped");
    q.cancel();
    // cancel drops the NUMERO change but keeps the tick at 0.
    EXPECT_EQ(flag.asInteger(), 0);
    q.next();
    q.edit();
    q.fieldByName("NUMERO").setAsString("dropped too");
    q.post();
    // Ticked after the post, in Browse state. cancelUpdates then restores row 2's NUMERO but keeps
    // this tick.
    flag.setAsInteger(0);
    q.cancelUpdates();
    const int f = flag.index();
    // rowValue takes a 0-based row and a field index: rows 1 and 2 are unticked, and row 3 still
    // holds its tick of 1.
    EXPECT_EQ(q.rowValue(0, f).toInt(), 0);
    EXPECT_EQ(q.rowValue(1, f).toInt(), 0);
    EXPECT_EQ(q.rowValue(2, f).toInt(), 1);
    EXPECT_EQ(q.fieldByName("NUMERO").asString(), QStringLiteral("B-2")) << "the real change is cancelled";

    // A new record's tick belongs to the record being inserted.
    q.append();
    flag.setAsInteger(1);
    q.fieldByName("ID").setAsInteger(8);
    q.post();
    EXPECT_EQ(q.updateStatus(), UpdateStatus::Inserted);
    EXPECT_EQ(flag.asInteger(), 1);

    // Reading again drops the ticks.
    q.cancelUpdates();
    q.close();
    q.open();
    EXPECT_EQ(flag.asInteger(), 0);
    EXPECT_TRUE(flag.isSelection()) << "the declaration holds for every opening";
}

TEST_F(QueryTest, SelectionFieldOfAnEmptyDatasetIsRefused)
{
    q.setSelectionFields({"FLAG"});
    // MINID 100 selects no rows, so there is no current record to hold a tick.
    q.paramByName("MinId").setAsFloat(100);
    q.open();
    EXPECT_THROW(q.fieldByName("FLAG").setAsInteger(1), EDatabaseError);
}

// Rows are held packed as read and become values only when asked for: every kind of value
// (texts short and long, Latin-1 or not, empty; whole and fractional numbers; dates; NULL)
// must come back as the database gives it, across many rows and after edits are undone.
TEST_F(QueryTest, ValuesComeBackAsReadFromThePackedRows)
{
    exec(QStringLiteral("CREATE TABLE t_mix (id NUMERIC(10) PRIMARY KEY, txt VARCHAR(4000), num NUMERIC(20,4), dt %1)")
             .arg(usingPostgres() ? "timestamp(0)" : "DATE"));
    // The texts vary in length (8 and 9 characters, 3000 and 1500 characters), in character set
    // (accents, the euro sign, CJK) and in emptiness (NULL, one space).
    const QVariantList texts{QString(), QStringLiteral("a"), QStringLiteral("12345678"), QStringLiteral("123456789"),
                             QStringLiteral("ação"), QStringLiteral("ação e reação com acentuação"), QStringLiteral("€"),
                             QStringLiteral("€uro e mais texto"), QStringLiteral("日本語のテキスト"), QString(3000, QLatin1Char('x')),
                             QString(1500, QChar(0x3042)), QStringLiteral(" ")};
    const QVariantList numbers{QVariant(), 0, -1, qint64(123456789012), 0.25, -1234.5678};
    const QVariantList dates{QVariant(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)),
                             QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), QDateTime(QDate(2200, 1, 2), QTime(8, 0))};
    db.startTransaction();
    // Each of the 300 rows takes the i-th value of each list modulo its size (12 texts, 6 numbers,
    // 4 dates), so the combinations vary from row to row.
    for (int i = 0; i < 300; ++i)
        db.execute(QStringLiteral("INSERT INTO t_mix (id, txt, num, dt) VALUES (:ID, :TXT, :NUM, :DT)"),
                   {{"ID", i}, {"TXT", texts[i % texts.size()]}, {"NUM", numbers[i % numbers.size()]},
                    {"DT", dates[i % dates.size()]}});
    db.commit();
    const QString sql = QStringLiteral("SELECT id, txt, num, dt, txt || '-' AS joined FROM t_mix ORDER BY id");
    // The expected values come from db.select with the same SQL. The computed "joined" column is
    // therefore compared with what the engine itself returns.
    const auto expected = db.select(sql);
    ASSERT_EQ(expected.size(), 300);

    Query mix;
    mix.setSql({sql});
    mix.setCachedUpdates(true);
    Field &tick = mix.addLocalField("TICK", FieldType::Integer);
    mix.open();
    ASSERT_EQ(mix.recordCount(), 300);
    auto checkAll = [&](const char *when) {
        int row = 0;
        for (mix.first(); !mix.eof(); mix.next(), ++row) {
            for (int f = 0; f < 5; ++f) {
                // Both the current-record access and rowValue's random access must match for every
                // row and field.
                EXPECT_EQ(mix.field(f).value(), expected[row][f]) << when << " row " << row << " field " << f;
                EXPECT_EQ(mix.rowValue(row, f), expected[row][f]) << when << " row " << row << " field " << f;
            }
            EXPECT_TRUE(tick.isNull()) << when << " row " << row;
        }
    };
    checkAll("as read");
    EXPECT_EQ(mix.fieldByName("TXT").dataType(), FieldType::String);

    // Changed and then undone: the values as read again.
    mix.setRecNo(10);
    mix.edit();
    mix.fieldByName("TXT").setAsString(QStringLiteral("outro"));
    mix.cancel();
    mix.setRecNo(11);
    mix.edit();
    mix.fieldByName("TXT").setAsString(QStringLiteral("mudado"));
    mix.fieldByName("NUM").setAsFloat(1.5);
    tick.setAsInteger(1);
    mix.post();
    EXPECT_EQ(mix.fieldByName("TXT").asString(), QStringLiteral("mudado"));
    // oldValue returns the value as read, even after the post.
    EXPECT_EQ(mix.fieldByName("TXT").oldValue(), expected[10][1]);
    EXPECT_EQ(mix.fieldByName("NUM").oldValue(), expected[10][2]);
    EXPECT_EQ(mix.rowValue(10, 1), QVariant(QStringLiteral("mudado")));
    // texts[8] first occurs at id 8, which is recNo 9.
    ASSERT_TRUE(mix.locate(QStringLiteral("TXT"), texts[8]));
    EXPECT_EQ(mix.recNo(), 9);
    // cancelUpdates restores row 10's values and its NULL tick, which checkAll confirms for every
    // row.
    mix.cancelUpdates();
    checkAll("after cancelUpdates");
}

TEST_F(QueryTest, ComputedColumnsAreTypedByAllTheirValuesNotByTheFirstRow)
{
    // Expressions of an inline view, as the browser's; the first row read (id 3) holds NULLs.
    Query calc;
    // ORDER BY id DESC reads id 3 first, whose valor and emissao are NULL. SOMA is NULL there and
    // DIA falls back to the NVL date.
    calc.setSql({"SELECT * FROM (SELECT id, valor + id soma, id * 2 dobro, NVL(emissao, DATE '2024-02-29') dia,",
                 "                      UPPER(numero) codigo, NULL nada",
                 "                 FROM t_gta)",
                 " WHERE id <= :MAXID", " ORDER BY id DESC"});
    calc.paramByName("MAXID").setAsInteger(3);
    calc.open();
    ASSERT_EQ(calc.recordCount(), 3);
    // DOBRO may be typed either Integer or Float.
    auto numeric = [](FieldType t) { return t == FieldType::Integer || t == FieldType::Float; };
    auto expectTypes = [&](const char *when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(calc.fieldByName("SOMA").dataType(), FieldType::Float);
        EXPECT_TRUE(numeric(calc.fieldByName("DOBRO").dataType()));
        EXPECT_EQ(calc.fieldByName("DIA").dataType(), FieldType::DateTime);
        EXPECT_EQ(calc.fieldByName("CODIGO").dataType(), FieldType::String);
        // A column that is NULL in every row is typed String.
        EXPECT_EQ(calc.fieldByName("NADA").dataType(), FieldType::String);
    };
    expectTypes("as read");
    EXPECT_TRUE(calc.fieldByName("SOMA").isNull());
    EXPECT_EQ(calc.fieldByName("DIA").value(), QVariant(QDateTime(QDate(2024, 2, 29), QTime(0, 0))));
    calc.last();
    // last is id 1: 1234.5 + 1 = 1235.5.
    EXPECT_DOUBLE_EQ(calc.fieldByName("SOMA").asFloat(), 1235.5);
    EXPECT_EQ(calc.fieldByName("DIA").asDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(calc.fieldByName("CODIGO").asString(), QStringLiteral("A-1"));

    // Read again without any row: nothing says otherwise, the types stay.
    calc.close();
    calc.paramByName("MAXID").setAsInteger(0);
    // MAXID 0 selects no rows. The types stay as set by the previous open.
    calc.open();
    ASSERT_EQ(calc.recordCount(), 0);
    expectTypes("read again without rows");
}

TEST_F(QueryTest, AnEngineErrorOnALaterRowRefusesTheOpen)
{
    // The first two rows read fine; the third fails inside the engine while rows are read.
    const QString failing = usingPostgres() ? QStringLiteral("1 / (id - 3)") : QStringLiteral("json('{')");
    // The CASE yields 'ok' for rows 1 and 2 and evaluates the failing expression only for row 3,
    // so the error comes while rows are read.
    q.setSql({QStringLiteral("SELECT id, CASE WHEN id < 3 THEN 'ok' ELSE %1 END AS x FROM t_gta ORDER BY id")
                  .arg(usingPostgres() ? QStringLiteral("CAST(%1 AS VARCHAR)").arg(failing) : failing)});
    try {
        q.open();
        FAIL() << "the open should have failed";
    } catch (const EDatabaseError &e) {
        // The error carries a non-empty message.
        EXPECT_FALSE(QString::fromUtf8(e.what()).trimmed().isEmpty());
    }
    // A failed open leaves the dataset closed with no rows.
    EXPECT_FALSE(q.active());
    EXPECT_EQ(q.recordCount(), 0);
    // The connection goes on working.
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT COUNT(*) FROM t_gta")).toInt(), 3);
}

TEST_F(QueryTest, ConnectionClosesItsDatasetsAndUnknownConnectionIsRefused)
{
    q.open();
    // closeDatasets on the connection closes q, which was open on it.
    db.closeDatasets();
    EXPECT_FALSE(q.active());
    Query other;
    other.setDatabaseName("no_such_db");
    other.setSql({"SELECT 1 FROM t_gta"});
    // An unknown connection name makes open throw, and the query stays closed.
    EXPECT_THROW(other.open(), EDatabaseError);
    EXPECT_FALSE(other.active());
    // "data_base" matches the connection named "Data_Base" regardless of case.
    q.setDatabaseName("data_base");   // any case
    q.open();
    EXPECT_TRUE(q.active());
}

} // namespace
