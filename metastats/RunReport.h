#pragma once
// The report of a run: its text, from the run's box texts, working values
// and study lists.
#include <QString>

namespace metastats {

struct MetaRun;

// What the report reads besides the run's own state.
struct ReportContext {
    QString path;
    QString date;
    QString time;
    int recordCount = 0;
};
// What the report reads of a run made now on the file at `path` with
// `recordCount` studies: the date and time in the system's short forms.
ReportContext reportContextNow(const QString& path, int recordCount);
// The report, every line ended by CR LF.
QString reportText(const MetaRun& run, const ReportContext& context);
// The same, appended to `out`.
void appendReportText(QString& out, const MetaRun& run, const ReportContext& context);
} // namespace metastats
