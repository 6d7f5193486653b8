#pragma once
// The statements of a window live in forms/<Unit>.sql, compiled in as the resource
// ":/forms/<Unit>.sql". A line "-- [Name]" starts the text of the component Name; the lines
// up to the next such line (or the end) are its text, as they are.
#include <QString>
#include <QStringList>

namespace zerva::forms {

// The text of one component, as lines (trailing blank lines dropped). Throws when the file
// or the component is missing: a window without its statements cannot work.
QStringList formStatement(const QString &unit, const QString &component);

} // namespace zerva::forms
