// The item-view model over a data source: it sizes itself from the dataset, follows the
// current record and edits through the dataset.
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include "tests/support/TestDatabase.h"
#include "platform/data/DatasetModel.h"
#include "platform/data/UpdateSql.h"

using namespace zerva;
using namespace zerva::data;
using zerva::test::TestDatabase;

namespace {

// Covers `DatasetModel` over a `DataSource` on a cached-update query, plus the number and date
// picture formatters. The fixture creates `t_dia` with five rows and a query that adds a computed
// `transferir` column. An `UpdateSql` lets posted edits be tracked. The tests open or move the
// query and check that the model follows it. They also edit through the model and check that the
// dataset's state and update status change.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The `Database` must be bound to the test connection before `execute` runs the inserts
        // below.
        db.attach(tdb.connectionName());
        QSqlQuery s(tdb.qt());
        ASSERT_TRUE(s.exec("CREATE TABLE t_dia (id_dia NUMERIC(10) PRIMARY KEY, numero_dia VARCHAR(16), idade NUMERIC(4))"))
            << s.lastError().text().toStdString();
        // Row i gets `DIAi` and idade i*10, so model row 2 holds `DIA3` and 30.
        for (int i = 1; i <= 5; ++i)
            db.execute("INSERT INTO t_dia VALUES (:ID, :N, :I)", {{"ID", i}, {"N", QString("DIA%1").arg(i)}, {"I", i * 10}});
        // The computed column makes four columns in total. The modify SQL leaves it out because it
        // is not in the table.
        q.setSql({"SELECT id_dia, numero_dia, idade, 0 transferir FROM t_dia ORDER BY id_dia"});
        // With cached updates, a posted edit stays in the dataset and reports
        // `UpdateStatus::Modified`.
        q.setCachedUpdates(true);
        q.setUpdateObject(&upd);
        upd.setModifySql("UPDATE t_dia SET numero_dia = :NUMERO_DIA, idade = :IDADE WHERE id_dia = :OLD_ID_DIA");
    }
    TestDatabase tdb;
    Database db{QStringLiteral("Data_Base")};
    Query q;
    UpdateSql upd;
    DataSource ds{&q};
};

TEST_F(ModelTest, FollowsTheDatasetAndEditsThroughIt)
{
    DatasetModel model(&ds);
    // The query is still closed, so the model shows no rows.
    EXPECT_EQ(model.rowCount(), 0);
    q.open();
    // The label is set after `open`, and the header still reflects it.
    q.fieldByName("NUMERO_DIA").setDisplayLabel("Documento");
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Documento"));
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), QStringLiteral("DIA3"));
    EXPECT_EQ(model.data(model.index(2, 2), Qt::EditRole).toLongLong(), 30);

    // The current record.
    int current = -1;
    QObject::connect(&model, &DatasetModel::currentRowChanged, [&](int r) { current = r; });
    // Two `next` calls from the first record reach `recNo` 3, which is model row 2. Model rows
    // start at 0 and `recNo` starts at 1, so `setCurrentRow(4)` lands on `recNo` 5.
    q.next();
    q.next();
    EXPECT_EQ(current, 2);
    EXPECT_EQ(model.currentRow(), 2);
    model.setCurrentRow(4);
    EXPECT_EQ(q.recNo(), 5);

    // Inserts and deletes reach the views as row changes, not resets.
    int inserted = 0, removed = 0, resets = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    // `append` adds one row and `cancel` takes it away again. This is seen as one insert and one
    // removal, with no reset.
    q.append();
    EXPECT_EQ(model.rowCount(), 6);
    q.cancel();
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(resets, 0);

    // Editing a cell moves to its row, edits the dataset and (auto post) posts it.
    QModelIndex changed;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&](const QModelIndex &a, const QModelIndex &) { changed = a; });
    // The computed column 3 is still editable while `autoEdit` is on.
    ASSERT_TRUE(model.flags(model.index(0, 3)) & Qt::ItemIsEditable);
    model.setAutoPost(true);
    // The edit targets row 0, so the query moves to `recNo` 1. It then edits, and auto post posts,
    // leaving the query in `Browse` state.
    EXPECT_TRUE(model.setData(model.index(0, 3), 1));
    EXPECT_EQ(q.recNo(), 1);
    EXPECT_EQ(q.state(), DataSetState::Browse);
    EXPECT_EQ(q.fieldByName("TRANSFERIR").asInteger(), 1);
    EXPECT_EQ(changed.row(), 0);
    EXPECT_EQ(q.updateStatus(), UpdateStatus::Modified);

    // Without auto post the edit shows in the view while the record is still being edited.
    model.setAutoPost(false);
    // Without auto post the record stays in `Edit`. `cancel` brings back the stored `DIA2`.
    EXPECT_TRUE(model.setData(model.index(1, 1), "NOVO"));
    EXPECT_EQ(q.state(), DataSetState::Edit);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("NOVO"));
    q.cancel();
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("DIA2"));

    // Without autoEdit the cells are not editable.
    ds.setAutoEdit(false);
    // Turning off `autoEdit` removes the editable flag, and `setData` is refused.
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 1), "X"));

    q.close();
    // Closing the query empties the model.
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(ModelTest, ChosenColumnsAndDisplayFormats)
{
    DatasetModel model(&ds);
    // Column names are matched without regard to case and keep the listed order, so `idade` is
    // column 1.
    model.setColumns({"numero_dia", "IDADE"});
    q.open();
    q.fieldByName("IDADE").setDisplayFormat("#,##0.0");
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.columnOf("idade"), 1);
    // The format gives 10 as "10,0", and numbers are aligned to the right.
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("10,0"));
    EXPECT_EQ(model.data(model.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
              Qt::AlignRight);
}

TEST(FieldFormats, PicturesOfNumbersAndDates)
{
    // The expected text uses a comma for decimals and a dot for thousands. A format with ";" holds
    // positive, negative and zero sections.
    struct Case { const char *format; double value; const char *text; };
    const Case cases[] = {
        {"##,###,##0.00", 1234567.891, "1.234.567,89"},
        {"##,###,##0.00", 0, "0,00"},
        {"##,###,##0.00", -5.5, "-5,50"},
        {"#,##0.##", 12.5, "12,5"},
        {"0000", 42, "0042"},
        {"#.##", 0.5, ",5"},
        {"R$ #,##0.00", 1000, "R$ 1.000,00"},
        {"0.00;(0.00);zero", -2, "(2,00)"},
        {"0.00;(0.00);zero", 0, "zero"},
        {"Total:,0", 1234, "Total:1.234"},   // a comma before the digits still groups
        {"Total : 0,", 3, "Total : 3"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatFloat(c.format, c.value), QString::fromUtf8(c.text)) << c.format << " " << c.value;
    const QDateTime dt(QDate(2024, 7, 9), QTime(5, 4, 3));
    // Within a date, "mm" is the month. After "hh" it is minutes, as "nn" is.
    EXPECT_EQ(formatDateTime("dd/mm/yyyy", dt), QStringLiteral("09/07/2024"));
    EXPECT_EQ(formatDateTime("d/m/yy hh:nn:ss", dt), QStringLiteral("9/7/24 05:04:03"));
    EXPECT_EQ(formatDateTime("hh:mm", dt), QStringLiteral("05:04"));
    // A midnight time leaves only the date in the text.
    EXPECT_EQ(dateTimeToString(QDateTime(QDate(2024, 7, 9), QTime(0, 0))), QStringLiteral("09/07/2024"));
}

} // namespace
