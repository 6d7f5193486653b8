#pragma once
// The dataset the windows use: a query read whole at open, a current record, states,
// events, and cached updates written through an UpdateSql.
#include <functional>
#include <memory>
#include <vector>
#include <QObject>
#include <QStringList>
#include "platform/data/Database.h"
#include "platform/data/Field.h"

namespace zerva::data {

class UpdateSql;
class PackedRows;

enum class DataSetState { Inactive, Browse, Edit, Insert };
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };
enum class UpdateKind { Modify, Insert, Delete };

enum class LocateOption { CaseInsensitive = 1, PartialKey = 2 };
using LocateOptions = int;   // LocateOption values or'ed

class Query : public QObject {
    Q_OBJECT
public:
    explicit Query(QObject *parent = nullptr);
    ~Query() override;

    // Connection: by name ("Data_Base", looked up when the query runs), or directly.
    void setDatabaseName(const QString &name) { m_databaseName = name; m_database = nullptr; }
    const QString &databaseName() const { return m_databaseName; }
    void setDatabase(Database *db) { m_database = db; }
    Database *database() const;   // nullptr when unknown

    // SQL text, as lines. Changing it closes the query; parameters follow the new text and
    // keep the values of the names that remain.
    QStringList sql() const { return m_sql; }
    void setSql(const QStringList &lines);
    void setSqlText(const QString &text);
    QString sqlText() const { return m_sql.join(QLatin1Char('\n')); }
    void addSql(const QString &line);
    void clearSql() { setSql({}); }

    // Parameters of the text.
    int paramCount() const { return int(m_params.size()); }
    Param &param(int i) { return m_params[size_t(i)]; }
    Param &paramByName(const QString &name);   // throws EDatabaseError when absent
    Param *findParam(const QString &name);
    Param &ParamByName(const QString &name) { return paramByName(name); }

    // Opening and closing.
    void open();
    void close();
    bool active() const { return m_state != DataSetState::Inactive; }
    void setActive(bool active) { active ? open() : close(); }
    void refresh();   // reads again, keeping the position when it can
    DataSetState state() const { return m_state; }

    // Navigation.
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    int recNo() const { return m_cur + 1; }   // 1-based; 0 without rows
    void setRecNo(int recNo);
    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    // Moves to the first record whose fields (names separated by ';') hold the values
    // (one value, or a QVariantList for several fields). False, not moving, when none does.
    bool locate(const QString &keyFields, const QVariant &keyValues, LocateOptions options = 0);

    // Fields, by position or by name without regard to case.
    int fieldCount() const { return int(m_fields.size()); }
    Field &field(int i) const { return *m_fields[size_t(i)]; }
    Field &fieldByName(const QString &name) const;   // throws EDatabaseError when absent
    Field *findField(const QString &name) const;
    Field &FieldByName(const QString &name) const { return fieldByName(name); }
    QStringList fieldNames() const;
    // A field of the dataset's own, not read from the database and never written (a tick,
    // a computed text). Declared while the query is closed.
    Field &addLocalField(const QString &name, FieldType type);
    // Fields, by name, that hold selection state (ticks): see Field::isSelection. Declared
    // once; the fields of every later opening follow.
    void setSelectionFields(const QStringList &names);

    // Values of any row (0-based) for views; the current row shows its pending edit.
    QVariant rowValue(int row, int field) const;
    UpdateStatus rowStatus(int row) const;

    // Editing.
    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    bool modified() const { return m_modified; }   // the record being edited holds changes
    // Posts a record being edited when it holds changes, cancels it otherwise.
    void checkBrowseMode();
    // Asks the bound controls to store what they hold (post and checkBrowseMode do it first).
    void updateRecord();

    // Cached updates.
    bool cachedUpdates() const { return m_cachedUpdates; }
    void setCachedUpdates(bool on);
    UpdateSql *updateObject() const { return m_updateObject; }
    void setUpdateObject(UpdateSql *u) { m_updateObject = u; }
    // Runs the update statements for every pending change, all or none: inside the
    // connection's transaction (which it neither commits nor ends), or in one of its own.
    // On failure nothing is written and the cache is as it was.
    void applyUpdates();
    void commitUpdates();    // the pending changes are now what the database holds
    void cancelUpdates();    // back to what was read
    bool updatesPending() const;   // posted changes not yet committed (as the cache holds them)
    UpdateStatus updateStatus() const;   // of the current record
    // Values that a statement of this program stored in the current record's row after it
    // was read (a procedure that wrote some of its columns), by field name: they become the
    // values as read, so that a row check finds them; where the record still holds the
    // value as read (no change of its own, posted or being edited) it shows them too.
    void takeValuesStoredMeanwhile(const std::vector<std::pair<QString, QVariant>> &stored);

    // Data-source notifications off and on (the events still run).
    void disableControls() { ++m_disableCount; }
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // Bookmarks: identity of a record that survives inserts and deletes of others.
    using Bookmark = quint64;
    Bookmark bookmark() const;   // 0 without a current record
    bool bookmarkValid(Bookmark b) const { return b != 0 && rowOfBookmark(b) >= 0; }
    bool gotoBookmark(Bookmark b);

    // Events. A handler that throws (EAbort for the silent cancel) stops the operation:
    // a before-handler leaves the dataset as it was, and the exception reaches the caller.
    using Event = std::function<void(Query &)>;
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, onNewRecord, afterInsert;
    Event beforeEdit, afterEdit, beforePost, afterPost;
    Event beforeCancel, afterCancel, beforeDelete, afterDelete;
    Event beforeScroll, afterScroll;

    // Runs one update statement for the current record (UpdateSql::apply uses it).
    void applyRecord(UpdateKind kind);

signals:
    void stateChanged();
    void dataSetAboutToChange();     // the rows are about to be replaced wholesale
    void dataSetChanged();
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void currentChanged(int row);    // the current record moved (-1: none)
    void recordChanged(int field);   // a value of the current record (-1: all of them)
    void updateRecordRequested();    // controls: store the value being typed into the field

private:
    friend class Field;
    friend class UpdateRunner;
    // A row's values: packed as read (in m_packed, a few bytes a value, made a QVariant only
    // when asked for) or, once edited or inserted, an array of its own.
    class RowValues {
    public:
        RowValues() = default;
        explicit RowValues(const quint8 *packed) : m_packed(packed) {}
        explicit RowValues(std::unique_ptr<QVariant[]> owned) : m_owned(std::move(owned)) {}
        RowValues(RowValues &&o) noexcept : m_owned(std::move(o.m_owned)), m_packed(o.m_packed) { o.m_packed = nullptr; }
        RowValues &operator=(RowValues &&o) noexcept
        {
            m_owned = std::move(o.m_owned);
            m_packed = o.m_packed;
            o.m_packed = nullptr;
            return *this;
        }
        explicit operator bool() const { return m_owned || m_packed; }
        void reset() { m_owned.reset(); m_packed = nullptr; }
        QVariant *owned() const { return m_owned.get(); }
        const quint8 *packed() const { return m_packed; }

    private:
        std::unique_ptr<QVariant[]> m_owned;
        const quint8 *m_packed = nullptr;
    };
    struct Row {
        RowValues values;
        RowValues original;   // as read, once a read row is modified
        Bookmark id = 0;
        UpdateStatus status = UpdateStatus::Unmodified;
    };
    struct DeletedRow {
        Row row;
        int position;
    };

    Database &requireDatabase() const;
    void requireActive() const;
    void rescanParams();
    void setState(DataSetState s);
    void fire(const Event &e) { if (e) e(*this); }
    void scrollTo(int row);   // scroll events around the move
    int rowOfBookmark(Bookmark b) const;
    const RowValues *currentValues() const;
    QVariant *editableValues();
    QVariant valueAt(const RowValues &values, int field) const;
    std::unique_ptr<QVariant[]> copyValues(const RowValues &values) const;
    void beginInsert(bool append);
    void setupFields(const ResultShape &shape);
    Row newRow() const;
    // What a write stored of a row, as its row check reads it back: field, value.
    using StoredFields = std::vector<std::pair<int, QVariant>>;
    StoredFields executeUpdate(UpdateKind kind, const RowValues *values, const RowValues *oldValues);
    // The row takes the values stored (the database may have made 0 of NULL, rounded a
    // number): its next check compares with them.
    void takeStoredValues(Row &row, const StoredFields &stored);
    bool differsFromStored(const Row &row, const StoredFields &stored) const;
    void storeValue(int field, QVariant value);
    void storeSelection(int field, QVariant value);
    // Whether the record being edited holds a value other than the row's (ticks aside).
    bool editChangesRow(const Row &row) const;
    void markSelectionFields();
    QVariant rawValue(int field) const;
    QVariant oldRawValue(int field) const;
    // Signals, unless controls are disabled.
    void notifyReset(bool before);
    void notifyCurrent();
    void notifyRecord(int field);

    QString m_databaseName = QStringLiteral("Data_Base");
    Database *m_database = nullptr;
    QStringList m_sql;
    std::vector<Param> m_params;
    std::vector<std::unique_ptr<Field>> m_fields;
    int m_sqlFieldCount = 0;
    std::vector<ColumnKind> m_kinds;
    QStringList m_selectionFields;

    std::unique_ptr<PackedRows> m_packed;   // the rows as read
    std::vector<Row> m_rows;
    std::vector<DeletedRow> m_deleted;
    // What the last applyUpdates stored, by row: the rows' values once committed.
    std::vector<std::pair<Bookmark, StoredFields>> m_stored;
    RowValues m_editBuffer;   // the record being edited (Edit state)
    int m_cur = -1;
    bool m_bof = true;
    bool m_eof = true;
    bool m_modified = false;
    DataSetState m_state = DataSetState::Inactive;
    bool m_cachedUpdates = false;
    UpdateSql *m_updateObject = nullptr;
    int m_disableCount = 0;
    bool m_missedNotification = false;
    Bookmark m_nextId = 0;
    Database *m_registeredWith = nullptr;
};

} // namespace zerva::data
