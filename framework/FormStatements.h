#pragma once
// The statements of a window live in forms/<Unit>.sql, compiled in as the resource
// ":/forms/<Unit>.sql". A line "-- [Name]" starts the text of the component Name; the lines
// up to the next such line (or the end) are its text, as they are.
#include <QString>
#include <QStringList>

namespace zerva::data {
class Query;
class UpdateSql;
}

namespace zerva::forms {

// The text of one component, as lines (trailing blank lines dropped). Throws when the file
// or the component is missing: a window without its statements cannot work.
QStringList formStatement(const QString &unit, const QString &component);

// A query's update object, made the one way every window makes it: an UpdateSql named
// `name`, owned by the query's owner, bound to the query, whose changes stay in its cache
// until applied. Given a unit, its "<name>.ModifySQL", "<name>.InsertSQL" and
// "<name>.DeleteSQL" come from the unit's statements; without one they are left to the
// caller (a window whose statements a derived window sets, or a cache never applied).
data::UpdateSql *attachUpdateSql(data::Query *query, const QString &name, const QString &unit = {});

} // namespace zerva::forms
