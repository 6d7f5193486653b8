#pragma once
// Whether a database turns accented letters to upper and lower case, as the module's searches
// need ("goiânia" found by "GOIÂNIA"). PostgreSQL does it by the database's character type
// (LC_CTYPE): under "C" it changes only the letters a to z and gives "GOIâNIA".
#include <QString>

namespace zerva::data { class Database; }

namespace zerva::suite {

struct AccentedCase {
    QString upper;   // "goiânia" in upper case, as the database gives it
    QString lower;   // "GOIÂNIA" in lower case
    bool known() const;
};

// Asks the database (through the module's own UPPER and LOWER). Throws EDatabaseError.
AccentedCase accentedCaseOf(data::Database &db);

// What to tell the user of a database that does not know them.
QString accentedCaseProblem(const AccentedCase &found);

} // namespace zerva::suite
