/*
 * Scans the statement text once, character by character, and collects every colon placeholder in
 * the two lists of ParamScan. A quote opens a literal or quoted identifier that runs to its
 * matching quote.
 */
#include "platform/data/ParamScan.h"

#include "platform/data/SqlTokenizer.h"

namespace zerva::data {

// Literals and quoted identifiers are skipped, comments are not.
ParamScan scanParams(const QString &oracleSql)
{
    ParamScan r;
    const QStringView s(oracleSql);
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"') {
            const QChar q = c;
            ++i;
            while (i < n) {
                if (s[i] == q) {
                    // A doubled quote inside the literal is an escaped quote and does not end it.
                    // For example, 'it''s :X' stays one literal, so :X is not a parameter.
                    if (i + 1 < n && s[i + 1] == q) { i += 2; continue; }
                    ++i;
                    break;
                }
                ++i;
            }
        } else if (c == u':') {
            if (i + 1 < n && s[i + 1] == u':') {
                i += 2;
            } else if (i + 1 < n && sql::isNameChar(s[i + 1])) {
                qsizetype j = i + 1;
                while (j < n && sql::isNameChar(s[j]))
                    ++j;
                // Names are upper-cased, so :id and :ID are one parameter, and names keeps only
                // the first of them.
                const QString name = s.mid(i + 1, j - i - 1).toString().toUpper();
                r.occurrences << name;
                if (!r.names.contains(name))
                    r.names << name;
                i = j;
            } else {
                ++i;
            }
        } else {
            ++i;
        }
    }
    return r;
}

} // namespace zerva::data
