// The writer of many records at once (one scratch table and one UPDATE)
// and the write transaction of a command that reads and writes many records.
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
#include <exception>
#include <limits>
#include <utility>

namespace platform {

using namespace store;

namespace {

// Runs one statement of a set write; false when the database refuses it,
// its refusal in `failure` when given.
bool runStatement(const QSqlDatabase& db, const QString& sql, QSqlError* failure = nullptr)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    if (failure)
        *failure = q.lastError();
    return false;
}

// The lead of every refusal of a write of many records.
QString notStored() { return QStringLiteral("The values were not stored"); }

// The file holds the value written: the same number, the same text or the
// same bytes, or Null for Null. A column of a numeric type keeps a text that
// reads as a number as that number.
bool sameStored(const QVariant& held, const QVariant& written)
{
    const bool heldNull = !held.isValid() || held.isNull();
    const bool writtenNull = !written.isValid() || written.isNull();
    if (heldNull || writtenNull)
        return heldNull == writtenNull;
    const bool heldNumber = isNumber(held), writtenNumber = isNumber(written);
    if (heldNumber && writtenNumber)
        return held.toDouble() == written.toDouble();
    if (heldNumber != writtenNumber) {
        const QVariant& text = heldNumber ? written : held;
        double d = 0;
        return text.typeId() == QMetaType::QString && tryCdbl(text.toString().trimmed(), d) &&
               d == (heldNumber ? held : written).toDouble();
    }
    return held == written;
}

} // namespace

void Recordset::storeFields(const std::vector<int>& fields, const std::vector<int>& rows,
                            const std::function<QVariant(int row, int k)>& value)
{
    requireOpen();
    if (fields.empty() || rows.empty())
        return;
    if (table_.isEmpty())
        throw RuntimeError(ErrDbRefused, QStringLiteral("The recordset cannot be changed."));
    for (const int f : fields)
        if (f < 0 || f >= int(fields_.size()))
            throw noSuchField();
    commitIfPending();
    if (!connection_ || !connection_->isOpen())
        throw closedError();
    // Only into the file at the path (one stat), and into the file itself.
    connection_->requireFileAtPath(notStored());
    connection_->requireRollbackJournal(notStored());

    // Every value converted first: a record whose value the field cannot
    // take ends the list there, and the records before it are written.
    const size_t width = fields.size();
    // In the memory of the write before (a command that writes again and
    // again does not ask the system for fresh pages each time).
    std::vector<QVariant>& values = storeValues_;
    values.clear();
    values.reserve(rows.size() * width);
    size_t count = 0;
    std::exception_ptr refusedValue;
    try {
        for (const int row : rows) {
            if (row < 0 || row >= int(rows_.size()))
                throw noCurrentRecord();
            for (size_t k = 0; k < width; ++k)
                values.push_back(convert(fields[k], value(row, int(k))));
            ++count;
        }
    } catch (...) {
        refusedValue = std::current_exception();
        values.resize(count * width);
    }

    StoreResult result;
    try {
        SetFailure failure;
        if (count > 0 && !storeAsSet(fields, rows, count, values, result, failure)) {
            // A file or disk that refuses the write refuses it record by
            // record too: the refusal, with its cause, is the answer.
            if (!failure.cause.isEmpty())
                throw FileWriteError(notStored(), failure.cause);
            // The engine ends a transaction itself on some failures; then
            // the rows would be written one by one outside it.
            if (inWrite_ && !inTransaction(connection_->database()))
                throw RuntimeError(ErrDbRefused,
                                   QStringLiteral("The write was refused and its transaction ended: ") +
                                       refused(failure.error).description());
            storeRowByRow(fields, rows, count, values, result);
        }
    } catch (...) {
        if (result.changed && !inWrite_)
            notify();
        throw;
    }
    if (!inWrite_ && (result.changed || !refusedValue))
        notify();
    if (refusedValue)
        std::rethrow_exception(refusedValue);
    if (result.replaced > 0)
        throw RuntimeError(ErrDbChanged,
                           QStringLiteral("%1 of the records were deleted or replaced by another user since they were "
                                          "read; their values were not stored.")
                               .arg(result.replaced));
}

int Recordset::countNotHeld(const std::vector<int>& fields, const std::vector<int>& rows,
                            const std::function<QVariant(int row, int k)>& value) const
{
    requireOpen();
    if (fields.empty() || rows.empty())
        return 0;
    if (table_.isEmpty())
        throw RuntimeError(ErrDbRefused, QStringLiteral("The recordset cannot be changed."));
    for (const int f : fields)
        if (f < 0 || f >= int(fields_.size()))
            throw noSuchField();
    if (!connection_ || !connection_->isOpen())
        throw closedError();

    // What each record should hold, in rowid order; of a record listed
    // twice, its last values.
    const size_t width = fields.size();
    std::vector<QVariant> values;
    values.reserve(rows.size() * width);
    std::vector<std::pair<qint64, size_t>> order;
    order.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = rows[i];
        if (row < 0 || row >= int(rows_.size()))
            throw noCurrentRecord();
        for (size_t k = 0; k < width; ++k)
            values.push_back(toStore(convert(fields[k], value(row, int(k)))));
        order.emplace_back(rows_[size_t(row)].rowid, i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<qint64, size_t>> last;
    last.reserve(order.size());
    for (const auto& o : order) {
        if (!last.empty() && last.back().first == o.first)
            last.back() = o;
        else
            last.push_back(o);
    }

    QStringList columns{QStringLiteral("rowid")};
    for (const int f : fields)
        columns << quoted(fields_[size_t(f)].name);
    if (key_ >= 0)
        columns << quoted(fields_[size_t(key_)].name);
    PreparedStatement q(connection_->database(), QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                                     .arg(columns.join(QLatin1String(", ")), quoted(table_)));
    if (!q.ok())
        throw refused(q.lastError());
    int notHeld = 0;
    size_t next = 0;
    while (next < last.size() && q.next()) {
        const qint64 rowid = q.value(0).toLongLong();
        // Records whose slot is empty now.
        for (; next < last.size() && last[next].first < rowid; ++next)
            ++notHeld;
        if (next == last.size() || last[next].first != rowid)
            continue;
        const size_t i = last[next].second;
        bool held = key_ < 0 || sameStored(q.value(int(width) + 1), rows_[size_t(rows[i])].stored[size_t(key_)]);
        for (size_t k = 0; held && k < width; ++k)
            held = sameStored(q.value(int(k) + 1), values[i * width + k]);
        if (!held)
            ++notHeld;
        ++next;
    }
    if (q.lastError().isValid())
        throw refused(q.lastError());
    return notHeld + int(last.size() - next);
}

Recordset::Deferred& Recordset::deferredFor(const std::vector<int>& fields)
{
    if (deferredCount_ > 0 && deferred_[deferredCount_ - 1].fields == fields)
        return deferred_[deferredCount_ - 1];
    if (deferredCount_ == deferred_.size())
        deferred_.emplace_back();
    Deferred& d = deferred_[deferredCount_++];
    d.fields = fields;
    return d;
}

void Recordset::dropDeferred()
{
    for (size_t i = 0; i < deferredCount_; ++i) {
        Deferred& d = deferred_[i];
        d.rowids.clear();
        d.rows.clear();
        d.values.clear();
    }
    deferredCount_ = 0;
}

void Recordset::keepOrDefer(const std::vector<int>& fields, int row, const QVariant* values)
{
    Row& r = rows_[size_t(row)];
    if (!inWrite_) {
        keepStored(r, fields, values);
        return;
    }
    Deferred& d = deferredFor(fields);
    d.rowids.push_back(r.rowid);
    d.rows.push_back(row);
    d.values.insert(d.values.end(), values, values + fields.size());
}

void Recordset::beginWrite()
{
    requireOpen();
    if (inWrite_)
        throw RuntimeError(ErrDbRefused, QStringLiteral("A write of the records is already under way."));
    commitIfPending();
    if (!connection_ || !connection_->isOpen())
        throw closedError();
    // Into the file itself, not a write-ahead log beside it.
    connection_->requireRollbackJournal(notStored());
    const QSqlDatabase db = connection_->database();
    {
        QSqlQuery q(db);
        // The write lock at once: a transaction that has read cannot wait
        // for it later (SQLite refuses such an upgrade without waiting).
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            raiseRefused(db, q.lastError(), notStored());
    }
    // Only a transaction of the file at the path (one stat): SQLite would
    // write into a file nobody sees any more, its journal beside another.
    if (connection_->fileAtPath() != Connection::FileAtPath::Same) {
        runStatement(db, QStringLiteral("ROLLBACK"));
        connection_->requireFileAtPath(notStored());
    }
    inWrite_ = true;
    dropDeferred();
}

void Recordset::endWrite()
{
    inWrite_ = false;
    dropDeferred();
}

void Recordset::commitWrite()
{
    if (!inWrite_)
        return;
    // The file still at its path, or nothing of the transaction stays.
    if (connection_->fileAtPath() != Connection::FileAtPath::Same) {
        rollbackWrite();
        connection_->requireFileAtPath(notStored());
    }
    QSqlError error;
    QString cause;
    bool committed = false;
    {
        const QSqlDatabase db = connection_->database();
        QSqlQuery q(db);
        committed = q.exec(QStringLiteral("COMMIT"));
        if (!committed) {
            error = q.lastError();
            cause = fileCause(db, error);
        }
    }
    if (!committed) {
        rollbackWrite();
        if (!cause.isEmpty())
            throw FileWriteError(notStored(), cause);
        throw refused(error);
    }
    bool changed = false;
    for (size_t k = 0; k < deferredCount_; ++k) {
        const Deferred& d = deferred_[k];
        const size_t width = d.fields.size();
        for (size_t i = 0; i < d.rows.size(); ++i) {
            int row = d.rows[i];
            // The records stay in their places while the write is under way;
            // a record that moved is found by its slot.
            if (row < 0 || row >= int(rows_.size()) || rows_[size_t(row)].rowid != d.rowids[i]) {
                const auto it = std::find_if(rows_.begin(), rows_.end(),
                                             [&d, i](const Row& r) { return r.rowid == d.rowids[i]; });
                if (it == rows_.end())
                    continue;
                row = int(it - rows_.begin());
            }
            keepStored(rows_[size_t(row)], d.fields, &d.values[i * width]);
            changed = true;
        }
    }
    endWrite();
    if (changed)
        notify();
}

void Recordset::rollbackWrite()
{
    if (!inWrite_)
        return;
    endWrite();
    if (connection_ && connection_->isOpen()) {
        QSqlQuery q(connection_->database());
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

void Recordset::keepStored(Row& r, const std::vector<int>& fields, const QVariant* values)
{
    for (size_t k = 0; k < fields.size(); ++k) {
        r.stored[fields[k]] = toStore(values[k]);
    }
}

bool Recordset::storeAsSet(const std::vector<int>& fields, const std::vector<int>& rows, size_t count,
                           const std::vector<QVariant>& values, StoreResult& result, SetFailure& failure)
{
    // A record listed twice is left to the row-by-row write, where its last
    // value wins.
    std::vector<bool>& seen = storeSeen_;
    seen.assign(rows_.size(), false);
    for (size_t i = 0; i < count; ++i) {
        if (seen[size_t(rows[i])])
            return false;
        seen[size_t(rows[i])] = true;
    }
    const QSqlDatabase db = connection_->database();
    static QAtomicInt serial;
    const QString scratchName = QStringLiteral("\"stored values %1\"").arg(serial.fetchAndAddRelaxed(1));
    const QString scratch = QStringLiteral("temp.") + scratchName;
    const size_t width = fields.size();
    QStringList columns{QStringLiteral("rid INTEGER"), QStringLiteral("k")};
    QStringList sets;
    for (size_t k = 0; k < width; ++k) {
        columns << QStringLiteral("v%1").arg(k);
        sets << quoted(fields_[fields[k]].name) + QStringLiteral(" = s.v%1").arg(k);
    }
    const QString target = quoted(table_);
    // The slot still holds the record read: same rowid and, with a key, the
    // same key.
    QString match = target + QStringLiteral(".rowid = s.rid");
    if (key_ >= 0)
        match += QStringLiteral(" AND %1.%2 IS s.k COLLATE BINARY").arg(target, quoted(fields_[key_].name));

    // The whole write is one savepoint: it lands whole or not at all.
    QSqlError error;
    if (!runStatement(db, QStringLiteral("SAVEPOINT \"store fields\""), &error)) {
        failure.error = error;
        failure.cause = fileCause(db, error);
        return false;
    }
    const auto undoAfter = [&db, &scratch, &failure](const QSqlError& e) {
        // The refusal's cause first, while the engine still knows it.
        failure.error = e;
        failure.cause = fileCause(db, e);
        runStatement(db, QStringLiteral("ROLLBACK TO \"store fields\""));
        // Only a savepoint that began the transaction can fail to be
        // released (its release is the commit, which another user's lock
        // can refuse): then the transaction it began ends here.
        if (!runStatement(db, QStringLiteral("RELEASE \"store fields\"")))
            runStatement(db, QStringLiteral("ROLLBACK"));
        runStatement(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(scratch));
        return false;
    };
    if (!runStatement(db, QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(scratchName, columns.join(QLatin1String(", "))),
                      &error))
        return undoAfter(error);
    {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        PreparedStatement insert(db, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(scratch, marks.join(QLatin1Char(','))));
        if (!insert.ok())
            return undoAfter(insert.lastError());
        for (size_t i = 0; i < count; ++i) {
            const Row& r = rows_[size_t(rows[i])];
            insert.bind(0, r.rowid);
            insert.bind(1, key_ >= 0 ? r.stored[key_] : QVariant());
            for (size_t k = 0; k < width; ++k)
                insert.bind(int(k) + 2, toStore(values[i * width + k]));
            if (!insert.exec())
                return undoAfter(insert.lastError());
        }
    }
    const QString update = QStringLiteral("UPDATE %1 SET %2 FROM %3 AS s WHERE %4")
                               .arg(target, sets.join(QLatin1String(", ")), scratch, match);
    // Refused: the row-by-row write finds the record it refuses and writes
    // the ones before it.
    const auto runUpdate = [&db, &update, &error](int* changed) {
        QSqlQuery q(db);
        if (!q.exec(update)) {
            error = q.lastError();
            return false;
        }
        if (changed)
            *changed = q.numRowsAffected();
        return true;
    };
    // The records whose slot another user has since emptied or given to a
    // new record are not written: their values belong to nobody now. The
    // update says how many records it found; only when that is fewer than
    // it was given are the missing ones looked for, as the slots stood
    // before it.
    std::vector<qint64> gone;
    int changed = -1;
    if (!runStatement(db, QStringLiteral("SAVEPOINT \"store update\""), &error) || !runUpdate(&changed))
        return undoAfter(error);
    if (changed != int(count)) {
        if (!runStatement(db, QStringLiteral("ROLLBACK TO \"store update\""), &error))
            return undoAfter(error);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT s.rid FROM %1 AS s WHERE NOT EXISTS (SELECT 1 FROM %2 WHERE %3)")
                        .arg(scratch, target, match)))
            return undoAfter(q.lastError());
        while (q.next())
            gone.push_back(q.value(0).toLongLong());
        q.finish();
        if (!runUpdate(nullptr))
            return undoAfter(error);
    }
    if (!runStatement(db, QStringLiteral("RELEASE \"store update\""), &error))
        return undoAfter(error);
    // Outside a transaction of the caller's the release is the commit.
    runStatement(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(scratch));
    if (!runStatement(db, QStringLiteral("RELEASE \"store fields\""), &error))
        return undoAfter(error);
    std::sort(gone.begin(), gone.end());
    if (inWrite_) {
        // Room for what the records take at the commit, at once.
        Deferred& d = deferredFor(fields);
        d.rowids.reserve(d.rowids.size() + count);
        d.rows.reserve(d.rows.size() + count);
        d.values.reserve(d.values.size() + count * width);
    }
    for (size_t i = 0; i < count; ++i) {
        Row& r = rows_[size_t(rows[i])];
        if (std::binary_search(gone.begin(), gone.end(), r.rowid)) {
            ++result.replaced;
            continue;
        }
        keepOrDefer(fields, rows[i], &values[i * width]);
        result.changed = true;
    }
    return true;
}

void Recordset::storeRowByRow(const std::vector<int>& fields, const std::vector<int>& rows, size_t count,
                              const std::vector<QVariant>& values, StoreResult& result)
{
    QStringList sets;
    for (const int f : fields)
        sets << quoted(fields_[f].name) + QStringLiteral(" = ?");
    // A row whose slot another user has since given to a new record (its
    // key differs) is not written: its values belong to that record.
    QString where = QStringLiteral("rowid = ?");
    if (key_ >= 0)
        where += QStringLiteral(" AND %1 IS ? COLLATE BINARY").arg(quoted(fields_[key_].name));
    const QSqlDatabase db = connection_->database();
    PreparedStatement q(db, QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(quoted(table_), sets.join(QLatin1String(", ")), where));
    if (!q.ok())
        raiseRefused(db, q.lastError(), notStored());
    const size_t width = fields.size();
    const int rowidSlot = int(width);
    for (size_t i = 0; i < count; ++i) {
        Row& r = rows_[size_t(rows[i])];
        for (size_t k = 0; k < width; ++k)
            q.bind(int(k), toStore(values[i * width + k]));
        q.bind(rowidSlot, r.rowid);
        if (key_ >= 0)
            q.bind(rowidSlot + 1, r.stored[key_]);
        if (!q.exec())
            raiseRefused(db, q.lastError(), notStored());
        if (q.rowsAffected() == 0) {
            ++result.replaced;
            continue;
        }
        keepOrDefer(fields, rows[i], &values[i * width]);
        result.changed = true;
    }
}
} // namespace platform
