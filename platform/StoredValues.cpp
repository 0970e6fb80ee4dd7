#include "platform/StoredValues.h"
#include "platform/PreparedStatement.h"

#include "platform/Numbers.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <algorithm>
#include <fcntl.h>
#include <mutex>
#include <cerrno>
#include <cmath>
#include <limits>

namespace platform {

namespace {

bool isSqlSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\v') ||
           c == QLatin1Char('\f') || c == QLatin1Char('\r');
}

// What SQLite's CAST(text AS REAL) <> 0 gives, asked of SQLite itself on a
// connection of this thread to an empty database in memory; false when
// SQLite cannot be asked.
bool sqliteReadsNonZero(const QString& text)
{
    struct Engine {
        sqlite3* db = nullptr;
        sqlite3_stmt* statement = nullptr;
        Engine()
        {
            if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK)
                sqlite3_prepare_v2(db, "SELECT CAST(?1 AS REAL) <> 0", -1, &statement, nullptr);
        }
        ~Engine()
        {
            sqlite3_finalize(statement);
            sqlite3_close(db);
        }
        Engine(const Engine&) = delete;
        Engine& operator=(const Engine&) = delete;
    };
    thread_local Engine engine;
    if (!engine.statement)
        return false;
    bool nonZero = false;
    if (sqlite3_bind_text16(engine.statement, 1, text.utf16(), int(text.size() * sizeof(QChar)),
                            SQLITE_TRANSIENT) == SQLITE_OK &&
        sqlite3_step(engine.statement) == SQLITE_ROW)
        nonZero = sqlite3_column_int(engine.statement, 0) != 0;
    sqlite3_reset(engine.statement);
    sqlite3_clear_bindings(engine.statement);
    return nonZero;
}

// Whether the number SQLite reads from the start of a text (as CAST(... AS
// REAL) reads it: blanks, a sign, digits with one optional point, an
// optional exponent; nothing that is no number reads as 0) is not 0.
bool leadingNumberIsNonZero(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isSqlSpace(text[i]))
        ++i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    const auto isDigit = [&text](qsizetype k) { return text[k] >= QLatin1Char('0') && text[k] <= QLatin1Char('9'); };
    // The power of ten of the first digit that is not 0.
    long long magnitude = 0;
    bool nonZeroDigit = false;
    long long wholeDigits = 0;
    while (i < n && isDigit(i)) {
        if (!nonZeroDigit && text[i] != QLatin1Char('0')) {
            nonZeroDigit = true;
            wholeDigits = 0;
        }
        ++wholeDigits;
        ++i;
    }
    if (nonZeroDigit)
        magnitude = wholeDigits - 1;
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        for (long long place = -1; i < n && isDigit(i); ++i, --place)
            if (!nonZeroDigit && text[i] != QLatin1Char('0')) {
                nonZeroDigit = true;
                magnitude = place;
            }
    }
    // Only digits that are all 0 (or none) read as 0.
    if (!nonZeroDigit)
        return false;
    long long exponent = 0;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        int sign = 1;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            sign = text[j++] == QLatin1Char('-') ? -1 : 1;
        for (; j < n && isDigit(j); ++j)
            exponent = std::min<long long>(exponent * 10 + (text[j].unicode() - '0'), 100000);
        exponent *= sign;
    }
    // From 1e-300 up the number is not 0 however it is rounded, and a number
    // too large reads as an infinity. Below, where a double runs out of
    // digits, and for exponents beyond those SQLite reads in full, only
    // SQLite's own reading tells.
    if (std::abs(exponent) < 10000 && magnitude + exponent >= -300)
        return true;
    return sqliteReadsNonZero(text);
}

} // namespace

namespace store {

RuntimeError closedError()
{
    return RuntimeError(ErrDbClosed, QStringLiteral("Operation is not allowed when the object is closed."));
}

RuntimeError noSuchField()
{
    return RuntimeError(ErrDbField, QStringLiteral("Item cannot be found in the collection corresponding to the "
                                                   "requested name or ordinal."));
}

RuntimeError noCurrentRecord()
{
    return RuntimeError(ErrDbNoCurrentRecord,
                        QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                       "Requested operation requires a current record."));
}

// The database's refusal in words a person can act on.
RuntimeError refused(const QSqlError& error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    static const QRegularExpression notNull(QStringLiteral("^NOT NULL constraint failed: (.+)$"));
    static const QRegularExpression check(QStringLiteral("^CHECK constraint failed: (.+)$"));
    QRegularExpressionMatch m = notNull.match(text);
    if (m.hasMatch())
        return RuntimeError(ErrDbRefused, QStringLiteral("You must enter a value in the '%1' field.").arg(m.captured(1)));
    m = check.match(text);
    if (m.hasMatch())
        return RuntimeError(ErrDbRefused, m.captured(1));
    return RuntimeError(ErrDbRefused, text);
}

namespace {

thread_local int createError = 0;

// SQLite's "open" system call, keeping the error of a file that could not
// be made.
int openRecordingCreateErrors(const char* file, int flags, int mode)
{
    const int fd = ::open(file, flags, mode);
    if (flags & O_CREAT)
        createError = fd < 0 ? errno : 0;
    return fd;
}

} // namespace

void recordCreateErrors()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        if (vfs && vfs->iVersion >= 3 && vfs->xSetSystemCall && vfs->xGetSystemCall &&
            vfs->xGetSystemCall(vfs, "open"))
            vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&openRecordingCreateErrors));
    });
}

int lastCreateError() { return createError; }

int databaseSystemError(sqlite3* db, int code)
{
    const int primary = code & 0xff;
    if (primary == SQLITE_FULL)
        return ENOSPC;
    if (primary != SQLITE_IOERR)
        return 0;
    const int error = db ? sqlite3_system_errno(db) : 0;
    // A journal that could not be made: the engine keeps the error of its
    // later try to open it for reading, the open kept the one of making it.
    if (error == ENOENT && lastCreateError() != 0)
        return lastCreateError();
    return error != 0 ? error : EIO;
}

QString fileCause(const QSqlDatabase& db, const QSqlError& error)
{
    bool known = false;
    const int code = error.nativeErrorCode().toInt(&known) & 0xff;
    if (!known)
        return {};
    // The system's error behind an input/output error or a file that could
    // not be opened (the journal beside the database): of a file that could
    // not be made, the error of making it, which SQLite's own error number
    // does not keep (it tries to open the file for reading after, and keeps
    // the error of that).
    const auto bySystem = [&db, code]() {
        const int system = code == SQLITE_CANTOPEN && lastCreateError() != 0
            ? lastCreateError()
            : databaseSystemError(sqliteHandle(db), SQLITE_IOERR);
        switch (system) {
        case ENOSPC:
        case EDQUOT:
            return causeDiskFull();
        case EROFS:
        case EACCES:
        case EPERM:
            return causeReadOnly();
        default:
            return causeInputOutput();
        }
    };
    switch (code) {
    case SQLITE_FULL:
        return causeDiskFull();
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return bySystem();
    case SQLITE_READONLY:
        return causeReadOnly();
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return causeLocked();
    case SQLITE_CONSTRAINT: {
        // A commit that would have gone into a write-ahead log, refused by
        // the connection's commit hook.
        sqlite3* handle = sqliteHandle(db);
        if (handle && sqlite3_extended_errcode(handle) == SQLITE_CONSTRAINT_COMMITHOOK)
            return causeWriteAheadLog();
        return {};
    }
    default:
        return {};
    }
}

void raiseRefused(const QSqlDatabase& db, const QSqlError& error, const QString& lead)
{
    const QString cause = fileCause(db, error);
    if (!cause.isEmpty())
        throw FileWriteError(lead, cause);
    throw refused(error);
}

QString quoted(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

FieldType typeOf(const QString& declared, int& size)
{
    const QString t = declared.toUpper();
    size = 0;
    static const QRegularExpression sized(QStringLiteral("\\((\\d+)\\)"));
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT"))) {
        const QRegularExpressionMatch m = sized.match(t);
        if (m.hasMatch())
            size = m.captured(1).toInt();
        return FieldType::Text;
    }
    if (t.contains(QLatin1String("BOOL")))
        return FieldType::Boolean;
    if (t.contains(QLatin1String("DOUB")) || t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")))
        return FieldType::Double;
    if (t.contains(QLatin1String("INT")))
        return FieldType::Long;
    return FieldType::Other;
}


// A stored value as the field's type gives it.
QVariant fromStore(FieldType type, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (type) {
    case FieldType::Text:
        return v.toString();
    case FieldType::Double: {
        const std::optional<double> n = storedNumber(v);
        return n ? QVariant(*n) : QVariant();
    }
    case FieldType::Long: {
        const std::optional<double> n = storedNumber(v);
        if (!n)
            return QVariant();
        if (*n == std::trunc(*n) && *n >= std::numeric_limits<int>::min() && *n <= std::numeric_limits<int>::max())
            return int(*n);
        return *n;   // shown as it is stored, not cut to a whole number
    }
    case FieldType::Boolean:
        // Any number other than 0 is true: this program stores -1, other
        // tools store 1; text and blobs by the one rule of storedTruth.
        return storedTruth(v);
    case FieldType::Other:
        break;
    }
    return v;
}

// A value as it is stored: Booleans as -1 / 0.
QVariant toStore(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    return v;
}

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Orders two values of one field: Null first, numbers by value, text
// without regard to case, Booleans by their stored value (true is -1).
int compareValues(const QVariant& a, const QVariant& b)
{
    const bool na = !a.isValid() || a.isNull();
    const bool nb = !b.isValid() || b.isNull();
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    const auto number = [](const QVariant& v, bool& ok) {
        if (v.typeId() == QMetaType::Bool) {
            ok = true;
            return v.toBool() ? -1.0 : 0.0;
        }
        ok = isNumber(v);
        return ok ? v.toDouble() : 0.0;
    };
    bool oa = false;
    bool ob = false;
    const double x = number(a, oa);
    const double y = number(b, ob);
    if (oa && ob)
        return x < y ? -1 : (x > y ? 1 : 0);
    if (oa != ob)
        return oa ? -1 : 1;
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

} // namespace store

using namespace store;

bool storedTruth(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (isNumber(v))
        return v.toDouble() != 0;
    if (v.typeId() == QMetaType::QString)
        return leadingNumberIsNonZero(v.toString());
    return false;   // a blob
}

QString storedTruthSql(const QString& column)
{
    return QStringLiteral("stored_truth(%1)").arg(column);
}

std::optional<double> storedNumber(const QVariant& v, NumberKind kind)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    double d = 0;
    if (v.typeId() == QMetaType::Bool)
        d = v.toBool() ? -1 : 0;   // as it is stored
    else if (isNumber(v))
        d = v.toDouble();
    else if (v.typeId() != QMetaType::QString || !tryCdbl(v.toString(), d))
        return std::nullopt;   // a blob, or a text that is not wholly a number
    if (!std::isfinite(d))
        return std::nullopt;
    if (kind == NumberKind::SampleSize && d < 0)
        return std::nullopt;
    return d;
}

std::optional<QString> storedText(FieldType type, const QVariant& stored)
{
    const QVariant v = fromStore(type, stored);
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toString();
}

bool storedTextMatches(const std::optional<QString>& stored, const QString& typed)
{
    return stored && stored->compare(typed, Qt::CaseInsensitive) == 0;
}

QString storedTextMatchesSql(const QString& column, FieldType type)
{
    return QStringLiteral("stored_text_matches(%1, %2, ?)").arg(column).arg(int(type));
}

QString storedNumberSql(const QString& column, NumberKind kind)
{
    return (kind == NumberKind::SampleSize ? QStringLiteral("stored_sample_size(%1)")
                                           : QStringLiteral("stored_number(%1)"))
        .arg(column);
}

namespace {

// A value of SQLite as a read gives it to the program: whole numbers as
// qlonglong, other numbers double, text QString, blobs QByteArray.
QVariant readValue(sqlite3_value* v)
{
    QVariant value;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        value = qlonglong(sqlite3_value_int64(v));
        break;
    case SQLITE_FLOAT:
        value = sqlite3_value_double(v);
        break;
    case SQLITE_TEXT: {
        const void* text = sqlite3_value_text16(v);
        value = QString(static_cast<const QChar*>(text), sqlite3_value_bytes16(v) / int(sizeof(QChar)));
        break;
    }
    case SQLITE_BLOB: {
        const void* data = sqlite3_value_blob(v);
        value = QByteArray(static_cast<const char*>(data), sqlite3_value_bytes(v));
        break;
    }
    default:
        break;
    }
    return value;
}

// stored_truth(value): storedTruth of the value as a read gives it, 1 or 0.
void storedTruthFunction(sqlite3_context* context, int, sqlite3_value** arguments)
{
    sqlite3_result_int(context, storedTruth(readValue(arguments[0])) ? 1 : 0);
}

// stored_number(value) and stored_sample_size(value): storedNumber of the
// value as a read gives it; Null for missing.
template <NumberKind kind>
void storedNumberFunction(sqlite3_context* context, int, sqlite3_value** arguments)
{
    sqlite3_value* v = arguments[0];
    std::optional<double> n;
    // Numbers and Null, nearly every value of a study file, straight from the
    // engine: the same answers as storedNumber gives them, without a QVariant
    // for each of the query's many calls.
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
        n = storedNumber(double(sqlite3_value_int64(v)), kind);
        break;
    case SQLITE_FLOAT:
        n = storedNumber(sqlite3_value_double(v), kind);
        break;
    default:
        n = storedNumber(readValue(v), kind);
        break;
    }
    if (n)
        sqlite3_result_double(context, *n);
    else
        sqlite3_result_null(context);
}

// stored_text_matches(value, type, typed): storedTextMatches of the value's
// storedText, the value read as a read gives it, for a field of that
// FieldType; 1 or 0.
void storedTextMatchesFunction(sqlite3_context* context, int, sqlite3_value** arguments)
{
    const int type = sqlite3_value_int(arguments[1]);
    if (type < int(FieldType::Text) || type > int(FieldType::Other)) {
        sqlite3_result_error(context, "stored_text_matches: no such field type", -1);
        return;
    }
    const std::optional<QString> text = storedText(FieldType(type), readValue(arguments[0]));
    sqlite3_result_int(context, storedTextMatches(text, readValue(arguments[2]).toString()) ? 1 : 0);
}

} // namespace

namespace store {

// Makes storedTruthSql's function known to an open connection.
bool addStoredTruthFunction(const QSqlDatabase& db)
{
    sqlite3* handle = sqliteHandle(db);
    return handle && sqlite3_create_function_v2(handle, "stored_truth", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                                nullptr, storedTruthFunction, nullptr, nullptr,
                                                nullptr) == SQLITE_OK;
}

// Makes storedNumberSql's and storedTextMatchesSql's functions known to an
// open connection.
bool addStoredNumberFunctions(const QSqlDatabase& db)
{
    sqlite3* handle = sqliteHandle(db);
    const auto add = [handle](const char* name, int arguments,
                              void (*function)(sqlite3_context*, int, sqlite3_value**)) {
        return sqlite3_create_function_v2(handle, name, arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                          function, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    return handle && add("stored_number", 1, storedNumberFunction<NumberKind::Any>) &&
           add("stored_sample_size", 1, storedNumberFunction<NumberKind::SampleSize>) &&
           add("stored_text_matches", 3, storedTextMatchesFunction);
}

} // namespace store

} // namespace platform
