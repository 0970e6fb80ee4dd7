// The recordset as a cursor: its query read into rows, the position,
// the values, the order. Its writers: RecordWriter.cpp (one record) and
// SetWriter.cpp (many records); the connection: Connection.cpp.
#include "platform/Recordset.h"
#include "platform/StoredValues.h"
#include "platform/PreparedStatement.h"

#include "platform/Errors.h"
#include "platform/Numbers.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>

namespace platform {

using namespace store;

// Reads a query's rows into memory and serves them as a cursor: a position, each record's values
// (a pending edit over what was read), and an order set by sortBy. open reads the rows fresh,
// while requery first tries readInPlace, which writes only changed values into the records already
// held, and falls back to a full read into the records kept from the read before. Every move
// commits a pending edit through update before the position changes, and each public call except
// isOpen, fieldIndex, bof, eof and position raises when the recordset is not open. notify runs the
// listener after open, close, requery and sortBy.
Recordset::Recordset() = default;
Recordset::~Recordset() = default;

void Recordset::open(std::shared_ptr<Connection> connection, const QString& sql, const QString& table,
                     const QString& keyField)
{
    // A recordset already open is closed first, so a write transaction in progress is rolled back
    // before the new query runs.
    close();
    readRows(connection, sql, table, keyField, false);
    sortField_ = -1;
    sortDescending_ = false;
    // Position 0 even when the query gives no rows, where eof() is then true.
    pos_ = 0;
    open_ = true;
    notify();
}

void Recordset::requery()
{
    requireOpen();
    // The edit is committed first: readInPlace refuses a dirty record, and a full read would drop
    // its pending values.
    commitIfPending();
    const bool onRecord = pos_ >= 0 && pos_ < int(rows_.size());
    // The rowid of the record shown, to find it again after the read; -1 when before the first or
    // after the last.
    const qint64 current = onRecord ? rows_[size_t(pos_)].rowid : -1;
    const int oldPos = pos_;
    readRows(connection_, sql_, table_, keyField_, true);
    // Ties in the order of the query, wherever the records stand now.
    if (sortField_ >= 0 && sortField_ < int(fields_.size()))
        sortRows(true);
    // Without a rowid match the old index is kept, clamped: old position 7 with 5 rows now gives
    // 4; no rows gives 0 (eof).
    pos_ = rows_.empty() ? 0 : std::clamp(oldPos, 0, int(rows_.size()) - 1);
    // Only a recordset with a table reads rowids; without one every rowid is -1 and would match
    // any record.
    if (onRecord && !table_.isEmpty())
        for (int r = 0; r < int(rows_.size()); ++r)
            if (rows_[size_t(r)].rowid == current) {
                pos_ = r;
                break;
            }
    notify();
}

namespace {

// The same stored value: the same type and the same value, a number to the
// bit and a text to its nullness.
bool sameStored(const QVariant& a, const QVariant& b)
{
    // Different types differ: a whole number 5 and a real 5.0 do not match, so a read again writes
    // the new one over the held one.
    if (a.typeId() != b.typeId())
        return false;
    switch (a.typeId()) {
    case QMetaType::UnknownType:
        return true;
    case QMetaType::Double: {
        const double x = a.toDouble(), y = b.toDouble();
        // Bit comparison: 0.0 and -0.0 differ, and a NaN matches the same NaN.
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case QMetaType::LongLong:
        return a.toLongLong() == b.toLongLong();
    case QMetaType::QString: {
        const QString* x = static_cast<const QString*>(a.constData());
        const QString* y = static_cast<const QString*>(b.constData());
        // A null text and an empty text differ, though they compare equal as QString.
        return x->isNull() == y->isNull() && *x == *y;
    }
    default:
        return a == b;
    }
}

} // namespace

void Recordset::readRows(const std::shared_ptr<Connection>& connection, const QString& sql, const QString& table,
                         const QString& keyField, bool inPlace)
{
    // Raised before anything is read or changed, so the recordset keeps its rows.
    if (!connection || !connection->isOpen())
        throw closedError();
    QString text = sql.trimmed();
    const bool updatable = !table.isEmpty();
    if (updatable) {
        static const QRegularExpression select(QStringLiteral("^SELECT\\s+"),
                                               QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = select.match(text);
        if (!m.hasMatch())
            throw RuntimeError(ErrDbRefused, QStringLiteral("Only a SELECT can be opened for changes."));
        // The rowid becomes query column 0, so each field i is read from column i + 1: "SELECT a,
        // b FROM t" gives rowid, a, b, and field 0 is a.
        text = QStringLiteral("SELECT %1.rowid, ").arg(quoted(table)) + text.mid(m.capturedEnd());
    }
    QSqlDatabase db = connection->database();
    PreparedStatement q(db, text);
    if (!q.ok())
        throw refused(q.lastError());
    // The first row is read before the names: a query runs on its first step.
    bool more = q.next();
    // No row with an error is a failure; no row without one is an empty result.
    if (!more && q.lastError().isValid())
        throw refused(q.lastError());

    // Declared types of the table's columns, for conversions on write.
    struct Declared {
        FieldType type;
        int size;
        bool required;
    };
    QHash<QString, Declared> declared;
    if (updatable) {
        QSqlQuery info(db);
        // SQLite's table_info gives the name in column 1, the declared type in 2 and NOT NULL in
        // 3. When it fails, no field is a table column and none can be the key.
        if (info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)))) {
            while (info.next()) {
                int size = 0;
                const FieldType t = typeOf(info.value(2).toString(), size);
                declared.insert(info.value(1).toString().toLower(), Declared{t, size, info.value(3).toInt() != 0});
            }
        }
    }

    const int first = updatable ? 1 : 0;
    const int columns = q.columnCount();
    std::vector<FieldInfo> fields;
    std::vector<bool> inTable;
    int key = -1;
    for (int i = first; i < columns; ++i) {
        FieldInfo f;
        f.name = q.columnName(i);
        const auto it = declared.constFind(f.name.toLower());
        if (it != declared.constEnd()) {
            f.type = it->type;
            f.size = it->size;
            f.required = it->required;
            // The yes/no and number overrides apply only to fields found among the table's
            // columns; a computed column keeps the type Other.
            if (yesNoFields_.contains(f.name, Qt::CaseInsensitive)) {
                f.type = FieldType::Boolean;
                f.size = 0;
            } else if (numberFields_.contains(f.name, Qt::CaseInsensitive)) {
                // Set only when the column is declared as text; a number declared column is
                // written as a number.
                f.numberAsText = f.type == FieldType::Text;
                f.type = FieldType::Double;
                f.size = 0;
                if (sampleSizeFields_.contains(f.name, Qt::CaseInsensitive))
                    f.number = NumberKind::SampleSize;
            }
        }
        // The key is the first matching field that is a column of the table, as an index into
        // fields, which excludes the rowid column.
        if (!keyField.isEmpty() && it != declared.constEnd() && key < 0 &&
            f.name.compare(keyField, Qt::CaseInsensitive) == 0)
            key = int(fields.size());
        inTable.push_back(it != declared.constEnd());
        fields.push_back(f);
    }
    // Only requery asks for a read in place, and only for a recordset with a table, since it
    // matches records by rowid.
    if (inPlace && updatable) {
        switch (readInPlace(q, more, fields, inTable, key)) {
        case InPlace::Read:
            dropDeferred();
            return;
        case InPlace::Unsuitable:
            break;
        case InPlace::Restart:
            // Other records: the query again from its start, into others.
            readRows(connection, sql, table, keyField, false);
            return;
        }
    }
    // The records are read into those of the read before last, whose memory
    // is already the program's: a table read again and again does not ask
    // the system for fresh pages each time.
    std::vector<Row> rows = std::move(spare_);
    spare_.clear();
    // As many records as the last read, to grow the vector at most once for a similar result.
    rows.reserve(rows_.size());
    size_t used = 0;
    try {
        for (; more; more = q.next()) {
            // A new record only when the reused ones run out; ones left over are cut off after the
            // loop.
            if (used == rows.size())
                rows.emplace_back();
            Row& r = rows[used];
            r.rowid = updatable ? q.value(0).toLongLong() : -1;
            // Its place in the query's order, used by sortRows for ties and by readInPlace to
            // match records.
            r.queryPos = int(used++);
            r.stored.resize(fields.size());
            for (int i = 0; i < int(fields.size()); ++i)
                r.stored[size_t(i)] = q.value(i + first);
            // A reused record can still carry another record's edit state, so all of it is reset.
            r.pending.clear();
            r.changed.clear();
            r.isNew = false;
            r.dirty = false;
        }
        if (q.lastError().isValid())
            throw refused(q.lastError());
    } catch (...) {
        // On failure the records read go back to spare; no member below has been assigned yet, so
        // the recordset is as it was.
        spare_ = std::move(rows);
        throw;
    }
    rows.resize(used);
    connection_ = connection;
    table_ = table;
    sql_ = sql;
    keyField_ = keyField;
    fields_ = std::move(fields);
    inTable_ = std::move(inTable);
    key_ = key;
    // The records just replaced become the ones the next read fills.
    spare_ = std::move(rows_);
    rows_ = std::move(rows);
    dropDeferred();
}

Recordset::InPlace Recordset::readInPlace(PreparedStatement& q, bool more, const std::vector<FieldInfo>& fields,
                            const std::vector<bool>& inTable, int key)
{
    // The same columns as the records hold, and every record one the query
    // gave, in its order or sorted from it, with no edit pending.
    if (key != key_ || inTable != inTable_ || fields.size() != fields_.size())
        return InPlace::Unsuitable;
    for (size_t i = 0; i < fields.size(); ++i) {
        const FieldInfo& a = fields[i];
        const FieldInfo& b = fields_[i];
        if (a.name != b.name || a.type != b.type || a.size != b.size || a.required != b.required)
            return InPlace::Unsuitable;
    }
    const size_t count = rows_.size();
    const bool sorted = sortField_ >= 0;
    if (sorted)
        byQueryPos_.assign(count, -1);
    for (size_t j = 0; j < count; ++j) {
        const Row& r = rows_[j];
        // A new record or one with no valid query position has no place in the query's order to
        // match.
        if (r.isNew || r.dirty || r.queryPos < 0 || size_t(r.queryPos) >= count)
            return InPlace::Unsuitable;
        if (sorted) {
            int& slot = byQueryPos_[size_t(r.queryPos)];
            // Two records with the same query position cannot both be matched.
            if (slot >= 0)
                return InPlace::Unsuitable;
            slot = int(j);
        } else if (size_t(r.queryPos) != j) {
            return InPlace::Unsuitable;
        }
    }

    // Each value that differs from the one held is written over it, the
    // one held kept until the whole read has succeeded.
    undo_.clear();
    const auto undo = [this] {
        for (auto it = undo_.rbegin(); it != undo_.rend(); ++it)
            rows_[size_t(it->row)].stored[size_t(it->field)] = std::move(it->value);
        undo_.clear();
    };
    const int width = int(fields.size());
    size_t read = 0;
    try {
        for (; more; more = q.next()) {
            if (read == count) {
                undo();
                return InPlace::Restart;   // more records than before
            }
            // The read-th row of the query goes into the record that held that query position.
            const size_t j = sorted ? size_t(byQueryPos_[read]) : read;
            Row& r = rows_[j];
            // Another rowid here means records were added, deleted or reordered in the table.
            if (r.rowid != q.value(0).toLongLong()) {
                undo();
                return InPlace::Restart;   // another record in this place
            }
            for (int i = 0; i < width; ++i) {
                QVariant v = q.value(i + 1);
                QVariant& held = r.stored[size_t(i)];
                if (sameStored(held, v))
                    continue;
                // The new value goes into the record, and the old one, now in v, into the undo
                // list.
                std::swap(held, v);
                undo_.push_back(Undo{int(j), i, std::move(v)});
            }
            ++read;
        }
        if (q.lastError().isValid())
            throw refused(q.lastError());
    } catch (...) {
        undo();
        throw;
    }
    if (read != count) {
        undo();
        return InPlace::Restart;   // fewer records than before
    }
    // Success: queryPos already equals the new order, and every row matched, so nothing else
    // changes.
    undo_.clear();
    return InPlace::Read;
}

void Recordset::close()
{
    if (!open_)
        return;
    // An open transaction is rolled back before the state it belongs to is cleared.
    if (inWrite_)
        rollbackWrite();
    open_ = false;
    rows_.clear();
    // The spare records go too, giving their memory back.
    spare_.clear();
    sql_.clear();
    keyField_.clear();
    sortField_ = -1;
    fields_.clear();
    inTable_.clear();
    key_ = -1;
    table_.clear();
    connection_.reset();
    // -1 makes bof() true while closed.
    pos_ = -1;
    notify();
}

bool Recordset::isOpen() const
{
    return open_;
}

void Recordset::requireOpen() const
{
    if (!open_)
        throw closedError();
}

void Recordset::requireCurrent() const
{
    requireOpen();
    if (pos_ < 0 || pos_ >= int(rows_.size()))
        throw noCurrentRecord();
}

int Recordset::recordCount() const
{
    requireOpen();
    return int(rows_.size());
}

int Recordset::fieldCount() const
{
    requireOpen();
    return int(fields_.size());
}

QString Recordset::fieldName(int index) const
{
    return fieldInfo(index).name;
}

FieldInfo Recordset::fieldInfo(int index) const
{
    requireOpen();
    if (index < 0 || index >= int(fields_.size()))
        throw noSuchField();
    return fields_[index];
}

int Recordset::fieldIndex(const QString& name) const
{
    for (int i = 0; i < int(fields_.size()); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Recordset::bof() const
{
    // Also true at position -1, where move can leave the cursor.
    return !open_ || rows_.empty() || pos_ < 0;
}

bool Recordset::eof() const
{
    return !open_ || rows_.empty() || pos_ >= int(rows_.size());
}

int Recordset::position() const
{
    return pos_;
}

void Recordset::commitIfPending()
{
    if (editPending())
        update();
}

void Recordset::moveFirst()
{
    requireOpen();
    commitIfPending();
    pos_ = 0;
}

void Recordset::moveLast()
{
    requireOpen();
    commitIfPending();
    // On no rows 0, which eof() reports as past the end.
    pos_ = rows_.empty() ? 0 : int(rows_.size()) - 1;
}

void Recordset::moveNext()
{
    requireOpen();
    // From eof a move forward raises; from bof (-1) it goes to record 0.
    if (eof())
        throw noCurrentRecord();
    commitIfPending();
    ++pos_;
}

void Recordset::move(int count)
{
    requireOpen();
    if (count == 0)
        return;
    commitIfPending();
    const long long target = static_cast<long long>(pos_) + count;
    // Clamped to -1..size in long long so a large count cannot overflow: position 2 of 5 rows with
    // count 10 gives 5 (eof), with count -10 gives -1 (bof).
    pos_ = int(std::clamp<long long>(target, -1, static_cast<long long>(rows_.size())));
}

void Recordset::moveTo(int row)
{
    requireOpen();
    if (row < 0 || row >= int(rows_.size()))
        throw noCurrentRecord();
    // Staying on the record commits nothing; its edit stays pending.
    if (row == pos_)
        return;
    commitIfPending();
    pos_ = row;
}

const QVariant& Recordset::heldAt(int row, int field) const
{
    requireOpen();
    if (row < 0 || row >= int(rows_.size()))
        throw noCurrentRecord();
    if (field < 0 || field >= int(fields_.size()))
        throw noSuchField();
    const Row& r = rows_[size_t(row)];
    // The pending value only for a field this edit changed; the others show what was read.
    return r.dirty && r.changed[size_t(field)] ? r.pending[size_t(field)] : r.stored[size_t(field)];
}

QVariant Recordset::valueAt(int row, int field) const
{
    const QVariant& held = heldAt(row, field);   // checks the row and the field first
    // fromStore turns the stored value into the field's type.
    return fromStore(fields_[size_t(field)].type, held);
}

bool Recordset::truthAt(int row, int field) const { return storedTruth(heldAt(row, field)); }

std::optional<QString> Recordset::textAt(int row, int field) const
{
    const QVariant& held = heldAt(row, field);   // checks the row and the field first
    return storedText(fields_[size_t(field)].type, held);
}

std::optional<double> Recordset::numberAt(int row, int field, NumberKind kind) const
{
    return storedNumber(heldAt(row, field), kind);
}

void Recordset::setYesNoFields(const QStringList& names)
{
    // Read only when rows are read, so the names take effect at the next open or requery.
    yesNoFields_ = names;
}

void Recordset::setNumberFields(const QStringList& names, const QStringList& sampleSizes)
{
    numberFields_ = names;
    sampleSizeFields_ = sampleSizes;
}

QVariant Recordset::value(int field) const
{
    requireCurrent();
    return valueAt(pos_, field);
}

QVariant Recordset::value(const QString& field) const
{
    requireCurrent();
    const int i = fieldIndex(field);
    if (i < 0)
        throw noSuchField();
    return valueAt(pos_, i);
}
void Recordset::sortBy(const QString& field, bool descending)
{
    requireOpen();
    const int i = fieldIndex(field);
    if (i < 0)
        throw noSuchField();
    // A pending edit is committed before the records are reordered.
    commitIfPending();
    sortField_ = i;
    sortDescending_ = descending;
    sortRows(false);
    pos_ = 0;
    notify();
}

void Recordset::sortRows(bool tiesInQueryOrder)
{
    const int i = sortField_;
    const bool descending = sortDescending_;
    std::stable_sort(rows_.begin(), rows_.end(),
                     [i, descending, tiesInQueryOrder, type = fields_[size_t(i)].type](const Row& a, const Row& b) {
                         const int c = compareValues(fromStore(type, a.stored[i]), fromStore(type, b.stored[i]));
                         if (c != 0)
                             return descending ? c > 0 : c < 0;
                         // Without query order a tie returns false, and stable_sort keeps the
                         // records in their present order.
                         return tiesInQueryOrder && a.queryPos < b.queryPos;
                     });
}

void Recordset::setChangeListener(std::function<void()> listener)
{
    listener_ = std::move(listener);
}

void Recordset::notify()
{
    // With no listener set a notification does nothing.
    if (listener_)
        listener_();
}

} // namespace platform
