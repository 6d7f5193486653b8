#pragma once
// Lexer for Oracle-dialect SQL: one linear pass, never fails. Unterminated literals,
// quoted identifiers and comments run to the end of the text.
#include <QString>
#include <QStringView>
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

std::vector<Token> tokenize(QStringView sql);

} // namespace zerva::data::sql
