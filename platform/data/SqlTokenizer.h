#pragma once
// Lexer for Oracle-dialect SQL: one linear pass, never fails. Unterminated literals,
// quoted identifiers and comments run to the end of the text.
#include <QString>
#include <QStringView>
#include <string_view>
#include <vector>

namespace zerva::data::sql {

enum class TokKind : unsigned char {
    Space,
    LineComment,    // -- ... (up to, not including, the line break)
    BlockComment,   // /* ... */
    Word,           // identifier or keyword
    QuotedIdent,    // "..."
    String,         // '...'
    Number,
    Param,          // :NAME or :1
    LiteralColon,   // '::' (a colon in the text sent on)
    Punct           // operators and punctuation; '||', '<=', '>=', '<>', '!=', ':=', '=>' are one token
};

struct Token {
    TokKind kind;
    int pos;
    int len;
};

inline bool isSignificant(TokKind k)
{
    return k != TokKind::Space && k != TokKind::LineComment && k != TokKind::BlockComment;
}

// Characters of a name after its first one (and of a parameter name).
inline bool isNameChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128)
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
            || u == '_' || u == '$' || u == '#';
    return c.isLetterOrNumber();
}

inline bool isNameStart(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128)
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
    return c.isLetter();
}

// An ASCII word in upper case, in buf, for looking it up among keywords; false for a word
// with other characters or too long for buf.
inline bool asciiUpper(QStringView word, char (&buf)[20], std::string_view &out)
{
    const qsizetype n = word.size();
    if (n >= qsizetype(sizeof buf))
        return false;
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = word[k].unicode();
        if (c >= 128)
            return false;
        buf[k] = (c >= 'a' && c <= 'z') ? char(c - 32) : char(c);
    }
    out = std::string_view(buf, size_t(n));
    return true;
}

std::vector<Token> tokenize(QStringView sql);

} // namespace zerva::data::sql
