#pragma once
// The run's SQL: the aggregate query over the included studies of a measure,
// its columns and the summary boxes that show them.
#include "metastats/RunStudies.h"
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

// The aggregate query over the included studies (any non-zero `Include`),
// each column aggregated as a run reads it (platform::storedNumberSql),
// restricted when `byMeasure` to the studies whose `Measure Used`, read as
// the steps read it (a field of `measureType`), matches the measure bound
// as the query's one parameter (platform::storedTextMatchesSql).
QString summarySql(bool byMeasure, platform::FieldType measureType = platform::FieldType::Text);

// The one row of the aggregate query over the included studies of the
// measure (every included study when it is empty), on `connection`, with
// `Measure Used` read as a field of `measureType`. Raises error 3078 when the
// query cannot be run.
QSqlRecord readSummary(platform::Connection& connection, const QString& measure,
                       platform::FieldType measureType = platform::FieldType::Text);

} // namespace metastats
