#include "platform/data/EngineTraits.h"

#include <algorithm>
#include <QDeadlineTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>
#include "platform/data/EngineSetup.h"
#include "platform/data/Errors.h"
#include "platform/data/PackedRows.h"
#include "platform/data/SqlTokenizer.h"
#include "platform/data/SqliteFunctions.h"

namespace zerva::data {

namespace {

QString joinedParts(const QStringList &parts, QLatin1String separator)
{
    return parts.join(separator);
}

// ---------------------------------------------------------------------------------------
// SQLite

constexpr std::string_view kSqliteReservedNames[] = {
    "AUTOINCREMENT", "COLLATE", "CONSTRAINT", "DEFERRABLE", "FOREIGN", "GLOB", "INDEXED",
    "ISNULL", "LIMIT", "MATCH", "NOTHING", "NOTNULL", "PRIMARY", "REFERENCES", "REGEXP",
    "RETURNING", "TRANSACTION"};
static_assert(std::is_sorted(std::begin(kSqliteReservedNames), std::end(kSqliteReservedNames)));

QString sqliteRoutineName(const QStringList &parts)
{
    return joinedParts(parts, QLatin1String("__"));
}

QString sqliteSequenceName(const QString &oracleName)
{
    return oracleName.toUpper();
}

// ora_listagg(value, separator, 'directions', key...): the keys' directions as letter
// pairs, A/D then F/L for where NULLs go.
void sqliteListagg(FunctionCall &call)
{
    QString &out = call.out();
    QString directions;
    for (std::size_t k = 0; k < call.orderItemCount(); ++k) {
        const FunctionCall::OrderKey key = call.orderKey(k);
        directions += key.descending ? QLatin1Char('D') : QLatin1Char('A');
        directions += key.nullsFirst ? QLatin1Char('F') : QLatin1Char('L');
    }
    out += QLatin1String("ora_listagg(");
    call.emitArg(0);
    out += QLatin1Char(',');
    if (call.argCount() == 2)
        call.emitArg(1);
    else
        out += QLatin1String("''");
    out += QLatin1String(",'") + directions + QLatin1Char('\'');
    for (std::size_t k = 0; k < call.orderItemCount(); ++k) {
        out += QLatin1Char(',');
        call.emitOrderKey(k);
    }
    out += QLatin1Char(')');
}

const FunctionEmitter kSqliteFunctions[] = {
    {"TO_CHAR", [](FunctionCall &c) { c.rename(QLatin1String("ora_to_char")); }},
    {"TRUNC", [](FunctionCall &c) { c.rename(QLatin1String("ora_trunc")); }},
    {"MONTHS_BETWEEN", [](FunctionCall &c) { c.rename(QLatin1String("months_between")); }},
    {"LISTAGG", sqliteListagg},
};

// a || b: NULLIF(COALESCE(a,'')||COALESCE(b,''),'')
void sqliteConcat(ConcatChain &chain)
{
    QString &out = chain.out();
    out += QLatin1String("NULLIF(");
    for (std::size_t k = 0; k < chain.operandCount(); ++k) {
        if (k)
            out += QLatin1String("||");
        out += QLatin1String("COALESCE(");
        chain.emitOperand(k);
        out += QLatin1String(",'')");
    }
    out += QLatin1String(",'')");
}

// How long a connection waits for another one's lock on the file.
constexpr int kSqliteBusyTimeoutMs = 10000;

// A file not yet in WAL mode (a new one) is switched under its write lock, taken while the
// switching connection holds its read lock; SQLite does not wait there (waiting could
// deadlock) but answers "database is locked" at once. Two programs opening a new database at
// the same moment both switch it, and one of them failed to start. The switch is tried
// again until it goes through or the busy timeout has passed; a file already in WAL mode
// passes at the first try.
void switchSqliteToWal(sqlite3 *h)
{
    const char *const sql = "PRAGMA journal_mode=WAL";
    QDeadlineTimer deadline(kSqliteBusyTimeoutMs);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_exec(h, sql, nullptr, nullptr, nullptr) & 0xff) == SQLITE_BUSY && !deadline.hasExpired())
        sqlite3_sleep(2);
    if (rc != SQLITE_OK)
        throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(h)), QString::fromLatin1(sql), QString::number(rc));
}

void prepareSqlite(QSqlDatabase &db)
{
    sqlite3 *h = sqliteHandle(db);
    switchSqliteToWal(h);
    execSetupStatement(db, QStringLiteral("PRAGMA synchronous=FULL"));
    execSetupStatement(db, QStringLiteral("PRAGMA foreign_keys=ON"));
    execSetupStatement(db, QStringLiteral("PRAGMA busy_timeout=%1").arg(kSqliteBusyTimeoutMs));
    execSetupStatement(db, QStringLiteral("PRAGMA case_sensitive_like=ON"));
    // As on Oracle, a double-quoted word in a statement is a name and never a text, so
    // an unknown column is refused instead of read as a string.
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DML, 0, static_cast<int *>(nullptr));
    QString error;
    if (!registerSqliteFunctions(h, &error))
        throw EDatabaseError(error);
    execSetupStatement(db, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS zerva_session_state "
                                   "(name TEXT PRIMARY KEY, value)"));
}

void createSqliteSequence(QSqlDatabase &db, const QString &name, qint64 startWith, qint64 incrementBy)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT OR IGNORE INTO zerva_sequences (name, value, increment) VALUES (?, ?, ?)"));
    q.addBindValue(sqliteSequenceName(name));
    q.addBindValue(startWith - incrementBy);
    q.addBindValue(incrementBy);
    if (!q.exec())
        throw EDatabaseError(setupErrorText(q.lastError()), QString(), q.lastError().nativeErrorCode());
}

// ---------------------------------------------------------------------------------------
// PostgreSQL

constexpr std::string_view kPostgresReservedNames[] = {
    "ANALYSE", "ANALYZE", "ARRAY", "ASYMMETRIC", "AUTHORIZATION", "BINARY", "BOTH",
    "COLLATE", "COLLATION", "CONCURRENTLY", "CONSTRAINT", "DAY", "DEFERRABLE", "DO",
    "FILTER", "FOREIGN", "FREEZE", "HOUR", "ILIKE", "INITIALLY", "ISNULL", "LEADING",
    "MINUTE", "MONTH", "NOTNULL", "OVERLAPS", "PLACING", "PRIMARY", "REFERENCES",
    "SECOND", "SIMILAR", "SYMMETRIC", "TABLESAMPLE", "TRAILING", "VARIADIC", "VERBOSE",
    "WITHOUT", "YEAR"};
static_assert(std::is_sorted(std::begin(kPostgresReservedNames), std::end(kPostgresReservedNames)));

// Packaged routines live in the schema as PACKAGE__ROUTINE.
QString postgresRoutineName(const QStringList &parts)
{
    if (parts.size() == 3)
        return parts[0] + QLatin1Char('.') + parts[1] + QLatin1String("__") + parts[2];
    return joinedParts(parts, QLatin1String("."));
}

QString postgresSequenceName(const QString &oracleName)
{
    return oracleName.toLower();
}

void postgresToChar(FunctionCall &call)
{
    if (call.argCount() < 2) {
        call.rename(QLatin1String("ora.to_char"));
        return;
    }
    QString &out = call.out();
    out += QLatin1String("ora.to_char(");
    call.emitArg(0);
    out += QLatin1Char(',');
    call.emitArg(1);
    out += QLatin1Char(')');
}

void postgresListagg(FunctionCall &call)
{
    QString &out = call.out();
    out += QLatin1String("string_agg(CAST(");
    call.emitArg(0);
    out += QLatin1String(" AS text),");
    if (call.argCount() == 2)
        call.emitArg(1);
    else
        out += QLatin1String("''");
    if (call.orderItemCount() > 0) {
        out += QLatin1String(" ORDER BY ");
        for (std::size_t k = 0; k < call.orderItemCount(); ++k) {
            if (k)
                out += QLatin1Char(',');
            call.emitOrderItem(k);
        }
    }
    out += QLatin1Char(')');
}

const FunctionEmitter kPostgresFunctions[] = {
    {"TO_CHAR", postgresToChar},
    {"TRUNC", [](FunctionCall &c) { c.rename(QLatin1String("ora.trunc")); }},
    {"MONTHS_BETWEEN", [](FunctionCall &c) { c.rename(QLatin1String("ora.months_between")); }},
    {"LISTAGG", postgresListagg},
};

// a || b: NULLIF(CONCAT(a, b),''); CONCAT takes any type, so a lone bound value goes as text.
void postgresConcat(ConcatChain &chain)
{
    QString &out = chain.out();
    out += QLatin1String("NULLIF(CONCAT(");
    for (std::size_t k = 0; k < chain.operandCount(); ++k) {
        if (k)
            out += QLatin1String(", ");
        if (!chain.emitOperandAsText(k))
            chain.emitOperand(k);
    }
    out += QLatin1String("),'')");
}

void createPostgresSequence(QSqlDatabase &db, const QString &name, qint64 startWith, qint64 incrementBy)
{
    execSetupStatement(db, QStringLiteral("CREATE SEQUENCE IF NOT EXISTS %1 START WITH %2 INCREMENT BY %3")
                        .arg(postgresSequenceName(name)).arg(startWith).arg(incrementBy));
}

// ---------------------------------------------------------------------------------------
// The records

// The role by its password: it cannot travel as a bound value, so it goes in as a quoted
// name (the caller makes sure it cannot end early).
constexpr RoleStep kOracleRole[] = {
    {"SET ROLE %1 IDENTIFIED BY \"%2\"", "SET ROLE %1 IDENTIFIED BY ***"},
};

// A role is entered by membership; the login user stays the statements' USER.
constexpr RoleStep kPostgresRole[] = {
    {"SELECT set_config('zerva.user', upper(session_user::text), false) "
     "WHERE coalesce(current_setting('zerva.user', true), '') = ''",
     "SELECT set_config('zerva.user', ...)"},
    {"SET ROLE %1", "SET ROLE %1"},
};

constexpr const char *kSqliteSchemes[] = {"sqlite", "qsqlite"};
constexpr const char *kPostgresSchemes[] = {"postgresql", "postgres", "qpsql"};

const EngineTraits kOracle{
    .dialect = Dialect::Oracle,
    .name = "Oracle",
    .driverName = "QOCI",
    .urlSchemes = {},
    .databaseIsFile = false,
    .translatesOracle = false,
    .placeholders = PlaceholderStyle::QuestionMark,
    .tableNaming = TableNaming::AsWritten,
    .routineName = [](const QStringList &parts) { return joinedParts(parts, QLatin1String(".")); },
    .sequenceName = [](const QString &oracleName) { return oracleName; },
    .foldsToLowerCase = false,
    .maxIdentifierBytes = 0,
    .reservedNames = {},
    .namesExpressionsByText = false,
    .targetAliasNeedsAs = false,
    .bindValuesNeedTypes = false,
    .datesAsText = false,
    .bindsDatesAsText = false,
    .typesColumnsByDeclaration = false,
    .keysInSessionFormats = true,
    .readRows = nullptr,
    .nullSafeEquals = "IS NOT DISTINCT FROM",
    .sysdate = "SYSDATE",
    .user = "USER",
    .dual = nullptr,
    .likeWithoutEscape = nullptr,
    .functions = {},
    .concat = nullptr,
    .beginStatement = nullptr,
    .undoesFailedStatement = true,
    .failedStatementAbortsTransaction = false,
    .sequencesNeedWriteTransaction = false,
    .rowLockClause = "\nFOR UPDATE",
    .enterRole = kOracleRole,
    .roleNeedsPassword = true,
    .prepareConnection = nullptr,
    .compatScript = nullptr,
    .noisyIfNotExists = false,
    .createSequence = nullptr,
};

const EngineTraits kSqlite{
    .dialect = Dialect::SQLite,
    .name = "SQLite",
    .driverName = "QSQLITE",
    .urlSchemes = kSqliteSchemes,
    .databaseIsFile = true,
    .translatesOracle = true,
    .placeholders = PlaceholderStyle::QuestionMark,
    .tableNaming = TableNaming::SchemaPrefix,
    .routineName = sqliteRoutineName,
    .sequenceName = sqliteSequenceName,
    .foldsToLowerCase = false,
    .maxIdentifierBytes = 0,
    .reservedNames = kSqliteReservedNames,
    .namesExpressionsByText = true,
    .targetAliasNeedsAs = true,
    .bindValuesNeedTypes = false,
    .datesAsText = true,
    .bindsDatesAsText = true,
    .typesColumnsByDeclaration = true,
    .keysInSessionFormats = false,
    .readRows = readSqliteRows,
    .nullSafeEquals = "IS",
    .sysdate = "datetime('now','localtime')",
    .user = "ora_user()",
    .dual = nullptr,
    .likeWithoutEscape = nullptr,
    .functions = kSqliteFunctions,
    .concat = sqliteConcat,
    // Take the write lock at once: a deferred transaction that later needs to write
    // can fail with "database is locked" instead of waiting its turn.
    .beginStatement = "BEGIN IMMEDIATE",
    .undoesFailedStatement = false,
    .failedStatementAbortsTransaction = false,
    .sequencesNeedWriteTransaction = true,
    // Every write runs in a BEGIN IMMEDIATE transaction: one writer at a time already.
    .rowLockClause = nullptr,
    .enterRole = {},
    .roleNeedsPassword = false,
    .prepareConnection = prepareSqlite,
    .compatScript = ":/zerva/data/compat/sqlite.sql",
    .noisyIfNotExists = false,
    .createSequence = createSqliteSequence,
};

const EngineTraits kPostgres{
    .dialect = Dialect::PostgreSQL,
    .name = "PostgreSQL",
    .driverName = "QPSQL",
    .urlSchemes = kPostgresSchemes,
    .databaseIsFile = false,
    .translatesOracle = true,
    .placeholders = PlaceholderStyle::DollarNumber,
    .tableNaming = TableNaming::AsWritten,
    .routineName = postgresRoutineName,
    .sequenceName = postgresSequenceName,
    .foldsToLowerCase = true,
    .maxIdentifierBytes = 63,
    .reservedNames = kPostgresReservedNames,
    .namesExpressionsByText = false,
    .targetAliasNeedsAs = false,
    .bindValuesNeedTypes = true,
    .datesAsText = false,
    .bindsDatesAsText = true,
    .typesColumnsByDeclaration = false,
    .keysInSessionFormats = false,
    .readRows = nullptr,
    .nullSafeEquals = "IS NOT DISTINCT FROM",
    .sysdate = "date_trunc('second', CAST(statement_timestamp() AS timestamp))",
    .user = "ora.db_user()",
    .dual = "public.dual",
    // A backslash would escape the next character of the pattern.
    .likeWithoutEscape = " ESCAPE ''",
    .functions = kPostgresFunctions,
    .concat = postgresConcat,
    .beginStatement = "BEGIN",
    .undoesFailedStatement = false,
    .failedStatementAbortsTransaction = true,
    .sequencesNeedWriteTransaction = false,
    .rowLockClause = "\nFOR UPDATE",
    .enterRole = kPostgresRole,
    .roleNeedsPassword = false,
    .prepareConnection = nullptr,
    .compatScript = ":/zerva/data/compat/postgresql.sql",
    .noisyIfNotExists = true,
    .createSequence = createPostgresSequence,
};

} // namespace

const FunctionEmitter *EngineTraits::function(QStringView oracleName) const
{
    for (const FunctionEmitter &f : functions)
        if (oracleName.compare(QLatin1String(f.oracleName), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

QList<RoleStatement> EngineTraits::roleStatements(const QString &role, const QString &password) const
{
    const QString name = foldsToLowerCase ? role.toLower() : role;
    auto fill = [&](const char *text) {
        // The name first: a password may hold "%1" and stays as it is.
        return QString::fromUtf8(text).replace(QLatin1String("%1"), name).replace(QLatin1String("%2"), password);
    };
    QList<RoleStatement> out;
    for (const RoleStep &step : enterRole)
        out.append({fill(step.sql), fill(step.shownAs)});
    return out;
}

bool EngineTraits::isReservedName(QStringView word) const
{
    if (reservedNames.empty())
        return false;
    char buf[20];
    std::string_view upper;
    if (word.size() < 2 || !sql::asciiUpper(word, buf, upper))
        return false;
    return std::binary_search(reservedNames.begin(), reservedNames.end(), upper);
}

const EngineTraits *engineOfUrlScheme(const QString &scheme)
{
    for (const EngineTraits *t : {&kSqlite, &kPostgres})
        for (const char *s : t->urlSchemes)
            if (scheme.compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
                return t;
    return nullptr;
}

Dialect dialectForDriver(const QString &driverName)
{
    // QOCI, QODBC and any other: the suite's own database, statements untranslated
    for (const EngineTraits *t : {&kSqlite, &kPostgres})
        if (driverName == QLatin1String(t->driverName))
            return t->dialect;
    return Dialect::Oracle;
}

const EngineTraits &engineTraits(Dialect dialect)
{
    switch (dialect) {
    case Dialect::SQLite: return kSqlite;
    case Dialect::PostgreSQL: return kPostgres;
    case Dialect::Oracle: break;
    }
    return kOracle;
}

} // namespace zerva::data
