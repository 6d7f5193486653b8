#pragma once
// The parameters of an Oracle-dialect statement, found the classic way.
#include <QString>
#include <QStringList>

namespace zerva::data {

// Parameters found in a statement, with the classic rules: ':' followed by a name or a
// number, outside string literals and quoted identifiers; '::' is a literal colon.
// Comments are not special here (a ':X' in a comment is a parameter of the query).
struct ParamScan {
    QStringList names;        // unique names, upper case, in order of first appearance
    QStringList occurrences;  // one entry per placeholder, in text order (names repeat)
};
ParamScan scanParams(const QString &oracleSql);

} // namespace zerva::data
