#pragma once
// A snapshot of every stored table of a test database, to show that an action changed nothing
// outside the rows it was meant to change (hostile input, refused imports). No widgets: tests
// without a window use it too.
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace zerva::test::hostile {

// Every row of every stored table, each table's rows dumped and sorted; rows `skip` names are left
// out (the row a test edits on purpose).
class DatabaseSnapshot {
public:
    using Skip = std::function<bool(const QString &table, const QSqlRecord &row)>;

    static DatabaseSnapshot take(QSqlDatabase db, const Skip &skip = {})
    {
        DatabaseSnapshot s;
        const bool postgres = db.driverName().startsWith(QLatin1String("QPSQL"));
        QSqlQuery list(db);
        const QString sql = postgres ? QStringLiteral("select table_schema || '.' || table_name from information_schema.tables "
                                                      "where table_type = 'BASE TABLE' and table_schema not in "
                                                      "('pg_catalog', 'information_schema')")
                                     : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                      "AND name NOT LIKE 'sqlite_%'");
        if (!list.exec(sql)) {
            ADD_FAILURE() << list.lastError().text().toStdString();
            return s;
        }
        QStringList tables;
        while (list.next())
            tables << list.value(0).toString();
        for (const QString &table : tables) {
            // SQLite's stand-in for sequences: a number drawn for a new row is no change of data
            // (PostgreSQL keeps its sequences outside the tables).
            if (table.compare(QLatin1String("ZERVA_SEQUENCES"), Qt::CaseInsensitive) == 0)
                continue;
            // PostgreSQL's key lists: each session's own rows, scratch of a statement (on SQLite
            // a temporary table of the connection, not read below).
            if (table.compare(QLatin1String("zerva.clausula_in_dados"), Qt::CaseInsensitive) == 0)
                continue;
            const QString name = postgres ? table.toUpper() : table.toUpper().replace(QLatin1String("__"), QLatin1String("."));
            QSqlQuery rows(db);
            // main.: the stored table, not the connection's private temporary twin (key lists).
            const QString quoted = postgres ? table : QStringLiteral("main.\"") + table + QLatin1Char('"');
            if (!rows.exec(QStringLiteral("SELECT * FROM ") + quoted)) {
                ADD_FAILURE() << table.toStdString() << ": " << rows.lastError().text().toStdString();
                continue;
            }
            QStringList &dump = s.m_tables[name];
            while (rows.next()) {
                const QSqlRecord r = rows.record();
                if (skip && skip(name, r))
                    continue;
                QString line;
                for (int i = 0; i < r.count(); ++i)
                    line += r.fieldName(i) + QLatin1Char('=')
                            + (r.isNull(i) ? QStringLiteral("<null>") : r.value(i).toString()) + QLatin1Char('|');
                dump << line;
            }
            dump.sort();
        }
        return s;
    }

    int tableCount() const { return int(m_tables.size()); }

    // The tables whose rows differ from `after`'s.
    QStringList changedTables(const DatabaseSnapshot &after) const
    {
        QStringList changed;
        for (auto it = m_tables.cbegin(); it != m_tables.cend(); ++it)
            if (after.m_tables.value(it.key()) != it.value())
                changed << it.key();
        for (auto it = after.m_tables.cbegin(); it != after.m_tables.cend(); ++it)
            if (!m_tables.contains(it.key()))
                changed << it.key();
        return changed;
    }

private:
    QMap<QString, QStringList> m_tables;
};

// One row of a table by its key column, for DatabaseSnapshot::take.
inline DatabaseSnapshot::Skip rowOf(const QString &table, const QString &keyColumn, const QVariant &key)
{
    return [=](const QString &t, const QSqlRecord &r) { return t == table && r.value(keyColumn) == key; };
}

} // namespace zerva::test::hostile
