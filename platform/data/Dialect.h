#pragma once
#include <QString>

namespace zerva::data {

// The SQL dialect a connection speaks. Statements are always written in Oracle's.
enum class Dialect { Oracle, SQLite, PostgreSQL };

// Dialect of a Qt SQL driver name ("QSQLITE", "QPSQL", "QOCI", "QODBC").
Dialect dialectForDriver(const QString &driverName);

} // namespace zerva::data
