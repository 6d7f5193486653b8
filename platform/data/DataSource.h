#pragma once
// Links a dataset to the controls and views that show it: passes on the dataset's
// notifications while enabled, and puts the dataset into edit state for a control that
// starts typing (autoEdit).
#include <QObject>
#include <QPointer>
#include "platform/data/Query.h"

namespace zerva::data {

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr) : QObject(parent) {}
    explicit DataSource(Query *dataSet, QObject *parent = nullptr);

    Query *dataSet() const { return m_dataSet.data(); }
    void setDataSet(Query *dataSet);

    // While disabled no notification passes; enabling again tells everything changed.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool autoEdit) { m_autoEdit = autoEdit; }

    DataSetState state() const;
    // Before a control changes a value: true when the dataset is (or, with autoEdit, has
    // been put) in edit or insert state.
    bool edit();

signals:
    void dataAboutToChange();
    void dataChanged();                 // rows replaced: open, close, refresh, cancel updates
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void currentChanged(int row);
    void recordChanged(int field);      // -1: the whole current record
    void stateChanged();
    void updateRecord();                // controls: store the value being typed now

private:
    void connectDataSet();
    bool passes() const { return m_enabled; }

    QPointer<Query> m_dataSet;
    QList<QMetaObject::Connection> m_connections;
    bool m_enabled = true;
    bool m_autoEdit = true;
};

} // namespace zerva::data
