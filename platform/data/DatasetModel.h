#pragma once
// An item-view model over a data source: one row a record, one column a field. It follows
// the dataset (current record, inserts, deletes, edits) and edits through it. Row count
// comes from the dataset; nothing here reads every row.
#include <QAbstractTableModel>
#include <QPointer>
#include "platform/data/DataSource.h"

namespace zerva::data {

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(DataSource *source, QObject *parent = nullptr);

    DataSource *dataSource() const { return m_source.data(); }
    Query *dataSet() const { return m_source ? m_source->dataSet() : nullptr; }

    // Columns shown, by field name; empty: every visible field, in order.
    void setColumns(const QStringList &fieldNames);
    Field *fieldAt(int column) const;
    int columnOf(const QString &fieldName) const;

    // A value set through the model is posted at once (check boxes), or waits for the
    // record to be left.
    void setAutoPost(bool on) { m_autoPost = on; }
    bool autoPost() const { return m_autoPost; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }

    int currentRow() const;                // the dataset's current record
    void setCurrentRow(int row);           // moves the dataset (scroll events run)

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Moves to the row, puts the dataset into edit state (the source's autoEdit) and sets the
    // field. Database and validation errors propagate to the caller.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void currentRowChanged(int row);

private:
    void rebuildColumns();
    void onAboutToChange();
    void onChanged();

    QPointer<DataSource> m_source;
    QStringList m_wanted;
    std::vector<int> m_fieldIndex;   // column -> field index
    int m_rows = 0;
    bool m_resetting = false;
    bool m_removing = false;   // between rowAboutToBeRemoved and rowRemoved
    bool m_autoPost = false;
    bool m_readOnly = false;
};

} // namespace zerva::data
