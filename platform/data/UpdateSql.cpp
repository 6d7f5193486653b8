/*
 * Checks and defaults behind UpdateSql: modify and delete take a check statement and insert does
 * not, an empty conflict text gives a general one, and apply needs a dataset.
 */
#include "platform/data/UpdateSql.h"

namespace zerva::data {

void UpdateSql::setCheckSql(UpdateKind kind, const QStringList &lines)
{
    // Thrown before anything is stored, so a refused call leaves both check lists as they were.
    if (kind == UpdateKind::Insert)
        throw EDatabaseError(QStringLiteral("An insert has no stored row to check"));
    m_check[checkIndex(kind)] = lines;
}

QString UpdateSql::conflictMessage() const
{
    return m_conflictMessage.isEmpty()
               ? QStringLiteral("The record was changed by another user after it was read; nothing was saved.")
               : m_conflictMessage;
}

void UpdateSql::apply(UpdateKind kind)
{
    if (!m_dataSet)
        throw EDatabaseError(QStringLiteral("The update object has no dataset"));
    m_dataSet->applyRecord(kind);
}

} // namespace zerva::data
