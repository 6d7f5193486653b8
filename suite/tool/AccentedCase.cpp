/*
 * Asks the database to change the case of one accented word both ways and checks the answers
 * against the expected spellings. accentedCaseOf runs one SELECT with UPPER on the lower-case word
 * and LOWER on the upper-case word. known() compares the two answers it stored, and
 * accentedCaseProblem builds the user's message from those same answers.
 */
#include "suite/tool/AccentedCase.h"

#include "platform/data/Database.h"

namespace zerva::suite {

namespace {
const QString kLowerWord = QStringLiteral("goiânia");
const QString kUpperWord = QStringLiteral("GOIÂNIA");
}

bool AccentedCase::known() const
{
    return upper == kUpperWord && lower == kLowerWord;
}

AccentedCase accentedCaseOf(data::Database &db)
{
    // Before the schema: DUAL comes with it, and the suite's engines need no FROM.
    const auto rows = db.select(QStringLiteral("SELECT UPPER('%1') A, LOWER('%2') B").arg(kLowerWord, kUpperWord));
    AccentedCase found;
    // If no row comes back or the row is short, both fields stay empty, so known() returns false
    // and the message shows empty results.
    if (!rows.isEmpty() && rows[0].size() >= 2) {
        found.upper = rows[0][0].toString();
        found.lower = rows[0][1].toString();
    }
    return found;
}

QString accentedCaseProblem(const AccentedCase &found)
{
    return QStringLiteral("the database turns \"%1\" into \"%2\" and \"%3\" into \"%4\": its character type "
                          "(LC_CTYPE) does not know accented letters, so searches in upper or lower case miss "
                          "them. Create the database with a UTF-8 character type, e.g.\n"
                          "  createdb --encoding=UTF8 --lc-ctype=C.UTF-8 --template=template0 zerva")
        .arg(kLowerWord, found.upper, kUpperWord, found.lower);
}

} // namespace zerva::suite
