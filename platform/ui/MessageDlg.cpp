/*
 * Implements the message-box and modal-window calls over a replaceable service. The kButtons table
 * drives the per-button helpers: result, caption, role and printed name. QtMessageService turns a
 * MessageRequest into a QMessageBox, and it runs dialogs through execModal, which drives its own
 * QEventLoop. The public calls MessageDlg, CaptionedMessageDlg, ShowMessage and ShowModal each
 * count themselves in g_openModal while they run. They forward to whatever messageService()
 * returns: the installed service, or the static production instance when none is installed.
 */
#include "platform/ui/MessageDlg.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace zerva::ui {

namespace {

// One row per button: its flag, the name buttonsName prints, the source caption that buttonCaption
// translates at run time, and the role QMessageBox uses to place the button.
struct ButtonInfo {
    TMsgDlgBtn button;
    const char *name;
    const char *caption;   // Portuguese source text, translated in context "MessageDlg"
    QMessageBox::ButtonRole role;
};

// In the order the buttons stand in the box.
constexpr ButtonInfo kButtons[] = {
    {mbYes, "mbYes", QT_TRANSLATE_NOOP("MessageDlg", "&Sim"), QMessageBox::YesRole},
    {mbNo, "mbNo", QT_TRANSLATE_NOOP("MessageDlg", "&Não"), QMessageBox::NoRole},
    {mbOK, "mbOK", QT_TRANSLATE_NOOP("MessageDlg", "OK"), QMessageBox::AcceptRole},
    {mbCancel, "mbCancel", QT_TRANSLATE_NOOP("MessageDlg", "Cancelar"), QMessageBox::RejectRole},
    {mbAbort, "mbAbort", QT_TRANSLATE_NOOP("MessageDlg", "&Abortar"), QMessageBox::RejectRole},
    {mbRetry, "mbRetry", QT_TRANSLATE_NOOP("MessageDlg", "&Repetir"), QMessageBox::AcceptRole},
    {mbIgnore, "mbIgnore", QT_TRANSLATE_NOOP("MessageDlg", "&Ignorar"), QMessageBox::AcceptRole},
    {mbAll, "mbAll", QT_TRANSLATE_NOOP("MessageDlg", "&Todos"), QMessageBox::YesRole},
    {mbNoToAll, "mbNoToAll", QT_TRANSLATE_NOOP("MessageDlg", "N&ão para todos"), QMessageBox::NoRole},
    {mbYesToAll, "mbYesToAll", QT_TRANSLATE_NOOP("MessageDlg", "Sim para t&odos"), QMessageBox::YesRole},
    {mbHelp, "mbHelp", QT_TRANSLATE_NOOP("MessageDlg", "A&juda"), QMessageBox::HelpRole},
};

// Both arrays are indexed by the TMsgDlgType value, so their order must follow the enum. The
// mtCustom caption is null, and kindCaption then falls back to the application's display name.
const char *const kKindNames[] = {"mtWarning", "mtError", "mtInformation", "mtConfirmation",
                                  "mtCustom"};
const char *const kKindCaptions[] = {
    QT_TRANSLATE_NOOP("MessageDlg", "Aviso"),
    QT_TRANSLATE_NOOP("MessageDlg", "Erro"),
    QT_TRANSLATE_NOOP("MessageDlg", "Informação"),
    QT_TRANSLATE_NOOP("MessageDlg", "Confirmação"),
    nullptr,
};

// Linear search over the table. A combination of flags, or zero, matches no row and gives nullptr.
const ButtonInfo *infoOf(TMsgDlgBtn button)
{
    for (const auto &b : kButtons)
        if (b.button == button)
            return &b;
    return nullptr;
}

// mtCustom, and any value outside the enum, shows no icon.
QMessageBox::Icon iconOf(TMsgDlgType kind)
{
    switch (kind) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    case mtCustom: break;
    }
    return QMessageBox::NoIcon;
}

// The production service lives for the whole program. While g_installed is null, messageService()
// hands out this instance.
QtMessageService g_production;
MessageService *g_installed = nullptr;

// Ends a modal loop when its window hides, however that happens.
class HideWatcher : public QObject {
public:
    // The watcher installs itself on the dialog. execModal removes the filter again before the
    // watcher leaves its scope.
    HideWatcher(QDialog *dialog, QEventLoop &loop) : m_loop(loop) { dialog->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            m_loop.quit();
        // Returning false lets the hide event reach the dialog as usual; the watcher only observes
        // it.
        return false;
    }

private:
    QEventLoop &m_loop;
};

} // namespace

int execModal(QDialog *dialog)
{
    // The guard notices a dialog deleted while the loop runs, for example by a handler it called.
    // WA_DeleteOnClose is switched off during the loop so that closing only hides the dialog and
    // its result can still be read. The dialog is deleted by hand afterwards if the attribute was
    // set.
    QPointer<QDialog> guard = dialog;
    const bool deleteOnClose = dialog->testAttribute(Qt::WA_DeleteOnClose);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setAttribute(Qt::WA_ShowModal, true);
    // A dialog hidden without done() therefore reads 0, which is Rejected.
    dialog->setResult(0);
    {
        QEventLoop loop;
        HideWatcher watcher(dialog, loop);
        QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        dialog->show();
        // If show() already hid the dialog, for instance because a show handler confirmed at once,
        // the loop is never entered. Otherwise either finished() or the hide event quits it.
        if (guard && guard->isVisible())
            loop.exec(QEventLoop::DialogExec);
        if (guard)
            guard->removeEventFilter(&watcher);
    }
    // The dialog was deleted during the loop, so there is no result to read: it counts as
    // Rejected.
    if (!guard)
        return QDialog::Rejected;
    const int result = guard->result();
    guard->setAttribute(Qt::WA_ShowModal, false);
    if (deleteOnClose)
        delete guard.data();
    return result;
}


MessageService::~MessageService() = default;

TModalResult resultOf(TMsgDlgBtn button)
{
    switch (button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    // mbHelp, and any value that is not a single button, gives mrNone.
    case mbHelp: break;
    }
    return mrNone;
}

TMsgDlgBtn defaultButtonOf(TMsgDlgButtons buttons)
{
    // The order of the tests sets the priority: mbOKCancel gives OK, mbYesNoCancel gives Yes, and
    // mbAbortRetryIgnore gives Retry. The last fallback is Retry even when Retry is not in the
    // set; messageDlg then finds no matching button and sets no default.
    if (buttons & mbOK)
        return mbOK;
    if (buttons & mbYes)
        return mbYes;
    return mbRetry;
}

TModalResult escapeResultOf(TMsgDlgButtons buttons)
{
    // mbYesNo gives mrNo. mbAbortRetryIgnore gives mrOk, which no button of that set returns, so
    // messageDlg sets no escape button for it.
    if (buttons & mbCancel)
        return mrCancel;
    if (buttons & mbNo)
        return mrNo;
    return mrOk;
}

QString buttonCaption(TMsgDlgBtn button)
{
    const ButtonInfo *info = infoOf(button);
    return info ? QCoreApplication::translate("MessageDlg", info->caption) : QString();
}

QString kindCaption(TMsgDlgType kind)
{
    // Kinds outside the enum, and mtCustom with its null caption, both get the application's
    // display name.
    if (kind < mtWarning || kind > mtCustom || !kKindCaptions[kind])
        return QGuiApplication::applicationDisplayName();
    return QCoreApplication::translate("MessageDlg", kKindCaptions[kind]);
}

QString kindName(TMsgDlgType kind)
{
    // An unknown kind is printed with its number, for example kind 7 gives "mt?7".
    if (kind < mtWarning || kind > mtCustom)
        return QStringLiteral("mt?%1").arg(int(kind));
    return QString::fromLatin1(kKindNames[kind]);
}

QString buttonsName(TMsgDlgButtons buttons)
{
    QStringList names;
    for (const auto &b : kButtons)
        if (buttons & b.button)
            names << QString::fromLatin1(b.name);
    // Names follow table order, so mbYesNoCancel prints "mbYes|mbNo|mbCancel"; an empty set prints
    // "(none)".
    return names.isEmpty() ? QStringLiteral("(none)") : names.join(QLatin1Char('|'));
}

TModalResult modalResultOf(int execResult)
{
    // Any other value passes through unchanged. A dialog ending with done(mrYes) answers mrYes,
    // and Accepted (1) equals mrOk.
    return execResult == QDialog::Rejected ? mrCancel : execResult;
}

TModalResult QtMessageService::messageDlg(const MessageRequest &request)
{
    // The box is parented to the active window so it is modal to it and centred on it; with no
    // active window it has no parent.
    QMessageBox box(QApplication::activeWindow());
    // The text may come from the database or from the user: never read it as markup.
    box.setTextFormat(Qt::PlainText);
    box.setIcon(iconOf(request.kind));
    box.setWindowTitle(request.caption.isEmpty() ? kindCaption(request.kind) : request.caption);
    box.setText(request.text);

    TMsgDlgButtons buttons = request.buttons;
    // An empty button set still shows a single OK.
    if (!buttons)
        buttons = mbOK;
    const TMsgDlgBtn defaultButton = defaultButtonOf(buttons);
    const TModalResult escapeResult = escapeResultOf(buttons);
    // Maps each added button back to the modal result it stands for; the map is read after exec()
    // through clickedButton().
    QHash<QAbstractButton *, TModalResult> results;
    QPushButton *escapeButton = nullptr;
    for (const auto &b : kButtons) {
        if (!(buttons & b.button))
            continue;
        QPushButton *button = box.addButton(buttonCaption(b.button), b.role);
        results.insert(button, resultOf(b.button));
        if (b.button == defaultButton)
            box.setDefaultButton(button);
        // The first button in table order that gives the escape result becomes the escape button.
        // With mbYesNo the escape result is mrNo, so the No button is chosen.
        if (resultOf(b.button) == escapeResult && !escapeButton)
            escapeButton = button;
    }
    if (escapeButton)
        box.setEscapeButton(escapeButton);
    box.exec();
    // Closed with no button of the set (close box, no escape button): cancel.
    return results.value(box.clickedButton(), escapeButton ? escapeResult : mrCancel);
}

TModalResult QtMessageService::showModal(QDialog *dialog)
{
    // A null dialog answers as if it had been cancelled.
    if (!dialog)
        return mrCancel;
    return modalResultOf(execModal(dialog));
}

MessageService &messageService()
{
    // The cast gives both branches of the conditional the same type.
    return g_installed ? *g_installed : static_cast<MessageService &>(g_production);
}

MessageService *setMessageService(MessageService *service)
{
    MessageService *previous = g_installed;
    // Installing the production instance itself is stored as null. The returned previous service
    // is therefore null whenever the production one was in use.
    g_installed = service == &g_production ? nullptr : service;
    return previous;
}

namespace {

// Nesting depth of boxes and modal windows opened through the calls below; OpenModal objects raise
// and lower it.
int g_openModal = 0;

// Counts a box or modal window for as long as it is open.
struct OpenModal {
    OpenModal() { ++g_openModal; }
    ~OpenModal() { --g_openModal; }
    OpenModal(const OpenModal &) = delete;
    OpenModal &operator=(const OpenModal &) = delete;
};

} // namespace

TModalResult MessageDlg(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons)
{
    // The counter stays raised until the service returns. openModalCount therefore includes this
    // box while it shows, and any box opened from inside it is counted on top.
    OpenModal open;
    return messageService().messageDlg({text, kind, buttons, {}});
}

TModalResult CaptionedMessageDlg(const QString &caption, const QString &text, TMsgDlgType kind,
                                 TMsgDlgButtons buttons)
{
    OpenModal open;
    return messageService().messageDlg({text, kind, buttons, caption});
}

void ShowMessage(const QString &text)
{
    OpenModal open;
    messageService().messageDlg({text, mtCustom, mbOK, {}});
}

TModalResult ShowModal(QDialog *dialog)
{
    OpenModal open;
    return messageService().showModal(dialog);
}

int openModalCount()
{
    return g_openModal;
}

} // namespace zerva::ui
