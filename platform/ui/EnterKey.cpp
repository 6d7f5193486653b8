/*
 * Maps a plain Enter press onto a window's key-press handler, which sees it as EnterChar.
 * previewEnterAsKeyPress installs that mapping as a key preview that runs ahead of the focused
 * control.
 */
#include "platform/ui/EnterKey.h"

#include <QKeyEvent>

#include "platform/ui/KeyPreview.h"

namespace zerva::ui {

bool isEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isPlainEnter(const QKeyEvent *event)
{
    if (!isEnterKey(event->key()))
        return false;
    // Shift and the keypad flag are masked out, so Shift+keypad Enter counts as plain while
    // Ctrl+Enter does not.
    const auto mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return mods == Qt::NoModifier;
}

bool enterAsKeyPress(const QKeyEvent *event, const KeyPressHandler &keyPress)
{
    if (!isPlainEnter(event))
        return false;
    int ch = EnterChar;
    keyPress(ch);
    return ch == 0;
}

KeyPreview *previewEnterAsKeyPress(QWidget *window, KeyPressHandler keyPress)
{
    auto *preview = new KeyPreview(window, EnterRule::None);
    preview->setKeyHandler([keyPress = std::move(keyPress)](QWidget *, QKeyEvent *event) {
        return enterAsKeyPress(event, keyPress);
    });
    return preview;
}

} // namespace zerva::ui
