// Text from outside (typed, read, imported) on its way to the engines: what no engine can keep
// whole is refused before it is sent, with the clerk's text and the same answer on every engine;
// and the engines' own refusals that a clerk cannot act on become the clerk's text.
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include "tests/support/TestDatabase.h"
#include "platform/data/Database.h"
#include "platform/data/EngineError.h"
#include "platform/data/Field.h"
#include "platform/data/PreparedStatement.h"
#include "platform/data/Query.h"
#include "platform/data/TransactionGuard.h"
#include "platform/data/UpdateSql.h"

using namespace zerva;
using namespace zerva::data;
using zerva::test::TestDatabase;
using zerva::test::usingPostgres;

namespace {

class TypedTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.attach(tdb.connectionName());
        QSqlQuery q(tdb.qt());
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE t_texto (id NUMERIC(10) PRIMARY KEY, nome VARCHAR(10), "
                                          "sexo CHAR(1), obs VARCHAR(4000), qtd NUMERIC(5))")))
            << q.lastError().text().toStdString();
        db.execute(QStringLiteral("INSERT INTO t_texto (id, nome) VALUES (1, 'antes')"));
    }
    QStringList nomes()
    {
        QStringList out;
        for (const auto &row : db.select(QStringLiteral("SELECT nome FROM t_texto ORDER BY id")))
            out << row.value(0).toString();
        return out;
    }
    TestDatabase tdb;
    Database db{QStringLiteral("Data_Base")};
};

// A NUL character in a bound text: refused before the engine sees it, by every way a value is
// bound (a plain statement, a block, a prepared statement, a dataset's update), with the
// parameter named; the transaction around it stays usable and keeps nothing of the refused step.
TEST_F(TypedTextTest, TextWithANulCharacterIsRefusedAtBindingOnEveryEngine)
{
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
    EXPECT_EQ(nomes(), (QStringList{"antes", "ok", "depois"}));

    // A dataset's cached change is bound when the updates are applied.
    Query q;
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
    EXPECT_EQ(nomes(), (QStringList{"antes", "ok", "depois"}));
}

// A dataset's text fields know their column's length on both engines (SQLite keeps any
// length, so the module must refuse for it); a longer text is refused when set, naming the
// field; characters are counted as the engines count them.
TEST_F(TypedTextTest, TextFieldsKnowTheirColumnLengthAndRefuseALongerText)
{
    Query q;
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
TEST_F(TypedTextTest, PostgresDiskFullGivesTheClerksTextAndStoresNothing)
{
    if (!usingPostgres())
        GTEST_SKIP() << "the SQLite file that fills up is tried in the durability tests";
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
    EXPECT_EQ(nomes(), QStringList{"antes"});
}

} // namespace
