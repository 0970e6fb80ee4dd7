#pragma once
// How a run's values show: the five-decimal text of the summary boxes and
// the text of the "Code Gen Error" box.
#include "metastats/SummaryQuery.h"

#include <QString>
#include <QVariant>

namespace metastats {

// A value shown with at least one integer digit and exactly five decimals,
// rounded half to even on the double's value ("0.01562" for 0.015625); a
// zero never shows a minus sign.
QString fixedFive(double v);
// The text a summary box shows for its query value: empty for Null, the whole
// number for a count, otherwise fixedFive.
QString summaryText(const SummaryColumn& column, const QVariant& value);

// The texts of the "Code Gen Error" box for a run-time error.
QString codeGenErrorText(int number, const QString& description);

} // namespace metastats
