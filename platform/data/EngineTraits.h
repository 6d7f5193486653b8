#pragma once
// Everything that differs between the engines, in one record per engine. The translator,
// the connection and the engine set-up read it; none of them asks which engine it is.
// A new engine is one more record (EngineTraits.cpp) and the functions it names.
#include <cstddef>
#include <functional>
#include <span>
#include <vector>
#include <string_view>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include "platform/data/Dialect.h"

class QSqlQuery;

namespace zerva::data {

class PackedRows;

// A call of an Oracle function as a function emitter sees it. The translator implements
// it: arguments come out already translated.
class FunctionCall {
public:
    virtual ~FunctionCall() = default;
    virtual QString &out() = 0;
    virtual std::size_t argCount() const = 0;
    virtual void emitArg(std::size_t n) = 0;
    // The engine's name in place of Oracle's; the argument list follows as written.
    virtual void rename(QLatin1String engineName) = 0;
    // LISTAGG: the ORDER BY items of its WITHIN GROUP, whole (with ASC/DESC/NULLS as
    // written) or as bare keys with Oracle's directions resolved.
    struct OrderKey {
        bool descending = false;
        bool nullsFirst = false;
    };
    virtual std::size_t orderItemCount() const = 0;
    virtual void emitOrderItem(std::size_t n) = 0;
    virtual OrderKey orderKey(std::size_t n) const = 0;
    virtual void emitOrderKey(std::size_t n) = 0;
};

// Operands of an Oracle '||' chain (NULL is empty text there), as a concat emitter sees them.
class ConcatChain {
public:
    virtual ~ConcatChain() = default;
    virtual QString &out() = 0;
    virtual std::size_t operandCount() const = 0;
    virtual void emitOperand(std::size_t n) = 0;
    // A lone bound value written as text, so that the server need not guess its type.
    virtual bool emitOperandAsText(std::size_t n) = 0;
};

struct FunctionEmitter {
    const char *oracleName;                 // upper case
    void (*write)(FunctionCall &call);
};

enum class PlaceholderStyle {
    QuestionMark,   // '?', one value per place, a name may repeat
    DollarNumber    // '$n', one per name (see EngineStatement)
};

// How SCHEMA.TABLE is named on the engine.
enum class TableNaming {
    AsWritten,     // real schemas
    SchemaPrefix   // one file of prefixed tables: SCHEMA__TABLE
};

// A statement that makes a session act as a role, and the text a message may show of it.
struct RoleStatement {
    QString sql;
    QString shownAs;
};
struct RoleStep {
    const char *sql;       // "%1": the role's name, "%2": its password
    const char *shownAs;   // the password left out
};

// The engine's own loop over a fresh cursor's rows into the dataset's packed rows (date text
// of the flagged columns packed), each row handed to keep. False: this cursor is not one it
// can read, nothing was read.
using RowReader = bool (*)(QSqlQuery &q, PackedRows &rows, int n, const std::vector<bool> &textDates,
                           const std::function<void(const quint8 *)> &keep, const QString &statement);

struct EngineTraits {
    Dialect dialect;
    const char *name;
    const char *driverName;   // the Qt SQL driver that speaks to it
    // The schemes of its URLs, any case ("sqlite:PATH", "postgresql:CONNINFO"), the usual one
    // first. Empty: none of its own (a URL names its Qt driver).
    std::span<const char *const> urlSchemes;
    // The database is a file: a URL names its path (otherwise key=value pairs).
    bool databaseIsFile;
    // False: statements go to the engine as written (only the placeholders change).
    bool translatesOracle;
    PlaceholderStyle placeholders;

    // --- names
    TableNaming tableNaming;
    // SCHEMA.ROUTINE or SCHEMA.PACKAGE.ROUTINE (parts as written) as the engine names it.
    QString (*routineName)(const QStringList &parts);
    // The argument of nextval()/currval() for SCHEMA.SEQUENCE as written.
    QString (*sequenceName)(const QString &oracleName);
    // Unquoted names fold to lower case: a quoted all-upper-case name ("DATA", Oracle's
    // folded spelling) is written unquoted, and aliases are quoted in lower case.
    bool foldsToLowerCase;
    int maxIdentifierBytes;   // 0: no limit worth keeping
    // Names Oracle allows that the engine takes for keywords where a name stands (sorted).
    std::span<const std::string_view> reservedNames;
    // The engine names an unaliased expression by its text as written (else after its
    // function, so every expression needs Oracle's name as an alias).
    bool namesExpressionsByText;
    // The alias of an UPDATE/DELETE target needs AS before it.
    bool targetAliasNeedsAs;
    // A bound value gets its type from the context alone: where Oracle converts, casts say it.
    bool bindValuesNeedTypes;
    // Dates are kept as text 'YYYY-MM-DD HH:MM:SS': DATE 'YYYY-MM-DD' literals get the time.
    bool datesAsText;
    // Dates are bound as text 'YYYY-MM-DD HH:MM:SS' (the engine reads its own dates from it).
    bool bindsDatesAsText;
    // Result columns are typed by their declared type (the first row says little).
    bool typesColumnsByDeclaration;
    // A key written as text is read back with the session's formats (Oracle's NLS settings):
    // it is written in the module's own number and date formats. Otherwise the engine reads
    // numbers with a decimal point and dates in the form it stores.
    bool keysInSessionFormats;
    // nullptr: rows are read through the driver's values.
    RowReader readRows;

    // --- SQL that differs
    const char *nullSafeEquals;   // between two parenthesised expressions
    const char *sysdate;
    const char *user;
    const char *dual;             // nullptr: DUAL as written
    // Put after a LIKE pattern that names no ESCAPE: Oracle's LIKE has no escape character
    // unless the statement names one. nullptr: the engine's LIKE has none either.
    const char *likeWithoutEscape;
    std::span<const FunctionEmitter> functions;
    void (*concat)(ConcatChain &chain);
    const FunctionEmitter *function(QStringView oracleName) const;
    bool isReservedName(QStringView word) const;

    // --- transactions
    const char *beginStatement;   // nullptr: through the driver, which also ends it
    // The server undoes a failed statement by itself and keeps the transaction usable.
    bool undoesFailedStatement;
    // A failed statement spoils the whole transaction (a savepoint must guard it).
    bool failedStatementAbortsTransaction;
    // Drawing sequence values writes from inside a read: a write transaction keeps two
    // connections waiting for each other instead of failing on a stale snapshot.
    bool sequencesNeedWriteTransaction;
    // Appended to a query that reads a row about to be written, so that no other
    // connection changes it before the write. nullptr: the engine's write transaction
    // already keeps every other writer out.
    const char *rowLockClause;

    // --- the suite's role
    // The statements that make a session act as a role, in order. Empty: no roles.
    std::span<const RoleStep> enterRole;
    // The statements carry the role's password inside a quoted name.
    bool roleNeedsPassword;
    // enterRole for a role (named as Oracle names it, folded as the engine folds names).
    QList<RoleStatement> roleStatements(const QString &role, const QString &password) const;

    // --- set-up
    void (*prepareConnection)(QSqlDatabase &db);   // nullptr: nothing of its own
    const char *compatScript;     // resource of DUAL & co.; nullptr: the real thing
    // IF NOT EXISTS reports a notice that the client prints: install quietly.
    bool noisyIfNotExists;
    // nullptr: sequences come with the suite's own scripts.
    void (*createSequence)(QSqlDatabase &db, const QString &name, qint64 startWith,
                           qint64 incrementBy);
};

const EngineTraits &engineTraits(Dialect dialect);
// The engine whose URLs have this scheme (any case); nullptr: none.
const EngineTraits *engineOfUrlScheme(const QString &scheme);

} // namespace zerva::data
