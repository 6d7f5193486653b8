/*
 * Implements the memo. Text changes mark the link modified unless showField is writing the text.
 * On the link's store request, the whole plain text goes into the field. Leaving the control
 * updates the record, or takes the focus back when the value is refused. Keys, pastes and drops
 * ask for edit state first.
 */
#include "platform/ui/data/DbMemo.h"
#include <QApplication>
#include <QKeyEvent>
#include "platform/ui/EnterKey.h"
#include "platform/ui/KeyPreview.h"

namespace zerva::ui {

DbMemo::DbMemo(QWidget *parent) : Guarded<QPlainTextEdit>(parent)
{
    setControlKind(this, ControlKind::Memo);
    connect(&m_link, &FieldDataLink::dataChanged, this, &DbMemo::showField);
    connect(&m_link, &FieldDataLink::storeRequested, this, [this] {
        if (data::Field *f = m_link.field())
            f->setAsString(toPlainText());
    });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_setting)
            m_link.setModified();
    });
}

void DbMemo::showField()
{
    if (m_link.modified())
        return;
    const data::Field *f = m_link.field();
    const QString text = f ? f->asString() : QString();
    if (text == toPlainText())
        return;
    m_setting = true;
    setPlainText(text);
    m_setting = false;
}

void DbMemo::keyPressEvent(QKeyEvent *e)
{
    // Enter counts as an edit because it inserts a line break.
    const bool lineBreak = isEnterKey(e->key());
    if (!isReadOnly() && (lineBreak || FieldDataLink::isEditKey(e)) && !m_link.editing() && !m_link.edit()) {
        QApplication::beep();
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void DbMemo::insertFromMimeData(const QMimeData *source)
{
    // Pastes and drops are ignored when edit state is refused.
    if (!m_link.editing() && !m_link.edit())
        return;
    QPlainTextEdit::insertFromMimeData(source);
}

void DbMemo::focusOutEvent(QFocusEvent *e)
{
    QPlainTextEdit::focusOutEvent(e);
    if (leavesControl(e))
        leave(this, [this] { m_link.updateRecord(); }, [this] { setFocus(Qt::OtherFocusReason); });
}

} // namespace zerva::ui
