#pragma once
// Stand-in for the message service in tests. It records every box (kind, exact text,
// caption, buttons) and every modal window, and answers from a script: an ordered queue of
// expected boxes and modal windows. Anything not scripted, or different from the next
// step of the script, is reported to the failure callback (a test turns it into a test
// failure) and answered as Esc would (Cancel, else No, else OK).
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/ui/MessageDlg.h"

namespace zerva::ui {

class ScriptedMessageService : public MessageService {
public:
    struct Record {
        bool modal = false;
        // boxes
        TMsgDlgType kind = mtCustom;
        QString text;
        QString caption;
        TMsgDlgButtons buttons;
        // modal windows: class name and object name
        QString className;
        QString objectName;
        TModalResult answer = mrNone;
    };

    // Acts inside a shown modal window; may close it (done(), reject(), a key...). If the
    // window is still open afterwards it is closed with closeResult.
    using ModalAction = std::function<void(QDialog *)>;

    ScriptedMessageService();
    ~ScriptedMessageService() override;

    // Installs this service; the destructor puts the previous one back.
    void install();

    // The next box must be of this kind with exactly this text; it answers `answer`.
    ScriptedMessageService &expect(TMsgDlgType kind, const QString &text, TModalResult answer = mrOk);
    // As expect(), also checking the buttons offered.
    ScriptedMessageService &expect(TMsgDlgType kind, const QString &text, TMsgDlgButtons buttons,
                                   TModalResult answer);
    // As expect(), running `whileOpen` while the box is up (as if the user took a while to
    // answer: what arrives meanwhile arrives under the box).
    ScriptedMessageService &expect(TMsgDlgType kind, const QString &text, TMsgDlgButtons buttons,
                                   TModalResult answer, std::function<void()> whileOpen);
    // Buttons without an answer would silently turn into a number: refuse them.
    ScriptedMessageService &expect(TMsgDlgType, const QString &, TMsgDlgBtn) = delete;
    ScriptedMessageService &expect(TMsgDlgType, const QString &, TMsgDlgButtons) = delete;
    // The next modal window must have this class name or object name.
    ScriptedMessageService &expectModal(const QString &name, ModalAction action = {},
                                        TModalResult closeResult = mrCancel);

    // Boxes no script step asked for are answered with `answer` instead of failing.
    void allowUnscripted(TModalResult answer) { m_allowUnscripted = true; m_unscriptedAnswer = answer; }

    void setFailureHandler(std::function<void(const QString &)> handler) { m_onFailure = std::move(handler); }

    const QList<Record> &records() const { return m_records; }
    QStringList boxTexts() const;
    const QStringList &failures() const { return m_failures; }
    // Steps of the script not reached yet, described for a failure message.
    QStringList pendingSteps() const;
    void clear();

    TModalResult messageDlg(const MessageRequest &request) override;
    TModalResult showModal(QDialog *dialog) override;

private:
    struct Step {
        bool modal = false;
        TMsgDlgType kind = mtCustom;
        QString text;
        bool checkButtons = false;
        TMsgDlgButtons buttons;
        TModalResult answer = mrOk;
        QString name;
        ModalAction action;
        std::function<void()> whileOpen;   // boxes
    };
    void fail(const QString &message);
    static QString describe(const Step &step);

    QList<Step> m_script;
    QList<Record> m_records;
    QStringList m_failures;
    std::function<void(const QString &)> m_onFailure;
    bool m_allowUnscripted = false;
    TModalResult m_unscriptedAnswer = mrOk;
    bool m_installed = false;
    MessageService *m_previous = nullptr;
};

} // namespace zerva::ui
