// The tracked-lot browser's statements (forms/U_LotesRastreadosD7.sql, read as the browser
// reads them) on a small suite database, on the engine under test: the GTA rows of a day or
// of a DIA number, their totals, writing them back through the cached updates, and the two
// small queries of the browser.
#include <QDateTime>
#include <QMap>
#include "framework/FormStatements.h"
#include "tests/support/DataBaseFixture.h"
#include "db/U_ZERVA.h"
#include "platform/data/Database.h"
#include "platform/data/Errors.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "suite/SuiteRoutines.h"
#include "suite/SuiteSchema.h"
#include <gtest/gtest.h>

namespace zerva::test {
namespace {

using data::Query;

// Lots with a day offset of 0 are dated at midnight of this day. Lot 503 has offset 1 and lands on
// the next day, so receipt 102 shows only in a search for kDay.addDays(1).
const QDate kDay(2026, 3, 10);   // the slaughter day searched

// Returns the named component of the form's statements as a QStringList. Callers hand it unchanged
// to setSql or to the UpdateSql setters, so every test runs the form's own text for MainTable, its
// update statements, Q_Empresa and Q_Parametros.
QStringList statement(const QString &component)
{
    return forms::formStatement(QStringLiteral("U_LotesRastreadosD7"), component);
}

// Every DATA value is bound as a QDateTime at 00:00. The tests compare read-back dates with
// QDateTime(day, QTime(0, 0)), so a time part added here would break those equalities.
QVariant at(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

// Builds on DataBaseFixture, which supplies db. SetUp seeds one shared data set. The helpers then
// open MainTable as the browser does, read rows into maps keyed by GTA, and write cached changes
// back inside a transaction.
class GtaQueries : public DataBaseFixture {
protected:
    // Rows are inserted parent before child (companies, states, towns, postal codes, owners,
    // properties, orders, receipts, items), so each row's references already exist.
    void SetUp() override
    {
        // The base SetUp must run first because it provides db, which every insert below uses.
        DataBaseFixture::SetUp();
        // The literals hold accented names, so each one is converted with fromUtf8. Company 3 gets
        // no PARAMETROS row, and the incomplete-master-data test relies on that gap.
        for (const char *sql : {
                 "INSERT INTO ZERVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'FRIGORÍFICO UM')",
                 "INSERT INTO ZERVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'ABATEDOURO DOIS')",
                 "INSERT INTO ZERVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'SEM PARÂMETROS')",
                 // Company 1 leaves CADASTRAR_GTA_LOTE_ABATE empty; company 2 registers a GTA per lot.
                 "INSERT INTO ZERVA_PEC.PARAMETROS (CODIGO_EMPRESA, CADASTRAR_GTA_LOTE_ABATE, PERMITE_ALTERAR_DIA) VALUES (1, NULL, 0)",
                 "INSERT INTO ZERVA_PEC.PARAMETROS (CODIGO_EMPRESA, CADASTRAR_GTA_LOTE_ABATE, PERMITE_ALTERAR_DIA) VALUES (2, 1, 1)",
                 "INSERT INTO ZERVA_MAT.ESTADO (UF, NOME) VALUES ('SP', 'SÃO PAULO')",
                 "INSERT INTO ZERVA_MAT.ESTADO (UF, NOME) VALUES ('MS', 'MATO GROSSO DO SUL')",
                 "INSERT INTO ZERVA_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (1, 'CAMPINAS', 'SP')",
                 "INSERT INTO ZERVA_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (2, 'DOURADOS', 'MS')",
                 "INSERT INTO ZERVA_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('13000000', 1)",
                 "INSERT INTO ZERVA_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('79800000', 2)",
                 "INSERT INTO ZERVA_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (1, 'JOÃO DA ORDEM')",
                 "INSERT INTO ZERVA_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (2, 'MARIA DA NOTA')",
                 "INSERT INTO ZERVA_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (3, 'PEDRO DO RECEBIMENTO')",
                 "INSERT INTO ZERVA_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO, CEP) VALUES (1, 'FAZENDA DA ORDEM', '13000000')",
                 "INSERT INTO ZERVA_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO, CEP) VALUES (2, 'FAZENDA DA NOTA', '79800000')",
                 "INSERT INTO ZERVA_PEC.ESPECIE_GADO (ID_ESPECIE_GADO, DESCRICAO) VALUES (1, 'BOI')",
                 "INSERT INTO ZERVA_PEC.ESPECIE_GADO (ID_ESPECIE_GADO, DESCRICAO) VALUES (2, 'VACA')",
                 "INSERT INTO ZERVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, CODIGO, DESCRICAO) VALUES ('LES', 1, 'LESÃO')",
                 "INSERT INTO ZERVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_PROPRIEDADE_RURAL, ID_ENTIDADE_PROPRIETARIO) VALUES (10, 1, 1, 1)",
                 "INSERT INTO ZERVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_PROPRIEDADE_RURAL, ID_ENTIDADE_PROPRIETARIO) VALUES (11, 1, 1, 1)",
                 "INSERT INTO ZERVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_PROPRIEDADE_RURAL, ID_ENTIDADE_PROPRIETARIO) VALUES (12, 1, 1, 1)",
                 "INSERT INTO ZERVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_PROPRIEDADE_RURAL, ID_ENTIDADE_PROPRIETARIO) VALUES (20, 2, 1, 1)",
                 "INSERT INTO ZERVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_PROPRIEDADE_RURAL, ID_ENTIDADE_PROPRIETARIO) VALUES (13, 1, 1, 1)",
                 "INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, ID_ENTIDADE_PROPRIETARIO) VALUES (100, 10, 3)",
                 "INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, ID_ENTIDADE_PROPRIETARIO) VALUES (101, 11, 3)",
                 "INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, ID_ENTIDADE_PROPRIETARIO) VALUES (102, 12, 3)",
                 "INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, ID_ENTIDADE_PROPRIETARIO) VALUES (103, 13, 3)",
                 "INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, ID_ENTIDADE_PROPRIETARIO) VALUES (200, 20, 3)",
                 "INSERT INTO ZERVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, ID_ESPECIE_GADO, QUANTIDADE) VALUES (1000, 100, 1, 10)",
                 "INSERT INTO ZERVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, ID_ESPECIE_GADO, QUANTIDADE) VALUES (1010, 101, 1, 12)",
                 "INSERT INTO ZERVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, ID_ESPECIE_GADO, QUANTIDADE) VALUES (1011, 101, 2, 4)",
                 "INSERT INTO ZERVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, ID_ESPECIE_GADO, QUANTIDADE) VALUES (1020, 102, 1, 7)",
                 "INSERT INTO ZERVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, ID_ESPECIE_GADO, QUANTIDADE) VALUES (2000, 200, 1, 5)",
             })
            db->execute(QString::fromUtf8(sql));
        // Lots: receipts 100 and 101 on the day (101 in two lots), 102 the day after,
        // 103 (no items, no pens) on the day; company 2's receipt in two lots.
        const struct { int id, order, seq, dayOffset; } lots[] = {
            {500, 10, 1, 0}, {501, 11, 2, 0}, {502, 11, 3, 0}, {503, 12, 1, 1}, {504, 13, 4, 0}, {600, 20, 1, 0}, {601, 20, 2, 0},
        };
        // Each lot is inserted with named parameters, its date being kDay shifted by dayOffset.
        // Order 13 gets lot 504 even though its receipt 103 has no items.
        for (const auto &l : lots)
            db->execute(QStringLiteral("INSERT INTO ZERVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA) "
                                             "VALUES (:ID, :ORDEM, :SEQ, :DATA)"),
                              {{QStringLiteral("ID"), l.id}, {QStringLiteral("ORDEM"), l.order}, {QStringLiteral("SEQ"), l.seq},
                               {QStringLiteral("DATA"), at(kDay.addDays(l.dayOffset))}});
        // Lot 601 gets a pen but no GTA, while lot 600 is covered by GTA 7100. That leaves company
        // 2 with one lot without a GTA, the count behind QTDE_LOTE = 1. The DIA rows tie their
        // numbers to GTA 7001 (company 1) and GTA 7100 (company 2).
        for (const char *sql : {
                 // Receipt 100 traced (2 head to emergency); 101 untraced (1 + an empty count).
                 "INSERT INTO ZERVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, QUANTIDADE, QUANTIDADE_EMERGENCIA, RASTREADO) VALUES (1, 500, 1000, 10, 2, 1)",
                 "INSERT INTO ZERVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, QUANTIDADE, QUANTIDADE_EMERGENCIA, RASTREADO) VALUES (2, 501, 1010, 12, 1, 0)",
                 "INSERT INTO ZERVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, QUANTIDADE, QUANTIDADE_EMERGENCIA, RASTREADO) VALUES (3, 502, 1011, 4, NULL, 0)",
                 "INSERT INTO ZERVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, QUANTIDADE, QUANTIDADE_EMERGENCIA, RASTREADO) VALUES (4, 503, 1020, 7, 0, 1)",
                 "INSERT INTO ZERVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, QUANTIDADE, QUANTIDADE_EMERGENCIA, RASTREADO) VALUES (5, 600, 2000, 3, 0, 1)",
                 "INSERT INTO ZERVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, QUANTIDADE, QUANTIDADE_EMERGENCIA, RASTREADO) VALUES (6, 601, 2000, 2, 0, 1)",
                 "INSERT INTO ZERVA_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, NUMERO_NOTA_FISCAL_PRODUTOR, ID_ORDEM_COMPRA_GADO, ID_PROPRIEDADE_RURAL, ID_ENTIDADE) VALUES (900, 4455, 11, 2, 2)",
                 // Receipt 101: a GTA with invoice and lot, one without either (disqualified),
                 // and one of another company, which the company condition leaves out.
                 "INSERT INTO ZERVA_PEC.GTA (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO, NUMERO_GTA, SERIE, UF, ID_NOTA_FISCAL_PRODUTOR, ID_LOTE_ABATE, "
                 "FAIXA1_M, FAIXA2_M, FAIXA3_M, FAIXA4_M, FAIXA5_M, FAIXA1_F, FAIXA2_F, FAIXA3_F, FAIXA4_F, FAIXA5_F, VALOR_GTA) "
                 "VALUES (7001, 1, 101, 5001, 'AB', 'MS', 900, 501, 1, 2, 3, 0, 0, 4, 1, 0, 0, 0, 12.5)",
                 "INSERT INTO ZERVA_PEC.GTA (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO, NUMERO_GTA, DESCLASSIFICADO, MOTIVO_DESCLASSIFICACAO, "
                 "FAIXA1_M, FAIXA2_M, FAIXA3_M, FAIXA4_M, FAIXA5_M, FAIXA1_F, FAIXA2_F, FAIXA3_F, FAIXA4_F, FAIXA5_F) "
                 "VALUES (7002, 1, 101, 5002, 1, 'LES', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
                 "INSERT INTO ZERVA_PEC.GTA (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO, NUMERO_GTA) VALUES (7003, 2, 101, 5003)",
                 "INSERT INTO ZERVA_PEC.GTA (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO, NUMERO_GTA, ID_LOTE_ABATE) VALUES (7100, 2, 200, 6001, 600)",
                 "INSERT INTO ZERVA_PEC.DIA (ID_DIA, ID_GTA, NUMERO_DIA) VALUES (1, 7001, '076000000000001')",
                 "INSERT INTO ZERVA_PEC.DIA (ID_DIA, ID_GTA, NUMERO_DIA) VALUES (2, 7100, '076000000000002')",
             })
            db->execute(QString::fromUtf8(sql));
    }

    // The browser's search: both sections off, then the one it needs on.
    void search(Query &q, const QString &section, const QVariant &empresa, const QVariant &value)
    {
        // The tests reuse one Query across searches, so it is closed before its SQL is replaced
        // and reopened.
        q.close();
        q.setSql(statement(QStringLiteral("MainTable")));
        db::AtivaTrechosSQL(q, {QStringLiteral("P_DATA_ABATE"), QStringLiteral("P_NUMERO_DIA")}, false);
        db::AtivaTrechosSQL(q, {section}, true);
        // After the switching, exactly two parameters must remain: EMPRESA plus either DATA or
        // NUMERO_DIA. Any other count means a section's parameter was left in or dropped.
        ASSERT_EQ(q.paramCount(), 2);
        data::Param &e = q.paramByName(QStringLiteral("EMPRESA"));
        // The type is set before the value, so a null QVariant for the company still goes in as a
        // Float parameter. The cases with no company expect an empty result.
        e.setDataType(data::Param::Type::Float);
        e.setValue(empresa);
        // The section name decides the second parameter. DATA is typed Date and takes the QVariant
        // unchanged, including null. Any other section binds NUMERO_DIA as text through
        // value.toString().
        if (section == QLatin1String("P_DATA_ABATE")) {
            data::Param &d = q.paramByName(QStringLiteral("DATA"));
            d.setDataType(data::Param::Type::Date);
            d.setValue(value);
        } else {
            q.paramByName(QStringLiteral("NUMERO_DIA")).setAsString(value.toString());
        }
        q.open();
    }

    // Rows by GTA (a receipt without GTA by "R" and its number).
    static QMap<QString, QVariantMap> rowsOf(Query &q)
    {
        QMap<QString, QVariantMap> rows;
        // Walks from first to eof and copies every field under its own name, so a test can assert
        // on any column after the cursor has moved on.
        for (q.first(); !q.eof(); q.next()) {
            QVariantMap row;
            for (int i = 0; i < q.fieldCount(); ++i)
                row.insert(q.field(i).fieldName(), q.field(i).value());
            // The key is the GTA id as text. A row with a null ID_GTA is keyed by "R" plus its
            // receipt, so receipt 100 gives "R100". QMap orders keys as strings, and '7' sorts
            // before 'R', so keys() lists "7001", "7002", "8000" ahead of "R100" and "R103". That
            // is the order the expected lists use.
            const QString key = row.value(QStringLiteral("ID_GTA")).isNull()
                ? QStringLiteral("R") + row.value(QStringLiteral("RECEBIMENTO")).toString()
                : row.value(QStringLiteral("ID_GTA")).toString();
            // A repeated key means one GTA, or one receipt without a GTA, came back twice. The
            // failure names the key, and the later row then replaces the earlier one in the map.
            EXPECT_FALSE(rows.contains(key)) << qPrintable(key);
            rows.insert(key, row);
        }
        return rows;
    }

    // Reads SYSDATE, the database's own clock, and keeps only the date. The tests expect rows
    // without a lot to show this day at 00:00.
    QDate serverToday() { return db->selectValue(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")).toDateTime().date(); }

    // Reads the GTA straight from its table, bypassing the form's statements, so it shows what was
    // really stored. It returns an empty map when no row has that id, and the delete test checks
    // exactly that.
    QVariantMap storedGta(int id)
    {
        QVariantMap row;
        Query q;
        q.setSqlText(QStringLiteral("SELECT * FROM ZERVA_PEC.GTA WHERE ID_GTA = :ID"));
        q.paramByName(QStringLiteral("ID")).setAsInteger(id);
        q.open();
        if (!q.isEmpty())
            for (int i = 0; i < q.fieldCount(); ++i)
                row.insert(q.field(i).fieldName(), q.field(i).value());
        return row;
    }

    // MainTable of company 1 on the day, writing through UPD_MainTable with cached updates.
    void openForEditing(Query &q, data::UpdateSql &upd)
    {
        // The three update statements come from the form. All of the wiring is done before search
        // opens q, so later edits are cached on q and written only through upd.
        upd.setModifySql(statement(QStringLiteral("UPD_MainTable.ModifySQL")));
        upd.setInsertSql(statement(QStringLiteral("UPD_MainTable.InsertSQL")));
        upd.setDeleteSql(statement(QStringLiteral("UPD_MainTable.DeleteSQL")));
        q.setCachedUpdates(true);
        q.setUpdateObject(&upd);
        upd.setDataSet(&q);
        // Opens company 1 on kDay, the same rows DaySearchGivesEveryReceiptOfTheDayWithItsGtas
        // lists.
        search(q, QStringLiteral("P_DATA_ABATE"), 1, kDay);
    }

    // Grava's way: apply and commit in one transaction.
    void save(Query &q)
    {
        // applyUpdates and commit run inside one transaction. On any exception the transaction is
        // rolled back and the exception rethrown, so the database stays as it was before save and
        // the test fails with the original error.
        db->startTransaction();
        try {
            q.applyUpdates();
            db->commit();
        } catch (...) {
            db->rollback();
            throw;
        }
        // Reached only after a successful commit. On the exception path it never runs, and q still
        // holds its cached changes.
        q.commitUpdates();
    }
};

// A column absent from the map gives an invalid QVariant, which reads as 0 here, as an empty
// string in text and as null in isNull.
double num(const QVariantMap &row, const char *name)
{
    return row.value(QString::fromLatin1(name)).toDouble();
}
QString text(const QVariantMap &row, const char *name)
{
    return row.value(QString::fromLatin1(name)).toString();
}
bool isNull(const QVariantMap &row, const char *name)
{
    return row.value(QString::fromLatin1(name)).isNull();
}

// Company 1 on kDay. Receipt 100 has no GTA, receipt 101 has GTAs 7001 and 7002, and receipt 103
// has a lot but no items, so it is listed without a GTA.
TEST_F(GtaQueries, DaySearchGivesEveryReceiptOfTheDayWithItsGtas)
{
    Query q;
    search(q, QStringLiteral("P_DATA_ABATE"), 1, kDay);
    const auto rows = rowsOf(q);
    // 102 is slaughtered the next day; 7003 belongs to company 2; 103 has no items.
    EXPECT_EQ(rows.keys(), (QStringList{QStringLiteral("7001"), QStringLiteral("7002"), QStringLiteral("R100"), QStringLiteral("R103")}));
    // Read once, and compared only with rows that the assertions expect to carry the current date:
    // R100 and GTA 7002.
    const QDate today = serverToday();

    // A receipt without GTA: every GTA column null, the receipt's own columns computed.
    const QVariantMap r100 = rows.value(QStringLiteral("R100"));
    // The listed columns cover the GTA's own fields, the totals built from its bands, and the
    // invoice and reason lookups. All must be null on a receipt row without a GTA.
    for (const char *gtaColumn : {"ID_GTA", "CODIGO_EMPRESA", "ID_RECEBIMENTO_GADO", "NUMERO_GTA", "UF_GTA", "VALOR_GTA", "FAIXA1_M",
                                  "ID_LOTE_ABATE", "TOTAL_MACHO", "TOTAL_FEMEA", "NUMERO_NOTA_FISCAL_PRODUTOR", "DESCRICAO_MOTIVO"})
        EXPECT_TRUE(isNull(r100, gtaColumn)) << gtaColumn;
    EXPECT_EQ(num(r100, "RECEBIMENTO"), 100);
    EXPECT_EQ(num(r100, "ID_ORDEM_COMPRA_GADO"), 10);
    EXPECT_EQ(text(r100, "DESCRICAO_RASTREADO"), QStringLiteral("R"));
    // Worked totals: receipt 100 has item 1000 with 10 head, so received is 10. Pen 1 has
    // emergency 2 and is traced, so the row shows 2 emergencies and "R".
    EXPECT_EQ(num(r100, "TOTAL_GERAL_RECEBIDO"), 10);
    EXPECT_EQ(num(r100, "TOTAL_RECEBIDO"), 10);
    EXPECT_EQ(num(r100, "TOTAL_EMERGENTES_RECEBIDO"), 2);
    EXPECT_EQ(text(r100, "SEQUENCIA"), QStringLiteral("1"));
    EXPECT_EQ(text(r100, "ESPECIE"), QStringLiteral("BOI"));
    EXPECT_EQ(text(r100, "PECUARISTA"), QStringLiteral("JOÃO DA ORDEM"));
    EXPECT_EQ(text(r100, "PROPRIEDADE_RURAL"), QStringLiteral("FAZENDA DA ORDEM"));
    EXPECT_EQ(text(r100, "PECUARISTA_RECEBIMENTO"), QStringLiteral("PEDRO DO RECEBIMENTO"));
    EXPECT_EQ(text(r100, "CIDADE"), QStringLiteral("CAMPINAS"));
    EXPECT_EQ(text(r100, "UF"), QStringLiteral("SP"));
    // Company 1 stores CADASTRAR_GTA_LOTE_ABATE as NULL, yet the row shows 0, not null.
    EXPECT_EQ(num(r100, "CADASTRAR_GTA_LOTE_ABATE"), 0);
    EXPECT_FALSE(isNull(r100, "CADASTRAR_GTA_LOTE_ABATE"));
    EXPECT_EQ(num(r100, "QTDE_LOTE"), 0);
    // Receipt 100 has no GTA, so the row carries no GTA lot. Its DATA is the server's current
    // date, not kDay.
    EXPECT_EQ(r100.value(QStringLiteral("DATA")).toDateTime(), QDateTime(today, QTime(0, 0)));
    EXPECT_EQ(num(r100, "FLAG"), 0);

    // A receipt without items: nothing received, untraced.
    const QVariantMap r103 = rows.value(QStringLiteral("R103"));
    // With no items the received total is 0, not null. There is no pen, so the receipt reads "NR"
    // and has no species.
    EXPECT_EQ(num(r103, "TOTAL_RECEBIDO"), 0);
    EXPECT_FALSE(isNull(r103, "TOTAL_RECEBIDO"));
    EXPECT_EQ(num(r103, "TOTAL_EMERGENTES_RECEBIDO"), 0);
    EXPECT_EQ(text(r103, "DESCRICAO_RASTREADO"), QStringLiteral("NR"));
    EXPECT_TRUE(isNull(r103, "ESPECIE"));

    // Two GTAs of one receipt: the same receipt and totals on both rows.
    const QVariantMap g1 = rows.value(QStringLiteral("7001")), g2 = rows.value(QStringLiteral("7002"));
    for (const QVariantMap &g : {g1, g2}) {
        EXPECT_EQ(num(g, "RECEBIMENTO"), 101);
        EXPECT_EQ(num(g, "ID_RECEBIMENTO_GADO"), 101);
        // Receipt 101: items 1010 (12) + 1011 (4) = 16 received. Pens 2 and 3 hold emergencies 1
        // and NULL, which gives 1.
        EXPECT_EQ(num(g, "TOTAL_RECEBIDO"), 16);
        EXPECT_EQ(num(g, "TOTAL_GERAL_RECEBIDO"), 16);
        EXPECT_EQ(num(g, "TOTAL_EMERGENTES_RECEBIDO"), 1);   // untraced pens of an untraced receipt
        EXPECT_EQ(text(g, "DESCRICAO_RASTREADO"), QStringLiteral("NR"));
        EXPECT_EQ(text(g, "PECUARISTA_RECEBIMENTO"), QStringLiteral("PEDRO DO RECEBIMENTO"));
    }
    // With invoice and lot: owner and property of the invoice, the lot's sequence and date.
    EXPECT_EQ(text(g1, "PECUARISTA"), QStringLiteral("MARIA DA NOTA"));
    EXPECT_EQ(text(g1, "PROPRIEDADE_RURAL"), QStringLiteral("FAZENDA DA NOTA"));
    EXPECT_EQ(text(g1, "CIDADE"), QStringLiteral("DOURADOS"));
    EXPECT_EQ(text(g1, "UF"), QStringLiteral("MS"));
    EXPECT_EQ(text(g1, "UF_GTA"), QStringLiteral("MS"));
    EXPECT_EQ(num(g1, "NUMERO_NOTA_FISCAL_PRODUTOR"), 4455);
    // Lot 501 has sequence 2, and its pen uses item 1010 of species 1 (BOI).
    EXPECT_EQ(text(g1, "SEQUENCIA"), QStringLiteral("2"));
    EXPECT_EQ(text(g1, "ESPECIE"), QStringLiteral("BOI"));   // the species placed in the GTA's lot
    EXPECT_EQ(g1.value(QStringLiteral("DATA")).toDateTime(), QDateTime(kDay, QTime(0, 0)));
    // Bands of 7001: males 1+2+3+0+0 = 6, females 4+1+0+0+0 = 5.
    EXPECT_EQ(num(g1, "TOTAL_MACHO"), 6);
    EXPECT_EQ(num(g1, "TOTAL_FEMEA"), 5);
    EXPECT_DOUBLE_EQ(num(g1, "VALOR_GTA"), 12.5);
    EXPECT_EQ(text(g1, "SERIE"), QStringLiteral("AB"));
    // Without invoice: the order's owner and property; without lot: the receipt's sequences.
    EXPECT_EQ(text(g2, "PECUARISTA"), QStringLiteral("JOÃO DA ORDEM"));
    EXPECT_EQ(text(g2, "PROPRIEDADE_RURAL"), QStringLiteral("FAZENDA DA ORDEM"));
    EXPECT_TRUE(isNull(g2, "NUMERO_NOTA_FISCAL_PRODUTOR"));
    // Without a lot, the row lists the sequences of the receipt's lots 501 and 502, and the
    // species of items 1010 and 1011, each joined with ", ".
    EXPECT_EQ(text(g2, "SEQUENCIA"), QStringLiteral("2, 3"));
    EXPECT_EQ(text(g2, "ESPECIE"), QStringLiteral("BOI, VACA"));
    EXPECT_EQ(text(g2, "DESCRICAO_MOTIVO"), QStringLiteral("LESÃO"));
    EXPECT_EQ(g2.value(QStringLiteral("DATA")).toDateTime(), QDateTime(today, QTime(0, 0)));
    EXPECT_EQ(num(g2, "TOTAL_MACHO"), 0);
}

// Company 2 registers a GTA per lot. Receipt 200 has lots 600 and 601, and only lot 600 has a GTA
// (7100).
TEST_F(GtaQueries, LotRegisteringCompanyCountsLotsWithoutGta)
{
    Query q;
    search(q, QStringLiteral("P_DATA_ABATE"), 2, kDay);
    auto rows = rowsOf(q);
    // GTA 7003 carries company 2 but is not listed. Its receipt 101 belongs to order 11, which is
    // company 1's.
    ASSERT_EQ(rows.keys(), QStringList{QStringLiteral("7100")});
    EXPECT_EQ(num(rows.first(), "CADASTRAR_GTA_LOTE_ABATE"), 1);
    EXPECT_EQ(num(rows.first(), "QTDE_LOTE"), 1);   // lot 601 has no GTA yet
    // The sequence comes from the GTA's own lot 600, not from every lot of the receipt.
    EXPECT_EQ(text(rows.first(), "SEQUENCIA"), QStringLiteral("1"));

    // Written directly through db, outside any cached query. Reopening with search then picks it
    // up.
    db->execute(QStringLiteral("INSERT INTO ZERVA_PEC.GTA (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO, ID_LOTE_ABATE) VALUES (7101, 2, 200, 601)"));
    search(q, QStringLiteral("P_DATA_ABATE"), 2, kDay);
    rows = rowsOf(q);
    // With 7101 on lot 601, both of receipt 200's lots have a GTA. The two GTA rows come back,
    // each with QTDE_LOTE 0.
    ASSERT_EQ(rows.size(), 2);
    for (const QVariantMap &row : rows)
        EXPECT_EQ(num(row, "QTDE_LOTE"), 0);
}

TEST_F(GtaQueries, ReceiptsWithIncompleteMasterDataAreListedBlankWhereDataIsMissing)
{
    // Orders of the day whose master data is incomplete: no rural property (so no postal
    // code and no town), no owner row on the order nor on the receipt, and a company
    // without a parameters row. Each receipt is listed all the same: hidden, it could never
    // get its GTA.
    for (const char *sql : {
             "INSERT INTO ZERVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_PROPRIEDADE_RURAL, ID_ENTIDADE_PROPRIETARIO) VALUES (14, 1, NULL, 1)",
             "INSERT INTO ZERVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_PROPRIEDADE_RURAL, ID_ENTIDADE_PROPRIETARIO) VALUES (15, 1, 1, NULL)",
             "INSERT INTO ZERVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_PROPRIEDADE_RURAL, ID_ENTIDADE_PROPRIETARIO) VALUES (30, 3, 1, 1)",
             "INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, ID_ENTIDADE_PROPRIETARIO) VALUES (104, 14, 3)",
             "INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, ID_ENTIDADE_PROPRIETARIO) VALUES (105, 15, NULL)",
             "INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, ID_ENTIDADE_PROPRIETARIO) VALUES (300, 30, 3)",
         })
        db->execute(QString::fromUtf8(sql));
    // Each new order gets one lot, sequence 1, on kDay. The new receipts have no items, pens or
    // GTAs, so each appears only as an "R" row.
    for (const auto &[lote, ordem] : {std::pair{505, 14}, std::pair{506, 15}, std::pair{700, 30}})
        db->execute(QStringLiteral("INSERT INTO ZERVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA) "
                                         "VALUES (:ID, :ORDEM, 1, :DATA)"),
                          {{QStringLiteral("ID"), lote}, {QStringLiteral("ORDEM"), ordem}, {QStringLiteral("DATA"), at(kDay)}});

    // blank lists columns that must be null on the row and filled lists columns that must not be.
    // An empty list checks nothing.
    struct Case {
        const char *what;
        int empresa;
        const char *key;
        QStringList blank;
        QStringList filled;
    };
    // Order 14 has no property, order 15 and receipt 105 have no owner, and company 3 has no
    // PARAMETROS row.
    const Case cases[] = {
        {"no rural property", 1, "R104", {"PROPRIEDADE_RURAL", "CIDADE", "UF"}, {"PECUARISTA", "PECUARISTA_RECEBIMENTO"}},
        {"no owner row", 1, "R105", {"PECUARISTA", "PECUARISTA_RECEBIMENTO"}, {"PROPRIEDADE_RURAL", "CIDADE", "UF"}},
        {"no company parameters", 3, "R300", {}, {"PECUARISTA", "PECUARISTA_RECEBIMENTO", "PROPRIEDADE_RURAL", "CIDADE"}},
    };
    for (const Case &c : cases) {
        // Failures are labelled with the case name. A fresh Query is used for each case.
        SCOPED_TRACE(c.what);
        Query q;
        search(q, QStringLiteral("P_DATA_ABATE"), c.empresa, kDay);
        const auto rows = rowsOf(q);
        ASSERT_TRUE(rows.contains(QString::fromLatin1(c.key)));
        const QVariantMap row = rows.value(QString::fromLatin1(c.key));
        for (const QString &column : c.blank)
            EXPECT_TRUE(row.value(column).isNull()) << qPrintable(column);
        for (const QString &column : c.filled)
            EXPECT_FALSE(row.value(column).isNull()) << qPrintable(column);
        // The company's way of registering defaults to one GTA per receipt.
        EXPECT_EQ(num(row, "CADASTRAR_GTA_LOTE_ABATE"), 0);
        EXPECT_FALSE(isNull(row, "CADASTRAR_GTA_LOTE_ABATE"));
        EXPECT_EQ(num(row, "QTDE_LOTE"), 0);
    }
}

TEST_F(GtaQueries, DiaSearchAndMissingValues)
{
    // expected holds the keys as rowsOf builds them, in QMap order.
    struct Case {
        const char *section;
        QVariant empresa;
        QVariant value;
        QStringList expected;
    };
    // DIA row 1 belongs to company 1's GTA 7001 and DIA row 2 to company 2's GTA 7100. Searching
    // DIA row 2 as company 1 finds nothing. An unknown number, a null number, a null company or a
    // null date each give no rows. The next day gives only receipt 102, through lot 503, which has
    // no GTA.
    const Case cases[] = {
        {"P_NUMERO_DIA", 1, QStringLiteral("076000000000001"), {QStringLiteral("7001")}},
        {"P_NUMERO_DIA", 1, QStringLiteral("076000000000002"), {}},   // a DIA of company 2's GTA
        {"P_NUMERO_DIA", 2, QStringLiteral("076000000000002"), {QStringLiteral("7100")}},
        {"P_NUMERO_DIA", 1, QStringLiteral("999"), {}},
        {"P_NUMERO_DIA", 1, QVariant(), {}},
        {"P_NUMERO_DIA", QVariant(), QStringLiteral("076000000000001"), {}},
        {"P_DATA_ABATE", 1, QVariant(), {}},
        {"P_DATA_ABATE", QVariant(), kDay, {}},
        {"P_DATA_ABATE", 1, kDay.addDays(1), {QStringLiteral("R102")}},
    };
    for (const Case &c : cases) {
        Query q;
        search(q, QString::fromLatin1(c.section), c.empresa, c.value);
        // On a mismatch the message shows the section and the searched value.
        EXPECT_EQ(rowsOf(q).keys(), c.expected) << c.section << " " << qPrintable(c.value.toString());
    }
    // The DIA search finds the slaughter date the browser then shows.
    Query q;
    // GTA 7001's lot 501 is dated kDay, and that date is what the search returns in DATA.
    search(q, QStringLiteral("P_NUMERO_DIA"), 1, QStringLiteral("076000000000001"));
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("DATA")).asDateTime(), QDateTime(kDay, QTime(0, 0)));
}

TEST_F(GtaQueries, InsertStoresZerosForEmptyCountsAndNeverTheTick)
{
    // After the insert, the stored row is checked column by column, then read back through the
    // browser's statement.
    Query q;
    data::UpdateSql upd;
    openForEditing(q, upd);
    // Receipt 100 is the one without a GTA, so after saving, its "R100" row gives way to GTA 8000.
    ASSERT_TRUE(q.locate(QStringLiteral("RECEBIMENTO"), 100));
    q.append();
    auto set = [&](const char *name, const QVariant &v) { q.fieldByName(QString::fromLatin1(name)).setValue(v); };
    set("ID_GTA", 8000);
    set("CODIGO_EMPRESA", 1);
    set("ID_RECEBIMENTO_GADO", 100);
    set("NUMERO_GTA", 123456);
    set("SERIE", QStringLiteral("XY"));
    set("UF_GTA", QStringLiteral("SP"));
    set("UF", QStringLiteral("MS"));   // the property's state: not a GTA column
    set("MODELO", QStringLiteral("072006"));
    set("ESPECIE_ANIMAL", QStringLiteral("B"));
    set("FAIXA1_M", 6);
    set("FAIXA2_F", 4);
    set("BRUCELOSE", 1);
    set("OUTRO", 0);
    set("OUTRO_DESCRICAO", QStringLiteral("EXAME"));
    set("DATA_EMISSAO", at(kDay.addDays(-2)));
    set("DATA_VALIDADE", at(kDay.addDays(5)));
    set("CODIGO_ESTAB_ORIGEM", QStringLiteral("EST-1"));
    set("GUIA_RECOLHIMENTO", QStringLiteral("GR-9"));
    set("ID_NOTA_FISCAL_PRODUTOR", 900);
    set("ID_LOTE_ABATE", 500);
    set("FECHADO", 0);
    set("FLAG", 1);
    // post only places the new row in q's cache. Nothing reaches the table until save runs
    // applyUpdates.
    q.post();
    save(q);

    const QVariantMap g = storedGta(8000);
    ASSERT_FALSE(g.isEmpty());
    EXPECT_EQ(num(g, "CODIGO_EMPRESA"), 1);
    EXPECT_EQ(num(g, "ID_RECEBIMENTO_GADO"), 100);
    EXPECT_EQ(num(g, "NUMERO_GTA"), 123456);
    EXPECT_EQ(text(g, "SERIE"), QStringLiteral("XY"));
    // The table's UF holds what was set in UF_GTA ("SP"), not the "MS" set in the row's UF.
    EXPECT_EQ(text(g, "UF"), QStringLiteral("SP"));
    EXPECT_EQ(text(g, "MODELO"), QStringLiteral("072006"));
    EXPECT_EQ(text(g, "OUTRO_DESCRICAO"), QStringLiteral("EXAME"));
    EXPECT_EQ(text(g, "CODIGO_ESTAB_ORIGEM"), QStringLiteral("EST-1"));
    EXPECT_EQ(text(g, "GUIA_RECOLHIMENTO"), QStringLiteral("GR-9"));
    EXPECT_EQ(num(g, "ID_NOTA_FISCAL_PRODUTOR"), 900);
    EXPECT_EQ(num(g, "ID_LOTE_ABATE"), 500);
    EXPECT_EQ(num(g, "BRUCELOSE"), 1);
    EXPECT_EQ(g.value(QStringLiteral("DATA_EMISSAO")).toDateTime(), QDateTime(kDay.addDays(-2), QTime(0, 0)));
    EXPECT_EQ(g.value(QStringLiteral("DATA_VALIDADE")).toDateTime(), QDateTime(kDay.addDays(5), QTime(0, 0)));
    // Empty counts and fee: zeros, not nulls.
    const QStringList bands{QStringLiteral("FAIXA1_M"), QStringLiteral("FAIXA2_M"), QStringLiteral("FAIXA3_M"), QStringLiteral("FAIXA4_M"),
                            QStringLiteral("FAIXA5_M"), QStringLiteral("FAIXA1_F"), QStringLiteral("FAIXA2_F"), QStringLiteral("FAIXA3_F"),
                            QStringLiteral("FAIXA4_F"), QStringLiteral("FAIXA5_F"), QStringLiteral("VALOR_GTA")};
    for (const QString &c : bands) {
        EXPECT_FALSE(g.value(c).isNull()) << qPrintable(c);
        // Only FAIXA1_M (6) and FAIXA2_F (4) were set. Every other band and VALOR_GTA must read 0.
        const double expected = c == QLatin1String("FAIXA1_M") ? 6 : c == QLatin1String("FAIXA2_F") ? 4 : 0;
        EXPECT_EQ(g.value(c).toDouble(), expected) << qPrintable(c);
    }
    // Unset flags reach the database as they are (null), with no default of the statement's own.
    EXPECT_TRUE(isNull(g, "DESCLASSIFICADO"));

    // The new row reads back with its totals, and with the tick cleared: it was never stored.
    search(q, QStringLiteral("P_DATA_ABATE"), 1, kDay);
    ASSERT_TRUE(q.locate(QStringLiteral("ID_GTA"), 8000));
    // FLAG was set to 1 before saving, yet reads 0 once the query is reopened.
    EXPECT_EQ(q.fieldByName(QStringLiteral("FLAG")).asInteger(), 0);
    EXPECT_EQ(q.fieldByName(QStringLiteral("TOTAL_MACHO")).asInteger(), 6);
    EXPECT_EQ(q.fieldByName(QStringLiteral("TOTAL_FEMEA")).asInteger(), 4);
    // The males and females match the bands set, 6 and 4. The received total is receipt 100's
    // single item of 10.
    EXPECT_EQ(q.fieldByName(QStringLiteral("TOTAL_RECEBIDO")).asInteger(), 10);
    // Receipt 100 now appears only through GTA 8000, so "R100" is gone from the keys.
    EXPECT_EQ(rowsOf(q).keys(), (QStringList{QStringLiteral("7001"), QStringLiteral("7002"), QStringLiteral("8000"), QStringLiteral("R103")}));
}

TEST_F(GtaQueries, UpdateWritesTheGtaButNeverItsKeysOrTheTick)
{
    Query q;
    data::UpdateSql upd;
    openForEditing(q, upd);
    // GTA 7001 begins with FAIXA3_M 3, VALOR_GTA 12.5, lot 501, company 1 and receipt 101.
    ASSERT_TRUE(q.locate(QStringLiteral("ID_GTA"), 7001));
    q.edit();
    q.fieldByName(QStringLiteral("NUMERO_GTA")).setValue(777);
    q.fieldByName(QStringLiteral("UF_GTA")).setValue(QStringLiteral("SP"));
    // Clearing a count or the fee makes it null in the row, yet it is stored as 0. Clearing
    // ID_LOTE_ABATE leaves it null in storage.
    q.fieldByName(QStringLiteral("FAIXA3_M")).clear();
    q.fieldByName(QStringLiteral("VALOR_GTA")).clear();
    q.fieldByName(QStringLiteral("JUSTIFICATIVA")).setValue(QStringLiteral("MOTIVO"));
    q.fieldByName(QStringLiteral("ID_LOTE_ABATE")).clear();
    // The keys never change, whatever the row holds.
    q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(2);
    q.fieldByName(QStringLiteral("ID_RECEBIMENTO_GADO")).setValue(100);
    q.fieldByName(QStringLiteral("FLAG")).setValue(1);
    q.post();
    save(q);

    // Stored: number 777, table UF "SP", cleared counts 0 and cleared lot null. The edited company
    // 2 and receipt 100 do not reach the table, which keeps 1 and 101.
    QVariantMap g = storedGta(7001);
    EXPECT_EQ(num(g, "NUMERO_GTA"), 777);
    EXPECT_EQ(text(g, "UF"), QStringLiteral("SP"));
    EXPECT_FALSE(isNull(g, "FAIXA3_M"));
    EXPECT_EQ(num(g, "FAIXA3_M"), 0);
    EXPECT_FALSE(isNull(g, "VALOR_GTA"));
    EXPECT_EQ(num(g, "VALOR_GTA"), 0);
    EXPECT_EQ(num(g, "FAIXA2_M"), 2);   // untouched columns written back as read
    EXPECT_EQ(num(g, "ID_NOTA_FISCAL_PRODUTOR"), 900);
    EXPECT_EQ(text(g, "SERIE"), QStringLiteral("AB"));
    EXPECT_EQ(text(g, "JUSTIFICATIVA"), QStringLiteral("MOTIVO"));
    EXPECT_TRUE(isNull(g, "ID_LOTE_ABATE"));
    EXPECT_EQ(num(g, "CODIGO_EMPRESA"), 1);
    EXPECT_EQ(num(g, "ID_RECEBIMENTO_GADO"), 101);
    EXPECT_EQ(num(storedGta(7002), "NUMERO_GTA"), 5002);   // the other GTA of the receipt untouched

    // A change of the tick alone: the update runs and changes nothing; the tick reads back 0.
    search(q, QStringLiteral("P_DATA_ABATE"), 1, kDay);
    ASSERT_TRUE(q.locate(QStringLiteral("ID_GTA"), 7002));
    const QVariantMap before = storedGta(7002);
    q.edit();
    q.fieldByName(QStringLiteral("FLAG")).setValue(1);
    q.post();
    save(q);
    // Every column of 7002 matches its state before the edit, so the tick alone wrote nothing.
    EXPECT_EQ(storedGta(7002), before);
    search(q, QStringLiteral("P_DATA_ABATE"), 1, kDay);
    ASSERT_TRUE(q.locate(QStringLiteral("ID_GTA"), 7002));
    EXPECT_EQ(q.fieldByName(QStringLiteral("FLAG")).asInteger(), 0);
}

TEST_F(GtaQueries, DeleteRemovesTheGtaAndNothingForAReceiptWithout)
{
    Query q;
    data::UpdateSql upd;
    openForEditing(q, upd);
    // Counts the GTAs of every company, so a drop of exactly one shows that deleting the GTA-less
    // receipt row removed nothing.
    const auto gtaCount = [&] { return db->selectValue(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.GTA")).toInt(); };
    const int before = gtaCount();

    // One cached delete of a GTA row and one of a receipt row without a GTA. Both are applied by
    // the single save.
    ASSERT_TRUE(q.locate(QStringLiteral("ID_GTA"), 7002));
    q.deleteRecord();
    ASSERT_TRUE(q.locate(QStringLiteral("RECEBIMENTO"), 100));
    ASSERT_TRUE(q.fieldByName(QStringLiteral("ID_GTA")).isNull());
    q.deleteRecord();
    save(q);

    EXPECT_EQ(gtaCount(), before - 1);
    EXPECT_TRUE(storedGta(7002).isEmpty());
    EXPECT_FALSE(storedGta(7001).isEmpty());
    search(q, QStringLiteral("P_DATA_ABATE"), 1, kDay);
    // Receipt 100 is still listed after its row was deleted, so that delete left the receipt in
    // place.
    EXPECT_EQ(rowsOf(q).keys(), (QStringList{QStringLiteral("7001"), QStringLiteral("R100"), QStringLiteral("R103")}));
}

// Q_Empresa lists companies by code with a formatted label. Q_Parametros reads one company's
// parameter row.
TEST_F(GtaQueries, CompaniesOfTheUserAndParametersOfTheCompany)
{
    Query empresas;
    empresas.setSql(statement(QStringLiteral("Q_Empresa")));
    empresas.open();
    QStringList labels;
    QList<qint64> codes;
    for (empresas.first(); !empresas.eof(); empresas.next()) {
        codes << empresas.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger();
        labels << empresas.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
    }
    // Oracle's to_char(n, '09') keeps a place for the sign: a blank before the digits.
    EXPECT_EQ(labels, (QStringList{QStringLiteral(" 01 - FRIGORÍFICO UM"), QStringLiteral(" 02 - ABATEDOURO DOIS"),
                                   QStringLiteral(" 03 - SEM PARÂMETROS")}));
    // Before any grant, all three companies are listed, in code order.
    EXPECT_EQ(codes, (QList<qint64>{1, 2, 3}));

    // A user with grants sees only the companies granted.
    const QString user = db->selectValue(QStringLiteral("select user \"USER\" from dual")).toString();
    db->execute(QStringLiteral("INSERT INTO ZERVA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES (:U, 2)"), {{QStringLiteral("U"), user}});
    empresas.close();
    // Reopened after the insert, so the grant is read afresh and only company 2 remains.
    empresas.open();
    ASSERT_EQ(empresas.recordCount(), 1);
    EXPECT_EQ(empresas.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger(), 2);

    struct Case {
        double empresa;
        int rows;
        QVariant cadastrar, permite;
    };
    // Company 1 has a null CADASTRAR_GTA_LOTE_ABATE and PERMITE_ALTERAR_DIA 0. Company 2 has 1 and
    // 1. Company 3 has no row.
    const Case cases[] = {{1, 1, QVariant(), 0}, {2, 1, 1, 1}, {3, 0, {}, {}}};
    Query parametros;
    parametros.setSql(statement(QStringLiteral("Q_Parametros")));
    for (const Case &c : cases) {
        parametros.close();
        // The company is bound as a Float whole number. The query is closed first, so each case
        // reopens with its own value.
        parametros.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(c.empresa);
        parametros.open();
        ASSERT_EQ(parametros.recordCount(), c.rows) << c.empresa;
        // The columns and their order are checked even when no row comes back.
        EXPECT_EQ(parametros.fieldNames(), (QStringList{QStringLiteral("PERMITE_ALTERAR_DIA"), QStringLiteral("CADASTRAR_GTA_LOTE_ABATE")}));
        if (c.rows == 0)
            continue;
        const data::Field &cad = parametros.fieldByName(QStringLiteral("CADASTRAR_GTA_LOTE_ABATE"));
        // Null-ness is compared on its own, and the value is compared only when a non-null one is
        // expected, as for company 2.
        EXPECT_EQ(cad.isNull(), c.cadastrar.isNull()) << c.empresa;
        if (!c.cadastrar.isNull()) {
            EXPECT_EQ(cad.asInteger(), c.cadastrar.toInt());
        }
        EXPECT_EQ(parametros.fieldByName(QStringLiteral("PERMITE_ALTERAR_DIA")).asInteger(), c.permite.toInt());
    }
}

} // namespace
} // namespace zerva::test
