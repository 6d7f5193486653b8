#pragma once
// The packed row store of a dataset and the loop that fills it from a cursor; only the
// dataset uses them.
#include <functional>
#include <memory>
#include <vector>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include "platform/data/EngineTraits.h"

struct sqlite3_stmt;

namespace zerva::data {

// The rows of an open dataset as read, packed one after another in large blocks. A row is
// a tag byte per value, an 8-byte slot per value and the row's longer texts after them:
//   [tags, padded to 8][slots][texts]
// Numbers, dates and short texts live in their slot; a longer text is Latin-1 (one byte a
// character) when it can be, UTF-16 otherwise, found by its offset from the row's start.
// Values of other types are kept aside as they came. A row read becomes QVariants only
// when a value is asked for, so the dataset holds a fraction of what QVariants would take.
class PackedRows {
public:
    explicit PackedRows(int width) : m_width(size_t(width)), m_tagBytes((size_t(width) + 7) & ~size_t(7)) {}

    // Packs the cursor's current row (its first n values; the dataset's own fields are null).
    // SQLite date text of the columns flagged in sqliteDates is kept as its packed number.
    const quint8 *add(const QSqlQuery &q, int n, const std::vector<bool> &sqliteDates);
    // The same straight from an SQLite statement positioned on a row: the values the
    // driver would give (integers, doubles, texts, blobs, nulls) without making QVariants.
    const quint8 *addSqliteRow(sqlite3_stmt *stmt, int n, const std::vector<bool> &sqliteDates);
    QVariant value(const quint8 *row, int field) const;

private:
    enum Tag : quint8 {
        Null, LongLong, Int, ULongLong, Double, Bool, Latin1, Utf16, Date, LocalDateTime, UtcDateTime, Boxed,
        ShortLatin1   // + length (0..8): the characters in the slot itself
    };
    static constexpr size_t kMaxBlock = size_t(1) << 20;

    quint8 *room(quint8 *row, size_t used, size_t more);
    quint8 *beginRow(int n);
    void put(quint8 *row, int i, Tag tag, quint64 slot)
    {
        row[i] = tag;
        std::memcpy(row + m_tagBytes + size_t(i) * 8, &slot, 8);
    }
    void encodeUtf8(quint8 *&row, size_t &used, int i, const char *text, size_t bytes);
    void encode(quint8 *&row, size_t &used, int i, const QVariant &v);

    size_t m_width;
    size_t m_tagBytes;
    std::vector<std::unique_ptr<quint8[]>> m_blocks;
    quint8 *m_at = nullptr;    // free space of the last block
    quint8 *m_end = nullptr;
    size_t m_nextBlock = 4096;   // blocks grow as rows come, so a small result stays small
    std::vector<QVariant> m_boxed;
};

// Packs every row of the cursor `q` (its first n values) into `rows`, handing each packed
// row to `keep`. Columns flagged in `textDates` hold date text that is packed as a number.
// `statement` names the statement in an error. The engine's own reader, when it has one
// and the cursor suits it, reads them; otherwise the driver's values do.
void packAllRows(QSqlQuery &q, PackedRows &rows, int n, const std::vector<bool> &textDates,
                 const std::function<void(const quint8 *)> &keep, const QString &statement,
                 RowReader engineReader);

// SQLite's reader (EngineTraits::readRows): straight from the statement behind a
// forward-only cursor that has not moved yet and gives floating-point values as doubles.
bool readSqliteRows(QSqlQuery &q, PackedRows &rows, int n, const std::vector<bool> &textDates,
                    const std::function<void(const quint8 *)> &keep, const QString &statement);

} // namespace zerva::data
