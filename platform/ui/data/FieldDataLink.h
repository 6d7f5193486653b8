#pragma once
// The link between one data-aware control and one field of a data source's dataset.
// It tells the control when to show the field again (scrolling, a value changed, the
// dataset opened or closed), whether the control may be edited, and asks the control to
// store what it holds when the dataset is about to post (updateRecord).
#include <QObject>
#include <QPointer>
#include <QString>
#include "platform/data/DataSource.h"

class QKeyEvent;

namespace zerva::ui {

class FieldDataLink : public QObject {
    Q_OBJECT
public:
    explicit FieldDataLink(QObject *parent = nullptr);

    data::DataSource *dataSource() const { return m_source.data(); }
    void setDataSource(data::DataSource *source);
    const QString &fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name);

    data::Query *dataSet() const { return m_source ? m_source->dataSet() : nullptr; }
    // The bound field, or nullptr (no source, closed dataset, unknown name).
    data::Field *field() const;
    bool active() const;   // the source is enabled and its dataset open

    // The control itself was set read-only.
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    // The control may change the value: active, not read-only, the field writable, and the
    // dataset in edit/insert state or the source allowed to put it there (autoEdit).
    bool canModify() const;
    bool editing() const;   // the dataset is in edit or insert state

    // Before the control changes its value: puts the dataset into edit state when the
    // source allows it. False when the value may not change.
    bool edit();

    // The control's value differs from the field's (set by the control, cleared by reset()
    // and after updateRecord stored it).
    bool modified() const { return m_modified; }
    void setModified() { m_modified = true; }
    // Shows the field's value again, dropping what the control held.
    void reset();
    // Stores the control's value into the field now, when it was modified.
    void updateRecord();

    // A key that changes a text control's value (a character, Backspace, Delete, paste,
    // cut): the control asks edit() before letting it through.
    static bool isEditKey(const QKeyEvent *event);

signals:
    void dataChanged();        // show the field's current value
    void editingChanged();     // canModify() may have changed
    void storeRequested();     // store the control's value into field() (may throw)

private:
    void connectSource();

    QPointer<data::DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
    QString m_fieldName;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_storing = false;
};

} // namespace zerva::ui
