#pragma once
// Enter as the windows read it: Return and keypad Enter are one key, and Shift+Enter is
// still Enter (Ctrl, Alt and Meta make other keys). A window whose Enter rule lives in its
// FormKeyPress gets Enter as the character 13 there and takes the key by setting it to 0.
#include <QtGlobal>
#include <functional>

class QKeyEvent;
class QWidget;

namespace zerva::ui {

class KeyPreview;

// Return or keypad Enter, whatever the modifiers (key codes as a KeyDown handler gets them).
bool isEnterKey(int key);
// Return or keypad Enter with no modifier but Shift.
bool isPlainEnter(const QKeyEvent *event);

// The character a window's key-press handler gets for Enter.
inline constexpr int EnterChar = 13;

// The handler of a window's typed characters; sets the character to 0 to take the key.
using KeyPressHandler = std::function<void(int &ch)>;

// Plain Enter goes to the handler as EnterChar; true when the handler took it. Any other
// key: false, and the handler is not called.
bool enterAsKeyPress(const QKeyEvent *event, const KeyPressHandler &keyPress);

// Key preview for a window whose Enter rule is its key-press handler: every plain Enter
// pressed inside the window reaches the handler first, before the focused control.
KeyPreview *previewEnterAsKeyPress(QWidget *window, KeyPressHandler keyPress);

} // namespace zerva::ui
