/*
 * Tests the Enter-key helpers: which key events count as Enter at all, which count as the plain
 * Enter that the windows' rule answers, and how a handler sees such a press as character 13 and
 * takes it by setting that character to 0. One table of key cases drives the first two tests. A
 * fixture window with two line edits then checks, through its KeyPreview, that the window's
 * handler sees Enter before the focused control does and decides whether the control still gets
 * it.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/support/GuiTestSupport.h"
#include "platform/ui/EnterKey.h"
#include "platform/ui/KeyPreview.h"

using namespace zerva::ui;
using zerva::test::showActive;

namespace {

// One row for each key press, with the two answers expected for it.
struct KeyCase {
    const char *name;
    int key;
    Qt::KeyboardModifiers mods;
    bool enterKey;    // Return or keypad Enter at all
    bool plainEnter;  // the one the windows' Enter rule answers
};

// Shift+Return stays plain, while Ctrl, Alt or Meta make Return or keypad Enter non-plain though
// still an Enter key; Tab and A are neither.
const KeyCase keyCases[] = {
    {"Return", Qt::Key_Return, Qt::NoModifier, true, true},
    {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true, true},
    {"Shift+Return", Qt::Key_Return, Qt::ShiftModifier, true, true},
    {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, true, false},
    {"Alt+Enter", Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier, true, false},
    {"Meta+Return", Qt::Key_Return, Qt::MetaModifier, true, false},
    {"Tab", Qt::Key_Tab, Qt::NoModifier, false, false},
    {"A", Qt::Key_A, Qt::NoModifier, false, false},
};

TEST(EnterKey, ReturnAndKeypadEnterAreOneKeyAndOnlyShiftKeepsItPlain)
{
    for (const KeyCase &c : keyCases) {
        SCOPED_TRACE(c.name);
        // The event is only built in memory and never delivered; the helpers read its key and
        // modifiers.
        const QKeyEvent event(QEvent::KeyPress, c.key, c.mods);
        EXPECT_EQ(isEnterKey(c.key), c.enterKey);
        EXPECT_EQ(isPlainEnter(&event), c.plainEnter);
    }
}

TEST(EnterKey, PlainEnterReachesTheHandlerAsCharacter13AndIsTakenOnlyWhenSetToZero)
{
    for (const KeyCase &c : keyCases) {
        SCOPED_TRACE(c.name);
        const QKeyEvent event(QEvent::KeyPress, c.key, c.mods);
        // Each case runs once with a handler that leaves the character alone and once with one
        // that zeroes it.
        for (const bool take : {false, true}) {
            // Stays -1 unless the handler is called, so a non-plain key shows that it never
            // reached the handler.
            int seen = -1;
            const bool taken = enterAsKeyPress(&event, [&](int &ch) {
                seen = ch;
                if (take)
                    ch = 0;
            });
            EXPECT_EQ(seen, c.plainEnter ? EnterChar : -1);   // other keys never reach it
            // Counts as taken only when the key is plain Enter and the handler set the character
            // to 0.
            EXPECT_EQ(taken, c.plainEnter && take);
        }
    }
}

// A window with two edits whose key-press handler takes Enter only when told to.
class EnterWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        edit1 = new QLineEdit;
        edit2 = new QLineEdit;
        layout->addWidget(edit1);
        layout->addWidget(edit2);
        // Counts returnPressed on edit1 to tell whether the control itself received the Enter.
        QObject::connect(edit1, &QLineEdit::returnPressed, [this] { ++editReturns; });
        // The returned preview is kept so the test can check that KeyPreview::of finds the same
        // object for the window.
        preview = previewEnterAsKeyPress(&window, [this](int &ch) {
            seen.push_back(ch);
            if (take)
                ch = 0;
        });
        // The window must be shown and active so that the key presses reach the focused edit.
        ASSERT_TRUE(showActive(&window));
    }

    QWidget window;
    QLineEdit *edit1 = nullptr;
    QLineEdit *edit2 = nullptr;
    KeyPreview *preview = nullptr;
    std::vector<int> seen;
    bool take = false;
    int editReturns = 0;
};

TEST_F(EnterWindow, TheWindowSeesEnterBeforeTheControlAndKeepsItWhenTaken)
{
    EXPECT_EQ(KeyPreview::of(&window), preview);
    EXPECT_EQ(preview->enterRule(), EnterRule::None);   // the handler is the window's whole rule

    take = true;
    // With take set, the handler zeroes the character, so edit1 emits no returnPressed and focus
    // does not move.
    ASSERT_TRUE(zerva::test::pressKey(edit1, Qt::Key_Return));
    EXPECT_EQ(seen, std::vector<int>{EnterChar});
    EXPECT_EQ(editReturns, 0);
    EXPECT_EQ(QApplication::focusWidget(), edit1);   // moving on is the handler's own job

    take = false;
    ASSERT_TRUE(zerva::test::pressKey(edit1, Qt::Key_Enter, Qt::KeypadModifier));
    EXPECT_EQ(seen, (std::vector<int>{EnterChar, EnterChar}));
    EXPECT_EQ(editReturns, 1);   // not taken: the control gets its Enter

    // Ctrl+Return is not plain Enter, so the handler is not called and seen keeps its two entries.
    ASSERT_TRUE(zerva::test::pressKey(edit1, Qt::Key_Return, Qt::ControlModifier));
    EXPECT_EQ(seen.size(), 2u);   // Ctrl+Enter is another key
}

} // namespace
