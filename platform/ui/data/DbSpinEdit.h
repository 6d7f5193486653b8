#pragma once
// Data-aware spin edit: a number typed or stepped with the arrows, written into the field
// when the focus leaves it or before the dataset posts. An empty box writes NULL.
#include <QDoubleSpinBox>
#include "platform/ui/Guard.h"
#include "platform/ui/data/FieldBinding.h"

namespace zerva::ui {

class DbSpinEdit : public Guarded<QDoubleSpinBox>, public FieldEditor {
    Q_OBJECT
public:
    explicit DbSpinEdit(QWidget *parent = nullptr);

    bool isEmpty() const { return m_empty; }
    using QDoubleSpinBox::lineEdit;

    QString textFromValue(double value) const override;
    double valueFromText(const QString &text) const override;
    QValidator::State validate(QString &text, int &pos) const override;
    void stepBy(int steps) override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void showField();

    bool m_setting = false;
    bool m_empty = true;
};

} // namespace zerva::ui
