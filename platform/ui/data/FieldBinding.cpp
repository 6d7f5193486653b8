/*
 * Applies the editor's leaving rule. A focus loss to a popup or a window switch does not count as
 * leaving. Otherwise the value is stored, and if the field refuses it, refocus is queued and the
 * error is rethrown.
 */
#include "platform/ui/data/FieldBinding.h"

#include <QFocusEvent>
#include <QTimer>
#include <QWidget>

namespace zerva::ui {

bool FieldEditor::leavesControl(const QFocusEvent *event)
{
    return event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
}

void FieldEditor::leave(QWidget *control, const std::function<void()> &store, std::function<void()> refocus)
{
    try {
        store();
    } catch (...) {
        QTimer::singleShot(0, control, std::move(refocus));
        throw;
    }
    if (m_onExit)
        m_onExit(control);
}

} // namespace zerva::ui
