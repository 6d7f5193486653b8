#include "platform/data/UpdateSql.h"

namespace zerva::data {

void UpdateSql::apply(UpdateKind kind)
{
    if (!m_dataSet)
        throw EDatabaseError(QStringLiteral("The update object has no dataset"));
    m_dataSet->applyRecord(kind);
}

} // namespace zerva::data
