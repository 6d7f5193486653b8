#include "suite/SuiteSchema.h"

#include <algorithm>
#include <functional>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>
#include "platform/data/Database.h"
#include "platform/data/EngineSetup.h"
#include "platform/data/EngineTraits.h"
#include "platform/data/Errors.h"
#include "suite/SuiteRoutines.h"

// The scripts live in a static library: keep its resource alive whoever links it.
static void initSuiteResources() { Q_INIT_RESOURCE(suite_schema); }

namespace zerva::suite {

namespace {

struct Script {
    int version = 0;
    QString name;
    QString path;
};

// The engine's scripts are in a folder named after its URLs' scheme.
QString engineFolder(data::Dialect dialect)
{
    const auto schemes = data::engineTraits(dialect).urlSchemes;
    if (!schemes.empty())
        return QString::fromLatin1(schemes.front());
    throw Exception(QStringLiteral("O esquema da suíte não é criado em Oracle."));
}

QVector<Script> scripts(data::Dialect dialect)
{
    initSuiteResources();
    static const QRegularExpression re(QStringLiteral("^(\\d{3})_(.+)\\.sql$"));
    const QDir dir(QStringLiteral(":/zerva/suite/schema/") + engineFolder(dialect));
    QVector<Script> out;
    for (const QString &file : dir.entryList(QDir::Files, QDir::Name)) {
        const auto m = re.match(file);
        if (m.hasMatch())
            out.push_back({m.captured(1).toInt(), m.captured(2), dir.filePath(file)});
    }
    std::sort(out.begin(), out.end(), [](const Script &a, const Script &b) { return a.version < b.version; });
    return out;
}

QString readScript(const Script &s)
{
    QFile f(s.path);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Script do esquema ausente: ") + s.path);
    return QString::fromUtf8(f.readAll());
}

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    sqlite3 *h = v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3 *const *>(v.constData())
                                                                        : nullptr;
    if (!h)
        throw Exception(QStringLiteral("Conexão SQLite sem handle."));
    return h;
}

// The sequences the screens draw keys from.
const char *const kSequences[] = {
    "ZERVA_PEC.SQ_GTA", "ZERVA_PEC.SQ_DIA", "ZERVA_PEC.SQ_HISTORICO_ANOMALIA",
    "ZERVA_PEC.SQ_HISTORICO_ANOMALIA_GTA", "ZERVA_PEC.SQ_HISTORICO_ANOMALIA_DIA",
};

// ---- SQLite ---------------------------------------------------------------------------

void sqliteExec(sqlite3 *h, const QByteArray &sql, const QString &what)
{
    char *err = nullptr;
    if (sqlite3_exec(h, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(h));
        sqlite3_free(err);
        throw EDatabaseError(msg, what);
    }
}

void inSqliteTransaction(sqlite3 *h, const QString &what, const std::function<void()> &fn)
{
    sqliteExec(h, "BEGIN IMMEDIATE", what);
    try {
        fn();
        sqliteExec(h, "COMMIT", what);
    } catch (...) {
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

int sqliteVersion(sqlite3 *h)
{
    sqlite3_stmt *st = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(h, "SELECT MAX(VERSION) FROM schema_version", -1, &st, nullptr) == SQLITE_OK) {
        if (sqlite3_step(st) == SQLITE_ROW)
            version = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);   // no such table: version 0
    return version;
}

int upgradeSqlite(sqlite3 *h, const QVector<Script> &list, int upTo)
{
    // Foreign keys must be on for the scripts' own checks; the pragma is a no-op inside a
    // transaction, so set it before.
    sqliteExec(h, "PRAGMA foreign_keys = ON", QStringLiteral("PRAGMA foreign_keys"));
    sqliteExec(h, "CREATE TABLE IF NOT EXISTS schema_version ("
                  " VERSION INTEGER PRIMARY KEY,"
                  " NAME VARCHAR(100) NOT NULL,"
                  " APPLIED_AT DATE NOT NULL)",
               QStringLiteral("schema_version"));
    for (const Script &s : list) {
        if (s.version > upTo)
            break;
        if (sqliteVersion(h) >= s.version)
            continue;
        const QByteArray text = readScript(s).toUtf8();
        // IMMEDIATE: a second program waits here (busy timeout) and then sees the version.
        sqliteExec(h, "BEGIN IMMEDIATE", s.name);
        try {
            if (sqliteVersion(h) < s.version) {
                sqliteExec(h, text, s.name);
                sqlite3_stmt *st = nullptr;
                sqlite3_prepare_v2(h, "INSERT INTO schema_version (VERSION, NAME, APPLIED_AT)"
                                      " VALUES (?, ?, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))",
                                   -1, &st, nullptr);
                const QByteArray name = s.name.toUtf8();
                sqlite3_bind_int(st, 1, s.version);
                sqlite3_bind_text(st, 2, name.constData(), name.size(), SQLITE_TRANSIENT);
                const int rc = sqlite3_step(st);
                sqlite3_finalize(st);
                if (rc != SQLITE_DONE)
                    throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(h)), s.name);
            }
            sqliteExec(h, "COMMIT", s.name);
        } catch (const EDatabaseError &e) {
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
            throw EDatabaseError(QStringLiteral("%1 (script %2_%3)")
                                     .arg(e.message()).arg(s.version, 3, 10, QLatin1Char('0')).arg(s.name),
                                 s.name);
        }
    }
    return sqliteVersion(h);
}

// ---- PostgreSQL -----------------------------------------------------------------------

// Serialises schema work of concurrent programs on one database.
constexpr const char *kPgLock = "select pg_advisory_lock(745338291)";
constexpr const char *kPgUnlock = "select pg_advisory_unlock(745338291)";

void pgExec(QSqlDatabase &db, const QString &sql, const QString &what)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        QString msg = q.lastError().databaseText().trimmed();
        if (msg.isEmpty())
            msg = q.lastError().text();
        throw EDatabaseError(msg, what);
    }
}

int pgVersion(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select to_regclass('public.schema_version') is not null")) || !q.next()
        || !q.value(0).toBool())
        return 0;
    if (!q.exec(QStringLiteral("select coalesce(max(version), 0) from public.schema_version")) || !q.next())
        return 0;
    return q.value(0).toInt();
}

bool pgMayCreateInDatabase(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("select has_database_privilege(current_database(), 'CREATE')")) && q.next()
           && q.value(0).toBool();
}

int upgradePostgres(QSqlDatabase &db, const QVector<Script> &list, int upTo)
{
    pgExec(db, QString::fromLatin1(kPgLock), QStringLiteral("lock"));
    struct Unlock {
        QSqlDatabase &db;
        ~Unlock() { QSqlQuery(db).exec(QString::fromLatin1(kPgUnlock)); }
    } unlock{db};
    // A clerk's login reads and writes the suite's rows but may not change its schema: on a
    // database already at the version asked for, what needs the owner's rights (the compat
    // objects, the grants) is left to the administrator's "zerva-suite create".
    if (pgVersion(db) >= upTo && !pgMayCreateInDatabase(db)) {
        if (upTo >= 3)
            pgExec(db, QStringLiteral("select zerva.limpa_sessoes_encerradas()"), QStringLiteral("cleanup"));
        return pgVersion(db);
    }
    // DUAL and the schema ora (the scripts' functions call ora.db_user()).
    data::installCompatObjects(db, data::Dialect::PostgreSQL);

    pgExec(db, QStringLiteral("create table if not exists public.schema_version ("
                              " version integer primary key,"
                              " name varchar(100) not null,"
                              " applied_at timestamp(0) not null)"),
           QStringLiteral("schema_version"));
    for (const Script &s : list) {
        if (s.version > upTo)
            break;
        if (pgVersion(db) >= s.version)
            continue;
        const QStringList statements = splitPostgresScript(readScript(s));
        if (!db.transaction())
            throw EDatabaseError(db.lastError().databaseText(), s.name);
        try {
            for (const QString &st : statements)
                pgExec(db, st, s.name);
            QSqlQuery ins(db);
            ins.prepare(QStringLiteral("insert into public.schema_version (version, name, applied_at)"
                                       " values (?, ?, localtimestamp(0))"));
            ins.addBindValue(s.version);
            ins.addBindValue(s.name);
            if (!ins.exec())
                throw EDatabaseError(ins.lastError().databaseText(), s.name);
            if (!db.commit())
                throw EDatabaseError(db.lastError().databaseText(), s.name);
        } catch (const EDatabaseError &e) {
            db.rollback();
            throw EDatabaseError(QStringLiteral("%1 (script %2_%3)")
                                     .arg(e.message()).arg(s.version, 3, 10, QLatin1Char('0')).arg(s.name),
                                 s.name);
        }
    }
    const int reached = pgVersion(db);
    // The role the module enters after connecting must reach the data layer's own objects
    // (DUAL, the compat schema ora) as it reaches the suite's tables, and read the schema's
    // version (a clerk's program checks it before anything else); repeated at every
    // upgrade since installCompatObjects may have made them anew.
    if (reached >= 1) {
        pgExec(db, QStringLiteral("grant select on public.schema_version to zerva_user"), QStringLiteral("grants"));
        pgExec(db, QStringLiteral("grant select on public.dual to zerva_user"), QStringLiteral("grants"));
        pgExec(db, QStringLiteral("grant usage on schema ora to zerva_user"), QStringLiteral("grants"));
        pgExec(db, QStringLiteral("grant execute on all functions in schema ora to zerva_user"),
               QStringLiteral("grants"));
    }
    // Session-tagged rows (key lists, session parameters) of sessions that ended.
    if (reached >= 3)
        pgExec(db, QStringLiteral("select zerva.limpa_sessoes_encerradas()"), QStringLiteral("cleanup"));
    return reached;
}

} // namespace

QStringList splitPostgresScript(const QString &script)
{
    QStringList out;
    QString cur;
    const int n = int(script.size());
    int i = 0;
    auto flush = [&] {
        const QString t = cur.trimmed();
        // A piece made only of comments is no statement.
        QString probe = t;
        static const QRegularExpression comments(QStringLiteral("--[^\\n]*|/\\*.*?\\*/"),
                                                 QRegularExpression::DotMatchesEverythingOption);
        probe.remove(comments);
        if (!probe.trimmed().isEmpty())
            out << t;
        cur.clear();
    };
    while (i < n) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int start = i++;
            while (i < n) {
                if (script.at(i) == c) {
                    if (i + 1 < n && script.at(i + 1) == c) { i += 2; continue; }
                    ++i;
                    break;
                }
                ++i;
            }
            cur += script.mid(start, i - start);
        } else if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            const int end = script.indexOf(QLatin1Char('\n'), i);
            const int stop = end < 0 ? n : end;
            cur += script.mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('/') && i + 1 < n && script.at(i + 1) == QLatin1Char('*')) {
            const int end = script.indexOf(QLatin1String("*/"), i + 2);
            const int stop = end < 0 ? n : end + 2;
            cur += script.mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('$')) {
            static const QRegularExpression tagRe(QStringLiteral("\\$[A-Za-z_]*\\$"));
            const auto m = tagRe.match(script, i, QRegularExpression::NormalMatch,
                                       QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch()) {
                const QString tag = m.captured(0);
                const int end = script.indexOf(tag, i + int(tag.size()));
                const int stop = end < 0 ? n : end + int(tag.size());
                cur += script.mid(i, stop - i);
                i = stop;
            } else {
                cur += c;
                ++i;
            }
        } else if (c == QLatin1Char(';')) {
            flush();
            ++i;
        } else {
            cur += c;
            ++i;
        }
    }
    flush();
    return out;
}

int latestSchemaVersion()
{
    const auto list = scripts(data::Dialect::SQLite);
    return list.isEmpty() ? 0 : list.last().version;
}

int schemaVersion(const QSqlDatabase &db, data::Dialect dialect)
{
    if (dialect == data::Dialect::SQLite)
        return sqliteVersion(sqliteHandle(db));
    if (dialect == data::Dialect::PostgreSQL)
        return pgVersion(db);
    return 0;
}

int createOrUpgrade(QSqlDatabase &db, data::Dialect dialect, int upTo)
{
    // Whoever makes the schema will speak to it in Oracle's words next.
    registerSchemas();
    const auto list = scripts(dialect);
    const int known = list.isEmpty() ? 0 : list.last().version;
    // A database upgraded by a newer program has tables and rules this one does not know:
    // writing to it with the old rules could spoil it, so it is left as it is.
    const int found = schemaVersion(db, dialect);
    if (found > known)
        throw EDatabaseError(QStringLiteral("The database's schema is version %1, newer than version %2, the newest "
                                            "this program knows. Nothing was changed: use the program that "
                                            "upgraded it, or a newer one.")
                                 .arg(found)
                                 .arg(known),
                             QString());
    if (upTo < 0)
        upTo = known;
    if (dialect == data::Dialect::SQLite) {
        sqlite3 *h = sqliteHandle(db);
        // Serialised like the scripts: two programs creating a fresh file at once must not
        // both fill DUAL.
        inSqliteTransaction(h, QStringLiteral("compat"), [&] { data::installCompatObjects(db, dialect); });
        const int reached = upgradeSqlite(h, list, upTo);
        // The sequence table belongs to the data layer; its rows for our sequences are made
        // here, idempotently, whatever version the schema had.
        inSqliteTransaction(h, QStringLiteral("sequences"), [&] {
            for (const char *seq : kSequences)
                data::createSequence(db, dialect, QString::fromLatin1(seq));
        });
        // This connection may have been opened before the routines' preparer was installed.
        registerSqliteRoutines(h);
        return reached;
    }
    return upgradePostgres(db, list, upTo);
}

int createOrUpgrade(data::Database &db, int upTo)
{
    QSqlDatabase q = db.qt();
    return createOrUpgrade(q, db.dialect(), upTo);
}

void updateStatistics(data::Database &db)
{
    // The engine's own statement: the module's dialect has no such command.
    QSqlQuery q(db.qt());
    if (!q.exec(QStringLiteral("ANALYZE")))
        throw EDatabaseError(q.lastError().text(), QStringLiteral("ANALYZE"));
}

} // namespace zerva::suite
