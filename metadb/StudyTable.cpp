#include "metadb/StudyTable.h"

#include "platform/DatabaseCopy.h"
#include "platform/Errors.h"
#include "platform/FileReplace.h"
#include "platform/StoredValues.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>

#include <cerrno>

namespace metadb {

namespace {

constexpr int ErrFileAlreadyExists = 58;
constexpr int ErrCannotCreate = 3051;

const StudyColumn Columns[StudyColumnCount] = {
    {"Assessment Details", ColumnKind::Text, 100},
    {"Cohen +95", ColumnKind::Double, 0},
    {"Cohen -95", ColumnKind::Double, 0},
    {"Cohen's D", ColumnKind::Double, 0},
    {"Hedges' -95", ColumnKind::Double, 0},
    {"Hedges' +95", ColumnKind::Double, 0},
    {"Hedges' G", ColumnKind::Double, 0},
    {"Hedges' SD", ColumnKind::Double, 0},
    {"Include", ColumnKind::Boolean, 0},
    {"Mean Difference", ColumnKind::Double, 0},
    {"Measure Used", ColumnKind::Text, 100},
    {"N 1", ColumnKind::Double, 0},
    {"N 2", ColumnKind::Double, 0},
    {"SD 1", ColumnKind::Double, 0},
    {"SD 2", ColumnKind::Double, 0},
    {"Study ID", ColumnKind::Long, 0},
    {"Study Name", ColumnKind::Text, 100},
    {"Study Sample", ColumnKind::Text, 100},
    {"Experimental / Group 1 Mean", ColumnKind::Double, 0},
    {"Experimental / Group 1 Sample", ColumnKind::Text, 100},
    {"Control / Group 2 Mean", ColumnKind::Double, 0},
    {"Control / Group 2 Sample", ColumnKind::Text, 100},
    {"Total N", ColumnKind::Double, 0},
    {"Used SD", ColumnKind::Double, 0},
    {"Year of Study", ColumnKind::Text, 50},
    {"Z Score Of d", ColumnKind::Double, 0},
    {"Z Statistic", ColumnKind::Double, 0},
    {"Z Score Of g", ColumnKind::Double, 0},
    {"% Of Weight (d)", ColumnKind::Double, 0},
    {"% Of Weight (g)", ColumnKind::Double, 0},
    {"Xtra1", ColumnKind::Double, 0},
    {"Xtra2", ColumnKind::Double, 0},
    {"Xtra3", ColumnKind::Text, 100},
    {"Xtra4", ColumnKind::Text, 100},
    {"Xtra5", ColumnKind::Boolean, 0},
    {"Xtra6", ColumnKind::Boolean, 0},
};

const int Widths[GridColumnCount] = {1000, 1000, 2000, 1200, 1200, 1500, 1600, 2500, 2500, 1000,
                                     1000, 2000, 2000, 1000, 1000, 1000, 1500, 1000, 1000, 1000,
                                     1000, 1000, 1000, 1000, 1200, 1200, 1200, 1200, 1500, 1500};

QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// One column of the CREATE TABLE statement. Text refuses the empty string
// (only the year may be empty) and anything longer than its size; numbers
// refuse text; the Booleans are required and default to true (-1).
QString columnDefinition(const StudyColumn& c)
{
    const QString name = QString::fromUtf8(c.name);
    const QString q = quoted(name);
    switch (c.kind) {
    case ColumnKind::Text: {
        const int least = name == QLatin1String("Year of Study") ? 0 : 1;
        return QStringLiteral("%1 VARCHAR(%2) COLLATE NOCASE CHECK (%1 IS NULL OR (typeof(%1) = 'text' AND "
                              "length(%1) BETWEEN %3 AND %2))")
            .arg(q)
            .arg(c.size)
            .arg(least);
    }
    case ColumnKind::Double:
        return QStringLiteral("%1 DOUBLE CHECK (typeof(%1) IN ('null', 'real', 'integer'))").arg(q);
    case ColumnKind::Long:
        return QStringLiteral("%1 INTEGER CHECK (typeof(%1) IN ('null', 'integer'))").arg(q);
    case ColumnKind::Boolean:
        return QStringLiteral("%1 BOOLEAN NOT NULL DEFAULT -1").arg(q);
    }
    return q;
}

// Builds the empty study table into the new file: 0, or the system's cause
// of a write the engine could not make. Raises platform::RuntimeError naming
// the database `shown` for a failure the engine gives in its own words.
int buildInto(const QString& file, const QString& shown)
{
    sqlite3* db = nullptr;
    const auto close = qScopeGuard([&db] { sqlite3_close_v2(db); });
    const auto failed = [&db, &shown](int code) -> int {
        if (const int error = platform::store::databaseSystemError(db, code))
            return error;
        const QString words = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
        throw platform::RuntimeError(ErrCannotCreate, platform::FileWriteFailure{shown, 0, words}.description());
    };
    // The file exists (empty); it is opened, never made, and no one sees it
    // before it is whole.
    int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK)
        return failed(rc);
    if (const int error = platform::readOnlyCause(db, file))
        return error;
    if (!platform::writeWithoutJournal(db))
        return failed(sqlite3_errcode(db));
    QStringList statements = studyTableDdl();
    statements.prepend(QStringLiteral("BEGIN"));
    statements.append(QStringLiteral("COMMIT"));
    for (const QString& sql : statements) {
        rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return failed(rc);
    }
    return 0;
}

} // namespace


QStringList studyYesNoColumns()
{
    QStringList names;
    for (const StudyColumn& c : Columns)
        if (c.kind == ColumnKind::Boolean)
            names << QString::fromUtf8(c.name);
    return names;
}

QStringList studyNumberColumns()
{
    QStringList names;
    for (const StudyColumn& c : Columns)
        if (c.kind == ColumnKind::Double || c.kind == ColumnKind::Long)
            names << QString::fromUtf8(c.name);
    return names;
}

QString studyIdCounterTable() { return QStringLiteral("MSysStudyNumbers"); }

QStringList studyTableDdl()
{
    QStringList columns;
    for (const StudyColumn& c : Columns)
        columns << columnDefinition(c);
    const QString counter = quoted(studyIdCounterTable());
    return {
        QStringLiteral("CREATE TABLE data (%1)").arg(columns.join(QStringLiteral(", "))),
        QStringLiteral("CREATE INDEX \"Study ID\" ON data (\"Study ID\")"),
        QStringLiteral("CREATE TABLE %1 (\"Table\" VARCHAR(64) PRIMARY KEY, \"Last ID\" INTEGER NOT NULL)")
            .arg(counter),
        QStringLiteral("INSERT INTO %1 VALUES ('data', 0)").arg(counter),
        // A new row without a number takes the next one; numbers are never
        // handed out twice, also after rows were deleted.
        QStringLiteral("CREATE TRIGGER \"data Study ID\" AFTER INSERT ON data FOR EACH ROW "
                       "WHEN NEW.\"Study ID\" IS NULL BEGIN "
                       "UPDATE %1 SET \"Last ID\" = \"Last ID\" + 1 WHERE \"Table\" = 'data'; "
                       "UPDATE data SET \"Study ID\" = (SELECT \"Last ID\" FROM %1 WHERE \"Table\" = 'data') "
                       "WHERE rowid = NEW.rowid; END")
            .arg(counter),
        // A row that brings its own number moves the counter past it.
        QStringLiteral("CREATE TRIGGER \"data Study ID given\" AFTER INSERT ON data FOR EACH ROW "
                       "WHEN NEW.\"Study ID\" IS NOT NULL BEGIN "
                       "UPDATE %1 SET \"Last ID\" = max(\"Last ID\", NEW.\"Study ID\") WHERE \"Table\" = 'data'; "
                       "END")
            .arg(counter),
    };
}

void createStudyDatabase(const QString& path)
{
    const QFileInfo target(path);
    if (path.isEmpty() || target.exists() || target.isSymLink())
        throw platform::RuntimeError(ErrFileAlreadyExists, QStringLiteral("File already exists"));
    // Built in a new file beside it, which takes the name only when whole
    // and on the disk, and never in place of a file that appeared meanwhile.
    const auto failed = platform::replaceFile(
        path,
        [&path](int, const QString& scratch) {
            const auto removeJournal = qScopeGuard([&] { QFile::remove(scratch + QStringLiteral("-journal")); });
            return buildInto(scratch, path);
        },
        {platform::FileReplaceMode::CreateNew});
    if (failed)
        throw failed->toError();
}

QString studySql()
{
    return QStringLiteral(
        "SELECT [Study ID],[Include],[Study Name],[Year of Study],[Study Sample],[Measure Used],"
        "[Assessment Details],[Experimental / Group 1 Sample],[Experimental / Group 1 Mean],[SD 1],[N 1],"
        "[Control / Group 2 Sample],[Control / Group 2 Mean],[SD 2],[N 2],[Total N],[Mean Difference],"
        "[Z Statistic],[Used SD],[Cohen's D],[Cohen -95],[Cohen +95],[Hedges' SD],[Hedges' G],[Hedges' -95],"
        "[Hedges' +95],[Z Score Of d],[Z Score Of g],[% Of Weight (d)],[% Of Weight (g)] FROM data ORDER by "
        "[Study Name]");
}

const int* gridColumnWidths() { return Widths; }

} // namespace metadb
