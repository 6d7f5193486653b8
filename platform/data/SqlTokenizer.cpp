/*
 * Splits SQL text into tokens that carry a kind, a start position and a length into the given
 * view, so callers slice the original text rather than copies. One left-to-right loop chooses the
 * kind from the current character and at most one or two after it, then advances to the token's
 * end. Each iteration consumes at least one character, so the loop ends and the tokens cover the
 * whole text with no gaps or overlaps. Comments and whitespace come out as tokens of their own,
 * which lets later passes copy the text through unchanged while skipping them when they look for
 * meaning.
 */
#include "platform/data/SqlTokenizer.h"

namespace zerva::data::sql {

std::vector<Token> tokenize(QStringView sql)
{
    std::vector<Token> out;
    const int n = int(sql.size());
    // Reserves about one token per three characters plus a little; this affects allocations only,
    // not the result.
    out.reserve(size_t(n / 3 + 4));
    int i = 0;
    const char16_t *p = sql.utf16();
    // Past the end at() yields NUL, which matches none of the tests, so lookahead never reads
    // outside the text.
    auto at = [&](int k) -> char16_t { return k < n ? p[k] : u'\0'; };
    while (i < n) {
        const int start = i;
        const char16_t c = p[i];
        TokKind kind;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            while (i < n && (p[i] == u' ' || p[i] == u'\t' || p[i] == u'\n' || p[i] == u'\r'
                             || p[i] == u'\f' || p[i] == u'\v'))
                ++i;
            kind = TokKind::Space;
        } else if (c == '-' && at(i + 1) == '-') {
            i += 2;
            // The line break is not part of the comment; it starts the following Space token.
            while (i < n && p[i] != u'\n' && p[i] != u'\r')
                ++i;
            kind = TokKind::LineComment;
        } else if (c == '/' && at(i + 1) == '*') {
            i += 2;
            while (i < n && !(p[i] == u'*' && at(i + 1) == '/'))
                ++i;
            i = (i < n) ? i + 2 : n;
            kind = TokKind::BlockComment;
        } else if (c == '\'' || c == '"') {
            ++i;
            while (i < n) {
                if (p[i] == c) {
                    // A doubled quote is an escaped one, so 'it''s' is a single String token.
                    if (at(i + 1) == c) { i += 2; continue; }
                    ++i;
                    break;
                }
                ++i;
            }
            // The same loop serves both quotes; the opening character decides the kind.
            kind = c == '\'' ? TokKind::String : TokKind::QuotedIdent;
        } else if (isNameStart(QChar(p[i]))) {
            ++i;
            while (i < n && isNameChar(QChar(p[i])))
                ++i;
            kind = TokKind::Word;
        } else if ((c >= '0' && c <= '9') || (c == '.' && at(i + 1) >= '0' && at(i + 1) <= '9')) {
            while (i < n && p[i] >= '0' && p[i] <= '9')
                ++i;
            // A dot followed by another dot is left alone, so "1..5" gives Number "1" followed by
            // the two dots.
            if (i < n && p[i] == u'.' && at(i + 1) != '.') {
                ++i;
                while (i < n && p[i] >= '0' && p[i] <= '9')
                    ++i;
            }
            // The exponent is taken only when digits follow, so "1e" is Number "1" followed by
            // Word "e".
            if (i < n && (p[i] == u'e' || p[i] == u'E')) {
                int k = i + 1;
                if (at(k) == '+' || at(k) == '-')
                    ++k;
                if (at(k) >= '0' && at(k) <= '9') {
                    i = k;
                    while (i < n && p[i] >= '0' && p[i] <= '9')
                        ++i;
                }
            }
            kind = TokKind::Number;
        } else if (c == ':') {
            // '::' becomes LiteralColon, ':name' or ':1' a Param, ':=' one Punct, and a lone ':' a
            // Punct.
            if (at(i + 1) == ':') {
                i += 2;
                kind = TokKind::LiteralColon;
            } else if (i + 1 < n && isNameChar(QChar(p[i + 1]))) {
                i += 2;
                while (i < n && isNameChar(QChar(p[i])))
                    ++i;
                kind = TokKind::Param;
            } else if (at(i + 1) == '=') {
                i += 2;
                kind = TokKind::Punct;
            } else {
                ++i;
                kind = TokKind::Punct;
            }
        } else {
            const char16_t d = at(i + 1);
            // These pairs become one two-character Punct; any other character is a Punct of its
            // own.
            if ((c == '|' && d == '|') || (c == '<' && (d == '=' || d == '>')) || (c == '>' && d == '=')
                || (c == '!' && d == '=') || (c == '=' && d == '>'))
                i += 2;
            else
                ++i;
            kind = TokKind::Punct;
        }
        out.push_back(Token{kind, start, i - start});
    }
    return out;
}

} // namespace zerva::data::sql
