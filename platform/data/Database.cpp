#include "Database.h"

#include <cmath>
#include <utility>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>
#include "EngineSetup.h"
#include "SqliteFunctions.h"
#include "SqlTranslator.h"

namespace zerva::data {

namespace {

std::vector<Database *> &registry()
{
    static std::vector<Database *> list;
    return list;
}

// Value of a parameter by its upper-case name; callers may have used any case.
QVariant lookupParam(const Params &params, const QString &name)
{
    auto it = params.constFind(name);
    if (it != params.constEnd())
        return it.value();
    for (auto i = params.constBegin(); i != params.constEnd(); ++i)
        if (i.key().compare(name, Qt::CaseInsensitive) == 0)
            return i.value();
    return {};
}

// True when the engine text holds nothing but blanks, comments and semicolons: such a
// statement (an update object's placeholder comment) has nothing to run.
bool isEmptyStatement(const QString &sql)
{
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace() || c == QLatin1Char(';')) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            if (end < 0)
                return false;
            i = end + 2;
        } else {
            return false;
        }
    }
    return true;
}


// Column kind and type from a declared SQLite type (affinity rules, plus DATE/TIMESTAMP).
void sqliteDeclared(const QString &decl, ColumnKind &kind, FieldType &type)
{
    const QString d = decl.toUpper();
    if (d.contains(QLatin1String("DATE")) || d.contains(QLatin1String("TIME"))) {
        kind = ColumnKind::DateTime; type = FieldType::DateTime;
    } else if (d.contains(QLatin1String("INT"))) {
        kind = ColumnKind::Number; type = FieldType::Integer;
    } else if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("CLOB"))
               || d.contains(QLatin1String("TEXT"))) {
        kind = ColumnKind::Text; type = FieldType::String;
    } else if (d.contains(QLatin1String("BLOB"))) {
        kind = ColumnKind::Other; type = FieldType::Blob;
    } else if (d.contains(QLatin1String("BOOL"))) {
        kind = ColumnKind::Number; type = FieldType::Boolean;
    } else {   // NUMBER, NUMERIC, DECIMAL, REAL, FLOAT, DOUBLE...
        kind = ColumnKind::Number; type = FieldType::Float;
    }
}

void fromMetaType(int id, ColumnKind &kind, FieldType &type)
{
    switch (id) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
        kind = ColumnKind::Number; type = FieldType::Integer; break;
    case QMetaType::Double: case QMetaType::Float:
        kind = ColumnKind::Number; type = FieldType::Float; break;
    case QMetaType::QDate: case QMetaType::QDateTime:
        kind = ColumnKind::DateTime; type = FieldType::DateTime; break;
    case QMetaType::Bool:
        kind = ColumnKind::Other; type = FieldType::Boolean; break;
    case QMetaType::QByteArray:
        kind = ColumnKind::Other; type = FieldType::Blob; break;
    case QMetaType::QString:
        kind = ColumnKind::Text; type = FieldType::String; break;
    default:
        kind = ColumnKind::Other; type = FieldType::Unknown; break;
    }
}

inline int digit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9' ? c.unicode() - '0' : -1; }

QVariant wholeOrDouble(double d)
{
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
        return QVariant(qint64(d));
    return QVariant(d);
}

QVariant parseNumberText(const QString &s)
{
    if (s.isEmpty())
        return {};
    bool ok = false;
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')) && !s.contains(QLatin1Char('E'))) {
        const qint64 v = s.toLongLong(&ok);
        if (ok)
            return QVariant(v);
    }
    const double d = s.toDouble(&ok);
    if (ok)
        return wholeOrDouble(d);
    return QVariant(s);
}

[[noreturn]] void sqlFail(const QSqlError &error, const QString &sql)
{
    throw EDatabaseError(cleanEngineMessage(error), sql);
}

} // namespace

sqlite3_stmt *sqliteStatement(const QSqlQuery &q)
{
    const QSqlResult *r = q.result();
    if (!r)
        return nullptr;
    const QVariant h = r->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
        return *static_cast<sqlite3_stmt *const *>(h.constData());
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Values

QDateTime parseDateTimeText(const QString &text)
{
    // 'YYYY-MM-DD', optionally followed by ' HH:MM:SS' (or 'T'); anything else is no date.
    const int n = int(text.size());
    if (n != 10 && n != 19)
        return {};
    const QChar *c = text.constData();
    int v[6] = {0, 0, 0, 0, 0, 0};
    auto num = [&](int from, int len, int &out) {
        int r = 0;
        for (int i = from; i < from + len; ++i) {
            const int d = digit(c[i]);
            if (d < 0)
                return false;
            r = r * 10 + d;
        }
        out = r;
        return true;
    };
    if (!num(0, 4, v[0]) || c[4] != QLatin1Char('-') || !num(5, 2, v[1]) || c[7] != QLatin1Char('-')
        || !num(8, 2, v[2]))
        return {};
    if (n == 19) {
        if ((c[10] != QLatin1Char(' ') && c[10] != QLatin1Char('T')) || !num(11, 2, v[3])
            || c[13] != QLatin1Char(':') || !num(14, 2, v[4]) || c[16] != QLatin1Char(':')
            || !num(17, 2, v[5]))
            return {};
    }
    const QDate date(v[0], v[1], v[2]);
    const QTime time(v[3], v[4], v[5]);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

QString dateTimeText(const QDateTime &dt)
{
    // Built by hand: this runs for every date bound, thousands of times in an apply.
    const QDate d = dt.date();
    const QTime t = dt.time();
    char16_t buf[19];
    auto put = [&buf](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i) {
            buf[at + i] = char16_t(u'0' + value % 10);
            value /= 10;
        }
    };
    const int year = d.year();
    put(0, year < 0 ? 0 : year, 4);
    buf[4] = u'-';
    put(5, d.month(), 2);
    buf[7] = u'-';
    put(8, d.day(), 2);
    buf[10] = u' ';
    put(11, t.hour(), 2);
    buf[13] = u':';
    put(14, t.minute(), 2);
    buf[16] = u':';
    put(17, t.second(), 2);
    return QString(reinterpret_cast<const QChar *>(buf), 19);
}

QVariant packDateTimeText(const QVariant &raw)
{
    // 'YYYY-MM-DD HH:MM:SS' as the number YYYYMMDDHHMMSS: held inside the QVariant, so a
    // dataset keeps no text per date. Anything else stays as it is.
    if (raw.typeId() != QMetaType::QString)
        return raw;
    const QString &s = *static_cast<const QString *>(raw.constData());
    if (s.size() != 19)
        return raw;
    quint64 packed = 0;
    static const int digitsAt[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
    for (int at : digitsAt) {
        const int d = digit(s.at(at));
        if (d < 0)
            return raw;
        packed = packed * 10 + quint64(d);
    }
    if (s.at(4) != QLatin1Char('-') || s.at(7) != QLatin1Char('-') || s.at(10) != QLatin1Char(' ')
        || s.at(13) != QLatin1Char(':') || s.at(16) != QLatin1Char(':'))
        return raw;
    return QVariant(packed);
}

bool packDateTimeText(const char *text, size_t length, quint64 &packed)
{
    if (length != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':'
        || text[16] != ':')
        return false;
    static const int digitsAt[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
    quint64 value = 0;
    for (int at : digitsAt) {
        const char c = text[at];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + quint64(c - '0');
    }
    packed = value;
    return true;
}

QVariant unpackDateTime(quint64 packed)
{
    const int sec = int(packed % 100); packed /= 100;
    const int min = int(packed % 100); packed /= 100;
    const int hour = int(packed % 100); packed /= 100;
    const int day = int(packed % 100); packed /= 100;
    const int month = int(packed % 100); packed /= 100;
    const QDateTime dt(QDate(int(packed), month, day), QTime(hour, min, sec));
    return dt.isValid() ? QVariant(dt) : QVariant();
}

QVariant normalizeValue(const QVariant &raw, ColumnKind kind)
{
    if (raw.isNull())
        return {};
    const int id = raw.typeId();
    switch (kind) {
    case ColumnKind::Text:
        if (id == QMetaType::QString && static_cast<const QString *>(raw.constData())->isEmpty())
            return {};
        return raw;
    case ColumnKind::Number:
        switch (id) {
        case QMetaType::Double: return wholeOrDouble(raw.toDouble());
        case QMetaType::QString: return parseNumberText(*static_cast<const QString *>(raw.constData()));
        case QMetaType::Int: return QVariant(qint64(raw.toInt()));
        default: return raw;
        }
    case ColumnKind::DateTime:
        switch (id) {
        case QMetaType::QString: {
            const QString &s = *static_cast<const QString *>(raw.constData());
            if (s.isEmpty())
                return {};
            const QDateTime dt = parseDateTimeText(s);
            return dt.isValid() ? QVariant(dt) : raw;
        }
        case QMetaType::ULongLong:
            return unpackDateTime(raw.toULongLong());
        case QMetaType::QDate:
            return QVariant(QDateTime(raw.toDate(), QTime(0, 0)));
        case QMetaType::QDateTime: {
            // The server's wall-clock time is the value: keep date and time, in local time.
            const QDateTime dt = raw.toDateTime();
            if (dt.timeSpec() == Qt::LocalTime)
                return raw;
            return QVariant(QDateTime(dt.date(), dt.time()));
        }
        default:
            return raw;
        }
    case ColumnKind::Computed:
        switch (id) {
        case QMetaType::QString: {
            const QString &s = *static_cast<const QString *>(raw.constData());
            if (s.isEmpty())
                return {};
            if (s.size() == 19) {
                const QDateTime dt = parseDateTimeText(s);
                if (dt.isValid())
                    return QVariant(dt);
            }
            return raw;
        }
        case QMetaType::Double: return wholeOrDouble(raw.toDouble());
        default: return raw;
        }
    case ColumnKind::Other:
        return raw;
    }
    return raw;
}

QVariant bindValue(const QVariant &value, Dialect dialect)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QString:
        if (static_cast<const QString *>(value.constData())->isEmpty())
            return {};
        return value;
    case QMetaType::QDate:
        if (dialect == Dialect::Oracle)
            return value;
        return dateTimeText(QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::QDateTime: {
        if (dialect == Dialect::Oracle)
            return value;
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid())
            return {};
        return dateTimeText(dt);
    }
    case QMetaType::Bool:
        return QVariant(value.toBool() ? 1 : 0);
    default:
        return value;
    }
}

QStringList quotedIdentifiers(const QString &sql)
{
    QStringList out;
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) {
            ++i;
            while (i < n) {
                if (sql.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < n && sql.at(i + 1) == QLatin1Char('\'')) { i += 2; continue; }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('"')) {
            QString name;
            ++i;
            while (i < n) {
                if (sql.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && sql.at(i + 1) == QLatin1Char('"')) { name += QLatin1Char('"'); i += 2; continue; }
                    break;
                }
                name += sql.at(i++);
            }
            ++i;
            if (!out.contains(name))
                out << name;
        } else {
            ++i;
        }
    }
    return out;
}

QString oracleColumnName(const QString &engineName, const QStringList &quoted)
{
    if (!quoted.isEmpty() && quoted.contains(engineName))
        return engineName;
    return engineName.toUpper();
}

ResultShape ResultShape::describe(const QSqlQuery &q, Dialect dialect, const QString &oracleSql)
{
    ResultShape shape;
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    const QStringList quoted = quotedIdentifiers(oracleSql);
    sqlite3_stmt *stmt = dialect == Dialect::SQLite ? sqliteStatement(q) : nullptr;
    shape.names.reserve(n);
    shape.kinds.resize(size_t(n));
    shape.types.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const QSqlField f = rec.field(i);
        shape.names << oracleColumnName(f.name(), quoted);
        ColumnKind kind;
        FieldType type;
        fromMetaType(f.metaType().id(), kind, type);
        if (dialect == Dialect::SQLite) {
            const char *decl = stmt ? sqlite3_column_decltype(stmt, i) : nullptr;
            if (decl && *decl) {
                sqliteDeclared(QString::fromUtf8(decl), kind, type);
            } else if (type == FieldType::String || type == FieldType::Unknown) {
                // An expression: its first row's type says little; a text in the date form
                // is a date (what the translated date functions return).
                kind = ColumnKind::Computed;
                if (type == FieldType::Unknown)
                    type = FieldType::String;
            } else if (kind == ColumnKind::Number) {
                kind = ColumnKind::Computed;
            }
        }
        shape.kinds[size_t(i)] = kind;
        shape.types[size_t(i)] = type;
    }
    return shape;
}

// ---------------------------------------------------------------------------------------
// Errors and connections

QString cleanEngineMessage(const QSqlError &error)
{
    QString text = error.databaseText();
    if (text.trimmed().isEmpty())
        text = error.driverText();
    // PostgreSQL: severity prefix, then the message, then DETAIL/HINT/CONTEXT lines.
    static const char *const severities[] = {"ERROR:  ", "FATAL:  ", "PANIC:  "};
    for (const char *s : severities)
        if (text.startsWith(QLatin1String(s))) {
            text = text.mid(int(qstrlen(s)));
            break;
        }
    static const char *const tails[] = {"\nDETAIL:  ", "\nHINT:  ", "\nCONTEXT:  ", "\nQUERY:  ",
                                        "\nWHERE:  ", "\nLINE ", "\nSTATEMENT:  "};
    int cut = int(text.size());
    for (const char *t : tails) {
        const int at = int(text.indexOf(QLatin1String(t)));
        if (at >= 0 && at < cut)
            cut = at;
    }
    text.truncate(cut);
    // The driver appends the SQLSTATE in parentheses.
    static const QRegularExpression code(QStringLiteral("\\s*\\([0-9A-Z]{5}\\)\\s*$"));
    text.remove(code);
    // A driver's own decoration, when nothing better came from the engine.
    static const QRegularExpression decoration(QStringLiteral("^Q[A-Z0-9]+: "));
    text.remove(decoration);
    return text.trimmed();
}

namespace {

// libpq key=value pairs; values may be single-quoted with backslash escapes.
QList<QPair<QString, QString>> parseConninfo(const QString &conninfo)
{
    QList<QPair<QString, QString>> out;
    const int n = int(conninfo.size());
    int i = 0;
    auto skipSpace = [&] { while (i < n && conninfo.at(i).isSpace()) ++i; };
    while (true) {
        skipSpace();
        if (i >= n)
            break;
        QString key;
        while (i < n && conninfo.at(i) != QLatin1Char('=') && !conninfo.at(i).isSpace())
            key += conninfo.at(i++);
        skipSpace();
        if (i >= n || conninfo.at(i) != QLatin1Char('='))
            throw EDatabaseError(QStringLiteral("missing \"=\" after \"%1\" in connection info string").arg(key));
        ++i;
        skipSpace();
        QString value;
        if (i < n && conninfo.at(i) == QLatin1Char('\'')) {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = conninfo.at(i++);
                if (c == QLatin1Char('\\') && i < n) { value += conninfo.at(i++); continue; }
                if (c == QLatin1Char('\'')) { closed = true; break; }
                value += c;
            }
            if (!closed)
                throw EDatabaseError(QStringLiteral("unterminated quoted string in connection info string"));
        } else {
            while (i < n && !conninfo.at(i).isSpace()) {
                const QChar c = conninfo.at(i++);
                if (c == QLatin1Char('\\') && i < n) { value += conninfo.at(i++); continue; }
                value += c;
            }
        }
        out.append({key.toLower(), value});
    }
    return out;
}

} // namespace

QString conninfoWithDatabase(const QString &conninfo, const QString &dbname)
{
    QStringList parts;
    for (const QString &p : conninfo.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (!p.startsWith(QLatin1String("dbname=")))
            parts << p;
    parts << QStringLiteral("dbname=") + dbname;
    return parts.join(QLatin1Char(' '));
}

QSqlDatabase openQtConnection(const QString &url, const QString &qtConnectionName)
{
    const int colon = int(url.indexOf(QLatin1Char(':')));
    if (colon <= 0)
        throw EDatabaseError(QStringLiteral("Invalid database URL \"%1\"").arg(url));
    const QString scheme = url.left(colon).toLower();
    const QString rest = url.mid(colon + 1);
    QString driver;
    if (scheme == QLatin1String("sqlite") || scheme == QLatin1String("qsqlite"))
        driver = QStringLiteral("QSQLITE");
    else if (scheme == QLatin1String("postgresql") || scheme == QLatin1String("postgres")
             || scheme == QLatin1String("qpsql"))
        driver = QStringLiteral("QPSQL");
    else if (QSqlDatabase::isDriverAvailable(scheme.toUpper()))
        driver = scheme.toUpper();
    else
        throw EDatabaseError(QStringLiteral("Unknown database kind \"%1\"").arg(url.left(colon)));

    QList<QPair<QString, QString>> pairs;
    if (driver != QLatin1String("QSQLITE"))
        pairs = parseConninfo(rest);   // may throw before a connection is registered

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, qtConnectionName);
        if (driver == QLatin1String("QSQLITE")) {
            db.setDatabaseName(rest);
        } else {
            QStringList options;
            for (const auto &[key, value] : pairs) {
                if (key == QLatin1String("host") || key == QLatin1String("hostaddr"))
                    db.setHostName(value);
                else if (key == QLatin1String("port"))
                    db.setPort(value.toInt());
                else if (key == QLatin1String("dbname"))
                    db.setDatabaseName(value);
                else if (key == QLatin1String("user"))
                    db.setUserName(value);
                else if (key == QLatin1String("password"))
                    db.setPassword(value);
                else
                    options << key + QLatin1Char('=') + value;
            }
            if (!options.isEmpty())
                db.setConnectOptions(options.join(QLatin1Char(';')));
        }
        if (db.open())
            return db;
        const QString message = cleanEngineMessage(db.lastError());
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(qtConnectionName);
        throw EDatabaseError(message);
    }
}

// ---------------------------------------------------------------------------------------
// Database

Database::Database(QString name) : m_name(std::move(name))
{
    registry().push_back(this);
}

Database::~Database()
{
    auto &list = registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (m_ownsConnection || m_heldSqlite) {
        try { detach(); } catch (...) {}
    }
}

Database *Database::find(const QString &name)
{
    const auto &list = registry();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return *it;
    return nullptr;
}

bool Database::isRegistered(const Database *db)
{
    const auto &list = registry();
    return std::find(list.begin(), list.end(), db) != list.end();
}

QString Database::paramValue(const QString &name) const
{
    for (const QString &line : m_params) {
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (eq >= 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

void Database::attach(const QString &qtConnectionName)
{
    if (!QSqlDatabase::contains(qtConnectionName))
        throw EDatabaseError(QStringLiteral("No open database connection named \"%1\"").arg(qtConnectionName));
    QSqlDatabase db = QSqlDatabase::database(qtConnectionName, false);
    if (!db.isOpen())
        throw EDatabaseError(QStringLiteral("The database connection \"%1\" is not open").arg(qtConnectionName));
    if (m_ownsConnection && m_qtName != qtConnectionName)
        detach();
    letGoOfSqliteFunctions();   // of the connection attached so far
    m_qtName = qtConnectionName;
    m_dialect = dialectForDriver(db.driverName());
    m_inTransaction = false;
    m_implicitTx = false;
    if (m_dialect == Dialect::SQLite)
        if ((m_heldSqlite = sqliteHandle(db)))
            holdSqliteFunctions(m_heldSqlite);
    try {
        prepareConnection(db, m_dialect);
    } catch (...) {
        letGoOfSqliteFunctions();
        m_qtName.clear();
        throw;
    }
}

void Database::letGoOfSqliteFunctions()
{
    // Only while the connection is still the one whose functions were held: a connection
    // its owner closed meanwhile has taken them with it.
    sqlite3 *held = std::exchange(m_heldSqlite, nullptr);
    if (!held)
        return;
    if (!m_qtName.isEmpty() && sqliteHandle(QSqlDatabase::database(m_qtName, false)) == held)
        releaseSqliteFunctions(held);
    else
        forgetSqliteFunctions(held);
}

void Database::open(const QString &url)
{
    static int counter = 0;
    const QString qtName = QStringLiteral("zerva_%1_%2").arg(m_name).arg(++counter);
    detach();
    openQtConnection(url, qtName);
    m_ownsConnection = true;
    try {
        attach(qtName);
        m_ownsConnection = true;
        if (afterConnect)
            afterConnect(*this);
    } catch (...) {
        m_qtName = qtName;
        detach();
        throw;
    }
}

void Database::detach()
{
    if (m_qtName.isEmpty())
        return;
    letGoOfSqliteFunctions();
    const QString name = m_qtName;
    m_qtName.clear();
    m_inTransaction = false;
    m_implicitTx = false;
    if (m_ownsConnection) {
        m_ownsConnection = false;
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

bool Database::connected() const
{
    if (m_qtName.isEmpty())
        return false;
    return QSqlDatabase::database(m_qtName, false).isOpen();
}

QSqlDatabase Database::qt() const
{
    return QSqlDatabase::database(m_qtName, false);
}

void Database::requireConnected() const
{
    if (m_qtName.isEmpty())
        throw EDatabaseError(QStringLiteral("Database %1 is not connected").arg(m_name));
}

void Database::fail(const QSqlError &error, const QString &sql) const
{
    sqlFail(error, sql);
}

void Database::execRaw(const QString &engineSql)
{
    QSqlQuery q(qt());
    if (!q.exec(engineSql))
        sqlFail(q.lastError(), engineSql);
}

void Database::beginRaw()
{
    requireConnected();
    switch (m_dialect) {
    case Dialect::SQLite:
        // Take the write lock at once: a deferred transaction that later needs to write
        // can fail with "database is locked" instead of waiting its turn.
        execRaw(QStringLiteral("BEGIN IMMEDIATE"));
        break;
    case Dialect::PostgreSQL:
        execRaw(QStringLiteral("BEGIN"));
        break;
    case Dialect::Oracle: {
        QSqlDatabase db = qt();
        if (!db.transaction())
            sqlFail(db.lastError(), QStringLiteral("BEGIN"));
        break;
    }
    }
    ++m_txGeneration;
}

void Database::commitRaw()
{
    endTransactionRaw(true);
}

void Database::rollbackRaw()
{
    endTransactionRaw(false);
}

// Ends the engine's transaction: through the driver on Oracle, as a statement elsewhere
// (the engines' own BEGIN is issued as a statement too, so the driver never saw one).
void Database::endTransactionRaw(bool commit)
{
    const QString statement = commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK");
    if (m_dialect == Dialect::Oracle) {
        QSqlDatabase db = qt();
        if (!(commit ? db.commit() : db.rollback()))
            sqlFail(db.lastError(), statement);
    } else {
        execRaw(statement);
    }
    ++m_txGeneration;
}

void Database::rollbackQuietly()
{
    try { rollbackRaw(); } catch (...) {}
}

void Database::startTransaction()
{
    requireConnected();
    if (m_inTransaction || m_implicitTx)
        throw EDatabaseError(QStringLiteral("A transaction is already active on %1").arg(m_name));
    beginRaw();
    m_inTransaction = true;
}

void Database::commit()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    try {
        commitRaw();
    } catch (...) {
        // A failed commit leaves nothing half done: the transaction is gone either way.
        rollbackQuietly();
        throw;
    }
}

void Database::rollback()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    rollbackRaw();
}

void Database::commitStep()
{
    if (!(m_inTransaction || m_implicitTx))
        return;   // auto-commit already did it
    commitRaw();
    beginRaw();   // as in Oracle, the session goes on in a new transaction
}

void Database::rollbackStep()
{
    if (!(m_inTransaction || m_implicitTx))
        return;
    rollbackRaw();
    beginRaw();
}

void Database::runAtomically(const std::function<void()> &fn)
{
    requireConnected();
    if (m_dialect == Dialect::Oracle) {
        fn();   // the server keeps a failed statement from leaving half its work
        return;
    }
    if (!(m_inTransaction || m_implicitTx)) {
        beginRaw();
        m_implicitTx = true;
        try {
            fn();
        } catch (...) {
            m_implicitTx = false;
            rollbackQuietly();
            throw;
        }
        m_implicitTx = false;
        try {
            commitRaw();
        } catch (...) {
            rollbackQuietly();
            throw;
        }
        return;
    }
    const QString sp = QStringLiteral("zerva_sp%1").arg(m_savepointDepth);
    const quint64 generation = m_txGeneration;
    execRaw(QStringLiteral("SAVEPOINT ") + sp);
    ++m_savepointDepth;
    try {
        fn();
    } catch (...) {
        --m_savepointDepth;
        if (generation == m_txGeneration) {   // a COMMIT step has not ended it
            try {
                execRaw(QStringLiteral("ROLLBACK TO SAVEPOINT ") + sp);
                execRaw(QStringLiteral("RELEASE SAVEPOINT ") + sp);
            } catch (...) {}
        }
        throw;
    }
    --m_savepointDepth;
    if (generation == m_txGeneration)
        execRaw(QStringLiteral("RELEASE SAVEPOINT ") + sp);
}

namespace {
int execStep(QSqlQuery &q, const EngineStatement &st, const Params &params, Dialect dialect,
             const QString &oracleSql)
{
    q.setForwardOnly(true);
    if (st.occurrences.isEmpty()) {
        // Plain text: also what the engine cannot prepare (DDL on PostgreSQL).
        if (!q.exec(st.sql))
            sqlFail(q.lastError(), oracleSql);
    } else {
        if (!q.prepare(st.sql))
            sqlFail(q.lastError(), oracleSql);
        for (const QString &name : st.occurrences)
            q.addBindValue(bindValue(lookupParam(params, name), dialect));
        if (!q.exec())
            sqlFail(q.lastError(), oracleSql);
    }
    return q.numRowsAffected();
}
} // namespace

int Database::runTranslation(const Translation &tr, const Params &params, const QString &oracleSql,
                             const CursorReader *read)
{
    requireConnected();
    const QSqlDatabase db = qt();
    int affected = 0;
    // The statements outlive the guard below: PostgreSQL cannot free a prepared statement
    // until a failed transaction has been rolled back to its savepoint.
    std::vector<std::unique_ptr<QSqlQuery>> done;
    int last = -1;
    for (int i = 0; i < int(tr.steps.size()); ++i)
        if (!tr.steps[i].isCommit && !tr.steps[i].isRollback && !isEmptyStatement(tr.steps[i].sql))
            last = i;
    auto body = [&] {
        for (int i = 0; i < int(tr.steps.size()); ++i) {
            const EngineStatement &st = tr.steps[i];
            if (st.isCommit) { commitStep(); continue; }
            if (st.isRollback) { rollbackStep(); continue; }
            if (isEmptyStatement(st.sql))
                continue;
            done.push_back(std::make_unique<QSqlQuery>(db));
            QSqlQuery &q = *done.back();
            affected = execStep(q, st, params, m_dialect, oracleSql);
            if (read && i == last) {
                (*read)(q);
                if (q.lastError().type() != QSqlError::NoError)
                    sqlFail(q.lastError(), oracleSql);
                q.finish();
            }
        }
    };
    // Oracle undoes a failed statement (a whole block) and keeps the transaction usable;
    // PostgreSQL would abort the transaction, and SQLite keeps a failed block's earlier steps.
    // SQLite: a statement that draws sequence values writes from inside a read; it runs in
    // a write transaction so that two connections wait for each other.
    bool sequence = false;
    for (const EngineStatement &st : tr.steps)
        sequence = sequence || st.usesSequence;
    const bool guard = tr.steps.size() > 1
                       || ((m_inTransaction || m_implicitTx) && m_dialect == Dialect::PostgreSQL)
                       || (sequence && m_dialect == Dialect::SQLite && !(m_inTransaction || m_implicitTx));
    if (guard)
        runAtomically(body);
    else
        body();
    return affected;
}

int Database::execute(const QString &oracleSql, const Params &params)
{
    requireConnected();
    const auto tr = translate(oracleSql, m_dialect);
    return runTranslation(*tr, params, oracleSql, nullptr);
}

void Database::readQuery(const QString &oracleSql, const Params &params, const CursorReader &read)
{
    requireConnected();
    const auto tr = translate(oracleSql, m_dialect);
    runTranslation(*tr, params, oracleSql, &read);
}

QVector<QVector<QVariant>> Database::select(const QString &oracleSql, const Params &params,
                                            QStringList *columns)
{
    QVector<QVector<QVariant>> rows;
    readQuery(oracleSql, params, [&](QSqlQuery &q) {
        const ResultShape shape = ResultShape::describe(q, m_dialect, oracleSql);
        const int n = shape.count();
        while (q.next()) {
            QVector<QVariant> row(n);
            for (int i = 0; i < n; ++i)
                row[i] = normalizeValue(q.value(i), shape.kinds[size_t(i)]);
            rows.append(std::move(row));
        }
        if (columns)
            *columns = shape.names;
    });
    return rows;
}

QVariant Database::selectValue(const QString &oracleSql, const Params &params)
{
    QVariant value;
    readQuery(oracleSql, params, [&](QSqlQuery &q) {
        const ResultShape shape = ResultShape::describe(q, m_dialect, oracleSql);
        if (shape.count() > 0 && q.next())
            value = normalizeValue(q.value(0), shape.kinds[0]);
    });
    return value;
}

void Database::addDataset(const void *key, std::function<void()> closer)
{
    removeDataset(key);
    m_datasets.emplace_back(key, std::move(closer));
}

void Database::removeDataset(const void *key)
{
    m_datasets.erase(std::remove_if(m_datasets.begin(), m_datasets.end(),
                                    [key](const auto &p) { return p.first == key; }),
                     m_datasets.end());
}

void Database::closeDatasets()
{
    // Closing a dataset unregisters it: work on a copy.
    const auto copy = m_datasets;
    for (const auto &entry : copy)
        entry.second();
}

// ---------------------------------------------------------------------------------------
// PreparedStatement

struct PreparedStatement::Step {
    const EngineStatement *statement = nullptr;
    std::vector<int> valueIndex;    // per placeholder: index into the values
    std::unique_ptr<QSqlQuery> query;
    bool empty = false;
};

PreparedStatement::PreparedStatement(Database &db, const QString &oracleSql)
    : m_db(db), m_oracleSql(oracleSql)
{
    db.requireConnected();
    m_translation = translate(oracleSql, db.dialect());
    for (const EngineStatement &st : m_translation->steps) {
        auto step = std::make_unique<Step>();
        step->statement = &st;
        step->empty = !st.isCommit && !st.isRollback && isEmptyStatement(st.sql);
        for (const QString &name : st.occurrences)
            step->valueIndex.push_back(int(m_translation->paramNames.indexOf(name)));
        m_steps.push_back(std::move(step));
    }
}

PreparedStatement::~PreparedStatement() = default;

const QStringList &PreparedStatement::paramNames() const
{
    return m_translation->paramNames;
}

bool PreparedStatement::isEmpty() const
{
    for (const auto &s : m_steps)
        if (!s->empty)
            return false;
    return true;
}

int PreparedStatement::execute(const QVector<QVariant> &values)
{
    int affected = 0;
    const Dialect dialect = m_db.dialect();
    for (auto &step : m_steps) {
        const EngineStatement &st = *step->statement;
        if (st.isCommit) { m_db.commitStep(); continue; }
        if (st.isRollback) { m_db.rollbackStep(); continue; }
        if (step->empty)
            continue;
        if (!step->query) {
            step->query = std::make_unique<QSqlQuery>(m_db.qt());
            step->query->setForwardOnly(true);
            if (!step->valueIndex.empty() && !step->query->prepare(st.sql))
                sqlFail(step->query->lastError(), m_oracleSql);
        }
        QSqlQuery &q = *step->query;
        bool ok;
        if (step->valueIndex.empty()) {
            ok = q.exec(st.sql);
        } else {
            for (size_t k = 0; k < step->valueIndex.size(); ++k) {
                const int idx = step->valueIndex[k];
                q.bindValue(int(k), idx >= 0 && idx < values.size() ? bindValue(values[idx], dialect)
                                                                    : QVariant());
            }
            ok = q.exec();
        }
        if (!ok)
            sqlFail(q.lastError(), m_oracleSql);
        affected = q.numRowsAffected();
    }
    return affected;
}

} // namespace zerva::data
