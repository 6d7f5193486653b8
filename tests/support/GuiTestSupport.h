#pragma once
// Helpers for window tests: the scripted message service wired to GoogleTest, and
// showing a window so that it has the keyboard.
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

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
