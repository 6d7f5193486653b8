#pragma once
// Oracle-dialect SQL to engine SQL, on tokens. See platform/data/README.md.
#include <memory>
#include <QString>
#include <QStringList>
#include <QVector>
#include "Dialect.h"

namespace zerva::data {

// Parameters found in a statement, with the classic rules: ':' followed by a name or a
// number, outside string literals and quoted identifiers; '::' is a literal colon.
struct ParamScan {
    QStringList names;        // unique names, upper case, in order of first appearance
    QStringList occurrences;  // one entry per placeholder, in text order (names repeat)
};
ParamScan scanParams(const QString &oracleSql);

// One statement ready for the engine: positional '?' placeholders, bound in the order
// of 'occurrences' (a name may repeat).
struct EngineStatement {
    QString sql;
    QStringList occurrences;
    bool isCommit = false;    // a COMMIT step of a block: the executor commits
    bool isRollback = false;  // a ROLLBACK step of a block
};

// A translated Oracle statement: one engine statement, or the steps of an anonymous
// block (BEGIN ... END;) run one by one, in order, on the same connection.
struct Translation {
    QVector<EngineStatement> steps;
    QStringList paramNames;   // unique, upper case, first-appearance order (whole text)
    bool isBlock = false;
};

// Names of the suite's schemas: a dotted name whose first part is one of these is a
// schema object (table, sequence or routine), not alias.column.
bool isKnownSchema(const QString &name);

// Registry of routines known to be functions/procedures (SCHEMA.ROUTINE or
// SCHEMA.PACKAGE.ROUTINE, upper case), so that a call without parentheses is recognised.
void registerRoutine(const QString &qualifiedName);
bool isKnownRoutine(const QString &qualifiedName);

// Translates Oracle SQL for the dialect. Oracle: text unchanged, placeholders still
// turned into '?'. Results are cached by (dialect, text); thread-safe.
// Never throws for malformed SQL: what cannot be understood passes through so the
// engine reports it.
std::shared_ptr<const Translation> translate(const QString &oracleSql, Dialect dialect);

} // namespace zerva::data
