// The optimistic writer of one record: an edit of the current record, its
// update, cancel and delete, each judged against what the file holds now.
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

namespace platform {

using namespace store;

// Turns a value into what the field stores, or throws ErrDbValue. An invalid or Null value gives
// Null whatever the field's type. A field of type Other takes the value unchanged.
QVariant Recordset::convert(int field, const QVariant& v) const
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    const FieldInfo& f = fields_[field];
    const auto bad = [&f, &v]() {
        return RuntimeError(ErrDbValue,
                            QStringLiteral("The value '%1' cannot be stored in the field '%2'.").arg(v.toString(), f.name));
    };
    switch (f.type) {
    case FieldType::Text: {
        // A yes/no as the number it is stored as elsewhere, which reads back
        // as the same yes/no (storedTruth); "true" would read as no.
        QString s = v.typeId() == QMetaType::Bool     ? QString::number(v.toBool() ? -1 : 0)
                    : v.typeId() == QMetaType::Double ? numText(v.toDouble())
                                                      : v.toString();
        // A Null QString would read as Null once stored; an empty one keeps the value as empty
        // text.
        if (s.isNull())
            s = QLatin1String("");   // empty text, which is not Null
        // A size of 0 sets no limit; with size 10, an 11-character text is refused.
        if (f.size > 0 && s.size() > f.size)
            throw RuntimeError(ErrDbValue, QStringLiteral("The field '%1' is too small to accept the amount of data "
                                                          "you attempted to add. Try inserting or pasting less data.")
                                               .arg(f.name));
        return s;
    }
    case FieldType::Double:
    case FieldType::Long: {
        double d = 0;
        if (v.typeId() == QMetaType::Bool)
            d = v.toBool() ? -1 : 0;
        else if (isNumber(v))
            d = v.toDouble();
        else if (!tryCdbl(v.toString().trimmed(), d))
            throw bad();
        if (!std::isfinite(d))
            throw bad();
        if (f.number == NumberKind::SampleSize && d < 0)
            throw RuntimeError(ErrDbValue, QStringLiteral("The value '%1' cannot be stored in the field '%2': a "
                                                          "sample size cannot be negative.")
                                               .arg(v.toString(), f.name));
        // A number kept as text is written with the fewest digits that read back as exactly d, so
        // no digit is lost.
        if (f.numberAsText)
            return roundTripText(d);
        if (f.type == FieldType::Double)
            return d;
        // A Long takes only whole numbers within int: 3.0 gives 3, while 2.5 or 3e10 is refused.
        if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            throw bad();
        return int(d);
    }
    case FieldType::Boolean: {
        if (v.typeId() == QMetaType::Bool)
            return v.toBool();
        if (isNumber(v))
            return v.toDouble() != 0;
        const QString s = v.toString().trimmed().toLower();
        if (s == QLatin1String("true") || s == QLatin1String("yes") || s == QLatin1String("on"))
            return true;
        if (s == QLatin1String("false") || s == QLatin1String("no") || s == QLatin1String("off"))
            return false;
        double d = 0;
        // After the words, any finite number is read as a yes/no: "0.0" gives false, "-1" gives
        // true.
        if (tryCdbl(s, d) && std::isfinite(d))
            return d != 0;
        throw bad();
    }
    case FieldType::Other:
        break;
    }
    return v;
}

void Recordset::setValue(int field, const QVariant& value)
{
    requireCurrent();
    if (field < 0 || field >= int(fields_.size()))
        throw noSuchField();
    // Converting first means that a refused value throws before the row is touched, so an earlier
    // edit stays as it was.
    const QVariant stored = convert(field, value);
    Row& r = rows_[pos_];
    // The first change to a clean row sizes pending and changed to the fields; later changes add
    // to the same edit.
    if (!r.dirty) {
        r.pending.assign(fields_.size(), QVariant());
        r.changed.assign(fields_.size(), false);
        r.dirty = true;
    }
    r.pending[field] = stored;
    r.changed[field] = true;
}

void Recordset::setValue(const QString& field, const QVariant& value)
{
    requireCurrent();
    const int i = fieldIndex(field);
    if (i < 0)
        throw noSuchField();
    setValue(i, value);
}

void Recordset::addNew()
{
    requireOpen();
    if (table_.isEmpty())
        throw RuntimeError(ErrDbRefused, QStringLiteral("The recordset cannot be changed."));
    // Any edit pending on the current row is handled first, because pos_ moves to the new row
    // below.
    commitIfPending();
    Row r;
    r.isNew = true;
    r.dirty = true;
    r.stored.assign(fields_.size(), QVariant());
    r.pending.assign(fields_.size(), QVariant());
    r.changed.assign(fields_.size(), false);
    rows_.push_back(std::move(r));
    // The new row goes at the end and becomes current. Its stored values are all Null until update
    // rereads it.
    pos_ = int(rows_.size()) - 1;
    notify();
}

bool Recordset::editPending() const
{
    return open_ && pos_ >= 0 && pos_ < int(rows_.size()) && rows_[pos_].dirty;
}

// Builds the WHERE clause that matches the row only as it was read, appending one bound value per
// "?" to values. IS makes a stored Null match Null. For a row with an edit, each changed table
// column except the key must still hold its stored value; unchanged columns are not compared.
QString Recordset::unchangedCondition(const Row& row, QVariantList& values) const
{
    QString condition = QStringLiteral("rowid = ?");
    values << row.rowid;
    // Text compares exactly, also in a column that ignores case.
    if (key_ >= 0) {
        condition += QStringLiteral(" AND %1 IS ? COLLATE BINARY").arg(quoted(fields_[key_].name));
        values << row.stored[key_];
    }
    if (!row.dirty)
        return condition;
    for (int i = 0; i < int(fields_.size()); ++i) {
        if (!inTable_[i] || i == key_ || !row.changed[i])
            continue;
        condition += QStringLiteral(" AND %1 IS ? COLLATE BINARY").arg(quoted(fields_[i].name));
        values << row.stored[i];
    }
    return condition;
}

std::vector<std::pair<int, QVariant>> Recordset::pendingValues() const
{
    std::vector<std::pair<int, QVariant>> values;
    if (!editPending())
        return values;
    const Row& r = rows_[size_t(pos_)];
    for (int i = 0; i < int(fields_.size()); ++i)
        if (r.changed[i])
            values.emplace_back(i, r.pending[i]);
    return values;
}

namespace {
QString notSavedText(const QStringList& typedTexts)
{
    return QStringLiteral("Not saved: %1.").arg(typedTexts.join(QLatin1String("; ")));
}
} // namespace

// The refusal's own text, followed by a list of the values that were typed but not saved. No list
// is added for ErrDbChanged, or when nothing was typed.
QString Recordset::refusedEditText(const RuntimeError& refusal, const QStringList& typedTexts)
{
    QString text = refusal.description();
    if (refusal.number() != ErrDbChanged && !typedTexts.isEmpty())
        text += QStringLiteral("\r\n") + notSavedText(typedTexts);
    return text;
}

// One "Name = text" entry per changed field: Null shows as "(empty)", a yes/no as YES or NO, and a
// double as numText.
QStringList Recordset::pendingTexts() const
{
    QStringList texts;
    if (!editPending())
        return texts;
    const Row& r = rows_[size_t(pos_)];
    for (int i = 0; i < int(fields_.size()); ++i) {
        if (!r.changed[i])
            continue;
        const QVariant& v = r.pending[i];
        QString text;
        if (!v.isValid() || v.isNull())
            text = QStringLiteral("(empty)");
        else if (v.typeId() == QMetaType::Bool)
            text = v.toBool() ? QStringLiteral("YES") : QStringLiteral("NO");
        else if (v.typeId() == QMetaType::Double)
            text = numText(v.toDouble());
        else
            text = v.toString();
        texts << fields_[size_t(i)].name + QStringLiteral(" = ") + text;
    }
    return texts;
}

// Loads the row's table columns from the file into row.stored. Failed when there is no column to
// read, the connection is closed, or the query fails. Gone when no row matches.
Recordset::Reread Recordset::reread(Row& row, bool sameKey) const
{
    QStringList columns;
    for (int i = 0; i < int(fields_.size()); ++i)
        if (inTable_[i])
            columns << quoted(fields_[i].name);
    if (columns.isEmpty() || !connection_ || !connection_->isOpen())
        return Reread::Failed;
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(columns.join(QLatin1String(", ")), quoted(table_));
    QSqlQuery q(connection_->database());
    // With sameKey, the key must still hold its stored value, so a rowid now held by another
    // record counts as Gone.
    const bool byKey = sameKey && key_ >= 0;
    if (byKey)
        sql += QStringLiteral(" AND %1 IS ?").arg(quoted(fields_[key_].name));
    q.prepare(sql);
    q.addBindValue(row.rowid);
    if (byKey)
        q.addBindValue(row.stored[key_]);
    if (!q.exec())
        return Reread::Failed;
    if (!q.next())
        return Reread::Gone;
    // Here i walks the fields while c walks the selected columns, which are only the fields in the
    // table, in the same order.
    for (int i = 0, c = 0; i < int(fields_.size()); ++i) {
        if (!inTable_[i])
            continue;
        row.stored[i] = q.value(c++);
    }
    return Reread::Found;
}

// True only when the file still has a row that meets unchangedCondition. A closed connection or a
// failed query gives false.
bool Recordset::holdsAsRead(const Row& row) const
{
    if (!connection_ || !connection_->isOpen())
        return false;
    QVariantList values;
    const QString condition = unchangedCondition(row, values);
    QSqlQuery q(connection_->database());
    q.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(quoted(table_), condition));
    for (const QVariant& v : values)
        q.addBindValue(v);
    return q.exec() && q.next();
}

// Drops the row's edit and rereads it. A row that is gone leaves the records. Always ends by
// notifying and throwing.
void Recordset::refuseChanged(int index, const QString& description, int number)
{
    Row& r = rows_[index];
    r.dirty = false;
    r.pending.clear();
    r.changed.clear();
    if (reread(r, true) == Reread::Gone) {
        rows_.erase(rows_.begin() + index);
        // The record that followed is current, or the last one when the
        // row that went was the last.
        if (pos_ > index || pos_ >= int(rows_.size()))
            pos_ = std::max(0, std::min(pos_ - (pos_ > index ? 1 : 0), int(rows_.size()) - 1));
    }
    notify();
    throw RuntimeError(number, description);
}

void Recordset::update()
{
    requireOpen();
    if (!editPending())
        return;
    if (table_.isEmpty())
        throw RuntimeError(ErrDbRefused, QStringLiteral("The recordset cannot be changed."));
    if (!connection_ || !connection_->isOpen())
        throw closedError();
    const QString notSaved = QStringLiteral("The record was not saved");
    // Only into the file at the path (one stat), and into the file itself.
    connection_->requireFileAtPath(notSaved);
    connection_->requireRollbackJournal(notSaved);
    Row& r = rows_[pos_];
    QSqlDatabase db = connection_->database();
    QStringList names;
    QVariantList values;
    // Names and values follow field order. The WHERE values that unchangedCondition appends come
    // after these, matching the order of the "?" marks in "SET ... WHERE ...".
    for (int i = 0; i < int(fields_.size()); ++i) {
        if (r.changed[i]) {
            names << quoted(fields_[i].name);
            values << toStore(r.pending[i]);
        }
    }
    QSqlQuery q(db);
    if (r.isNew) {
        if (names.isEmpty()) {
            // A new row with nothing typed is still inserted, so that it takes the table's
            // defaults.
            q.prepare(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(table_)));
        } else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(quoted(table_), names.join(QLatin1String(", ")), marks.join(QLatin1String(", "))));
        }
    } else if (!names.isEmpty()) {
        QStringList sets;
        for (const QString& n : names)
            sets << n + QStringLiteral(" = ?");
        // Only the record read is written, and only over the values read of
        // the columns it changes.
        const QString condition = unchangedCondition(r, values);
        q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(quoted(table_), sets.join(QLatin1String(", ")), condition));
    } else {
        // An existing row with no changed field needs no write; the edit simply ends.
        r.dirty = false;
        return;
    }
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        raiseRefused(db, q.lastError(), notSaved);
    // Zero rows written has two causes. If the row is still as read (or is new), the file refused
    // the write and the edit stays pending. Otherwise someone else changed or removed the row, and
    // refuseChanged throws.
    if (q.numRowsAffected() == 0) {
        q.finish();
        // Nothing written although the record read is still in its slot as
        // read (or is new): the file itself ignored the write, as a trigger
        // of it can. The change stays pending.
        if (r.isNew || holdsAsRead(r))
            throw RuntimeError(ErrDbRefused, QStringLiteral("The record was not saved: the database file did not "
                                                            "take the change."));
        refuseChanged(pos_, QStringLiteral("The record was not saved: another user has changed or deleted it since "
                                           "it was read. It now shows what the database holds. ")
                                + notSavedText(pendingTexts()));
    }
    if (r.isNew)
        r.rowid = q.lastInsertId().toLongLong();
    q.finish();

    // The row shows what it now holds: defaults and numbering of a new row,
    // and each value as stored, which the next write compares against.
    const Reread after = reread(r, false);
    if (after == Reread::Gone) {
        // Written, and gone at once (a trigger of the file removed it): the
        // record is not in the file, so it leaves the records.
        const QString typed = notSavedText(pendingTexts());
        refuseChanged(pos_, QStringLiteral("The record was not saved: the database file removed it as it was "
                                           "written. The records now show what the database holds. ") + typed,
                      ErrDbRefused);
    }
    // When the reread failed, the written values stand in for what is stored, so the next write
    // compares against them.
    if (after != Reread::Found) {
        for (int i = 0; i < int(fields_.size()); ++i)
            if (r.changed[i]) {
                r.stored[i] = toStore(r.pending[i]);
            }
    }
    r.isNew = false;
    r.dirty = false;
    r.pending.clear();
    r.changed.clear();
    notify();
}

void Recordset::cancelUpdate()
{
    if (!editPending())
        return;
    Row& r = rows_[pos_];
    if (r.isNew) {
        // A new row was never in the file and is simply dropped; the last row then becomes
        // current, or position 0 when none is left.
        rows_.erase(rows_.begin() + pos_);
        pos_ = rows_.empty() ? 0 : int(rows_.size()) - 1;
    } else {
        r.dirty = false;
        r.pending.clear();
        r.changed.clear();
    }
    notify();
}

void Recordset::deleteCurrent()
{
    requireCurrent();
    if (table_.isEmpty())
        throw RuntimeError(ErrDbRefused, QStringLiteral("The recordset cannot be changed."));
    Row& r = rows_[pos_];
    // A new, unsaved row touches no file and is only removed from the records.
    if (!r.isNew) {
        if (!connection_ || !connection_->isOpen())
            throw closedError();
        const QString notDeleted = QStringLiteral("The record was not deleted");
        connection_->requireFileAtPath(notDeleted);
        connection_->requireRollbackJournal(notDeleted);
        QSqlQuery q(connection_->database());
        QVariantList values;
        // Only the record read is deleted, whatever another user changed
        // in it since.
        Row identity;
        // identity copies only r's rowid and stored values. This leaves r's pending edit out of
        // the delete condition.
        identity.rowid = r.rowid;
        identity.stored = r.stored;
        const QString condition = unchangedCondition(identity, values);
        q.prepare(QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoted(table_), condition));
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec())
            raiseRefused(connection_->database(), q.lastError(), notDeleted);
        // Zero rows deleted has two causes. If the row still holds as read, the file kept it.
        // Otherwise it is already gone, and refuseChanged throws.
        if (q.numRowsAffected() == 0) {
            q.finish();
            // Still there: the file itself ignored the delete.
            if (holdsAsRead(identity))
                throw RuntimeError(ErrDbRefused, QStringLiteral("The record was not deleted: the database file kept "
                                                                "it."));
            refuseChanged(pos_, QStringLiteral("The record was not deleted: another user has deleted it since it was "
                                               "read. The records now show what the database holds."));
        }
    }
    // Reached only after a delete that took effect, or for a new row.
    rows_.erase(rows_.begin() + pos_);
    notify();
}
} // namespace platform
