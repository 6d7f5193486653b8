/*
 * Rewrites Oracle-dialect SQL for the engine described by EngineTraits and returns a Translation
 * of one or more engine statements with the query's parameter names. Translator::run scans the
 * parameters, tokenizes, and runs prepass, which indexes the significant neighbours, matching
 * parentheses, CASE/END pairs, keywords and the clause each token sits in; it then marks the
 * select-list items whose Oracle column names must survive and the names that need quoting.
 * Emission walks token ranges through emitRange and emitOne, which dispatch to concatenation
 * chains, function rewrites, dotted names and LIKE, appending to one output string. StepState
 * gathers placeholder order and sequence use for each statement, and a BEGIN ... END block is
 * split at top-level semicolons into separate steps, with COMMIT and ROLLBACK kept as markers.
 */
#include "platform/data/SqlTranslator.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <QHash>
#include <QSet>
#include "platform/data/EngineTraits.h"
#include "platform/data/SqlTokenizer.h"

namespace zerva::data {

using sql::Token;
using sql::TokKind;

// Turns a column name the engine returned back into Oracle's: a name that appeared quoted with
// lower-case letters (run collects these into quotedNames) stays as it is, and any other is
// upper-cased, e.g. "amount" becomes "AMOUNT".
QString oracleColumnName(const Translation &translation, const QString &engineName)
{
    if (!translation.quotedNames.isEmpty() && translation.quotedNames.contains(engineName))
        return engineName;
    return engineName.toUpper();
}

// ---------------------------------------------------------------------------------------
// Translator

namespace {

// Order matters: isReserved treats every value up to K_LAST_RESERVED as a clause or operator
// keyword, so a new reserved word belongs in the first group and a new function name after it.
enum Kw : unsigned char {
    K_NONE,
    // clause and operator keywords: never an alias
    K_SELECT, K_FROM, K_WHERE, K_GROUP, K_ORDER, K_BY, K_HAVING, K_UNION, K_ALL, K_MINUS,
    K_INTERSECT, K_EXCEPT, K_JOIN, K_INNER, K_LEFT, K_RIGHT, K_FULL, K_OUTER, K_CROSS,
    K_NATURAL, K_ON, K_USING, K_AND, K_OR, K_NOT, K_IN, K_IS, K_NULL, K_LIKE, K_BETWEEN,
    K_EXISTS, K_CASE, K_WHEN, K_THEN, K_ELSE, K_END, K_AS, K_SET, K_VALUES, K_INTO, K_INSERT,
    K_UPDATE, K_DELETE, K_WITH, K_CONNECT, K_START, K_FOR, K_FETCH, K_OFFSET, K_LIMIT,
    K_RETURNING, K_DISTINCT, K_PRIOR, K_ESCAPE, K_NULLS, K_ASC, K_DESC, K_MERGE, K_COMMIT,
    K_ROLLBACK, K_BEGIN, K_DECLARE, K_OVER, K_PARTITION, K_WITHIN, K_WINDOW,
    K_LAST_RESERVED = K_WINDOW,
    // other words with a meaning here
    K_FIRST, K_LAST, K_WORK,
    K_NVL, K_NVL2, K_DECODE, K_TRUNC, K_MONTHS_BETWEEN, K_TO_CHAR, K_LISTAGG, K_SYSDATE,
    K_USER, K_DUAL, K_NEXTVAL, K_CURRVAL,
    K_SUBSTR, K_UPPER, K_LOWER, K_TRIM, K_LTRIM, K_RTRIM, K_LPAD, K_RPAD, K_REPLACE,
    K_INITCAP, K_CONCAT
};

// Built once on first use; the keys are views of string literals, so lookups with a view into a
// stack buffer compare by content.
const std::unordered_map<std::string_view, Kw> &keywordTable()
{
    static const std::unordered_map<std::string_view, Kw> t = {
        {"SELECT", K_SELECT}, {"FROM", K_FROM}, {"WHERE", K_WHERE}, {"GROUP", K_GROUP},
        {"ORDER", K_ORDER}, {"BY", K_BY}, {"HAVING", K_HAVING}, {"UNION", K_UNION},
        {"ALL", K_ALL}, {"MINUS", K_MINUS}, {"INTERSECT", K_INTERSECT}, {"EXCEPT", K_EXCEPT},
        {"JOIN", K_JOIN}, {"INNER", K_INNER}, {"LEFT", K_LEFT}, {"RIGHT", K_RIGHT},
        {"FULL", K_FULL}, {"OUTER", K_OUTER}, {"CROSS", K_CROSS}, {"NATURAL", K_NATURAL},
        {"ON", K_ON}, {"USING", K_USING}, {"AND", K_AND}, {"OR", K_OR}, {"NOT", K_NOT},
        {"IN", K_IN}, {"IS", K_IS}, {"NULL", K_NULL}, {"LIKE", K_LIKE}, {"BETWEEN", K_BETWEEN},
        {"EXISTS", K_EXISTS}, {"CASE", K_CASE}, {"WHEN", K_WHEN}, {"THEN", K_THEN},
        {"ELSE", K_ELSE}, {"END", K_END}, {"AS", K_AS}, {"SET", K_SET}, {"VALUES", K_VALUES},
        {"INTO", K_INTO}, {"INSERT", K_INSERT}, {"UPDATE", K_UPDATE}, {"DELETE", K_DELETE},
        {"WITH", K_WITH}, {"CONNECT", K_CONNECT}, {"START", K_START}, {"FOR", K_FOR},
        {"FETCH", K_FETCH}, {"OFFSET", K_OFFSET}, {"LIMIT", K_LIMIT},
        {"RETURNING", K_RETURNING}, {"DISTINCT", K_DISTINCT}, {"PRIOR", K_PRIOR},
        {"ESCAPE", K_ESCAPE}, {"NULLS", K_NULLS}, {"ASC", K_ASC}, {"DESC", K_DESC},
        {"MERGE", K_MERGE}, {"COMMIT", K_COMMIT}, {"ROLLBACK", K_ROLLBACK},
        {"BEGIN", K_BEGIN}, {"DECLARE", K_DECLARE}, {"OVER", K_OVER},
        {"PARTITION", K_PARTITION}, {"WITHIN", K_WITHIN}, {"WINDOW", K_WINDOW},
        {"FIRST", K_FIRST}, {"LAST", K_LAST}, {"WORK", K_WORK},
        {"NVL", K_NVL}, {"NVL2", K_NVL2}, {"DECODE", K_DECODE}, {"TRUNC", K_TRUNC},
        {"MONTHS_BETWEEN", K_MONTHS_BETWEEN}, {"TO_CHAR", K_TO_CHAR}, {"LISTAGG", K_LISTAGG},
        {"SYSDATE", K_SYSDATE}, {"USER", K_USER}, {"DUAL", K_DUAL}, {"NEXTVAL", K_NEXTVAL},
        {"CURRVAL", K_CURRVAL}, {"SUBSTR", K_SUBSTR}, {"UPPER", K_UPPER}, {"LOWER", K_LOWER},
        {"TRIM", K_TRIM}, {"LTRIM", K_LTRIM}, {"RTRIM", K_RTRIM}, {"LPAD", K_LPAD},
        {"RPAD", K_RPAD}, {"REPLACE", K_REPLACE}, {"INITCAP", K_INITCAP}, {"CONCAT", K_CONCAT},
    };
    return t;
}

Kw classify(QStringView w)
{
    char buf[20];
    std::string_view upper;
    // A word with non-ASCII characters or of 20 characters or more is never a keyword.
    if (!sql::asciiUpper(w, buf, upper))
        return K_NONE;
    const auto &t = keywordTable();
    const auto it = t.find(upper);
    return it == t.end() ? K_NONE : it->second;
}

// K_NONE is excluded explicitly, because as the first value it also lies below K_LAST_RESERVED.
inline bool isReserved(Kw k) { return k != K_NONE && k <= K_LAST_RESERVED; }

// State of one emitted statement: occurrences lists the parameter name behind each placeholder in
// order, pgIndex lets a name reuse its $n, and sequencesSeen records the sequences whose NEXTVAL
// has already been drawn.
struct StepState {
    QStringList occurrences;
    QHash<QString, int> pgIndex;   // name -> $n
    QSet<QString> sequencesSeen;
    bool usesSequence = false;
};

class Translator {
public:
    // The text is held by reference, and every token indexes into it, so the source string must
    // outlive the Translator.
    Translator(const QString &text, const EngineTraits &traits) : m_text(text), m_view(text), m_traits(traits) {}
    std::shared_ptr<Translation> run();

private:
    // --- token helpers
    QStringView tokenText(int i) const { return m_view.mid(m_tokens[i].pos, m_tokens[i].len); }
    // Bounds are checked here, so callers can pass the -1 or m_tokenCount that prevSignificant and
    // nextSignificant return when nothing is left.
    bool isPunct(int i, char c) const
    {
        return i >= 0 && i < m_tokenCount && m_tokens[i].kind == TokKind::Punct && m_tokens[i].len == 1
            && m_view[m_tokens[i].pos] == QLatin1Char(c);
    }
    // The tokenizer makes '||' the only two-character Punct that starts with '|'.
    bool isConcat(int i) const
    {
        return i >= 0 && i < m_tokenCount && m_tokens[i].kind == TokKind::Punct && m_tokens[i].len == 2
            && m_view[m_tokens[i].pos] == u'|';
    }
    bool isWord(int i) const { return i >= 0 && i < m_tokenCount && m_tokens[i].kind == TokKind::Word; }
    bool isKeyword(int i, Kw k) const { return isWord(i) && m_keyword[i] == k; }
    int nextSignificant(int i) const { return i >= m_tokenCount ? m_tokenCount : m_nextSignificant[i]; }   // first significant index >= i
    // The entry before i is read because m_prevSignificant[i] includes i itself when i is
    // significant.
    int prevSignificant(int i) const { return i <= 0 ? -1 : m_prevSignificant[i - 1]; }  // last significant index < i
    int lastSignificantIn(int a, int b) const
    {
        const int p = prevSignificant(b);
        return p >= a ? p : -1;
    }
    // The index of the only significant token in [a, b), or -1 when there are none or several: "
    // :X " gives the Param, while ":X + 1" gives -1.
    int singleSignificant(int a, int b) const
    {
        const int f = nextSignificant(a);
        if (f >= b)
            return -1;
        return nextSignificant(f + 1) >= b ? f : -1;
    }
    // A table or view alias can follow: a quoted name, a non-reserved word, or AS, which
    // introduces one.
    bool isAliasToken(int i) const
    {
        if (i >= m_tokenCount)
            return false;
        if (m_tokens[i].kind == TokKind::QuotedIdent)
            return true;
        return isWord(i) && (!isReserved(m_keyword[i]) || m_keyword[i] == K_AS);
    }

    void prepass();
    void markSelectLists();
    void markSelectList(int select);
    void markIdentifiers();
    bool isEngineKeyword(QStringView word) const;
    QString quotedIdentifier(QStringView oracleName) const;
    void finishItem(int item, QString &out);
    int emitOne(int i, int b, QString &out, int depth, int noChainAt);
    int primaryEnd(int i);
    int operandEnd(int i);
    bool startsExpression(int i) const;
    using Args = std::vector<std::pair<int, int>>;   // token ranges [first, end)
    Args splitArgs(int open, int close) const;
    bool isNullLiteral(int a, int b) const;
    void emitArgAsText(std::pair<int, int> arg, bool cast, QString &out, int depth);
    bool isTextual(int a, int b) const;

    // --- emission
    void emitRange(int a, int b, QString &out, int depth, int noChainAt = -1);
    int emitSignificant(int i, int b, QString &out, int depth);
    int emitConcatChain(int i, int b, QString &out, int depth);
    int emitChain(int i, int b, QString &out, bool forceRoutine);
    int emitFunction(int i, int open, int close, QString &out, int depth);
    int emitNvl(const Args &args, int close, QString &out, int depth);
    int emitNvl2(const Args &args, int close, QString &out, int depth);
    int emitDecode(const Args &args, int close, QString &out, int depth);
    int patternEnd(int first, int b);
    int emitLike(int like, int b, QString &out, int depth);
    class EngineCall;
    int emitEngineFunction(const FunctionEmitter &emitter, int name, const Args &args, int close,
                           QString &out, int depth);
    void emitPlaceholder(int i, QString &out, bool asText = false);
    void emitComment(int i, QString &out) const;
    void emitStep(int a, int b, Translation &tr);

    const QString &m_text;
    QStringView m_view;
    const EngineTraits &m_traits;
    std::vector<Token> m_tokens;
    int m_tokenCount = 0;
    // For each '(' its ')' and for each CASE its END (-1 when unmatched); m_operandEndMemo caches
    // operandEnd results.
    std::vector<int> m_nextSignificant, m_prevSignificant, m_closingParen, m_caseEnd, m_operandEndMemo;
    // m_clause holds, for each significant token, the clause keyword in force at its own
    // parenthesis level.
    std::vector<Kw> m_keyword, m_clause;
    std::vector<int> m_enclosingParen;   // innermost '(' around each token, -1 at the top
    // Unaliased items of select lists whose names reach the caller (see markSelectLists)
    struct Item {
        int first, last;
        QString name;      // as Oracle names the column
        bool chain;        // a dotted name: the engine names it by its last part too
        qsizetype outStart = -1;
        bool done = false;
    };
    std::vector<Item> m_items;
    std::vector<int> m_itemAtFirst, m_itemAtLast;   // token -> item, or -1
    std::vector<char> m_quoteAsName;   // words in a name's place that the engine takes for keywords
    bool m_hasConcat = false;
    // Points at emitStep's local state only while a step is being emitted; emitPlaceholder and the
    // sequence branch of emitChain depend on it.
    StepState *m_stepState = nullptr;
    // Counts the aliases given to inline views across the whole text, so each ora_vN is unique.
    int m_viewAliases = 0;
    ParamScan m_params;
};

// Two passes: a backward one fills the next-significant index, and a forward one fills the
// previous-significant index, keywords, clauses, enclosing parentheses and the CASE and
// parenthesis pairs. Whitespace and comments get only the neighbour indexes.
void Translator::prepass()
{
    m_tokenCount = int(m_tokens.size());
    m_nextSignificant.assign(size_t(m_tokenCount) + 1, m_tokenCount);
    m_prevSignificant.assign(size_t(m_tokenCount), -1);
    m_closingParen.assign(size_t(m_tokenCount), -1);
    m_caseEnd.assign(size_t(m_tokenCount), -1);
    m_operandEndMemo.assign(size_t(m_tokenCount), -1);
    m_keyword.assign(size_t(m_tokenCount), K_NONE);
    m_enclosingParen.assign(size_t(m_tokenCount), -1);
    m_clause.assign(size_t(m_tokenCount), K_NONE);
    int next = m_tokenCount;
    for (int i = m_tokenCount - 1; i >= 0; --i) {
        if (sql::isSignificant(m_tokens[i].kind))
            next = i;
        m_nextSignificant[i] = next;
    }
    int prev = -1;
    std::vector<int> parens, cases;
    // The clause is a stack with one level per open parenthesis, so a subquery's WHERE does not
    // leak out: after its ')' the outer clause applies again.
    std::vector<Kw> clause{K_NONE};
    for (int i = 0; i < m_tokenCount; ++i) {
        m_prevSignificant[i] = sql::isSignificant(m_tokens[i].kind) ? i : prev;
        if (!sql::isSignificant(m_tokens[i].kind))
            continue;
        prev = i;
        // Recorded before the token's own keyword updates it, so FROM itself carries K_SELECT, the
        // clause of the list before it.
        m_clause[i] = clause.back();
        m_enclosingParen[i] = parens.empty() ? -1 : parens.back();
        const Token &t = m_tokens[i];
        if (t.kind == TokKind::Word) {
            const Kw k = classify(tokenText(i));
            m_keyword[i] = k;
            switch (k) {
            case K_SELECT: case K_FROM: case K_WHERE: case K_GROUP: case K_ORDER:
            case K_HAVING: case K_SET: case K_VALUES: case K_INTO: case K_UPDATE:
            case K_DELETE: case K_ON: case K_WITH: case K_CONNECT: case K_START:
            case K_RETURNING:
                clause.back() = k;
                break;
            // JOIN continues the FROM clause, so the table after it is treated like any FROM item.
            case K_JOIN:
                clause.back() = K_FROM;
                break;
            // A set operator ends the clause, so the next branch starts afresh at its SELECT.
            case K_UNION: case K_MINUS: case K_INTERSECT: case K_EXCEPT:
                clause.back() = K_NONE;
                break;
            case K_CASE:
                cases.push_back(i);
                break;
            case K_END:
                // An END with no open CASE, such as a block's END, is ignored; a CASE without an
                // END keeps -1.
                if (!cases.empty()) {
                    m_caseEnd[cases.back()] = i;
                    cases.pop_back();
                }
                break;
            default:
                break;
            }
        } else if (t.kind == TokKind::Punct && t.len == 1) {
            const QChar c = m_view[t.pos];
            if (c == u'(') {
                parens.push_back(i);
                // Each '(' opens a fresh clause level that starts with no clause.
                clause.push_back(K_NONE);
            } else if (c == u')') {
                // A stray ')' is ignored so that the stacks stay balanced; an unmatched '(' keeps
                // -1 as its partner.
                if (!parens.empty()) {
                    m_closingParen[parens.back()] = i;
                    parens.pop_back();
                    clause.pop_back();
                }
            }
        } else if (t.kind == TokKind::Punct && t.len == 2 && m_view[t.pos] == u'|') {
            m_hasConcat = true;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Result column names and names the engines take for keywords

// Words that are names in Oracle but keywords of the engine where a name stands (an
// alias, a table alias, a part of a dotted name): SQLite and PostgreSQL refuse them there
// unquoted. Words the translator reads as Oracle syntax are not here.
bool Translator::isEngineKeyword(QStringView word) const
{
    return m_traits.isReservedName(word);
}

// An Oracle name (upper case unless it was quoted otherwise) as a quoted identifier that
// the engine hands back as that name. An engine that folds unquoted names to lower case
// gets the lower-case spelling, the same identifier as the Oracle text's unquoted uses (and
// the dataset turns the column name back to upper case); a name is cut to the engine's limit.
QString Translator::quotedIdentifier(QStringView oracleName) const
{
    QString name = oracleName.toString();
    // Only names with no lower-case letters are folded: "AMOUNT" becomes "amount", while "Amount"
    // stays as written.
    if (m_traits.foldsToLowerCase) {
        bool lower = false;
        for (QChar c : name)
            if (c.isLower()) { lower = true; break; }
        if (!lower)
            name = name.toLower();
    }
    // The name is cut to the engine's byte limit in UTF-8, dropping characters from the end until
    // it fits, then dropping a high surrogate left alone, so that no surrogate pair is split.
    if (const int limit = m_traits.maxIdentifierBytes; limit > 0) {
        if (name.toUtf8().size() > limit) {
            qsizetype keep = name.size();
            while (keep > 0 && name.left(keep).toUtf8().size() > limit)
                --keep;
            if (keep > 0 && name[keep - 1].isHighSurrogate())
                --keep;
            name.truncate(keep);
        }
    }
    // Inner double quotes are doubled, as a quoted identifier requires.
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Select lists whose column names reach the caller: the statement's own (each branch of a
// UNION), and those of inline views and WITH queries, whose names the outer select hands on.
void Translator::markSelectLists()
{
    // The marker arrays are sized even when nothing is translated, so that emitRange can index
    // them.
    m_itemAtFirst.assign(size_t(m_tokenCount), -1);
    m_itemAtLast.assign(size_t(m_tokenCount), -1);
    m_quoteAsName.assign(size_t(m_tokenCount), 0);
    m_items.clear();
    if (!m_traits.translatesOracle)
        return;
    for (int i = 0; i < m_tokenCount; ++i) {
        if (!isKeyword(i, K_SELECT))
            continue;
        const int open = m_enclosingParen[size_t(i)];
        // The top-level select's list is always named; a parenthesised one only when its '('
        // follows FROM, JOIN, AS, another '(', a set operator or a comma in FROM, as inline views,
        // WITH queries and union branches do. A scalar subquery inside an expression is not.
        bool named = open < 0;
        if (!named) {
            const int p = prevSignificant(open);
            named = p < 0 || isKeyword(p, K_FROM) || isKeyword(p, K_JOIN) || isKeyword(p, K_AS) || isPunct(p, '(')
                    || isKeyword(p, K_UNION) || isKeyword(p, K_ALL) || isKeyword(p, K_MINUS) || isKeyword(p, K_INTERSECT)
                    || isKeyword(p, K_EXCEPT) || (isPunct(p, ',') && m_clause[size_t(p)] == K_FROM);
        }
        if (named)
            markSelectList(i);
    }
}

void Translator::markSelectList(int select)
{
    // DISTINCT, ALL and UNIQUE come before the first item and are not part of it.
    int i = nextSignificant(select + 1);
    while (isKeyword(i, K_DISTINCT) || isKeyword(i, K_ALL)
           || (isWord(i) && tokenText(i).compare(QLatin1String("UNIQUE"), Qt::CaseInsensitive) == 0))
        i = nextSignificant(i + 1);
    // Called with the first and last significant tokens of one item; an item left unnamed is
    // recorded so that its alias can be added after emission.
    auto itemDone = [&](int first, int last) {
        if (first < 0 || last < first)
            return;
        if (isPunct(last, '*'))
            return;   // * and T.*: the table's own names
        // An alias: a name after the expression, with or without AS
        const int p = prevSignificant(last);
        // An alias is a name at the end whose predecessor can end an expression, e.g. "SAL * 12
        // ANNUAL" (a number before it), "CASE ... END TOTAL", or "E.ENAME NAME".
        if (p >= first && (m_tokens[last].kind == TokKind::QuotedIdent || (isWord(last) && !isReserved(m_keyword[last])))) {
            bool alias = isKeyword(p, K_AS) || isPunct(p, ')') || m_tokens[p].kind == TokKind::Number
                         || m_tokens[p].kind == TokKind::String || m_tokens[p].kind == TokKind::Param
                         || m_tokens[p].kind == TokKind::QuotedIdent
                         || (isWord(p) && (!isReserved(m_keyword[p]) || isKeyword(p, K_END) || isKeyword(p, K_NULL)
                                           || isPunct(prevSignificant(p), '.')));
            if (alias && isWord(last)) {
                // INTERVAL '1' DAY, INTERVAL '1-2' YEAR TO MONTH: a literal, not an alias
                for (int k = first; k < last && alias; k = nextSignificant(k + 1))
                    if (isWord(k) && tokenText(k).compare(QLatin1String("INTERVAL"), Qt::CaseInsensitive) == 0)
                        alias = false;
            }
            if (alias) {
                // An alias the engine reads as a keyword is only marked for quoting; the alias
                // itself names the column, so no item is recorded.
                if (isWord(last) && isEngineKeyword(tokenText(last)))
                    m_quoteAsName[size_t(last)] = 1;
                return;
            }
        }
        // Ends in a reserved word (other than END, NULL or a word after a dot): no name is derived
        // and the text goes on unchanged.
        if (isWord(last) && isReserved(m_keyword[last]) && !isKeyword(last, K_END) && !isKeyword(last, K_NULL)
            && !isPunct(prevSignificant(last), '.'))
            return;   // not an expression the translator understands: left to the engine
        // No alias: Oracle names the column by the expression's text, in upper case and
        // without blanks or comments; a dotted name (T.COL, SEQ.NEXTVAL, PKG.FUNC) by its
        // last part.
        bool chain = true;
        // A chain alternates name and '.', starting with a name: T.COL is one, and T.COL + 1 is
        // not.
        for (int k = first, n = 0; k <= last; k = nextSignificant(k + 1), ++n) {
            const bool name = (isWord(k) && !isReserved(m_keyword[k])) || m_tokens[k].kind == TokKind::QuotedIdent;
            if (n % 2 == 0 ? !name : !isPunct(k, '.')) { chain = false; break; }
        }
        // text the engine will refuse anyway (unterminated literal, unbalanced parenthesis)
        bool broken = false;
        // The count of quote characters catches an unterminated literal: 'abc has one, while
        // 'it''s' has four.
        for (int k = first; k <= last && !broken; k = nextSignificant(k + 1)) {
            if (isPunct(k, '(')) {
                broken = m_closingParen[k] < 0 || m_closingParen[k] > last;
            } else if (m_tokens[k].kind == TokKind::String || m_tokens[k].kind == TokKind::QuotedIdent) {
                const QChar q = m_view[m_tokens[k].pos];
                broken = tokenText(k).count(q) % 2 != 0;
            }
        }
        Item item{first, last, QString(), chain};
        if (chain) {
            const QStringView t = tokenText(last);
            if (m_tokens[last].kind == TokKind::QuotedIdent) {
                if (t.size() < 2 || !t.endsWith(u'"'))
                    return;
                // A quoted last part keeps its case and undoubles its quotes, so "Net ""X""" gives
                // the name Net "X".
                item.name = t.mid(1, t.size() - 2).toString().replace(QLatin1String("\"\""), QLatin1String("\""));
            } else {
                item.name = t.toString().toUpper();
            }
        } else {
            // Otherwise every significant token is joined, with blanks removed and letters
            // upper-cased except inside quoted names; string literals are upper-cased too: nvl(a,
            // 0) gives NVL(A,0).
            for (int k = first; k <= last; k = nextSignificant(k + 1)) {
                const QStringView t = tokenText(k);
                if (m_tokens[k].kind == TokKind::QuotedIdent) {
                    item.name += t;
                } else if (m_tokens[k].kind == TokKind::LiteralColon) {
                    item.name += QLatin1Char(':');   // what Oracle receives for '::'
                } else {
                    for (QChar c : t)
                        if (!c.isSpace())
                            item.name += c.toUpper();
                }
            }
        }
        if (item.name.isEmpty() || broken)
            return;
        // Indexed by the item's first and last tokens, so that emitRange can note where its output
        // starts and when it is complete.
        m_itemAtFirst[size_t(first)] = int(m_items.size());
        m_itemAtLast[size_t(last)] = int(m_items.size());
        m_items.push_back(std::move(item));
    };
    int first = i, last = -1;
    for (; i < m_tokenCount; i = nextSignificant(i + 1)) {
        if (isPunct(i, ')') || isPunct(i, ';'))
            break;
        if (isWord(i)) {
            const Kw k = m_keyword[i];
            // GROUP after WITHIN belongs to WITHIN GROUP, not to a GROUP BY that would end the
            // list.
            if (k == K_FROM || k == K_INTO || k == K_WHERE || k == K_UNION || k == K_MINUS
                || k == K_INTERSECT || k == K_EXCEPT || k == K_ORDER || k == K_HAVING
                || (k == K_GROUP && !isKeyword(prevSignificant(i), K_WITHIN)) || k == K_CONNECT || k == K_START)
                break;
        }
        // A comma at this level ends an item; commas inside parentheses and CASE are jumped over
        // below.
        if (isPunct(i, ',')) {
            itemDone(first, last);
            first = nextSignificant(i + 1);
            last = -1;
            continue;
        }
        // A whole parenthesised group or CASE ... END is skipped, so its inner tokens never split
        // or end the item.
        if (isPunct(i, '(') && m_closingParen[i] > i) {
            last = m_closingParen[i];
            i = m_closingParen[i];
            continue;
        }
        if (isKeyword(i, K_CASE) && m_caseEnd[i] > i) {
            last = m_caseEnd[i];
            i = m_caseEnd[i];
            continue;
        }
        last = i;
    }
    itemDone(first, last);
}

// Names the engine would read as keywords, where Oracle's text has a name: after AS, and as
// a table alias in FROM. (Select-list aliases are marked with their lists; parts of dotted
// names are quoted as they are written.)
void Translator::markIdentifiers()
{
    if (!m_traits.translatesOracle)
        return;
    for (int i = 0; i < m_tokenCount; ++i) {
        if (!isWord(i) || m_quoteAsName[size_t(i)] || !isEngineKeyword(tokenText(i)))
            continue;
        const int p = prevSignificant(i);
        const int nx = nextSignificant(i + 1);
        // Parts of dotted names and function names are left to emitChain and emitSignificant.
        if (isPunct(p, '.') || isPunct(nx, '.') || isPunct(nx, '('))
            continue;
        // A word after AS is always quoted when it is an engine keyword.
        if (isKeyword(p, K_AS)) {
            m_quoteAsName[size_t(i)] = 1;
        } else if (m_clause[size_t(i)] == K_FROM && !isReserved(m_keyword[i]) && p >= 0
                   && (isPunct(p, ')') || m_tokens[p].kind == TokKind::QuotedIdent
                       || (isWord(p) && (!isReserved(m_keyword[p]) || isKeyword(p, K_FROM) || isKeyword(p, K_JOIN))))) {
            // A FROM alias: a non-reserved word after a ')', after a quoted name or after a name
            // word; a table name right after FROM or JOIN qualifies too.
            m_quoteAsName[size_t(i)] = 1;
        }
    }
}

// Called once the item's text has been emitted; it appends " AS "name"" when the engine would
// otherwise name the column differently from Oracle.
void Translator::finishItem(int index, QString &out)
{
    Item &item = m_items[size_t(index)];
    // Does nothing when the item is finished, never started, or its recorded start lies beyond the
    // output.
    if (item.done || item.outStart < 0 || item.outStart > out.size())
        return;
    item.done = true;
    const QStringView emitted = QStringView(out).mid(item.outStart);
    bool alias;
    if (item.chain) {
        // a dotted name still plain on the engine comes back named by its last part
        bool plain = !emitted.isEmpty();
        for (QChar c : emitted)
            if (!(sql::isNameChar(c) || c == u'.' || c == u'"')) { plain = false; break; }
        QStringView lastPart = emitted.mid(emitted.lastIndexOf(u'.') + 1);
        if (lastPart.size() >= 2 && lastPart.startsWith(u'"') && lastPart.endsWith(u'"'))
            lastPart = lastPart.mid(1, lastPart.size() - 2);
        alias = !plain || lastPart.compare(item.name, Qt::CaseInsensitive) != 0;
    } else {
        // PostgreSQL names an expression after its function (or "?column?"); SQLite by
        // its text as sent
        alias = !m_traits.namesExpressionsByText || emitted.toString().toUpper() != item.name;
    }
    if (alias) {
        out += QLatin1String(" AS ");
        out += quotedIdentifier(item.name);
    }
}

// End (exclusive) of the primary expression starting at significant token i; i when none.
int Translator::primaryEnd(int i)
{
    // Unary signs are part of the primary.
    while (i < m_tokenCount && (isPunct(i, '+') || isPunct(i, '-')))
        i = nextSignificant(i + 1);
    if (i >= m_tokenCount)
        return m_tokenCount;
    const Token &t = m_tokens[i];
    switch (t.kind) {
    case TokKind::String:
    case TokKind::Number:
    case TokKind::Param:
        return i + 1;
    case TokKind::Punct:
        if (isPunct(i, '(')) {
            const int m = m_closingParen[i];
            // An unmatched '(' runs to the end of the text.
            return m < 0 ? m_tokenCount : m + 1;
        }
        return i;
    case TokKind::Word:
        if (m_keyword[i] == K_CASE) {
            const int e = m_caseEnd[i];
            return e < 0 ? m_tokenCount : e + 1;
        }
        // A reserved word other than NULL starts no primary: returning i means none.
        if (isReserved(m_keyword[i]) && m_keyword[i] != K_NULL)
            return i;
        [[fallthrough]];
    case TokKind::QuotedIdent: {
        int last = i;
        // Follows dotted parts, including a final '*', so T.COL and T.* are single primaries.
        for (;;) {
            const int dot = nextSignificant(last + 1);
            if (!isPunct(dot, '.'))
                break;
            const int nx = nextSignificant(dot + 1);
            if (nx < m_tokenCount && (m_tokens[nx].kind == TokKind::Word || m_tokens[nx].kind == TokKind::QuotedIdent
                             || isPunct(nx, '*'))) {
                last = nx;
                continue;
            }
            break;
        }
        int end = last + 1;
        const int open = nextSignificant(end);
        // A call takes its parentheses, then any WITHIN ... (...) and OVER (...) after them, so an
        // aggregate with WITHIN GROUP or a window stays one primary.
        if (isPunct(open, '(')) {
            const int m = m_closingParen[open];
            if (m < 0)
                return m_tokenCount;
            end = m + 1;
            for (;;) {
                const int w = nextSignificant(end);
                if (isKeyword(w, K_WITHIN)) {
                    const int g = nextSignificant(w + 1);
                    const int o = nextSignificant(g + 1);
                    if (isPunct(o, '(') && m_closingParen[o] >= 0) { end = m_closingParen[o] + 1; continue; }
                } else if (isKeyword(w, K_OVER)) {
                    const int o = nextSignificant(w + 1);
                    if (isPunct(o, '(') && m_closingParen[o] >= 0) { end = m_closingParen[o] + 1; continue; }
                }
                break;
            }
        }
        return end;
    }
    default:
        return i;
    }
}

// End (exclusive) of the operand of '||' starting at i: terms joined by + - * /.
int Translator::operandEnd(int i)
{
    if (i >= m_tokenCount)
        return m_tokenCount;
    if (m_operandEndMemo[i] >= 0)
        return m_operandEndMemo[i];
    // Every term's start is recorded, so all the starts share the memoised end and a later scan
    // from any of them costs nothing.
    std::vector<int> starts;
    int j = i, end = i;
    for (;;) {
        starts.push_back(j);
        const int e = primaryEnd(j);
        // No primary at j: when j is i the operand is empty; otherwise a trailing operator is left
        // out and the end stays after the previous term.
        if (e == j) { end = (j == i) ? i : end; break; }
        end = e;
        const int op = nextSignificant(e);
        if (op < m_tokenCount && (isPunct(op, '+') || isPunct(op, '-') || isPunct(op, '*') || isPunct(op, '/'))) {
            j = nextSignificant(op + 1);
            // When the next term is already memoised, its end is taken over instead of scanning
            // again, which keeps long chains linear: "a*b+c" gives a, b and c the same end, after
            // c.
            if (j >= m_tokenCount || m_operandEndMemo[j] >= 0) {
                if (j < m_tokenCount && m_operandEndMemo[j] > end)
                    end = m_operandEndMemo[j];
                break;
            }
            continue;
        }
        break;
    }
    for (int s : starts)
        m_operandEndMemo[s] = end;
    return end;
}

// Judged by the previous significant token: any punctuation except ')', or one of the listed
// keywords, means an expression may begin at i.
bool Translator::startsExpression(int i) const
{
    const int p = prevSignificant(i);
    if (p < 0)
        return true;
    const Token &t = m_tokens[p];
    if (t.kind == TokKind::Punct)
        return !isPunct(p, ')');
    if (t.kind == TokKind::Word) {
        switch (m_keyword[p]) {
        case K_SELECT: case K_WHERE: case K_AND: case K_OR: case K_NOT: case K_WHEN:
        case K_THEN: case K_ELSE: case K_ON: case K_SET: case K_BY: case K_HAVING:
        case K_LIKE: case K_BETWEEN: case K_DISTINCT: case K_CASE: case K_RETURNING:
        case K_ESCAPE: case K_PRIOR: case K_ALL: case K_IN:
            return true;
        default:
            return false;
        }
    }
    return false;
}

// Splits at top-level commas only; nested parentheses are jumped over, and empty parentheses yield
// one empty range, so NVL() has one argument.
Translator::Args Translator::splitArgs(int open, int close) const
{
    std::vector<std::pair<int, int>> args;
    int start = open + 1;
    for (int i = open + 1; i < close; ++i) {
        if (isPunct(i, '(') && m_closingParen[i] > i && m_closingParen[i] < close) {
            i = m_closingParen[i];
        } else if (isPunct(i, ',')) {
            args.emplace_back(start, i);
            start = i + 1;
        }
    }
    args.emplace_back(start, close);
    return args;
}

// Whether a range evidently yields text: a non-empty string literal, a top-level '||', a whole
// call of a text function, or a registered text routine; "''" is NULL and so not text.
bool Translator::isTextual(int a, int b) const
{
    const int f = nextSignificant(a);
    if (f >= b)
        return false;
    const int last = lastSignificantIn(a, b);
    if (f == last)
        return m_tokens[f].kind == TokKind::String && m_tokens[f].len > 2;
    // Only a '||' at the range's own level counts; one inside parentheses, as in "(a || b)", is
    // skipped.
    for (int i = f; i < b; ++i) {
        if (isPunct(i, '(') && m_closingParen[i] > i && m_closingParen[i] < b)
            i = m_closingParen[i];
        else if (isConcat(i))
            return true;
    }
    if (!isWord(f))
        return false;
    switch (m_keyword[f]) {
    case K_TO_CHAR: case K_SUBSTR: case K_UPPER: case K_LOWER: case K_TRIM: case K_LTRIM:
    case K_RTRIM: case K_LPAD: case K_RPAD: case K_REPLACE: case K_INITCAP: case K_CONCAT:
    // The call must cover the whole range: UPPER(x) is text, UPPER(x) + 1 is not.
    case K_LISTAGG: {
        const int o = nextSignificant(f + 1);
        return isPunct(o, '(') && m_closingParen[o] == last;
    }
    default:
        break;
    }
    // a registered text routine: NAME[.NAME[.NAME]] [( ... )]
    QString name = tokenText(f).toString();
    int j = f;
    for (;;) {
        const int dot = nextSignificant(j + 1);
        const int nx = nextSignificant(dot + 1);
        if (isPunct(dot, '.') && isWord(nx)) {
            name += QLatin1Char('.') + tokenText(nx).toString();
            j = nx;
        } else {
            break;
        }
    }
    const int o = nextSignificant(j + 1);
    if (!(j == last || (isPunct(o, '(') && m_closingParen[o] == last)))
        return false;
    return findRoutine(name.toUpper()) == RoutineResult::Text;
}

void Translator::emitPlaceholder(int i, QString &out, bool asText)
{
    // The colon is dropped and the name upper-cased, to match the names scanParams returned.
    const QString name = tokenText(i).mid(1).toString().toUpper();
    if (!m_params.names.contains(name)) {
        // The classic scan saw this inside a literal (an apostrophe in a comment opens one
        // for it): not a parameter of the query, so it goes on as written.
        out += tokenText(i);
        return;
    }
    if (m_traits.placeholders == PlaceholderStyle::DollarNumber) {
        // A value only tested with IS [NOT] NULL, or joined by CONCAT (which takes any
        // type), gives the server nothing to type it by: it travels as text, in a place of
        // its own so that other uses of the name keep the type they give it.
        asText = asText || isKeyword(nextSignificant(i + 1), K_IS);
        int idx;
        const auto it = m_stepState->pgIndex.constFind(name);
        // A text use always gets a fresh $n; the first typed use of a name records its number, and
        // later typed uses reuse it. ":A = 1 OR :A IS NULL" gives $1, then CAST($2 AS text), with
        // occurrences A, A.
        if (asText || it == m_stepState->pgIndex.cend()) {
            m_stepState->occurrences << name;
            idx = int(m_stepState->occurrences.size());
            if (!asText)
                m_stepState->pgIndex.insert(name, idx);
        } else {
            idx = *it;
        }
        if (asText)
            out += QLatin1String("CAST(");
        out += QLatin1Char('$');
        out += QString::number(idx);
        if (asText)
            out += QLatin1String(" AS text)");
    } else {
        // With '?' each placeholder is one occurrence, so a name used twice is bound twice.
        out += QLatin1Char('?');
        m_stepState->occurrences << name;
    }
}

// A comment containing : ? ' " ` or [ is replaced by one space, so none of these characters
// reaches the engine inside it; any other comment is copied as it is.
void Translator::emitComment(int i, QString &out) const
{
    const QStringView c = tokenText(i);
    for (QChar ch : c) {
        const char16_t u = ch.unicode();
        if (u == ':' || u == '?' || u == '\'' || u == '"' || u == '`' || u == '[') {
            out += QLatin1Char(' ');
            return;
        }
    }
    out += c;
}

void Translator::emitRange(int a, int b, QString &out, int depth, int noChainAt)
{
    if (b > m_tokenCount)
        b = m_tokenCount;
    int i = a;
    // Kept per call, so an item's alias is placed only by the level that emitted its first token.
    int item = -1;   // a select-list item begun at this level: its alias goes after its end here
    while (i < b) {
        const int starts = m_itemAtFirst.empty() ? -1 : m_itemAtFirst[size_t(i)];
        if (starts >= 0 && !m_items[size_t(starts)].done) {
            item = starts;
            m_items[size_t(item)].outStart = out.size();
        }
        const int next = emitOne(i, b, out, depth, noChainAt);
        const int last = prevSignificant(next);
        // The item is finished only when the construct just emitted ends exactly at its last
        // token; "NVL(A,0)" is emitted by one emitOne call and then receives its alias.
        if (item >= 0 && last >= i && m_itemAtLast[size_t(last)] == item) {
            finishItem(item, out);
            item = -1;
        }
        i = next;
    }
}

// Emits the token (or the construct) at i; returns the index after it.
int Translator::emitOne(int i, int b, QString &out, int depth, int noChainAt)
{
    const bool deep = depth > 200;   // pathological nesting: pass the rest through
    const Token &t = m_tokens[i];
    switch (t.kind) {
    case TokKind::Space:
        out += tokenText(i);
        return i + 1;
    case TokKind::LineComment:
    case TokKind::BlockComment:
        emitComment(i, out);
        return i + 1;
    case TokKind::Param:
        emitPlaceholder(i, out);
        return i + 1;
    case TokKind::LiteralColon:
        out += QLatin1Char(':');
        return i + 1;
    default:
        break;
    }
    // Without translation, or too deep, significant tokens are copied, while parameters, comments
    // and '::' above are still converted.
    if (!m_traits.translatesOracle || deep) {
        out += tokenText(i);
        return i + 1;
    }
    // A chain starts only when '||' occurs in the text, the token is not the operand a chain is
    // emitting already (noChainAt), and the operand is followed by '||' within b.
    if (m_hasConcat && i != noChainAt && startsExpression(i)) {
        const int e = operandEnd(i);
        if (e > i && e <= b) {
            const int op = nextSignificant(e);
            if (op < b && isConcat(op))
                return emitConcatChain(i, b, out, depth);
        }
    }
    return emitSignificant(i, b, out, depth);
}

int Translator::emitConcatChain(int i, int b, QString &out, int depth)
{
    std::vector<std::pair<int, int>> ops;
    int s = i;
    int after = i;
    for (;;) {
        // Collects the operands of the '||' chain; each must end within b.
        const int e = operandEnd(s);
        if (e <= s || e > b)
            break;
        ops.emplace_back(s, e);
        after = e;
        const int op = nextSignificant(e);
        if (!(op < b && isConcat(op)))
            break;
        const int nx = nextSignificant(op + 1);
        if (nx >= b || operandEnd(nx) <= nx || operandEnd(nx) > b) {
            // a dangling '||': hand the rest to the engine as written
            break;
        }
        s = nx;
    }
    // Fewer than two operands is no chain: the token is emitted normally.
    if (ops.size() < 2) {
        return emitSignificant(i, b, out, depth);
    }
    // The operands as the engine's concat emitter asks for them.
    class Chain final : public ConcatChain {
    public:
        Chain(Translator &t, const std::vector<std::pair<int, int>> &operands, QString &out, int depth)
            : m_translator(t), m_operands(operands), m_out(out), m_depth(depth) {}
        QString &out() override { return m_out; }
        std::size_t operandCount() const override { return m_operands.size(); }
        void emitOperand(std::size_t n) override
        {
            const auto [first, end] = m_operands[n];
            // The operand's first token is passed as noChainAt, so emitting it does not start this
            // chain again.
            m_translator.emitRange(first, end, m_out, m_depth + 1, first);
        }
        bool emitOperandAsText(std::size_t n) override
        {
            // Only an operand that is a lone parameter can be bound as text; anything else returns
            // false.
            const int single = m_translator.singleSignificant(m_operands[n].first, m_operands[n].second);
            if (single < 0 || m_translator.m_tokens[single].kind != TokKind::Param)
                return false;
            m_translator.emitPlaceholder(single, m_out, true);
            return true;
        }

    private:
        Translator &m_translator;
        const std::vector<std::pair<int, int>> &m_operands;
        QString &m_out;
        int m_depth;
    };
    Chain chain(*this, ops, out, depth);
    // The engine's emitter writes its concatenation form, calling back for each operand.
    m_traits.concat(chain);
    return after;
}

// A dotted name starting at Word i: schema objects, sequences, routines; anything else as written.
int Translator::emitChain(int i, int b, QString &out, bool forceRoutine)
{
    // Collects Word parts separated by '.' within b; a quoted part or any other token ends the
    // name.
    std::vector<int> parts{i};
    int last = i;
    for (;;) {
        const int dot = nextSignificant(last + 1);
        if (!(dot < b && isPunct(dot, '.')))
            break;
        const int nx = nextSignificant(dot + 1);
        if (!(nx < b && isWord(nx)))
            break;
        parts.push_back(nx);
        last = nx;
    }
    const int end = last + 1;
    const int after = nextSignificant(end);
    const bool callParens = after < b && isPunct(after, '(');
    const int count = int(parts.size());
    auto part = [&](int k) { return tokenText(parts[size_t(k)]); };
    auto joined = [&](int from, int to, QLatin1String sep) {
        QString s;
        for (int k = from; k < to; ++k) {
            if (k > from)
                s += sep;
            s += part(k);
        }
        return s;
    };

    // sequences: [SCHEMA.]NAME.NEXTVAL / CURRVAL
    if (count >= 2 && (m_keyword[parts.back()] == K_NEXTVAL || m_keyword[parts.back()] == K_CURRVAL)) {
        const QString seq = joined(0, count - 1, QLatin1String("."));
        const QString key = seq.toUpper();
        const bool next = m_keyword[parts.back()] == K_NEXTVAL;
        // Oracle draws one value per row however often the row names NEXTVAL.
        const bool first = next && !m_stepState->sequencesSeen.contains(key);
        if (next)
            m_stepState->sequencesSeen.insert(key);
        m_stepState->usesSequence = true;
        // The first NEXTVAL of a sequence in a step draws a value, and any later NEXTVAL or
        // CURRVAL reads it: S.NEXTVAL, S.NEXTVAL gives nextval(...) then currval(...).
        out += first ? QLatin1String("nextval('") : QLatin1String("currval('");
        out += m_traits.sequenceName(seq);
        out += QLatin1String("')");
        return end;
    }

    // A dotted name counts as a schema object only when its first part is a registered schema.
    const bool schema = count >= 2 && isKnownSchema(part(0));
    if (!schema && !(forceRoutine && count <= 3)) {
        // plain name or alias.column
        for (int k = 0; k < count; ++k) {
            if (k)
                out += QLatin1Char('.');
            // Within a dotted name each engine keyword is quoted; a single name only when it was
            // marked.
            if (count > 1 ? isEngineKeyword(part(k)) : bool(m_quoteAsName[size_t(parts[0])]))
                out += quotedIdentifier(part(k).toString().toUpper());
            else
                out += part(k);
        }
        // An UPDATE or DELETE target with an alias gets AS: "UPDATE EMP E" becomes "UPDATE EMP AS
        // E".
        if (m_traits.targetAliasNeedsAs && count == 1) {
            const int p = prevSignificant(i);
            const bool target = isKeyword(p, K_UPDATE) || isKeyword(p, K_DELETE)
                                || (isKeyword(p, K_FROM) && isKeyword(prevSignificant(p), K_DELETE));
            if (target && after < m_tokenCount && isWord(after) && !isReserved(m_keyword[after]))
                out += QLatin1String(" AS");
        }
        return end;
    }

    bool routine = false;
    int routineParts = 0;
    if (forceRoutine) {
        routine = true;
        routineParts = count;
    } else if (count == 3 || count == 2) {
        const bool known = findRoutine(joined(0, count, QLatin1String(".")).toUpper()).has_value();
        routine = known || callParens;
        routineParts = count;
    }
    if (routine) {
        QStringList names;
        for (int k = 0; k < routineParts; ++k)
            names << part(k).toString();
        out += m_traits.routineName(names);
        // A routine named without parentheses becomes a call with none, since the engines have it
        // as a function.
        if (!callParens)
            out += QLatin1String("()");
        return end;
    }

    // table (SCHEMA.TABLE), or column of one (SCHEMA.TABLE.COLUMN ...)
    if (m_traits.tableNaming == TableNaming::AsWritten) {
        out += joined(0, count, QLatin1String("."));
        return end;
    }
    // SCHEMA__TABLE
    if (count >= 3) {
        // a schema table named without alias is aliased by its table name (below)
        out += joined(1, count, QLatin1String("."));
        return end;
    }
    // HR.EMP becomes HR__EMP; as an unaliased FROM item it also gets AS EMP, so columns qualified
    // with EMP still resolve.
    out += part(0);
    out += QLatin1String("__");
    out += part(1);
    const int p = prevSignificant(i);
    const bool fromItem = isKeyword(p, K_FROM) || isKeyword(p, K_JOIN) || isKeyword(p, K_DELETE)
                          || (isPunct(p, ',') && m_clause[size_t(p)] == K_FROM);
    const bool target = isKeyword(p, K_UPDATE) || isKeyword(p, K_DELETE)
                        || (isKeyword(p, K_FROM) && isKeyword(prevSignificant(p), K_DELETE));
    const bool hasAlias = isAliasToken(after);
    if (fromItem && !hasAlias) {
        out += QLatin1String(" AS ");
        out += part(1);
    } else if (target && hasAlias && isWord(after) && m_keyword[after] != K_AS) {
        out += QLatin1String(" AS");
    }
    return end;
}

// Oracle's functions with a close of their own, and those whose engine forms differ
// (the engine's function emitters). -1 when the call is not one they understand: the name
// then goes on as written.
int Translator::emitFunction(int i, int open, int close, QString &out, int depth)
{
    const Args args = splitArgs(open, close);
    int end = -1;
    switch (m_keyword[i]) {
    case K_NVL: end = emitNvl(args, close, out, depth); break;
    case K_NVL2: end = emitNvl2(args, close, out, depth); break;
    case K_DECODE: end = emitDecode(args, close, out, depth); break;
    default:
        if (const FunctionEmitter *emitter = m_traits.function(tokenText(i)))
            end = emitEngineFunction(*emitter, i, args, close, out, depth);
        break;
    }
    // -1 leaves only the name emitted here; the parentheses and arguments follow as ordinary
    // tokens.
    if (end >= 0)
        return end;
    out += tokenText(i);
    return i + 1;
}

bool Translator::isNullLiteral(int a, int b) const
{
    const int s = singleSignificant(a, b);
    // NULL or '', which Oracle treats as NULL.
    return s >= 0 && (isKeyword(s, K_NULL) || (m_tokens[s].kind == TokKind::String && m_tokens[s].len == 2));
}

// An argument, cast to text when Oracle would convert it (a result beside a text one).
void Translator::emitArgAsText(std::pair<int, int> arg, bool cast, QString &out, int depth)
{
    if (cast)
        out += QLatin1String("CAST(");
    emitRange(arg.first, arg.second, out, depth + 1);
    if (cast)
        out += QLatin1String(" AS text)");
}

// NVL(a, b): COALESCE; a text first value makes the second text too, as Oracle converts.
int Translator::emitNvl(const Args &args, int close, QString &out, int depth)
{
    auto arg = [&](size_t n) { emitRange(args[n].first, args[n].second, out, depth + 1); };
    auto isNullArg = [&](size_t n) { return isNullLiteral(args[n].first, args[n].second); };
    auto emitAsText = [&](size_t n, bool cast) { emitArgAsText(args[n], cast, out, depth); };
    // Any other argument count is not rewritten.
    if (args.size() != 2)
        return -1;
    const bool textual = isTextual(args[0].first, args[0].second);
    out += QLatin1String("COALESCE(");
    arg(0);
    out += QLatin1Char(',');
    const int a0 = singleSignificant(args[0].first, args[0].second);
    const int a1 = singleSignificant(args[1].first, args[1].second);
    if (m_traits.bindValuesNeedTypes && a0 >= 0 && m_tokens[a0].kind == TokKind::Param && a1 >= 0 && m_tokens[a1].kind == TokKind::Number) {
        // NVL(:X, 0): PostgreSQL would type :X as integer and cut decimals
        out += QLatin1String(" CAST(");
        out += tokenText(a1);
        out += QLatin1String(" AS numeric)");
    } else {
        // The second value is cast to text when the first is text and the second is neither NULL
        // nor text: NVL(UPPER(X), 0) gives COALESCE(UPPER(X), CAST(0 AS text)).
        emitAsText(1, textual && !isNullArg(1) && !isTextual(args[1].first, args[1].second));
    }
    out += QLatin1Char(')');
    return close + 1;
}

int Translator::emitNvl2(const Args &args, int close, QString &out, int depth)
{
    auto arg = [&](size_t n) { emitRange(args[n].first, args[n].second, out, depth + 1); };
    if (args.size() != 3)
        return -1;
    // NVL2(a, b, c) gives CASE WHEN (a) IS NOT NULL THEN b ELSE c END.
    out += QLatin1String("CASE WHEN (");
    arg(0);
    out += QLatin1String(") IS NOT NULL THEN ");
    arg(1);
    out += QLatin1String(" ELSE ");
    arg(2);
    out += QLatin1String(" END");
    return close + 1;
}

// DECODE(expr, search, result, ..., default): a CASE in which NULL matches NULL.
int Translator::emitDecode(const Args &args, int close, QString &out, int depth)
{
    auto arg = [&](size_t n) { emitRange(args[n].first, args[n].second, out, depth + 1); };
    auto isNullArg = [&](size_t n) { return isNullLiteral(args[n].first, args[n].second); };
    auto emitAsText = [&](size_t n, bool cast) { emitArgAsText(args[n], cast, out, depth); };
    if (args.size() < 3)
        return -1;
    const size_t n = args.size();
    // The first result decides: when it is text, later results that are not already text are cast
    // to text.
    const bool textual = isTextual(args[2].first, args[2].second);
    auto result = [&](size_t r) {
        emitAsText(r, textual && r != 2 && !isNullArg(r) && !isTextual(args[r].first, args[r].second));
    };
    // PostgreSQL cannot type a bound value compared only with IS NULL: the first
    // literal search value says what it is
    const int e0 = singleSignificant(args[0].first, args[0].second);
    QLatin1String exprCast;
    if (m_traits.bindValuesNeedTypes && e0 >= 0 && m_tokens[e0].kind == TokKind::Param) {
        exprCast = QLatin1String("text");
        // The first search value that is a number makes the cast numeric; a non-empty string keeps
        // text; NULL searches are passed over; anything else means no cast. DECODE(:X, NULL, 'n',
        // 1, 'one') casts :X to numeric.
        for (size_t s = 1; s + 1 < n; s += 2) {
            const int sv = singleSignificant(args[s].first, args[s].second);
            if (sv >= 0 && m_tokens[sv].kind == TokKind::Number) { exprCast = QLatin1String("numeric"); break; }
            if (sv >= 0 && m_tokens[sv].kind == TokKind::String && m_tokens[sv].len > 2) break;
            if (!isNullArg(s)) { exprCast = QLatin1String(); break; }
        }
    }
    auto expr = [&] {
        if (exprCast.size()) {
            out += QLatin1String("CAST(");
            arg(0);
            out += QLatin1String(" AS ") + exprCast + QLatin1Char(')');
        } else {
            arg(0);
        }
    };
    out += QLatin1String("CASE");
    // With n arguments, an even n leaves a default last: 4 arguments give search 1 only, and 5
    // give searches 1 and 3.
    const size_t lastSearch = (n % 2 == 0) ? n - 3 : n - 2;
    for (size_t s = 1; s <= lastSearch; s += 2) {
        out += QLatin1String(" WHEN (");
        expr();
        const int sv = singleSignificant(args[s].first, args[s].second);
        // NULL becomes IS NULL, a literal plain '=', anything else the engine's null-safe
        // equality, so NULL matches NULL as DECODE does: DECODE(A, 1, 'x', 'y') gives CASE WHEN
        // (A) = 1 THEN 'x' ELSE 'y' END.
        if (isNullArg(s)) {
            out += QLatin1String(") IS NULL");
        } else if (sv >= 0 && (m_tokens[sv].kind == TokKind::String || m_tokens[sv].kind == TokKind::Number)) {
            out += QLatin1String(") = ");
            arg(s);
        } else {
            out += QLatin1String(") ") + QLatin1String(m_traits.nullSafeEquals) + QLatin1String(" (");
            arg(s);
            out += QLatin1Char(')');
        }
        out += QLatin1String(" THEN ");
        result(s + 1);
    }
    if (n % 2 == 0) {
        out += QLatin1String(" ELSE ");
        result(n - 1);
    }
    out += QLatin1String(" END");
    return close + 1;
}

// What a function emitter sees of the call at name (its arguments, and for LISTAGG the
// ORDER BY of its WITHIN GROUP).
class Translator::EngineCall final : public FunctionCall {
public:
    EngineCall(Translator &t, const Args &args, QString &out, int depth)
        : m_translator(t), m_args(args), m_out(out), m_depth(depth) {}
    QString &out() override { return m_out; }
    std::size_t argCount() const override { return m_args.size(); }
    void emitArg(std::size_t n) override
    {
        m_translator.emitRange(m_args[n].first, m_args[n].second, m_out, m_depth + 1);
    }
    // After a rename only the engine's name is written, and emitEngineFunction returns past the
    // name, so the call's own tokens follow as written.
    void rename(QLatin1String engineName) override
    {
        m_out += engineName;
        m_renamed = true;
    }
    std::size_t orderItemCount() const override { return m_orderItems.size(); }
    void emitOrderItem(std::size_t n) override
    {
        m_translator.emitRange(m_orderItems[n].first, m_orderItems[n].second, m_out, m_depth + 1);
    }
    OrderKey orderKey(std::size_t n) const override { return m_orderKeys[n].key; }
    void emitOrderKey(std::size_t n) override
    {
        m_translator.emitRange(m_orderKeys[n].first, m_orderKeys[n].end, m_out, m_depth + 1);
    }

    bool renamed() const { return m_renamed; }
    // ORDER BY items (a..b, exclusive) and, per item, its key without ASC/DESC/NULLS and
    // Oracle's directions: NULLS LAST ascending, FIRST descending unless told.
    void setOrderItems(Args items)
    {
        const Translator &t = m_translator;
        m_orderItems = std::move(items);
        for (auto [a, b] : m_orderItems) {
            int last = t.lastSignificantIn(a, b);
            OrderedKey key{a, b, {}};
            int nullsFirst = -1;
            // "x DESC NULLS LAST" yields a key covering x, descending with nulls last; NULLS and
            // the direction are cut off the key's range in turn.
            if (last >= 0 && (t.isKeyword(last, K_FIRST) || t.isKeyword(last, K_LAST))
                && t.isKeyword(t.prevSignificant(last), K_NULLS)) {
                nullsFirst = t.isKeyword(last, K_FIRST) ? 1 : 0;
                key.end = t.prevSignificant(last);
                last = t.lastSignificantIn(a, key.end);
            }
            if (last >= 0 && (t.isKeyword(last, K_ASC) || t.isKeyword(last, K_DESC))) {
                key.key.descending = t.isKeyword(last, K_DESC);
                key.end = last;
            }
            // Without NULLS, Oracle's default follows the direction: ascending puts nulls last and
            // descending puts them first.
            key.key.nullsFirst = nullsFirst < 0 ? key.key.descending : nullsFirst == 1;
            m_orderKeys.push_back(key);
        }
    }

private:
    struct OrderedKey {
        int first, end;
        OrderKey key;
    };
    Translator &m_translator;
    const Args &m_args;
    QString &m_out;
    int m_depth;
    bool m_renamed = false;
    Args m_orderItems;
    std::vector<OrderedKey> m_orderKeys;
};

int Translator::emitEngineFunction(const FunctionEmitter &emitter, int name, const Args &args, int close,
                                   QString &out, int depth)
{
    EngineCall call(*this, args, out, depth);
    int end = close + 1;
    if (m_keyword[name] == K_LISTAGG) {
        // LISTAGG is handled only with one or two arguments and a non-empty first one.
        if (args.empty() || args.size() > 2 || nextSignificant(args[0].first) >= args[0].second)
            return -1;
        // WITHIN GROUP ( ORDER BY ... ) belongs to the call
        const int w = nextSignificant(close + 1);
        if (isKeyword(w, K_WITHIN)) {
            const int g = nextSignificant(w + 1);
            const int o = nextSignificant(g + 1);
            const int ob = nextSignificant(o + 1);
            const int by = nextSignificant(ob + 1);
            // WITHIN GROUP (ORDER BY ...) is taken into the call: its items are split from after
            // BY to the ')', and emission resumes after that ')'.
            if (isKeyword(g, K_GROUP) && isPunct(o, '(') && m_closingParen[o] > o && isKeyword(ob, K_ORDER)
                && isKeyword(by, K_BY)) {
                call.setOrderItems(splitArgs(by, m_closingParen[o]));
                end = m_closingParen[o] + 1;
            }
        }
    }
    emitter.write(call);
    return call.renamed() ? name + 1 : end;
}

int Translator::emitSignificant(int i, int b, QString &out, int depth)
{
    const Token &t = m_tokens[i];
    switch (t.kind) {
    case TokKind::String:
        if (t.len == 2)   // Oracle: '' is NULL
            out += QLatin1String("NULL");
        else
            out += tokenText(i);
        return i + 1;
    case TokKind::QuotedIdent: {
        const QStringView q = tokenText(i);
        if (m_traits.foldsToLowerCase && q.size() >= 2 && q.endsWith(u'"')) {
            // Oracle's folded name: "DATA" is the name data where names fold to lower case
            bool upper = true;
            for (QChar c : q.mid(1, q.size() - 2))
                if (c.isLower()) { upper = false; break; }
            if (upper) {
                out += q.toString().toLower();
                return i + 1;
            }
        }
        out += q;
        return i + 1;
    }
    case TokKind::Punct:
        if (isPunct(i, '(')) {
            const int m = m_closingParen[i];
            const int p = prevSignificant(i);
            const int first = nextSignificant(i + 1);
            const bool fromItem = isKeyword(p, K_FROM) || isKeyword(p, K_JOIN)
                                  || (isPunct(p, ',') && m_clause[size_t(p)] == K_FROM);
            // An inline view in FROM without an alias gets a generated one: FROM (SELECT ...)
            // becomes (SELECT ...) ora_v1.
            if (m > i && m < b && fromItem && (isKeyword(first, K_SELECT) || isKeyword(first, K_WITH))) {
                // inline view: PostgreSQL wants an alias, Oracle does not
                out += QLatin1Char('(');
                emitRange(i + 1, m, out, depth + 1);
                out += QLatin1Char(')');
                if (!isAliasToken(nextSignificant(m + 1))) {
                    out += QLatin1String(" ora_v");
                    out += QString::number(++m_viewAliases);
                    out += QLatin1Char(' ');
                }
                return m + 1;
            }
        }
        out += tokenText(i);
        return i + 1;
    case TokKind::Word:
        break;
    default:
        out += tokenText(i);
        return i + 1;
    }

    const Kw k = m_keyword[i];
    const int p = prevSignificant(i);
    const int nx = nextSignificant(i + 1);
    const bool afterDot = isPunct(p, '.');
    // A word marked for quoting, or an engine keyword after a dot, is emitted as a quoted
    // upper-case name.
    if (m_quoteAsName[size_t(i)] || (afterDot && isEngineKeyword(tokenText(i)))) {
        out += quotedIdentifier(tokenText(i).toString().toUpper());
        return i + 1;
    }
    // Other parts after a dot are copied; the name's start has already handled the chain.
    if (afterDot) {
        out += tokenText(i);
        return i + 1;
    }
    // These functions are rewritten only when the call closes before b.
    if (isPunct(nx, '(') && m_closingParen[nx] > nx && m_closingParen[nx] < b) {
        switch (k) {
        case K_NVL: case K_NVL2: case K_DECODE: case K_TRUNC: case K_MONTHS_BETWEEN:
        case K_TO_CHAR: case K_LISTAGG:
            return emitFunction(i, nx, m_closingParen[nx], out, depth);
        default:
            break;
        }
    }
    const bool dotNext = isPunct(nx, '.');
    // SYSDATE, USER and DUAL are replaced only as bare words, not as parts of a dotted name or a
    // call.
    if (!dotNext && !isPunct(nx, '(')) {
        switch (k) {
        case K_SYSDATE:
            out += QLatin1String(m_traits.sysdate);
            return i + 1;
        case K_USER:
            out += QLatin1String(m_traits.user);
            return i + 1;
        case K_DUAL:
            if (m_traits.dual)
                out += QLatin1String(m_traits.dual);
            else
                out += tokenText(i);
            return i + 1;
        default:
            break;
        }
    }
    if (m_traits.datesAsText && nx < b && m_tokens[nx].kind == TokKind::String && m_tokens[nx].len == 12
        && tokenText(i).compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0) {
        // DATE 'YYYY-MM-DD': dates kept as text carry the time of day
        const QStringView lit = tokenText(nx);
        out += lit.left(11);
        out += QLatin1String(" 00:00:00'");
        return nx + 1;
    }
    // A DELETE starting a statement gets FROM when it is missing: "DELETE EMP" becomes "DELETE
    // FROM EMP".
    if (k == K_DELETE && (p < 0 || isPunct(p, ';') || isKeyword(p, K_BEGIN))) {
        out += tokenText(i);
        if (nx < b && !isKeyword(nx, K_FROM) && (isWord(nx) || m_tokens[nx].kind == TokKind::QuotedIdent))
            out += QLatin1String(" FROM");
        return i + 1;
    }
    if (k == K_LIKE && m_traits.likeWithoutEscape)
        return emitLike(i, b, out, depth);
    // Reserved words, and NEXTVAL or CURRVAL not reached through a dotted name, are copied.
    if (isReserved(k) || k == K_NEXTVAL || k == K_CURRVAL) {
        out += tokenText(i);
        return i + 1;
    }
    return emitChain(i, b, out, false);
}

// End (exclusive) of a LIKE pattern starting at significant token first: operands joined
// by || (each of terms joined by + - * /); first when there is none before b.
int Translator::patternEnd(int first, int b)
{
    int end = operandEnd(first);
    if (end <= first || end > b)
        return first;
    for (;;) {
        const int op = nextSignificant(end);
        if (!(op < b && isConcat(op)))
            return end;
        const int next = nextSignificant(op + 1);
        const int e = operandEnd(next);
        if (e <= next || e > b)
            return end;
        end = e;
    }
}

// x LIKE pattern: Oracle's LIKE has no escape character unless the statement names one; an
// engine whose LIKE has one (a backslash) is told to use none.
int Translator::emitLike(int like, int b, QString &out, int depth)
{
    out += tokenText(like);
    const int first = nextSignificant(like + 1);
    const int end = first < b ? patternEnd(first, b) : first;
    // With no pattern, or with an explicit ESCAPE, only LIKE is emitted, and the rest follows as
    // usual.
    if (end <= first || isKeyword(nextSignificant(end), K_ESCAPE))
        return like + 1;
    emitRange(like + 1, end, out, depth + 1);
    out += QLatin1String(m_traits.likeWithoutEscape);
    return end;
}

void Translator::emitStep(int a, int b, Translation &tr)
{
    // The step state lives on this stack frame; m_stepState is reset before returning.
    StepState st;
    m_stepState = &st;
    EngineStatement es;
    const int f = nextSignificant(a);
    QString out;
    out.reserve((b > a && b <= m_tokenCount ? (m_tokens[b - 1].pos + m_tokens[b - 1].len - m_tokens[a].pos) : 16) + 32);
    // Inside a block, a step that starts with a non-reserved word other than USER is a procedure
    // call: PKG.PROC(:A) becomes SELECT followed by the routine call.
    if (tr.isBlock && f < b && isWord(f) && !isReserved(m_keyword[f]) && m_keyword[f] != K_USER) {
        // a procedure call step: every suite routine is a function on the engines
        out += QLatin1String("SELECT ");
        const int e = emitChain(f, b, out, true);
        emitRange(e, b, out, 1);
    } else {
        emitRange(a, b, out, 0);
    }
    es.sql = out.trimmed();
    es.occurrences = st.occurrences;
    // Sequence use is reported only for engines that need a write transaction for it.
    es.usesSequence = st.usesSequence && m_traits.sequencesNeedWriteTransaction;
    tr.steps.push_back(std::move(es));
    m_stepState = nullptr;
}

std::shared_ptr<Translation> Translator::run()
{
    auto tr = std::make_shared<Translation>();
    m_params = scanParams(m_text);
    m_tokens = sql::tokenize(m_view);
    prepass();
    markSelectLists();
    markIdentifiers();
    // Quoted names with lower-case letters are collected once, so that oracleColumnName keeps
    // their case.
    for (int i = 0; i < m_tokenCount; ++i) {
        if (m_tokens[i].kind != TokKind::QuotedIdent || m_tokens[i].len < 2)
            continue;
        const QStringView q = tokenText(i);
        if (!q.endsWith(u'"'))
            continue;
        const QStringView inner = q.mid(1, q.size() - 2);
        bool lower = false;
        for (QChar c : inner)
            if (c.isLower()) { lower = true; break; }
        if (lower) {
            const QString name = inner.toString().replace(QLatin1String("\"\""), QLatin1String("\""));
            if (!tr->quotedNames.contains(name))
                tr->quotedNames << name;
        }
    }

    const int f = nextSignificant(0);
    bool block = false;
    if (m_traits.translatesOracle && isKeyword(f, K_BEGIN)) {
        // BEGIN step; step; ... END [name] [;] [/]
        int e = prevSignificant(m_tokenCount);
        if (isPunct(e, '/'))
            e = prevSignificant(e);
        if (isPunct(e, ';'))
            e = prevSignificant(e);
        if (isWord(e) && !isKeyword(e, K_END))
            e = prevSignificant(e);
        if (isKeyword(e, K_END) && e > f) {
            block = true;
            tr->isBlock = true;
            int start = f + 1;
            // Depth counts parentheses, so semicolons inside parentheses do not split steps.
            int depth = 0;
            auto flush = [&](int a, int b) {
                const int s = nextSignificant(a);
                if (s >= b)
                    return;
                // A step that is just NULL does nothing and is dropped.
                if (isKeyword(s, K_NULL) && nextSignificant(s + 1) >= b)
                    return;
                // COMMIT and ROLLBACK become marker steps without SQL.
                if (isKeyword(s, K_COMMIT) || isKeyword(s, K_ROLLBACK)) {
                    EngineStatement es;
                    es.isCommit = isKeyword(s, K_COMMIT);
                    es.isRollback = !es.isCommit;
                    tr->steps.push_back(es);
                    return;
                }
                emitStep(a, b, *tr);
            };
            for (int i = f + 1; i < e; ++i) {
                if (isPunct(i, '('))
                    ++depth;
                else if (isPunct(i, ')') && depth > 0)
                    --depth;
                else if (depth == 0 && isPunct(i, ';')) {
                    flush(start, i);
                    start = i + 1;
                }
            }
            flush(start, e);
        }
    }
    // Anything that is not a complete block is a single step.
    if (!block)
        emitStep(0, m_tokenCount, *tr);

    tr->paramNames = m_params.names;
    return tr;
}

} // namespace

std::shared_ptr<const Translation> translateUncached(const QString &oracleSql, Dialect dialect)
{
    // A new Translator each time: no state carries over from one text to another.
    Translator t(oracleSql, engineTraits(dialect));
    return t.run();
}

} // namespace zerva::data
