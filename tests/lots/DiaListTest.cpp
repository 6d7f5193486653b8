// The DIA list of a GTA inside the GTA editor, opened by the real browser: the checks of a
// posted DIA and their messages, the immediate write, the template of the next DIA, ticks,
// the delete of the ticked DIAs, the button rules once slaughter has begun, and two clerks
// storing the same DIA number at the same moment.
#include <QPlainTextEdit>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QToolButton>

#include "tests/lots/LotsFixture.h"
#include "tests/support/FaultSweep.h"
#include "lots/Features.h"
#include "errors/U_Erro.h"
#include "platform/data/Errors.h"
#include "platform/ui/Guard.h"
#include "platform/ui/data/DataGrid.h"
#include "ui_U_LotesRastreadosD7Detalhe.h"

using namespace zerva;
using namespace zerva::ui;
using namespace zerva::test::dia;
using zerva::data::DataSetState;
using zerva::test::ScriptedMessages;

namespace {

const QString kTamanho = QStringLiteral("O D.I.A. deve ter um tamanho de 14, 15 ou 16 caracteres ! ");
const QString kExiste = QString::fromUtf8("Já existe este Documento de Identificação Animal !");
const QString kRaca = QString::fromUtf8("Atenção! Raça não Cadastrada!");
const QString kExcluir = QStringLiteral("Deseja Excluir os Registros selecionados?");
const QString kSelecionar = QString::fromUtf8("ATENÇÃO! É necessário selecionar o(s) D.I.A(s), para realizar esta operação.");
const QString kAlteradoPorOutro = QString::fromUtf8(
    "O D.I.A. %1 foi alterado por outro usuário depois que a lista de D.I.A. foi lida. Nada foi gravado: saia da GTA, "
    "abra-a novamente e refaça a alteração.");
const QString kFechadaPorOutro = QString::fromUtf8(
    "Esta GTA foi fechada por outro usuário depois que você a abriu. Nada foi gravado: saia da GTA e abra-a novamente.");

class DiaListFixture : public DiaFixture {
protected:
    // The entry form is left without saving: the unsaved row is dropped.
    void saiSemGravar(ScriptedMessages &boxes, QDialog *d)
    {
        boxes.expect(mtConfirmation, kGravar, mbYesNoCancel, mrNo);
        entrada->B_Sair->click();
        EXPECT_FALSE(d->isVisible());
    }
    // Inside the editor: a new DIA typed in the entry form and saved, with nothing asked.
    void novoDia(ScriptedMessages &boxes, const QString &numero, const std::function<void()> &mais = {})
    {
        boxes.expectModal(kEntrada, [=, this](QDialog *d) {
            poeDia("NUMERO_DIA", numero);
            if (mais)
                mais();
            entrada->B_Grava->click();
            EXPECT_FALSE(d->isVisible()) << numero.toStdString();
        });
        editor().ui->B_Adiciona->click();
    }
    // TRANSFERIR of the DIA with this id, as the list holds it.
    int marca(qint64 idDia)
    {
        data::Query &q = qdia();
        const int f = q.fieldByName("TRANSFERIR").index();
        const int id = q.fieldByName("ID_DIA").index();
        for (int r = 0; r < q.recordCount(); ++r)
            if (q.rowValue(r, id).toLongLong() == idDia)
                return q.rowValue(r, f).toInt();
        ADD_FAILURE() << "no DIA " << idDia;
        return -1;
    }
    // The first of the month 30 months ago: whole months up to any day of this month are 30.
    QDate nascimento30() const
    {
        const QDate d = today.addMonths(-30);
        return QDate(d.year(), d.month(), 1);
    }
};

TEST_F(DiaListFixture, NumberLengthCountsEveryCharacterAsTyped)
{
    const Recebimento r = recebimento(1);
    gta(801, r);
    struct Caso { const char *what; QString numero; bool aceito; };
    const Caso casos[] = {
        {"13 characters", QStringLiteral("1055100000001"), false},
        {"17 characters", QStringLiteral("10551000000000017"), false},
        {"empty", QString(), false},
        {"14 characters", QStringLiteral("10551000000014"), true},
        {"15 characters", QStringLiteral("105510000000015"), true},
        {"16 characters", QStringLiteral("1055100000000016"), true},
        {"14 digits and a blank", QStringLiteral("10551000000099 "), true},
        {"13 digits and a blank", QStringLiteral("1055100000098 "), true},
        {"16 digits and a blank", QStringLiteral("1055100000000097 "), false},
    };
    ScriptedMessages boxes;
    abre();
    ASSERT_TRUE(vaiPara(801));
    boxes.expectModal(kEditor, [&](QDialog *) {
        paginaDia();
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.what);
            boxes.expectModal(kEntrada, [&](QDialog *d) {
                poeDia("NUMERO_DIA", c.numero);
                if (!c.aceito)
                    boxes.expect(mtWarning, kTamanho, mbOK, mrOk);
                entrada->B_Grava->click();
                if (c.aceito) {
                    EXPECT_FALSE(d->isVisible());
                    return;
                }
                EXPECT_TRUE(d->isVisible());
                EXPECT_EQ(qdia().state(), DataSetState::Insert);
                EXPECT_EQ(valorDia("NUMERO_DIA").toString(), c.numero) << "the typed number stays";
                QTRY_COMPARE_WITH_TIMEOUT(entrada->focusWidget(), numeroDia, 2000);
                saiSemGravar(boxes, d);
            });
            editor().ui->B_Adiciona->click();
            if (!c.numero.isEmpty()) {
                EXPECT_EQ(diasComNumero(c.numero), c.aceito ? 1 : 0);
            }
        }
        EXPECT_EQ(qdia().recordCount(), 5);
        EXPECT_TRUE(editor().paginaDia->registroDIA.sexo.isNull());
    });
    editor().AlteraRegistro(mt());
    EXPECT_EQ(diasDaGta(801), 5);
    EXPECT_EQ(diasComNumero("1055100000098"), 0) << "stored with its blank";
}

TEST_F(DiaListFixture, NewNumberStoredUnderAnyGtaIsRefusedAChangedDiaIsNotChecked)
{
    const Recebimento r1 = recebimento(1);
    const Recebimento r2 = recebimento(2);
    gta(801, r1);
    gta(802, r2);
    diaGravado(1, 802, "11111111111111");
    diaGravado(2, 801, "22222222222222");
    ScriptedMessages boxes;
    abre();
    ASSERT_TRUE(vaiPara(801));
    boxes.expectModal(kEditor, [&](QDialog *) {
        paginaDia();
        ASSERT_EQ(qdia().recordCount(), 1);
        EXPECT_EQ(valorDia("DESCRICAO_SEXO").toString(), "Macho");

        boxes.expectModal(kEntrada, [&](QDialog *d) {
            poeDia("NUMERO_DIA", "11111111111111");
            boxes.expect(mtWarning, kExiste, mbOK, mrOk);
            entrada->B_Grava->click();
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(qdia().state(), DataSetState::Insert);
            QTRY_COMPARE_WITH_TIMEOUT(entrada->focusWidget(), numeroDia, 2000);
            saiSemGravar(boxes, d);
        });
        editor().ui->B_Adiciona->click();
        EXPECT_EQ(diasComNumero("11111111111111"), 1);
        EXPECT_EQ(diasDaGta(801), 1);

        // Changing the stored DIA keeps its own number without a duplicate message; a
        // posted female shows with its accent, one read from the table without.
        ASSERT_TRUE(editor().ui->B_AlteraDIA->isEnabled());
        boxes.expectModal(kEntrada, [&](QDialog *d) {
            EXPECT_EQ(qdia().state(), DataSetState::Edit);
            poeDia("SEXO", "F");
            entrada->B_Grava->click();
            EXPECT_FALSE(d->isVisible());
        });
        editor().ui->B_AlteraDIA->click();
        EXPECT_EQ(db->selectValue("SELECT SEXO FROM ZERVA_PEC.DIA WHERE ID_DIA = 2").toString(), "F");
        EXPECT_EQ(valorDia("DESCRICAO_SEXO").toString(), QString::fromUtf8("Fêmea"));
        editor().ui->PageControlGTA->setCurrentIndex(editor().ui->PageControlGTA->indexOf(editor().ui->TabGuia072006));
        paginaDia();
        EXPECT_EQ(valorDia("DESCRICAO_SEXO").toString(), "Femea");
    });
    editor().AlteraRegistro(mt());
}

// A posted DIA's sex shows as the list reads it back, save the accent: no sex is blank.
TEST_F(DiaListFixture, PostedDiaWithoutSexShowsBlankAsWhenReadAgain)
{
    const Recebimento r = recebimento(1);
    gta(801, r);
    struct Caso { const char *numero; QVariant sexo; QString postado, relido; };
    const Caso casos[] = {
        {"35000000000001", QStringLiteral("F"), QString::fromUtf8("Fêmea"), QStringLiteral("Femea")},
        {"35000000000002", QVariant(), QString(), QString()},
        {"35000000000003", QStringLiteral("M"), QStringLiteral("Macho"), QStringLiteral("Macho")},
    };
    ScriptedMessages boxes;
    naPaginaDia(boxes, 801, [&] {
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.numero);
            novoDia(boxes, c.numero, [&] { poeDia("SEXO", c.sexo); });
            ASSERT_TRUE(qdia().locate("NUMERO_DIA", c.numero));
            EXPECT_EQ(valorDia("DESCRICAO_SEXO").toString(), c.postado);
            EXPECT_EQ(db->selectValue("SELECT SEXO FROM ZERVA_PEC.DIA WHERE NUMERO_DIA = :n", {{"N", c.numero}}).toString(), c.sexo.toString());
        }
        editor().ui->PageControlGTA->setCurrentIndex(editor().ui->PageControlGTA->indexOf(editor().ui->TabGuia072006));
        paginaDia();
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.numero);
            ASSERT_TRUE(qdia().locate("NUMERO_DIA", c.numero));
            EXPECT_EQ(valorDia("DESCRICAO_SEXO").toString(), c.relido);
        }
    });
}

TEST_F(DiaListFixture, AgeThatDiffersFromTheBirthDateAsksAndNoKeepsTheRowUnsaved)
{
    const Recebimento r = recebimento(1);
    gta(801, r);
    const QString pergunta = QString::fromUtf8(
        "A \"Idade Meses\" informada(10) é diferente da quantidade de meses entre a data de nascimento e hoje(30).\r"
        "Deseja continuar?");
    ScriptedMessages boxes;
    abre();
    ASSERT_TRUE(vaiPara(801));
    boxes.expectModal(kEditor, [&](QDialog *) {
        paginaDia();
        boxes.expectModal(kEntrada, [&](QDialog *d) {
            poeDia("NUMERO_DIA", "30000000000001");
            poeDia("DATA_NASCIMENTO", dia(nascimento30()));
            poeDia("IDADE_MESES", 10);
            poeDia("SEXO", "F");
            boxes.expect(mtConfirmation, pergunta, mbYesNo, mrNo);
            entrada->B_Grava->click();
            EXPECT_EQ(boxes.records().last().caption, QString::fromUtf8(".:: Advertência ::."));
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(qdia().state(), DataSetState::Insert);
            EXPECT_EQ(diasComNumero("30000000000001"), 0);
            EXPECT_TRUE(editor().paginaDia->registroDIA.sexo.isNull()) << "a refused row is no template";
            // Yes lets the post go on.
            boxes.expect(mtConfirmation, pergunta, mbYesNo, mrYes);
            entrada->B_Grava->click();
            EXPECT_FALSE(d->isVisible());
        });
        editor().ui->B_Adiciona->click();
        EXPECT_EQ(db->selectValue("SELECT IDADE_MESES FROM ZERVA_PEC.DIA WHERE NUMERO_DIA = '30000000000001'").toInt(), 10);
        // The right age, and no birth date at all, ask nothing.
        novoDia(boxes, "30000000000002", [&] { poeDia("IDADE_MESES", 30); });
        novoDia(boxes, "30000000000003", [&] {
            poeDia("DATA_NASCIMENTO", QVariant());
            poeDia("IDADE_MESES", 7);
        });
        EXPECT_EQ(diasDaGta(801), 3);
    });
    editor().AlteraRegistro(mt());
}

TEST_F(DiaListFixture, UnknownBreedWarnsAndTheRowIsSavedKnownBreedShowsItsName)
{
    const Recebimento r = recebimento(1);
    gta(801, r);
    ScriptedMessages boxes;
    abre();
    ASSERT_TRUE(vaiPara(801));
    boxes.expectModal(kEditor, [&](QDialog *) {
        paginaDia();
        boxes.expectModal(kEntrada, [&](QDialog *d) {
            poeDia("NUMERO_DIA", "40000000000001");
            poeDia("ID_RACA", 999);
            boxes.expect(mtWarning, kRaca, mbOK, mrOk);
            entrada->B_Grava->click();
            EXPECT_FALSE(d->isVisible());
        });
        editor().ui->B_Adiciona->click();
        EXPECT_EQ(db->selectValue("SELECT ID_RACA FROM ZERVA_PEC.DIA WHERE NUMERO_DIA = '40000000000001'").toInt(), 999);
        EXPECT_TRUE(valorDia("DESCRICAO_RACA").isNull());

        novoDia(boxes, "40000000000002", [&] { poeDia("ID_RACA", 3); });
        EXPECT_EQ(valorDia("DESCRICAO_RACA").toString(), "Nelore");
    });
    editor().AlteraRegistro(mt());
}

TEST_F(DiaListFixture, NextDiaStartsAsTheLastSavedOneAndEmptyAfterTheEditorIsReopened)
{
    const Recebimento r = recebimento(1);
    gta(801, r);
    ScriptedMessages boxes;
    abre();
    ASSERT_TRUE(vaiPara(801));
    qint64 primeiro = 0;
    boxes.expectModal(kEditor, [&](QDialog *d) {
        paginaDia();
        novoDia(boxes, "50000000000001", [&] {
            primeiro = valorDia("ID_DIA").toLongLong();
            EXPECT_EQ(valorDia("ID_GTA").toLongLong(), 801);
            EXPECT_EQ(valorDia("NUMERO_GTA").toLongLong(), 100801);
            EXPECT_EQ(valorDia("DESCLASSIFICADO").toInt(), 0);
            EXPECT_EQ(valorDia("TRANSFERIR").toInt(), 0);
            EXPECT_TRUE(valorDia("SEXO").isNull());
            poeDia("SEXO", "F");
            poeDia("DATA_NASCIMENTO", dia(nascimento30()));
            poeDia("IDADE_MESES", 30);
            poeDia("ID_RACA", 3);
        });
        boxes.expectModal(kEntrada, [&](QDialog *e) {
            EXPECT_TRUE(valorDia("NUMERO_DIA").isNull());
            EXPECT_NE(valorDia("ID_DIA").toLongLong(), primeiro);
            EXPECT_EQ(valorDia("SEXO").toString(), "F");
            EXPECT_EQ(qdia().fieldByName("DATA_NASCIMENTO").asDateTime().date(), nascimento30());
            EXPECT_EQ(valorDia("IDADE_MESES").toInt(), 30);
            EXPECT_EQ(valorDia("ID_RACA").toInt(), 3);
            saiSemGravar(boxes, e);
        });
        editor().ui->B_Adiciona->click();
        EXPECT_EQ(diasDaGta(801), 1);
        editor().B_Sair->click();
        EXPECT_FALSE(d->isVisible());
    });
    editor().AlteraRegistro(mt());

    ASSERT_TRUE(vaiPara(801));
    boxes.expectModal(kEditor, [&](QDialog *) {
        paginaDia();
        boxes.expectModal(kEntrada, [&](QDialog *e) {
            for (const char *campo : {"SEXO", "DATA_NASCIMENTO", "IDADE_MESES", "ID_RACA"})
                EXPECT_TRUE(valorDia(campo).isNull()) << campo;
            saiSemGravar(boxes, e);
        });
        editor().ui->B_Adiciona->click();
    });
    editor().AlteraRegistro(mt());
}

TEST_F(DiaListFixture, ARowPostedInTheListIsWrittenAtOnce)
{
    const Recebimento r = recebimento(1);
    gta(801, r);
    diaGravado(1, 801, "55000000000001");
    ScriptedMessages boxes;
    abre();
    ASSERT_TRUE(vaiPara(801));
    boxes.expectModal(kEditor, [&](QDialog *) {
        paginaDia();
        EXPECT_TRUE(editor().ui->cxGrid3->editable());
        // As the grid's own editing does: no entry form, no saving transaction.
        qdia().edit();
        poeDia("IDADE_MESES", 12);
        qdia().post();
        EXPECT_FALSE(db->inTransaction());
        EXPECT_FALSE(qdia().updatesPending());
        EXPECT_EQ(db->selectValue("SELECT IDADE_MESES FROM ZERVA_PEC.DIA WHERE ID_DIA = 1").toInt(), 12);
        EXPECT_EQ(editor().paginaDia->registroDIA.idadeMeses.toInt(), 12);
    });
    editor().AlteraRegistro(mt());
}

// Ticks choose DIAs; they are no change of a DIA. They run no check and leave nothing to
// save, so a later save of another DIA writes that DIA alone: a correction that another
// clerk stored meanwhile, on a connection of its own, stands.
TEST_F(DiaListFixture, TicksRunNoCheckAndALaterSaveKeepsAnotherClerksCorrection)
{
    const Recebimento r = recebimento(1);
    gta(801, r);
    diaGravado(1, 801, "6000000000001");   // 13 characters: its own post would be refused
    diaGravado(2, 801, "60000000000002");
    diaGravado(3, 801, "60000000000003");
    ScriptedMessages boxes;
    naPaginaDia(boxes, 801, [&] {
        TF_LotesRastreadosD7Detalhe &e = editor();
        ASSERT_EQ(qdia().recordCount(), 3);

        // One by one by the ".." box, the row with the wrong length included.
        for (qint64 id : {1, 3})
            guarded([&] { e.ui->cxGrid3->toggleCheck(linhaDe(id), coluna("DTVDiaColumn10")); });
        EXPECT_EQ(marca(1), 1);
        EXPECT_EQ(marca(3), 1);
        EXPECT_EQ(qdia().state(), DataSetState::Browse);

        // All, none and inverted: only the rows the view shows.
        e.ui->cxGrid3->setColumnFilter(coluna("DTVDiaColumn1"), {ColumnFilter::Kind::NotEquals, "60000000000003"});
        ASSERT_EQ(e.ui->cxGrid3->visibleRowCount(), 2);
        struct Passo { QToolButton *botao; int m1, m2, m3; };
        const Passo passos[] = {
            {e.ui->b_DesmarcarTodos, 0, 0, 1},
            {e.ui->b_SelecionarTodos, 1, 1, 1},
            {e.ui->b_InverterSelecao, 0, 0, 1},
        };
        for (const Passo &p : passos) {
            SCOPED_TRACE(p.botao->objectName().toStdString());
            p.botao->click();
            EXPECT_EQ(marca(1), p.m1);
            EXPECT_EQ(marca(2), p.m2);
            EXPECT_EQ(marca(3), p.m3);
            EXPECT_FALSE(e.paginaDia->vDesabilitaScroll);
            EXPECT_EQ(qdia().state(), DataSetState::Browse);
        }
        e.ui->cxGrid3->clearFilters();
        e.ui->b_InverterSelecao->click();
        EXPECT_EQ(marca(1), 1);
        EXPECT_EQ(marca(3), 0) << "unfiltered, inverting reaches the third row too";
        EXPECT_TRUE(boxes.boxTexts().isEmpty()) << "no check ran";
        EXPECT_FALSE(qdia().updatesPending()) << "a tick is nothing to save";

        // The other clerk corrects DIA 2 on a connection of its own.
        data::Database outro(QStringLiteral("Outro_Balconista"));
        outro.attach(suite->another().connectionName());
        outro.execute("UPDATE ZERVA_PEC.DIA SET SEXO = 'F', IDADE_MESES = 20 WHERE ID_DIA = 2");

        // This clerk changes DIA 3 in the list: the post writes it at once, and only it.
        ASSERT_TRUE(qdia().locate("ID_DIA", 3));
        qdia().edit();
        poeDia("IDADE_MESES", 12);
        qdia().post();
        EXPECT_EQ(db->selectValue("SELECT IDADE_MESES FROM ZERVA_PEC.DIA WHERE ID_DIA = 3").toInt(), 12);
        EXPECT_EQ(db->selectValue("SELECT SEXO FROM ZERVA_PEC.DIA WHERE ID_DIA = 2").toString(), "F");
        EXPECT_EQ(db->selectValue("SELECT IDADE_MESES FROM ZERVA_PEC.DIA WHERE ID_DIA = 2").toInt(), 20);
        // The ticks are still there.
        EXPECT_EQ(marca(1), 1);
        EXPECT_EQ(marca(2), 1);
        EXPECT_EQ(marca(3), 0);
    });
    EXPECT_EQ(db->selectValue("SELECT NUMERO_DIA FROM ZERVA_PEC.DIA WHERE ID_DIA = 1").toString(), "6000000000001");
}

TEST_F(DiaListFixture, DeleteRemovesOnlyTheTickedDiasOfThisGtaAndAsksForATickFirst)
{
    const Recebimento r1 = recebimento(1);
    const Recebimento r2 = recebimento(2);
    gta(801, r1);
    gta(802, r2);
    diaGravado(1, 801, "70000000000001");
    diaGravado(2, 801, "70000000000002");
    diaGravado(3, 801, "70000000000003");
    diaGravado(4, 802, "70000000000004");
    ScriptedMessages boxes;
    abre();
    ASSERT_TRUE(vaiPara(801));
    boxes.expectModal(kEditor, [&](QDialog *) {
        TF_LotesRastreadosD7Detalhe &e = editor();
        paginaDia();
        boxes.expect(mtConfirmation, kExcluir, mbYesNo, mrYes);
        boxes.expect(mtWarning, kSelecionar, mbOK, mrOk);
        e.ui->B_Exclui->click();
        EXPECT_EQ(diasDaGta(801), 3);

        // Ticked by their boxes.
        for (qint64 id : {1, 3})
            e.ui->cxGrid3->toggleCheck(linhaDe(id), coluna("DTVDiaColumn10"));
        EXPECT_EQ(marca(1), 1);
        EXPECT_EQ(marca(3), 1);
        boxes.expect(mtConfirmation, kExcluir, mbYesNo, mrNo);
        e.ui->B_Exclui->click();
        EXPECT_EQ(diasDaGta(801), 3);

        boxes.expect(mtConfirmation, kExcluir, mbYesNo, mrYes);
        e.Exclui1->trigger();
        EXPECT_EQ(diasDaGta(801), 1);
        EXPECT_EQ(db->selectValue("SELECT ID_DIA FROM ZERVA_PEC.DIA WHERE ID_GTA = 801").toInt(), 2);
        EXPECT_EQ(diasDaGta(802), 1);
        ASSERT_EQ(qdia().recordCount(), 1);
        EXPECT_EQ(marca(2), 0);
    });
    editor().AlteraRegistro(mt());
}

TEST_F(DiaListFixture, SlaughteredReceiptAndSlaughteredDiaDisableTheirButtons)
{
    struct Caso { const char *what; int permite; bool adiciona; bool somenteLeitura; };
    const Caso casos[] = {
        {"changes not allowed after slaughter", 0, false, true},
        {"changes allowed after slaughter", 1, true, false},
    };
    const Recebimento r = recebimento(1);
    gta(801, r);
    diaGravado(1, 801, "80000000000001");
    diaGravado(2, 801, "80000000000002");
    db->execute("INSERT INTO ZERVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, ID_DIA, SEQUENCIA_ABATE) "
                "VALUES (1, :L, 1, 3)", {{"L", r.lotes.first()}});
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.what);
        db->execute("UPDATE ZERVA_PEC.PARAMETROS SET PERMITE_ALTERAR_DIA = :P WHERE CODIGO_EMPRESA = 1", {{"P", c.permite}});
        ScriptedMessages boxes;
        abre();
        ASSERT_TRUE(vaiPara(801));
        boxes.expectModal(kEditor, [&](QDialog *) {
            TF_LotesRastreadosD7Detalhe &e = editor();
            paginaDia();
            ASSERT_EQ(qdia().fieldByName("ID_DIA").asInteger(), 1) << "the slaughtered DIA is focused";
            EXPECT_EQ(e.ui->B_Adiciona->isEnabled(), c.adiciona);
            EXPECT_EQ(e.Adiciona1->isEnabled(), c.adiciona);
            EXPECT_EQ(e.ui->cxGrid3->columnByName("DTVDiaColumn2")->readOnly, c.somenteLeitura);
            EXPECT_EQ(e.ui->cxGrid3->columnByName("DTVDiaColumn3")->readOnly, c.somenteLeitura);
            // The focused DIA has a slaughter record.
            EXPECT_FALSE(e.ui->B_AlteraDIA->isEnabled());
            EXPECT_FALSE(e.ui->B_Exclui->isEnabled());
            EXPECT_FALSE(e.Exclui1->isEnabled());
            EXPECT_FALSE(e.ui->cxGrid3->columnByName("DTVDiaColumn2")->editing);
            // Enter in the grid obeys the disabled button: no entry form.
            e.Modifica1->trigger();
            // The next DIA has none: it may be changed and deleted only where the company
            // lets DIAs change after slaughter; otherwise every DIA of the receipt stays put.
            qdia().next();
            EXPECT_EQ(e.ui->B_AlteraDIA->isEnabled(), c.adiciona);
            EXPECT_EQ(e.ui->B_Exclui->isEnabled(), c.adiciona);
            EXPECT_EQ(e.Exclui1->isEnabled(), c.adiciona);
            EXPECT_EQ(e.Modifica1->isEnabled(), c.adiciona);
            EXPECT_EQ(e.ui->cxGrid3->columnByName("DTVDiaColumn2")->editing,
                      c.adiciona && lots::features::kDesclassificacaoDia);
            EXPECT_FALSE(e.ui->cxGrid3->columnByName("DTVDiaColumn3")->editing) << "not disqualified";
            qdia().prior();
            EXPECT_FALSE(e.Modifica1->isEnabled());
        });
        editor().AlteraRegistro(mt());
    }
}

// The other clerk, on a connection of its own in its own thread: stores the DIA number in
// a transaction, says so (gravou), and commits when the test tells it to (confirma), at a
// point of this clerk's save that the test chooses.
class OutroBalconista : public QThread {
public:
    OutroBalconista(QString url, qint64 idGta, QString numero)
        : m_url(std::move(url)), m_idGta(idGta), m_numero(std::move(numero)) {}
    ~OutroBalconista() override
    {
        confirma();   // a test that stopped early must not leave the thread waiting
        wait();
    }
    void confirma() { m_confirma.release(); }
    QSemaphore gravou;   // released once the row is stored, not yet committed
    QString erro;        // read after wait()

protected:
    void run() override
    {
        const QString nome = QStringLiteral("outro_balconista");
        {
            QSqlDatabase con = data::openQtConnection(m_url, nome);
            QSqlQuery q(con);
            const bool pg = test::usingPostgres();
            const QString tabela = pg ? QStringLiteral("zerva_pec.dia") : QStringLiteral("ZERVA_PEC__DIA");
            auto exec = [&](const QString &sql) {
                if (!q.exec(sql) && erro.isEmpty())
                    erro = q.lastError().text();
            };
            exec(pg ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
            q.prepare(QStringLiteral("INSERT INTO %1 (ID_DIA, ID_GTA, NUMERO_DIA) VALUES (900001, ?, ?)").arg(tabela));
            q.addBindValue(m_idGta);
            q.addBindValue(m_numero);
            if (!q.exec())
                erro = q.lastError().text();
            gravou.release();
            // The wait is bounded only so that a save that never reaches the chosen point
            // fails the test instead of hanging it on a lock.
            if (!m_confirma.tryAcquire(1, 60000) && erro.isEmpty())
                erro = QStringLiteral("never told to commit");
            exec(QStringLiteral("COMMIT"));
            q.finish();
        }
        QSqlDatabase::removeDatabase(nome);
    }

private:
    QString m_url;
    qint64 m_idGta;
    QString m_numero;
    QSemaphore m_confirma;
};

TEST_F(DiaListFixture, TwoClerksStoringTheSameNumberAtOnceStoreOneRow)
{
    const Recebimento r1 = recebimento(1);
    const Recebimento r2 = recebimento(2);
    gta(801, r1);
    gta(802, r2);
    const QString numero = QStringLiteral("90000000000001");
    TF_Erro erro;
    const ErrorHandler anterior = installErrorDialog(&erro);
    ScriptedMessages boxes;
    abre();
    ASSERT_TRUE(vaiPara(801));
    QString visto;
    boxes.expectModal(kEditor, [&](QDialog *) {
        paginaDia();
        boxes.expectModal(kEntrada, [&](QDialog *d) {
            poeDia("NUMERO_DIA", numero);
            OutroBalconista outro(suite->tdb().url(), 802, numero);
            outro.start();
            outro.gravou.acquire();
            // This clerk saves while the other's row is not committed yet. On SQLite the
            // save's transaction takes the write lock first: it waits for the other's commit,
            // which comes as this clerk presses save, and the check then finds the number.
            // On PostgreSQL the check cannot see the other's row: the other commits once the
            // checks have passed, just before this clerk's write, and the table's unique
            // index refuses the write.
            const data::Query::Event escreve = qdia().afterPost;
            if (test::usingPostgres()) {
                boxes.expectModal("TF_Erro", [&](QDialog *) {
                    visto = erro.Memo1->toPlainText();
                    erro.accept();
                });
                qdia().afterPost = [&](data::Query &q) {
                    outro.confirma();
                    escreve(q);
                };
            } else {
                boxes.expect(mtWarning, kExiste, mbOK, mrOk);
                outro.confirma();
            }
            entrada->B_Grava->click();
            qdia().afterPost = escreve;
            outro.wait();
            EXPECT_TRUE(outro.erro.isEmpty()) << outro.erro.toStdString();
            EXPECT_TRUE(d->isVisible()) << "the clerk can correct the number";
            saiSemGravar(boxes, d);
        });
        editor().ui->B_Adiciona->click();
        EXPECT_EQ(qdia().recordCount(), 0);
        EXPECT_FALSE(qdia().updatesPending());
    });
    editor().AlteraRegistro(mt());
    setErrorHandler(anterior);
    if (test::usingPostgres()) {
        EXPECT_EQ(visto, kExiste);
    }
    EXPECT_EQ(diasComNumero(numero), 1);
    EXPECT_EQ(db->selectValue("SELECT ID_GTA FROM ZERVA_PEC.DIA WHERE NUMERO_DIA = :n", {{"N", numero}}).toInt(), 802);
}

// The same clerk stores a DIA and changes it twice: each save compares with what the one
// before it stored, so a clerk never meets their own work.
TEST_F(DiaListFixture, TheSameClerkChangesADiaJustStoredAndAgain)
{
    const Recebimento r = recebimento(1);
    gta(801, r);
    ScriptedMessages boxes;
    naPaginaDia(boxes, 801, [&] {
        novoDia(boxes, "62000000000001", [&] {
            poeDia("DATA_NASCIMENTO", dia(nascimento30()));
            poeDia("IDADE_MESES", 30);
        });
        for (const char *sexo : {"F", "M"}) {
            SCOPED_TRACE(sexo);
            ASSERT_TRUE(qdia().locate("NUMERO_DIA", "62000000000001"));
            qdia().edit();
            poeDia("SEXO", QString::fromLatin1(sexo));
            ASSERT_NO_THROW(qdia().post());
            EXPECT_FALSE(qdia().updatesPending());
            EXPECT_EQ(db->selectValue("SELECT SEXO FROM ZERVA_PEC.DIA WHERE NUMERO_DIA = '62000000000001'").toString(),
                      QString::fromLatin1(sexo));
        }
    });
}

// Another clerk changes, disqualifies, moves or deletes a DIA by a statement on their own
// connection while this clerk's list is open. This clerk's later save of another DIA goes
// through; the save of that DIA is refused with a message that names it, writes nothing and
// keeps the change pending: in the grid until the list is read again, in the entry form
// until the clerk leaves it.
TEST_F(DiaListFixture, AStaleChangeOfADiaIsRefusedNamingItAndAnotherDiaIsStillSaved)
{
    struct Caso {
        const char *what;
        const char *outro;   // the other clerk's statement on DIA :A
        bool naEntrada;      // this clerk saves in the entry form, else in the grid
        const char *depois;  // DIA :A as stored afterwards: "ID_GTA|SEXO|DESCLASSIFICADO"
    };
    const Caso casos[] = {
        {"another sex, saved in the grid", "UPDATE ZERVA_PEC.DIA SET SEXO = 'F' WHERE ID_DIA = :A", false, "801|F|0"},
        {"another sex, saved in the entry form", "UPDATE ZERVA_PEC.DIA SET SEXO = 'F' WHERE ID_DIA = :A", true,
         "801|F|0"},
        {"disqualified", "UPDATE ZERVA_PEC.DIA SET DESCLASSIFICADO = 1 WHERE ID_DIA = :A", false, "801|M|1"},
        {"moved to another GTA", "UPDATE ZERVA_PEC.DIA SET ID_GTA = 802 WHERE ID_DIA = :A", true, "802|M|0"},
        {"deleted", "DELETE FROM ZERVA_PEC.DIA WHERE ID_DIA = :A", false, "none"},
    };
    const Recebimento r1 = recebimento(1);
    const Recebimento r2 = recebimento(2);
    gta(801, r1);
    gta(802, r2);
    auto numero = [](qint64 id) { return QStringLiteral("610000000%1").arg(id, 5, 10, QLatin1Char('0')); };
    for (qint64 k = 1; k <= qint64(std::size(casos)); ++k)
        for (qint64 id : {10 * k + 1, 10 * k + 2})
            diaGravado(id, 801, numero(id));
    auto guardado = [&](qint64 id) {
        const auto linhas = db->select("SELECT ID_GTA, SEXO, DESCLASSIFICADO, IDADE_MESES FROM ZERVA_PEC.DIA WHERE ID_DIA = :A",
                                       {{"A", id}});
        if (linhas.isEmpty())
            return QStringLiteral("none");
        EXPECT_TRUE(linhas[0][3].isNull()) << "this clerk's age was written";
        return QStringLiteral("%1|%2|%3").arg(linhas[0][0].toString(), linhas[0][1].toString(), linhas[0][2].toString());
    };
    data::Database outro(QStringLiteral("Outro_Balconista"));
    outro.attach(suite->another().connectionName());
    QStringList erros;
    const ErrorHandler anterior = setErrorHandler([&](const ErrorEvent &e) { erros << e.message; });
    ScriptedMessages boxes;
    naPaginaDia(boxes, 801, [&] {
        qint64 k = 0;
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.what);
            ++k;
            const qint64 tocado = 10 * k + 1;
            const qint64 outroDia = 10 * k + 2;
            outro.execute(QString::fromLatin1(c.outro), {{"A", tocado}});

            ASSERT_TRUE(qdia().locate("ID_DIA", outroDia));
            qdia().edit();
            poeDia("IDADE_MESES", 12);
            ASSERT_NO_THROW(qdia().post());
            EXPECT_EQ(db->selectValue("SELECT IDADE_MESES FROM ZERVA_PEC.DIA WHERE ID_DIA = :B", {{"B", outroDia}}).toInt(),
                      12);

            const QString recusa = kAlteradoPorOutro.arg(numero(tocado));
            ASSERT_TRUE(qdia().locate("ID_DIA", tocado));
            if (c.naEntrada) {
                boxes.expectModal(kEntrada, [&](QDialog *d) {
                    poeDia("IDADE_MESES", 24);
                    entrada->B_Grava->click();
                    EXPECT_TRUE(d->isVisible()) << "the clerk is told, the form stays";
                    EXPECT_EQ(qdia().state(), DataSetState::Edit);
                    EXPECT_EQ(valorDia("IDADE_MESES").toInt(), 24);
                    saiSemGravar(boxes, d);
                });
                editor().ui->B_AlteraDIA->click();
                EXPECT_EQ(erros, QStringList{recusa});
                EXPECT_FALSE(qdia().updatesPending()) << "left without saving";
            } else {
                qdia().edit();
                poeDia("IDADE_MESES", 24);
                try {
                    qdia().post();
                    ADD_FAILURE() << "written over the other clerk's change";
                } catch (const ERowChanged &e) {
                    EXPECT_EQ(e.message(), recusa);
                }
                EXPECT_TRUE(qdia().updatesPending()) << "the change stays pending";
                EXPECT_EQ(valorDia("IDADE_MESES").toInt(), 24);
            }
            erros.clear();
            EXPECT_EQ(guardado(tocado), QString::fromLatin1(c.depois));
            EXPECT_FALSE(db->inTransaction());
            editor().paginaDia->AbreDias();
        }
    });
    setErrorHandler(anterior);
}

// The other clerk closes a GTA on a connection of its own, in its own thread, when the test
// says so (fecha), storing what the closing procedure stores, and says when it is stored
// (fechou).
class OutroFechaGta : public QThread {
public:
    OutroFechaGta(QString url, qint64 idGta) : m_url(std::move(url)), m_idGta(idGta) {}
    ~OutroFechaGta() override
    {
        fecha();   // a test that stopped early must not leave the thread waiting
        wait();
    }
    void fecha() { m_fecha.release(); }
    QSemaphore fechou;
    QString erro;   // read after wait()

protected:
    void run() override
    {
        const QString nome = QStringLiteral("outro_fecha_gta");
        {
            QSqlDatabase con = data::openQtConnection(m_url, nome);
            QSqlQuery q(con);
            const bool pg = test::usingPostgres();
            // On SQLite a closing that meets this clerk's write transaction waits for its end.
            if (!pg && !q.exec(QStringLiteral("PRAGMA busy_timeout=60000")))
                erro = q.lastError().text();
            if (m_fecha.tryAcquire(1, 60000)) {
                q.prepare(QStringLiteral("UPDATE %1 SET FECHADO = 1, USUARIO_FECHAMENTO = 'OUTRO' WHERE ID_GTA = ?")
                              .arg(pg ? QStringLiteral("zerva_pec.gta") : QStringLiteral("ZERVA_PEC__GTA")));
                q.addBindValue(m_idGta);
                if (!q.exec() && erro.isEmpty())
                    erro = q.lastError().text();
            } else if (erro.isEmpty()) {
                erro = QStringLiteral("never told to close");
            }
            fechou.release();
            q.finish();
        }
        QSqlDatabase::removeDatabase(nome);
    }

private:
    QString m_url;
    qint64 m_idGta;
    QSemaphore m_fecha;
};

// Another clerk closes the GTA while this clerk types a DIA into it: before this clerk
// saves, or inside the save once its checks have passed. The GTA's closed mark is read
// again, locked, in the transaction that writes the DIA: a closing stored first refuses the
// DIA with a message (on SQLite the save holds the write lock from its start, so a closing
// begun inside it waits and finds the DIA stored); a DIA never lands in a GTA after its
// closing.
TEST_F(DiaListFixture, AGtaClosedByAnotherClerkTakesNoDiaTypedAfterTheClosing)
{
    struct Caso { const char *what; bool dentroDaGravacao; };
    const Caso casos[] = {
        {"closed before the save", false},
        {"closed inside the save, after its checks", true},
    };
    const Recebimento r = recebimento(1);
    qint64 id = 800;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.what);
        gta(++id, r);
        const QString numero = QStringLiteral("910000000%1").arg(id, 5, 10, QLatin1Char('0'));
        QStringList erros;
        const ErrorHandler anterior = setErrorHandler([&](const ErrorEvent &e) { erros << e.message; });
        ScriptedMessages boxes;
        bool guardado = false;
        naPaginaDia(boxes, id, [&] {
            boxes.expectModal(kEntrada, [&](QDialog *d) {
                poeDia("NUMERO_DIA", numero);
                OutroFechaGta outro(suite->tdb().url(), id);
                outro.start();
                const data::Query::Event escreve = qdia().afterPost;
                if (c.dentroDaGravacao) {
                    qdia().afterPost = [&](data::Query &q) {
                        outro.fecha();
                        // PostgreSQL: nothing of the GTA is locked yet, so the closing is
                        // stored now; SQLite: it waits for this save to end.
                        if (test::usingPostgres() && !outro.fechou.tryAcquire(1, 60000))
                            ADD_FAILURE() << "the closing never ended";
                        escreve(q);
                    };
                } else {
                    outro.fecha();
                    ASSERT_TRUE(outro.fechou.tryAcquire(1, 60000));
                }
                entrada->B_Grava->click();
                qdia().afterPost = escreve;
                outro.wait();
                EXPECT_TRUE(outro.erro.isEmpty()) << outro.erro.toStdString();
                guardado = !d->isVisible();
                if (guardado)
                    return;
                EXPECT_EQ(qdia().state(), DataSetState::Edit);
                EXPECT_EQ(valorDia("NUMERO_DIA").toString(), numero) << "the typed number stays";
                saiSemGravar(boxes, d);
            });
            editor().ui->B_Adiciona->click();
        });
        setErrorHandler(anterior);
        const bool antesDoFechamento = c.dentroDaGravacao && !test::usingPostgres();
        EXPECT_EQ(guardado, antesDoFechamento);
        EXPECT_EQ(diasDaGta(id), antesDoFechamento ? 1 : 0);
        EXPECT_EQ(erros, antesDoFechamento ? QStringList() : QStringList{kFechadaPorOutro});
        EXPECT_EQ(gtaValor(id, "FECHADO").toInt(), 1);
    }
}

// A DIA changed in the list is written when its row is posted, as the grid posts it. A
// failure at any statement of that write stores nothing of it and keeps the change in the
// list, pending; the clerk's next post of the row stores it once.
TEST_F(DiaListFixture, AFailureAtAnyStatementOfAListWriteStoresNothingAndKeepsTheChange)
{
    const Recebimento r = recebimento(1);
    gta(801, r);
    diaGravado(1, 801, "55000000000001");
    const auto idade = [&] { return db->selectValue("SELECT IDADE_MESES FROM ZERVA_PEC.DIA WHERE ID_DIA = 1"); };
    ScriptedMessages boxes;
    naPaginaDia(boxes, 801, [&] {
        ASSERT_TRUE(qdia().locate("ID_DIA", 1));
        const auto altera = [&](int meses) {
            qdia().edit();
            poeDia("IDADE_MESES", meses);
            qdia().post();
        };
        const int statements = test::faults::countStatements([&] { altera(10); });
        EXPECT_EQ(idade().toInt(), 10);
        test::faults::sweep(statements, [&](int nth) {
            const int meses = 10 + nth;
            EXPECT_TRUE(test::faults::failingAt(nth, [&] {
                try {
                    altera(meses);
                    ADD_FAILURE() << "the failure did not reach the clerk";
                } catch (const EDatabaseError &e) {
                    EXPECT_TRUE(test::faults::namesInjectedFailure(e.message(), nth)) << e.message().toStdString();
                }
            }));
            EXPECT_EQ(idade().toInt(), meses - 1) << "stored after a failure";
            EXPECT_EQ(valorDia("IDADE_MESES").toInt(), meses) << "the change stays in the list";
            EXPECT_TRUE(qdia().updatesPending());
            EXPECT_FALSE(db->inTransaction());
            // The clerk posts the row again.
            qdia().edit();
            ASSERT_NO_THROW(qdia().post());
            EXPECT_EQ(idade().toInt(), meses);
            EXPECT_FALSE(qdia().updatesPending());
        });
        EXPECT_EQ(diasDaGta(801), 1);
    });
}

} // namespace
