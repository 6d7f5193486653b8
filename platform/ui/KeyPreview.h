#pragma once
// Keyboard behaviour of the module's windows.
//
// Shortcuts: a control's popup menu (setPopupMenu) holds the items whose shortcuts work
// while that control or one of its children has the focus. A key goes first to the popup
// menu of the focused control, then to those of its parents up to the window's own; the
// first menu with an item for the key decides: an enabled item is triggered and takes the
// key, a disabled one lets the key go on to the next menu up and finally to the control.
// This runs before the control sees the key and before Qt's own shortcuts (so Ctrl+Del
// reaches the menu even in a line edit), whether the item is visible or not. Do not also
// give those actions to QWidget::addAction: Qt would fire them a second time.
//
// Key preview (KeyPreview on a window): after the shortcuts, and still before the focused
// control, the window sees the key: its own handler first, then the Enter rule, then Esc.
#include <QAction>
#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QKeyEvent;
class QMenu;
class QWidget;

namespace zerva::ui {

// Popup menu of a control: shown on right click; its shortcuts as described above.
void setPopupMenu(QWidget *control, QMenu *menu);
QMenu *popupMenu(const QWidget *control);

// A menu item that mirrors a tool button: triggering the item clicks the button, visible
// or hidden, so the button's click handler holds the behaviour. A disabled button ignores
// the click, as it ignores the mouse.
QMetaObject::Connection mirrorButton(QAction *item, QAbstractButton *button);

// How the Enter rule treats the focused control. Controls inside a grid (a cell editor)
// count as the grid.
enum class ControlKind {
    Other,       // single-line edits, combos, check boxes, buttons...
    Memo,        // multi-line text (QPlainTextEdit, QTextEdit)
    PlainGrid,   // plain data grid: Enter selects the next column
    GridSite,    // cell area of a table view (any other QAbstractItemView)
};
void setControlKind(QWidget *control, ControlKind kind);
ControlKind controlKind(const QWidget *control);

enum class EnterRule {
    None,          // Enter is left alone
    SingleForm,    // next control, except memos and grid sites; plain grids: next column
    EntryGrid,     // next control, except plain grids: next column
    DetailGrid,    // next control, except memos; plain grids: next column
};

enum class EnterOutcome {
    Passed,        // the control gets Enter as usual
    FocusMoved,    // the focus went to the next control; Enter is consumed
    ColumnMoved,   // a plain grid selected its next column; the grid gets Enter as well
};

// Applies the rule to Enter pressed on the focused control.
EnterOutcome applyEnterRule(EnterRule rule, QWidget *focused);
// Moves the focus to the next control of the window in tab order, forward, tab stops only.
bool focusNextControl(QWidget *from);
// Plain grid: current column one to the right, from the last to the first.
bool selectNextColumn(QWidget *grid);

class KeyPreview : public QObject {
    Q_OBJECT
public:
    // The window sees the keys of every control inside it; owned by the window.
    explicit KeyPreview(QWidget *window, EnterRule rule = EnterRule::SingleForm);
    ~KeyPreview() override;

    static KeyPreview *of(const QWidget *window);

    QWidget *window() const { return m_window; }
    EnterRule enterRule() const { return m_rule; }
    void setEnterRule(EnterRule rule) { m_rule = rule; }

    // Esc triggers this action when it is enabled (and no menu item took Esc before).
    void setEscapeAction(QAction *action) { m_escape = action; }
    QAction *escapeAction() const { return m_escape; }

    // The window's own key handler, run first; returns true when it consumed the key.
    using KeyHandler = std::function<bool(QWidget *focused, QKeyEvent *event)>;
    void setKeyHandler(KeyHandler handler) { m_handler = std::move(handler); }

    // Windows do not close on Esc by themselves: QDialog's own Esc (reject) is kept from
    // the dialog unless this is set.
    void setDialogEscape(bool keep) { m_dialogEscape = keep; }

    // Runs the preview on a key pressed on a control of the window; true when consumed.
    bool preview(QWidget *focused, QKeyEvent *event);
    // Whether preview() would take the key (decided before Qt's shortcuts run).
    bool wouldConsume(QWidget *focused, const QKeyEvent *event) const;

private:
    QWidget *m_window;
    EnterRule m_rule;
    QPointer<QAction> m_escape;
    KeyHandler m_handler;
    bool m_dialogEscape = false;
};

} // namespace zerva::ui
