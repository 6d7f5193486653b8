#pragma once
// Data-aware multi-line text: like DbEdit, for long texts. Enter stays a line break.
#include <functional>
#include <QPlainTextEdit>
#include "platform/ui/Guard.h"
#include "platform/ui/data/FieldDataLink.h"

namespace zerva::ui {

class DbMemo : public Guarded<QPlainTextEdit> {
    Q_OBJECT
public:
    explicit DbMemo(QWidget *parent = nullptr);

    data::DataSource *dataSource() const { return m_link.dataSource(); }
    void setDataSource(data::DataSource *source) { m_link.setDataSource(source); }
    QString dataField() const { return m_link.fieldName(); }
    void setDataField(const QString &name) { m_link.setFieldName(name); }
    FieldDataLink &dataLink() { return m_link; }

    using ExitHandler = std::function<void(QWidget *sender)>;
    const ExitHandler &onExit() const { return m_onExit; }
    void setOnExit(ExitHandler handler) { m_onExit = std::move(handler); }

    void updateRecord() { m_link.updateRecord(); }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void showField();

    FieldDataLink m_link;
    ExitHandler m_onExit;
    bool m_setting = false;
};

} // namespace zerva::ui
