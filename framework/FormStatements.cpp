/*
 * Reads a window's statements from its compiled-in resource file and builds the update objects
 * that windows attach to their queries. formStatement registers the resource on its first call,
 * then scans the file for the one section headed by the component's name and returns its lines.
 * attachUpdateSql calls it once for each of the three statement kinds, and only when a unit is
 * given.
 */
#include "framework/FormStatements.h"

#include <QFile>

#include "platform/data/Errors.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"

// Q_INIT_RESOURCE names a function of the global namespace. The base windows' statements
// are compiled into this static library: registered before the first statement is read.
static void initFrameworkForms()
{
    Q_INIT_RESOURCE(framework_forms);
}

namespace zerva::forms {

QStringList formStatement(const QString &unit, const QString &component)
{
    // A function-local static is initialized exactly once, on the first call, so the resource is
    // registered before any file is opened.
    static const bool registered = (initFrameworkForms(), true);
    (void)registered;
    QFile file(QStringLiteral(":/forms/%1.sql").arg(unit));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Exception(QStringLiteral("Statements of %1 not found").arg(unit));
    const QStringList all = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const QString header = QStringLiteral("-- [%1]").arg(component);
    QStringList lines;
    bool inside = false;
    for (const QString &line : all) {
        const QString trimmed = line.trimmed();
        // Any header line ends the section being collected. For example, with "-- [A]", two lines,
        // then "-- [B]", asking for B skips A's two lines and collects only what follows "-- [B]".
        if (trimmed.startsWith(QLatin1String("-- [")) && trimmed.endsWith(QLatin1Char(']'))) {
            if (inside)
                break;
            inside = trimmed == header;
            continue;
        }
        if (inside)
            lines << line;
    }
    // Blank lines just before the next header are read as part of the section and dropped here, so
    // a section holding only blank lines counts as not found.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        throw Exception(QStringLiteral("Statement %1 of %2 not found").arg(component, unit));
    return lines;
}

data::UpdateSql *attachUpdateSql(data::Query *query, const QString &name, const QString &unit)
{
    // The update object's parent is the query's parent rather than the query itself.
    auto *update = new data::UpdateSql(query->parent());
    update->setObjectName(name);
    if (!unit.isEmpty()) {
        update->setModifySql(formStatement(unit, name + QStringLiteral(".ModifySQL")));
        update->setInsertSql(formStatement(unit, name + QStringLiteral(".InsertSQL")));
        update->setDeleteSql(formStatement(unit, name + QStringLiteral(".DeleteSQL")));
    }
    update->setDataSet(query);
    query->setUpdateObject(update);
    query->setCachedUpdates(true);
    return update;
}

} // namespace zerva::forms
