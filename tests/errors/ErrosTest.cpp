/*
 * Tests the error dialog TF_Erro and the inconsistency pass ProcessarContabilizacaoInconsistencia
 * against the suite database. The fixture seeds one translated message and inserts pending
 * postings for the connected user; TearDown deletes the pass's global window. Each test scripts
 * the modal windows with ScriptedMessages, whose callbacks run inside the modal loop, and then
 * checks the recorded answers. The pass records the user's pending postings into
 * inconsistencia_contabilizacao, lists them in a modal window, and clears both tables. The tests
 * check the row counts after plain runs, nested runs, a failing window, a failing recording, and
 * an injected failure at each statement of the pass.
 */
#include <QAbstractItemModel>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "tests/support/DataBaseFixture.h"
#include "tests/support/FaultSweep.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/PdfText.h"
#include "platform/data/Database.h"
#include "platform/data/Errors.h"
#include "platform/data/DatasetModel.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "errors/U_Erro.h"
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/ui/Guard.h"
#include "platform/ui/data/DataGrid.h"
#include "platform/ui/MessageDlg.h"

using namespace zerva;
using namespace zerva::ui;
using zerva::test::pressKey;
using zerva::test::ScriptedMessages;
using zerva::test::DataBaseFixture;

namespace {

// The suite database behind the module's connection "Data_Base".
class ErrosFixture : public DataBaseFixture {
protected:
    // Seeds message 900. Tests whose technical text starts with "ORA-20901" expect its clerk text,
    // "Não foi possível gravar o lote.", in the dialog.
    void SetUp() override
    {
        DataBaseFixture::SetUp();
        db->execute("insert into zerva.mensagem_erro (id_mensagem_erro, texto_tecnico, mensagem, prioridade) "
                    "values (900, :T, :M, 1)",
                    {{"T", "ORA-20901"}, {"M", QString::fromUtf8("Não foi possível gravar o lote.")}});
    }
    // F_ProcessarContabilizacaoInconsistencia is a global pointer. Deleting it and setting it to
    // null keeps a window left over by a failing test out of the next test, whose checks expect it
    // to be null.
    void TearDown() override
    {
        delete F_ProcessarContabilizacaoInconsistencia;
        F_ProcessarContabilizacaoInconsistencia = nullptr;
        DataBaseFixture::TearDown();
    }

    // What a failed on-line posting leaves for the connected user.
    void pendente(const QString &chave, const QString &especie, int dia)
    {
        // Every row is for USER and company 7, at midnight on day dia of March 2026, with document
        // "NF " plus the key. The error text is 27 characters repeated 20 times (540) followed by
        // the key. That makes it longer than the 250-character Descrição column, and it ends with
        // the key, which the print check looks for.
        db->execute("insert into zerva_fis.inconsistencia_contabil_pendente "
                    "(usuario, codigo_empresa, data, chave, especie, documento, descricao_erro) "
                    "values (USER, 7, :D, :C, :E, :DOC, :ERRO)",
                    {{"D", QDateTime(QDate(2026, 3, dia), QTime(0, 0))},
                     {"C", chave},
                     {"E", especie},
                     {"DOC", "NF " + chave},
                     {"ERRO", QString("Conta contábil inexistente ").repeated(20) + chave}});
    }
    // The table name is concatenated into the SQL, so call this only with the two constants below.
    qint64 contar(const QString &table)
    {
        return db->selectValue("select count(*) from " + table).toLongLong();
    }
};

const QString kPendente = QStringLiteral("zerva_fis.inconsistencia_contabil_pendente");
const QString kInconsistencia = QStringLiteral("zerva_fis.inconsistencia_contabilizacao");

// Sees the error dialog inside its modal loop: memo text and whether it is still up.
ScriptedMessageService::ModalAction lerDialogo(TF_Erro &dlg, QString *shown)
{
    // Captures the dialog by reference and shown as a pointer, so both must outlive the modal
    // call. Enter on the memo closes the dialog, so it must be hidden by the time the callback
    // returns.
    return [&dlg, shown](QDialog *) {
        *shown = dlg.Memo1->toPlainText();
        // Enter on the memo is "Fechar".
        EXPECT_TRUE(pressKey(dlg.Memo1, Qt::Key_Return));
        EXPECT_FALSE(dlg.isVisible());
    };
}

// A technical text found in the table shows its translation. A text that is not found is shown as
// it is. In both cases mensagemTecnica() keeps the original technical text.
TEST_F(ErrosFixture, ShowsTheDatabasesTextOrElseTheTechnicalOne)
{
    struct Case { const char *technical; const char *shown; };
    const Case cases[] = {
        {"ORA-20901: falha ao gravar ZERVA_PEC.GTA", "Não foi possível gravar o lote."},
        {"Erro sem tradução: coluna XYZ", "Erro sem tradução: coluna XYZ"},
    };
    // One dialog serves both cases. The second case checks that the memo and mensagemTecnica() are
    // replaced, not carried over.
    TF_Erro dlg;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.technical);
        // A fresh ScriptedMessages for each case, so records() holds only this case's window.
        ScriptedMessages boxes;
        QString shown;
        boxes.expectModal("TF_Erro", lerDialogo(dlg, &shown), mrCancel);
        dlg.Translate(nullptr, QString::fromUtf8(c.technical));
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        EXPECT_EQ(dlg.mensagemTecnica(), QString::fromUtf8(c.technical));
        ASSERT_EQ(boxes.records().size(), 1);
        // The recorded answer is the one the dialog actually closed with, mrOk from Enter. It is
        // not the mrCancel passed to expectModal.
        EXPECT_EQ(boxes.records().first().answer, mrOk) << "Enter closes with OK";
    }
}

TEST_F(ErrosFixture, TwoErrorsInARowCopyOnlyTheSecond)
{
    TF_Erro dlg;
    ScriptedMessages boxes;
    // The first dialog is closed with SpeedButton1 without copying anything, so the clipboard
    // check below can only see the second error.
    boxes.expectModal("TF_Erro", [&](QDialog *) { dlg.SpeedButton1->click(); });
    dlg.Translate(nullptr, "ORA-20901: primeira falha");

    QString copied;
    boxes.expectModal("TF_Erro", [&](QDialog *) {
        EXPECT_EQ(dlg.Memo1->toPlainText(), "segunda falha");
        dlg.Copiarinformaestcnicas1->trigger();
        copied = QGuiApplication::clipboard()->text();
        dlg.SpeedButton1->click();
    });
    dlg.Translate(nullptr, "segunda falha");

#ifdef Q_OS_WIN
    // The copied block uses the platform's line break, so the expected text has to be built the
    // same way.
    const QString eol = "\r\n";
#else
    const QString eol = "\n";
#endif
    const QString expected = QString::fromUtf8("****** Mensagem Exibida ******") + eol + "segunda falha" + eol + eol
                           + QString::fromUtf8("****** Mensagem Técnica ******") + eol + "segunda falha" + eol;
    EXPECT_EQ(copied, expected);
    // Splitting a text that ends with a line break gives one more, empty, piece. Five lines
    // "A,B,,C,D" plus a final break split into 6 pieces, with piece 2 the blank separator and
    // piece 5 empty.
    const QStringList lines = copied.split(eol);
    ASSERT_EQ(lines.size(), 6) << "five lines, each ended by a line break";
    EXPECT_TRUE(lines[2].isEmpty());
    EXPECT_TRUE(lines[5].isEmpty());
    EXPECT_EQ(boxes.records().size(), 2);
}

TEST_F(ErrosFixture, AFailedLookUpShowsTheTechnicalTextAndThrowsNothing)
{
    TF_Erro dlg;
    ScriptedMessages boxes;
    QString shown;
    boxes.expectModal("TF_Erro", lerDialogo(dlg, &shown));
    // The connection is gone under the module.
    QSqlDatabase qt = suite->db();
    qt.close();
    EXPECT_NO_THROW(dlg.Translate(nullptr, "ORA-20901: falha com a conexão perdida"));
    EXPECT_EQ(shown, "ORA-20901: falha com a conexão perdida");
}

TEST_F(ErrosFixture, GuardedErrorsReachTheDialogAndAbortsDoNot)
{
    TF_Erro dlg;
    // installErrorDialog returns the handler it replaced. It is put back at the end so later tests
    // keep the suite's handler.
    const ErrorHandler previous = installErrorDialog(&dlg);
    ScriptedMessages boxes;
    QString shown;
    boxes.expectModal("TF_Erro", lerDialogo(dlg, &shown));
    guarded([] { throw EDatabaseError("ORA-20901: vindo de um botão"); });
    // Abort's exception is swallowed by guarded without a window, so only the first call is
    // recorded.
    guarded([] { Abort(); });
    EXPECT_EQ(shown, QString::fromUtf8("Não foi possível gravar o lote."));
    EXPECT_EQ(boxes.records().size(), 1);
    setErrorHandler(previous);
}

// A technical text mentioning CTB_ONLINE runs the pass instead of the dialog. The memo and
// technical text stay empty, and after the pass both tables are empty.
TEST_F(ErrosFixture, CtbOnlineRunsThePassInsteadOfTheDialog)
{
    pendente("A1", "NFE", 2);
    TF_Erro dlg;
    ScriptedMessages boxes;
    int rows = -1;
    boxes.expectModal("TF_ProcessarContabilizacaoInconsistencia", [&](QDialog *) {
        rows = F_ProcessarContabilizacaoInconsistencia->cxGrid1->visibleRowCount();
    });
    dlg.Translate(nullptr, "ORA-20999: erro na contabilização CTB_ONLINE (lançamento 12)");
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(dlg.Memo1->toPlainText().isEmpty());
    EXPECT_TRUE(dlg.mensagemTecnica().isEmpty());
    EXPECT_EQ(contar(kPendente), 0);
    EXPECT_EQ(contar(kInconsistencia), 0);
}

TEST_F(ErrosFixture, PassWithoutRowsShowsNoWindowAndClears)
{
    ScriptedMessages boxes;   // any window would fail the test
    pendente("OUTRO", "NFE", 3);
    // pendente always writes USER, so the row is handed to another user afterwards. The pass then
    // finds none of its own rows and creates no window.
    db->execute("update zerva_fis.inconsistencia_contabil_pendente set usuario = 'OUTRO_USUARIO'");
    ProcessarContabilizacaoInconsistencia();
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    EXPECT_TRUE(boxes.records().isEmpty());
    // Another user's pending posting is not this pass's business.
    EXPECT_EQ(contar(kPendente), 1);
    EXPECT_EQ(contar(kInconsistencia), 0);
}

TEST_F(ErrosFixture, PassListsItsOwnRowsThenClears)
{
    // Company 7 matches the codigo_empresa pendente writes. SET_EMPRESA(7) makes it the session's
    // company, whose name the window shows in upper case.
    db->execute("insert into zerva_fis.empresa (codigo_empresa, razao_social) values (7, :R)",
                {{"R", QString::fromUtf8("Frigorífico Boi Gordo")}});
    db->execute("BEGIN ZERVA.PKG_ZERVA.SET_EMPRESA(7); END;");
    // Today is taken from the database, not from this machine, in the format the window and the
    // report use for the period and the emission date.
    const QString hoje = data::formatDateTime("dd/mm/yyyy", db->selectValue("select sysdate from dual").toDateTime());
    // Printing with no printer installed goes to Report.pdf in the documents folder.
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    // The scope guard restores HOME even when an ASSERT leaves the test early.
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", oldHome); });
    QDir(home.path()).mkpath("Documents");
    const QString pdf = QDir(home.path()).filePath("Documents/Report.pdf");

    struct Pass { QStringList chaves; };
    // The second pass finding only C3 shows that the first pass cleared B2 and A1.
    const Pass passes[] = {{{"B2", "A1"}}, {{"C3"}}};
    for (const Pass &p : passes) {
        SCOPED_TRACE(p.chaves.join(",").toStdString());
        // Days are counted down in key order. B2 gets day 10 and A1 day 9, and the single C3 gets
        // day 10.
        int dia = 10;
        for (const QString &c : p.chaves)
            pendente(c, "NFE", dia--);
        ScriptedMessages boxes;
        QStringList seen, headers;
        QString footer, empresa, periodo;
        bool printable = false;
        QStringList printed;
        // Removes the previous pass's PDF, so the pages read below come from this pass's printing.
        QFile::remove(pdf);
        boxes.expectModal("TF_ProcessarContabilizacaoInconsistencia", [&](QDialog *d) {
            auto *w = F_ProcessarContabilizacaoInconsistencia;
            // An ASSERT inside the lambda returns only from the callback. The remaining checks are
            // skipped, but the pass goes on.
            ASSERT_EQ(d, w);
            EXPECT_EQ(w->Q_Inconsistencia->sql(),
                      (QStringList{"select i.*,", "       substr(i.descricao_erro, 1, 250) descricao",
                                   "  from zerva_fis.inconsistencia_contabilizacao i", "order by i.data,",
                                   "         i.especie"}));
            EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Inconsistências Contábeis"));
            ui::DataGrid *g = w->cxGrid1;
            for (int c = 0; c < g->columnCount(); ++c)
                headers << g->column(c).caption;
            for (int r = 0; r < g->visibleRowCount(); ++r)
                seen << g->textAt(r, 2);
            EXPECT_EQ(g->column(0).fieldName, "CODIGO_EMPRESA");
            EXPECT_EQ(g->column(5).fieldName, "DESCRICAO");
            EXPECT_EQ(g->textAt(0, 0), "7");
            // The earliest date is row 0: day 11 minus the number of keys. Two keys give
            // 09/03/2026 (A1), one key gives 10/03/2026 (C3).
            EXPECT_EQ(g->textAt(0, 1), QString("%1/03/2026").arg(11 - int(p.chaves.size()), 2, 10, QChar('0')));
            EXPECT_EQ(g->textAt(0, 5).size(), 250) << "Descrição: first 250 characters";
            EXPECT_TRUE(g->footerVisible());
            // These values are captured inside the modal loop, because the window is deleted
            // before the pass returns. They are checked after the pass.
            footer = g->footerText(0);
            empresa = w->sEmpresaContabil;
            periodo = w->sPeriodoContabil;
            printable = w->B_Imprime->isEnabled();
            EXPECT_EQ(w->B_Imprime->text(), "&Imprime");
            EXPECT_EQ(w->B_Imprime->toolTip(), QString::fromUtf8("Imprimir o relatório"));
            // "&Imprime" prints the report at once on the printer chosen in Qt's dialog: with
            // no printer installed, the file Report.pdf of the documents folder.
            ScriptedMessages printing;
            // A nested ScriptedMessages accepts Qt's print dialog that "&Imprime" opens inside the
            // list's own modal loop.
            printing.expectModal("PrintDialog", [](QDialog *pd) { pd->accept(); });
            w->B_Imprime->click();
            for (const QString &page : zerva::test::pdfPages(pdf))
                printed << zerva::test::pageLines(page);
            // Esc closes the list.
            EXPECT_TRUE(pressKey(w->cxGrid1, Qt::Key_Escape));
        }, mrOk);
        ProcessarContabilizacaoInconsistencia();

        QStringList expected = p.chaves;
        // The rows are sorted by date. The keys were given with falling days, so the list is the
        // reverse of chaves.
        std::reverse(expected.begin(), expected.end());   // ordered by date
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(headers, (QStringList{"Empresa", "Data", "Chave", QString::fromUtf8("Espécie"), "Documento",
                                        QString::fromUtf8("Descrição")}));
        // The footer counts the listed rows: "Total:2" for the first pass, "Total:1" for the
        // second.
        EXPECT_EQ(footer, "Total:" + QString::number(p.chaves.size()));
        EXPECT_EQ(empresa, QString::fromUtf8("FRIGORÍFICO BOI GORDO"));
        EXPECT_EQ(periodo, hoje + " a " + hoje);
        EXPECT_TRUE(printable);
        // At least six lines: title, company, period, column header, first row, and page footer.
        ASSERT_GE(printed.size(), 6);
        EXPECT_EQ(printed[0], QString::fromUtf8("Relação Inconsistências Contabilização"));
        EXPECT_EQ(printed[1], QString::fromUtf8("Empresa: FRIGORÍFICO BOI GORDO"));
        EXPECT_EQ(printed[2], QString::fromUtf8("Período: ") + hoje + " a " + hoje);
        EXPECT_EQ(printed[3], QString::fromUtf8("Empresa Data Chave Espécie Documento Descrição"));
        EXPECT_TRUE(printed[4].startsWith(QString("7 %1/03/2026 %2 NFE NF %2 Conta contábil inexistente")
                                              .arg(11 - int(p.chaves.size()), 2, 10, QChar('0'))
                                              .arg(expected.first())))
            << printed[4].toStdString();
        // The whole error text, wrapped over the lines under its document.
        EXPECT_TRUE(printed.join(' ').contains("inexistente " + expected.last()));
        EXPECT_TRUE(printed.last().startsWith(QString::fromUtf8("Zerva - Sistemas Corporativos - RB Emissão: ") + hoje))
            << printed.last().toStdString();
        // Both passes fit on one page.
        EXPECT_TRUE(printed.last().endsWith("Pag.: 1"));
        ASSERT_EQ(boxes.records().size(), 1);
        // Escape closed the list, so the recorded answer is mrCancel, even though mrOk was passed
        // to expectModal.
        EXPECT_EQ(boxes.records().first().answer, mrCancel);
        EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
        EXPECT_EQ(contar(kPendente), 0);
        EXPECT_EQ(contar(kInconsistencia), 0);
    }
}

TEST_F(ErrosFixture, APassStartedWhileTheWindowShowsLeavesThatWindowWhole)
{
    pendente("A1", "NFE", 2);
    ScriptedMessages boxes;
    int outerRows = -1, innerRows = -1;
    boxes.expectModal("TF_ProcessarContabilizacaoInconsistencia", [&](QDialog *outer) {
        // The cast is sound only because expectModal matched the window's class name.
        auto *w = static_cast<TF_ProcessarContabilizacaoInconsistencia *>(outer);
        pendente("B2", "CTE", 3);
        boxes.expectModal("TF_ProcessarContabilizacaoInconsistencia", [&](QDialog *inner) {
            EXPECT_NE(inner, outer);
            // The inner pass records A1 again, because it is still pending, and adds B2. The table
            // already holds the outer pass's A1, so it lists 1 + 2 = 3 rows.
            innerRows = static_cast<TF_ProcessarContabilizacaoInconsistencia *>(inner)->cxGrid1->visibleRowCount();
        });
        // An error raised inside the window's loop, as a timer of another window would.
        guarded([] { ProcessarContabilizacaoInconsistencia(); });
        // The outer window's grid is not refreshed by the inner pass, so it still shows its own
        // single row.
        outerRows = w->cxGrid1->visibleRowCount();
        EXPECT_TRUE(outer->isVisible());
    });
    ProcessarContabilizacaoInconsistencia();
    // The outer pass has not cleared yet: its row is listed, and its pending posting copied again.
    EXPECT_EQ(innerRows, 3);
    EXPECT_EQ(outerRows, 1);
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    EXPECT_EQ(contar(kPendente), 0);
    EXPECT_EQ(contar(kInconsistencia), 0);
}

// A message service whose modal windows fail to show.
class FailingModal : public ScriptedMessageService {
public:
    // Every modal window fails before it is shown, so the exception starts from inside the pass's
    // listing.
    TModalResult showModal(QDialog *) override { throw Exception("falha ao exibir a janela"); }
};

TEST_F(ErrosFixture, FailureWhileListingReleasesTheWindowAndClearsBeforeTravelling)
{
    pendente("A1", "NFE", 2);
    FailingModal failing;
    failing.install();
    try {
        ProcessarContabilizacaoInconsistencia();
        // Reached only if the pass swallowed the window's exception.
        ADD_FAILURE() << "the error must travel on";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), "falha ao exibir a janela");
    }
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    EXPECT_EQ(contar(kPendente), 0);
    EXPECT_EQ(contar(kInconsistencia), 0);
}

TEST_F(ErrosFixture, FailureWhileRecordingTravelsAtOnceWithoutClearing)
{
    pendente("A1", "NFE", 2);
    // Recording fails: its target table is gone.
    db->execute("drop table " + kInconsistencia);
    // No window is expected. The recording fails before the listing, so any window would fail the
    // test.
    ScriptedMessages boxes;
    EXPECT_THROW(ProcessarContabilizacaoInconsistencia(), EDatabaseError);
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    EXPECT_EQ(contar(kPendente), 1) << "the clearing block must not run";
}

// The pass commits step by step: the recording, then the clearing. A failure at any of its
// statements leaves exactly the steps before it stored (the window's own failure clears
// as the pass does after a failed listing), and the clerk reads the failure in the error
// dialog. The next failed posting's pass lists the inconsistencies once and clears them.
TEST_F(ErrosFixture, AFailureAtAnyStatementOfThePassLeavesTheStepsBeforeItAndTheClerkIsTold)
{
    TF_Erro dlg;
    const ErrorHandler previous = installErrorDialog(&dlg);
    // Puts the previous handler back even when an ASSERT ends the test early.
    const auto restore = qScopeGuard([&] { setErrorHandler(previous); });
    // A failed on-line posting reaches the error dialog through the guard.
    const auto lancamentoFalhou = [] {
        // The CTB_ONLINE text makes Translate run the pass. The pass's own failures then reach the
        // same dialog through the handler installed above.
        guarded([] { throw EDatabaseError("ORA-20999: erro na contabilização CTB_ONLINE (lançamento 12)"); });
    };
    // The pass lists its rows: the keys seen.
    const auto lista = [&](ScriptedMessages &boxes, QStringList *chaves) {
        // Captures chaves by pointer. The list must still exist when the pass shows its window.
        boxes.expectModal("TF_ProcessarContabilizacaoInconsistencia", [chaves](QDialog *) {
            ui::DataGrid *g = F_ProcessarContabilizacaoInconsistencia->cxGrid1;
            for (int r = 0; r < g->visibleRowCount(); ++r)
                *chaves << g->textAt(r, 2);
        });
    };
    int statements = 0;
    {
        pendente("A1", "NFE", 2);
        ScriptedMessages boxes;
        QStringList chaves;
        lista(boxes, &chaves);
        // A clean run with A1 pending counts the statements the whole failed posting executes, and
        // that count sets how many rounds the sweep runs.
        statements = test::faults::countStatements(lancamentoFalhou);
        EXPECT_EQ(chaves, QStringList{"A1"});
    }
    // One round per statement index nth. Each round restores one pending row, then makes the nth
    // statement fail.
    test::faults::sweep(statements, [&](int nth) {
        db->execute("delete from " + kPendente);
        db->execute("delete from " + kInconsistencia);
        pendente("A1", "NFE", 2);
        {
            // Whatever shows during the failed pass is recorded, not failed.
            ScriptedMessageService servico;
            // The no-op failure handler keeps windows the script did not expect, such as TF_Erro,
            // from failing the round. They are still recorded and checked below.
            servico.setFailureHandler([](const QString &) {});
            servico.install();
            EXPECT_TRUE(test::faults::failingAt(nth, lancamentoFalhou));
            // The dialog's technical text must name the failure injected at statement nth, which
            // shows the clerk saw this failure and not another one.
            EXPECT_TRUE(test::faults::namesInjectedFailure(dlg.mensagemTecnica(), nth))
                << dlg.mensagemTecnica().toStdString();
            bool dialogo = false;
            for (const auto &r : servico.records())
                dialogo = dialogo || r.className == "TF_Erro";
            EXPECT_TRUE(dialogo) << "the clerk is told";
        }
        const qint64 pendentes = contar(kPendente);
        const qint64 gravadas = contar(kInconsistencia);
        // Nothing (the recording failed), all (cleared), or recorded and not cleared.
        EXPECT_TRUE((pendentes == 1 && gravadas == 0) || (pendentes == 0 && gravadas == 0)
                    || (pendentes == 1 && gravadas == 1))
            << pendentes << " pending, " << gravadas << " recorded";
        EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);

        // The next failed posting, with the switch off: what waits is listed once.
        pendente("B2", "CTE", 3);
        ScriptedMessages boxes;
        QStringList chaves;
        lista(boxes, &chaves);
        lancamentoFalhou();
        QStringList esperadas{"B2"};
        // A1 left pending is listed before B2, because its day 2 comes before B2's day 3. Whatever
        // is listed, this next pass must leave both tables empty.
        if (pendentes == 1)
            esperadas.prepend("A1");
        EXPECT_EQ(chaves, esperadas);
        EXPECT_EQ(contar(kPendente), 0);
        EXPECT_EQ(contar(kInconsistencia), 0);
    });
}

TEST(ErrosTexts, BlocksAsTheDatabaseReceivesThem)
{
    // The exact texts sent to the database, including the two spaces after BEGIN.
    EXPECT_EQ(blocoGravaInconsistencia(),
              "BEGIN  ZERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    EXPECT_EQ(blocoZeraInconsistencia(),
              "BEGIN  ZERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
              "  DELETE ZERVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
}

} // namespace
