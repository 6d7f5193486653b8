#pragma once
// The lookup dialogs' tests on the database: a table of names a user could search for,
// among them words that look like SQL, on the shared connection "Data_Base".
#include <QString>
#include <QVariantList>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

#include "tests/support/DataBaseFixture.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

namespace zerva::test {

// Names a user could type: quotes, statement ends, comments and keywords.
inline const QString kAspas = QString::fromUtf8("D'ÁGUA");
inline const QString kInjecao = QStringLiteral("X' OR '1'='1");
inline const QString kFimDeComando = QStringLiteral("Y'; DELETE FROM PESQ_ITEM; --");
inline const QString kComentario = QStringLiteral("Z /* SELECT */ UNION SELECT");

class PesquisaDb : public DataBaseFixture {
protected:
    void SetUp() override
    {
        DataBaseFixture::SetUp();
        db->execute("CREATE TABLE PESQ_ITEM (ID NUMERIC(10) NOT NULL PRIMARY KEY, NOME VARCHAR(80), "
                    "CIDADE VARCHAR(40))");
        const QList<std::tuple<int, QString, QString>> linhas = {
            {1, "BOI GORDO", QString::fromUtf8("Goiânia")},
            {2, "BOI MAGRO", QString::fromUtf8("Cuiabá")},
            {3, "VACA PARIDA", "Campo Grande"},
            {4, QString::fromUtf8("CORAÇÃO DE BOI"), QString::fromUtf8("São Paulo")},
            {5, kAspas, "Dourados"},
            {6, kInjecao, "Corumbá"},
            {7, kFimDeComando, QString::fromUtf8("Três Lagoas")},
            {8, kComentario, "Campo Grande"},
            {12, "NOVILHA", "Aquidauana"},
            {120, "garrote", QString::fromUtf8("goiânia")},
        };
        for (const auto &[id, nome, cidade] : linhas)
            db->execute("INSERT INTO PESQ_ITEM (ID, NOME, CIDADE) VALUES (:ID, :NOME, :CIDADE)",
                        {{"ID", id}, {"NOME", nome}, {"CIDADE", cidade}});
    }
    void TearDown() override
    {
        DataBaseFixture::TearDown();
    }

    // The values of a column over every row of a query, in order; the current row stays.
    static QVariantList coluna(data::Query &q, const QString &nome)
    {
        QVariantList out;
        if (!q.active())
            return out;
        const int atual = q.recNo();
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(nome).value().toLongLong();
        q.setRecNo(atual);
        return out;
    }
    qint64 itens() { return db->selectValue("SELECT COUNT(*) FROM PESQ_ITEM").toLongLong(); }
};

} // namespace zerva::test
