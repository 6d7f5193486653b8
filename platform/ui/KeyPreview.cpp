/*
 * Routes key presses for the module's windows through one application-wide event filter that acts
 * before the focused control and before Qt's shortcut lookup. setPopupMenu registers a control's
 * menu, whose shortcuts fire for keys pressed in that control or its children. A KeyPreview
 * registers a window whose custom handler, Enter rule and Escape item get keys next. The Enter
 * rule chooses one of three actions: pass the key, move focus to the next Tab stop, or move a grid
 * to its next column. The choice depends on the control kind, read from a property or the widget's
 * type. Registrations are dropped when their widget is destroyed.
 */
#include "platform/ui/KeyPreview.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextEdit>

#include "platform/ui/EnterKey.h"
#include "platform/ui/Guard.h"

namespace zerva::ui {

namespace {

// Dynamic property that holds a ControlKind as an int; controlKind reads it on the control and its
// parents.
const char *const kKindProperty = "zervaControlKind";

// One application-wide filter: the module lives in a host's application, so it cannot
// subclass it; an application event filter sees a key before the focused control does
// and before Qt looks for shortcuts (ShortcutOverride).
class KeyRouter : public QObject {
public:
    static KeyRouter &instance();

    // QPointer makes a deleted menu read as null, so shortcutFor skips it.
    QHash<const QWidget *, QPointer<QMenu>> menus;
    // KeyPreview's destructor and the destroyed hook both remove entries, so these raw pointers do
    // not outlive their objects.
    QHash<const QWidget *, KeyPreview *> previews;
    // Widgets already hooked to destroyed, so each gets one cleanup connection however often it
    // registers.
    QSet<const QWidget *> watched;

    void watch(QWidget *w)
    {
        if (watched.contains(w))
            return;
        watched.insert(w);
        // The lambda uses w only as a key and never dereferences it, since the widget is being
        // torn down by then.
        QObject::connect(w, &QObject::destroyed, this, [this, w] {
            menus.remove(w);
            previews.remove(w);
            watched.remove(w);
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

// QPointer, so if the application deletes its child router, instance() builds a new one.
QPointer<KeyRouter> g_router;

KeyRouter &KeyRouter::instance()
{
    if (!g_router) {
        // Installed on the application object, the filter sees events sent to every object, ahead
        // of their receivers.
        g_router = new KeyRouter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(g_router);
    }
    return *g_router;
}

// Return and keypad Enter are one key; the keypad flag is not part of a shortcut.
QKeyCombination normalised(QKeyCombination k)
{
    Qt::Key key = k.key();
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    // Ctrl with keypad Enter becomes Ctrl+Return, matching a menu shortcut written as Ctrl+Return.
    return QKeyCombination(k.keyboardModifiers() & ~Qt::KeypadModifier, key);
}

QAction *findShortcut(const QMenu *menu, QKeyCombination key)
{
    const auto actions = menu->actions();
    for (QAction *a : actions) {
        if (a->isSeparator())
            continue;
        for (const QKeySequence &seq : a->shortcuts())
            if (seq.count() == 1 && normalised(seq[0]) == key)
                return a;
        // Submenus are searched as they are met, so a match inside an earlier item's submenu wins
        // over a later item.
        if (a->menu())
            if (QAction *sub = findShortcut(a->menu(), key))
                return sub;
    }
    return nullptr;
}

// The first enabled menu item for the key along the focus chain, or nullptr.
QAction *shortcutFor(const KeyRouter &router, QWidget *focused, const QKeyEvent *event)
{
    // Early exit when no menu is registered, since this runs for every key in the application.
    if (router.menus.isEmpty())
        return nullptr;
    const QKeyCombination key = normalised(event->keyCombination());
    if (key.key() == Qt::Key_unknown || key.key() == 0)
        return nullptr;
    // Nearest first, so a control's own menu beats its parent's; a disabled match lets the search
    // go on to the parents.
    for (QWidget *w = focused; w; w = w->parentWidget()) {
        const QMenu *menu = router.menus.value(w);
        if (menu) {
            QAction *a = findShortcut(menu, key);
            if (a && a->isEnabled())
                return a;
        }
        // Stops at the window, so a dialog never fires the shortcuts of a menu registered on its
        // parent window.
        if (w->isWindow())
            break;
    }
    return nullptr;
}

KeyPreview *previewFor(const KeyRouter &router, QWidget *focused)
{
    if (router.previews.isEmpty())
        return nullptr;
    // Same nearest-first walk as shortcutFor, bounded by the window.
    for (QWidget *w = focused; w; w = w->parentWidget()) {
        if (KeyPreview *p = router.previews.value(w))
            return p;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

bool KeyRouter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // ShortcutOverride comes before KeyPress; accepting it makes Qt deliver the key as a KeyPress
    // instead of firing a shortcut.
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto *focused = static_cast<QWidget *>(watched);
    auto *key = static_cast<QKeyEvent *>(event);
    // A key the focused control did not take travels on to its parents: only its first
    // stop, the focused control itself, counts.
    const QWidget *focusChild = focused->window()->focusWidget();
    // Suppose the edit ignores a key and Qt resends it to the parent frame: focusChild is still
    // the edit, so the frame is skipped. Without a focus widget, only the window itself counts as
    // the receiver.
    if (focusChild ? focusChild != focused : !focused->isWindow())
        return false;

    // Menu shortcuts take precedence over the preview. On ShortcutOverride the key is only
    // claimed; the action fires on the KeyPress that follows.
    if (QAction *action = shortcutFor(*this, focused, key)) {
        key->accept();   // an accepted key stops here instead of going to the parents
        if (type == QEvent::KeyPress)
            guarded([&] { action->trigger(); }, action);
        return true;
    }
    KeyPreview *preview = previewFor(*this, focused);
    if (!preview)
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Ask Qt to deliver the key as a key press instead of a shortcut.
        if (!preview->wouldConsume(focused, key))
            return false;
        key->accept();
        return true;
    }
    bool consumed = false;
    // A handler that throws leaves consumed false, so the key goes on to the focused control.
    guarded([&] { consumed = preview->preview(focused, key); }, preview->window());
    if (consumed)
        key->accept();
    return consumed;
}

bool isEscape(const QKeyEvent *event)
{
    // Esc with only the keypad flag counts; Shift+Esc or Ctrl+Esc do not.
    return event->key() == Qt::Key_Escape
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

void setPopupMenu(QWidget *control, QMenu *menu)
{
    KeyRouter &router = KeyRouter::instance();
    // A null menu unregisters the control and restores default context-menu handling, but the
    // destroyed hook stays in place.
    if (!menu) {
        router.menus.remove(control);
        control->setContextMenuPolicy(Qt::DefaultContextMenu);
        return;
    }
    router.menus.insert(control, menu);
    router.watch(control);
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    // Every existing connection to this signal on the control is cut, whoever made it, so repeated
    // calls do not open the menu twice.
    QObject::disconnect(control, &QWidget::customContextMenuRequested, nullptr, nullptr);
    connectGuarded(control, &QWidget::customContextMenuRequested, control,
                   [control](const QPoint &pos) {
                       // The menu is looked up at request time, so a later setPopupMenu on the
                       // same control changes the menu without reconnecting.
                       QMenu *m = popupMenu(control);
                       if (!m)
                           return;
                       // Scroll areas report the position in their viewport.
                       auto *area = qobject_cast<QAbstractScrollArea *>(control);
                       QWidget *origin = area ? area->viewport() : control;
                       m->popup(origin->mapToGlobal(pos));
                   });
}

QMenu *popupMenu(const QWidget *control)
{
    if (!g_router)
        return nullptr;
    return g_router->menus.value(control);
}

QMetaObject::Connection mirrorButton(QAction *item, QAbstractButton *button)
{
    // button is the context, so the connection ends when the button is destroyed.
    return connectGuarded(item, &QAction::triggered, button, [button] { button->click(); });
}

void setControlKind(QWidget *control, ControlKind kind)
{
    control->setProperty(kKindProperty, int(kind));
}

ControlKind controlKind(const QWidget *control)
{
    // An explicit kind on the control or its nearest parent wins. Otherwise a text editor reads as
    // Memo and an item view as GridSite. A line edit opened as a table's cell editor sits below
    // the view, so it reads as GridSite.
    for (const QWidget *w = control; w; w = w->parentWidget()) {
        const QVariant v = w->property(kKindProperty);
        if (v.isValid())
            return ControlKind(v.toInt());
        if (qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w))
            return ControlKind::Memo;
        if (qobject_cast<const QAbstractItemView *>(w))
            return ControlKind::GridSite;
        if (w->isWindow())
            break;
    }
    return ControlKind::Other;
}

namespace {

enum class EnterAction { Pass, MoveFocus, NextColumn };

// SingleForm moves focus only from Other controls. EntryGrid moves focus from everything but plain
// grids. DetailGrid lets only memos keep Enter. Under every rule but None, a PlainGrid steps to
// the next column.
EnterAction enterActionFor(EnterRule rule, ControlKind kind)
{
    switch (rule) {
    case EnterRule::None:
        return EnterAction::Pass;
    case EnterRule::SingleForm:
        if (kind == ControlKind::PlainGrid)
            return EnterAction::NextColumn;
        return kind == ControlKind::Other ? EnterAction::MoveFocus : EnterAction::Pass;
    case EnterRule::EntryGrid:
        return kind == ControlKind::PlainGrid ? EnterAction::NextColumn : EnterAction::MoveFocus;
    case EnterRule::DetailGrid:
        if (kind == ControlKind::PlainGrid)
            return EnterAction::NextColumn;
        return kind == ControlKind::Memo ? EnterAction::Pass : EnterAction::MoveFocus;
    }
    return EnterAction::Pass;
}

QWidget *gridOf(QWidget *control)
{
    for (QWidget *w = control; w; w = w->parentWidget()) {
        if (qobject_cast<QAbstractItemView *>(w))
            return w;
        if (w->isWindow())
            break;
    }
    // With no item view above it, the control itself is returned; selectNextColumn then finds no
    // view and does nothing.
    return control;
}

} // namespace

bool focusNextControl(QWidget *from)
{
    if (!from)
        return false;
    QWidget *window = from->window();
    // One trip around the focus chain, stopping when it returns to from, so a window with no other
    // stop yields false.
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        // The chain can run through other windows; only widgets of this window count.
        if (w != window && !window->isAncestorOf(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            continue;
        // A widget with a focus proxy is skipped, since the proxy is reached on its own; hidden
        // and disabled controls are skipped as well.
        if (w->focusProxy() || !w->isEnabled() || !w->isVisibleTo(window))
            continue;
        w->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

bool selectNextColumn(QWidget *grid)
{
    auto *view = qobject_cast<QAbstractItemView *>(grid);
    if (!view || !view->model())
        return false;
    const QModelIndex current = view->currentIndex();
    const QModelIndex parent = current.parent();
    const int columns = view->model()->columnCount(parent);
    if (columns <= 0)
        return false;
    const int row = current.isValid() ? current.row() : 0;
    // Wraps on the same row: with 4 columns, column 3 goes to 0. With no current cell, row 0
    // column 0 is chosen.
    const int column = current.isValid() ? (current.column() + 1) % columns : 0;
    const QModelIndex next = view->model()->index(row, column, parent);
    if (!next.isValid())
        return false;
    view->setCurrentIndex(next);
    return true;
}

EnterOutcome applyEnterRule(EnterRule rule, QWidget *focused)
{
    if (!focused)
        return EnterOutcome::Passed;
    switch (enterActionFor(rule, controlKind(focused))) {
    case EnterAction::Pass:
        return EnterOutcome::Passed;
    case EnterAction::MoveFocus:
        focusNextControl(focused);
        // Consumed even when there is no other control: Enter never reaches an edit.
        return EnterOutcome::FocusMoved;
    case EnterAction::NextColumn:
        // ColumnMoved is reported even when nothing moved; preview() treats it as not consumed, so
        // the grid still receives Enter.
        selectNextColumn(gridOf(focused));
        return EnterOutcome::ColumnMoved;
    }
    return EnterOutcome::Passed;
}

KeyPreview::KeyPreview(QWidget *window, EnterRule rule)
    : QObject(window), m_window(window), m_rule(rule)
{
    KeyRouter &router = KeyRouter::instance();
    // Inserting replaces any earlier preview of the same window.
    router.previews.insert(window, this);
    router.watch(window);
}

KeyPreview::~KeyPreview()
{
    // Removes the entry only while it still points here, so destroying a replaced preview leaves
    // the newer one registered.
    if (g_router && g_router->previews.value(m_window) == this)
        g_router->previews.remove(m_window);
}

KeyPreview *KeyPreview::of(const QWidget *window)
{
    return g_router ? g_router->previews.value(window) : nullptr;
}

bool KeyPreview::wouldConsume(QWidget *focused, const QKeyEvent *event) const
{
    if (isPlainEnter(event))
        return enterActionFor(m_rule, controlKind(focused)) == EnterAction::MoveFocus;
    if (isEscape(event))
        return m_escape && m_escape->isEnabled();
    return false;
}

bool KeyPreview::preview(QWidget *focused, QKeyEvent *event)
{
    // A custom handler sees every key first; the Enter rule and Esc apply only when it declines.
    if (m_handler && m_handler(focused, event))
        return true;
    if (isPlainEnter(event))
        return applyEnterRule(m_rule, focused) == EnterOutcome::FocusMoved;
    if (isEscape(event)) {
        if (m_escape && m_escape->isEnabled()) {
            m_escape->trigger();
            return true;
        }
        // Keep QDialog from closing itself on Esc.
        return !m_dialogEscape && qobject_cast<QDialog *>(m_window);
    }
    return false;
}

} // namespace zerva::ui
