#pragma once
// Helpers for window tests: the scripted message service wired to GoogleTest, and
// showing a window so that it has the keyboard.
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/ui/Guard.h"
#include "tests/support/FaultSweep.h"
#include "tests/support/ScriptedMessageService.h"

namespace zerva::test {

// Installed for the life of the object: every box and modal window must be scripted with
// expect()/expectModal(), in order; a box that is not, and a step never reached, fail the
// test. Errors caught by the guard show as mtError boxes, so they must be scripted too.
class ScriptedMessages : public ui::ScriptedMessageService {
public:
    ScriptedMessages()
    {
        setFailureHandler([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
        install();
    }
    ~ScriptedMessages() override
    {
        for (const QString &step : pendingSteps())
            ADD_FAILURE() << "expected but never shown: " << step.toStdString();
    }
};

// A clerk for a path that may stop at any step (an injected failure): answers every box with
// `answer`, acts in the window of this class or object name whenever it opens (any other window
// is answered as Esc would), and fails nothing; records() tells what was shown. Installed for
// the life of the object, over the service installed before.
class ObligingClerk : public ui::ScriptedMessageService {
public:
    ObligingClerk(ui::TModalResult answer, QString window, ModalAction action, ui::TModalResult close = ui::mrCancel)
        : m_window(std::move(window)), m_action(std::move(action)), m_close(close)
    {
        setFailureHandler([](const QString &) {});
        allowUnscripted(answer);
        install();
    }
    ui::TModalResult showModal(QDialog *dialog) override
    {
        // Each window takes its step as it opens: the script never holds more than that one.
        expectModal(m_window, m_action, m_close);
        return ScriptedMessageService::showModal(dialog);
    }

private:
    QString m_window;
    ModalAction m_action;
    ui::TModalResult m_close;
};

// The errors the guard catches, recorded instead of shown, for the life of the object.
class ErrorsShown {
public:
    ErrorsShown() : m_previous(ui::setErrorHandler([this](const ui::ErrorEvent &e) { messages << e.message; })) {}
    ~ErrorsShown() { ui::setErrorHandler(m_previous); }
    ErrorsShown(const ErrorsShown &) = delete;
    ErrorsShown &operator=(const ErrorsShown &) = delete;

    // Exactly one error was shown since the last call, and it names the injected failure of
    // statement nth (FaultSweep.h); forgets it.
    void expectInjectedFailure(int nth)
    {
        EXPECT_EQ(messages.size(), 1) << messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(!messages.isEmpty() && faults::namesInjectedFailure(messages.first(), nth))
            << messages.join(QLatin1Char('\n')).toStdString();
        messages.clear();
    }
    // None was shown.
    void expectNone() { EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString(); }

    QStringList messages;

private:
    ui::ErrorHandler m_previous;
};

// Shows the window and waits until it is the active one, so focus and keys work.
inline bool showActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    window->raise();
    return QTest::qWaitForWindowActive(window);
}

// Presses a key on a control as a user would: the control gets the focus first (menu
// shortcuts and key preview only see keys of the focused control). The control's window
// must be shown and active (showActive). False when the control cannot take the focus.
inline bool pressKey(QWidget *control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    control->setFocus(Qt::OtherFocusReason);
    if (control->window()->focusWidget() != control)
        return false;
    QTest::keyClick(control, key, modifiers);
    return true;
}

} // namespace zerva::test
