// The shared database routines on the suite database, on the engine under test.
#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QSqlDatabase>
#include "tests/support/DataBaseFixture.h"
#include "db/U_ZERVA.h"
#include "framework/FormStatements.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "suite/SuiteRoutines.h"
#include "suite/SuiteSchema.h"
#include <gtest/gtest.h>

namespace zerva::test {
namespace {

using namespace zerva::db;

// Each test starts from two companies and two states. Company 1 is stored in mixed case with
// accents, so the tests can show which routines turn it to upper case.
class DbRoutines : public DataBaseFixture {
protected:
    void SetUp() override
    {
        DataBaseFixture::SetUp();
        for (const char *sql : {
                 "INSERT INTO ZERVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico São João')",
                 "INSERT INTO ZERVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'FRIGORÍFICO DOIS')",
                 "INSERT INTO ZERVA_MAT.ESTADO (UF, NOME) VALUES ('SP', 'SÃO PAULO')",
                 "INSERT INTO ZERVA_MAT.ESTADO (UF, NOME) VALUES ('MG', 'MINAS GERAIS')",
             })
            db->execute(QString::fromUtf8(sql));
    }

    // Rows written under one key, with the columns in the order NUMERO, DATA, CARACTER.
    QVector<QVector<QVariant>> clausulaIn(int chave)
    {
        return db->select(QStringLiteral("SELECT NUMERO, DATA, CARACTER FROM ZERVA.CLAUSULA_IN WHERE CHAVE = :C"),
                                {{QStringLiteral("C"), chave}});
    }
};

// Zero and negative codes mean all companies. An unknown code gives an empty string. A double code
// works like an int, and the stored mixed-case name comes back in upper case, accented letters
// included.
TEST_F(DbRoutines, NomeEmpresa)
{
    EXPECT_EQ(NomeEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(NomeEmpresa(-1), QStringLiteral("<Todas>"));
    EXPECT_EQ(NomeEmpresa(1), QStringLiteral("FRIGORÍFICO SÃO JOÃO"));
    EXPECT_EQ(NomeEmpresa(2.0), QStringLiteral("FRIGORÍFICO DOIS"));
    EXPECT_EQ(NomeEmpresa(99), QString());
}

TEST_F(DbRoutines, NomeEmpresaNeedsNoDatabaseForAllCompanies)
{
    // With the database gone, code 0 still answers while code 1 throws, so "<Todas>" is decided
    // before any query runs.
    db.reset();   // no "Data_Base" at all
    EXPECT_EQ(NomeEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_THROW(NomeEmpresa(1), std::exception);
}

// The session user must match UsuarioBanco. The company set through PKG_ZERVA reads back as an
// Int. The server date must fall within 2 seconds either side of the local clock, which assumes
// the two clocks agree.
TEST_F(DbRoutines, SessionUserCompanyAndServerDate)
{
    const QString user = db->selectValue(QStringLiteral("select user \"USER\" from dual")).toString();
    ASSERT_FALSE(user.isEmpty());
    EXPECT_EQ(UsuarioBanco(), user);

    db->execute(QStringLiteral("BEGIN ZERVA.PKG_ZERVA.SET_EMPRESA(:E); END;"), {{QStringLiteral("E"), 2}});
    const QVariant empresa = EmpresaAtual();
    EXPECT_EQ(empresa.typeId(), QMetaType::Int);
    EXPECT_EQ(empresa.toInt(), 2);

    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    const QDateTime now = DataServidor();
    const QDateTime after = QDateTime::currentDateTime().addSecs(2);
    ASSERT_TRUE(now.isValid());
    EXPECT_LE(before, now);
    EXPECT_GE(after, now);
}

TEST_F(DbRoutines, LogotipoEmpresa)
{
    db->execute(QStringLiteral("BEGIN ZERVA.PKG_ZERVA.SET_EMPRESA(:E); END;"), {{QStringLiteral("E"), 1}});
    // Company 1 has no logo yet, so the result is a null pointer, not an empty image.
    EXPECT_EQ(LogotipoEmpresa(), nullptr);   // no logo

    // An 8x4 red PNG is stored; its size and one pixel show that the bytes are decoded back into
    // the same image.
    QImage logo(8, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(logo.save(&buffer, "PNG"));
    db->execute(QStringLiteral("UPDATE ZERVA_FIS.EMPRESA SET LOGOTIPO = :L WHERE CODIGO_EMPRESA = 1"),
                      {{QStringLiteral("L"), png}});
    const std::unique_ptr<QImage> read = LogotipoEmpresa();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->size(), QSize(8, 4));
    EXPECT_EQ(read->pixelColor(3, 2), QColor(Qt::red));

    // Another company (no row of its own) and bytes that are no image give none.
    db->execute(QStringLiteral("BEGIN ZERVA.PKG_ZERVA.SET_EMPRESA(:E); END;"), {{QStringLiteral("E"), 7}});
    EXPECT_EQ(LogotipoEmpresa(), nullptr);
    db->execute(QStringLiteral("BEGIN ZERVA.PKG_ZERVA.SET_EMPRESA(:E); END;"), {{QStringLiteral("E"), 1}});
    db->execute(QStringLiteral("UPDATE ZERVA_FIS.EMPRESA SET LOGOTIPO = :L WHERE CODIGO_EMPRESA = 1"),
                      {{QStringLiteral("L"), QByteArray("not an image")}});
    EXPECT_EQ(LogotipoEmpresa(), nullptr);
}

// Arguments are the table, the result column, the key column, an extra condition and the key. The
// lower-case table name is accepted, but the key must match exactly: "sp" finds nothing, and a
// missing row gives a null QVariant.
TEST_F(DbRoutines, BuscaValor)
{
    const QString table = QStringLiteral("zerva_mat.estado");
    EXPECT_EQ(BuscaValor(table, QStringLiteral("NOME"), QStringLiteral("UF"), QString(), QStringLiteral("SP")).toString(),
              QStringLiteral("SÃO PAULO"));
    EXPECT_EQ(BuscaValor(table, QStringLiteral("UF"), QStringLiteral("UF"), QString(), QStringLiteral("sp")), QVariant());
    EXPECT_TRUE(BuscaValor(table, QStringLiteral("UF"), QStringLiteral("UF"), QString(), QStringLiteral("XX")).isNull());

    // A numeric key travels as text and still finds its row.
    EXPECT_EQ(BuscaValor(QStringLiteral("ZERVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                         QStringLiteral("CODIGO_EMPRESA"), QString(), 2).toString(),
              QStringLiteral("FRIGORÍFICO DOIS"));
    EXPECT_EQ(BuscaValor(QStringLiteral("ZERVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                         QStringLiteral("CODIGO_EMPRESA"), QString(), 2.0).toString(),
              QStringLiteral("FRIGORÍFICO DOIS"));

    // Dates and fractional numbers as keys: the text form reads back as the same value.
    const QDateTime abate(QDate(2026, 12, 16), QTime(0, 0));
    // The row under key 5 exists only so the date and fractional keys below have something to
    // find.
    db->execute(QStringLiteral("INSERT INTO ZERVA.CLAUSULA_IN (CHAVE, NUMERO, DATA, CARACTER) VALUES (5, 12.5, :D, 'X')"),
                      {{QStringLiteral("D"), abate}});
    EXPECT_EQ(BuscaValor(QStringLiteral("ZERVA.CLAUSULA_IN"), QStringLiteral("CARACTER"), QStringLiteral("DATA"), QString(),
                         abate).toString(),
              QStringLiteral("X"));
    EXPECT_EQ(BuscaValor(QStringLiteral("ZERVA.CLAUSULA_IN"), QStringLiteral("CARACTER"), QStringLiteral("NUMERO"), QString(),
                         12.5).toString(),
              QStringLiteral("X"));

    // The extra condition filters...
    EXPECT_TRUE(BuscaValor(table, QStringLiteral("NOME"), QStringLiteral("UF"), QStringLiteral("NOME LIKE 'MINAS%'"),
                           QStringLiteral("SP")).isNull());
    EXPECT_EQ(BuscaValor(table, QStringLiteral("NOME"), QStringLiteral("UF"), QStringLiteral("NOME LIKE 'MINAS%'"),
                         QStringLiteral("MG")).toString(),
              QStringLiteral("MINAS GERAIS"));
    // ...and is wrapped as a whole: an OR inside it cannot escape the key.
    EXPECT_TRUE(BuscaValor(table, QStringLiteral("NOME"), QStringLiteral("UF"), QStringLiteral("1 = 1 OR 1 = 1"),
                           QStringLiteral("XX")).isNull());
}

// One entry per selected column, in select order, named by the bare column name without the alias
// "C.". A null column reads as empty text, and a missing row gives a null pointer.
TEST_F(DbRoutines, BuscaRegistro)
{
    // City 5 has a null UF, so the condition C.UF = 'SP' later rejects it; city 6 passes that
    // condition.
    db->execute(QStringLiteral("INSERT INTO ZERVA_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (5, 'CAMPINAS', NULL)"));
    db->execute(QStringLiteral("INSERT INTO ZERVA_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (6, 'SANTOS', 'SP')"));

    std::unique_ptr<ParamList> row = BuscaRegistro(QStringLiteral("ZERVA_FIN.CIDADE C"),
                                                   QStringLiteral("C.DESCRICAO, C.UF, C.ID_CIDADE"),
                                                   QStringLiteral("C.ID_CIDADE"), QString(), 5);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->size(), 3u);
    EXPECT_EQ(row->at(0).name(), QStringLiteral("DESCRICAO"));
    EXPECT_EQ(row->at(0).asString(), QStringLiteral("CAMPINAS"));
    EXPECT_EQ(row->at(0).dataType(), data::Param::Type::String);
    EXPECT_EQ(row->at(1).name(), QStringLiteral("UF"));
    EXPECT_EQ(row->at(1).asString(), QString());   // null column: empty text
    EXPECT_EQ(row->at(2).name(), QStringLiteral("ID_CIDADE"));
    EXPECT_EQ(row->at(2).asString(), QStringLiteral("5"));   // the value as text...
    // ...with the column's type (a NUMERIC column reads as a whole or a floating number).
    EXPECT_TRUE(row->at(2).dataType() == data::Param::Type::Integer || row->at(2).dataType() == data::Param::Type::Float);
    EXPECT_EQ(row->at(2).boundValue().toLongLong(), 5);

    row = BuscaRegistro(QStringLiteral("ZERVA_FIN.CIDADE C"), QStringLiteral("C.DESCRICAO"), QStringLiteral("C.ID_CIDADE"),
                        QStringLiteral("C.UF = 'SP'"), 5);
    EXPECT_EQ(row, nullptr);
    row = BuscaRegistro(QStringLiteral("ZERVA_FIN.CIDADE C"), QStringLiteral("C.DESCRICAO"), QStringLiteral("C.ID_CIDADE"),
                        QStringLiteral("C.UF = 'SP'"), 6);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->at(0).asString(), QStringLiteral("SANTOS"));
}

TEST_F(DbRoutines, ProximoSequencial)
{
    // The sequence name is trimmed. Each call draws one value, so after two calls the sequence's
    // own NEXTVAL gives first + 2.
    const qint64 first = ProximoSequencial(QStringLiteral("  ZERVA_PEC.SQ_GTA ")).toLongLong();
    const qint64 second = ProximoSequencial(QStringLiteral("ZERVA_PEC.SQ_GTA")).toLongLong();
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(db->selectValue(QStringLiteral("SELECT ZERVA_PEC.SQ_GTA.NEXTVAL FROM DUAL")).toLongLong(), first + 2);

    try {
        // An unknown sequence throws, and the message names it without its surrounding spaces.
        ProximoSequencial(QStringLiteral("  ZERVA_PEC.SQ_NAO_EXISTE  "));
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Sequence ZERVA_PEC.SQ_NAO_EXISTE não existe!"));
    }
}

// GravaClausulaIn adds one row under a key and LimpaClausulaIn removes the rows of one key only.
// The key 3 row written first must still be there at the end.
TEST_F(DbRoutines, ClausulaIn)
{
    GravaClausulaIn(3, 9);   // left alone by the clearing of key 0
    // Clearing key 0 first means the counts below see only this test's rows.
    LimpaClausulaIn(0);
    EXPECT_TRUE(clausulaIn(0).isEmpty());

    const QDateTime abate(QDate(2026, 12, 16), QTime(0, 0));
    // qint32 and double land in NUMERO, QDateTime in DATA, and QString in CARACTER.
    GravaClausulaIn(0, qint32(7000));
    GravaClausulaIn(0, 12.5);
    GravaClausulaIn(0, abate);
    GravaClausulaIn(0, QStringLiteral("Animais"));
    ASSERT_EQ(clausulaIn(0).size(), 4);
    // Each value in the column of its kind, the others null.
    const auto count = [&](const QString &where, const data::Params &params = {}) {
        return db->selectValue(QStringLiteral("SELECT COUNT(*) FROM ZERVA.CLAUSULA_IN WHERE CHAVE = 0 AND ") + where,
                                     params).toInt();
    };
    EXPECT_EQ(count(QStringLiteral("NUMERO = 7000 AND DATA IS NULL AND CARACTER IS NULL")), 1);
    EXPECT_EQ(count(QStringLiteral("NUMERO = 12.5 AND DATA IS NULL AND CARACTER IS NULL")), 1);
    EXPECT_EQ(count(QStringLiteral("NUMERO IS NULL AND DATA = :D AND CARACTER IS NULL"), {{QStringLiteral("D"), abate}}), 1);
    EXPECT_EQ(count(QStringLiteral("NUMERO IS NULL AND DATA IS NULL AND CARACTER = 'Animais'")), 1);

    // Kinds without a column are refused and write nothing.
    const QVariant refused[] = {QVariant(true), QVariant(), QVariant::fromValue(nullptr), QVariant(qint64(1)),
                                QVariant(quint32(1)), QVariant::fromValue<signed char>(1), QVariant::fromValue<ushort>(1)};
    for (const QVariant &v : refused) {
        try {
            GravaClausulaIn(0, v);
            ADD_FAILURE() << "accepted " << v.typeName();
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Tipo de dado inválido!"));
        }
    }
    EXPECT_EQ(clausulaIn(0).size(), 4);

    LimpaClausulaIn(0);
    EXPECT_TRUE(clausulaIn(0).isEmpty());
    EXPECT_EQ(clausulaIn(3).size(), 1);
}

// False for a null query, a closed one, one with no current record and a fresh append with every
// field null. True once a field's value differs from the one it started with. Writing the original
// text again, or cancelling, makes it false again.
TEST_F(DbRoutines, RegistroAlterado)
{
    EXPECT_FALSE(RegistroAlterado(nullptr));
    data::Query q;
    q.setSqlText(QStringLiteral("SELECT UF, NOME FROM ZERVA_MAT.ESTADO WHERE UF = :UF"));
    EXPECT_FALSE(RegistroAlterado(&q));   // closed
    q.paramByName(QStringLiteral("UF")).setAsString(QStringLiteral("XX"));
    q.open();
    EXPECT_FALSE(RegistroAlterado(&q));   // no current record

    q.append();
    EXPECT_FALSE(RegistroAlterado(&q));   // insert state, every field null
    q.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("ACRE"));
    EXPECT_TRUE(RegistroAlterado(&q));
    q.cancel();

    q.close();
    q.paramByName(QStringLiteral("UF")).setAsString(QStringLiteral("SP"));
    q.open();
    EXPECT_FALSE(RegistroAlterado(&q));   // browse state
    q.edit();
    EXPECT_FALSE(RegistroAlterado(&q));
    q.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("SÃO PAULO"));   // the same text
    EXPECT_FALSE(RegistroAlterado(&q));
    q.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("SAO PAULO"));
    EXPECT_TRUE(RegistroAlterado(&q));
    q.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("SÃO PAULO"));   // back as it was
    EXPECT_FALSE(RegistroAlterado(&q));
    q.fieldByName(QStringLiteral("NOME")).clear();
    EXPECT_TRUE(RegistroAlterado(&q));
    q.cancel();
    EXPECT_FALSE(RegistroAlterado(&q));
}

// 2.0 compares as the same as the stored 2, a different number does not, and any change to the
// bytes of a large object counts as a change.
TEST_F(DbRoutines, RegistroAlteradoComparesNumbersAsText)
{
    data::Query q;
    q.setSqlText(QStringLiteral("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO FROM ZERVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2"));
    q.open();
    q.edit();
    q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(2.0);   // the same number in another type
    EXPECT_FALSE(RegistroAlterado(&q));
    q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(3);
    EXPECT_TRUE(RegistroAlterado(&q));
    q.cancel();
    q.edit();
    q.fieldByName(QStringLiteral("LOGOTIPO")).setValue(QByteArray("\x89PNG"));   // large object changed
    EXPECT_TRUE(RegistroAlterado(&q));
    q.cancel();
}

// The tracked-lot browser's GTA query, as the browser reads it.
QString mainTableText()
{
    // The form's statement lines are joined with newlines into one SQL text.
    return forms::formStatement(QStringLiteral("U_LotesRastreadosD7"), QStringLiteral("MainTable")).join(QLatin1Char('\n'));
}

// The browser's search: both sections off, then the one it needs on; the query then opens on
// the engine with just that section's parameter.
TEST_F(DbRoutines, AtivaTrechosSQLOnTheGtaQuery)
{
    data::Query q;
    q.setSqlText(mainTableText());
    // After this pair the query has two parameters, EMPRESA and DATA, while NUMERO_DIA from the
    // other section is gone, so the open binds only what the active section uses.
    AtivaTrechosSQL(q, {QStringLiteral("P_DATA_ABATE"), QStringLiteral("P_NUMERO_DIA")}, false);
    AtivaTrechosSQL(q, {QStringLiteral("P_DATA_ABATE")}, true);
    EXPECT_EQ(q.paramCount(), 2);
    q.paramByName(QStringLiteral("EMPRESA")).setAsFloat(1);
    q.paramByName(QStringLiteral("DATA")).setAsDate(QDate(2026, 12, 16));
    EXPECT_EQ(q.findParam(QStringLiteral("NUMERO_DIA")), nullptr);
    ASSERT_NO_THROW(q.open());
    // The fixture has no receipts, so the open succeeds on an empty result.
    EXPECT_TRUE(q.isEmpty());

    // Opened again with the other section: the switch closes the query first.
    AtivaTrechosSQL(q, {QStringLiteral("P_DATA_ABATE")}, false);
    AtivaTrechosSQL(q, {QStringLiteral("P_NUMERO_DIA")}, true);
    // The query opened above is no longer active after the switch.
    EXPECT_FALSE(q.active());
    q.paramByName(QStringLiteral("EMPRESA")).setAsFloat(1);
    // The DIA number is bound as 15-character text.
    q.paramByName(QStringLiteral("NUMERO_DIA")).setAsString(QStringLiteral("076000000000001"));
    EXPECT_EQ(q.findParam(QStringLiteral("DATA")), nullptr);
    ASSERT_NO_THROW(q.open());
}

} // namespace
} // namespace zerva::test
