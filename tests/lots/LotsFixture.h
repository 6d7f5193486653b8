#pragma once
// The tracked-lot windows on a test database behind "Data_Base", the session's company 1:
// the real browser and its GTA editor, opened as a user opens them.
//  - BrowserFixture: on the demo data set (suite/demo).
//  - dia::DiaFixture: a small data set for the DIA list, the GTA closing, the disqualification
//    and the transfer: one company, receipts with their lots, stored GTAs that pass the
//    browser's save checks, and a plain record editor standing in for the DIA entry form
//    (its only control is a line edit named "DBEdit3", the DIA number edit the checks focus).
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "tests/support/DataBaseFixture.h"
#include "tests/support/GuiTestSupport.h"
#include "lots/U_LotesRastreadosD7.h"
#include "lots/U_LotesRastreadosD7Detalhe.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "suite/demo/DemoData.h"
#include "framework/C_DetailGrid5.h"
#include "framework/C_PesquisaGlobal5.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/data/DataGrid.h"
#include "platform/ui/data/DbDateEdit.h"
#include "platform/ui/data/DbLookupComboBox.h"
#include "tests/support/LookupPick.h"
#include "ui_U_LotesRastreadosD7.h"
#include "ui_U_LotesRastreadosD7Detalhe.h"

namespace zerva::test {

// What both data sets share: the browser, its query and its editor, and a stored GTA's values.
class LotsFixture : public DataBaseFixture {
protected:
    void SetUp() override
    {
        DataBaseFixture::SetUp();
        today = suite::serverToday(*db);
    }
    void TearDown() override
    {
        window.reset();
        DataBaseFixture::TearDown();
    }

    // The browser, shown and active.
    TF_LotesRastreadosD7 &abreNavegador()
    {
        window = std::make_unique<TF_LotesRastreadosD7>();
        EXPECT_TRUE(showActive(window.get()));
        return *window;
    }
    data::Query &mt() { return *window->MainTable; }
    TF_LotesRastreadosD7Detalhe &editor() { return *window->detalhe(); }
    QVariant gtaValor(qint64 id, const char *column)
    {
        return db->selectValue(QStringLiteral("SELECT %1 FROM ZERVA_PEC.GTA WHERE ID_GTA = :id").arg(QLatin1String(column)),
                               {{"ID", id}});
    }

    std::unique_ptr<TF_LotesRastreadosD7> window;
    QDate today;
};

} // namespace zerva::test

class BrowserFixture : public zerva::test::LotsFixture {
public:
    void SetUp() override
    {
        LotsFixture::SetUp();
        zerva::suite::seedDemo(*db);
        tomorrow = today.addDays(1);
        setCompany(1);
    }

    TF_LotesRastreadosD7 &abre() { return abreNavegador(); }

    // The company as a user chooses it in the list.
    void escolheEmpresa(int codigo)
    {
        if (!zerva::test::escolheNaLista(window->ui->DBLookupComboBox1, codigo))
            ADD_FAILURE() << "company " << codigo << " not listed";
    }
    void buscaData(const QDate &d)
    {
        window->ui->edtDataAbateLote->setDate(d);
        window->B_Localiza->click();
    }

    QVariant gta(qint64 id, const char *column) { return gtaValor(id, column); }
    qint64 gtasDoRecebimento(const QVariant &recebimento)
    {
        return db->selectValue(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.GTA WHERE ID_RECEBIMENTO_GADO = :r"),
                               {{"R", recebimento}})
            .toLongLong();
    }
    void campo(const char *name, const QVariant &value) { mt().fieldByName(QString::fromLatin1(name)).setValue(value); }

    QDate tomorrow;
};

namespace zerva::test::dia {

inline const QString kEditor = QStringLiteral("TF_LotesRastreadosD7Detalhe");
inline const QString kEntrada = QStringLiteral("TF_DetailGrid5");
inline const QString kGravar = QStringLiteral("Dados alterados. Deseja gravar o registro?");

inline QVariant dia(const QDate &d) { return QDateTime(d, QTime(0, 0)); }

struct Recebimento {
    qint64 ordem = 0;
    qint64 recebimento = 0;
    QList<qint64> lotes;
};

class DiaFixture : public LotsFixture {
protected:
    void SetUp() override
    {
        LotsFixture::SetUp();
        abate = today.addDays(1);   // the browser's first date
        const char *statements[] = {
            "INSERT INTO ZERVA_MAT.ESTADO (UF, NOME) VALUES ('MT', 'Mato Grosso')",
            "INSERT INTO ZERVA_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (1, 'Cuiabá', 'MT')",
            "INSERT INTO ZERVA_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('78005000', 1)",
            "INSERT INTO ZERVA_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (1001, 'João da Silva')",
            "INSERT INTO ZERVA_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO, CEP, ID_ENTIDADE) "
            "VALUES (501, 'Fazenda Boa Vista', '78005000', 1001)",
            "INSERT INTO ZERVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Um')",
            "INSERT INTO ZERVA_PEC.PARAMETROS (CODIGO_EMPRESA, CADASTRAR_GTA_LOTE_ABATE, PERMITE_ALTERAR_DIA) "
            "VALUES (1, 0, 0)",
            "INSERT INTO ZERVA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO) VALUES (11, 1, 'L1')",
            "INSERT INTO ZERVA_PEC.RACA (ID_RACA, DESCRICAO) VALUES (3, 'Nelore')",
        };
        for (const char *s : statements)
            db->execute(QString::fromUtf8(s));
        setCompany(1);
        if (!F_PesquisaGlobal5) {
            pesquisa = std::make_unique<TF_PesquisaGlobal5>();
            F_PesquisaGlobal5 = pesquisa.get();
        }
        entrada = std::make_unique<TF_DetailGrid5>();
        numeroDia = new QLineEdit;
        numeroDia->setObjectName(QStringLiteral("DBEdit3"));
        entrada->addToClientArea(numeroDia);
    }
    void TearDown() override
    {
        window.reset();
        entrada.reset();
        if (pesquisa) {
            F_PesquisaGlobal5 = nullptr;
            pesquisa.reset();
        }
        LotsFixture::TearDown();
    }

    // Order, receipt, one item and one lot with its pen, slaughtered on the browser's date.
    Recebimento recebimento(int k, int cabecas = 10)
    {
        Recebimento r;
        const qint64 base = 10000 * k;
        r.ordem = base;
        r.recebimento = base + 1;
        db->execute("INSERT INTO ZERVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, "
                    "ID_PROPRIEDADE_RURAL, ID_ENTIDADE_PROPRIETARIO, ID_LINHA_PRODUCAO, DATA_EMISSAO) "
                    "VALUES (:O, 1, 501, 1001, 11, :D)",
                    {{"O", r.ordem}, {"D", dia(today)}});
        db->execute("INSERT INTO ZERVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, "
                    "ID_ENTIDADE_PROPRIETARIO, ID_PROPRIEDADE_RURAL, DATA_EMISSAO) VALUES (:R, :O, 1001, 501, :D)",
                    {{"R", r.recebimento}, {"O", r.ordem}, {"D", dia(today)}});
        const qint64 lote = base + 20;
        r.lotes << lote;
        db->execute("INSERT INTO ZERVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA, DATA) "
                    "VALUES (:L, :O, :S, :D)",
                    {{"L", lote}, {"O", r.ordem}, {"S", k * 10 + 1}, {"D", dia(abate)}});
        const qint64 item = base + 10;
        db->execute("INSERT INTO ZERVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, "
                    "ID_RECEBIMENTO_GADO, QUANTIDADE) VALUES (:I, :R, :Q)",
                    {{"I", item}, {"R", r.recebimento}, {"Q", cabecas}});
        db->execute("INSERT INTO ZERVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, "
                    "ID_ITEM_RECEBIMENTO_GADO, QUANTIDADE, RASTREADO) VALUES (:C, :L, :I, :Q, 0)",
                    {{"C", base + 30}, {"L", lote}, {"I", item}, {"Q", cabecas}});
        return r;
    }

    // A stored GTA that passes the browser's save checks (head: all males).
    void gta(qint64 id, const Recebimento &r, int cabecas = 10, int fechado = 0)
    {
        db->execute("INSERT INTO ZERVA_PEC.GTA (ID_GTA, CODIGO_EMPRESA, ID_RECEBIMENTO_GADO, ESPECIE_ANIMAL, MODELO, "
                    "NUMERO_GTA, FAIXA1_M, DATA_EMISSAO, DATA_VALIDADE, FECHADO) "
                    "VALUES (:ID, 1, :R, 'B', '072006', :N, :C, :E, :V, :F)",
                    {{"ID", id}, {"R", r.recebimento}, {"N", 100000 + id}, {"C", cabecas}, {"E", dia(today)},
                     {"V", dia(abate.addDays(5))}, {"F", fechado}});
    }
    void diaGravado(qint64 id, qint64 idGta, const QString &numero, const QVariant &sexo = QStringLiteral("M"))
    {
        db->execute("INSERT INTO ZERVA_PEC.DIA (ID_DIA, ID_GTA, NUMERO_DIA, SEXO) VALUES (:I, :G, :N, :S)",
                    {{"I", id}, {"G", idGta}, {"N", numero}, {"S", sexo}});
    }

    // The browser, with the stand-in as the GTA editor's DIA entry form.
    TF_LotesRastreadosD7 &abre()
    {
        abreNavegador();
        editor().paginaDia->FormularioDia = entrada.get();
        return *window;
    }
    data::Query &qdia() { return *editor().paginaDia->Q_Dia; }
    // The browser's current row moves to this GTA; false when it is not listed.
    bool vaiPara(qint64 idGta)
    {
        for (mt().first(); !mt().eof(); mt().next())
            if (mt().fieldByName("ID_GTA").asInteger() == idGta)
                return true;
        return false;
    }
    qint64 diasComNumero(const QString &numero)
    {
        return db->selectValue("SELECT COUNT(*) FROM ZERVA_PEC.DIA WHERE NUMERO_DIA = :n", {{"N", numero}}).toLongLong();
    }
    qint64 diasDaGta(qint64 idGta)
    {
        return db->selectValue("SELECT COUNT(*) FROM ZERVA_PEC.DIA WHERE ID_GTA = :g", {{"G", idGta}}).toLongLong();
    }
    void poeDia(const char *campo, const QVariant &v) { qdia().fieldByName(QString::fromLatin1(campo)).setValue(v); }
    QVariant valorDia(const char *campo) { return qdia().fieldByName(QString::fromLatin1(campo)).value(); }
    // Inside the editor: the user selects the DIA page.
    void paginaDia()
    {
        editor().ui->PageControlGTA->setCurrentWidget(editor().ui->TabSheet2);
        ASSERT_TRUE(qdia().active());
    }
    // The clerk opens the GTA in the editor, selects the DIA page and takes these steps there.
    void naPaginaDia(test::ScriptedMessages &boxes, qint64 idGta, const std::function<void()> &passos)
    {
        abre();
        ASSERT_TRUE(vaiPara(idGta));
        boxes.expectModal(kEditor, [&](QDialog *) {
            paginaDia();
            passos();
        });
        editor().AlteraRegistro(mt());
    }
    // Grid column of the DIA grid by its name; list row of the DIA with this id (-1: none).
    int coluna(const char *name)
    {
        ui::DataGrid *grade = editor().ui->cxGrid3;
        return grade->indexOf(grade->columnByName(QString::fromLatin1(name)));
    }
    int linhaDe(qint64 idDia)
    {
        data::Query &q = qdia();
        const int id = q.fieldByName("ID_DIA").index();
        for (int r = 0; r < q.recordCount(); ++r)
            if (q.rowValue(r, id).toLongLong() == idDia)
                return r;
        return -1;
    }

    std::unique_ptr<TF_PesquisaGlobal5> pesquisa;
    std::unique_ptr<TF_DetailGrid5> entrada;
    QLineEdit *numeroDia = nullptr;
    QDate abate;
};

} // namespace zerva::test::dia
