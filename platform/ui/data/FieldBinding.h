#pragma once
// What the data-aware controls share. FieldBinding: the link to one field of a data
// source's dataset, set by source and field name. FieldEditor adds what a control the user
// types into and leaves has: the exit handler (OnExit) and the leaving rule, so that a value
// typed and not yet stored is written before the focus goes (and before a post, through the
// link's updateRecord), and a value the field refuses keeps the user in the control.
#include <QString>
#include <functional>

#include "platform/ui/data/FieldDataLink.h"

class QFocusEvent;
class QWidget;

namespace zerva::ui {

class FieldBinding {
public:
    data::DataSource *dataSource() const { return m_link.dataSource(); }
    void setDataSource(data::DataSource *source) { m_link.setDataSource(source); }
    QString dataField() const { return m_link.fieldName(); }
    void setDataField(const QString &name) { m_link.setFieldName(name); }
    data::Field *field() const { return m_link.field(); }
    FieldDataLink &dataLink() { return m_link; }

protected:
    FieldBinding() = default;
    ~FieldBinding() = default;

    FieldDataLink m_link;
};

class FieldEditor : public FieldBinding {
public:
    // Runs after the value was written, when the focus leaves the control (not when a menu
    // or another window takes it). A value, so a caller can take it away for a moment and
    // give it back.
    using ExitHandler = std::function<void(QWidget *sender)>;
    const ExitHandler &onExit() const { return m_onExit; }
    void setOnExit(ExitHandler handler) { m_onExit = std::move(handler); }

    // Writes a pending value into the field now (may throw: a value the field refuses).
    void updateRecord() { m_link.updateRecord(); }

protected:
    FieldEditor() = default;
    ~FieldEditor() = default;

    // The focus went for good: not to a menu or another window.
    static bool leavesControl(const QFocusEvent *event);
    // The leaving rule: `store` writes the value (and shows the field again); when the field
    // refuses it, `refocus` runs once the focus has moved (a focus set while it moves would
    // be undone by the move itself) and the error goes on to the guard; otherwise the exit
    // handler runs with `control` as sender.
    void leave(QWidget *control, const std::function<void()> &store, std::function<void()> refocus);

private:
    ExitHandler m_onExit;
};

} // namespace zerva::ui
