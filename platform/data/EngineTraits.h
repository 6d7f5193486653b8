#pragma once
// Everything that differs between the engines, in one record per engine. The translator,
// the connection and the engine set-up read it; none of them asks which engine it is.
// A new engine is one more record (EngineTraits.cpp) and the functions it names.
#include <cstddef>
#include <span>
#include <string_view>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include "platform/data/Dialect.h"

namespace zerva::data {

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

struct EngineTraits {
    Dialect dialect;
    const char *name;
    const char *driverName;   // the Qt SQL driver that speaks to it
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

    // --- SQL that differs
    const char *nullSafeEquals;   // between two parenthesised expressions
    const char *sysdate;
    const char *user;
    const char *dual;             // nullptr: DUAL as written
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

} // namespace zerva::data
