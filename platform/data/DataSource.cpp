/*
 * Forwards a Query's notifications to the controls listening on a DataSource. setDataSet drops the
 * connections to the previous query and connectDataSet makes new ones, each passing a signal on
 * only while enabled. Switching datasets or enabling again sends the full reset: about to change,
 * changed, state, current row. edit() is what a control calls before it stores a value.
 */
#include "platform/data/DataSource.h"

namespace zerva::data {

DataSource::DataSource(Query *dataSet, QObject *parent) : QObject(parent)
{
    setDataSet(dataSet);
}

void DataSource::setDataSet(Query *dataSet)
{
    if (m_dataSet == dataSet)
        return;
    // Listeners hear this while the old query is still set, before its rows go.
    if (m_enabled)
        emit dataAboutToChange();
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_dataSet = dataSet;
    connectDataSet();
    if (m_enabled) {
        emit dataChanged();
        emit stateChanged();
        // recNo counts from 1, the row from 0: recNo 1 gives row 0; with no dataset the row is -1.
        emit currentChanged(m_dataSet ? m_dataSet->recNo() - 1 : -1);
    }
}

void DataSource::connectDataSet()
{
    if (!m_dataSet)
        return;
    Query *q = m_dataSet.data();
    m_connections << connect(q, &Query::dataSetAboutToChange, this, [this] { if (passes()) emit dataAboutToChange(); });
    m_connections << connect(q, &Query::dataSetChanged, this, [this] { if (passes()) emit dataChanged(); });
    m_connections << connect(q, &Query::rowAboutToBeInserted, this, [this](int r) { if (passes()) emit rowAboutToBeInserted(r); });
    m_connections << connect(q, &Query::rowInserted, this, [this](int r) { if (passes()) emit rowInserted(r); });
    m_connections << connect(q, &Query::rowAboutToBeRemoved, this, [this](int r) { if (passes()) emit rowAboutToBeRemoved(r); });
    m_connections << connect(q, &Query::rowRemoved, this, [this](int r) { if (passes()) emit rowRemoved(r); });
    m_connections << connect(q, &Query::currentChanged, this, [this](int r) { if (passes()) emit currentChanged(r); });
    m_connections << connect(q, &Query::recordChanged, this, [this](int f) { if (passes()) emit recordChanged(f); });
    m_connections << connect(q, &Query::stateChanged, this, [this] { if (passes()) emit stateChanged(); });
    m_connections << connect(q, &Query::updateRecordRequested, this, [this] { if (passes()) emit updateRecord(); });
    // The QPointer is already null here, so listeners get a reset that shows an empty, inactive
    // source; the stored connections are cleared because Qt ends them with the sender.
    m_connections << connect(q, &QObject::destroyed, this, [this] {
        if (passes())
            emit dataAboutToChange();
        m_connections.clear();
        if (passes()) {
            emit dataChanged();
            emit stateChanged();
        }
    });
}

void DataSource::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // Disabling sends nothing; notifications dropped while disabled are made up for by this full
    // reset.
    if (enabled) {
        emit dataAboutToChange();
        emit dataChanged();
        emit stateChanged();
        emit currentChanged(m_dataSet ? m_dataSet->recNo() - 1 : -1);
    }
}

DataSetState DataSource::state() const
{
    return m_dataSet ? m_dataSet->state() : DataSetState::Inactive;
}

bool DataSource::edit()
{
    if (!m_dataSet || !m_dataSet->active())
        return false;
    const DataSetState s = m_dataSet->state();
    // A dataset already editing or inserting returns true even with autoEdit off.
    if (s == DataSetState::Edit || s == DataSetState::Insert)
        return true;
    if (!m_autoEdit)
        return false;
    m_dataSet->edit();
    // The state is checked again because the call may leave the dataset in neither state.
    return m_dataSet->state() == DataSetState::Edit || m_dataSet->state() == DataSetState::Insert;
}

} // namespace zerva::data
