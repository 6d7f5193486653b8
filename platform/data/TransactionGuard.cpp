#include "platform/data/TransactionGuard.h"

#include "platform/data/Database.h"

namespace zerva::data {

TransactionGuard::TransactionGuard(Database &db) : m_db(db)
{
    m_db.startTransaction();
}

TransactionGuard::~TransactionGuard()
{
    if (m_done)
        return;
    try {
        m_db.rollback();
    } catch (...) {
        // the error that unwinds the scope is the one to report
    }
}

void TransactionGuard::commit()
{
    m_done = true;
    m_db.commit();
}

} // namespace zerva::data
