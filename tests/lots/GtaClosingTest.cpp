// Closing and reopening a GTA from its editor, opened by the real browser: pending changes
// saved first, the three closing columns set and cleared, the read-only editor with
// "&Reabrir", and answers of No that change nothing.
#include <QScopeGuard>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "tests/lots/LotsFixture.h"
#include "tests/support/FaultSweep.h"
#include "lots/Features.h"
#include "db/U_ZERVA.h"
#include "suite/SuiteRoutines.h"
#include "platform/ui/Guard.h"
#include "platform/ui/data/DbEdit.h"
#include "ui_U_LotesRastreadosD7Detalhe.h"

using namespace zerva;
using namespace zerva::ui;
using namespace zerva::test::dia;
using zerva::data::DataSetState;
using zerva::test::ScriptedMessages;

namespace {

// These texts must match the editor's questions and refusal word for word, since the scripted
// boxes are matched on their text.
const QString kFechar = QStringLiteral("Deseja Fechar a GTA?");
const QString kReabrir = QStringLiteral("Deseja Reabrir a GTA?");
const QString kAlteradaPorOutro = QString::fromUtf8(
    "Esta GTA foi alterada por outro usuário depois que você a abriu. Nada foi gravado: saia da GTA, abra-a "
    "novamente e refaça a alteração.");

// Adds helpers on the current record of the browser's dataset and one check of every editor
// control against whether the GTA is editable.
class GtaClosingFixture : public DiaFixture {
protected:
    QVariant valor(const char *campo) { return mt().fieldByName(QString::fromLatin1(campo)).value(); }
    void poe(const char *campo, const QVariant &v) { mt().fieldByName(QString::fromLatin1(campo)).setValue(v); }
    // For sim true the GTA is open and every edit control must be usable; for false all must be
    // locked.
    void editavel(bool sim)
    {
        TF_LotesRastreadosD7Detalhe &e = editor();
        EXPECT_EQ(e.ui->DBEdit1->isReadOnly(), !sim);
        EXPECT_EQ(e.ui->DBEdit3->isReadOnly(), !sim);
        EXPECT_EQ(e.ui->b_Nota->isEnabled(), sim);
        // The buttons of features not built yet stay disabled on an open GTA too.
        namespace features = lots::features;
        // Each button is paired with whether its feature is built; B_Adiciona always counts as
        // built.
        const std::pair<QToolButton *, bool> botoes[] = {
            {e.ui->B_Adiciona, true},
            {e.ui->b_tranferir, features::kTransferenciaDia},
            {e.ui->b_Desclassifica, features::kDesclassificacaoLote},
            {e.ui->B_ImportarPreSumario, features::kImportacaoPreSumario},
        };
        for (const auto &[b, feito] : botoes)
            EXPECT_EQ(b->isEnabled(), sim && feito) << b->objectName().toStdString();
        EXPECT_EQ(e.ui->cxGrid3->editable(), sim);
        // The close button stays enabled in both states because it both closes and reopens.
        EXPECT_TRUE(e.ui->btnFechar->isEnabled());
    }
};

TEST_F(GtaClosingFixture, ClosingSavesPendingChangesFirstThenMarksTheGtaAndReopeningClearsTheMarks)
{
    const Recebimento r = recebimento(1);
    // GTA 801 with one recorded DIA, so the DIA list can be checked after closing.
    gta(801, r);
    diaGravado(1, 801, "10000000000001");
    ScriptedMessages boxes;
    abre();
    ASSERT_TRUE(vaiPara(801));
    // The database user is read once to compare with USUARIO_FECHAMENTO.
    const QString usuario = zerva::db::UsuarioBanco();
    // The callback drives the editor while it is shown modally by AlteraRegistro below.
    boxes.expectModal(kEditor, [&](QDialog *d) {
        TF_LotesRastreadosD7Detalhe &e = editor();
        EXPECT_EQ(e.ui->btnFechar->text(), "&Fechar");
        EXPECT_EQ(e.ui->btnFechar->toolTip(), "Fechar / Reabrir GTA");
        // An unsaved change, which closing must store before the closing procedure runs.
        poe("NUMERO_GTA", 4242);
        boxes.expect(mtConfirmation, kFechar, mbYesNo, mrYes);
        // Server times read before and after the click bracket DATA_FECHAMENTO, with one second of
        // slack on either side.
        const QDateTime antes = zerva::db::DataServidor();
        e.ui->btnFechar->click();
        const QDateTime depois = zerva::db::DataServidor();
        EXPECT_EQ(gtaValor(801, "NUMERO_GTA").toInt(), 4242) << "the change was saved before closing";
        EXPECT_EQ(valor("FECHADO").toInt(), 1);
        const QDateTime fechamento = mt().fieldByName("DATA_FECHAMENTO").asDateTime();
        EXPECT_GE(fechamento, antes.addSecs(-1));
        EXPECT_LE(fechamento, depois.addSecs(1));
        EXPECT_EQ(valor("USUARIO_FECHAMENTO").toString(), usuario);
        // The record stays in Edit after closing, so leaving the editor asks whether to save.
        EXPECT_EQ(mt().state(), DataSetState::Edit);
        EXPECT_EQ(e.ui->btnFechar->text(), "&Reabrir");
        editavel(false);
        EXPECT_TRUE(e.paginaDia->Q_Dia->active()) << "the DIA list was read again";
        EXPECT_EQ(e.paginaDia->Q_Dia->recordCount(), 1);
        boxes.expect(mtConfirmation, kGravar, mbYesNoCancel, mrYes);
        // Yes to the save question stores the closing marks.
        e.B_Sair->click();
        EXPECT_FALSE(d->isVisible());
    });
    editor().AlteraRegistro(mt());
    EXPECT_EQ(gtaValor(801, "FECHADO").toInt(), 1);
    EXPECT_EQ(gtaValor(801, "USUARIO_FECHAMENTO").toString(), usuario);
    EXPECT_FALSE(gtaValor(801, "DATA_FECHAMENTO").isNull());

    // Stored closed: the editor opens read-only with "&Reabrir"; reopening makes it
    // editable at once.
    ASSERT_TRUE(vaiPara(801));
    boxes.expectModal(kEditor, [&](QDialog *d) {
        TF_LotesRastreadosD7Detalhe &e = editor();
        EXPECT_EQ(e.ui->btnFechar->text(), "&Reabrir");
        // A GTA stored closed opens with every control locked.
        editavel(false);
        boxes.expect(mtConfirmation, kReabrir, mbYesNo, mrYes);
        e.ui->btnFechar->click();
        // Reopening clears all three closing columns on the record at once.
        EXPECT_EQ(valor("FECHADO").toInt(), 0);
        EXPECT_TRUE(valor("DATA_FECHAMENTO").isNull());
        EXPECT_TRUE(valor("USUARIO_FECHAMENTO").isNull());
        EXPECT_EQ(e.ui->btnFechar->text(), "&Fechar");
        // After reopening, the controls are usable without leaving the editor.
        editavel(true);
        boxes.expect(mtConfirmation, kGravar, mbYesNoCancel, mrYes);
        e.B_Sair->click();
        EXPECT_FALSE(d->isVisible());
    });
    editor().AlteraRegistro(mt());
    EXPECT_EQ(gtaValor(801, "FECHADO").toInt(), 0);
    EXPECT_TRUE(gtaValor(801, "DATA_FECHAMENTO").isNull());
    EXPECT_TRUE(gtaValor(801, "USUARIO_FECHAMENTO").isNull());
}

TEST_F(GtaClosingFixture, AnsweringNoChangesNothing)
{
    struct Caso { const char *what; int fechado; const char *legenda; QString pergunta; };
    // One case for each caption of the button; No must leave the GTA as it was stored.
    const Caso casos[] = {
        {"open GTA", 0, "&Fechar", kFechar},
        {"closed GTA", 1, "&Reabrir", kReabrir},
    };
    const Recebimento r = recebimento(1);
    qint64 id = 800;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.what);
        // Each case makes a new GTA, 801 and then 802, stored open or closed as the case asks.
        gta(++id, r, 10, c.fechado);
        ScriptedMessages boxes;
        abre();
        ASSERT_TRUE(vaiPara(id));
        boxes.expectModal(kEditor, [&](QDialog *d) {
            TF_LotesRastreadosD7Detalhe &e = editor();
            boxes.expect(mtConfirmation, c.pergunta, mbYesNo, mrNo);
            e.ui->btnFechar->click();
            EXPECT_EQ(e.ui->btnFechar->text(), QString::fromLatin1(c.legenda));
            EXPECT_EQ(valor("FECHADO").toInt(), c.fechado);
            EXPECT_TRUE(valor("DATA_FECHAMENTO").isNull());
            editavel(c.fechado == 0);
            // With nothing changed, leaving asks no question and the editor closes.
            e.B_Sair->click();
            EXPECT_FALSE(d->isVisible()) << "nothing to save";
        });
        editor().AlteraRegistro(mt());
        // The stored row keeps its FECHADO and has no closing date or user.
        EXPECT_EQ(gtaValor(id, "FECHADO").toInt(), c.fechado);
        EXPECT_TRUE(gtaValor(id, "DATA_FECHAMENTO").isNull());
        EXPECT_TRUE(gtaValor(id, "USUARIO_FECHAMENTO").isNull());
    }
}

TEST_F(GtaClosingFixture, ARefusedSaveStopsTheClosingBeforeTheQuestion)
{
    const Recebimento r = recebimento(1);
    gta(801, r);
    ScriptedMessages boxes;
    abre();
    ASSERT_TRUE(vaiPara(801));
    boxes.expectModal(kEditor, [&](QDialog *d) {
        TF_LotesRastreadosD7Detalhe &e = editor();
        // Five males make the sum of males and females differ from the total received, so the save
        // before closing fails.
        poe("TOTAL_MACHO", 5);
        // Only the information box is scripted; the closing question must not be asked after the
        // failed save.
        boxes.expect(mtInformation,
                     QString::fromUtf8("A somatória da quantidade de Machos e Fêmeas está diferente do Total Recebido! "),
                     mbOK, mrOk);
        e.ui->btnFechar->click();
        EXPECT_EQ(e.ui->btnFechar->text(), "&Fechar");
        EXPECT_EQ(valor("FECHADO").toInt(), 0);
        // Still in Edit with the change, so leaving asks to save, and No discards it.
        EXPECT_EQ(mt().state(), DataSetState::Edit);
        boxes.expect(mtConfirmation, kGravar, mbYesNoCancel, mrNo);
        e.B_Sair->click();
        EXPECT_FALSE(d->isVisible());
    });
    editor().AlteraRegistro(mt());
    EXPECT_EQ(gtaValor(801, "FECHADO").toInt(), 0);
}

TEST_F(GtaClosingFixture, AProcedureThatRefusesLeavesTheColumnsTheCaptionAndTheEditorAsTheyWere)
{
    const Recebimento r = recebimento(1);
    // GTA 801 is stored closed, so the button offers to reopen it.
    gta(801, r, 10, 1);
    ScriptedMessages boxes;
    QStringList erros;
    // Errors are collected instead of shown; the previous handler is put back after the editor
    // closes.
    const ErrorHandler anterior = setErrorHandler([&](const ErrorEvent &e) { erros << e.message; });
    abre();
    ASSERT_TRUE(vaiPara(801));
    boxes.expectModal(kEditor, [&](QDialog *d) {
        TF_LotesRastreadosD7Detalhe &e = editor();
        ASSERT_EQ(e.ui->btnFechar->text(), "&Reabrir");
        // Another clerk reopened it meanwhile: the procedure refuses.
        db->execute("UPDATE ZERVA_PEC.GTA SET FECHADO = 0 WHERE ID_GTA = 801");
        boxes.expect(mtConfirmation, kReabrir, mbYesNo, mrYes);
        e.ui->btnFechar->click();
        ASSERT_EQ(erros.size(), 1);
        // The procedure's refusal text is contained in the engine's error message.
        EXPECT_TRUE(erros.first().contains(QString::fromUtf8(suite::kGtaNaoFechada))) << erros.first().toStdString();
        EXPECT_EQ(e.ui->btnFechar->text(), "&Reabrir");
        EXPECT_EQ(valor("FECHADO").toInt(), 1);
        editavel(false);
        // Nothing changed, so leaving asks no question.
        e.B_Sair->click();
        EXPECT_FALSE(d->isVisible());
    });
    editor().AlteraRegistro(mt());
    setErrorHandler(anterior);
}

// Another clerk closes the GTA on a connection of their own while this clerk's editor still
// shows it open. Whatever this clerk does next, the GTA stays closed with the other clerk's
// marks: a save of a change, or a closing with a change pending, is refused as a save over
// another clerk's change; a closing without one is refused by the procedure.
TEST_F(GtaClosingFixture, AGtaAnotherClerkClosedIsNotReopenedByAStaleEditor)
{
    // Each case is one thing this clerk does after the other clerk closed the GTA.
    struct Caso {
        const char *what;
        bool altera;       // this clerk changes the GTA's number first
        bool fecha;        // then closes, else saves
        QString recusa;    // the error the clerk sees
        bool procedimento; // told by the procedure (its text within the engine's error)
    };
    const Caso casos[] = {
        {"a change saved", true, false, kAlteradaPorOutro, false},
        {"a change pending, then closed", true, true, kAlteradaPorOutro, false},
        {"closed without a change", false, true, QString::fromUtf8(suite::kGtaJaFechada), true},
    };
    const Recebimento r = recebimento(1);
    // A second database object on the suite's other connection commits the closing apart from this
    // clerk's session.
    data::Database outro(QStringLiteral("Outro_Balconista"));
    outro.attach(suite->another().connectionName());
    qint64 id = 800;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.what);
        gta(++id, r);
        ScriptedMessages boxes;
        QStringList erros;
        const ErrorHandler anterior = setErrorHandler([&](const ErrorEvent &e) { erros << e.message; });
        abre();
        ASSERT_TRUE(vaiPara(id));
        boxes.expectModal(kEditor, [&](QDialog *d) {
            TF_LotesRastreadosD7Detalhe &e = editor();
            // The other clerk closes the GTA after this clerk's editor has read it open.
            outro.execute("BEGIN ZERVA_PEC.PKG_GTA.FECHAR_GTA(:ID); END;", {{"ID", id}});
            if (c.altera)
                poe("NUMERO_GTA", 4242);
            if (c.fecha) {
                // With a change pending, the save is refused before the question, so the question
                // is scripted only when there is no change.
                if (!c.altera)
                    boxes.expect(mtConfirmation, kFechar, mbYesNo, mrYes);
                e.ui->btnFechar->click();
                // Either refusal leaves the button as it was.
                EXPECT_EQ(e.ui->btnFechar->text(), "&Fechar");
            } else {
                e.B_Grava->click();
                EXPECT_TRUE(d->isVisible()) << "the clerk is told, the editor stays";
            }
            ASSERT_EQ(erros.size(), 1);
            // An error from the procedure carries the refusal text within the engine's message;
            // the save refusal must match exactly.
            if (c.procedimento)
                EXPECT_TRUE(erros.first().contains(c.recusa)) << erros.first().toStdString();
            else
                EXPECT_EQ(erros.first(), c.recusa);
            EXPECT_EQ(valor("FECHADO").toInt(), 0) << "the editor still shows what it read";
            // A pending change makes leaving ask to save; No discards it.
            if (c.altera)
                boxes.expect(mtConfirmation, kGravar, mbYesNoCancel, mrNo);
            e.B_Sair->click();
            EXPECT_FALSE(d->isVisible());
        });
        editor().AlteraRegistro(mt());
        setErrorHandler(anterior);
        // The stored row keeps the other clerk's closing marks and its number of 100000 plus the
        // key.
        EXPECT_EQ(gtaValor(id, "FECHADO").toInt(), 1);
        EXPECT_FALSE(gtaValor(id, "DATA_FECHAMENTO").isNull());
        EXPECT_FALSE(gtaValor(id, "USUARIO_FECHAMENTO").isNull());
        EXPECT_EQ(gtaValor(id, "NUMERO_GTA").toInt(), 100000 + id);
    }
}

// Closing commits step by step (the pending change's save, then the procedure), as does
// reopening (the procedure). A failure at any statement of the click leaves exactly the
// steps before it stored and the editor open with the message and the clerk's change; a
// click again finishes the job once, and leaving with Yes stores the marks.
TEST_F(GtaClosingFixture, AFailureAtAnyStatementLeavesTheStepsBeforeItAndAClickAgainFinishes)
{
    const Recebimento r = recebimento(1);
    for (const bool fechar : {true, false}) {
        SCOPED_TRACE(fechar ? "closing" : "reopening");
        // Separate key ranges for closing and reopening, and a new GTA per run, keep the runs from
        // sharing rows.
        qint64 id = fechar ? 900 : 1900;
        const QString pergunta = fechar ? kFechar : kReabrir;
        // The caption the button must show once the job is done.
        const char *depois = fechar ? "&Reabrir" : "&Fechar";
        // The steps stored after a failure: the change saved, the procedure's work.
        struct Passos {
            bool numero = false;
            bool procedimento = false;
        };
        // With nth 0 the click is run cleanly and its statements counted; with nth above 0 the nth
        // statement fails, the stored steps are recorded in passos, and the job is finished with a
        // second click when needed.
        const auto clica = [&](int nth, Passos *passos) {
            gta(++id, r, 10, fechar ? 0 : 1);
            int statements = 0;
            ScriptedMessages boxes;
            QStringList erros;
            const ErrorHandler anterior = setErrorHandler([&](const ErrorEvent &e) { erros << e.message; });
            const auto restaura = qScopeGuard([&] { setErrorHandler(anterior); });
            abre();
            EXPECT_TRUE(vaiPara(id));
            boxes.expectModal(kEditor, [&](QDialog *d) {
                TF_LotesRastreadosD7Detalhe &e = editor();
                // A closed GTA takes no change.
                if (fechar)
                    poe("NUMERO_GTA", 4242);
                boxes.expect(mtConfirmation, pergunta, mbYesNo, mrYes);
                if (nth == 0) {
                    statements = test::faults::countStatements([&] { e.ui->btnFechar->click(); });
                } else {
                    EXPECT_TRUE(test::faults::failingAt(nth, [&] { e.ui->btnFechar->click(); }));
                    ASSERT_EQ(erros.size(), 1);
                    // The one error reported must name the failure injected at that statement.
                    EXPECT_TRUE(test::faults::namesInjectedFailure(erros.first(), nth)) << erros.first().toStdString();
                    ASSERT_TRUE(d->isVisible());
                    if (fechar) {
                        EXPECT_EQ(valor("NUMERO_GTA").toInt(), 4242) << "the clerk's change stays";
                    }
                    // The stored row, not the editor, tells which steps committed before the
                    // failure.
                    passos->numero = gtaValor(id, "NUMERO_GTA").toInt() == 4242;
                    passos->procedimento = gtaValor(id, "FECHADO").toInt() == (fechar ? 1 : 0);
                    // A caption not yet flipped means the procedure's work did not reach the
                    // editor, so the click is repeated.
                    if (e.ui->btnFechar->text() != QLatin1String(depois)) {
                        // The click again, with the switch off; a failed save before the
                        // question left it unasked.
                        if (boxes.boxTexts().count(pergunta) == 1)
                            boxes.expect(mtConfirmation, pergunta, mbYesNo, mrYes);
                        e.ui->btnFechar->click();
                        // The second click must add no error.
                        EXPECT_EQ(erros.size(), 1) << erros.last().toStdString();
                    }
                }
                // Whether the job finished at the first click or the second, the editor must end
                // in the same state.
                EXPECT_EQ(e.ui->btnFechar->text(), depois);
                EXPECT_EQ(valor("FECHADO").toInt(), fechar ? 1 : 0);
                editavel(!fechar);
                boxes.expect(mtConfirmation, kGravar, mbYesNoCancel, mrYes);
                e.B_Sair->click();
                EXPECT_FALSE(d->isVisible());
            });
            editor().AlteraRegistro(mt());
            EXPECT_EQ(gtaValor(id, "FECHADO").toInt(), fechar ? 1 : 0);
            EXPECT_EQ(gtaValor(id, "DATA_FECHAMENTO").isNull(), !fechar);
            EXPECT_EQ(gtaValor(id, "USUARIO_FECHAMENTO").isNull(), !fechar);
            EXPECT_EQ(gtaValor(id, "NUMERO_GTA").toInt(), fechar ? 4242 : 100000 + id);
            // The browser is destroyed so the next run opens a new one.
            window.reset();
            return statements;
        };
        // The clean run gives the statement count that the fault sweep uses.
        const int statements = clica(0, nullptr);
        std::vector<Passos> guardados;
        test::faults::sweep(statements, [&](int nth) {
            Passos p;
            clica(nth, &p);
            guardados.push_back(p);
        });
        // Step by step: once a step is stored, every later failure finds it stored; the
        // change is saved before the procedure runs.
        ASSERT_FALSE(guardados.empty());
        // The steps stored grow with the failing position: a step found stored at one position is
        // stored at every later one.
        for (size_t i = 1; i < guardados.size(); ++i) {
            EXPECT_LE(guardados[i - 1].numero, guardados[i].numero) << i;
            EXPECT_LE(guardados[i - 1].procedimento, guardados[i].procedimento) << i;
        }
        for (const Passos &p : guardados)
            EXPECT_TRUE(!p.procedimento || p.numero || !fechar);
        // A failure at the first statement leaves nothing of the procedure stored.
        EXPECT_FALSE(guardados.front().procedimento);
    }
}

} // namespace
