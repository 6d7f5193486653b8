#include "platform/ui/data/DbEdit.h"
#include <QApplication>
#include <QKeyEvent>

namespace zerva::ui {

DbEdit::DbEdit(QWidget *parent) : Guarded<QLineEdit>(parent)
{
    connect(&m_link, &FieldDataLink::dataChanged, this, &DbEdit::showField);
    connect(&m_link, &FieldDataLink::storeRequested, this, &DbEdit::store);
    connect(this, &QLineEdit::textEdited, this, &DbEdit::onTextEdited);
}

void DbEdit::showField()
{
    if (m_link.modified())
        return;
    const data::Field *f = m_link.field();
    const QString text = !f ? QString() : hasFocus() && m_link.canModify() ? f->asString() : f->displayText();
    // Typing and pasting stop at what the column takes. A stored text already longer (kept
    // by an engine that does not enforce lengths) is shown whole, never cut by the box.
    const int size = f ? f->size() : 0;
    const int limit = size > 0 && text.size() <= size ? size : 32767;
    if (maxLength() != limit)
        setMaxLength(limit);
    if (text == QLineEdit::text())
        return;
    m_setting = true;
    setText(text);
    m_setting = false;
}

void DbEdit::store()
{
    if (data::Field *f = m_link.field())
        f->setAsString(text());
}

void DbEdit::onTextEdited(const QString &typed)
{
    if (m_setting)
        return;
    QString t = typed;
    if (m_charCase == CharCase::Upper)
        t = t.toUpper();
    else if (m_charCase == CharCase::Lower)
        t = t.toLower();
    const int cursor = cursorPosition();
    if (!m_link.editing() && !m_link.edit()) {
        // Text reached the box another way (drop, menu) while the data may not change.
        m_link.reset();
        showField();
        return;
    }
    m_link.setModified();
    if (t != text()) {
        m_setting = true;
        setText(t);
        setCursorPosition(cursor);
        m_setting = false;
    }
}

void DbEdit::keyPressEvent(QKeyEvent *e)
{
    if (!isReadOnly() && FieldDataLink::isEditKey(e) && !m_link.editing()) {
        if (!m_link.edit()) {
            QApplication::beep();
            e->accept();
            return;
        }
    }
    if (e->key() == Qt::Key_Escape && m_link.modified()) {
        m_link.reset();
        selectAll();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void DbEdit::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    showField();
}

void DbEdit::finishEdit()
{
    m_link.updateRecord();
    showField();
    if (onExit())
        onExit()(this);
}

void DbEdit::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    if (!leavesControl(e))
        return;
    // A refused value: back into the box, so the user can correct it.
    leave(this, [this] {
        m_link.updateRecord();
        showField();
    }, [this] {
        setFocus(Qt::OtherFocusReason);
        selectAll();
    });
}

} // namespace zerva::ui
