#pragma once
// A transaction of the connection for the length of a scope: commit() ends it, leaving the
// scope any other way (an exception) rolls it back.
namespace zerva::data {

class Database;

class TransactionGuard {
public:
    // What a guard does when the connection already has a transaction open.
    enum class OpenTransaction {
        Refuse,    // throws EDatabaseError: the scope's work must not mix with another's
        TakeOver   // the open transaction becomes the guard's own: commit() commits it, with
                   // the work of whoever opened it, and a failure rolls all of it back (a
                   // record's save ends the transaction whoever began it)
    };

    // Starts a transaction, or takes over the open one as `open` says.
    explicit TransactionGuard(Database &db, OpenTransaction open = OpenTransaction::Refuse);
    ~TransactionGuard();   // rolls back unless committed or rolled back (errors swallowed)
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    // Throws EDatabaseError; the transaction is over either way. Nothing to do when the
    // work inside the scope has ended the transaction itself.
    void commit();
    // Undoes it now, before the scope ends (errors swallowed: the error that caused it is
    // the one to report).
    void rollback();

private:
    Database &m_db;
    bool m_done = false;
};

} // namespace zerva::data
