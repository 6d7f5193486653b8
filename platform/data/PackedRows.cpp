/*
 * Packs rows read from a QSqlQuery into compact records in memory. Each row holds m_tagBytes
 * one-byte type tags, then one 8-byte slot per field, then variable data such as text, addressed
 * by offsets from the row's start. Rows are appended into blocks whose planned size doubles up to
 * kMaxBlock; values no tag fits go into m_boxed and are referenced by index. packAllRows reads
 * either straight from a SQLite statement through a RowReader, or through QSqlQuery::value, and
 * hands each row's address to keep; value decodes one field back into a QVariant.
 */
#include "platform/data/PackedRows.h"

#include <algorithm>
#include <cstring>
#include <sqlite3.h>
#include "platform/data/Errors.h"
#include "platform/data/Values.h"

namespace zerva::data {

namespace {

// The statement to read rows from directly, for a forward-only cursor of the SQLite driver
// that has not moved yet and gives floating-point values as doubles; nullptr otherwise
// (another driver's cursor has no SQLite statement behind it).
sqlite3_stmt *sqliteRowReader(const QSqlQuery &q)
{
    // Only before the first row of a forward-only cursor, because the direct reader steps the
    // statement itself and cannot go back.
    if (!q.isForwardOnly() || q.at() != QSql::BeforeFirstRow)
        return nullptr;
    const QSql::NumericalPrecisionPolicy policy = q.numericalPrecisionPolicy();
    // Under these policies the driver turns floating-point values into integers, which the direct
    // reader would not do, so it is refused.
    if (policy == QSql::LowPrecisionInt32 || policy == QSql::LowPrecisionInt64)
        return nullptr;
    return sqliteStatement(q);
}

} // namespace


// Makes room for `more` bytes after the `used` bytes of the row being packed at `row`,
// moving that row to a new block when the current one is full. Returns the row's address.
quint8 *PackedRows::room(quint8 *row, size_t used, size_t more)
{
    // The row's address is unchanged while the current block still has room.
    if (size_t(m_end - row) >= used + more)
        return row;
    const size_t need = used + more + 8;
    // The new block holds at least the whole row plus 8 spare bytes. The planned size for the next
    // block doubles, capped at kMaxBlock: a 100 KB row with 64 KB planned gets a block of about
    // 100 KB, and 128 KB is planned next.
    size_t size = std::max(m_nextBlock, need);
    m_nextBlock = std::min(kMaxBlock, m_nextBlock * 2);
    auto block = std::make_unique_for_overwrite<quint8[]>(size);
    quint8 *moved = block.get();
    if (used)
        std::memcpy(moved, row, used);   // the slots hold offsets from the row's start
    // Old blocks stay owned in m_blocks, so the addresses of rows already handed out stay valid.
    m_blocks.push_back(std::move(block));
    m_at = moved;
    m_end = moved + size;
    return moved;
}

void PackedRows::encode(quint8 *&row, size_t &used, int i, const QVariant &v)
{
    // Writes the tag byte at i and the 8-byte slot at m_tagBytes + i * 8, through memcpy because
    // the slot need not be aligned.
    auto put = [&](Tag tag, quint64 slot) {
        row[i] = tag;
        std::memcpy(row + m_tagBytes + size_t(i) * 8, &slot, 8);
    };
    if (v.isNull()) {
        put(Null, 0);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong: put(LongLong, quint64(*static_cast<const qint64 *>(v.constData()))); return;
    // Sign-extended to 64 bits so that value can restore a negative int.
    case QMetaType::Int: put(Int, quint64(qint64(*static_cast<const int *>(v.constData())))); return;
    case QMetaType::ULongLong: put(ULongLong, *static_cast<const quint64 *>(v.constData())); return;
    case QMetaType::Double: {
        quint64 bits;
        std::memcpy(&bits, v.constData(), 8);
        put(Double, bits);
        return;
    }
    case QMetaType::Bool: put(Bool, *static_cast<const bool *>(v.constData()) ? 1 : 0); return;
    case QMetaType::QDate: {
        const QDate d = *static_cast<const QDate *>(v.constData());
        // Invalid dates, and every other case that breaks out of the switch, are boxed whole.
        if (!d.isValid())
            break;
        put(Date, quint64(d.toJulianDay()));
        return;
    }
    case QMetaType::QDateTime: {
        const QDateTime &dt = *static_cast<const QDateTime *>(v.constData());
        const Qt::TimeSpec timeSpec = dt.timeSpec();
        // Only valid local and UTC datetimes are packed; other time specs are boxed so their
        // offset or zone survives.
        if ((timeSpec != Qt::LocalTime && timeSpec != Qt::UTC) || !dt.isValid())
            break;
        const qint64 jd = dt.date().toJulianDay();
        if (jd < 0 || jd > 0x7fffffff)
            break;
        // The Julian day goes in the high 32 bits and the milliseconds since midnight in the low
        // 32.
        put(timeSpec == Qt::UTC ? UtcDateTime : LocalDateTime,
            (quint64(jd) << 32) | quint64(quint32(dt.time().msecsSinceStartOfDay())));
        return;
    }
    case QMetaType::QString: {
        const QString &s = *static_cast<const QString *>(v.constData());
        const size_t len = size_t(s.size());
        // Longer strings are boxed, so len * 2 stays below 2^31.
        if (len > 0x3fffffff)
            break;
        const char16_t *src = reinterpret_cast<const char16_t *>(s.constData());
        // Up to 8 characters, all below 0x100, fit in the slot itself, and the tag carries the
        // length: "abc" gets tag ShortLatin1 + 3.
        if (len <= 8) {
            quint8 chars[8] = {};
            size_t k = 0;
            while (k < len && src[k] < 0x100) {
                chars[k] = quint8(src[k]);
                ++k;
            }
            if (k == len) {
                quint64 slot;
                std::memcpy(&slot, chars, 8);
                put(Tag(ShortLatin1 + len), slot);
                return;
            }
        }
        // Room for the UTF-16 form (and its alignment), the worst case.
        row = room(row, used, len * 2 + 1);
        quint8 *dst = row + used;
        size_t k = 0;
        // Latin-1 is copied first; if a character at or above 0x100 turns up, the UTF-16 copy
        // below overwrites it.
        while (k < len && src[k] < 0x100) {
            dst[k] = quint8(src[k]);
            ++k;
        }
        if (k == len) {
            // The low 32 bits hold the offset from the row's start; the high 32 bits hold the
            // length.
            put(Latin1, quint64(used) | (quint64(len) << 32));
            used += len;
        } else {
            // The UTF-16 data starts at an even offset.
            used += used & 1;
            std::memcpy(row + used, src, len * 2);
            put(Utf16, quint64(used) | (quint64(len) << 32));
            used += len * 2;
        }
        return;
    }
    default:
        break;
    }
    // Anything else is boxed, and its slot holds its index in m_boxed.
    put(Boxed, quint64(m_boxed.size()));
    m_boxed.push_back(v);
}

// Starts a row at the free space; only the dataset's own fields (after the n read) need
// their null tags and zero slots, the read ones are all written.
quint8 *PackedRows::beginRow(int n)
{
    // The fixed part is the tags plus the slots; variable data begins after it.
    const size_t used = m_tagBytes + m_width * 8;
    quint8 *row = room(m_at, 0, used);
    const size_t read = size_t(n);
    if (read < m_width) {
        // Only the fields after the n read get Null tags and zero slots; the read ones are all
        // written.
        std::memset(row + read, Null, m_width - read);
        std::memset(row + m_tagBytes + read * 8, 0, (m_width - read) * 8);
    }
    return row;
}

const quint8 *PackedRows::add(const QSqlQuery &q, int n, const std::vector<bool> &sqliteDates)
{
    size_t used = m_tagBytes + m_width * 8;
    quint8 *row = beginRow(n);
    for (int i = 0; i < n; ++i) {
        // Text dates of SQLite columns are converted by packDateTimeText before encoding.
        if (sqliteDates[size_t(i)])
            encode(row, used, i, packDateTimeText(q.value(i)));
        else
            encode(row, used, i, q.value(i));
    }
    // Rounds up to a multiple of 8 so the next row starts aligned, for example 27 becomes 32.
    used = (used + 7) & ~size_t(7);
    m_at = row + used;
    return row;
}

// Text as UTF-8: plain ASCII goes in as it is; anything else through QString, as the
// driver would have made it.
void PackedRows::encodeUtf8(quint8 *&row, size_t &used, int i, const char *text, size_t bytes)
{
    size_t k = 0;
    // ASCII bytes are also valid Latin-1, so pure ASCII is stored without conversion.
    while (k < bytes && quint8(text[k]) < 0x80)
        ++k;
    // A byte at or above 0x80 sends the text through QString::fromUtf8 and the general encoder.
    if (k < bytes || bytes > 0x3fffffff) {
        encode(row, used, i, QVariant(QString::fromUtf8(text, qsizetype(bytes))));
        return;
    }
    if (bytes <= 8) {
        // Short ASCII text goes in the slot itself, zero-filled after its bytes.
        quint64 slot = 0;
        std::memcpy(&slot, text, bytes);
        put(row, i, Tag(ShortLatin1 + bytes), slot);
        return;
    }
    row = room(row, used, bytes);
    std::memcpy(row + used, text, bytes);
    put(row, i, Latin1, quint64(used) | (quint64(bytes) << 32));
    used += bytes;
}

const quint8 *PackedRows::addSqliteRow(sqlite3_stmt *stmt, int n, const std::vector<bool> &sqliteDates)
{
    size_t used = m_tagBytes + m_width * 8;
    quint8 *row = beginRow(n);
    for (int i = 0; i < n; ++i) {
        // Chooses by SQLite's storage class; default covers text.
        switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_NULL:
            put(row, i, Null, 0);
            break;
        case SQLITE_INTEGER:
            // Every integer is stored as LongLong, whatever its size.
            put(row, i, LongLong, quint64(sqlite3_column_int64(stmt, i)));
            break;
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(stmt, i);
            quint64 bits;
            std::memcpy(&bits, &d, 8);
            put(row, i, Double, bits);
            break;
        }
        case SQLITE_BLOB: {
            const void *blob = sqlite3_column_blob(stmt, i);
            const int bytes = sqlite3_column_bytes(stmt, i);
            // Blobs become a QByteArray, which encode boxes.
            encode(row, used, i, QVariant(QByteArray(static_cast<const char *>(blob), bytes)));
            break;
        }
        default: {
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
            const size_t bytes = size_t(sqlite3_column_bytes(stmt, i));
            quint64 packed;
            // Date columns whose text packDateTimeText accepts are stored as ULongLong holding the
            // packed value, and value returns that number, not a datetime.
            if (sqliteDates[size_t(i)] && packDateTimeText(text, bytes, packed))
                put(row, i, ULongLong, packed);
            else
                encodeUtf8(row, used, i, text ? text : "", bytes);
            break;
        }
        }
    }
    used = (used + 7) & ~size_t(7);
    m_at = row + used;
    return row;
}

QVariant PackedRows::value(const quint8 *row, int field) const
{
    // Tags beyond the named ones are ShortLatin1 plus the text's length.
    const quint8 tag = row[field];
    quint64 slot;
    std::memcpy(&slot, row + m_tagBytes + size_t(field) * 8, 8);
    switch (tag) {
    case Null: return {};
    case LongLong: return QVariant(qint64(slot));
    case Int: return QVariant(int(qint64(slot)));
    case ULongLong: return QVariant(slot);
    case Double: {
        double d;
        std::memcpy(&d, &slot, 8);
        return QVariant(d);
    }
    case Bool: return QVariant(slot != 0);
    case Latin1:
        return QVariant(QString::fromLatin1(reinterpret_cast<const char *>(row + quint32(slot)), qsizetype(slot >> 32)));
    case Utf16:
        return QVariant(QString(reinterpret_cast<const QChar *>(row + quint32(slot)), qsizetype(slot >> 32)));
    case Date: return QVariant(QDate::fromJulianDay(qint64(slot)));
    case LocalDateTime:
    case UtcDateTime:
        return QVariant(QDateTime(QDate::fromJulianDay(qint64(slot >> 32)),
                                  QTime::fromMSecsSinceStartOfDay(int(quint32(slot))),
                                  tag == UtcDateTime ? Qt::UTC : Qt::LocalTime));
    case Boxed: return m_boxed[size_t(slot)];
    default: {
        char chars[8];
        std::memcpy(chars, &slot, 8);
        return QVariant(QString::fromLatin1(chars, qsizetype(tag - ShortLatin1)));
    }
    }
}


// Returns false when the query cannot be read directly, so the caller falls back to
// QSqlQuery::next.
bool readSqliteRows(QSqlQuery &q, PackedRows &rows, int n, const std::vector<bool> &textDates,
                    const std::function<void(const quint8 *)> &keep, const QString &statement)
{
    sqlite3_stmt *stmt = sqliteRowReader(q);
    if (!stmt)
        return false;
    // The driver has stepped onto the first row already; reading the statement
    // directly spares a QVariant per value. A reset statement has no row.
    if (sqlite3_data_count(stmt) > 0) {
        int rc;
        do {
            // The current row is packed before each step, so the row the driver already stepped
            // onto is kept first.
            keep(rows.addSqliteRow(stmt, n, textDates));
            rc = sqlite3_step(stmt);
        } while (rc == SQLITE_ROW);
        // Any end other than SQLITE_DONE throws, carrying SQLite's message and the statement text.
        if (rc != SQLITE_DONE)
            throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt))), statement);
    }
    return true;
}

void packAllRows(QSqlQuery &q, PackedRows &rows, int n, const std::vector<bool> &textDates,
                 const std::function<void(const quint8 *)> &keep, const QString &statement,
                 RowReader engineReader)
{
    // The engine reader is optional; when it reads every row itself, the generic loop is skipped.
    if (engineReader && engineReader(q, rows, n, textDates, keep, statement))
        return;
    while (q.next())
        keep(rows.add(q, n, textDates));
}

} // namespace zerva::data
