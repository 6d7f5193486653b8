#include "SqlTranslator.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <QHash>
#include <QSet>
#include "SqlTokenizer.h"

namespace zerva::data {

using sql::Token;
using sql::TokKind;

// ---------------------------------------------------------------------------------------
// Parameter scan (classic rules: literals and quoted identifiers skipped, comments not)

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

// ---------------------------------------------------------------------------------------
// Schemas and routine registry

static bool knownSchema(QStringView name)
{
    if (name.size() < 5 || name.size() > 9)
        return false;
    static const char *const schemas[] = {"ZERVA", "ZERVA_FIS", "ZERVA_PEC", "ZERVA_PCP",
                                           "ZERVA_VEN", "ZERVA_FIN", "ZERVA_MAT"};
    for (const char *s : schemas)
        if (name.compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isKnownSchema(const QString &name)
{
    return knownSchema(name);
}

namespace {

struct Registry {
    std::shared_mutex mutex;
    QHash<QString, RoutineResult> routines;   // upper-case qualified names
};
Registry &registry()
{
    static Registry r;
    return r;
}

std::atomic<quint64> g_generation{1};   // bumps when the registry changes: cached translations go stale

RoutineResult routineResult(const QString &upperName, bool *known)
{
    Registry &r = registry();
    std::shared_lock lock(r.mutex);
    const auto it = r.routines.constFind(upperName);
    *known = it != r.routines.cend();
    return *known ? *it : RoutineResult::Unknown;
}

void clearCaches();

} // namespace

void registerRoutine(const QString &qualifiedName, RoutineResult result)
{
    const QString key = qualifiedName.trimmed().toUpper();
    {
        Registry &r = registry();
        std::unique_lock lock(r.mutex);
        const auto it = r.routines.constFind(key);
        if (it != r.routines.cend() && *it == result)
            return;
        r.routines.insert(key, result);
    }
    clearCaches();
}

bool isKnownRoutine(const QString &qualifiedName)
{
    bool known = false;
    routineResult(qualifiedName.trimmed().toUpper(), &known);
    return known;
}

QString oracleColumnName(const Translation &translation, const QString &engineName)
{
    if (!translation.quotedNames.isEmpty() && translation.quotedNames.contains(engineName))
        return engineName;
    return engineName.toUpper();
}

// ---------------------------------------------------------------------------------------
// Translator

namespace {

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
    const qsizetype n = w.size();
    if (n >= qsizetype(sizeof buf))
        return K_NONE;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = w[i].unicode();
        if (c >= 128)
            return K_NONE;
        buf[i] = (c >= 'a' && c <= 'z') ? char(c - 32) : char(c);
    }
    const auto &t = keywordTable();
    const auto it = t.find(std::string_view(buf, size_t(n)));
    return it == t.end() ? K_NONE : it->second;
}

inline bool isReserved(Kw k) { return k != K_NONE && k <= K_LAST_RESERVED; }

struct StepState {
    QStringList occurrences;
    QHash<QString, int> pgIndex;   // name -> $n
    QSet<QString> sequencesSeen;
    bool usesSequence = false;
};

class Translator {
public:
    Translator(const QString &text, Dialect d) : m_text(text), m_sv(text), m_d(d) {}
    std::shared_ptr<Translation> run();

private:
    // --- token helpers
    QStringView tokText(int i) const { return m_sv.mid(m_t[i].pos, m_t[i].len); }
    bool isPunct(int i, char c) const
    {
        return i >= 0 && i < m_n && m_t[i].kind == TokKind::Punct && m_t[i].len == 1
            && m_sv[m_t[i].pos] == QLatin1Char(c);
    }
    bool isConcat(int i) const
    {
        return i >= 0 && i < m_n && m_t[i].kind == TokKind::Punct && m_t[i].len == 2
            && m_sv[m_t[i].pos] == u'|';
    }
    bool isWord(int i) const { return i >= 0 && i < m_n && m_t[i].kind == TokKind::Word; }
    bool isKw(int i, Kw k) const { return isWord(i) && m_kw[i] == k; }
    int ns(int i) const { return i >= m_n ? m_n : m_nextSig[i]; }   // first significant index >= i
    int ps(int i) const { return i <= 0 ? -1 : m_prevSig[i - 1]; }  // last significant index < i
    int lastSigIn(int a, int b) const
    {
        const int p = ps(b);
        return p >= a ? p : -1;
    }
    int singleSig(int a, int b) const
    {
        const int f = ns(a);
        if (f >= b)
            return -1;
        return ns(f + 1) >= b ? f : -1;
    }
    bool isAliasToken(int i) const
    {
        if (i >= m_n)
            return false;
        if (m_t[i].kind == TokKind::QuotedIdent)
            return true;
        return isWord(i) && (!isReserved(m_kw[i]) || m_kw[i] == K_AS);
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
    bool exprStart(int i) const;
    std::vector<std::pair<int, int>> splitArgs(int open, int close) const;
    bool isTextual(int a, int b) const;

    // --- emission
    void emitRange(int a, int b, QString &out, int depth, int noChainAt = -1);
    int emitSig(int i, int b, QString &out, int depth);
    int emitConcatChain(int i, int b, QString &out, int depth);
    int emitChain(int i, int b, QString &out, bool forceRoutine);
    int emitFunction(int i, int open, int close, QString &out, int depth);
    void emitPlaceholder(int i, QString &out, bool asText = false);
    void emitComment(int i, QString &out) const;
    void emitStep(int a, int b, Translation &tr);

    const QString &m_text;
    QStringView m_sv;
    Dialect m_d;
    std::vector<Token> m_t;
    int m_n = 0;
    std::vector<int> m_nextSig, m_prevSig, m_match, m_caseEnd, m_memo;
    std::vector<Kw> m_kw, m_clause;
    std::vector<int> m_parent;   // innermost '(' around each token, -1 at the top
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
    std::vector<char> m_quote;   // words in a name's place that the engine takes for keywords
    bool m_hasConcat = false;
    StepState *m_step = nullptr;
    int m_viewAliases = 0;
    ParamScan m_scan;
};

void Translator::prepass()
{
    m_n = int(m_t.size());
    m_nextSig.assign(size_t(m_n) + 1, m_n);
    m_prevSig.assign(size_t(m_n), -1);
    m_match.assign(size_t(m_n), -1);
    m_caseEnd.assign(size_t(m_n), -1);
    m_memo.assign(size_t(m_n), -1);
    m_kw.assign(size_t(m_n), K_NONE);
    m_parent.assign(size_t(m_n), -1);
    m_clause.assign(size_t(m_n), K_NONE);
    int next = m_n;
    for (int i = m_n - 1; i >= 0; --i) {
        if (sql::isSignificant(m_t[i].kind))
            next = i;
        m_nextSig[i] = next;
    }
    int prev = -1;
    std::vector<int> parens, cases;
    std::vector<Kw> clause{K_NONE};
    for (int i = 0; i < m_n; ++i) {
        m_prevSig[i] = sql::isSignificant(m_t[i].kind) ? i : prev;
        if (!sql::isSignificant(m_t[i].kind))
            continue;
        prev = i;
        m_clause[i] = clause.back();
        m_parent[i] = parens.empty() ? -1 : parens.back();
        const Token &t = m_t[i];
        if (t.kind == TokKind::Word) {
            const Kw k = classify(tokText(i));
            m_kw[i] = k;
            switch (k) {
            case K_SELECT: case K_FROM: case K_WHERE: case K_GROUP: case K_ORDER:
            case K_HAVING: case K_SET: case K_VALUES: case K_INTO: case K_UPDATE:
            case K_DELETE: case K_ON: case K_WITH: case K_CONNECT: case K_START:
            case K_RETURNING:
                clause.back() = k;
                break;
            case K_JOIN:
                clause.back() = K_FROM;
                break;
            case K_UNION: case K_MINUS: case K_INTERSECT: case K_EXCEPT:
                clause.back() = K_NONE;
                break;
            case K_CASE:
                cases.push_back(i);
                break;
            case K_END:
                if (!cases.empty()) {
                    m_caseEnd[cases.back()] = i;
                    cases.pop_back();
                }
                break;
            default:
                break;
            }
        } else if (t.kind == TokKind::Punct && t.len == 1) {
            const QChar c = m_sv[t.pos];
            if (c == u'(') {
                parens.push_back(i);
                clause.push_back(K_NONE);
            } else if (c == u')') {
                if (!parens.empty()) {
                    m_match[parens.back()] = i;
                    parens.pop_back();
                    clause.pop_back();
                }
            }
        } else if (t.kind == TokKind::Punct && t.len == 2 && m_sv[t.pos] == u'|') {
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
    char buf[20];
    const qsizetype n = word.size();
    if (n < 2 || n >= qsizetype(sizeof buf))
        return false;
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = word[k].unicode();
        if (c >= 128)
            return false;
        buf[k] = (c >= 'a' && c <= 'z') ? char(c - 32) : char(c);
    }
    const std::string_view w(buf, size_t(n));
    // sorted: looked up by binary search
    static constexpr std::string_view sqlite[] = {
        "AUTOINCREMENT", "COLLATE", "CONSTRAINT", "DEFERRABLE", "FOREIGN", "GLOB", "INDEXED",
        "ISNULL", "LIMIT", "MATCH", "NOTHING", "NOTNULL", "PRIMARY", "REFERENCES", "REGEXP",
        "RETURNING", "TRANSACTION"};
    static constexpr std::string_view postgres[] = {
        "ANALYSE", "ANALYZE", "ARRAY", "ASYMMETRIC", "AUTHORIZATION", "BINARY", "BOTH",
        "COLLATE", "COLLATION", "CONCURRENTLY", "CONSTRAINT", "DAY", "DEFERRABLE", "DO",
        "FILTER", "FOREIGN", "FREEZE", "HOUR", "ILIKE", "INITIALLY", "ISNULL", "LEADING",
        "MINUTE", "MONTH", "NOTNULL", "OVERLAPS", "PLACING", "PRIMARY", "REFERENCES",
        "SECOND", "SIMILAR", "SYMMETRIC", "TABLESAMPLE", "TRAILING", "VARIADIC", "VERBOSE",
        "WITHOUT", "YEAR"};
    static_assert(std::is_sorted(std::begin(sqlite), std::end(sqlite)));
    static_assert(std::is_sorted(std::begin(postgres), std::end(postgres)));
    if (m_d == Dialect::SQLite)
        return std::binary_search(std::begin(sqlite), std::end(sqlite), w);
    if (m_d == Dialect::PostgreSQL)
        return std::binary_search(std::begin(postgres), std::end(postgres), w);
    return false;
}

// An Oracle name (upper case unless it was quoted otherwise) as a quoted identifier that
// the engine hands back as that name. PostgreSQL folds unquoted names to lower case, so
// the lower-case spelling is the same identifier as the Oracle text's unquoted uses (and
// the dataset turns the column name back to upper case); it also keeps 63 bytes of a name.
QString Translator::quotedIdentifier(QStringView oracleName) const
{
    QString name = oracleName.toString();
    if (m_d == Dialect::PostgreSQL) {
        bool lower = false;
        for (QChar c : name)
            if (c.isLower()) { lower = true; break; }
        if (!lower)
            name = name.toLower();
        if (name.toUtf8().size() > 63) {
            qsizetype keep = name.size();
            while (keep > 0 && name.left(keep).toUtf8().size() > 63)
                --keep;
            if (keep > 0 && name[keep - 1].isHighSurrogate())
                --keep;
            name.truncate(keep);
        }
    }
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Select lists whose column names reach the caller: the statement's own (each branch of a
// UNION), and those of inline views and WITH queries, whose names the outer select hands on.
void Translator::markSelectLists()
{
    m_itemAtFirst.assign(size_t(m_n), -1);
    m_itemAtLast.assign(size_t(m_n), -1);
    m_quote.assign(size_t(m_n), 0);
    m_items.clear();
    if (m_d == Dialect::Oracle)
        return;
    for (int i = 0; i < m_n; ++i) {
        if (!isKw(i, K_SELECT))
            continue;
        const int open = m_parent[size_t(i)];
        bool named = open < 0;
        if (!named) {
            const int p = ps(open);
            named = p < 0 || isKw(p, K_FROM) || isKw(p, K_JOIN) || isKw(p, K_AS) || isPunct(p, '(')
                    || isKw(p, K_UNION) || isKw(p, K_ALL) || isKw(p, K_MINUS) || isKw(p, K_INTERSECT)
                    || isKw(p, K_EXCEPT) || (isPunct(p, ',') && m_clause[size_t(p)] == K_FROM);
        }
        if (named)
            markSelectList(i);
    }
}

void Translator::markSelectList(int select)
{
    int i = ns(select + 1);
    while (isKw(i, K_DISTINCT) || isKw(i, K_ALL)
           || (isWord(i) && tokText(i).compare(QLatin1String("UNIQUE"), Qt::CaseInsensitive) == 0))
        i = ns(i + 1);
    auto itemDone = [&](int first, int last) {
        if (first < 0 || last < first)
            return;
        if (isPunct(last, '*'))
            return;   // * and T.*: the table's own names
        // An alias: a name after the expression, with or without AS
        const int p = ps(last);
        if (p >= first && (m_t[last].kind == TokKind::QuotedIdent || (isWord(last) && !isReserved(m_kw[last])))) {
            bool alias = isKw(p, K_AS) || isPunct(p, ')') || m_t[p].kind == TokKind::Number
                         || m_t[p].kind == TokKind::String || m_t[p].kind == TokKind::Param
                         || m_t[p].kind == TokKind::QuotedIdent
                         || (isWord(p) && (!isReserved(m_kw[p]) || isKw(p, K_END) || isKw(p, K_NULL)
                                           || isPunct(ps(p), '.')));
            if (alias && isWord(last)) {
                // INTERVAL '1' DAY, INTERVAL '1-2' YEAR TO MONTH: a literal, not an alias
                for (int k = first; k < last && alias; k = ns(k + 1))
                    if (isWord(k) && tokText(k).compare(QLatin1String("INTERVAL"), Qt::CaseInsensitive) == 0)
                        alias = false;
            }
            if (alias) {
                if (isWord(last) && isEngineKeyword(tokText(last)))
                    m_quote[size_t(last)] = 1;
                return;
            }
        }
        if (isWord(last) && isReserved(m_kw[last]) && !isKw(last, K_END) && !isKw(last, K_NULL)
            && !isPunct(ps(last), '.'))
            return;   // not an expression the translator understands: left to the engine
        // No alias: Oracle names the column by the expression's text, in upper case and
        // without blanks or comments; a dotted name (T.COL, SEQ.NEXTVAL, PKG.FUNC) by its
        // last part.
        bool chain = true;
        for (int k = first, n = 0; k <= last; k = ns(k + 1), ++n) {
            const bool name = (isWord(k) && !isReserved(m_kw[k])) || m_t[k].kind == TokKind::QuotedIdent;
            if (n % 2 == 0 ? !name : !isPunct(k, '.')) { chain = false; break; }
        }
        // text the engine will refuse anyway (unterminated literal, unbalanced parenthesis)
        bool broken = false;
        for (int k = first; k <= last && !broken; k = ns(k + 1)) {
            if (isPunct(k, '(')) {
                broken = m_match[k] < 0 || m_match[k] > last;
            } else if (m_t[k].kind == TokKind::String || m_t[k].kind == TokKind::QuotedIdent) {
                const QChar q = m_sv[m_t[k].pos];
                broken = tokText(k).count(q) % 2 != 0;
            }
        }
        Item item{first, last, QString(), chain};
        if (chain) {
            const QStringView t = tokText(last);
            if (m_t[last].kind == TokKind::QuotedIdent) {
                if (t.size() < 2 || !t.endsWith(u'"'))
                    return;
                item.name = t.mid(1, t.size() - 2).toString().replace(QLatin1String("\"\""), QLatin1String("\""));
            } else {
                item.name = t.toString().toUpper();
            }
        } else {
            for (int k = first; k <= last; k = ns(k + 1)) {
                const QStringView t = tokText(k);
                if (m_t[k].kind == TokKind::QuotedIdent) {
                    item.name += t;
                } else if (m_t[k].kind == TokKind::LiteralColon) {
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
        m_itemAtFirst[size_t(first)] = int(m_items.size());
        m_itemAtLast[size_t(last)] = int(m_items.size());
        m_items.push_back(std::move(item));
    };
    int first = i, last = -1;
    for (; i < m_n; i = ns(i + 1)) {
        if (isPunct(i, ')') || isPunct(i, ';'))
            break;
        if (isWord(i)) {
            const Kw k = m_kw[i];
            if (k == K_FROM || k == K_INTO || k == K_WHERE || k == K_UNION || k == K_MINUS
                || k == K_INTERSECT || k == K_EXCEPT || k == K_ORDER || k == K_HAVING
                || (k == K_GROUP && !isKw(ps(i), K_WITHIN)) || k == K_CONNECT || k == K_START)
                break;
        }
        if (isPunct(i, ',')) {
            itemDone(first, last);
            first = ns(i + 1);
            last = -1;
            continue;
        }
        if (isPunct(i, '(') && m_match[i] > i) {
            last = m_match[i];
            i = m_match[i];
            continue;
        }
        if (isKw(i, K_CASE) && m_caseEnd[i] > i) {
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
    if (m_d == Dialect::Oracle)
        return;
    for (int i = 0; i < m_n; ++i) {
        if (!isWord(i) || m_quote[size_t(i)] || !isEngineKeyword(tokText(i)))
            continue;
        const int p = ps(i);
        const int nx = ns(i + 1);
        if (isPunct(p, '.') || isPunct(nx, '.') || isPunct(nx, '('))
            continue;
        if (isKw(p, K_AS)) {
            m_quote[size_t(i)] = 1;
        } else if (m_clause[size_t(i)] == K_FROM && !isReserved(m_kw[i]) && p >= 0
                   && (isPunct(p, ')') || m_t[p].kind == TokKind::QuotedIdent
                       || (isWord(p) && (!isReserved(m_kw[p]) || isKw(p, K_FROM) || isKw(p, K_JOIN))))) {
            m_quote[size_t(i)] = 1;
        }
    }
}

void Translator::finishItem(int index, QString &out)
{
    Item &item = m_items[size_t(index)];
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
        alias = m_d == Dialect::PostgreSQL || emitted.toString().toUpper() != item.name;
    }
    if (alias) {
        out += QLatin1String(" AS ");
        out += quotedIdentifier(item.name);
    }
}

// End (exclusive) of the primary expression starting at significant token i; i when none.
int Translator::primaryEnd(int i)
{
    while (i < m_n && (isPunct(i, '+') || isPunct(i, '-')))
        i = ns(i + 1);
    if (i >= m_n)
        return m_n;
    const Token &t = m_t[i];
    switch (t.kind) {
    case TokKind::String:
    case TokKind::Number:
    case TokKind::Param:
        return i + 1;
    case TokKind::Punct:
        if (isPunct(i, '(')) {
            const int m = m_match[i];
            return m < 0 ? m_n : m + 1;
        }
        return i;
    case TokKind::Word:
        if (m_kw[i] == K_CASE) {
            const int e = m_caseEnd[i];
            return e < 0 ? m_n : e + 1;
        }
        if (isReserved(m_kw[i]) && m_kw[i] != K_NULL)
            return i;
        [[fallthrough]];
    case TokKind::QuotedIdent: {
        int last = i;
        for (;;) {
            const int dot = ns(last + 1);
            if (!isPunct(dot, '.'))
                break;
            const int nx = ns(dot + 1);
            if (nx < m_n && (m_t[nx].kind == TokKind::Word || m_t[nx].kind == TokKind::QuotedIdent
                             || isPunct(nx, '*'))) {
                last = nx;
                continue;
            }
            break;
        }
        int end = last + 1;
        const int open = ns(end);
        if (isPunct(open, '(')) {
            const int m = m_match[open];
            if (m < 0)
                return m_n;
            end = m + 1;
            for (;;) {
                const int w = ns(end);
                if (isKw(w, K_WITHIN)) {
                    const int g = ns(w + 1);
                    const int o = ns(g + 1);
                    if (isPunct(o, '(') && m_match[o] >= 0) { end = m_match[o] + 1; continue; }
                } else if (isKw(w, K_OVER)) {
                    const int o = ns(w + 1);
                    if (isPunct(o, '(') && m_match[o] >= 0) { end = m_match[o] + 1; continue; }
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
    if (i >= m_n)
        return m_n;
    if (m_memo[i] >= 0)
        return m_memo[i];
    std::vector<int> starts;
    int j = i, end = i;
    for (;;) {
        starts.push_back(j);
        const int e = primaryEnd(j);
        if (e == j) { end = (j == i) ? i : end; break; }
        end = e;
        const int op = ns(e);
        if (op < m_n && (isPunct(op, '+') || isPunct(op, '-') || isPunct(op, '*') || isPunct(op, '/'))) {
            j = ns(op + 1);
            if (j >= m_n || m_memo[j] >= 0) {
                if (j < m_n && m_memo[j] > end)
                    end = m_memo[j];
                break;
            }
            continue;
        }
        break;
    }
    for (int s : starts)
        m_memo[s] = end;
    return end;
}

bool Translator::exprStart(int i) const
{
    const int p = ps(i);
    if (p < 0)
        return true;
    const Token &t = m_t[p];
    if (t.kind == TokKind::Punct)
        return !isPunct(p, ')');
    if (t.kind == TokKind::Word) {
        switch (m_kw[p]) {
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

std::vector<std::pair<int, int>> Translator::splitArgs(int open, int close) const
{
    std::vector<std::pair<int, int>> args;
    int start = open + 1;
    for (int i = open + 1; i < close; ++i) {
        if (isPunct(i, '(') && m_match[i] > i && m_match[i] < close) {
            i = m_match[i];
        } else if (isPunct(i, ',')) {
            args.emplace_back(start, i);
            start = i + 1;
        }
    }
    args.emplace_back(start, close);
    return args;
}

bool Translator::isTextual(int a, int b) const
{
    const int f = ns(a);
    if (f >= b)
        return false;
    const int last = lastSigIn(a, b);
    if (f == last)
        return m_t[f].kind == TokKind::String && m_t[f].len > 2;
    for (int i = f; i < b; ++i) {
        if (isPunct(i, '(') && m_match[i] > i && m_match[i] < b)
            i = m_match[i];
        else if (isConcat(i))
            return true;
    }
    if (!isWord(f))
        return false;
    switch (m_kw[f]) {
    case K_TO_CHAR: case K_SUBSTR: case K_UPPER: case K_LOWER: case K_TRIM: case K_LTRIM:
    case K_RTRIM: case K_LPAD: case K_RPAD: case K_REPLACE: case K_INITCAP: case K_CONCAT:
    case K_LISTAGG: {
        const int o = ns(f + 1);
        return isPunct(o, '(') && m_match[o] == last;
    }
    default:
        break;
    }
    // a registered text routine: NAME[.NAME[.NAME]] [( ... )]
    QString name = tokText(f).toString();
    int j = f;
    for (;;) {
        const int dot = ns(j + 1);
        const int nx = ns(dot + 1);
        if (isPunct(dot, '.') && isWord(nx)) {
            name += QLatin1Char('.') + tokText(nx).toString();
            j = nx;
        } else {
            break;
        }
    }
    const int o = ns(j + 1);
    if (!(j == last || (isPunct(o, '(') && m_match[o] == last)))
        return false;
    bool known = false;
    return routineResult(name.toUpper(), &known) == RoutineResult::Text;
}

void Translator::emitPlaceholder(int i, QString &out, bool asText)
{
    const QString name = tokText(i).mid(1).toString().toUpper();
    if (!m_scan.names.contains(name)) {
        // The classic scan saw this inside a literal (an apostrophe in a comment opens one
        // for it): not a parameter of the query, so it goes on as written.
        out += tokText(i);
        return;
    }
    if (m_d == Dialect::PostgreSQL) {
        // A value only tested with IS [NOT] NULL, or joined by CONCAT (which takes any
        // type), gives the server nothing to type it by: it travels as text, in a place of
        // its own so that other uses of the name keep the type they give it.
        asText = asText || isKw(ns(i + 1), K_IS);
        int idx;
        const auto it = m_step->pgIndex.constFind(name);
        if (asText || it == m_step->pgIndex.cend()) {
            m_step->occurrences << name;
            idx = int(m_step->occurrences.size());
            if (!asText)
                m_step->pgIndex.insert(name, idx);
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
        out += QLatin1Char('?');
        m_step->occurrences << name;
    }
}

void Translator::emitComment(int i, QString &out) const
{
    const QStringView c = tokText(i);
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
    if (b > m_n)
        b = m_n;
    int i = a;
    int item = -1;   // a select-list item begun at this level: its alias goes after its end here
    while (i < b) {
        const int starts = m_itemAtFirst.empty() ? -1 : m_itemAtFirst[size_t(i)];
        if (starts >= 0 && !m_items[size_t(starts)].done) {
            item = starts;
            m_items[size_t(item)].outStart = out.size();
        }
        const int next = emitOne(i, b, out, depth, noChainAt);
        const int last = ps(next);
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
    const Token &t = m_t[i];
    switch (t.kind) {
    case TokKind::Space:
        out += tokText(i);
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
    if (m_d == Dialect::Oracle || deep) {
        out += tokText(i);
        return i + 1;
    }
    if (m_hasConcat && i != noChainAt && exprStart(i)) {
        const int e = operandEnd(i);
        if (e > i && e <= b) {
            const int op = ns(e);
            if (op < b && isConcat(op))
                return emitConcatChain(i, b, out, depth);
        }
    }
    return emitSig(i, b, out, depth);
}

int Translator::emitConcatChain(int i, int b, QString &out, int depth)
{
    std::vector<std::pair<int, int>> ops;
    int s = i;
    int after = i;
    for (;;) {
        const int e = operandEnd(s);
        if (e <= s || e > b)
            break;
        ops.emplace_back(s, e);
        after = e;
        const int op = ns(e);
        if (!(op < b && isConcat(op)))
            break;
        const int nx = ns(op + 1);
        if (nx >= b || operandEnd(nx) <= nx || operandEnd(nx) > b) {
            // a dangling '||': hand the rest to the engine as written
            break;
        }
        s = nx;
    }
    if (ops.size() < 2) {
        return emitSig(i, b, out, depth);
    }
    if (m_d == Dialect::SQLite) {
        out += QLatin1String("NULLIF(");
        for (size_t k = 0; k < ops.size(); ++k) {
            if (k)
                out += QLatin1String("||");
            out += QLatin1String("COALESCE(");
            emitRange(ops[k].first, ops[k].second, out, depth + 1, ops[k].first);
            out += QLatin1String(",'')");
        }
        out += QLatin1String(",'')");
    } else {
        out += QLatin1String("NULLIF(CONCAT(");
        for (size_t k = 0; k < ops.size(); ++k) {
            if (k)
                out += QLatin1String(", ");
            const int single = singleSig(ops[k].first, ops[k].second);
            if (single >= 0 && m_t[single].kind == TokKind::Param) {
                emitPlaceholder(single, out, true);
                continue;
            }
            emitRange(ops[k].first, ops[k].second, out, depth + 1, ops[k].first);
        }
        out += QLatin1String("),'')");
    }
    return after;
}

// A dotted name starting at Word i: schema objects, sequences, routines; anything else as written.
int Translator::emitChain(int i, int b, QString &out, bool forceRoutine)
{
    std::vector<int> parts{i};
    int last = i;
    for (;;) {
        const int dot = ns(last + 1);
        if (!(dot < b && isPunct(dot, '.')))
            break;
        const int nx = ns(dot + 1);
        if (!(nx < b && isWord(nx)))
            break;
        parts.push_back(nx);
        last = nx;
    }
    const int end = last + 1;
    const int after = ns(end);
    const bool callParens = after < b && isPunct(after, '(');
    const int count = int(parts.size());
    auto part = [&](int k) { return tokText(parts[size_t(k)]); };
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
    if (count >= 2 && (m_kw[parts.back()] == K_NEXTVAL || m_kw[parts.back()] == K_CURRVAL)) {
        const QString seq = joined(0, count - 1, QLatin1String("."));
        const QString key = seq.toUpper();
        const bool next = m_kw[parts.back()] == K_NEXTVAL;
        // Oracle draws one value per row however often the row names NEXTVAL.
        const bool first = next && !m_step->sequencesSeen.contains(key);
        if (next)
            m_step->sequencesSeen.insert(key);
        m_step->usesSequence = true;
        out += first ? QLatin1String("nextval('") : QLatin1String("currval('");
        out += m_d == Dialect::PostgreSQL ? seq.toLower() : key;
        out += QLatin1String("')");
        return end;
    }

    const bool schema = count >= 2 && knownSchema(part(0));
    if (!schema && !(forceRoutine && count <= 3)) {
        // plain name or alias.column
        for (int k = 0; k < count; ++k) {
            if (k)
                out += QLatin1Char('.');
            if (count > 1 ? isEngineKeyword(part(k)) : bool(m_quote[size_t(parts[0])]))
                out += quotedIdentifier(part(k).toString().toUpper());
            else
                out += part(k);
        }
        if (m_d == Dialect::SQLite && count == 1) {
            // SQLite wants AS before the alias of an UPDATE/DELETE target
            const int p = ps(i);
            const bool target = isKw(p, K_UPDATE) || isKw(p, K_DELETE)
                                || (isKw(p, K_FROM) && isKw(ps(p), K_DELETE));
            if (target && after < m_n && isWord(after) && !isReserved(m_kw[after]))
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
        bool known = false;
        routineResult(joined(0, count, QLatin1String(".")).toUpper(), &known);
        routine = known || callParens;
        routineParts = count;
    }
    if (routine) {
        if (m_d == Dialect::SQLite) {
            out += joined(0, routineParts, QLatin1String("__"));
        } else if (routineParts == 3) {
            out += part(0);
            out += QLatin1Char('.');
            out += part(1);
            out += QLatin1String("__");
            out += part(2);
        } else {
            out += joined(0, routineParts, QLatin1String("."));
        }
        if (!callParens)
            out += QLatin1String("()");
        return end;
    }

    // table (SCHEMA.TABLE), or column of one (SCHEMA.TABLE.COLUMN ...)
    if (m_d == Dialect::PostgreSQL) {
        out += joined(0, count, QLatin1String("."));
        return end;
    }
    if (count >= 3) {
        // SQLite: a schema table named without alias is aliased by its table name (below)
        out += joined(1, count, QLatin1String("."));
        return end;
    }
    out += part(0);
    out += QLatin1String("__");
    out += part(1);
    const int p = ps(i);
    const bool fromItem = isKw(p, K_FROM) || isKw(p, K_JOIN) || isKw(p, K_DELETE)
                          || (isPunct(p, ',') && m_clause[size_t(p)] == K_FROM);
    const bool target = isKw(p, K_UPDATE) || isKw(p, K_DELETE)
                        || (isKw(p, K_FROM) && isKw(ps(p), K_DELETE));
    const bool hasAlias = isAliasToken(after);
    if (fromItem && !hasAlias) {
        out += QLatin1String(" AS ");
        out += part(1);
    } else if (target && hasAlias && isWord(after) && m_kw[after] != K_AS) {
        out += QLatin1String(" AS");
    }
    return end;
}

int Translator::emitFunction(int i, int open, int close, QString &out, int depth)
{
    const Kw k = m_kw[i];
    auto args = splitArgs(open, close);
    const bool pg = m_d == Dialect::PostgreSQL;
    auto arg = [&](size_t n) { emitRange(args[n].first, args[n].second, out, depth + 1); };
    auto isNullArg = [&](size_t n) {
        const int s = singleSig(args[n].first, args[n].second);
        return s >= 0 && (isKw(s, K_NULL) || (m_t[s].kind == TokKind::String && m_t[s].len == 2));
    };
    auto emitAsText = [&](size_t n, bool cast) {
        if (cast) {
            out += QLatin1String("CAST(");
            arg(n);
            out += QLatin1String(" AS text)");
        } else {
            arg(n);
        }
    };
    switch (k) {
    case K_NVL: {
        if (args.size() != 2)
            break;
        const bool textual = isTextual(args[0].first, args[0].second);
        out += QLatin1String("COALESCE(");
        arg(0);
        out += QLatin1Char(',');
        const int a0 = singleSig(args[0].first, args[0].second);
        const int a1 = singleSig(args[1].first, args[1].second);
        if (pg && a0 >= 0 && m_t[a0].kind == TokKind::Param && a1 >= 0 && m_t[a1].kind == TokKind::Number) {
            // NVL(:X, 0): PostgreSQL would type :X as integer and cut decimals
            out += QLatin1String(" CAST(");
            out += tokText(a1);
            out += QLatin1String(" AS numeric)");
        } else {
            emitAsText(1, textual && !isNullArg(1) && !isTextual(args[1].first, args[1].second));
        }
        out += QLatin1Char(')');
        return close + 1;
    }
    case K_NVL2: {
        if (args.size() != 3)
            break;
        out += QLatin1String("CASE WHEN (");
        arg(0);
        out += QLatin1String(") IS NOT NULL THEN ");
        arg(1);
        out += QLatin1String(" ELSE ");
        arg(2);
        out += QLatin1String(" END");
        return close + 1;
    }
    case K_DECODE: {
        if (args.size() < 3)
            break;
        const size_t n = args.size();
        const bool textual = isTextual(args[2].first, args[2].second);
        auto result = [&](size_t r) {
            emitAsText(r, textual && r != 2 && !isNullArg(r) && !isTextual(args[r].first, args[r].second));
        };
        // PostgreSQL cannot type a bound value compared only with IS NULL: the first
        // literal search value says what it is
        const int e0 = singleSig(args[0].first, args[0].second);
        QLatin1String exprCast;
        if (pg && e0 >= 0 && m_t[e0].kind == TokKind::Param) {
            exprCast = QLatin1String("text");
            for (size_t s = 1; s + 1 < n; s += 2) {
                const int sv = singleSig(args[s].first, args[s].second);
                if (sv >= 0 && m_t[sv].kind == TokKind::Number) { exprCast = QLatin1String("numeric"); break; }
                if (sv >= 0 && m_t[sv].kind == TokKind::String && m_t[sv].len > 2) break;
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
        const size_t lastSearch = (n % 2 == 0) ? n - 3 : n - 2;
        for (size_t s = 1; s <= lastSearch; s += 2) {
            out += QLatin1String(" WHEN (");
            expr();
            const int sv = singleSig(args[s].first, args[s].second);
            if (isNullArg(s)) {
                out += QLatin1String(") IS NULL");
            } else if (sv >= 0 && (m_t[sv].kind == TokKind::String || m_t[sv].kind == TokKind::Number)) {
                out += QLatin1String(") = ");
                arg(s);
            } else {
                out += pg ? QLatin1String(") IS NOT DISTINCT FROM (") : QLatin1String(") IS (");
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
    case K_TO_CHAR: {
        if (pg && args.size() >= 2) {
            out += QLatin1String("ora.to_char(");
            arg(0);
            out += QLatin1Char(',');
            arg(1);
            out += QLatin1Char(')');
            return close + 1;
        }
        out += pg ? QLatin1String("ora.to_char") : QLatin1String("ora_to_char");
        return i + 1;
    }
    case K_TRUNC:
        out += pg ? QLatin1String("ora.trunc") : QLatin1String("ora_trunc");
        return i + 1;
    case K_MONTHS_BETWEEN:
        out += pg ? QLatin1String("ora.months_between") : QLatin1String("months_between");
        return i + 1;
    case K_LISTAGG: {
        if (args.empty() || args.size() > 2 || ns(args[0].first) >= args[0].second)
            break;
        // ORDER BY items of WITHIN GROUP ( ORDER BY ... )
        std::vector<std::pair<int, int>> items;
        int end = close + 1;
        const int w = ns(close + 1);
        if (isKw(w, K_WITHIN)) {
            const int g = ns(w + 1);
            const int o = ns(g + 1);
            const int ob = ns(o + 1);
            const int by = ns(ob + 1);
            if (isKw(g, K_GROUP) && isPunct(o, '(') && m_match[o] > o && isKw(ob, K_ORDER) && isKw(by, K_BY)) {
                items = splitArgs(by, m_match[o]);
                end = m_match[o] + 1;
            }
        }
        if (pg) {
            out += QLatin1String("string_agg(CAST(");
            arg(0);
            out += QLatin1String(" AS text),");
            if (args.size() == 2)
                arg(1);
            else
                out += QLatin1String("''");
            if (!items.empty()) {
                out += QLatin1String(" ORDER BY ");
                for (size_t k2 = 0; k2 < items.size(); ++k2) {
                    if (k2)
                        out += QLatin1Char(',');
                    emitRange(items[k2].first, items[k2].second, out, depth + 1);
                }
            }
            out += QLatin1Char(')');
            return end;
        }
        // SQLite: ora_listagg(value, separator, 'directions', key...)
        QString dirs;
        std::vector<std::pair<int, int>> keys;
        for (auto [a, b2] : items) {
            int last = lastSigIn(a, b2);
            bool desc = false;
            int nullsFirst = -1;
            if (last >= 0 && (isKw(last, K_FIRST) || isKw(last, K_LAST)) && isKw(ps(last), K_NULLS)) {
                nullsFirst = isKw(last, K_FIRST) ? 1 : 0;
                b2 = ps(last);
                last = lastSigIn(a, b2);
            }
            if (last >= 0 && (isKw(last, K_ASC) || isKw(last, K_DESC))) {
                desc = isKw(last, K_DESC);
                b2 = last;
            }
            if (nullsFirst < 0)
                nullsFirst = desc ? 1 : 0;   // Oracle: NULLS LAST ascending, FIRST descending
            dirs += desc ? QLatin1Char('D') : QLatin1Char('A');
            dirs += nullsFirst ? QLatin1Char('F') : QLatin1Char('L');
            keys.emplace_back(a, b2);
        }
        out += QLatin1String("ora_listagg(");
        arg(0);
        out += QLatin1Char(',');
        if (args.size() == 2)
            arg(1);
        else
            out += QLatin1String("''");
        out += QLatin1String(",'") + dirs + QLatin1Char('\'');
        for (auto [a, b2] : keys) {
            out += QLatin1Char(',');
            emitRange(a, b2, out, depth + 1);
        }
        out += QLatin1Char(')');
        return end;
    }
    default:
        break;
    }
    out += tokText(i);
    return i + 1;
}

int Translator::emitSig(int i, int b, QString &out, int depth)
{
    const Token &t = m_t[i];
    const bool pg = m_d == Dialect::PostgreSQL;
    switch (t.kind) {
    case TokKind::String:
        if (t.len == 2)   // Oracle: '' is NULL
            out += QLatin1String("NULL");
        else
            out += tokText(i);
        return i + 1;
    case TokKind::QuotedIdent: {
        const QStringView q = tokText(i);
        if (pg && q.size() >= 2 && q.endsWith(u'"')) {
            // Oracle's folded name: "DATA" is the name data on PostgreSQL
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
            const int m = m_match[i];
            const int p = ps(i);
            const int first = ns(i + 1);
            const bool fromItem = isKw(p, K_FROM) || isKw(p, K_JOIN)
                                  || (isPunct(p, ',') && m_clause[size_t(p)] == K_FROM);
            if (m > i && m < b && fromItem && (isKw(first, K_SELECT) || isKw(first, K_WITH))) {
                // inline view: PostgreSQL wants an alias, Oracle does not
                out += QLatin1Char('(');
                emitRange(i + 1, m, out, depth + 1);
                out += QLatin1Char(')');
                if (!isAliasToken(ns(m + 1))) {
                    out += QLatin1String(" ora_v");
                    out += QString::number(++m_viewAliases);
                    out += QLatin1Char(' ');
                }
                return m + 1;
            }
        }
        out += tokText(i);
        return i + 1;
    case TokKind::Word:
        break;
    default:
        out += tokText(i);
        return i + 1;
    }

    const Kw k = m_kw[i];
    const int p = ps(i);
    const int nx = ns(i + 1);
    const bool afterDot = isPunct(p, '.');
    if (m_quote[size_t(i)] || (afterDot && isEngineKeyword(tokText(i)))) {
        out += quotedIdentifier(tokText(i).toString().toUpper());
        return i + 1;
    }
    if (afterDot) {
        out += tokText(i);
        return i + 1;
    }
    if (isPunct(nx, '(') && m_match[nx] > nx && m_match[nx] < b) {
        switch (k) {
        case K_NVL: case K_NVL2: case K_DECODE: case K_TRUNC: case K_MONTHS_BETWEEN:
        case K_TO_CHAR: case K_LISTAGG:
            return emitFunction(i, nx, m_match[nx], out, depth);
        default:
            break;
        }
    }
    const bool dotNext = isPunct(nx, '.');
    if (!dotNext && !isPunct(nx, '(')) {
        switch (k) {
        case K_SYSDATE:
            out += pg ? QLatin1String("date_trunc('second', CAST(statement_timestamp() AS timestamp))")
                      : QLatin1String("datetime('now','localtime')");
            return i + 1;
        case K_USER:
            out += pg ? QLatin1String("ora.db_user()") : QLatin1String("ora_user()");
            return i + 1;
        case K_DUAL:
            if (pg)
                out += QLatin1String("public.dual");
            else
                out += tokText(i);
            return i + 1;
        default:
            break;
        }
    }
    if (!pg && nx < b && m_t[nx].kind == TokKind::String && m_t[nx].len == 12
        && tokText(i).compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0) {
        // DATE 'YYYY-MM-DD': SQLite keeps dates as text with the time of day
        const QStringView lit = tokText(nx);
        out += lit.left(11);
        out += QLatin1String(" 00:00:00'");
        return nx + 1;
    }
    if (k == K_DELETE && (p < 0 || isPunct(p, ';') || isKw(p, K_BEGIN))) {
        out += tokText(i);
        if (nx < b && !isKw(nx, K_FROM) && (isWord(nx) || m_t[nx].kind == TokKind::QuotedIdent))
            out += QLatin1String(" FROM");
        return i + 1;
    }
    if (isReserved(k) || k == K_NEXTVAL || k == K_CURRVAL) {
        out += tokText(i);
        return i + 1;
    }
    return emitChain(i, b, out, false);
}

void Translator::emitStep(int a, int b, Translation &tr)
{
    StepState st;
    m_step = &st;
    EngineStatement es;
    const int f = ns(a);
    QString out;
    out.reserve((b > a && b <= m_n ? (m_t[b - 1].pos + m_t[b - 1].len - m_t[a].pos) : 16) + 32);
    if (tr.isBlock && f < b && isWord(f) && !isReserved(m_kw[f]) && m_kw[f] != K_USER) {
        // a procedure call step: every suite routine is a function on the engines
        out += QLatin1String("SELECT ");
        const int e = emitChain(f, b, out, true);
        emitRange(e, b, out, 1);
    } else {
        emitRange(a, b, out, 0);
    }
    es.sql = out.trimmed();
    es.occurrences = st.occurrences;
    es.usesSequence = st.usesSequence && m_d == Dialect::SQLite;
    tr.steps.push_back(std::move(es));
    m_step = nullptr;
}

std::shared_ptr<Translation> Translator::run()
{
    auto tr = std::make_shared<Translation>();
    m_scan = scanParams(m_text);
    m_t = sql::tokenize(m_sv);
    prepass();
    markSelectLists();
    markIdentifiers();
    for (int i = 0; i < m_n; ++i) {
        if (m_t[i].kind != TokKind::QuotedIdent || m_t[i].len < 2)
            continue;
        const QStringView q = tokText(i);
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

    const int f = ns(0);
    bool block = false;
    if (m_d != Dialect::Oracle && isKw(f, K_BEGIN)) {
        // BEGIN step; step; ... END [name] [;] [/]
        int e = ps(m_n);
        if (isPunct(e, '/'))
            e = ps(e);
        if (isPunct(e, ';'))
            e = ps(e);
        if (isWord(e) && !isKw(e, K_END))
            e = ps(e);
        if (isKw(e, K_END) && e > f) {
            block = true;
            tr->isBlock = true;
            int start = f + 1;
            int depth = 0;
            auto flush = [&](int a, int b) {
                const int s = ns(a);
                if (s >= b)
                    return;
                if (isKw(s, K_NULL) && ns(s + 1) >= b)
                    return;
                if (isKw(s, K_COMMIT) || isKw(s, K_ROLLBACK)) {
                    EngineStatement es;
                    es.isCommit = isKw(s, K_COMMIT);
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
    if (!block)
        emitStep(0, m_n, *tr);

    tr->paramNames = m_scan.names;
    return tr;
}

// ---------------------------------------------------------------------------------------
// Cache: a shared map by (dialect, text), and per thread a small table by the text's
// buffer address for the common case of the same QString asked for again.

// Hash of a statement text. Qt's string hash reads every character at a few bytes per
// cycle, which for the module's largest statements costs more than the rest of a lookup:
// short texts are hashed whole, long ones by their ends and a spread of samples (equal
// texts still agree; the equality test that follows settles the rest).
struct TextHash {
    size_t operator()(const QString &s) const noexcept
    {
        const char16_t *p = reinterpret_cast<const char16_t *>(s.utf16());
        const size_t n = size_t(s.size());
        quint64 h = 0x9E3779B97F4A7C15ull ^ n;
        auto mix = [&h](quint64 v) {
            h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
            h *= 0xff51afd7ed558ccdull;
            h ^= h >> 33;
        };
        auto block = [&](size_t from, size_t count) {
            const size_t words = count / 4;
            for (size_t k = 0; k < words; ++k) {
                quint64 v;
                std::memcpy(&v, p + from + 4 * k, sizeof v);
                mix(v);
            }
            for (size_t k = 4 * words; k < count; ++k)
                mix(p[from + k]);
        };
        if (n <= 512) {
            block(0, n);
        } else {
            block(0, 128);
            block(n - 128, 128);
            const size_t step = (n - 256) / 256;
            for (size_t k = 0, i = 128; k < 256; ++k, i += step)
                mix(p[i] | (quint64(p[i + 1]) << 16));
        }
        return size_t(h);
    }
};

struct SharedCache {
    std::shared_mutex mutex;
    std::unordered_map<QString, std::shared_ptr<const Translation>, TextHash> byDialect[3];
    std::atomic<quint64> generation{1};
};
SharedCache &sharedCache()
{
    static SharedCache c;
    return c;
}

void clearCaches()
{
    SharedCache &c = sharedCache();
    std::unique_lock lock(c.mutex);
    for (auto &h : c.byDialect)
        h.clear();
    g_generation.fetch_add(1);
}

struct FastEntry {
    const QChar *data = nullptr;
    qsizetype size = -1;
    Dialect dialect = Dialect::Oracle;
    quint64 generation = 0;
    QString keepAlive;   // holds the buffer, so its address cannot be reused meanwhile
    std::shared_ptr<const Translation> value;
};
constexpr int kFastSlots = 64;

// Per thread, by the text's content: a dataset builds its text afresh for each open, so
// the same statement comes back in a new buffer. A cheap fingerprint (length and a spread
// of samples) picks the entry; a full comparison of the texts, which a processor does far
// faster than it hashes them, decides.
struct TextEntry {
    quint64 fingerprint = 0;
    Dialect dialect = Dialect::Oracle;
    quint64 generation = 0;
    QString text;
    std::shared_ptr<const Translation> value;
};
constexpr int kTextSlots = 64;

quint64 fingerprint(const QString &s)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(s.utf16());
    const size_t n = size_t(s.size());
    quint64 h = 0x9E3779B97F4A7C15ull * (n + 1);
    auto mix = [&h](quint64 v) {
        h = (h ^ v) * 0xff51afd7ed558ccdull;
        h ^= h >> 29;
    };
    if (n < 64) {
        for (size_t k = 0; k < n; ++k)
            mix(p[k]);
        return h;
    }
    auto word = [p](size_t at) {
        quint64 v;
        std::memcpy(&v, p + at, sizeof v);
        return v;
    };
    const size_t step = (n - 4) / 15;
    for (size_t k = 0; k < 16; ++k)
        mix(word(std::min(k * step, n - 4)));
    return h;
}

// The per-thread caches live in blocks the library owns, reached through a plain pointer
// per thread. A thread-local object with a destructor would be registered with the C
// runtime, which then keeps the library mapped after dlclose for as long as the thread
// lives: a module that ran SQL on the host's thread could never be unloaded.
struct ThreadCaches {
    FastEntry fast[kFastSlots];
    TextEntry byText[kTextSlots];
};
struct ThreadCacheBlocks {
    std::mutex mutex;
    std::vector<std::unique_ptr<ThreadCaches>> blocks;
    std::atomic<quint64> epoch{1};   // bumps when the blocks are released
};
ThreadCacheBlocks &threadCacheBlocks()
{
    static ThreadCacheBlocks b;
    return b;
}
struct ThreadCachePointer {
    ThreadCaches *caches;
    quint64 epoch;
};
thread_local ThreadCachePointer t_caches{nullptr, 0};

ThreadCaches &threadCaches()
{
    ThreadCacheBlocks &b = threadCacheBlocks();
    const quint64 epoch = b.epoch.load(std::memory_order_acquire);
    if (t_caches.caches && t_caches.epoch == epoch)
        return *t_caches.caches;
    auto block = std::make_unique<ThreadCaches>();
    std::lock_guard lock(b.mutex);
    t_caches = {block.get(), epoch};
    b.blocks.push_back(std::move(block));
    return *t_caches.caches;
}

} // namespace

void releaseTranslationCaches()
{
    {
        ThreadCacheBlocks &b = threadCacheBlocks();
        std::lock_guard lock(b.mutex);
        b.epoch.fetch_add(1, std::memory_order_acq_rel);
        b.blocks.clear();
    }
    clearCaches();
}

std::shared_ptr<const Translation> translateUncached(const QString &oracleSql, Dialect dialect)
{
    Translator t(oracleSql, dialect);
    return t.run();
}

std::shared_ptr<const Translation> translate(const QString &oracleSql, Dialect dialect)
{
    ThreadCaches &caches = threadCaches();
    FastEntry *const fast = caches.fast;
    const quint64 gen = g_generation.load(std::memory_order_acquire);
    // Only buffers the string owns: a raw-data string's buffer may change under us.
    const bool owned = oracleSql.data_ptr().isMutable();
    FastEntry *slot = nullptr;
    if (owned) {
        const auto addr = reinterpret_cast<quintptr>(oracleSql.constData());
        slot = &fast[(addr >> 4) % kFastSlots];
        if (slot->data == oracleSql.constData() && slot->size == oracleSql.size()
            && slot->dialect == dialect && slot->generation == gen && slot->value)
            return slot->value;
    }

    TextEntry *const byText = caches.byText;
    const quint64 fp = fingerprint(oracleSql);
    TextEntry &entry = byText[fp % kTextSlots];
    std::shared_ptr<const Translation> result;
    if (entry.fingerprint == fp && entry.dialect == dialect && entry.generation == gen && entry.value
        && entry.text.size() == oracleSql.size()
        && std::memcmp(entry.text.constData(), oracleSql.constData(), size_t(oracleSql.size()) * sizeof(QChar)) == 0) {
        result = entry.value;
        if (slot) {
            slot->data = oracleSql.constData();
            slot->size = oracleSql.size();
            slot->dialect = dialect;
            slot->generation = gen;
            slot->keepAlive = oracleSql;
            slot->value = result;
        }
        return result;
    }

    SharedCache &c = sharedCache();
    auto &map = c.byDialect[int(dialect)];
    {
        std::shared_lock lock(c.mutex);
        const auto it = map.find(oracleSql);
        if (it != map.end())
            result = it->second;
    }
    if (!result) {
        result = translateUncached(oracleSql, dialect);
        std::unique_lock lock(c.mutex);
        if (g_generation.load() == gen) {
            if (map.size() > 2048)   // the module's texts are far fewer; a runaway caller stays bounded
                map.clear();
            map.emplace(owned ? oracleSql : QString(oracleSql.constData(), oracleSql.size()), result);
        }
    }
    if (slot) {
        slot->data = oracleSql.constData();
        slot->size = oracleSql.size();
        slot->dialect = dialect;
        slot->generation = gen;
        slot->keepAlive = oracleSql;
        slot->value = result;
    }
    if (g_generation.load(std::memory_order_acquire) == gen) {
        entry.fingerprint = fp;
        entry.dialect = dialect;
        entry.generation = gen;
        // a copy sharing the caller's buffer only when the string owns it (see above)
        entry.text = owned ? oracleSql : QString(oracleSql.constData(), oracleSql.size());
        entry.value = result;
    }
    return result;
}

} // namespace zerva::data
