#pragma once
// Message boxes and modal windows. Every box and every modal window of the module goes
// through the installed MessageService, so tests can script the answers and see the
// exact texts. Kinds, buttons and results keep the names and numbers the windows' code
// was written with (mrYes is 6 and so on).
#include <QFlags>
#include <QString>

class QDialog;

namespace zerva::ui {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn {
    mbYes = 0x001,
    mbNo = 0x002,
    mbOK = 0x004,
    mbCancel = 0x008,
    mbAbort = 0x010,
    mbRetry = 0x020,
    mbIgnore = 0x040,
    mbAll = 0x080,
    mbNoToAll = 0x100,
    mbYesToAll = 0x200,
    mbHelp = 0x400,
};
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgDlgButtons)

inline constexpr TMsgDlgButtons mbYesNo = TMsgDlgButtons(mbYes) | mbNo;
inline constexpr TMsgDlgButtons mbYesNoCancel = TMsgDlgButtons(mbYes) | mbNo | mbCancel;
inline constexpr TMsgDlgButtons mbOKCancel = TMsgDlgButtons(mbOK) | mbCancel;
inline constexpr TMsgDlgButtons mbAbortRetryIgnore = TMsgDlgButtons(mbAbort) | mbRetry | mbIgnore;

// Modal results. A window closed without a result of its own (close box, reject())
// answers mrCancel.
using TModalResult = int;
enum : TModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

// One box as the code asked for it.
struct MessageRequest {
    QString text;
    TMsgDlgType kind = mtInformation;
    TMsgDlgButtons buttons = mbOK;
    QString caption;          // empty: the caption that goes with the kind
};

// The result a button gives (mbHelp gives none).
TModalResult resultOf(TMsgDlgBtn button);
// The button Enter presses: OK, else Yes, else Retry.
TMsgDlgBtn defaultButtonOf(TMsgDlgButtons buttons);
// The answer of Esc or the close box: Cancel, else No, else OK (as a result).
TModalResult escapeResultOf(TMsgDlgButtons buttons);
// Caption of a button and of a box kind in the active language.
QString buttonCaption(TMsgDlgBtn button);
QString kindCaption(TMsgDlgType kind);
// "mtWarning", "mbYes|mbNo"... for test messages and logs.
QString kindName(TMsgDlgType kind);
QString buttonsName(TMsgDlgButtons buttons);
// Turns what QDialog::exec() returned into a modal result: Rejected (0) is mrCancel.
TModalResult modalResultOf(int execResult);
// QDialog::exec, except that a window closed while it was being shown (a show handler
// that confirms at once, or lets pending events run) ends at once instead of leaving a
// loop nobody quits.
int execModal(QDialog *dialog);

class MessageService {
public:
    virtual ~MessageService();
    virtual TModalResult messageDlg(const MessageRequest &request) = 0;
    // Shows the window modally and returns its modal result.
    virtual TModalResult showModal(QDialog *dialog) = 0;
};

// The production service: QMessageBox and QDialog::exec.
class QtMessageService : public MessageService {
public:
    TModalResult messageDlg(const MessageRequest &request) override;
    TModalResult showModal(QDialog *dialog) override;
};

// The installed service (the production one unless a test installed another).
MessageService &messageService();
// Installs a service (nullptr: the production one); returns the previous one, or nullptr
// when that was the production one. The caller keeps ownership.
MessageService *setMessageService(MessageService *service);

TModalResult MessageDlg(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons);
// A box with a caption of its own (the kind still chooses the icon). Not called
// MessageBox: that name is a macro on Windows.
TModalResult CaptionedMessageDlg(const QString &caption, const QString &text, TMsgDlgType kind,
                                 TMsgDlgButtons buttons);
// A plain box with the application's title and one OK button (kind mtCustom).
void ShowMessage(const QString &text);
TModalResult ShowModal(QDialog *dialog);
// Boxes and modal windows open now through the calls above, nested ones counted each. A
// window compares it with the count it runs at to know whether something is open over it.
int openModalCount();

} // namespace zerva::ui
