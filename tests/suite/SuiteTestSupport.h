#pragma once
// Helpers for the suite's schema and routine tests (the database itself is SuiteDb):
// routine calls by their Oracle names on the engine under test, and values as text.
#include <cmath>
#include <optional>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>
#include "tests/support/SuiteDb.h"

namespace zerva::test {

// Oracle name of a table or routine as the engine knows it.
inline QString engineName(const QString &oracle)
{
    const QStringList parts = oracle.split(QLatin1Char('.'));
    if (!usingPostgres())
        return parts.join(QStringLiteral("__"));
    QString out = parts.first().toLower() + QLatin1Char('.') + parts.mid(1).join(QStringLiteral("__")).toLower();
    return out;
}

// The value as text: numbers in their shortest form (12, not 12.0), null as nullopt.
inline std::optional<QString> asText(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    const int t = v.typeId();
    if (t == QMetaType::Double || t == QMetaType::Float) {
        const double d = v.toDouble();
        if (d == std::trunc(d))
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    if (t == QMetaType::QString) {
        // QPSQL hands numeric values over as text when they are not doubles.
        return v.toString();
    }
    return v.toString();
}

struct RunResult {
    bool ok = false;
    QString error;
    QVector<QVector<QVariant>> rows;
};

inline RunResult runSql(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    RunResult r;
    if (!q.prepare(sql)) {
        r.error = q.lastError().databaseText();
        return r;
    }
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        r.error = q.lastError().databaseText();
        if (r.error.isEmpty())
            r.error = q.lastError().text();
        return r;
    }
    r.ok = true;
    while (q.next()) {
        QVector<QVariant> row;
        for (int i = 0; i < q.record().count(); ++i)
            row.push_back(q.value(i));
        r.rows.push_back(row);
    }
    return r;
}

// Runs and fails the test on error.
inline QVector<QVector<QVariant>> mustRun(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    const RunResult r = runSql(db, sql, values);
    EXPECT_TRUE(r.ok) << sql.toStdString() << ": " << r.error.toStdString();
    return r.rows;
}

// SELECT routine(args): its value, or the error text in *error.
inline std::optional<QString> callRoutine(QSqlDatabase db, const QString &oracleName, const QVariantList &args,
                                          QString *error = nullptr)
{
    QStringList marks;
    for (int i = 0; i < args.size(); ++i)
        marks << QStringLiteral("?");
    QString sql = QStringLiteral("SELECT %1(%2)").arg(engineName(oracleName), marks.join(QStringLiteral(", ")));
    const RunResult r = runSql(db, sql, args);
    if (error)
        *error = r.ok ? QString() : r.error;
    if (!r.ok) {
        if (!error)
            ADD_FAILURE() << oracleName.toStdString() << ": " << r.error.toStdString();
        return std::nullopt;
    }
    return r.rows.isEmpty() ? std::nullopt : asText(r.rows.first().first());
}

} // namespace zerva::test
