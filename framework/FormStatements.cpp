#include "framework/FormStatements.h"

#include <QFile>

#include "platform/data/Errors.h"

namespace zerva::forms {

QStringList formStatement(const QString &unit, const QString &component)
{
    QFile file(QStringLiteral(":/forms/%1.sql").arg(unit));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Exception(QStringLiteral("Statements of %1 not found").arg(unit));
    const QStringList all = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const QString header = QStringLiteral("-- [%1]").arg(component);
    QStringList lines;
    bool inside = false;
    for (const QString &line : all) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("-- [")) && trimmed.endsWith(QLatin1Char(']'))) {
            if (inside)
                break;
            inside = trimmed == header;
            continue;
        }
        if (inside)
            lines << line;
    }
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        throw Exception(QStringLiteral("Statement %1 of %2 not found").arg(component, unit));
    return lines;
}

} // namespace zerva::forms
