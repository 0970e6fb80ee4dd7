#pragma once
// What the database layer's parts share: how values are stored and read
// back (types, Booleans, order), the provider's errors, and the function
// that gives every connection the one yes/no rule in SQL.
#include "platform/Recordset.h"
#include "platform/Errors.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>

struct sqlite3;

namespace platform::store {

RuntimeError closedError();
RuntimeError noSuchField();
RuntimeError noCurrentRecord();
// The database's refusal in words a person can act on.
RuntimeError refused(const QSqlError& error);
// Of a write the database refused on `db` just now: the cause when it is
// one of the file or its disk (FileWriteError's words: the disk full, an
// input/output error, read-only, locked), read from the engine's error and
// the system's error number behind it; empty for any other refusal.
QString fileCause(const QSqlDatabase& db, const QSqlError& error);
// Has SQLite make its files (a journal beside a database) through a call
// that keeps the system's error of a file that could not be made, for
// fileCause; once per program, before the first connection opens.
void recordCreateErrors();
// The system's error of the last file SQLite could not make on this thread,
// 0 when the last one it made was made.
int lastCreateError();
// The system's cause (an errno) of a failure the database engine reported
// on the connection `db` with the result `code`: ENOSPC for a full disk, the
// system's error of a failed read, write or sync (EIO when the engine kept
// none; of a journal that could not be made, the error of making it); 0 for
// any other failure, whose cause is in the engine's words.
int databaseSystemError(sqlite3* db, int code);
// Raises the refusal of a write on `db`: a FileWriteError "<lead>: <cause>."
// when the file or its disk refused it, otherwise refused(error).
[[noreturn]] void raiseRefused(const QSqlDatabase& db, const QSqlError& error, const QString& lead);
// A column or table name quoted for SQL.
QString quoted(const QString& name);
// The field type a declared column type gives, and its size for text.
FieldType typeOf(const QString& declared, int& size);
// A stored value as the field's type gives it.
QVariant fromStore(FieldType type, const QVariant& v);
// A value as it is stored: Booleans as -1 / 0.
QVariant toStore(const QVariant& v);
bool isNumber(const QVariant& v);
// Orders two values of one field: Null first, numbers by value, text
// without regard to case, Booleans by their stored value (true is -1).
int compareValues(const QVariant& a, const QVariant& b);
// Makes storedTruthSql's function known to an open connection.
bool addStoredTruthFunction(const QSqlDatabase& db);
// Makes storedNumberSql's and storedTextMatchesSql's functions known to an
// open connection.
bool addStoredNumberFunctions(const QSqlDatabase& db);

} // namespace platform::store
