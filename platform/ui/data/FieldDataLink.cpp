/*
 * Keeps one control in step with one field by turning each source signal into dataChanged and
 * editingChanged. Whenever the stored value must show again, it clears the pending-modified flag.
 * The source's connections are kept in a list so that switching sources can drop them all. Edit
 * rights come from the source, the dataset state and both read-only flags. updateRecord asks the
 * control, through storeRequested, to write its pending value. While that runs, m_storing stops
 * the recordChanged it causes from clearing the flag or refreshing the control in the middle of
 * the store.
 */
#include "platform/ui/data/FieldDataLink.h"
#include <QKeyEvent>
#include <QKeySequence>

namespace zerva::ui {

using data::DataSetState;

FieldDataLink::FieldDataLink(QObject *parent) : QObject(parent) {}

void FieldDataLink::setDataSource(data::DataSource *source)
{
    // Setting the same source again does nothing, so a pending edit survives a redundant set.
    if (m_source == source)
        return;
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_source = source;
    connectSource();
    // A new source means new data, so the control's pending value is dropped. Both signals fire
    // even for a null source, which lets the control blank itself.
    m_modified = false;
    emit dataChanged();
    emit editingChanged();
}

void FieldDataLink::setFieldName(const QString &name)
{
    if (m_fieldName == name)
        return;
    m_fieldName = name;
    m_modified = false;
    emit dataChanged();
    emit editingChanged();
}

void FieldDataLink::connectSource()
{
    if (!m_source)
        return;
    data::DataSource *s = m_source.data();
    auto refresh = [this] {
        m_modified = false;
        emit dataChanged();
        emit editingChanged();
    };
    m_connections << connect(s, &data::DataSource::dataChanged, this, refresh);
    m_connections << connect(s, &data::DataSource::currentChanged, this, refresh);
    m_connections << connect(s, &data::DataSource::rowRemoved, this, refresh);
    // A negative index refreshes every link. A non-negative one refreshes only the link whose
    // field has that index, so writes to other fields keep this control's pending value.
    m_connections << connect(s, &data::DataSource::recordChanged, this, [this](int field) {
        if (m_storing)
            return;   // our own value coming back
        data::Field *f = this->field();
        if (field < 0 || (f && f->index() == field)) {
            m_modified = false;
            emit dataChanged();
        }
    });
    m_connections << connect(s, &data::DataSource::stateChanged, this, [this] {
        // Leaving edit state (post, cancel) shows the stored value again.
        if (!editing())
            m_modified = false;
        emit dataChanged();
        emit editingChanged();
    });
    m_connections << connect(s, &data::DataSource::updateRecord, this, &FieldDataLink::updateRecord);
    // The QPointer is already null and the connections die with the sender, so the list is only
    // emptied and the control is told to blank.
    m_connections << connect(s, &QObject::destroyed, this, [this] {
        m_connections.clear();
        m_modified = false;
        emit dataChanged();
        emit editingChanged();
    });
}

data::Field *FieldDataLink::field() const
{
    data::Query *q = dataSet();
    // Also null while the dataset is closed or no name is set, so callers need only one check.
    if (!q || !q->active() || m_fieldName.isEmpty())
        return nullptr;
    return q->findField(m_fieldName);
}

bool FieldDataLink::active() const
{
    data::Query *q = dataSet();
    return m_source && m_source->enabled() && q && q->active();
}

void FieldDataLink::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    emit editingChanged();
}

bool FieldDataLink::editing() const
{
    data::Query *q = dataSet();
    return q && (q->state() == DataSetState::Edit || q->state() == DataSetState::Insert);
}

bool FieldDataLink::canModify() const
{
    data::Field *f = field();
    if (!active() || m_readOnly || !f || f->readOnly())
        return false;
    // When the dataset is not yet in edit or insert state, a change is allowed only if the source
    // may switch it there itself.
    return editing() || m_source->autoEdit();
}

bool FieldDataLink::edit()
{
    if (!canModify())
        return false;
    return m_source->edit();
}

void FieldDataLink::reset()
{
    m_modified = false;
    emit dataChanged();
}

void FieldDataLink::updateRecord()
{
    // With nothing pending, no field or no edit state, the store is skipped, so a post without
    // changes writes nothing from this control.
    if (!m_modified || !field() || !editing())
        return;
    m_storing = true;
    struct Restore {
        bool &flag;
        ~Restore() { flag = false; }
    } restore{m_storing};
    emit storeRequested();
    m_modified = false;
}

bool FieldDataLink::isEditKey(const QKeyEvent *e)
{
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Undo)
        || e->matches(QKeySequence::Redo) || e->matches(QKeySequence::DeleteEndOfWord)
        || e->matches(QKeySequence::DeleteStartOfWord) || e->matches(QKeySequence::DeleteEndOfLine))
        return true;
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete)
        return true;
    const QString t = e->text();
    // Printable characters count as edit keys. With Ctrl or Alt held they are shortcuts and do
    // not.
    return !t.isEmpty() && t.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace zerva::ui
