#pragma once
// Demo and scale data of the suite database. Slaughter dates are relative to "today" (by
// default the database server's date, the one the windows work from); everything else is
// fixed, so two runs on the same day give the same data.
#include <QDate>
#include "platform/data/Database.h"

namespace zerva::suite {

// Today by the database server's clock.
QDate serverToday(data::Database &db);

// Adds the demo data set: reference data (states, cities, postal codes, companies,
// breeds, motives, destinations, producers, properties, permissions) and the receipts of
// the days around today. A database that already has the demo receipts is left alone.
// Runs in one transaction.
void seedDemo(data::Database &db);
void seedDemo(data::Database &db, const QDate &today);

// Adds `receipts` receipts of company 1 for benchmarks: 2,000 per slaughter day, from
// tomorrow backwards (reference data is added first when missing). Runs in one
// transaction; each call adds more.
void seedScale(data::Database &db, qint64 receipts);
void seedScale(data::Database &db, qint64 receipts, const QDate &today);

// Receipts per slaughter day of the scale data.
constexpr int kScaleReceiptsPerDay = 2000;

} // namespace zerva::suite
