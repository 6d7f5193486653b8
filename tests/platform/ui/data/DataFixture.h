/*
 * Before each test, builds two tables on the test connection and opens a query over each. The
 * first table holds three rows that share a NUMERO and leave different fields blank; the second
 * holds two companies. The main query keeps cached updates and routes its modify, insert and
 * delete through an UpdateSql object that is wired to it both ways. Each query gets a DataSource
 * for controls to bind to, and a bare window holds the widgets a test lays out. stored() reads a
 * value back through db rather than through the query.
 */
#pragma once
// A GTA-like table with three rows and a company list, read through cached-update
// queries, for the data-aware controls and the grid.
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QWidget>
#include <gtest/gtest.h>
#include "tests/support/GuiTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"

namespace zerva::test {

class DataFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come first, since every db.execute and db.select below runs on this attached
        // connection.
        db.attach(tdb.connectionName());
        // Only the type of the emission column depends on the engine: timestamp(0) under
        // PostgreSQL, DATE elsewhere.
        exec(QStringLiteral("CREATE TABLE t_gta (id NUMERIC(10) PRIMARY KEY, numero VARCHAR(60), valor NUMERIC(12,2), "
                            "emissao %1, modelo VARCHAR(6), empresa NUMERIC(4), obs VARCHAR(200), qtde NUMERIC(6), "
                            "flag NUMERIC(1))")
                 .arg(usingPostgres() ? "timestamp(0)" : "DATE"));
        exec(QStringLiteral("CREATE TABLE t_emp (codigo NUMERIC(4) PRIMARY KEY, nome VARCHAR(40))"));
        const QString ins = QStringLiteral(
            "INSERT INTO t_gta (id, numero, valor, emissao, modelo, empresa, obs, qtde, flag) "
            "VALUES (:ID, :NUMERO, :VALOR, :EMISSAO, :MODELO, :EMPRESA, :OBS, :QTDE, 0)");
        // Row 1 fills every field. The tests lean on the blanks in rows 2 and 3 and on the "B-2"
        // that rows 2 and 3 share. FLAG starts at 0 in all three rows.
        db.execute(ins, {{"ID", 1}, {"NUMERO", "A-1"}, {"VALOR", 1234.5}, {"EMISSAO", QDate(2024, 3, 1)},
                         {"MODELO", "011995"}, {"EMPRESA", 1}, {"OBS", "linha 1"}, {"QTDE", 10}});
        db.execute(ins, {{"ID", 2}, {"NUMERO", "B-2"}, {"VALOR", 10}, {"EMISSAO", QVariant()},
                         {"MODELO", "072006"}, {"EMPRESA", 2}, {"OBS", QVariant()}, {"QTDE", 5}});
        db.execute(ins, {{"ID", 3}, {"NUMERO", "B-2"}, {"VALOR", QVariant()}, {"EMISSAO", QDate(2024, 3, 3)},
                         {"MODELO", "999999"}, {"EMPRESA", QVariant()}, {"OBS", QVariant()}, {"QTDE", QVariant()}});
        db.execute(QStringLiteral("INSERT INTO t_emp (codigo, nome) VALUES (1, 'Frigorífico Um')"));
        db.execute(QStringLiteral("INSERT INTO t_emp (codigo, nome) VALUES (2, 'Frigorífico Dois')"));

        q.setSql({"SELECT id, numero, valor, emissao, modelo, empresa, obs, qtde, flag FROM t_gta ORDER BY id"});
        // The SET list leaves id out, and the row is picked by OLD_ID.
        upd.setModifySql(QStringLiteral(
            "UPDATE t_gta SET numero = :NUMERO, valor = :VALOR, emissao = :EMISSAO, modelo = :MODELO, "
            "empresa = :EMPRESA, obs = :OBS, qtde = :QTDE, flag = :FLAG WHERE id = :OLD_ID"));
        upd.setInsertSql(QStringLiteral(
            "INSERT INTO t_gta (id, numero, valor, emissao, modelo, empresa, obs, qtde, flag) "
            "VALUES (:ID, :NUMERO, :VALOR, :EMISSAO, :MODELO, :EMPRESA, :OBS, :QTDE, :FLAG)"));
        upd.setDeleteSql(QStringLiteral("DELETE t_gta WHERE id = :OLD_ID"));
        // Cached updates and the two-way link to upd are set before open, so the opened query
        // already posts through upd.
        q.setCachedUpdates(true);
        q.setUpdateObject(&upd);
        upd.setDataSet(&q);
        q.open();
        empresas.setSql({"SELECT codigo, nome FROM t_emp ORDER BY codigo"});
        empresas.open();
    }
    // Runs on the raw Qt connection and fails the test with the driver's message. Being a gtest
    // ASSERT inside a void helper, a failure returns from exec only and SetUp goes on.
    void exec(const QString &sql)
    {
        QSqlQuery s(tdb.qt());
        ASSERT_TRUE(s.exec(sql)) << s.lastError().text().toStdString();
    }
    // One stored value of a row, as the database holds it.
    QVariant stored(const char *column, int id)
    {
        // The column name is pasted into the SQL text, while the id is bound as a parameter.
        const auto rows = db.select(QStringLiteral("SELECT %1 FROM t_gta WHERE id = :ID").arg(QLatin1String(column)),
                                    {{"ID", id}});
        // A missing row yields the "<no row>" text, which compares unequal to any stored value or
        // null.
        return rows.isEmpty() ? QVariant(QStringLiteral("<no row>")) : rows[0][0];
    }

    // Declaration order is construction order: db attaches to tdb in SetUp, and each DataSource
    // takes the address of a query declared above it and is destroyed before that query.
    TestDatabase tdb;
    data::Database db{QStringLiteral("Data_Base")};
    data::Query q;
    data::UpdateSql upd;
    data::DataSource ds{&q};
    data::Query empresas;
    data::DataSource dsEmpresas{&empresas};
    QWidget window;
};

} // namespace zerva::test
