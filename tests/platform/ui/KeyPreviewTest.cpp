/*
 * Tests the keyboard handling that a KeyPreview adds to a window. Enter moves to the next tab stop
 * or acts by the window's EnterRule and the control's kind. Esc and other shortcuts run enabled
 * popup-menu items, which click their mirrored tool buttons. A control's own popup menu gets a key
 * before the window's menu does. The KeyWindow fixture builds one dialog with edits, a memo, two
 * tables and three buttons, links each menu item to a button and each button to a guarded handler,
 * then creates the preview and shows the window active. Each test presses keys and checks focus,
 * text, counters or visibility.
 */
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "tests/support/GuiTestSupport.h"
#include "platform/data/Errors.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyPreview.h"

using namespace zerva::ui;
using zerva::test::ScriptedMessages;
using zerva::test::showActive;

namespace {

// Sets the object name so findChild can look the item up by name, and sets the shortcut that the
// tests press; the '&' in the caption marks the menu accelerator.
QAction *menuItem(QMenu *menu, const char *name, const char *caption, const QKeySequence &key)
{
    auto *a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(name);
    a->setShortcut(key);
    return a;
}

// A window with the base windows' keyboard set-up: edits, a memo, a table view, a plain
// data grid, tool buttons and the window's popup menu mirroring them.
class KeyWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setObjectName("F_Teste");
        auto *layout = new QVBoxLayout(&window);
        auto add = [&](QWidget *w, const char *name) {
            w->setObjectName(name);
            layout->addWidget(w);
            return w;
        };
        // The order of the add calls sets the focus chain, so Enter from edit1 skips the disabled
        // and hidden edits to reach edit2, and from edit2 reaches memo.
        B_Novo = static_cast<QToolButton *>(add(new QToolButton, "B_Novo"));
        B_Exclui = static_cast<QToolButton *>(add(new QToolButton, "B_Exclui"));
        B_Sair = static_cast<QToolButton *>(add(new QToolButton, "B_Sair"));
        // With no focus the buttons are never tab stops, so the focus stays on the editors that
        // the Enter tests walk through.
        for (QToolButton *b : {B_Novo, B_Exclui, B_Sair})
            b->setFocusPolicy(Qt::NoFocus);
        B_Novo->hide();   // hidden buttons still work through their menu items
        edit1 = static_cast<QLineEdit *>(add(new QLineEdit, "edit1"));
        disabled = static_cast<QLineEdit *>(add(new QLineEdit, "disabled"));
        disabled->setEnabled(false);
        hidden = static_cast<QLineEdit *>(add(new QLineEdit, "hidden"));
        hidden->hide();
        edit2 = static_cast<QLineEdit *>(add(new QLineEdit, "edit2"));
        memo = static_cast<QPlainTextEdit *>(add(new QPlainTextEdit, "memo"));
        site = static_cast<QTableWidget *>(add(new QTableWidget(2, 3), "site"));
        grid = static_cast<QTableWidget *>(add(new QTableWidget(2, 3), "grid"));
        // Only grid is marked as a plain grid; site stays an ordinary table, and the two answer
        // Enter differently under the same rule.
        setControlKind(grid, ControlKind::PlainGrid);
        edit3 = static_cast<QLineEdit *>(add(new QLineEdit, "edit3"));

        PopupMenu1 = new QMenu(&window);
        Novo1 = menuItem(PopupMenu1, "Novo1", "&Novo", QKeySequence(Qt::Key_Insert));
        Exclui1 = menuItem(PopupMenu1, "Exclui1", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete));
        Sair1 = menuItem(PopupMenu1, "Sair1", "&Sair", QKeySequence(Qt::Key_Escape));
        // Registers the window-level menu whose enabled items are matched against shortcuts; a
        // control can register its own menu the same way, as AControlsOwnPopupMenuTakesTheKeyFirst
        // does.
        setPopupMenu(&window, PopupMenu1);
        // After this, triggering the item clicks the button, so the counters below count item
        // triggers as well as direct clicks.
        mirrorButton(Novo1, B_Novo);
        mirrorButton(Exclui1, B_Exclui);
        mirrorButton(Sair1, B_Sair);
        connectGuarded(B_Novo, &QToolButton::clicked, &window, [this] { ++novo; });
        connectGuarded(B_Exclui, &QToolButton::clicked, &window, [this] { ++exclui; });
        // Keeps the connection so that one test can disconnect the close handler and attach a
        // different one.
        sairConnection = connectGuarded(B_Sair, &QToolButton::clicked, &window, [this] { window.close(); });

        // The preview is created after every control and menu exists, with the single-form Enter
        // rule as the starting rule.
        preview = new KeyPreview(&window, EnterRule::SingleForm);
        // Key presses need an active window with focus, so a failure here stops the test before
        // any key is sent.
        ASSERT_TRUE(showActive(&window));
    }

    // The key is taken as an int so callers can pass plain Qt key constants; the result of
    // pressKey is returned so that each test can assert the key was delivered.
    bool press(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        return zerva::test::pressKey(w, Qt::Key(key), mods);
    }

    QDialog window;
    QToolButton *B_Novo, *B_Exclui, *B_Sair;
    QLineEdit *edit1, *disabled, *hidden, *edit2, *edit3;
    QPlainTextEdit *memo;
    QTableWidget *site, *grid;
    QMenu *PopupMenu1;
    QAction *Novo1, *Exclui1, *Sair1;
    QMetaObject::Connection sairConnection;
    KeyPreview *preview;
    // Counted by the B_Novo and B_Exclui handlers to show how many times each button ran.
    int novo = 0, exclui = 0;
};

} // namespace

TEST_F(KeyWindow, EnterInAnEditMovesToTheNextTabStopAndInsertsNothing)
{
    int returns = 0;
    // Counting returnPressed shows the edit never received the Return key itself.
    QObject::connect(edit1, &QLineEdit::returnPressed, [&] { ++returns; });
    edit1->setText("12");
    ASSERT_TRUE(press(edit1, Qt::Key_Return));
    EXPECT_EQ(QApplication::focusWidget(), edit2);   // past the disabled and the hidden edit
    EXPECT_EQ(edit1->text(), "12");
    EXPECT_EQ(returns, 0);
    ASSERT_TRUE(press(edit2, Qt::Key_Enter, Qt::KeypadModifier));   // keypad Enter too
    EXPECT_EQ(QApplication::focusWidget(), memo);
}

TEST_F(KeyWindow, EnterFollowsTheRuleOfTheWindow)
{
    enum Effect { Moves, LineBreak, Stays, NextColumn };
    struct Case {
        EnterRule rule;
        const char *control;
        Effect effect;
    };
    // Each row gives the rule, the control's object name and the expected result; for example,
    // SingleForm on memo inserts a line break and keeps the focus, while EntryGrid on memo moves
    // the focus on.
    const Case cases[] = {
        {EnterRule::SingleForm, "memo", LineBreak},
        {EnterRule::SingleForm, "site", Stays},
        {EnterRule::SingleForm, "grid", NextColumn},
        {EnterRule::EntryGrid, "memo", Moves},
        {EnterRule::EntryGrid, "site", Moves},
        {EnterRule::EntryGrid, "grid", NextColumn},
        {EnterRule::DetailGrid, "memo", LineBreak},
        {EnterRule::DetailGrid, "site", Moves},
        {EnterRule::DetailGrid, "grid", NextColumn},
        {EnterRule::None, "edit1", Stays},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.control) + " rule " + std::to_string(int(c.rule)));
        preview->setEnterRule(c.rule);
        // The state is reset on every pass: memo is cleared so the line-break check is exact, and
        // grid starts at (1,1) so NextColumn expects (1,2).
        memo->clear();
        site->setCurrentCell(0, 0);
        grid->setCurrentCell(1, 1);
        // Looks the control up by the object name set in SetUp, so the names in the table must
        // match those.
        auto *w = window.findChild<QWidget *>(c.control);
        ASSERT_TRUE(press(w, Qt::Key_Return));
        switch (c.effect) {
        case Moves:
            EXPECT_NE(QApplication::focusWidget(), w);
            EXPECT_EQ(memo->toPlainText(), "");
            break;
        case LineBreak:
            EXPECT_EQ(QApplication::focusWidget(), w);
            EXPECT_EQ(memo->toPlainText(), "\n");
            break;
        case Stays:
            EXPECT_EQ(QApplication::focusWidget(), w);
            break;
        case NextColumn:
            EXPECT_EQ(QApplication::focusWidget(), w);
            EXPECT_EQ(grid->currentRow(), 1);
            EXPECT_EQ(grid->currentColumn(), 2);
            break;
        }
    }
}

TEST_F(KeyWindow, EnterOnThePlainGridsLastColumnSelectsTheFirst)
{
    // Column 2 is the last of three, so Enter wraps to column 0 and the test expects the row to
    // stay at 0.
    grid->setCurrentCell(0, 2);
    ASSERT_TRUE(press(grid, Qt::Key_Return));
    EXPECT_EQ(grid->currentColumn(), 0);
    EXPECT_EQ(grid->currentRow(), 0);
}

TEST_F(KeyWindow, EscClosesThroughTheMenuItemAndTheButton)
{
    // Esc matches Sair1, which clicks B_Sair, whose handler closes the window.
    ASSERT_TRUE(press(edit1, Qt::Key_Escape));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(KeyWindow, EscRunsWhateverHandlerTheButtonHasNow)
{
    // Removes the close handler, so only the handler attached next can run when Esc reaches the
    // button.
    QObject::disconnect(sairConnection);
    int other = 0;
    connectGuarded(B_Sair, &QToolButton::clicked, &window, [&] { ++other; });
    ASSERT_TRUE(press(edit2, Qt::Key_Escape));
    EXPECT_EQ(other, 1);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(KeyWindow, EscWithoutAnEnabledItemDoesNotCloseTheDialog)
{
    // A QDialog normally rejects on Esc, so the window staying visible shows the key did not reach
    // that default either.
    Sair1->setEnabled(false);
    ASSERT_TRUE(press(edit1, Qt::Key_Escape));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(KeyWindow, EscapeActionOfTheKeyPreview)
{
    // Removes the window's menu so that only the escape action set on the preview can answer Esc.
    setPopupMenu(&window, nullptr);
    QAction cancel;
    int triggered = 0;
    QObject::connect(&cancel, &QAction::triggered, [&] { ++triggered; });
    preview->setEscapeAction(&cancel);
    ASSERT_TRUE(press(edit1, Qt::Key_Escape));
    EXPECT_EQ(triggered, 1);
    // A disabled escape action is not triggered, and the dialog still does not close.
    cancel.setEnabled(false);
    ASSERT_TRUE(press(edit1, Qt::Key_Escape));
    EXPECT_EQ(triggered, 1);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(KeyWindow, MenuItemClicksItsHiddenButtonOnce)
{
    // Insert runs Novo1, which clicks the hidden B_Novo once; a direct trigger then adds one more,
    // so the count reaches 2.
    ASSERT_TRUE(press(edit1, Qt::Key_Insert));
    EXPECT_EQ(novo, 1);
    Novo1->trigger();
    EXPECT_EQ(novo, 2);
}

TEST_F(KeyWindow, DisabledMenuItemIgnoresItsShortcut)
{
    Novo1->setEnabled(false);
    Exclui1->setEnabled(false);
    edit1->setText("abc def");
    // With the cursor at 0, the edit's own Ctrl+Del removes the first word and leaves "def".
    edit1->setCursorPosition(0);
    ASSERT_TRUE(press(edit1, Qt::Key_Insert));
    ASSERT_TRUE(press(edit1, Qt::Key_Delete, Qt::ControlModifier));
    EXPECT_EQ(novo, 0);
    EXPECT_EQ(exclui, 0);
    // the key went on to the edit: Ctrl+Del deleted the word
    EXPECT_EQ(edit1->text(), "def");
}

TEST_F(KeyWindow, MenuShortcutComesBeforeTheEditsOwnKeys)
{
    edit1->setText("abc def");
    edit1->setCursorPosition(0);
    // The enabled Exclui1 takes Ctrl+Del, so the edit's text stays unchanged.
    ASSERT_TRUE(press(edit1, Qt::Key_Delete, Qt::ControlModifier));
    EXPECT_EQ(exclui, 1);
    EXPECT_EQ(edit1->text(), "abc def");
}

TEST_F(KeyWindow, AControlsOwnPopupMenuTakesTheKeyFirst)
{
    QMenu own;
    QAction *Cancela1 = menuItem(&own, "Cancela1", "Cancela", QKeySequence(Qt::Key_Escape));
    int cancels = 0;
    QObject::connect(Cancela1, &QAction::triggered, [&] { ++cancels; });
    // A menu set on edit3 takes edit3's keys before the window's menu does.
    setPopupMenu(edit3, &own);
    ASSERT_TRUE(press(edit3, Qt::Key_Escape));
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(window.isVisible());
    // from another control the window's item answers
    ASSERT_TRUE(press(edit2, Qt::Key_Escape));
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(window.isVisible());
    // a disabled item of the control lets the key go on to the window's menu
    ASSERT_TRUE(showActive(&window));
    Cancela1->setEnabled(false);
    ASSERT_TRUE(press(edit3, Qt::Key_Escape));
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(KeyWindow, AnErrorInAMenuItemGoesToTheGuard)
{
    ScriptedMessages boxes;
    // Scripts one error box with the thrown message, answered OK; the guard's report must match
    // it.
    boxes.expect(mtError, "Operação recusada", mrOk);
    connectGuarded(B_Exclui, &QToolButton::clicked, &window, [] { throw zerva::Exception("Operação recusada"); });
    ASSERT_TRUE(press(edit1, Qt::Key_Delete, Qt::ControlModifier));
    // The fixture's counting handler still runs once, next to the throwing one added above.
    EXPECT_EQ(exclui, 1);
}

TEST(KeyPreviewModal, EscInAModalWindowReturnsCancel)
{
    ScriptedMessages boxes;
    QDialog dialog;
    dialog.setObjectName("F_Modal");
    auto *edit = new QLineEdit(&dialog);
    auto *B_Sair = new QToolButton(&dialog);
    QMenu PopupMenu3(&dialog);
    QAction *Sair1 = menuItem(&PopupMenu3, "Sair1", "&Sair", QKeySequence(Qt::Key_Escape));
    setPopupMenu(&dialog, &PopupMenu3);
    mirrorButton(Sair1, B_Sair);
    connectGuarded(B_Sair, &QToolButton::clicked, &dialog, [&] { dialog.close(); });
    // Created with no rule argument, and given the dialog.
    new KeyPreview(&dialog);

    // The hook runs while ShowModal holds the dialog open; Esc goes through Sair1 to B_Sair and
    // closes the dialog, so the result is cancel and not the scripted mrOk.
    boxes.expectModal("F_Modal", [&](QDialog *) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Escape);
    }, mrOk);
    EXPECT_EQ(ShowModal(&dialog), mrCancel);
}

TEST(FocusNextControl, WrapsAroundInsideTheWindow)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *a = new QLineEdit;
    auto *b = new QLineEdit;
    layout->addWidget(a);
    layout->addWidget(b);
    ASSERT_TRUE(showActive(&window));
    b->setFocus();
    // Moving on from the last edit wraps to the first edit of the same window.
    EXPECT_TRUE(focusNextControl(b));
    EXPECT_EQ(QApplication::focusWidget(), a);
}
