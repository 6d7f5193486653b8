/*
 * Provides the suite's dotted-name routines as SQLite user functions. installRoutines runs once:
 * it registers the schemas and each routine's name and result kind with the data layer, and adds a
 * connection preparer for SQLite connections. That preparer creates the session-state and key-list
 * temp tables and registers every routine under its name with dots turned into double underscores.
 * Each call goes through dispatch, which turns the arguments into QVariants, runs the C++ routine
 * on the caller's own connection, and turns its value or SqlError into the function's result.
 * Routines keep session values in a per-connection temp table and read and write tables through a
 * small prepare, bind and step runner.
 */
#include "suite/SuiteRoutines.h"

#include <cmath>
#include <functional>
#include <mutex>
#include <optional>
#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>
#include "platform/data/EngineSetup.h"
#include "platform/data/SqlTranslator.h"
#include "platform/data/SqliteFunctions.h"

namespace zerva::suite {

namespace {

// ---- A small statement runner on the raw handle ---------------------------------------
// The routines run inside the caller's statement on the same connection, so they use the
// sqlite3 API directly; they see (and write into) the caller's open transaction.

struct SqlError {
    // Text handed to SQLite as the function's error message.
    QString message;
};

using Value = QVariant;   // null, qint64, double, QString, QByteArray

// Maps an argument's storage class to a QVariant. Text and blob are read with their byte count, so
// embedded zero bytes are kept. NULL gives an invalid, null value.
Value fromSqlite(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return Value(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return Value(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return Value(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                       sqlite3_value_bytes(v)));
    case SQLITE_BLOB:
        return Value(QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default: return Value();
    }
}

// Same mapping as fromSqlite, applied to one column of the current result row.
Value columnValue(sqlite3_stmt *st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return Value(qint64(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(st, i));
    case SQLITE_TEXT:
        return Value(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                       sqlite3_column_bytes(st, i)));
    case SQLITE_BLOB:
        return Value(QByteArray(static_cast<const char *>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    default: return Value();
    }
}

// Parameter indexes start at 1. Int, UInt, LongLong and Bool all bind as 64-bit integers, so true
// binds 1. Any other type binds as UTF-8 text. SQLITE_TRANSIENT makes SQLite copy the bytes, which
// is needed because the QByteArray is destroyed at the end of its case.
void bind(sqlite3_stmt *st, int i, const Value &v)
{
    if (v.isNull() || !v.isValid()) {
        sqlite3_bind_null(st, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
        sqlite3_bind_int64(st, i, v.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(st, i, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray b = v.toString().toUtf8();
        sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    }
}

// Runs sql with the values; returns the rows (at most maxRows when > 0).
QVector<QVector<Value>> run(sqlite3 *h, const char *sql, std::initializer_list<Value> values = {}, int maxRows = 0)
{
    // The error message is copied before finalize, and the statement is finalized on every exit
    // path, before each throw as well as before the return.
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) {
        SqlError e{QString::fromUtf8(sqlite3_errmsg(h))};
        sqlite3_finalize(st);
        throw e;
    }
    // Values bind in order to parameters 1, 2 and so on. A numbered placeholder used twice in the
    // SQL, like ?2 in especieGadoRecebimento, takes its single value from one position.
    int i = 1;
    for (const Value &v : values)
        bind(st, i++, v);
    QVector<QVector<Value>> rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QVector<Value> row;
        const int n = sqlite3_column_count(st);
        row.reserve(n);
        for (int c = 0; c < n; ++c)
            row.push_back(columnValue(st, c));
        rows.push_back(std::move(row));
        // Stopping early leaves rc at SQLITE_ROW, which the error check below accepts.
        if (maxRows > 0 && rows.size() >= maxRows)
            break;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        SqlError e{QString::fromUtf8(sqlite3_errmsg(h))};
        sqlite3_finalize(st);
        throw e;
    }
    sqlite3_finalize(st);
    return rows;
}

Value scalar(sqlite3 *h, const char *sql, std::initializer_list<Value> values = {})
{
    const auto rows = run(h, sql, values, 1);
    // No row, or a row with no columns, gives a null value, the same as a NULL column, so callers
    // cannot tell these cases apart.
    return rows.isEmpty() || rows.first().isEmpty() ? Value() : rows.first().first();
}

// Text of a number as PostgreSQL's numeric::text gives it for the values the suite keeps.
QString numberText(const Value &v)
{
    // A whole double below 9e15, which is under 2^53 and so an exact integer, prints without a
    // fraction: 12.0 gives "12". Other doubles use 15 significant digits: 0.1 gives "0.1".
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    // Integers and text print as QVariant converts them.
    return v.toString();
}

// A numeric argument as the engine would compare it: numeric text becomes a number.
Value asNumber(const Value &v)
{
    // Text is trimmed and tried as an integer, then as a double. For example, " 42 " gives qint64
    // 42, "4.5" gives double 4.5, and text that is not a number comes back unchanged as text.
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const QString s = v.toString().trimmed();
        const qint64 i = s.toLongLong(&ok);
        if (ok)
            return Value(i);
        const double d = s.toDouble(&ok);
        if (ok)
            return Value(d);
    }
    // A whole double also becomes an integer, so 7.0 and "7" both come back as qint64 7.
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
            return Value(qint64(d));
    }
    return v;
}

// ---- Session state ----------------------------------------------------------------------
// Per connection, in temp.zerva_session_state (NAME, VALUE): what Oracle keeps in package
// variables of the session. Names: EMPRESA, TELA, USER, NLS_DATE_FORMAT.

void ensureStateTable(sqlite3 *h)
{
    // Called before each state read and write, because temp tables belong to one connection and
    // this one may not have created it yet.
    sqlite3_exec(h, "CREATE TEMP TABLE IF NOT EXISTS zerva_session_state ("
                    " NAME TEXT PRIMARY KEY, VALUE)",
                 nullptr, nullptr, nullptr);
}

Value stateGet(sqlite3 *h, const char *name)
{
    ensureStateTable(h);
    // An unset name gives null, through scalar's no-row rule.
    return scalar(h, "SELECT VALUE FROM temp.zerva_session_state WHERE NAME = ?", {Value(QString::fromLatin1(name))});
}

void stateSet(sqlite3 *h, const char *name, const Value &value)
{
    ensureStateTable(h);
    // INSERT OR REPLACE on the NAME primary key keeps one row per name, holding the value set
    // last.
    run(h, "INSERT OR REPLACE INTO temp.zerva_session_state (NAME, VALUE) VALUES (?, ?)",
        {Value(QString::fromLatin1(name)), value});
}

// The connection's user as the data layer's USER gives it (ora_user(): the session's USER
// value, else the OS login name in upper case), so a routine and a statement agree.
QString currentUser(sqlite3 *h)
{
    // Asks the SQL function ora_user() first. On a connection without that function, prepare fails
    // with SqlError, and the code falls through to compute the same rule here.
    try {
        const Value v = scalar(h, "SELECT ora_user()");
        if (!v.isNull())
            return v.toString();
    } catch (const SqlError &) {
        // A connection the data layer did not prepare: same rule, computed here.
    }
    const Value v = stateGet(h, "USER");
    if (!v.isNull() && !v.toString().isEmpty())
        return v.toString();
    // Uses the first non-empty OS variable, upper-cased: a login of "user1" gives "USER1".
    for (const char *var : {"USER", "USERNAME"}) {
        const QString os = qEnvironmentVariable(var);
        if (!os.isEmpty())
            return os.toUpper();
    }
    // Fixed fallback when neither the session state nor the OS gives a name.
    return QStringLiteral("ZERVA");
}

// ---- The routines -------------------------------------------------------------------------

using Args = QVector<Value>;
using Routine = std::function<Value(sqlite3 *, const Args &)>;

// Takes each row's first column and skips empty rows and nulls. Text is kept as it is, and numbers
// go through numberText, so 3.0 gives "3". For example, rows 2, null and 5 joined with ", " give
// "2, 5".
QString joinRows(const QVector<QVector<Value>> &rows, const QString &sep)
{
    QStringList parts;
    for (const auto &r : rows)
        if (!r.isEmpty() && !r.first().isNull())
            parts << (r.first().typeId() == QMetaType::QString ? r.first().toString() : numberText(r.first()));
    return parts.join(sep);
}

// An empty join, from no rows or only nulls, gives NULL instead of an empty string.
Value textOrNull(const QString &s)
{
    return s.isEmpty() ? Value() : Value(s);
}

Value setEmpresa(sqlite3 *h, const Args &a)
{
    // The argument is normalised with asNumber, so '10' and 10.0 are both stored as integer 10.
    stateSet(h, "EMPRESA", asNumber(a[0]));
    return {};
}

Value getEmpresa(sqlite3 *h, const Args &)
{
    // Read back through asNumber, so an unset EMPRESA gives null and a stored integer comes back
    // as qint64.
    return asNumber(stateGet(h, "EMPRESA"));
}

Value setTela(sqlite3 *h, const Args &a)
{
    stateSet(h, "TELA", asNumber(a[0]));
    return {};
}

Value getTela(sqlite3 *h, const Args &)
{
    return asNumber(stateGet(h, "TELA"));
}

// Shared by the three GET_NO_* routines. With no TELA in the session, or no permission row for the
// user and TELA, it gives 0. Otherwise it returns the column's value as a number. The SQL binds
// the user first, then TELA.
Value noFlag(sqlite3 *h, const char *sql)
{
    const Value tela = asNumber(stateGet(h, "TELA"));
    if (tela.isNull())
        return Value(qint64(0));
    const Value v = scalar(h, sql, {Value(currentUser(h)), tela});
    return v.isNull() ? Value(qint64(0)) : asNumber(v);
}

Value getNoInsert(sqlite3 *h, const Args &)
{
    return noFlag(h, "SELECT NO_INSERT FROM ZERVA__PERMISSAO_TELA WHERE USUARIO = ? AND TELA = ?");
}

Value getNoUpdate(sqlite3 *h, const Args &)
{
    return noFlag(h, "SELECT NO_UPDATE FROM ZERVA__PERMISSAO_TELA WHERE USUARIO = ? AND TELA = ?");
}

Value getNoDelete(sqlite3 *h, const Args &)
{
    return noFlag(h, "SELECT NO_DELETE FROM ZERVA__PERMISSAO_TELA WHERE USUARIO = ? AND TELA = ?");
}

Value setNlsParameters(sqlite3 *h, const Args &)
{
    // Stores fixed values in the session state; this routine ignores its arguments.
    stateSet(h, "NLS_DATE_FORMAT", Value(QStringLiteral("DD/MM/YYYY")));
    stateSet(h, "NLS_NUMERIC_CHARACTERS", Value(QStringLiteral(",.")));
    return {};
}

// A user without any grant may work for every company; see the PostgreSQL function.
Value permissaoEmpresa(sqlite3 *h, const Args &a)
{
    // A null company gives 0. A user with no rows at all in ZERVA__USUARIO_EMPRESA gets 1 for
    // every company; otherwise the result is 1 only when a row for that company exists. For
    // example, with rows only for company 3, argument 3 gives 1 and 4 gives 0.
    const Value empresa = asNumber(a[0]);
    if (empresa.isNull())
        return Value(qint64(0));
    const QString user = currentUser(h);
    if (scalar(h, "SELECT 1 FROM ZERVA__USUARIO_EMPRESA WHERE USUARIO = ? LIMIT 1", {Value(user)}).isNull())
        return Value(qint64(1));
    const Value granted = scalar(h, "SELECT 1 FROM ZERVA__USUARIO_EMPRESA WHERE USUARIO = ? AND CODIGO_EMPRESA = ?",
                                 {Value(user), empresa});
    return Value(qint64(granted.isNull() ? 0 : 1));
}

Value mensagemErro(sqlite3 *h, const Args &a)
{
    // NULL in gives NULL out.
    if (a[0].isNull())
        return {};
    const QString texto = a[0].toString();
    // lower() of the engine folds ASCII only; the texts are compared with Qt's folding.
    const auto rows = run(h, "SELECT TEXTO_TECNICO, MENSAGEM FROM ZERVA__MENSAGEM_ERRO"
                             " WHERE length(TEXTO_TECNICO) > 0"
                             " ORDER BY PRIORIDADE, length(TEXTO_TECNICO) DESC, ID_MENSAGEM_ERRO");
    // The first row whose TEXTO_TECNICO occurs anywhere in the text, ignoring case, supplies the
    // message. Because of the query order, lower PRIORIDADE wins, then the longer text, then the
    // lower ID. With no match, the input text comes back unchanged.
    for (const auto &r : rows)
        if (texto.contains(r[0].toString(), Qt::CaseInsensitive))
            return r[1];
    return Value(texto);
}

Value concatenaSequenciaLote(sqlite3 *h, const Args &a)
{
    // DISTINCT with ORDER BY gives each non-null SEQUENCIA once, in ascending order.
    const auto rows = run(h,
        "SELECT DISTINCT LA.SEQUENCIA"
        "  FROM ZERVA_PEC__ITEM_RECEBIMENTO_GADO IR"
        "  JOIN ZERVA_PEC__LOTE_ABATE_CURRAL LAC ON LAC.ID_ITEM_RECEBIMENTO_GADO = IR.ID_ITEM_RECEBIMENTO_GADO"
        "  JOIN ZERVA_PEC__LOTE_ABATE LA ON LA.ID_LOTE_ABATE = LAC.ID_LOTE_ABATE"
        " WHERE IR.ID_RECEBIMENTO_GADO = ? AND LA.SEQUENCIA IS NOT NULL"
        " ORDER BY LA.SEQUENCIA",
        {asNumber(a[0])});
    return textOrNull(joinRows(rows, QStringLiteral(", ")));
}

Value concatenaMotivosDesclas(sqlite3 *h, const Args &a)
{
    const Value dia = asNumber(a[0]);
    // COALESCE appends ' - ' and the description only when a matching
    // ZERVA_PEC__MOTIVO_DESCLASSIFICACAO row exists. A null MOTIVO_DESCLASSIFICACAO makes the
    // whole value null, and joinRows then skips it.
    auto rows = run(h,
        "SELECT H.MOTIVO_DESCLASSIFICACAO || COALESCE(' - ' || M.DESCRICAO, '')"
        "  FROM ZERVA_PEC__HISTORICO_ANOMALIA_DIA H"
        "  LEFT JOIN ZERVA_PEC__MOTIVO_DESCLASSIFICACAO M ON M.SIGLA = H.MOTIVO_DESCLASSIFICACAO"
        " WHERE H.ID_DIA = ?"
        " ORDER BY H.ID_HISTORICO_ANOMALIA_DIA",
        {dia});
    // Only when the day has no history rows does it fall back to the single
    // MOTIVO_DESCLASSIFICACAO on the ZERVA_PEC__DIA row.
    if (rows.isEmpty())
        rows = run(h,
            "SELECT D.MOTIVO_DESCLASSIFICACAO || COALESCE(' - ' || M.DESCRICAO, '')"
            "  FROM ZERVA_PEC__DIA D"
            "  LEFT JOIN ZERVA_PEC__MOTIVO_DESCLASSIFICACAO M ON M.SIGLA = D.MOTIVO_DESCLASSIFICACAO"
            " WHERE D.ID_DIA = ?",
            {dia});
    return textOrNull(joinRows(rows, QStringLiteral(", ")));
}

Value especieGadoRecebimento(sqlite3 *h, const Args &a)
{
    // A null second argument lists the species of every item for that ID_RECEBIMENTO_GADO.
    // Otherwise only items that have a ZERVA_PEC__LOTE_ABATE_CURRAL row for that ID_LOTE_ABATE are
    // listed, in ascending DESCRICAO order and each once.
    const auto rows = run(h,
        "SELECT DISTINCT E.DESCRICAO"
        "  FROM ZERVA_PEC__ITEM_RECEBIMENTO_GADO IR"
        "  JOIN ZERVA_PEC__ESPECIE_GADO E ON E.ID_ESPECIE_GADO = IR.ID_ESPECIE_GADO"
        " WHERE IR.ID_RECEBIMENTO_GADO = ?1"
        "   AND (?2 IS NULL OR EXISTS (SELECT 1 FROM ZERVA_PEC__LOTE_ABATE_CURRAL LAC"
        "                               WHERE LAC.ID_ITEM_RECEBIMENTO_GADO = IR.ID_ITEM_RECEBIMENTO_GADO"
        "                                 AND LAC.ID_LOTE_ABATE = ?2))"
        " ORDER BY E.DESCRICAO",
        {asNumber(a[0]), asNumber(a[1])});
    return textOrNull(joinRows(rows, QStringLiteral(", ")));
}

Value concatenaAnomaliasDia(sqlite3 *h, const Args &a)
{
    const auto rows = run(h,
        "SELECT MOTIVO_DESCLASSIFICACAO FROM ZERVA_PEC__HISTORICO_ANOMALIA_DIA"
        " WHERE ID_DIA = ? ORDER BY ID_HISTORICO_ANOMALIA_DIA",
        {asNumber(a[0])});
    return textOrNull(joinRows(rows, QStringLiteral(", ")));
}

Value fecharGta(sqlite3 *h, const Args &a)
{
    const Value id = asNumber(a[0]);
    // A null FECHADO counts as 0. A missing id or row throws kGtaNaoEncontrada, and a value of 1
    // throws kGtaJaFechada. Through dispatch, either error fails the calling statement.
    const auto rows = run(h, "SELECT COALESCE(FECHADO, 0) FROM ZERVA_PEC__GTA WHERE ID_GTA = ?", {id});
    if (id.isNull() || rows.isEmpty())
        throw SqlError{QString::fromUtf8(kGtaNaoEncontrada)};
    if (asNumber(rows.first().first()).toLongLong() == 1)
        throw SqlError{QString::fromUtf8(kGtaJaFechada)};
    // Stamps the local time and the current user, and the write joins the caller's open
    // transaction.
    run(h, "UPDATE ZERVA_PEC__GTA SET FECHADO = 1,"
           " DATA_FECHAMENTO = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'),"
           " USUARIO_FECHAMENTO = ? WHERE ID_GTA = ?",
        {Value(currentUser(h)), id});
    return {};
}

Value reabrirGta(sqlite3 *h, const Args &a)
{
    const Value id = asNumber(a[0]);
    // Only a row whose FECHADO is exactly 1 can be reopened; 0, null or any other value throws
    // kGtaNaoFechada. Reopening also clears both stamp columns.
    const auto rows = run(h, "SELECT COALESCE(FECHADO, 0) FROM ZERVA_PEC__GTA WHERE ID_GTA = ?", {id});
    if (id.isNull() || rows.isEmpty())
        throw SqlError{QString::fromUtf8(kGtaNaoEncontrada)};
    if (asNumber(rows.first().first()).toLongLong() != 1)
        throw SqlError{QString::fromUtf8(kGtaNaoFechada)};
    run(h, "UPDATE ZERVA_PEC__GTA SET FECHADO = 0, DATA_FECHAMENTO = NULL, USUARIO_FECHAMENTO = NULL"
           " WHERE ID_GTA = ?",
        {id});
    return {};
}

Value gravaInconsistencia(sqlite3 *h, const Args &)
{
    // Copies the current user's pending rows into ZERVA_FIS__INCONSISTENCIA_CONTABILIZACAO. The
    // pending rows stay in place until ZERA_INCONSISTENCIA deletes them.
    run(h, "INSERT INTO ZERVA_FIS__INCONSISTENCIA_CONTABILIZACAO"
           " (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)"
           " SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO"
           "   FROM ZERVA_FIS__INCONSISTENCIA_CONTABIL_PENDENTE WHERE USUARIO = ?",
        {Value(currentUser(h))});
    return {};
}

Value zeraInconsistencia(sqlite3 *h, const Args &)
{
    // Deletes only the current user's pending rows.
    run(h, "DELETE FROM ZERVA_FIS__INCONSISTENCIA_CONTABIL_PENDENTE WHERE USUARIO = ?", {Value(currentUser(h))});
    return {};
}

using data::RoutineResult;

// One routine: its dotted name, its fixed argument count, the C++ body, and the result kind
// registered with the data layer.
struct RoutineDef {
    const char *oracleName;   // SCHEMA.[PACKAGE.]ROUTINE
    int argc;
    Routine fn;
    RoutineResult result;     // procedures: Unknown (they give null)
};

const std::vector<RoutineDef> &routines()
{
    // Static, so each entry keeps one address for the whole process. dispatch finds its entry
    // through the user-data pointer handed over at registration.
    static const std::vector<RoutineDef> list = {
        {"ZERVA.PKG_ZERVA.SET_EMPRESA", 1, setEmpresa, RoutineResult::Unknown},
        {"ZERVA.PKG_ZERVA.GET_EMPRESA", 0, getEmpresa, RoutineResult::Number},
        {"ZERVA.PKG_ZERVA.SET_TELA", 1, setTela, RoutineResult::Unknown},
        {"ZERVA.PKG_ZERVA.GET_TELA", 0, getTela, RoutineResult::Number},
        {"ZERVA.PKG_ZERVA.GET_NO_INSERT", 0, getNoInsert, RoutineResult::Number},
        {"ZERVA.PKG_ZERVA.GET_NO_UPDATE", 0, getNoUpdate, RoutineResult::Number},
        {"ZERVA.PKG_ZERVA.GET_NO_DELETE", 0, getNoDelete, RoutineResult::Number},
        {"ZERVA.SET_NLS_PARAMETERS", 0, setNlsParameters, RoutineResult::Unknown},
        {"ZERVA.PERMISSAO_EMPRESA", 1, permissaoEmpresa, RoutineResult::Number},
        {"ZERVA.PKG_ERRO.MENSAGEM_ERRO", 1, mensagemErro, RoutineResult::Text},
        {"ZERVA_PEC.PKG_GTA.CONCATENA_SEQUENCIA_LOTE", 1, concatenaSequenciaLote, RoutineResult::Text},
        {"ZERVA_PEC.PKG_GTA.CONCATENA_MOTIVOS_DESCLAS", 1, concatenaMotivosDesclas, RoutineResult::Text},
        {"ZERVA_PEC.PKG_ITEM_RECEBIMENTO_GADO.ESPECIE_GADO_RECEBIMENTO", 2, especieGadoRecebimento, RoutineResult::Text},
        {"ZERVA_PEC.PKG_HISTORICO_ANOMALIA_DIA.CONCATENA_ANOMALIAS_DIA", 1, concatenaAnomaliasDia, RoutineResult::Text},
        {"ZERVA_PEC.PKG_GTA.FECHAR_GTA", 1, fecharGta, RoutineResult::Unknown},
        {"ZERVA_PEC.PKG_GTA.REABRIR_GTA", 1, reabrirGta, RoutineResult::Unknown},
        {"ZERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", 0, gravaInconsistencia, RoutineResult::Unknown},
        {"ZERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", 0, zeraInconsistencia, RoutineResult::Unknown},
    };
    return list;
}

void setResult(sqlite3_context *ctx, const Value &v)
{
    // Mirrors bind for the function's return value. Null or invalid gives SQL NULL, and text and
    // blob bytes are copied by SQLite.
    if (v.isNull() || !v.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        sqlite3_result_int64(ctx, v.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_result_double(ctx, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray b = v.toString().toUtf8();
        sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    }
}

void dispatch(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // The pointer is the static RoutineDef passed at registration.
    const auto *def = static_cast<const RoutineDef *>(sqlite3_user_data(ctx));
    Args args;
    args.reserve(argc);
    for (int i = 0; i < argc; ++i)
        args.push_back(fromSqlite(argv[i]));
    // A thrown SqlError or std::exception becomes the SQL error of the calling statement, carrying
    // its message.
    try {
        setResult(ctx, def->fn(sqlite3_context_db_handle(ctx), args));
    } catch (const SqlError &e) {
        const QByteArray msg = e.message.toUtf8();
        sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// SCHEMA.PACKAGE.ROUTINE -> SCHEMA__PACKAGE__ROUTINE
QByteArray sqliteName(const char *oracleName)
{
    // Every dot becomes two underscores: ZERVA_PEC.PKG_GTA.FECHAR_GTA gives
    // ZERVA_PEC__PKG_GTA__FECHAR_GTA.
    return QByteArray(oracleName).replace('.', "__");
}

} // namespace

const QStringList &routineNames()
{
    // Built once, in the order of routines().
    static const QStringList names = [] {
        QStringList l;
        for (const auto &r : routines())
            l << QString::fromLatin1(r.oracleName);
        return l;
    }();
    return names;
}

void registerSqliteRoutines(sqlite3 *handle)
{
    // Creates the state table at preparation, before any routine runs on this connection.
    ensureStateTable(handle);
    // Key lists are the session's own, as on Oracle: a TEMP table of the same name hides the
    // file's table from this connection's statements.
    sqlite3_exec(handle,
                 "CREATE TEMP TABLE IF NOT EXISTS ZERVA__CLAUSULA_IN ("
                 " CHAVE NUMERIC NOT NULL, NUMERO NUMERIC, DATA DATE, CARACTER VARCHAR(4000));"
                 "CREATE INDEX IF NOT EXISTS temp.ZERVA__CLAUSULA_IN__TIX1 ON ZERVA__CLAUSULA_IN (CHAVE, NUMERO);",
                 nullptr, nullptr, nullptr);
    // Each routine is registered under its sqliteName with its fixed argc, and its static
    // RoutineDef is passed as user data for dispatch.
    for (const auto &r : routines()) {
        // Not deterministic: they read tables and the session's state.
        data::createSqliteFunction(handle, sqliteName(r.oracleName).constData(), r.argc, SQLITE_UTF8,
                                   const_cast<RoutineDef *>(&r), dispatch, nullptr, nullptr, nullptr);
    }
}

void registerSqliteRoutines(const QSqlDatabase &db)
{
    // Only a driver whose native handle is a sqlite3* gets the routines; other drivers, no driver
    // or a null handle are skipped.
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        if (sqlite3 *h = *static_cast<sqlite3 *const *>(v.constData()))
            registerSqliteRoutines(h);
}

const QStringList &schemaNames()
{
    // The schemas that registerSchemas passes to the data layer.
    static const QStringList names{
        QStringLiteral("ZERVA"), QStringLiteral("ZERVA_FIS"), QStringLiteral("ZERVA_PEC"),
        QStringLiteral("ZERVA_PCP"), QStringLiteral("ZERVA_VEN"), QStringLiteral("ZERVA_FIN"),
        QStringLiteral("ZERVA_MAT")};
    return names;
}

void registerSchemas()
{
    for (const QString &schema : schemaNames())
        data::registerSchema(schema);
}

void installRoutines()
{
    // call_once means schemas, routine names and the preparer are registered once per process, and
    // later calls do nothing.
    static std::once_flag once;
    std::call_once(once, [] {
        registerSchemas();
        for (const auto &r : routines())
            data::registerRoutine(QString::fromLatin1(r.oracleName), r.result);
        // When the data layer calls this preparer, only SQLite connections get the temp tables and
        // functions.
        data::addConnectionPreparer([](QSqlDatabase &db, data::Dialect dialect) {
            if (dialect == data::Dialect::SQLite)
                registerSqliteRoutines(db);
        });
    });
}

} // namespace zerva::suite
