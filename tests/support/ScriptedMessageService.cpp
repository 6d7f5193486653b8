/*
 * Stands in for the message service: install puts it in place and keeps the service before it,
 * which the destructor puts back. expect and expectModal append steps to a queue; messageDlg and
 * showModal take steps from its front in order, append what was shown to m_records, and report
 * mismatches through fail, which keeps them and calls the failure handler. A matching box gets its
 * scripted answer, a mismatch the Esc result of its buttons. A matching modal window really runs,
 * its step's action run from inside its event loop, then closed with the step's answer.
 */
#include "tests/support/ScriptedMessageService.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace zerva::ui {

ScriptedMessageService::ScriptedMessageService() = default;

ScriptedMessageService::~ScriptedMessageService()
{
    if (m_installed)
        setMessageService(m_previous);
}

void ScriptedMessageService::install()
{
    // A second install would save this object as the previous service, and the destructor would
    // then put itself back.
    if (m_installed)
        return;
    m_previous = setMessageService(this);
    m_installed = true;
}

ScriptedMessageService &ScriptedMessageService::expect(TMsgDlgType kind, const QString &text,
                                                       TModalResult answer)
{
    Step s;
    s.kind = kind;
    s.text = text;
    s.answer = answer;
    m_script.append(std::move(s));
    return *this;
}

ScriptedMessageService &ScriptedMessageService::expect(TMsgDlgType kind, const QString &text,
                                                       TMsgDlgButtons buttons, TModalResult answer)
{
    expect(kind, text, answer);
    // Only steps made by this overload compare buttons; the others accept a box with any buttons.
    m_script.last().checkButtons = true;
    m_script.last().buttons = buttons;
    return *this;
}

ScriptedMessageService &ScriptedMessageService::expect(TMsgDlgType kind, const QString &text,
                                                       TMsgDlgButtons buttons, TModalResult answer,
                                                       std::function<void()> whileOpen)
{
    expect(kind, text, buttons, answer);
    m_script.last().whileOpen = std::move(whileOpen);
    return *this;
}

ScriptedMessageService &ScriptedMessageService::expectModal(const QString &name,
                                                            ModalAction action,
                                                            TModalResult closeResult)
{
    Step s;
    s.modal = true;
    s.name = name;
    s.action = std::move(action);
    // For a modal step the answer field is the result the window is closed with.
    s.answer = closeResult;
    m_script.append(std::move(s));
    return *this;
}

QStringList ScriptedMessageService::boxTexts() const
{
    QStringList texts;
    for (const Record &r : m_records)
        if (!r.modal)
            texts << r.text;
    return texts;
}

QStringList ScriptedMessageService::pendingSteps() const
{
    QStringList steps;
    for (const Step &s : m_script)
        steps << describe(s);
    return steps;
}

void ScriptedMessageService::clear()
{
    m_script.clear();
    m_records.clear();
    // Installation and the unscripted answer stay as they were.
    m_failures.clear();
}

QString ScriptedMessageService::describe(const Step &step)
{
    if (step.modal)
        return QStringLiteral("modal window %1").arg(step.name);
    QString d = QStringLiteral("%1 box \"%2\"").arg(kindName(step.kind), step.text);
    if (step.checkButtons)
        d += QStringLiteral(" with %1").arg(buttonsName(step.buttons));
    return d;
}

void ScriptedMessageService::fail(const QString &message)
{
    m_failures << message;
    if (m_onFailure)
        m_onFailure(message);
}

TModalResult ScriptedMessageService::messageDlg(const MessageRequest &request)
{
    Record record;
    record.kind = request.kind;
    record.text = request.text;
    record.caption = request.caption;
    // No buttons counts as OK alone, so such a box is described and escaped as an OK box.
    record.buttons = request.buttons ? request.buttons : TMsgDlgButtons(mbOK);
    const QString shown = QStringLiteral("%1 box \"%2\" with %3")
                              .arg(kindName(record.kind), record.text, buttonsName(record.buttons));

    // A modal step at the front makes this box unexpected, but the step stays queued for the
    // window that should come.
    if (m_script.isEmpty() || m_script.first().modal) {
        if (m_allowUnscripted) {
            record.answer = m_unscriptedAnswer;
        } else {
            fail(QStringLiteral("unexpected %1; %2").arg(shown,
                 m_script.isEmpty() ? QStringLiteral("no box was expected")
                                    : QStringLiteral("expected %1").arg(describe(m_script.first()))));
            // Answered as Esc would answer it, so the code under test goes on as if the clerk
            // dismissed the box.
            record.answer = escapeResultOf(record.buttons);
        }
        m_records.append(record);
        return record.answer;
    }

    // Taken even on a mismatch, so the next box is compared with the following step rather than
    // with this one again.
    const Step step = m_script.takeFirst();
    const bool matches = step.kind == record.kind && step.text == record.text
                         && (!step.checkButtons || step.buttons == record.buttons);
    if (matches) {
        record.answer = step.answer;
        // Runs before the answer is returned, while the code under test still waits on the box.
        if (step.whileOpen)
            step.whileOpen();
    } else {
        fail(QStringLiteral("unexpected %1; expected %2").arg(shown, describe(step)));
        record.answer = escapeResultOf(record.buttons);
    }
    m_records.append(record);
    return record.answer;
}

TModalResult ScriptedMessageService::showModal(QDialog *dialog)
{
    if (!dialog)
        return mrCancel;
    Record record;
    record.modal = true;
    record.className = QString::fromLatin1(dialog->metaObject()->className());
    record.objectName = dialog->objectName();
    const QString shown = QStringLiteral("modal window %1 (%2)").arg(record.className, record.objectName);

    // The step's name matches either the window's class name or its object name.
    if (m_script.isEmpty() || !m_script.first().modal
        || (m_script.first().name != record.className && m_script.first().name != record.objectName)) {
        fail(QStringLiteral("unexpected %1; %2").arg(shown,
             m_script.isEmpty() ? QStringLiteral("no modal window was expected")
                                : QStringLiteral("expected %1").arg(describe(m_script.first()))));
        // A mismatched modal step is dropped; a box step at the front stays for the next box.
        if (!m_script.isEmpty() && m_script.first().modal)
            m_script.removeFirst();
        record.answer = mrCancel;
        m_records.append(record);
        return record.answer;   // not shown: nobody could close it
    }

    const Step step = m_script.takeFirst();
    // The index is kept because the record is appended before the window runs, and boxes or
    // windows the action opens append records after it.
    const qsizetype index = m_records.size();
    m_records.append(record);

    QPointer<QDialog> window = dialog;
    // A zero single-shot with the dialog as context runs once execModal's loop is turning; the
    // QPointer goes null if the window is deleted meanwhile.
    QTimer::singleShot(0, dialog, [this, window, step] {
        // Let the window become the active one, as a user would find it.
        window->activateWindow();
        window->raise();
        // Waits at most a second, in 20 ms slices of events; the action runs even if the window
        // never becomes active.
        QDeadlineTimer deadline(1000);
        while (window && !window->isActiveWindow() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (step.action && window) {
            // Exceptions are caught so none unwinds through the window's event loop; they count as
            // failures.
            try {
                step.action(window.data());
            } catch (const std::exception &e) {
                fail(QStringLiteral("the action inside %1 threw: %2").arg(step.name, QString::fromUtf8(e.what())));
            } catch (...) {
                fail(QStringLiteral("the action inside %1 threw").arg(step.name));
            }
        }
        // When the action closed the window itself, done is skipped and the result is what the
        // window returned.
        if (window && window->isVisible())
            window->done(step.answer);
    });
    const TModalResult result = modalResultOf(execModal(dialog));
    m_records[index].answer = result;
    return result;
}

} // namespace zerva::ui
