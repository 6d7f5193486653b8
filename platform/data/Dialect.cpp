#include "Dialect.h"

namespace zerva::data {

Dialect dialectForDriver(const QString &driverName)
{
    if (driverName == QLatin1String("QSQLITE"))
        return Dialect::SQLite;
    if (driverName == QLatin1String("QPSQL"))
        return Dialect::PostgreSQL;
    return Dialect::Oracle;   // QOCI, QODBC: the suite's own database, statements untranslated
}

} // namespace zerva::data
