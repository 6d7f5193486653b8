#pragma once
// A transaction of the connection for the length of a scope: commit() ends it, leaving the
// scope any other way (an exception) rolls it back.
namespace zerva::data {

class Database;

class TransactionGuard {
public:
    explicit TransactionGuard(Database &db);   // starts it; throws EDatabaseError when one is active
    ~TransactionGuard();                       // rolls back unless committed (errors swallowed)
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    void commit();   // throws EDatabaseError; the transaction is over either way

private:
    Database &m_db;
    bool m_done = false;
};

} // namespace zerva::data
