/*
 * Tests the message layer in two ways. The ScriptedMessages services replace the installed message
 * service: each MessageDlg, ShowMessage or ShowModal call is checked against a queued script,
 * recorded, and answered from that script. Calls that are unscripted or do not match are recorded
 * as failures and answered as Esc would answer. QtMessageService is driven with real QMessageBoxes
 * by a BoxDriver, which presses a button from a timer. The last test checks the default and escape
 * button rules and how result codes map.
 */
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "tests/support/GuiTestSupport.h"
#include "platform/ui/MessageDlg.h"

using namespace zerva::ui;
using zerva::test::ScriptedMessages;

namespace {

// A scripted service that collects its failures instead of failing the test, to check
// that failures are reported.
struct CollectingService : ScriptedMessageService {
    // Installing makes this the current service until it is destroyed, and mismatches are
    // collected in failures() instead of failing the test.
    CollectingService() { install(); }
};

} // namespace

TEST(ScriptedMessages, RecordsKindTextAndButtonsAndAnswersFromTheScript)
{
    ScriptedMessages boxes;
    // Each expect queues one step (kind, text, optional buttons, answer) and returns the script,
    // so steps chain in the order the calls must come.
    boxes.expect(mtConfirmation, "Deseja excluir registro?", mbYesNo, mrNo)
        .expect(mtConfirmation, "Dados alterados. Deseja gravar o registro?", mrCancel)
        .expect(mtCustom, "Pronto");

    EXPECT_EQ(MessageDlg("Deseja excluir registro?", mtConfirmation, mbYesNo), mrNo);
    EXPECT_EQ(MessageDlg("Dados alterados. Deseja gravar o registro?", mtConfirmation, mbYesNoCancel),
              mrCancel);
    ShowMessage("Pronto");

    ASSERT_EQ(boxes.records().size(), 3);
    const auto &first = boxes.records()[0];
    EXPECT_EQ(first.kind, mtConfirmation);
    EXPECT_EQ(first.text, "Deseja excluir registro?");
    EXPECT_EQ(first.buttons, mbYesNo);
    EXPECT_EQ(first.answer, mrNo);
    EXPECT_EQ(boxes.records()[1].buttons, mbYesNoCancel);
    EXPECT_EQ(boxes.records()[2].kind, mtCustom);
    // ShowMessage is recorded as a box with only an OK button.
    EXPECT_EQ(boxes.records()[2].buttons, TMsgDlgButtons(mbOK));
    // All three steps were used, so none is left pending.
    EXPECT_TRUE(boxes.pendingSteps().isEmpty());
}

TEST(ScriptedMessages, KeepsCaptionOfACaptionedBox)
{
    ScriptedMessages boxes;
    boxes.expect(mtConfirmation, "Deseja continuar?", mrYes);
    EXPECT_EQ(CaptionedMessageDlg(".:: Advertência ::.", "Deseja continuar?", mtConfirmation, mbYesNo),
              mrYes);
    ASSERT_EQ(boxes.records().size(), 1);
    EXPECT_EQ(boxes.records()[0].caption, ".:: Advertência ::.");
}

TEST(ScriptedMessages, UnexpectedOrDifferentBoxFailsAndIsAnsweredAsEscWould)
{
    struct Case {
        const char *what;
        bool scripted;              // a different box is scripted
        TMsgDlgType kind;
        const char *text;
        TMsgDlgButtons buttons;
        TModalResult answer;
    };
    // The Esc answers follow the buttons: OK only gives mrOk, yes/no gives mrNo, and yes/no/cancel
    // gives mrCancel. The scripted cases differ from the call in text (a missing '!') or in kind,
    // and each still fails once.
    const Case cases[] = {
        {"nothing scripted, OK only", false, mtWarning, "Aviso!", mbOK, mrOk},
        {"nothing scripted, yes/no", false, mtConfirmation, "Sim?", mbYesNo, mrNo},
        {"nothing scripted, yes/no/cancel", false, mtConfirmation, "Sim?", mbYesNoCancel, mrCancel},
        {"other text scripted", true, mtError, "Erro no Critério de Seleção", mbOK, mrOk},
        {"other kind scripted", true, mtWarning, "Erro no Critério de Seleção!", mbOK, mrOk},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new service for each case, so each case counts its failures from zero.
        CollectingService service;
        if (c.scripted)
            service.expect(mtError, "Erro no Critério de Seleção!", mrYes);
        EXPECT_EQ(MessageDlg(c.text, c.kind, c.buttons), c.answer);
        ASSERT_EQ(service.failures().size(), 1);
        // The failure message has to name the text of the box that was shown.
        EXPECT_TRUE(service.failures()[0].contains(c.text)) << service.failures()[0].toStdString();
        ASSERT_EQ(service.records().size(), 1);
        EXPECT_EQ(service.records()[0].text, c.text);
    }
}

TEST(ScriptedMessages, ButtonsAreCheckedWhenScripted)
{
    CollectingService service;
    service.expect(mtConfirmation, "Deseja excluir registro?", mbYesNo, mrYes);
    // A mismatch in buttons alone fails the step, and the answer becomes the Esc result for
    // yes/no/cancel, not the scripted mrYes.
    EXPECT_EQ(MessageDlg("Deseja excluir registro?", mtConfirmation, mbYesNoCancel), mrCancel);
    EXPECT_EQ(service.failures().size(), 1);
}

TEST(ScriptedMessages, StepsNotReachedArePending)
{
    CollectingService service;
    // A step that is never reached is listed as pending and is not a failure.
    service.expect(mtInformation, "Primeiro").expect(mtInformation, "Segundo");
    MessageDlg("Primeiro", mtInformation, mbOK);
    EXPECT_TRUE(service.failures().isEmpty());
    ASSERT_EQ(service.pendingSteps().size(), 1);
    EXPECT_TRUE(service.pendingSteps()[0].contains("Segundo"));
}

TEST(ScriptedMessages, RestoresThePreviousServiceWhenDestroyed)
{
    CollectingService outer;
    {
        CollectingService inner;
        // messageService() returns the most recently installed service until it is destroyed.
        EXPECT_EQ(&messageService(), &inner);
    }
    EXPECT_EQ(&messageService(), &outer);
}

TEST(ScriptedMessages, ModalHookActsInsideTheWindowAndClosesIt)
{
    ScriptedMessages boxes;
    QDialog dialog;
    dialog.setObjectName("F_Teste");
    auto *edit = new QLineEdit(&dialog);
    edit->setObjectName("edtNome");

    bool wasModal = false;
    // The hook gets the dialog while it is open and modal; this step matches by object name, while
    // later steps match by class name.
    boxes.expectModal("F_Teste", [&](QDialog *d) {
        wasModal = d->isVisible() && d->isModal();
        QTest::keyClicks(d->findChild<QLineEdit *>("edtNome"), "Nelore");
        d->done(mrOk);
    });
    EXPECT_EQ(ShowModal(&dialog), mrOk);
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(edit->text(), "Nelore");
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(boxes.records().size(), 1);
    EXPECT_TRUE(boxes.records()[0].modal);
    EXPECT_EQ(boxes.records()[0].className, "QDialog");
    EXPECT_EQ(boxes.records()[0].answer, mrOk);
}

TEST(ScriptedMessages, ModalLeftOpenByTheActionClosesWithTheScriptedResult)
{
    ScriptedMessages boxes;
    QDialog dialog;
    // An empty action leaves the dialog open, so it closes with the scripted mrNo.
    boxes.expectModal("QDialog", {}, mrNo);
    EXPECT_EQ(ShowModal(&dialog), mrNo);
    // reject() and the close box answer cancel
    boxes.expectModal("QDialog", [](QDialog *d) { d->reject(); });
    EXPECT_EQ(ShowModal(&dialog), mrCancel);
}

TEST(ScriptedMessages, BoxesInsideAModalWindowFollowTheScript)
{
    ScriptedMessages boxes;
    QDialog dialog;
    TModalResult inner = mrNone;
    boxes.expectModal("QDialog", [&](QDialog *d) {
        inner = MessageDlg("Deseja excluir registro?", mtConfirmation, mbYesNo);
        d->accept();
    });
    // Steps are used in order: the modal step is queued first and the inner box step is used from
    // inside its hook.
    boxes.expect(mtConfirmation, "Deseja excluir registro?", mrYes);
    EXPECT_EQ(ShowModal(&dialog), mrOk);
    EXPECT_EQ(inner, mrYes);
}

TEST(ScriptedMessages, UnexpectedModalFailsAndIsNotShown)
{
    CollectingService service;
    QDialog dialog;
    dialog.setObjectName("F_Outro");
    // A modal window that was not scripted is never shown and returns cancel.
    EXPECT_EQ(ShowModal(&dialog), mrCancel);
    EXPECT_EQ(service.failures().size(), 1);
    EXPECT_FALSE(dialog.isVisible());

    // clear() empties the failures; a modal step with a different name is still used up, so
    // nothing stays pending.
    service.clear();
    service.expectModal("F_Esperado");
    EXPECT_EQ(ShowModal(&dialog), mrCancel);
    EXPECT_EQ(service.failures().size(), 1);
    EXPECT_TRUE(service.pendingSteps().isEmpty());
}

// The production service on real QMessageBoxes.
namespace {

// Presses, in the next message box that opens, the button with this caption (or Esc when
// the caption is empty); keeps the box's texts.
struct BoxDriver {
    explicit BoxDriver(const QString &press) : caption(press) {}
    QString caption;
    QString seenTitle, seenText;
    QStringList seenButtons;
    Qt::TextFormat seenFormat = Qt::AutoText;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;

    // A zero timer fires only once the message box's event loop is running.
    void arm()
    {
        QTimer::singleShot(0, [this] { act(); });
    }
    void act()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            // Tries again every 10 ms until the active modal widget is a QMessageBox.
            QTimer::singleShot(10, [this] { act(); });
            return;
        }
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenFormat = box->textFormat();
        seenIcon = box->icon();
        // Every button caption is saved before one is pressed, so tests can check both the order
        // and the captions.
        for (QAbstractButton *b : box->buttons())
            seenButtons << b->text();
        if (caption.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *b : box->buttons())
            if (b->text() == caption) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no button " << caption.toStdString();
        // Rejecting ensures the box's loop returns instead of waiting for input that never comes.
        box->reject();
    }
};

} // namespace

TEST(QtMessageService, ShowsTheBoxAndReturnsTheResultOfTheButtonPressed)
{
    QtMessageService service;
    struct Case {
        TMsgDlgType kind;
        TMsgDlgButtons buttons;
        const char *press;   // empty: Esc
        TModalResult expected;
        QMessageBox::Icon icon;
        const char *title;
    };
    // The captions carry their '&' mnemonics; an empty press means Esc, for example Esc on yes/no
    // gives mrNo and Esc on a warning with only OK gives mrOk.
    const Case cases[] = {
        {mtConfirmation, mbYesNo, "&Não", mrNo, QMessageBox::Question, "Confirmação"},
        {mtConfirmation, mbYesNo, "&Sim", mrYes, QMessageBox::Question, "Confirmação"},
        {mtConfirmation, mbYesNoCancel, "", mrCancel, QMessageBox::Question, "Confirmação"},
        {mtConfirmation, mbYesNo, "", mrNo, QMessageBox::Question, "Confirmação"},
        {mtWarning, mbOK, "", mrOk, QMessageBox::Warning, "Aviso"},
        {mtError, mbOK, "OK", mrOk, QMessageBox::Critical, "Erro"},
        {mtInformation, mbOKCancel, "Cancelar", mrCancel, QMessageBox::Information, "Informação"},
        {mtError, mbAbortRetryIgnore, "&Repetir", mrRetry, QMessageBox::Critical, "Erro"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.press) + " in " + buttonsName(c.buttons).toStdString());
        BoxDriver driver(QString::fromUtf8(c.press));
        driver.arm();
        // Text from outside is shown as it is, never as markup.
        const QString text = "Falha <b>grave</b>\n\rlinha 2";
        // The empty caption leaves the title chosen by kind, such as "Aviso" for a warning.
        EXPECT_EQ(service.messageDlg({text, c.kind, c.buttons, {}}), c.expected);
        EXPECT_EQ(driver.seenText, text);
        EXPECT_EQ(driver.seenFormat, Qt::PlainText);
        EXPECT_EQ(driver.seenIcon, c.icon);
        EXPECT_EQ(driver.seenTitle, c.title);
    }
}

TEST(QtMessageService, CaptionedBoxKeepsItsCaption)
{
    QtMessageService service;
    BoxDriver driver("&Sim");
    driver.arm();
    EXPECT_EQ(service.messageDlg({"Deseja continuar?", mtConfirmation, mbYesNo, ".:: Advertência ::."}),
              mrYes);
    EXPECT_EQ(driver.seenTitle, ".:: Advertência ::.");
    // The yes button comes before the no button.
    EXPECT_EQ(driver.seenButtons, QStringList({"&Sim", "&Não"}));
}

TEST(QtMessageService, ShowModalReturnsTheWindowsResultAndCancelForReject)
{
    QtMessageService service;
    QDialog dialog;
    // The timer belongs to the dialog and fires inside showModal's loop; close() after it gives
    // cancel.
    QTimer::singleShot(0, &dialog, [&] { dialog.done(mrYes); });
    EXPECT_EQ(service.showModal(&dialog), mrYes);
    QTimer::singleShot(0, &dialog, [&] { dialog.close(); });
    EXPECT_EQ(service.showModal(&dialog), mrCancel);
}

TEST(MessageDlgRules, DefaultAndEscapeButtons)
{
    EXPECT_EQ(defaultButtonOf(mbYesNo), mbYes);
    EXPECT_EQ(defaultButtonOf(mbOKCancel), mbOK);
    EXPECT_EQ(defaultButtonOf(mbAbortRetryIgnore), mbRetry);
    EXPECT_EQ(escapeResultOf(mbYesNoCancel), mrCancel);
    EXPECT_EQ(escapeResultOf(mbYesNo), mrNo);
    EXPECT_EQ(escapeResultOf(mbOK), mrOk);
    EXPECT_EQ(resultOf(mbYes), 6);   // callers compare with 6
    // A plain reject (0) maps to cancel and a plain accept (1) maps to OK.
    EXPECT_EQ(modalResultOf(0), mrCancel);
    EXPECT_EQ(modalResultOf(1), mrOk);
}
