// The named connection: registry, attaching, statements with bound values, transactions,
// engine messages, and the value conventions (NULL for '', dates, numbers, column names).
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include "tests/support/TestDatabase.h"
#include "platform/data/Database.h"
#include "platform/data/EngineError.h"
#include "platform/data/EngineSetup.h"
#include "platform/data/Field.h"
#include "platform/data/PreparedStatement.h"
#include "platform/data/Query.h"
#include "platform/data/StatementFaults.h"
#include "platform/data/TransactionGuard.h"
#include "platform/data/UpdateSql.h"

using namespace zerva;
using namespace zerva::data;
using zerva::test::TestDatabase;
using zerva::test::usingPostgres;

namespace {

QString dateType() { return usingPostgres() ? QStringLiteral("timestamp(0)") : QStringLiteral("DATE"); }

void ddl(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " in " << sql.toStdString();
}

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.attach(tdb.connectionName());
        ddl(tdb.qt(), QStringLiteral("CREATE TABLE t_item (id NUMERIC(10) PRIMARY KEY, name VARCHAR(40), "
                                     "qty NUMERIC(12,2), born %1)").arg(dateType()));
    }
    // Counts rows through a second connection: what other workstations see.
    qint64 countElsewhere(const QString &table)
    {
        if (other.isEmpty())
            other = tdb.openAnotherConnection();
        QSqlQuery q(QSqlDatabase::database(other, false));
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table)) << q.lastError().text().toStdString();
        return q.next() ? q.value(0).toLongLong() : -1;
    }
    // A table of text columns of several lengths, with one row.
    void tabelaDeTextos()
    {
        ddl(tdb.qt(), QStringLiteral("CREATE TABLE t_texto (id NUMERIC(10) PRIMARY KEY, nome VARCHAR(10), "
                                     "sexo CHAR(1), obs VARCHAR(4000), qtd NUMERIC(5))"));
        db.execute(QStringLiteral("INSERT INTO t_texto (id, nome) VALUES (1, 'antes')"));
    }
    QStringList nomesDeTextos()
    {
        QStringList out;
        for (const auto &row : db.select(QStringLiteral("SELECT nome FROM t_texto ORDER BY id")))
            out << row.value(0).toString();
        return out;
    }
    TestDatabase tdb;
    Database db{QStringLiteral("Data_Base_Test")};
    QString other;
};

TEST(DatabaseRegistry, FoundWithoutRegardToCaseAndForgottenWhenDestroyed)
{
    {
        Database d(QStringLiteral("Data_Base_Reg"));
        EXPECT_EQ(Database::find(QStringLiteral("data_base_reg")), &d);
        EXPECT_EQ(Database::find(QStringLiteral("DATA_BASE_REG")), &d);
        EXPECT_EQ(Database::find(QStringLiteral("Data_base_Reg")), &d);
        EXPECT_EQ(Database::find(QStringLiteral("Data_Base_Re")), nullptr);
    }
    EXPECT_EQ(Database::find(QStringLiteral("Data_Base_Reg")), nullptr);
}

TEST_F(DatabaseTest, AttachRefusesUnknownConnectionAndDetachLeavesHostConnectionOpen)
{
    Database d(QStringLiteral("Other"));
    EXPECT_THROW(d.attach(QStringLiteral("no_such_connection")), EDatabaseError);
    EXPECT_FALSE(d.connected());
    EXPECT_THROW(d.execute(QStringLiteral("DELETE FROM t_item")), EDatabaseError);
    d.attach(tdb.connectionName());
    EXPECT_TRUE(d.connected());
    d.detach();
    EXPECT_FALSE(d.connected());
    EXPECT_TRUE(tdb.qt().isOpen());
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT COUNT(*) FROM t_item")).toLongLong(), 0);
}

TEST_F(DatabaseTest, OwnConnectionFromUrlRunsAfterConnectAndClosesOnDetach)
{
    Database own(QStringLiteral("Own"));
    int calls = 0;
    own.afterConnect = [&](Database &d) { ++calls; EXPECT_TRUE(d.connected()); };
    own.open(tdb.url());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(own.dialect(), zerva::test::testDialect());
    EXPECT_EQ(own.selectValue(QStringLiteral("SELECT COUNT(*) FROM t_item")).toLongLong(), 0);
    const QString qtName = own.qtConnectionName();
    own.detach();
    EXPECT_FALSE(QSqlDatabase::contains(qtName));
    EXPECT_THROW(own.open(QStringLiteral("nosuchengine:x")), EDatabaseError);
}

TEST_F(DatabaseTest, ParametersBindByNameAndEmptyTextIsNull)
{
    const QString ins = QStringLiteral("INSERT INTO t_item (id, name, qty) VALUES (:ID, :NAME, :QTY)");
    EXPECT_EQ(db.execute(ins, {{"ID", 1}, {"NAME", QString()}, {"QTY", 2.5}}), 1);
    EXPECT_EQ(db.execute(ins, {{"ID", 2}, {"NAME", QStringLiteral("")}, {"QTY", QVariant()}}), 1);
    EXPECT_EQ(db.execute(ins, {{"ID", 3}, {"NAME", QStringLiteral("x")}, {"QTY", 4}}), 1);
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT COUNT(*) FROM t_item WHERE name IS NULL")).toLongLong(), 2);
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT COUNT(*) FROM t_item WHERE qty IS NULL")).toLongLong(), 1);
    // A name used twice is one parameter.
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT COUNT(*) FROM t_item WHERE id = :K OR qty = :K"),
                             {{"K", 4}}).toLongLong(), 1);
    EXPECT_EQ(db.execute(QStringLiteral("UPDATE t_item SET qty = qty + 1 WHERE id >= :ID"), {{"ID", 1}}), 3);
    EXPECT_TRUE(db.selectValue(QStringLiteral("SELECT name FROM t_item WHERE id = :ID"), {{"ID", 99}}).isNull());
}

TEST_F(DatabaseTest, NumbersComeBackWholeAsIntegersOtherwiseAsDouble)
{
    db.execute(QStringLiteral("INSERT INTO t_item (id, qty) VALUES (:ID, :QTY)"), {{"ID", 7}, {"QTY", 3}});
    db.execute(QStringLiteral("INSERT INTO t_item (id, qty) VALUES (:ID, :QTY)"), {{"ID", 8}, {"QTY", 1.25}});
    QStringList cols;
    const auto rows = db.select(QStringLiteral("SELECT id, qty FROM t_item ORDER BY id"), {}, &cols);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].typeId(), QMetaType::LongLong);
    EXPECT_EQ(rows[0][0].toLongLong(), 7);
    EXPECT_EQ(rows[0][1].typeId(), QMetaType::LongLong);
    EXPECT_EQ(rows[1][1].typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(rows[1][1].toDouble(), 1.25);
}

TEST_F(DatabaseTest, ColumnNamesAsOracleGivesThem)
{
    db.execute(QStringLiteral("INSERT INTO t_item (id, name) VALUES (1, 'a')"));
    QStringList cols;
    db.select(QStringLiteral("SELECT id, name nome, qty AS \"Qtde\", id + 1 next_id FROM t_item"), {}, &cols);
    EXPECT_EQ(cols, (QStringList{"ID", "NOME", "Qtde", "NEXT_ID"}));
}

TEST_F(DatabaseTest, DatesRoundTripAndAreStoredInOneTextFormOnSqlite)
{
    const QDateTime stamp(QDate(2024, 2, 29), QTime(13, 5, 9));
    db.execute(QStringLiteral("INSERT INTO t_item (id, born) VALUES (:ID, :BORN)"), {{"ID", 1}, {"BORN", stamp}});
    db.execute(QStringLiteral("INSERT INTO t_item (id, born) VALUES (:ID, :BORN)"), {{"ID", 2}, {"BORN", QDate(1999, 12, 31)}});
    const auto rows = db.select(QStringLiteral("SELECT born FROM t_item ORDER BY id"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].typeId(), QMetaType::QDateTime);
    EXPECT_EQ(rows[0][0].toDateTime(), stamp);
    EXPECT_EQ(rows[1][0].toDateTime(), QDateTime(QDate(1999, 12, 31), QTime(0, 0)));
    // Compared with a bound date, as the screens do.
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT id FROM t_item WHERE born = :D"), {{"D", stamp}}).toLongLong(), 1);
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT COUNT(*) FROM t_item WHERE born < :D"),
                             {{"D", QDate(2000, 1, 1)}}).toLongLong(), 1);
    if (!usingPostgres()) {
        QSqlQuery q(tdb.qt());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT born, typeof(born) FROM t_item ORDER BY id")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("2024-02-29 13:05:09"));
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("text"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("1999-12-31 00:00:00"));
        // A computed value in the date form is a date too; other text stays text.
        const auto r = db.select(QStringLiteral("SELECT max(born) m, 'x' || born t FROM t_item"));
        EXPECT_EQ(r[0][0].toDateTime(), stamp);
        EXPECT_EQ(r[0][1].typeId(), QMetaType::QString);
    }
}

TEST_F(DatabaseTest, TransactionsCommitRollbackAndAutoCommitOutside)
{
    const QString ins = QStringLiteral("INSERT INTO t_item (id) VALUES (:ID)");
    db.execute(ins, {{"ID", 1}});
    EXPECT_EQ(countElsewhere("t_item"), 1);   // committed by itself

    db.startTransaction();
    EXPECT_TRUE(db.inTransaction());
    EXPECT_THROW(db.startTransaction(), EDatabaseError);
    db.execute(ins, {{"ID", 2}});
    db.rollback();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT COUNT(*) FROM t_item")).toLongLong(), 1);

    db.startTransaction();
    db.execute(ins, {{"ID", 3}});
    db.commit();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(countElsewhere("t_item"), 2);
    db.commit();     // nothing open: nothing to do
    db.rollback();
}

TEST_F(DatabaseTest, RefusedStatementGivesTheEngineTextAndKeepsTheTransactionUsable)
{
    const QString ins = QStringLiteral("INSERT INTO t_item (id) VALUES (:ID)");
    db.startTransaction();
    db.execute(ins, {{"ID", 1}});
    try {
        db.execute(ins, {{"ID", 1}});
        FAIL() << "duplicate key accepted";
    } catch (const EDatabaseError &e) {
        const QString m = e.message();
        EXPECT_TRUE(m.contains(usingPostgres() ? "duplicate key value violates unique constraint"
                                               : "UNIQUE constraint failed")) << m.toStdString();
        EXPECT_FALSE(m.startsWith("ERROR")) << m.toStdString();
        EXPECT_FALSE(m.contains("QPSQL") || m.contains("Unable to") || m.contains("(23505)")) << m.toStdString();
        EXPECT_FALSE(m.contains('\n')) << m.toStdString();
        EXPECT_EQ(e.sql(), ins);
    }
    // As on Oracle, the failed statement alone is undone.
    db.execute(ins, {{"ID", 2}});
    db.commit();
    EXPECT_EQ(countElsewhere("t_item"), 2);

    try {
        db.select(QStringLiteral("SELECT id FROM no_such_table"));
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains("no_such_table")) << e.message().toStdString();
    }
}

TEST_F(DatabaseTest, RefusalsCarryTheEnginesOwnCode)
{
    db.execute(QStringLiteral("INSERT INTO t_item (id) VALUES (1)"));
    struct Case {
        const char *sql;
        const char *sqliteCode;     // SQLite's (extended) result code
        const char *postgresCode;   // SQLSTATE
    };
    const Case cases[] = {
        {"INSERT INTO t_item (id) VALUES (1)", "1555", "23505"},   // a duplicate key (extended code)
        {"SELECT id FROM no_such_table", "1", "42P01"},           // an unknown table
    };
    for (const Case &c : cases) {
        try {
            db.execute(QString::fromLatin1(c.sql));
            ADD_FAILURE() << "accepted: " << c.sql;
        } catch (const EDatabaseError &e) {
            EXPECT_EQ(e.code(), QLatin1String(usingPostgres() ? c.postgresCode : c.sqliteCode)) << c.sql;
            EXPECT_FALSE(e.message().contains(e.code() + QLatin1Char(')'))) << e.message().toStdString();
        }
    }
    // The module's own refusals have no engine code.
    db.startTransaction();
    try {
        db.startTransaction();
        ADD_FAILURE() << "a second transaction started";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.code().isEmpty()) << e.code().toStdString();
    }
    db.rollback();
}

TEST_F(DatabaseTest, TransactionGuardCommitsWhenToldAndRollsBackOtherwise)
{
    const QString ins = QStringLiteral("INSERT INTO t_item (id) VALUES (:ID)");
    {
        TransactionGuard transaction(db);
        EXPECT_TRUE(db.inTransaction());
        db.execute(ins, {{"ID", 1}});
        transaction.commit();
        EXPECT_FALSE(db.inTransaction());
    }
    EXPECT_EQ(countElsewhere("t_item"), 1);

    // Left by an error: the work of the scope is undone and the connection is free again.
    EXPECT_THROW({
        TransactionGuard transaction(db);
        db.execute(ins, {{"ID", 2}});
        db.execute(ins, {{"ID", 1}});   // duplicate key
        transaction.commit();
    }, EDatabaseError);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT COUNT(*) FROM t_item")).toLongLong(), 1);

    // A guard never takes over a transaction someone else opened.
    db.startTransaction();
    EXPECT_THROW(TransactionGuard{db}, EDatabaseError);
    EXPECT_TRUE(db.inTransaction());
    db.rollback();
}

TEST_F(DatabaseTest, GuardTakingOverAnOpenTransactionEndsItWithTheOpenersWork)
{
    using Open = TransactionGuard::OpenTransaction;
    struct Case {
        const char *what;
        bool openBefore;     // someone else's transaction, with a row of its own (id 1)
        bool fails;          // the scope is left by an error instead of commit()
        bool endsItself;     // the work inside the scope commits on its own
        qint64 rowsAfter;    // what another connection sees afterwards
    };
    const Case cases[] = {
        {"taken over, committed", true, false, false, 2},
        {"taken over, failed: the opener's row goes too", true, true, false, 0},
        {"none open: an ordinary guard", false, false, false, 1},
        {"none open, failed", false, true, false, 0},
        {"the work commits by itself: commit() has nothing left", true, false, true, 2},
    };
    const QString ins = QStringLiteral("INSERT INTO t_item (id) VALUES (:ID)");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db.execute(QStringLiteral("DELETE FROM t_item"));
        if (c.openBefore) {
            db.startTransaction();
            db.execute(ins, {{"ID", 1}});
        }
        try {
            TransactionGuard transaction(db, Open::TakeOver);
            EXPECT_TRUE(db.inTransaction());
            db.execute(ins, {{"ID", 2}});
            if (c.fails)
                db.execute(ins, {{"ID", 2}});   // duplicate key
            if (c.endsItself)
                db.commit();
            transaction.commit();
            EXPECT_FALSE(c.fails);
        } catch (const EDatabaseError &) {
            EXPECT_TRUE(c.fails);
        }
        EXPECT_FALSE(db.inTransaction());
        EXPECT_EQ(countElsewhere("t_item"), c.rowsAfter);
    }

    // rollback() undoes it before the scope ends, once.
    db.execute(QStringLiteral("DELETE FROM t_item"));
    {
        TransactionGuard transaction(db);
        db.execute(ins, {{"ID", 3}});
        transaction.rollback();
        EXPECT_FALSE(db.inTransaction());
        db.startTransaction();   // the guard's end leaves this one alone
    }
    EXPECT_TRUE(db.inTransaction());
    db.rollback();
    EXPECT_EQ(countElsewhere("t_item"), 0);
}

TEST_F(DatabaseTest, BlocksRunStepByStepAllOrNothingWithTheirCommitSteps)
{
    // A block that fails leaves nothing of itself, outside and inside a transaction.
    const QString failing = QStringLiteral("BEGIN\n  INSERT INTO t_item (id) VALUES (:A);\n"
                                           "  INSERT INTO t_item (id) VALUES (:A);\nEND;");
    EXPECT_THROW(db.execute(failing, {{"A", 1}}), EDatabaseError);
    EXPECT_EQ(countElsewhere("t_item"), 0);
    db.startTransaction();
    db.execute(QStringLiteral("INSERT INTO t_item (id) VALUES (5)"));
    EXPECT_THROW(db.execute(failing, {{"A", 1}}), EDatabaseError);
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT COUNT(*) FROM t_item")).toLongLong(), 1);
    db.rollback();

    // A COMMIT step commits what came before it, the module's open transaction included;
    // the work after it stays in a transaction that the module still ends.
    db.startTransaction();
    db.execute(QStringLiteral("INSERT INTO t_item (id) VALUES (:A)"), {{"A", 1}});
    db.execute(QStringLiteral("BEGIN\n  INSERT INTO t_item (id) VALUES (:B);\n  COMMIT;\n"
                              "  INSERT INTO t_item (id) VALUES (:C);\nEND;"),
               {{"B", 2}, {"C", 3}});
    EXPECT_TRUE(db.inTransaction());
    EXPECT_EQ(countElsewhere("t_item"), 2);
    db.rollback();
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT COUNT(*) FROM t_item")).toLongLong(), 2);

    // Oracle's DELETE without FROM, counted.
    EXPECT_EQ(db.execute(QStringLiteral("DELETE t_item WHERE id = :ID"), {{"ID", 2}}), 1);
}

// The test switch fails the chosen statement as the engine would, before it is sent: a save
// made of BEGIN, a two-step block and COMMIT leaves nothing, whichever of the four fails, and
// the same save goes through once the switch is off.
TEST_F(DatabaseTest, AnInjectedFailureAtEachStatementOfASaveLeavesNothingOfIt)
{
    const auto save = [&] {
        db.startTransaction();
        try {
            db.execute(QStringLiteral("BEGIN\n  INSERT INTO t_item (id) VALUES (1);\n"
                                      "  INSERT INTO t_item (id) VALUES (2);\nEND;"));
            db.commit();
        } catch (...) {
            db.rollback();
            throw;
        }
    };
    int statements = 0;
    {
        StatementFaults::Scope counting(0);
        save();
        statements = StatementFaults::counted();
        EXPECT_FALSE(StatementFaults::fired());
    }
    EXPECT_EQ(statements, 4);   // BEGIN, two steps, COMMIT
    db.execute(QStringLiteral("DELETE FROM t_item"));

    for (int nth = 1; nth <= statements; ++nth) {
        SCOPED_TRACE(nth);
        {
            StatementFaults::Scope fault(nth);
            try {
                save();
                ADD_FAILURE() << "the injected failure was not thrown";
            } catch (const EDatabaseError &e) {
                EXPECT_EQ(e.code(), QString::fromLatin1(StatementFaults::kCode));
            }
            EXPECT_TRUE(StatementFaults::fired());
        }
        EXPECT_FALSE(db.inTransaction());
        EXPECT_EQ(countElsewhere("t_item"), 0);
    }
    save();   // off again: the same save works on the same connection
    EXPECT_EQ(countElsewhere("t_item"), 2);
}

TEST_F(DatabaseTest, RoutineErrorTextArrivesAsWritten)
{
    if (!usingPostgres())
        GTEST_SKIP() << "PL/pgSQL only";
    ddl(tdb.qt(), QStringLiteral("CREATE FUNCTION refuse(x numeric) RETURNS numeric LANGUAGE plpgsql AS $$ "
                                 "BEGIN RAISE EXCEPTION 'Sequence % não existe!', x; END $$"));
    try {
        db.selectValue(QStringLiteral("SELECT refuse(:X) FROM t_item UNION ALL SELECT refuse(:X)"), {{"X", 5}});
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Sequence 5 não existe!"));
    }
}

// Text from outside (typed, read, imported) on its way to the engines: what no engine can
// keep whole is refused before it is sent, with the clerk's text and the same answer on every
// engine; and the engines' own refusals that a clerk cannot act on become the clerk's text.

// A NUL character in a bound text: refused before the engine sees it, by every way a value is
// bound (a plain statement, a block, a prepared statement, a dataset's update), with the
// parameter named; the transaction around it stays usable and keeps nothing of the refused step.
TEST_F(DatabaseTest, TextWithANulCharacterIsRefusedAtBindingOnEveryEngine)
{
    tabelaDeTextos();
    const QString comNulo = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
    const QString esperado = QString::fromUtf8("O texto de NOME contém o caractere nulo (código 0), que o banco de dados "
                                               "não aceita. Nada foi gravado: apague esse caractere e repita a ação.");
    const auto recusa = [&](const char *como, const std::function<void()> &acao) {
        SCOPED_TRACE(como);
        try {
            acao();
            ADD_FAILURE() << "stored";
        } catch (const EDatabaseError &e) {
            EXPECT_EQ(e.message(), esperado);
            EXPECT_EQ(e.code(), QString::fromLatin1(kNulCharacterCode));
        }
    };
    const QString insere = QStringLiteral("INSERT INTO t_texto (id, nome) VALUES (:ID, :NOME)");
    recusa("statement", [&] { db.execute(insere, {{"ID", 2}, {"NOME", comNulo}}); });
    recusa("block", [&] {
        db.execute(QStringLiteral("BEGIN INSERT INTO t_texto (id, nome) VALUES (3, 'x'); "
                                  "UPDATE t_texto SET nome = :NOME WHERE id = 1; END;"),
                   {{"NOME", comNulo}});
    });
    recusa("prepared", [&] {
        PreparedStatement st(db, insere);
        st.execute({QVariant(4), QVariant(comNulo)});
    });
    recusa("in a transaction", [&] {
        TransactionGuard tx(db);
        db.execute(insere, {{"ID", 5}, {"NOME", QStringLiteral("ok")}});
        try {
            db.execute(insere, {{"ID", 6}, {"NOME", comNulo}});
        } catch (const EDatabaseError &) {
            // The transaction goes on: the earlier step is kept, the next one runs.
            db.execute(insere, {{"ID", 7}, {"NOME", QStringLiteral("depois")}});
            tx.commit();
            throw;
        }
    });
    recusa("a search", [&] { db.select(QStringLiteral("SELECT id FROM t_texto WHERE nome = :NOME"), {{"NOME", comNulo}}); });
    EXPECT_EQ(nomesDeTextos(), (QStringList{"antes", "ok", "depois"}));

    // A dataset's cached change is bound when the updates are applied.
    Query q;
    q.setDatabase(&db);
    q.setSqlText(QStringLiteral("SELECT id, obs AS nome FROM t_texto WHERE id = 1"));
    UpdateSql upd;
    upd.setModifySql(QStringLiteral("UPDATE t_texto SET nome = :NOME WHERE id = :OLD_ID"));
    q.setUpdateObject(&upd);
    q.setCachedUpdates(true);
    q.open();
    q.edit();
    q.fieldByName(QStringLiteral("NOME")).setAsString(comNulo);
    q.post();
    recusa("applied updates", [&] { q.applyUpdates(); });
    EXPECT_EQ(nomesDeTextos(), (QStringList{"antes", "ok", "depois"}));
}

// A dataset's text fields know their column's length on both engines (SQLite keeps any
// length, so the module must refuse for it); a longer text is refused when set, naming the
// field; characters are counted as the engines count them.
TEST_F(DatabaseTest, TextFieldsKnowTheirColumnLengthAndRefuseALongerText)
{
    tabelaDeTextos();
    Query q;
    q.setDatabase(&db);
    q.setSqlText(QStringLiteral("SELECT t.id, t.nome, t.sexo, t.obs, t.qtd, t.nome || 'x' AS calculado FROM t_texto t"));
    q.open();
    struct Case { const char *field; int size; };
    for (const Case &c : {Case{"NOME", 10}, Case{"SEXO", 1}, Case{"OBS", 4000}, Case{"QTD", 0}, Case{"ID", 0},
                          Case{"CALCULADO", 0}})
        EXPECT_EQ(q.fieldByName(QString::fromLatin1(c.field)).size(), c.size) << c.field;

    q.edit();
    Field &nome = q.fieldByName(QStringLiteral("NOME"));
    nome.setDisplayLabel(QStringLiteral("Nome do animal"));
    struct Texto { QString text; bool taken; };
    const QString boi = QString::fromUtf8("\xf0\x9f\x90\x84");   // one character, two UTF-16 units
    for (const Texto &t : {Texto{QString(10, QLatin1Char('x')), true}, Texto{boi.repeated(10), true},
                           Texto{QString(11, QLatin1Char('x')), false}, Texto{QStringLiteral("' OR 1=1 --x"), false}}) {
        SCOPED_TRACE(t.text.toStdString());
        try {
            nome.setAsString(t.text);
            EXPECT_TRUE(t.taken);
            EXPECT_EQ(nome.asString(), t.text);
        } catch (const EDatabaseError &e) {
            EXPECT_FALSE(t.taken);
            EXPECT_EQ(e.message(), QString::fromUtf8("O campo Nome do animal aceita no máximo 10 caracteres e o texto "
                                                     "tem %1. Encurte o texto e repita a ação.")
                                       .arg(t.text.size()));
        }
    }
    EXPECT_EQ(nome.asString(), boi.repeated(10)) << "a refused text leaves the field as it was";
    q.cancel();
}

// Engine refusals a clerk cannot act on: a full disk reads the same on every engine; other
// codes keep the engine's own words.
TEST(EngineRefusals, AFullDiskReadsTheSameOnEveryEngine)
{
    const QString cheio = diskFullText();
    struct Case { const char *code; const char *engineText; QString expected; };
    const Case cases[] = {
        {"13", "database or disk is full", cheio},
        {"53100", "ERROR:  could not extend file \"base/16384/16385\": No space left on device\n"
                  "HINT:  Check free disk space.\n(53100)", cheio},
        {"53200", "ERROR:  out of memory\n(53200)", QStringLiteral("out of memory")},
        {"23505", "ERROR:  duplicate key value violates unique constraint \"t_pkey\"\n(23505)",
         QStringLiteral("duplicate key value violates unique constraint \"t_pkey\"")},
    };
    for (const Case &c : cases) {
        const QSqlError err(QStringLiteral("QPSQL: Unable to create query"), QString::fromUtf8(c.engineText),
                            QSqlError::StatementError, QString::fromLatin1(c.code));
        try {
            throwEngineError(err, QStringLiteral("INSERT"));
        } catch (const EDatabaseError &e) {
            EXPECT_EQ(e.message(), c.expected) << c.code;
            EXPECT_EQ(e.code(), QString::fromLatin1(c.code));
        }
    }
}

// The server's own disk_full, raised where a write would raise it: the clerk's text, nothing
// of the transaction stored.
TEST_F(DatabaseTest, PostgresDiskFullGivesTheClerksTextAndStoresNothing)
{
    if (!usingPostgres())
        GTEST_SKIP() << "the SQLite file that fills up is tried in the durability tests";
    tabelaDeTextos();
    QSqlQuery q(tdb.qt());
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE FUNCTION grava_cheio() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                      "RAISE EXCEPTION 'could not extend file' USING ERRCODE = 'disk_full'; END $$")));
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER t_texto_cheio BEFORE INSERT ON t_texto FOR EACH ROW "
                                      "WHEN (NEW.id > 100) EXECUTE FUNCTION grava_cheio()")));
    try {
        TransactionGuard tx(db);
        db.execute(QStringLiteral("INSERT INTO t_texto (id, nome) VALUES (2, 'um')"));
        db.execute(QStringLiteral("INSERT INTO t_texto (id, nome) VALUES (101, 'dois')"));
        tx.commit();
        ADD_FAILURE() << "stored";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), diskFullText());
        EXPECT_EQ(e.code(), QStringLiteral("53100"));
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(nomesDeTextos(), QStringList{"antes"});
}

TEST(DatabaseValues, EngineMessagesCleaned)
{
    struct Case { const char *database; const char *driver; const char *expected; };
    const Case cases[] = {
        {"ERROR:  duplicate key value violates unique constraint \"t_pkey\"\nDETAIL:  Key (id)=(1) already exists.\n(23505)",
         "QPSQL: Unable to create query", "duplicate key value violates unique constraint \"t_pkey\""},
        {"ERROR:  ORA-20001: Lote já fechado\nCONTEXT:  PL/pgSQL function x() line 3 at RAISE\n(P0001)",
         "QPSQL: Unable to create query", "ORA-20001: Lote já fechado"},
        {"ERROR:  relation \"x\" does not exist\nLINE 1: SELECT * FROM x\n                      ^\n(42P01)",
         "QPSQL: Unable to prepare statement", "relation \"x\" does not exist"},
        {"UNIQUE constraint failed: t_item.id", "Unable to fetch row", "UNIQUE constraint failed: t_item.id"},
        {"", "QPSQL: Unable to connect", "Unable to connect"},
    };
    for (const Case &c : cases) {
        const QSqlError err(QString::fromUtf8(c.driver), QString::fromUtf8(c.database), QSqlError::StatementError);
        EXPECT_EQ(cleanEngineMessage(err), QString::fromUtf8(c.expected)) << c.database;
    }
}

TEST(DatabaseValues, BindAndReadConventions)
{
    EXPECT_TRUE(bindValue(QStringLiteral(""), Dialect::SQLite).isNull());
    EXPECT_TRUE(bindValue(QStringLiteral(""), Dialect::PostgreSQL).isNull());
    EXPECT_EQ(bindValue(QDate(2020, 1, 2), Dialect::SQLite).toString(), QStringLiteral("2020-01-02 00:00:00"));
    EXPECT_EQ(bindValue(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)), Dialect::PostgreSQL).toString(),
              QStringLiteral("2020-01-02 03:04:05"));
    EXPECT_EQ(bindValue(true, Dialect::SQLite).toInt(), 1);
    EXPECT_EQ(normalizeValue(QStringLiteral("12.50"), ColumnKind::Number), QVariant(12.5));
    EXPECT_EQ(normalizeValue(QStringLiteral("12.00"), ColumnKind::Number).typeId(), QMetaType::LongLong);
    EXPECT_EQ(normalizeValue(QStringLiteral("-42"), ColumnKind::Number), QVariant(qint64(-42)));
    EXPECT_TRUE(normalizeValue(QStringLiteral(""), ColumnKind::Text).isNull());
    EXPECT_EQ(normalizeValue(QStringLiteral("2024-13-01 00:00:00"), ColumnKind::Computed).typeId(), QMetaType::QString);
    EXPECT_EQ(normalizeValue(QStringLiteral("2024-12-01 23:59:59"), ColumnKind::Computed).toDateTime(),
              QDateTime(QDate(2024, 12, 1), QTime(23, 59, 59)));
    EXPECT_EQ(oracleColumnName("data", {"Data"}), QStringLiteral("DATA"));
    EXPECT_EQ(oracleColumnName("Data", {"Data"}), QStringLiteral("Data"));
    EXPECT_EQ(quotedIdentifiers("SELECT 'a\"b' x, \"Q\"\"t\" -- \"C\"\n /* \"D\" */ FROM t"), (QStringList{"Q\"t"}));
}

} // namespace

namespace {

// Whether a statement naming one of the data layer's SQLite functions runs on a connection.
bool hasOurFunctions(const QString &connection)
{
    QSqlQuery q(QSqlDatabase::database(connection, false));
    return q.exec(QStringLiteral("SELECT lpad('1', 3, '0')")) && q.next() && q.value(0).toString() == "001";
}

} // namespace

TEST(DatabaseSqliteFunctions, TheLastDetachTakesBackWhatTheAttachesRegisteredAndNothingElse)
{
    if (usingPostgres())
        GTEST_SKIP() << "only SQLite connections carry functions of the program";
    TestDatabase tdb;
    // A connection its owner never prepared: the attaches register the functions.
    const QString bare = tdb.openAnotherConnection();
    ASSERT_FALSE(hasOurFunctions(bare));
    {
        Database first(QStringLiteral("first_holder"));
        Database second(QStringLiteral("second_holder"));
        first.attach(bare);
        second.attach(bare);
        EXPECT_TRUE(hasOurFunctions(bare));
        first.detach();
        EXPECT_TRUE(hasOurFunctions(bare)) << "the second still holds the connection";
        second.attach(bare);   // attached again: still one hold
        second.detach();
        EXPECT_FALSE(hasOurFunctions(bare)) << "the last one took them back";
        second.attach(bare);
        EXPECT_TRUE(hasOurFunctions(bare));
    }   // destroyed while attached: it lets go too
    EXPECT_FALSE(hasOurFunctions(bare));

    // A connection its owner prepared keeps its functions, whoever attaches and detaches.
    QSqlDatabase owned = tdb.qt();
    prepareConnection(owned, Dialect::SQLite);
    ASSERT_TRUE(hasOurFunctions(tdb.connectionName()));
    {
        Database guest(QStringLiteral("guest"));
        guest.attach(tdb.connectionName());
        guest.detach();
    }
    EXPECT_TRUE(hasOurFunctions(tdb.connectionName()));
}
