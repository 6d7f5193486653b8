/*
 * Implements the radio group. rebuild makes one button per caption, using the button's index as
 * its group id, and lays the buttons out down columns. showField checks the button whose value
 * equals the field's text, and a click writes that button's value. The value of item i is
 * Values[i] when present, otherwise its caption.
 */
#include "platform/ui/data/DbRadioGroup.h"
#include <QGridLayout>
#include <QRadioButton>

namespace zerva::ui {

DbRadioGroup::DbRadioGroup(QWidget *parent) : Guarded<QGroupBox>(parent)
{
    m_group.setExclusive(true);
    // Tight margins: a group of one row of buttons fits in a box of two text lines.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 2, 8, 2);
    grid->setVerticalSpacing(2);
    connect(&m_link, &FieldDataLink::dataChanged, this, &DbRadioGroup::showField);
    connect(&m_group, &QButtonGroup::idClicked, this, [this](int id) {
        guarded([&] { onButtonClicked(id); }, this);
    });
}

void DbRadioGroup::setItems(const QStringList &captions)
{
    m_items = captions;
    rebuild();
}

void DbRadioGroup::setColumns(int columns)
{
    m_columns = qMax(1, columns);
    rebuild();
}

void DbRadioGroup::rebuild()
{
    for (QAbstractButton *b : m_group.buttons()) {
        m_group.removeButton(b);
        delete b;
    }
    auto *grid = static_cast<QGridLayout *>(layout());
    const int n = int(m_items.size());
    // Rows per column, rounded up: 5 items in 2 columns give 3 rows, so items 0 to 2 fill column 0
    // and items 3 and 4 fill column 1.
    const int rows = (n + m_columns - 1) / m_columns;
    for (int i = 0; i < n; ++i) {
        auto *b = new QRadioButton(m_items[i], this);
        b->setObjectName(objectName() + QStringLiteral("_") + QString::number(i));
        m_group.addButton(b, i);
        grid->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
    }
    showField();
}

QRadioButton *DbRadioGroup::button(int i) const
{
    return qobject_cast<QRadioButton *>(m_group.button(i));
}

QString DbRadioGroup::valueOf(int i) const
{
    if (i < 0 || i >= int(m_items.size()))
        return {};
    // Values shorter than the items fall back to captions: items A, B, C with values x, y give x,
    // y, C.
    return i < int(m_values.size()) ? m_values[i] : m_items[i];
}

int DbRadioGroup::itemIndex() const
{
    return m_group.checkedId();
}

QString DbRadioGroup::value() const
{
    return valueOf(itemIndex());
}

void DbRadioGroup::showField()
{
    const data::Field *f = m_link.field();
    const QString v = f ? f->asString() : QString();
    int index = -1;
    // A NULL or unmatched value leaves index -1, so no button is checked.
    if (f && !f->isNull())
        for (int i = 0; i < int(m_items.size()); ++i)
            if (valueOf(i) == v) {
                index = i;
                break;
            }
    // An exclusive group cannot show "none" while one of its buttons is checked.
    m_group.setExclusive(false);
    for (QAbstractButton *b : m_group.buttons())
        b->setChecked(m_group.id(b) == index);
    m_group.setExclusive(true);
}

void DbRadioGroup::onButtonClicked(int id)
{
    // Clicking the item already stored writes nothing and needs no edit state.
    if (m_link.field() && valueOf(id) != m_link.field()->asString()) {
        if (!m_link.edit()) {
            showField();
            return;
        }
        try {
            m_link.field()->setAsString(valueOf(id));
        } catch (...) {
            showField();
            throw;
        }
    }
    showField();
    emit clicked();
}

} // namespace zerva::ui
