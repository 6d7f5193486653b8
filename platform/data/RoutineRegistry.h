#pragma once
// The schemas and routines of the suite that runs on this layer. The suite registers them;
// the translator reads them to tell a schema object from alias.column and to recognise a
// routine called without parentheses.
#include <optional>
#include <QString>
#include <QStringView>

namespace zerva::data {

// A dotted name whose first part is a registered schema (any case) is a schema object
// (table, sequence or routine), not alias.column.
void registerSchema(const QString &name);
bool isKnownSchema(QStringView name);

// Routines known to be functions/procedures (SCHEMA.ROUTINE or SCHEMA.PACKAGE.ROUTINE,
// any case), so that a call without parentheses is recognised.
// The result type matters where Oracle converts implicitly and the engines do not: a
// DECODE/NVL whose first result is a text routine turns its other results into text.
enum class RoutineResult { Unknown, Text, Number, Date };
void registerRoutine(const QString &qualifiedName, RoutineResult result = RoutineResult::Unknown);
bool isKnownRoutine(const QString &qualifiedName);
// The registered result of an upper-case qualified name; nothing when it is not registered.
std::optional<RoutineResult> findRoutine(const QString &upperQualifiedName);

} // namespace zerva::data
