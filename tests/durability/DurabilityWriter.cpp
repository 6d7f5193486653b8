// Writer process for the durability tests: inserts rows through the module's Database, one
// row per transaction, and prints a line for each outcome only after it is final, so the
// test knows which rows a user would have seen saved when the process dies.
//
//   zerva_durability_writer URL MODE FIRST_ID COUNT [--stop-on-error]
//   MODE: tx      (start transaction, insert, commit)
//         read-tx (start transaction, read, insert, commit: the read-then-write pattern)
//         auto    (no transaction: the statement commits by itself)
// Output lines: "info KEY=VALUE ...", "ok ID", "err ID MESSAGE", "done".
#include <cstdio>
#include <QCoreApplication>
#include <QSqlQuery>
#include <QStringList>
#include "tests/durability/DurabilityRows.h"
#include "platform/data/Database.h"

namespace {
void say(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

QString pragma(const QSqlDatabase &db, const char *name)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(name))) && q.next()
        ? q.value(0).toString() : QStringLiteral("?");
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: %s URL tx|read-tx|auto FIRST_ID COUNT [--stop-on-error]\n", argv[0]);
        return 2;
    }
    const QString url = args[1];
    const QString mode = args[2];
    const qint64 first = args[3].toLongLong();
    const qint64 count = args[4].toLongLong();
    const bool stopOnError = args.contains(QStringLiteral("--stop-on-error"));
    const bool inTransaction = mode != QLatin1String("auto");

    zerva::data::Database db;
    try {
        db.open(url);
    } catch (const zerva::Exception &e) {
        say(QStringLiteral("err open ") + e.message().simplified());
        return 2;
    }
    if (db.dialect() == zerva::data::Dialect::SQLite)
        say(QStringLiteral("info journal_mode=%1 synchronous=%2 busy_timeout=%3 foreign_keys=%4")
                .arg(pragma(db.qt(), "journal_mode"), pragma(db.qt(), "synchronous"),
                     pragma(db.qt(), "busy_timeout"), pragma(db.qt(), "foreign_keys")));

    for (qint64 id = first; id < first + count; ++id) {
        const zerva::data::Params params{{QStringLiteral("ID"), id},
                                         {QStringLiteral("PAYLOAD"), zerva::test::durabilityPayload(id)}};
        try {
            if (inTransaction)
                db.startTransaction();
            if (mode == QLatin1String("read-tx"))
                db.selectValue(QStringLiteral("SELECT COUNT(*) FROM DURABILITY_ROWS WHERE ID = :ID"), params);
            db.execute(QStringLiteral("INSERT INTO DURABILITY_ROWS (ID, PAYLOAD) VALUES (:ID, :PAYLOAD)"), params);
            if (inTransaction)
                db.commit();
            say(QStringLiteral("ok %1").arg(id));
        } catch (const zerva::Exception &e) {
            if (db.inTransaction()) {
                try {
                    db.rollback();
                } catch (const zerva::Exception &) {
                    // The connection is gone; the next statement reports it.
                }
            }
            say(QStringLiteral("err %1 %2").arg(id).arg(e.message().simplified()));
            if (stopOnError)
                return 1;
        }
    }
    say(QStringLiteral("done"));
    return 0;
}
