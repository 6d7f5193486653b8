/*
 * A check box bound to a field: showField checks it when the field's text is one of the values in
 * m_checked. A click writes the first value of m_checked or m_unchecked into the field.
 */
#include "platform/ui/data/DbCheckBox.h"

namespace zerva::ui {

namespace {
// E.g. the list "S;Y;1" matches "y".
bool matches(const QString &list, const QString &value)
{
    for (const QString &v : list.split(QLatin1Char(';')))
        if (v.compare(value, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
QString firstOf(const QString &list) { return list.section(QLatin1Char(';'), 0, 0); }
} // namespace

DbCheckBox::DbCheckBox(QWidget *parent) : Guarded<QCheckBox>(parent)
{
    connect(&m_link, &FieldDataLink::dataChanged, this, &DbCheckBox::showField);
}

void DbCheckBox::showField()
{
    const data::Field *f = m_link.field();
    // No field or a null field shows unchecked.
    const bool on = f && !f->isNull() && matches(m_checked, f->asString());
    if (isChecked() != on)
        setChecked(on);
}

void DbCheckBox::nextCheckState()
{
    if (!m_link.edit())
        return;   // the data may not change: the box keeps its state
    data::Field *f = m_link.field();
    const bool on = !isChecked();
    f->setAsString(on ? firstOf(m_checked) : firstOf(m_unchecked));
    // The box shows what the field now holds, not only the click.
    showField();
}

} // namespace zerva::ui
