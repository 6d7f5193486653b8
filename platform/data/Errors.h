#pragma once
// Error types shared by the whole module.
#include <stdexcept>
#include <QString>

namespace zerva {

// Base of every error the module raises on purpose; carries a user-readable text.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const noexcept { return m_message; }
private:
    QString m_message;
};

// A database refused a statement. message() is the engine's own text, cleaned of the
// driver's decoration (no "QPSQL: Unable to ...", no trailing "(42P01)" codes).
// code() is the engine's own code for it (PostgreSQL's SQLSTATE, SQLite's result code),
// empty when the refusal came from the module itself.
class EDatabaseError : public Exception {
public:
    explicit EDatabaseError(const QString &message, const QString &sql = {}, const QString &code = {})
        : Exception(message), m_sql(sql), m_code(code) {}
    const QString &sql() const noexcept { return m_sql; }
    const QString &code() const noexcept { return m_code; }
private:
    QString m_sql;
    QString m_code;
};

// The row a change was read from no longer holds what was read (another connection changed
// or deleted it meanwhile): nothing was written, and the change is still pending. The
// message is the one the caller shows; code() is kCode.
class ERowChanged : public EDatabaseError {
public:
    static constexpr const char *kCode = "ZERVA-ROW-CHANGED";
    explicit ERowChanged(const QString &message, const QString &sql = {})
        : EDatabaseError(message, sql, QString::fromLatin1(kCode)) {}
};

// Silent cancellation: a refused action that already told the user why.
// The exception guard drops it; it never reaches the error dialog.
class EAbort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void Abort() { throw EAbort(); }

} // namespace zerva
