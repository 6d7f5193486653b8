/*
 * Label that shows the bound field's display text as plain text each time the link reports new
 * data, or nothing when no field is found.
 */
#include "platform/ui/data/DbText.h"

namespace zerva::ui {

DbText::DbText(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    connect(&m_link, &FieldDataLink::dataChanged, this, [this] {
        const data::Field *f = m_link.field();
        setText(f ? f->displayText() : QString());
    });
}

} // namespace zerva::ui
