/*
 * Implements a dataset over one SQL text. open reads all rows through Database::readQuery into
 * PackedRows, and navigation moves a current index with bof/eof flags. Edits go to an edit buffer
 * (Edit) or straight into a new row (Insert) and are posted in one of two ways. Without cached
 * updates, post writes at once through an UpdateRunner. With cached updates, rows carry a status
 * and their values as read until applyUpdates, commitUpdates or cancelUpdates. While
 * m_disableCount is nonzero, notifications are only flagged, and enableControls later emits a full
 * set.
 */
#include "platform/data/Query.h"

#include <algorithm>
#include <cstring>
#include <QSqlError>
#include "platform/data/EngineTraits.h"
#include "platform/data/PackedRows.h"
#include "platform/data/RowCheck.h"
#include "platform/data/SqlTranslator.h"
#include "platform/data/UpdateSql.h"

namespace zerva::data {

namespace {

bool isNumber(const QVariant &v)
{
    // The types counted as numbers, which sameValue and keyMatches compare as doubles.
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Double: case QMetaType::UInt:
    case QMetaType::ULongLong: case QMetaType::Float: case QMetaType::Short: case QMetaType::Long:
        return true;
    default:
        return false;
    }
}

// Whether two values of a field are the same value: numbers as numbers, others by type.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // Null equals only null.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    // Numbers of different types compare by value, so an int 5 and a double 5.0 are the same.
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    if (a.typeId() == b.typeId())
        return a == b;
    // Values of different non-number types fall back to comparing their text.
    return a.toString() == b.toString();
}

// Locate's comparison: numbers as numbers, dates as dates, anything else as text.
bool keyMatches(const QVariant &value, const QVariant &key, LocateOptions options)
{
    const bool valueNull = value.isNull();
    // An empty text key counts as null, so locating "" finds only null values.
    const bool keyNull = key.isNull() || (key.typeId() == QMetaType::QString && key.toString().isEmpty());
    if (valueNull || keyNull)
        return valueNull && keyNull;
    const bool partial = options & int(LocateOption::PartialKey);
    // A partial key makes even numbers and dates compare as text. For example, a partial "12"
    // matches 123.
    if (isNumber(value) && !partial) {
        bool ok = true;
        // A text key is trimmed and parsed. Text that is not a number matches no row.
        const double k = isNumber(key) ? key.toDouble() : key.toString().trimmed().toDouble(&ok);
        return ok && value.toDouble() == k;
    }
    if (value.typeId() == QMetaType::QDateTime && !partial) {
        QDateTime k;
        // A date key stands for midnight of that day.
        if (key.typeId() == QMetaType::QDate)
            k = QDateTime(key.toDate(), QTime(0, 0));
        else if (key.typeId() == QMetaType::QDateTime)
            k = key.toDateTime();
        else
            k = parseDateTimeText(key.toString());
        return k.isValid() && k == value.toDateTime();
    }
    const QString v = value.toString();
    const QString k = key.toString();
    const Qt::CaseSensitivity cs = (options & int(LocateOption::CaseInsensitive)) ? Qt::CaseInsensitive
                                                                                  : Qt::CaseSensitive;
    return partial ? v.startsWith(k, cs) : v.compare(k, cs) == 0;
}

} // namespace

// Binds the update statements of one kind to the dataset's columns: ":NAME" takes the
// value of the field, ":OLD_NAME" its value as read. With a row check, a modify or delete
// first checks the stored row, and a modify or insert reads back what it stored.
class UpdateRunner {
public:
    UpdateRunner(Database &db, const UpdateSql &upd, UpdateKind kind, const Query &q,
                 const std::vector<ColumnKind> &kinds)
        : m_kind(kind), m_kinds(kinds)
    {
        // Empty SQL for this kind, or SQL that is only comments, leaves m_statement null, and run
        // then writes nothing.
        const QString sql = upd.sqlText(kind);
        if (sql.trimmed().isEmpty())
            return;
        m_statement = std::make_unique<PreparedStatement>(db, sql);
        if (m_statement->isEmpty()) {
            m_statement.reset();
            return;
        }
        // One binding per parameter, in paramNames order, which is the order execute takes its
        // values in.
        for (const QString &name : m_statement->paramNames())
            m_bindings.push_back(bindingOf(q, name));
        // Sized once and refilled on each run.
        m_values.resize(qsizetype(m_bindings.size()));
        const QString check = upd.checkSqlText(kind);
        if (!check.trimmed().isEmpty())
            m_check = std::make_unique<RowCheck>(db, check, upd.conflictMessage());
    }

    // Writes one row; returns what the row check reads back of it afterwards (fields and
    // values), empty without a check.
    Query::StoredFields run(const Query &q, const Query::RowValues *values, const Query::RowValues *oldValues)
    {
        if (!m_statement)
            return {};
        // The check runs only before a modify or delete that has values as read to compare.
        if (m_check && m_kind != UpdateKind::Insert && oldValues)
            m_check->verify(paramValues(q, values, oldValues), [&](const QString &column) -> std::optional<QVariant> {
                const Field *f = q.findField(column);
                if (!f)
                    return std::nullopt;
                return value(q, {f->index(), true}, values, oldValues);
            });
        // Values come after the check, so a failing check writes nothing.
        for (size_t i = 0; i < m_bindings.size(); ++i)
            m_values[qsizetype(i)] = value(q, m_bindings[i], values, oldValues);
        m_statement->execute(m_values);
        if (!m_check || m_kind == UpdateKind::Delete)
            return {};
        // The row is found by its values now: a key the statement changed is its key now.
        const auto row = m_check->read(paramValues(q, values, values));
        Query::StoredFields stored;
        if (row)
            for (const auto &[column, v] : *row)
                if (const Field *f = q.findField(column))
                    stored.emplace_back(f->index(), v);
        return stored;
    }

private:
    struct Binding {
        int field = -1;
        bool old = false;
    };
    // A field with exactly the parameter's name wins. OLD_X binds the read value of field X only
    // when no field is named OLD_X. An unknown name keeps field -1 and binds null.
    static Binding bindingOf(const Query &q, const QString &name)
    {
        if (Field *f = q.findField(name))
            return {f->index(), false};
        if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive))
            if (Field *old = q.findField(name.mid(4)))
                return {old->index(), true};
        return {};
    }
    QVariant value(const Query &q, const Binding &b, const Query::RowValues *values,
                   const Query::RowValues *oldValues) const
    {
        const Query::RowValues *src = b.old ? oldValues : values;
        // With no source (an insert has no old values) or an unknown field, the value is null.
        return (b.field >= 0 && src && *src) ? normalizeValue(q.valueAt(*src, b.field), m_kinds[size_t(b.field)])
                                             : QVariant();
    }
    RowCheck::ParamValue paramValues(const Query &q, const Query::RowValues *values,
                                     const Query::RowValues *oldValues) const
    {
        // Captures the row pointers, so the function is used only while run is on that row.
        return [=, this, &q](const QString &name) { return value(q, bindingOf(q, name), values, oldValues); };
    }

    UpdateKind m_kind;
    // Refers to the caller's vector, which must outlive the runner.
    const std::vector<ColumnKind> &m_kinds;
    std::unique_ptr<PreparedStatement> m_statement;
    std::unique_ptr<RowCheck> m_check;
    std::vector<Binding> m_bindings;
    QVector<QVariant> m_values;
};

Query::Query(QObject *parent) : QObject(parent) {}

Query::~Query()
{
    // The database may have gone first. It is told only while still registered.
    if (m_registeredWith && Database::isRegistered(m_registeredWith))
        m_registeredWith->removeDataset(this);
}

Database *Query::database() const
{
    // An explicitly set database wins but gives null once it is unregistered. Otherwise the
    // database is looked up by its name.
    if (m_database)
        return Database::isRegistered(m_database) ? m_database : nullptr;
    return Database::find(m_databaseName);
}

Database &Query::requireDatabase() const
{
    Database *db = database();
    if (!db)
        throw EDatabaseError(QStringLiteral("Unknown database: %1").arg(m_databaseName));
    return *db;
}

void Query::requireActive() const
{
    if (m_state == DataSetState::Inactive)
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

// ---------------------------------------------------------------------------------------
// SQL and parameters

void Query::setSql(const QStringList &lines)
{
    // New text makes the open rows meaningless, so the dataset closes first.
    close();
    m_sql = lines;
    rescanParams();
}

void Query::setSqlText(const QString &text)
{
    setSql(text.split(QLatin1Char('\n')));
}

void Query::addSql(const QString &line)
{
    close();
    m_sql << line;
    rescanParams();
}

void Query::rescanParams()
{
    // Params whose names survive the new text keep their object and bound value (matched without
    // case). Names no longer in the text are dropped. The order follows first appearance.
    const ParamScan scan = scanParams(sqlText());
    std::vector<Param> params;
    params.reserve(size_t(scan.names.size()));
    for (const QString &name : scan.names) {
        auto it = std::find_if(m_params.begin(), m_params.end(),
                               [&](const Param &p) { return p.name().compare(name, Qt::CaseInsensitive) == 0; });
        params.push_back(it != m_params.end() ? std::move(*it) : Param(name));
    }
    m_params = std::move(params);
}

Param *Query::findParam(const QString &name)
{
    for (Param &p : m_params)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

Param &Query::paramByName(const QString &name)
{
    if (Param *p = findParam(name))
        return *p;
    throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

// ---------------------------------------------------------------------------------------
// Fields

Field *Query::findField(const QString &name) const
{
    for (const auto &f : m_fields)
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field &Query::fieldByName(const QString &name) const
{
    if (Field *f = findField(name))
        return *f;
    throw EDatabaseError(QStringLiteral("%1: Field '%2' not found")
                             .arg(objectName().isEmpty() ? QStringLiteral("Query") : objectName(), name));
}

QStringList Query::fieldNames() const
{
    QStringList names;
    for (const auto &f : m_fields)
        names << f->fieldName();
    return names;
}

Field &Query::addLocalField(const QString &name, FieldType type)
{
    // Local fields widen every packed row, so they can only be added while closed.
    if (active())
        throw EDatabaseError(QStringLiteral("Cannot add a field to an open dataset"));
    if (Field *f = findField(name))
        return *f;
    // A local field takes the next index, after every existing field.
    m_fields.push_back(std::make_unique<Field>(*this, name, type, ColumnKind::Other, int(m_fields.size()), true));
    m_kinds.push_back(ColumnKind::Other);
    return *m_fields.back();
}

void Query::setSelectionFields(const QStringList &names)
{
    m_selectionFields = names;
    markSelectionFields();
}

void Query::markSelectionFields()
{
    for (const auto &f : m_fields)
        f->m_selection = m_selectionFields.contains(f->fieldName(), Qt::CaseInsensitive);
}

void Query::setupFields(const ResultShape &shape)
{
    // Fields that keep their name keep their object and settings (labels, formats, handlers).
    std::vector<std::unique_ptr<Field>> old = std::move(m_fields);
    m_fields.clear();
    std::vector<std::unique_ptr<Field>> locals;
    for (auto &f : old)
        if (f && f->isLocal())
            locals.push_back(std::move(f));
    QStringList used;
    for (int i = 0; i < shape.count(); ++i) {
        QString name = shape.names[i];
        // Repeated names get a suffix. For columns ID, ID, ID, the third tries ID_1, which is
        // taken, then ID_2, giving ID, ID_1 and ID_2.
        for (int k = 1; used.contains(name, Qt::CaseInsensitive); ++k)
            name = shape.names[i] + QLatin1Char('_') + QString::number(k);
        used << name;
        auto it = std::find_if(old.begin(), old.end(), [&](const std::unique_ptr<Field> &f) {
            return f && f->fieldName().compare(name, Qt::CaseInsensitive) == 0;
        });
        // A computed column without any value says nothing of its type: it keeps the one
        // its values gave it before (a filter that found nothing changes no type), or text.
        const bool undecided = shape.types[size_t(i)] == FieldType::Unknown && shape.kinds[size_t(i)] == ColumnKind::Computed;
        std::unique_ptr<Field> field;
        if (it != old.end()) {
            field = std::move(*it);
            if (!undecided)
                field->m_type = shape.types[size_t(i)];
            field->m_kind = shape.kinds[size_t(i)];
            field->m_index = i;
        } else {
            field = std::make_unique<Field>(*this, name, undecided ? FieldType::String : shape.types[size_t(i)],
                                            shape.kinds[size_t(i)], i, false);
        }
        field->m_size = shape.sizes.empty() ? 0 : shape.sizes[size_t(i)];
        m_fields.push_back(std::move(field));
    }
    // Local fields go after the SQL columns, matching packed rows of width n + locals, where the
    // SQL values come first.
    m_sqlFieldCount = shape.count();
    for (auto &f : locals) {
        f->m_index = int(m_fields.size());
        m_fields.push_back(std::move(f));
    }
    // m_kinds stays parallel to m_fields, indexed by field index.
    m_kinds.clear();
    for (const auto &f : m_fields)
        m_kinds.push_back(f->kind());
    markSelectionFields();
}

// ---------------------------------------------------------------------------------------
// Open and close

void Query::open()
{
    if (active())
        return;
    fire(beforeOpen);
    // beforeOpen fires before the database is resolved, so an unknown database throws after that
    // event.
    Database &db = requireDatabase();
    Params params;
    for (const Param &p : m_params)
        params.insert(p.name().toUpper(), p.boundValue());
    const QString text = sqlText();
    int locals = 0;
    for (const auto &f : m_fields)
        locals += f->isLocal() ? 1 : 0;
    ResultShape shape;
    std::vector<Row> rows;
    std::unique_ptr<PackedRows> packed;
    db.readQuery(text, params, [&](QSqlQuery &q) {
        shape = ResultShape::describe(q, db.dialect(), text);
        const int n = shape.count();
        // Local fields get slots too. They are never filled by the read, so they start null.
        packed = std::make_unique<PackedRows>(n + locals);
        const EngineTraits &engine = engineTraits(db.dialect());
        std::vector<bool> dates(size_t(n), false);   // date columns kept as text: packed into a number
        if (engine.datesAsText)
            for (int i = 0; i < n; ++i)
                dates[size_t(i)] = shape.kinds[size_t(i)] == ColumnKind::DateTime;
        auto keep = [&](const quint8 *values) {
            Row r;
            r.values = RowValues(values);
            // Ids grow in reading order. They serve as bookmarks and as the sort key that
            // cancelUpdates restores the order with.
            r.id = ++m_nextId;
            rows.push_back(std::move(r));
        };
        packAllRows(q, *packed, n, dates, keep, text, engine.readRows);
        // Computed columns take their type from the values just read.
        shape.typeComputedColumns(rows.size(), [&](size_t row, int column) {
            return packed->value(rows[row].values.packed(), column);
        });
    });

    // The dataset changes only after the whole read succeeded, so a failing read leaves it closed
    // and as it was.
    notifyReset(true);
    setupFields(shape);
    m_rows = std::move(rows);
    m_deleted.clear();
    m_stored.clear();
    m_editBuffer.reset();
    m_packed = std::move(packed);
    m_cur = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    m_modified = false;
    m_registeredWith = &db;
    // The database can close this dataset through this callback.
    db.addDataset(this, [this] { close(); });
    setState(DataSetState::Browse);
    notifyReset(false);
    notifyCurrent();
    fire(afterOpen);
    if (!isEmpty())
        fire(afterScroll);
}

void Query::close()
{
    if (!active())
        return;
    fire(beforeClose);
    notifyReset(true);
    m_rows.clear();
    m_deleted.clear();
    m_stored.clear();
    m_editBuffer.reset();
    m_packed.reset();
    m_cur = -1;
    m_bof = m_eof = true;
    m_modified = false;
    if (m_registeredWith && Database::isRegistered(m_registeredWith))
        m_registeredWith->removeDataset(this);
    m_registeredWith = nullptr;
    setState(DataSetState::Inactive);
    notifyReset(false);
    notifyCurrent();
    fire(afterClose);
}

void Query::refresh()
{
    requireActive();
    checkBrowseMode();
    // The position is kept by index, not by bookmark. With keep 7 and 5 rows after the read, the
    // cursor lands on index 4.
    const int keep = m_cur;
    // Read again with the open/close handlers quiet: this is still the same dataset.
    Event saved[5] = {std::move(beforeOpen), std::move(afterOpen), std::move(beforeClose),
                      std::move(afterClose), std::move(afterScroll)};
    auto restore = [&] {
        beforeOpen = std::move(saved[0]);
        afterOpen = std::move(saved[1]);
        beforeClose = std::move(saved[2]);
        afterClose = std::move(saved[3]);
        afterScroll = std::move(saved[4]);
    };
    beforeOpen = afterOpen = beforeClose = afterClose = afterScroll = nullptr;
    // Views get one full notification from enableControls instead of one per step of close and
    // open.
    disableControls();
    try {
        close();
        open();
    } catch (...) {
        restore();
        enableControls();
        throw;
    }
    restore();
    // open put the cursor on the first row; this moves it back near where it was.
    if (!m_rows.empty()) {
        m_cur = std::clamp(keep, 0, int(m_rows.size()) - 1);
        m_bof = m_cur == 0;
        m_eof = false;
    }
    enableControls();
    if (!isEmpty())
        fire(afterScroll);
}

// ---------------------------------------------------------------------------------------
// Navigation

void Query::scrollTo(int row)
{
    // Does no checks of its own; callers validate the row.
    fire(beforeScroll);
    m_cur = row;
    m_bof = m_eof = false;
    notifyCurrent();
    fire(afterScroll);
}

void Query::first()
{
    requireActive();
    checkBrowseMode();
    fire(beforeScroll);
    // On an empty dataset the cursor is -1, with both bof and eof set.
    m_cur = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    notifyCurrent();
    fire(afterScroll);
}

void Query::last()
{
    requireActive();
    checkBrowseMode();
    fire(beforeScroll);
    // On an empty dataset m_cur becomes -1 and both flags are set.
    m_cur = int(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.empty();
    notifyCurrent();
    fire(afterScroll);
}

void Query::next()
{
    moveBy(1);
}

void Query::prior()
{
    moveBy(-1);
}

// Returns how far the cursor moved: negative backward, and short of distance at an end. At index 3
// of 5 rows, moveBy(5) moves once to index 4, sets eof and returns 1.
int Query::moveBy(int distance)
{
    requireActive();
    checkBrowseMode();
    fire(beforeScroll);
    int moved = 0;
    const int count = int(m_rows.size());
    if (distance > 0) {
        while (moved < distance) {
            if (m_cur + 1 < count) {
                ++m_cur;
                ++moved;
                m_eof = false;
            } else {
                m_eof = true;
                break;
            }
        }
        if (moved)
            m_bof = false;
    } else if (distance < 0) {
        while (moved > distance) {
            if (m_cur > 0) {
                --m_cur;
                --moved;
                m_bof = false;
            } else {
                m_bof = true;
                break;
            }
        }
        if (moved)
            m_eof = false;
    }
    if (moved)
        notifyCurrent();
    // afterScroll fires even when nothing moved, while currentChanged is emitted only on a move.
    fire(afterScroll);
    return moved;
}

void Query::setRecNo(int recNo)
{
    requireActive();
    checkBrowseMode();
    // recNo counts from 1. Out of range, or the current row, does nothing.
    if (recNo < 1 || recNo > int(m_rows.size()) || recNo - 1 == m_cur)
        return;
    scrollTo(recNo - 1);
}

bool Query::locate(const QString &keyFields, const QVariant &keyValues, LocateOptions options)
{
    requireActive();
    checkBrowseMode();
    std::vector<int> fields;
    // Key fields are separated by ';'. An unknown name throws from fieldByName.
    for (const QString &name : keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        fields.push_back(fieldByName(name.trimmed()).index());
    if (fields.empty())
        return false;
    QVariantList keys;
    // A list is split only for more than one field. A single field compares against keyValues as
    // given.
    if (fields.size() > 1 && keyValues.typeId() == QMetaType::QVariantList)
        keys = keyValues.toList();
    else
        keys << keyValues;
    // Values beyond the field count are ignored.
    if (keys.size() < qsizetype(fields.size()))
        throw EDatabaseError(QStringLiteral("Locate: %1 values for %2 fields").arg(keys.size()).arg(fields.size()));
    const int count = int(m_rows.size());
    for (int row = 0; row < count; ++row) {
        bool all = true;
        for (size_t k = 0; k < fields.size() && all; ++k) {
            const int f = fields[k];
            all = keyMatches(normalizeValue(valueAt(m_rows[size_t(row)].values, f), m_kinds[size_t(f)]), keys[qsizetype(k)],
                            options);
        }
        if (all) {
            // Already on the matching row: no scroll events fire.
            if (row != m_cur)
                scrollTo(row);
            return true;
        }
    }
    return false;
}

Query::Bookmark Query::bookmark() const
{
    // 0 when there is no current row.
    return m_cur >= 0 ? m_rows[size_t(m_cur)].id : 0;
}

// Linear search by id. It gives -1 once the row is gone, for example deleted.
int Query::rowOfBookmark(Bookmark b) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == b)
            return int(i);
    return -1;
}

bool Query::gotoBookmark(Bookmark b)
{
    requireActive();
    checkBrowseMode();
    const int row = rowOfBookmark(b);
    if (row < 0)
        return false;
    scrollTo(row);
    return true;
}

// ---------------------------------------------------------------------------------------
// Values

QVariant Query::valueAt(const RowValues &values, int field) const
{
    // A row changed here holds its own QVariant array. A row as read is decoded from the packed
    // store.
    if (const QVariant *owned = values.owned())
        return owned[field];
    return m_packed->value(values.packed(), field);
}

std::unique_ptr<QVariant[]> Query::copyValues(const RowValues &values) const
{
    // One value per field, local fields included.
    const size_t width = m_fields.size();
    std::unique_ptr<QVariant[]> copy(new QVariant[width]);
    if (const QVariant *owned = values.owned())
        std::copy(owned, owned + width, copy.get());
    else
        for (size_t i = 0; i < width; ++i)
            copy[i] = m_packed->value(values.packed(), int(i));
    return copy;
}

const Query::RowValues *Query::currentValues() const
{
    // In Insert state there is no buffer: the new row's own values are current.
    if (m_state == DataSetState::Edit && m_editBuffer)
        return &m_editBuffer;
    if (m_cur < 0 || m_cur >= int(m_rows.size()))
        return nullptr;
    return &m_rows[size_t(m_cur)].values;
}

QVariant *Query::editableValues()
{
    // Insert writes into the new row itself, which newRow already gave an owned array.
    RowValues &values = m_state == DataSetState::Edit ? m_editBuffer : m_rows[size_t(m_cur)].values;
    if (!values.owned())   // a row as read gets an array of its own to change
        values = RowValues(copyValues(values));
    return values.owned();
}

QVariant Query::rawValue(int field) const
{
    const RowValues *v = currentValues();
    return v ? valueAt(*v, field) : QVariant();
}

QVariant Query::oldRawValue(int field) const
{
    if (m_cur < 0 || m_cur >= int(m_rows.size()))
        return {};
    const Row &row = m_rows[size_t(m_cur)];
    // A row not stored yet has no values as read.
    if (row.status == UpdateStatus::Inserted)
        return {};
    // original exists only after a cached modify. Until then, values are still the values as read.
    return valueAt(row.original ? row.original : row.values, field);
}

QVariant Query::rowValue(int row, int field) const
{
    if (row < 0 || row >= int(m_rows.size()) || field < 0 || field >= int(m_fields.size()))
        return {};
    // The row being edited shows the edit buffer, so views see unposted changes.
    const RowValues &values = (row == m_cur && m_state == DataSetState::Edit && m_editBuffer)
                                  ? m_editBuffer
                                  : m_rows[size_t(row)].values;
    return normalizeValue(valueAt(values, field), m_kinds[size_t(field)]);
}

UpdateStatus Query::rowStatus(int row) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return UpdateStatus::Unmodified;
    return m_rows[size_t(row)].status;
}

void Query::storeValue(int field, QVariant value)
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    Field &f = *m_fields[size_t(field)];
    // onValidate runs before anything is stored.
    if (f.onValidate)
        f.onValidate(f, value);
    editableValues()[field] = std::move(value);
    m_modified = true;
    notifyRecord(field);
    if (f.onChange)
        f.onChange(f);
}

// A tick goes into the row as it is kept, as read and as changed alike, so that neither a
// cancel nor a save takes it back or writes the row for it; a record being edited shows it
// too. The record's state and its changed flag stay as they were.
void Query::storeSelection(int field, QVariant value)
{
    requireActive();
    if (m_cur < 0 || m_cur >= int(m_rows.size()))
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    Field &f = *m_fields[size_t(field)];
    if (f.onValidate)
        f.onValidate(f, value);
    Row &row = m_rows[size_t(m_cur)];
    auto put = [&](RowValues &values) {
        // A row without original (never modified) is skipped.
        if (!values)
            return;
        if (!values.owned())
            values = RowValues(copyValues(values));
        values.owned()[field] = value;
    };
    put(row.values);
    put(row.original);
    if (m_state == DataSetState::Edit)
        put(m_editBuffer);
    notifyRecord(field);
    if (f.onChange)
        f.onChange(f);
}

// ---------------------------------------------------------------------------------------
// Editing

void Query::setState(DataSetState s)
{
    if (m_state == s)
        return;
    m_state = s;
    // While controls are disabled the signal waits, and enableControls emits stateChanged later.
    if (m_disableCount)
        m_missedNotification = true;
    else
        emit stateChanged();
}

void Query::checkBrowseMode()
{
    requireActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert) {
        // Leaving Edit or Insert posts a changed record and cancels an unchanged one. An unchanged
        // insert thus removes its new row.
        updateRecord();
        if (m_modified)
            post();
        else
            cancel();
    }
}

Query::Row Query::newRow() const
{
    Row r;
    // An array of nulls, one per field, already owned so it can be edited in place.
    r.values = RowValues(std::unique_ptr<QVariant[]>(new QVariant[m_fields.size()]));
    r.status = UpdateStatus::Inserted;
    return r;
}

void Query::append()
{
    beginInsert(true);
}

void Query::insert()
{
    beginInsert(false);
}

void Query::beginInsert(bool append)
{
    requireActive();
    checkBrowseMode();
    fire(beforeInsert);
    fire(beforeScroll);
    const int previous = m_cur;
    const bool prevBof = m_bof, prevEof = m_eof;
    // insert puts the row at the cursor and pushes the current row down. append, or an empty
    // dataset, puts it at the end.
    const int pos = append || m_cur < 0 ? int(m_rows.size()) : m_cur;
    if (!m_disableCount)
        emit rowAboutToBeInserted(pos);
    Row r = newRow();
    r.id = ++m_nextId;
    m_rows.insert(m_rows.begin() + pos, std::move(r));
    m_cur = pos;
    m_bof = m_eof = false;
    m_modified = false;
    setState(DataSetState::Insert);
    if (m_disableCount)
        m_missedNotification = true;
    else
        emit rowInserted(pos);
    notifyCurrent();
    try {
        fire(onNewRecord);
    } catch (...) {
        if (!m_disableCount)
            emit rowAboutToBeRemoved(pos);
        m_rows.erase(m_rows.begin() + pos);
        m_cur = previous;
        m_bof = prevBof;
        m_eof = prevEof;
        setState(DataSetState::Browse);
        if (!m_disableCount)
            emit rowRemoved(pos);
        notifyCurrent();
        throw;
    }
    // Values set by onNewRecord do not count as a change. If nothing else changes, checkBrowseMode
    // cancels the row.
    m_modified = false;
    fire(afterInsert);
    fire(afterScroll);
}

void Query::edit()
{
    requireActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    // Editing an empty dataset starts an insert instead.
    if (m_rows.empty()) {
        insert();
        return;
    }
    fire(beforeEdit);
    m_editBuffer = RowValues(copyValues(m_rows[size_t(m_cur)].values));
    m_modified = false;
    setState(DataSetState::Edit);
    fire(afterEdit);
}

bool Query::editChangesRow(const Row &row) const
{
    // Selection fields are ignored, so a tick alone never makes a row Modified.
    if (!m_modified)
        return false;
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (!m_fields[i]->isSelection()
            && !sameValue(normalizeValue(valueAt(m_editBuffer, int(i)), m_kinds[i]),
                          normalizeValue(valueAt(row.values, int(i)), m_kinds[i])))
            return true;
    return false;
}

Query::StoredFields Query::executeUpdate(UpdateKind kind, const RowValues *values, const RowValues *oldValues)
{
    Database &db = requireDatabase();
    // A runner is built per call, so the statement is prepared again each time.
    UpdateRunner runner(db, *m_updateObject, kind, *this, m_kinds);
    StoredFields stored;
    db.runAtomically([&] { stored = runner.run(*this, values, oldValues); });
    return stored;
}

// Only the fields the row check read back are compared.
bool Query::differsFromStored(const Row &row, const StoredFields &stored) const
{
    for (const auto &[field, value] : stored)
        if (!sameValue(normalizeValue(valueAt(row.values, field), m_kinds[size_t(field)]), value))
            return true;
    return false;
}

void Query::takeStoredValues(Row &row, const StoredFields &stored)
{
    // Skips copying a packed row when the database stored what the row already holds.
    if (!differsFromStored(row, stored))
        return;
    if (!row.values.owned())
        row.values = RowValues(copyValues(row.values));
    for (const auto &[field, value] : stored)
        row.values.owned()[field] = value;
}

void Query::takeValuesStoredMeanwhile(const std::vector<std::pair<QString, QVariant>> &stored)
{
    requireActive();
    if (m_cur < 0 || m_cur >= int(m_rows.size()))
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    Row &row = m_rows[size_t(m_cur)];
    // Thrown because an inserted row has nothing read to update.
    if (row.status == UpdateStatus::Inserted)
        throw EDatabaseError(QStringLiteral("A record not stored yet has no values as read"));
    // The values as read are original when the row was modified under cached updates, otherwise
    // the row's values.
    RowValues &asRead = row.original ? row.original : row.values;
    const bool editing = m_state == DataSetState::Edit && m_editBuffer;
    for (const auto &[name, raw] : stored) {
        const int field = fieldByName(name).index();
        const ColumnKind kind = m_kinds[size_t(field)];
        const QVariant value = normalizeValue(raw, kind);
        const QVariant before = normalizeValue(valueAt(asRead, field), kind);
        auto put = [&](RowValues &values) {
            if (!values.owned())
                values = RowValues(copyValues(values));
            values.owned()[field] = value;
        };
        // The record's own change of the field stays; an unchanged field follows the row.
        if (editing && sameValue(normalizeValue(valueAt(m_editBuffer, field), kind), before))
            put(m_editBuffer);
        // The row's cached change of the field likewise stays. Only a field still equal to its
        // value as read takes the new one.
        if (row.original && sameValue(normalizeValue(valueAt(row.values, field), kind), before))
            put(row.values);
        put(asRead);
        notifyRecord(field);
    }
}

void Query::updateRecord()
{
    // Controls write what they hold but have not stored yet (a text still being typed).
    if ((m_state == DataSetState::Edit || m_state == DataSetState::Insert) && !m_disableCount)
        emit updateRecordRequested();
}

void Query::post()
{
    requireActive();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    updateRecord();
    fire(beforePost);
    // Required fields are checked on their normalized current values before anything is written.
    for (const auto &f : m_fields)
        if (f->required() && normalizeValue(rawValue(f->index()), f->kind()).isNull())
            throw EDatabaseError(QStringLiteral("Field '%1' must have a value").arg(f->fieldName()));
    Row &row = m_rows[size_t(m_cur)];
    // Without cached updates but with an update object, the write happens inside post.
    const bool writeNow = !m_cachedUpdates && m_updateObject;
    StoredFields stored;
    if (m_state == DataSetState::Edit) {
        if (writeNow)   // throws before anything changes here
            stored = executeUpdate(row.status == UpdateStatus::Inserted ? UpdateKind::Insert : UpdateKind::Modify,
                                   &m_editBuffer, row.original ? &row.original : &row.values);
        // A record posted without a change (a tick, a focus that came and went, a rule that
        // set a value it already held) stays as read: a later save must not write it back
        // over what others stored since.
        if (m_cachedUpdates && row.status == UpdateStatus::Unmodified && editChangesRow(row)) {
            row.original = std::move(row.values);
            row.status = UpdateStatus::Modified;
        }
        // The edit buffer becomes the row's values, owned from then on.
        row.values = std::move(m_editBuffer);
    } else if (writeNow) {
        // In Insert state the new values are already in the row.
        stored = executeUpdate(UpdateKind::Insert, &row.values, nullptr);
    }
    if (!m_cachedUpdates) {
        // Without cached updates a posted row is plain again and takes what the row check read
        // back.
        row.original.reset();
        row.status = UpdateStatus::Unmodified;
        takeStoredValues(row, stored);
    }
    m_modified = false;
    setState(DataSetState::Browse);
    notifyRecord(-1);
    fire(afterPost);
}

void Query::cancel()
{
    requireActive();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    fire(beforeCancel);
    if (m_state == DataSetState::Insert) {
        const int pos = m_cur;
        if (!m_disableCount)
            emit rowAboutToBeRemoved(pos);
        m_rows.erase(m_rows.begin() + pos);
        // After removing the row the cursor stays at its index, or moves to the new last row (-1
        // when empty).
        if (m_cur >= int(m_rows.size()))
            m_cur = int(m_rows.size()) - 1;
        m_bof = m_cur <= 0;
        m_eof = m_rows.empty();
        m_modified = false;
        setState(DataSetState::Browse);
        if (m_disableCount)
            m_missedNotification = true;
        else
            emit rowRemoved(pos);
        notifyCurrent();
    } else {
        m_editBuffer.reset();
        m_modified = false;
        setState(DataSetState::Browse);
        notifyRecord(-1);
    }
    fire(afterCancel);
}

void Query::deleteRecord()
{
    requireActive();
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (m_rows.empty())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    fire(beforeDelete);
    fire(beforeScroll);
    const int pos = m_cur;
    Row &row = m_rows[size_t(pos)];
    // Only rows already in the database are deleted there. A cached insert not applied yet has
    // nothing to delete.
    if (!m_cachedUpdates && m_updateObject && row.status != UpdateStatus::Inserted)
        executeUpdate(UpdateKind::Delete, &row.values, row.original ? &row.original : &row.values);
    m_editBuffer.reset();
    m_modified = false;
    if (!m_disableCount)
        emit rowAboutToBeRemoved(pos);
    Row removed = std::move(row);
    m_rows.erase(m_rows.begin() + pos);
    // With cached updates the row is kept with its index, so applyUpdates can delete it and
    // cancelUpdates can bring it back.
    if (m_cachedUpdates && removed.status != UpdateStatus::Inserted) {
        removed.status = UpdateStatus::Deleted;
        m_deleted.push_back({std::move(removed), pos});
    }
    if (m_cur >= int(m_rows.size()))
        m_cur = int(m_rows.size()) - 1;
    m_bof = m_cur <= 0;
    m_eof = m_rows.empty();
    setState(DataSetState::Browse);
    if (m_disableCount)
        m_missedNotification = true;
    else
        emit rowRemoved(pos);
    notifyCurrent();
    fire(afterDelete);
    fire(afterScroll);
}

// ---------------------------------------------------------------------------------------
// Cached updates

void Query::setCachedUpdates(bool on)
{
    if (on == m_cachedUpdates)
        return;
    // Cached updates can be turned off only while nothing is pending, so no change is dropped
    // silently.
    if (active() && !on && updatesPending())
        throw EDatabaseError(QStringLiteral("Cannot turn cached updates off with updates pending"));
    m_cachedUpdates = on;
}

bool Query::updatesPending() const
{
    if (!m_deleted.empty())
        return true;
    // A new row still in Insert state is not counted until it is posted.
    for (const Row &r : m_rows)
        if (r.status != UpdateStatus::Unmodified && !(r.status == UpdateStatus::Inserted && m_state == DataSetState::Insert
                                                     && &r == &m_rows[size_t(m_cur)]))
            return true;
    return false;   // a record being edited counts once it is posted
}

UpdateStatus Query::updateStatus() const
{
    return rowStatus(m_cur);
}

void Query::applyUpdates()
{
    requireActive();
    checkBrowseMode();
    if (!updatesPending())
        return;
    if (!m_updateObject)
        throw EDatabaseError(QStringLiteral("No update object to apply the cached updates"));
    Database &db = requireDatabase();
    // The runners outlive the guard: PostgreSQL frees their statements only after a failed
    // transaction has been rolled back to its savepoint.
    std::unique_ptr<UpdateRunner> del, mod, ins;
    // Pairs a row's bookmark with what the row check read back of it. It starts empty each time
    // the body runs.
    std::vector<std::pair<Bookmark, StoredFields>> stored;
    db.runAtomically([&] {
        stored.clear();
        // Deletions first, so that a key freed by one can be taken by a change or an insert.
        if (!m_deleted.empty()) {
            del = std::make_unique<UpdateRunner>(db, *m_updateObject, UpdateKind::Delete, *this, m_kinds);
            for (const DeletedRow &d : m_deleted)
                del->run(*this, &d.row.values, d.row.original ? &d.row.original : &d.row.values);
        }
        for (const Row &r : m_rows) {
            if (r.status == UpdateStatus::Modified) {
                if (!mod)
                    mod = std::make_unique<UpdateRunner>(db, *m_updateObject, UpdateKind::Modify, *this, m_kinds);
                stored.emplace_back(r.id, mod->run(*this, &r.values, r.original ? &r.original : &r.values));
            }
        }
        for (const Row &r : m_rows) {
            if (r.status == UpdateStatus::Inserted) {
                if (!ins)
                    ins = std::make_unique<UpdateRunner>(db, *m_updateObject, UpdateKind::Insert, *this, m_kinds);
                stored.emplace_back(r.id, ins->run(*this, &r.values, nullptr));
            }
        }
    });
    // Rows keep their status and originals here. commitUpdates takes the read-back values and
    // clears the status, and cancelUpdates can still undo everything.
    m_stored = std::move(stored);
}

void Query::applyRecord(UpdateKind kind)
{
    requireActive();
    if (!m_updateObject)
        throw EDatabaseError(QStringLiteral("No update object"));
    if (m_cur < 0)
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    const Row &row = m_rows[size_t(m_cur)];
    const RowValues *values = currentValues();
    // An inserted row has no old values. Otherwise the values as read are used.
    const RowValues *old = row.status == UpdateStatus::Inserted ? nullptr
                           : row.original                       ? &row.original
                                                                : &row.values;
    executeUpdate(kind, values, old);
}

void Query::commitUpdates()
{
    // Views hear of it only when the database stored something else than was posted.
    bool storedOther = false;
    for (const auto &[id, fields] : m_stored) {
        const int row = rowOfBookmark(id);
        // Rows whose bookmark is gone, for example deleted since, are skipped.
        storedOther = storedOther || (row >= 0 && differsFromStored(m_rows[size_t(row)], fields));
    }
    // The reset notification wraps the changes to the rows, and it is sent only when some row
    // changes.
    if (storedOther)
        notifyReset(true);
    for (const auto &[id, fields] : m_stored)
        if (const int row = rowOfBookmark(id); row >= 0)
            takeStoredValues(m_rows[size_t(row)], fields);
    m_stored.clear();
    if (storedOther) {
        notifyReset(false);
        notifyCurrent();
    }
    for (Row &r : m_rows) {
        r.original.reset();
        r.status = UpdateStatus::Unmodified;
    }
    m_deleted.clear();
}

void Query::cancelUpdates()
{
    // Values read back by applyUpdates are dropped, and the rows stay as read.
    m_stored.clear();
    if (!active())
        return;
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        cancel();
    if (!updatesPending())
        return;
    const Bookmark current = bookmark();
    notifyReset(true);
    // Rows inserted under cached updates go, deleted rows come back, and modified rows take back
    // their values as read.
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(),
                                [](const Row &r) { return r.status == UpdateStatus::Inserted; }),
                 m_rows.end());
    for (DeletedRow &d : m_deleted)
        m_rows.push_back(std::move(d.row));
    m_deleted.clear();
    for (Row &r : m_rows) {
        if (r.original)
            r.values = std::move(r.original);
        r.status = UpdateStatus::Unmodified;
    }
    // Bookmarks grow in reading order: sorting by them gives the rows as read.
    std::sort(m_rows.begin(), m_rows.end(), [](const Row &a, const Row &b) { return a.id < b.id; });
    const int row = rowOfBookmark(current);
    // The cursor returns to the same row by bookmark. If that row was an inserted one now gone,
    // the old index is clamped to the rows left.
    m_cur = row >= 0 ? row : (m_rows.empty() ? -1 : std::clamp(m_cur, 0, int(m_rows.size()) - 1));
    m_bof = m_cur <= 0;
    m_eof = m_rows.empty();
    notifyReset(false);
    notifyCurrent();
}

// ---------------------------------------------------------------------------------------
// Notifications

void Query::enableControls()
{
    if (m_disableCount == 0)
        return;
    // Calls nest: only the last enable emits, and always the full set of signals.
    if (--m_disableCount > 0)
        return;
    m_missedNotification = false;
    emit dataSetAboutToChange();
    emit dataSetChanged();
    emit stateChanged();
    emit currentChanged(m_cur);
}

void Query::notifyReset(bool before)
{
    // While disabled, a notification is only flagged.
    if (m_disableCount) {
        m_missedNotification = true;
        return;
    }
    if (before)
        emit dataSetAboutToChange();
    else
        emit dataSetChanged();
}

void Query::notifyCurrent()
{
    if (m_disableCount)
        m_missedNotification = true;
    else
        emit currentChanged(m_cur);
}

void Query::notifyRecord(int field)
{
    if (m_disableCount)
        m_missedNotification = true;
    else
        emit recordChanged(field);
}

} // namespace zerva::data
