/*
 * Implements the look-up combo box over a read-only DatasetModel of the list dataset, so a row of
 * the box is a row of the list query and its index is a record number. showKey looks up the row
 * whose KeyField equals the current key (the bound field's value, or m_key) and selects it, or -1
 * when none matches. onActivated works the other way: it reads the key of the chosen row and
 * stores it. m_setting stops showKey from running inside itself or while a model is being
 * installed.
 */
#include "platform/ui/data/DbLookupComboBox.h"
#include "platform/data/DatasetModel.h"

namespace zerva::ui {

namespace {
// NULL matches nothing, not even NULL. Numbers compare by value when neither side is a string, so
// 5 and 5.0 match; otherwise the texts compare, so the string "05" does not match 5.
bool sameKey(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return false;
    bool okA = false, okB = false;
    const double da = a.toDouble(&okA), db = b.toDouble(&okB);
    if (okA && okB && a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString)
        return da == db;
    return a.toString() == b.toString();
}
} // namespace

DbLookupComboBox::DbLookupComboBox(QWidget *parent) : Guarded<QComboBox>(parent)
{
    setEditable(false);
    connect(&m_link, &FieldDataLink::dataChanged, this, &DbLookupComboBox::showKey);
    connect(this, &QComboBox::activated, this, [this](int row) { guarded([&] { onActivated(row); }, this); });
}

void DbLookupComboBox::setListSource(data::DataSource *source)
{
    m_listSource = source;
    // A new model is built for each list source.
    delete m_model;
    m_model = nullptr;
    if (source) {
        m_model = new data::DatasetModel(source, this);
        m_model->setReadOnly(true);
        if (!m_listField.isEmpty())
            m_model->setColumns({m_listField.section(QLatin1Char(';'), 0, 0).trimmed()});
        // Signals raised while the model is installed do not run showKey; the call at the end
        // shows the key once.
        m_setting = true;
        setModel(m_model);
        m_setting = false;
        // Rows read again (the list reopened): show the key in the new rows.
        connect(m_model, &QAbstractItemModel::modelReset, this, &DbLookupComboBox::showKey);
        connect(m_model, &QAbstractItemModel::rowsInserted, this, &DbLookupComboBox::showKey);
        connect(m_model, &QAbstractItemModel::rowsRemoved, this, &DbLookupComboBox::showKey);
    }
    showKey();
}

void DbLookupComboBox::setListField(const QString &names)
{
    m_listField = names;
    if (m_model)
        m_model->setColumns({names.section(QLatin1Char(';'), 0, 0).trimmed()});
    showKey();
}

QVariant DbLookupComboBox::keyOfRow(int row) const
{
    const data::Query *q = m_listSource ? m_listSource->dataSet() : nullptr;
    // No list, a closed list or a row outside it gives a null key.
    if (!q || !q->active() || row < 0 || row >= q->recordCount())
        return {};
    const data::Field *k = q->findField(m_keyField);
    return k ? q->rowValue(row, k->index()) : QVariant();
}

int DbLookupComboBox::rowOfKey(const QVariant &key) const
{
    const data::Query *q = m_listSource ? m_listSource->dataSet() : nullptr;
    if (!q || !q->active() || key.isNull())
        return -1;
    const data::Field *k = q->findField(m_keyField);
    if (!k)
        return -1;
    // Linear scan; with duplicate keys the first row wins.
    for (int r = 0; r < q->recordCount(); ++r)
        if (sameKey(q->rowValue(r, k->index()), key))
            return r;
    return -1;
}

QVariant DbLookupComboBox::keyValue() const
{
    if (m_link.dataSource()) {
        const data::Field *f = m_link.field();
        return f ? f->value() : QVariant();
    }
    return m_key;
}

void DbLookupComboBox::setKeyValue(const QVariant &key)
{
    m_key = key;
    showKey();
}

void DbLookupComboBox::showKey()
{
    if (m_setting)
        return;
    m_setting = true;
    // -1 clears the box when no row holds the key.
    setCurrentIndex(rowOfKey(keyValue()));
    m_setting = false;
}

void DbLookupComboBox::onActivated(int row)
{
    const QVariant key = keyOfRow(row);
    if (m_link.dataSource()) {
        data::Field *f = m_link.field();
        // With no field, or with edit state refused, the box returns to the stored key.
        if (!f || !m_link.edit()) {
            showKey();
            return;
        }
        try {
            f->setValue(key);
        } catch (...) {
            showKey();
            throw;
        }
    } else {
        m_key = key;
    }
    showKey();
    // clicked() comes after the key is stored.
    emit clicked();
}

} // namespace zerva::ui
