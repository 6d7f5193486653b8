#pragma once
// The rows the durability writer inserts: a key and a payload derived from it, so a reader
// can tell a row that was stored whole from a damaged one.
#include <QString>

namespace zerva::test {

inline const char *durabilityTableDdl()
{
    return "CREATE TABLE durability_rows (id BIGINT PRIMARY KEY, payload VARCHAR(400) NOT NULL)";
}

inline QString durabilityPayload(qint64 id)
{
    return QStringLiteral("row %1 ").arg(id).repeated(12).trimmed();
}

} // namespace zerva::test
