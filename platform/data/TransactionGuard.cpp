#include "platform/data/TransactionGuard.h"

#include "platform/data/Database.h"

namespace zerva::data {

TransactionGuard::TransactionGuard(Database &db, OpenTransaction open) : m_db(db)
{
    if (open == OpenTransaction::TakeOver && m_db.inTransaction())
        return;
    m_db.startTransaction();
}

TransactionGuard::~TransactionGuard()
{
    rollback();
}

void TransactionGuard::commit()
{
    m_done = true;
    m_db.commit();
}

void TransactionGuard::rollback()
{
    if (m_done)
        return;
    m_done = true;
    try {
        m_db.rollback();
    } catch (...) {
        // the error that unwinds the scope is the one to report
    }
}

} // namespace zerva::data
