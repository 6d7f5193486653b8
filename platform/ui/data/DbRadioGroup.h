#pragma once
// Data-aware radio group: one button per item, in columns; the field holds the value of
// the chosen item (Values, or the item's caption when there are no values). A value that
// matches no item selects none. A click stores the value at once, then emits clicked().
#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>
#include "platform/ui/Guard.h"
#include "platform/ui/data/FieldBinding.h"

class QRadioButton;

namespace zerva::ui {

class DbRadioGroup : public Guarded<QGroupBox>, public FieldBinding {
    Q_OBJECT
public:
    explicit DbRadioGroup(QWidget *parent = nullptr);

    QStringList items() const { return m_items; }
    void setItems(const QStringList &captions);
    QStringList values() const { return m_values; }
    void setValues(const QStringList &values) { m_values = values; showField(); }
    int columns() const { return m_columns; }
    void setColumns(int columns);

    int itemIndex() const;               // -1: none
    QString value() const;               // value of the chosen item, empty for none
    QRadioButton *button(int i) const;

signals:
    void clicked();

private:
    void rebuild();
    void showField();
    void onButtonClicked(int id);
    QString valueOf(int i) const;

    QButtonGroup m_group;
    QStringList m_items;
    QStringList m_values;
    int m_columns = 1;
};

} // namespace zerva::ui
