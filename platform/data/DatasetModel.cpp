/*
 * Presents the data source's current dataset as a table for item views, one row per record and one
 * column per entry of m_fieldIndex, which maps columns to field indexes. The constructor wires the
 * source's signals to Qt's begin/end notifications, so that inserts, removals, field edits and
 * whole-data changes reach views in pairs. m_rows is moved by one per insert or removal and reread
 * from recordCount on a full change. Cells are read by row through rowValue; an edit first moves
 * the dataset's current record to the edited row and then goes through the source's edit state.
 */
#include "platform/data/DatasetModel.h"

namespace zerva::data {

DatasetModel::DatasetModel(DataSource *source, QObject *parent)
    : QAbstractTableModel(parent), m_source(source)
{
    // Without a source the model stays empty: nothing is connected, and it has zero rows and no
    // columns.
    if (!source)
        return;
    connect(source, &DataSource::dataAboutToChange, this, &DatasetModel::onAboutToChange);
    connect(source, &DataSource::dataChanged, this, &DatasetModel::onChanged);
    connect(source, &DataSource::rowAboutToBeInserted, this, [this](int row) {
        beginInsertRows({}, row, row);
    });
    connect(source, &DataSource::rowInserted, this, [this](int) {
        // m_rows changes before endInsertRows, so a view that asks rowCount when the insert ends
        // already sees the new count.
        ++m_rows;
        endInsertRows();
    });
    connect(source, &DataSource::rowAboutToBeRemoved, this, [this](int row) {
        // A view moves its current row off the row going away; that move must not reach the
        // dataset (a new record being cancelled would be posted instead).
        m_removing = true;
        beginRemoveRows({}, row, row);
    });
    connect(source, &DataSource::rowRemoved, this, [this](int) {
        --m_rows;
        endRemoveRows();
        m_removing = false;
    });
    connect(source, &DataSource::recordChanged, this, [this](int field) {
        // Only the current record's cells repaint; a field shown in two columns repaints both.
        const int row = currentRow();
        if (row < 0 || row >= m_rows || m_fieldIndex.empty())
            return;
        if (field >= 0) {
            for (size_t c = 0; c < m_fieldIndex.size(); ++c)
                if (m_fieldIndex[c] == field)
                    emit dataChanged(index(row, int(c)), index(row, int(c)));
        } else {
            // A negative field means the whole record, so every column of the current row
            // repaints.
            emit dataChanged(index(row, 0), index(row, int(m_fieldIndex.size()) - 1));
        }
    });
    connect(source, &DataSource::currentChanged, this, [this](int row) { emit currentRowChanged(row); });
    Query *q = dataSet();
    m_rows = q ? q->recordCount() : 0;
    rebuildColumns();
}

void DatasetModel::onAboutToChange()
{
    // A second dataAboutToChange before dataChanged must not open another reset, because Qt
    // requires beginResetModel and endResetModel to pair.
    if (m_resetting)
        return;
    m_resetting = true;
    beginResetModel();
}

void DatasetModel::onChanged()
{
    // dataChanged can arrive with no dataAboutToChange before it; opening the reset here keeps the
    // pair balanced.
    if (!m_resetting)
        beginResetModel();
    Query *q = dataSet();
    // An inactive dataset shows no rows, though its fields can still give columns.
    m_rows = q && q->active() ? q->recordCount() : 0;
    rebuildColumns();
    m_resetting = false;
    endResetModel();
}

void DatasetModel::setColumns(const QStringList &fieldNames)
{
    beginResetModel();
    m_wanted = fieldNames;
    rebuildColumns();
    endResetModel();
}

void DatasetModel::rebuildColumns()
{
    m_fieldIndex.clear();
    Query *q = dataSet();
    if (!q)
        return;
    if (m_wanted.isEmpty()) {
        for (int i = 0; i < q->fieldCount(); ++i)
            if (q->field(i).visible())
                m_fieldIndex.push_back(i);
    } else {
        // Names are taken in the given order and unknown ones are skipped: wanted {"A","X","B"}
        // with no field X gives two columns, A then B.
        for (const QString &name : m_wanted)
            if (Field *f = q->findField(name))
                m_fieldIndex.push_back(f->index());
    }
}

Field *DatasetModel::fieldAt(int column) const
{
    Query *q = dataSet();
    // Also rejects a stored index no longer below fieldCount, as when the dataset's fields change
    // before rebuildColumns runs.
    if (!q || column < 0 || column >= int(m_fieldIndex.size()) || m_fieldIndex[size_t(column)] >= q->fieldCount())
        return nullptr;
    return &q->field(m_fieldIndex[size_t(column)]);
}

int DatasetModel::columnOf(const QString &fieldName) const
{
    for (int c = 0; c < int(m_fieldIndex.size()); ++c)
        if (Field *f = fieldAt(c); f && f->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int DatasetModel::currentRow() const
{
    Query *q = dataSet();
    // recNo counts from 1 and rows from 0: recNo 1 is row 0, and an inactive dataset gives -1.
    return q && q->active() ? q->recNo() - 1 : -1;
}

void DatasetModel::setCurrentRow(int row)
{
    Query *q = dataSet();
    // Negative rows and rows past recordCount are ignored, leaving the dataset where it was.
    if (!m_removing && q && q->active() && row >= 0 && row < q->recordCount())
        q->setRecNo(row + 1);
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fieldIndex.size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    Field *f = index.isValid() ? fieldAt(index.column()) : nullptr;
    if (!f)
        return {};
    const Query *q = dataSet();
    switch (role) {
    case Qt::DisplayRole:
        // Display shows the field's formatted text of the raw value; EditRole below hands an
        // editor the raw value itself.
        return f->displayTextOf(q->rowValue(index.row(), f->index()));
    case Qt::EditRole:
        return q->rowValue(index.row(), f->index());
    case Qt::TextAlignmentRole:
        if (f->dataType() == FieldType::Integer || f->dataType() == FieldType::Float)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (Field *f = fieldAt(section))
            return f->displayLabel();
        return {};
    }
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags fl = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    Field *f = index.isValid() ? fieldAt(index.column()) : nullptr;
    // A cell is editable only when the model, the field and the source's autoEdit all allow it.
    if (f && !m_readOnly && !f->readOnly() && m_source && m_source->autoEdit())
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || m_readOnly)
        return false;
    Field *f = fieldAt(index.column());
    Query *q = dataSet();
    if (!f || !q || !q->active())
        return false;
    if (index.row() != currentRow())
        setCurrentRow(index.row());
    // The move can be refused (during a removal, or out of range); returning here keeps the value
    // off the wrong record.
    if (index.row() != currentRow())
        return false;
    if (f->isSelection()) {   // a tick is no edit of the record
        // The value is set without putting the dataset into edit state and without a post.
        f->setValue(value);
        return true;
    }
    if (!m_source->edit())
        return false;
    f->setValue(value);
    // Without autoPost the value stays in the record until it is left.
    if (m_autoPost)
        q->post();
    return true;
}

} // namespace zerva::data
