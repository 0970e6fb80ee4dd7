#pragma once
// The run's SQL: the aggregate query over the included studies of a measure,
// its columns and the summary boxes that show them, how a measure typed
// matches the stored ones, and the columns read as sample sizes.
#include "platform/Recordset.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <vector>

namespace platform {
class Connection;
}

namespace metastats {

// One column of the aggregate query and the summary box that shows it.
struct SummaryColumn {
    const char* expr;      // result column, "Expr1" .. "Expr54"
    const char* aggregate; // AVG, MIN, MAX, SUM or COUNT
    const char* field;     // column of `data`
    const char* box;       // objectName of the box
    bool isCount() const;
};
// The 54 columns in the order of the query's select list.
const std::vector<SummaryColumn>& summaryColumns();

// The columns of `data` that hold sample sizes: N 1, N 2 and Total N. A
// negative one counts as missing wherever a run reads it, and none is stored.
const QStringList& sampleSizeColumns();
// How a number column of `data` is read (platform::storedNumber): as a
// sample size for those columns, otherwise as any number.
platform::NumberKind numberKindOf(const QString& column);

// Whether a stored `Measure Used` is the measure typed: the same text without
// regard to letter case, every letter folded as Unicode folds it. The summary
// query and every step of a run compare this way.
bool sameMeasure(const QString& stored, const QString& measure);
// The stored spellings (distinct values of `Measure Used`) that match the
// measure, in the order given.
QStringList matchingMeasures(const QString& measure, const QStringList& stored);
// The query that lists the distinct stored spellings of `Measure Used`.
QString storedMeasuresSql();

// The aggregate query over the included studies (any non-zero `Include`),
// each column aggregated as a run reads it (platform::storedNumberSql),
// restricted when `measure` is not empty to the studies whose `Measure Used`
// is one of `storedMatches` (matchingMeasures of the measure), each written
// as one literal with its single quotes doubled; with no match none qualifies.
QString summarySql(const QString& measure, const QStringList& storedMatches);

// The one row of the aggregate query over the included studies of the
// measure (every included study when it is empty), on `connection`. Raises
// error 3078 when the query cannot be run.
QSqlRecord readSummary(platform::Connection& connection, const QString& measure);

} // namespace metastats
