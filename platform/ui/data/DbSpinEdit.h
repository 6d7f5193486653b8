#pragma once
// Data-aware spin edit: a number typed or stepped with the arrows, written into the field
// when the focus leaves it or before the dataset posts. An empty box writes NULL.
#include <functional>
#include <QDoubleSpinBox>
#include "platform/ui/Guard.h"
#include "platform/ui/data/FieldDataLink.h"

namespace zerva::ui {

class DbSpinEdit : public Guarded<QDoubleSpinBox> {
    Q_OBJECT
public:
    explicit DbSpinEdit(QWidget *parent = nullptr);

    data::DataSource *dataSource() const { return m_link.dataSource(); }
    void setDataSource(data::DataSource *source) { m_link.setDataSource(source); }
    QString dataField() const { return m_link.fieldName(); }
    void setDataField(const QString &name) { m_link.setFieldName(name); }
    FieldDataLink &dataLink() { return m_link; }

    bool isEmpty() const { return m_empty; }
    using QDoubleSpinBox::lineEdit;

    using ExitHandler = std::function<void(QWidget *sender)>;
    const ExitHandler &onExit() const { return m_onExit; }
    void setOnExit(ExitHandler handler) { m_onExit = std::move(handler); }

    void updateRecord() { m_link.updateRecord(); }

    QString textFromValue(double value) const override;
    double valueFromText(const QString &text) const override;
    QValidator::State validate(QString &text, int &pos) const override;
    void stepBy(int steps) override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void showField();

    FieldDataLink m_link;
    ExitHandler m_onExit;
    bool m_setting = false;
    bool m_empty = true;
};

} // namespace zerva::ui
