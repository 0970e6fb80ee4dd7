#pragma once
// The statistics steps of one meta-analysis run, free of widgets, and the
// state they share. The steps pass their results to each other through the
// texts of the summary boxes (kept here by box name) and the working values
// of the run, exactly as the panel shows them. The run's SQL, its studies,
// how its values show and its report are in the files included here.
#include "metastats/RunFormat.h"
#include "metastats/RunReport.h"
#include "metastats/RunStudies.h"
#include "metastats/StudyList.h"
#include "metastats/SummaryQuery.h"
#include "platform/Dialogs.h"

#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <cstdint>
#include <vector>

namespace metastats {

// The working values of one run; every number starts at 0 and every text at "".
struct RunValues {
    // Unweighted d and g.
    double SumSquaresD = 0, UnweightedSDD = 0, CountD = 0;
    QString StudyLineD;
    StudyList StudyListD;
    double SumSquaresG = 0, UnweightedSDG = 0, CountG = 0;
    QString StudyLineG;
    StudyList StudyListG;
    // The studies of d weighted by one over the sampling variance of their d.
    double InverseVarianceCount = 0;
    // Weighted by total N.
    double SumTotalND = 0, SumNByD = 0, WeightedMeanD = 0, SumD = 0, CountWeightedD = 0;
    double SumWeightedSquaresD = 0, WeightedVarianceD = 0, WeightedSDD = 0;
    double SumTotalNG = 0, SumNByG = 0, WeightedMeanG = 0, SumG = 0, CountWeightedG = 0;
    double SumWeightedSquaresG = 0, WeightedVarianceG = 0, WeightedSDG = 0;
    QString StudyLineWeightedD, StudyLineWeightedG;
    StudyList StudyListWeightedD, StudyListWeightedG;
    // Heterogeneity of d with inverse-variance weights; a value that cannot
    // be computed is NaN.
    double VarianceWeightedMeanD = 0;
    double InverseVarianceQ = 0, InverseVarianceDF = 0, InverseVarianceP2 = 0, InverseVarianceP1 = 0;
    double InverseVarianceISquared = 0;
};

// Rosenthal's Q of d: the values of its step.
struct RosenthalState {
    double RosenthalStudyWeight = 0;
    double SumRosenthalStudyWeightsByD = 0;
    double SumOfRosenthalStudyWeights = 0;
    double MeanRosenthalD = 0;
    double StudyWeight = 0;
    double RosenthalFormula = 0;
    std::int16_t RosenthalN = 0;
    double RosenthalP2 = 0;
    double RosenthalP1 = 0;
    // The step ended on an error before its p values: the other values hold
    // what it reached.
    bool stoppedEarly = false;
    // A study of the set has a d of 1 or more, or of -1 or less, whose weight
    // N / (1 - d^2) is no positive number: the sums of pass 1 hold every
    // study's weight with its sign (up to a d of 1 or -1, where the division
    // fails), and no mean, Q or p was computed.
    bool weightNotPositive = false;
};

// The state one run works on.
struct MetaRun {
    QString measure;                      // the measure filter, "" for none
    QHash<QString, QString> boxes;        // box texts written by this run
    RunValues v;
    RosenthalState rosenthal;
    // With holdMessages the messages of the steps wait in `held`, in the
    // order the steps give them, instead of showing at once: a run hands
    // them on to be shown when its write transaction has ended, so that
    // nobody waits for the file while a person reads them.
    bool holdMessages = false;
    std::vector<platform::MsgRequest> held;

    void setBox(const QString& box, const QString& text);
    // The text of a box written by this run, "" when none was.
    QString box(const QString& box) const;
    // A message of a step: shown now, or held.
    void message(const QString& text, platform::MsgButtons buttons, platform::MsgIcon icon, const QString& title);
};

// Fills the 54 summary boxes from the query's one row and copies the two
// study counts.
void bindSummary(MetaRun& run, const QSqlRecord& row);

// The statistics steps, in the order the run calls them.
void UnweightedCohen(MetaRun& run, RunStudies& studies);
void ZCohen(MetaRun& run, RunStudies& studies);
void UnweightedHedges(MetaRun& run, RunStudies& studies);
void ZHedges(MetaRun& run, RunStudies& studies);
void WeightedCohen(MetaRun& run, RunStudies& studies);
void WeightedHedges(MetaRun& run, RunStudies& studies);
void HedgesQ(MetaRun& run);
// One study of the inverse-variance set: its d and group sizes (above 0).
struct InverseVarianceStudy {
    double d = 0, n1 = 0, n2 = 0;
};
// The fixed-effect model of d, each study weighted by one over the
// large-sample variance of its d, (n1 + n2) / (n1 n2) + d^2 / (2 (n1 + n2)):
// the number of studies, the weighted mean d and Q, the weighted sum of the
// squared deviations from that mean, each NaN when it cannot be computed
// (Q beyond the range of a double). Computed on weights scaled by a power of
// two, so that no group size a double holds overflows on the way, and Q from
// the deviations themselves, so that large weights lose no digits.
struct InverseVarianceFit {
    double count = 0, mean = 0, q = 0;
};
InverseVarianceFit fitInverseVariance(const std::vector<InverseVarianceStudy>& studies);
// CohenQ's six values from the fit, the p values and I² from Q to 5 places.
void setInverseVarianceResults(RunValues& v, const InverseVarianceFit& fit);
// Over the studies of the unweighted d set with both group sizes above 0.
// With none there is nothing to weigh: CohenQ leaves its six values 0 and
// hasInverseVarianceResults says they are not results.
void CohenQ(MetaRun& run, const RunStudies& studies);
bool hasInverseVarianceResults(const RunValues& v);
void FailSafe(MetaRun& run);
// Reports its own failures ("Code Gen Error") and always returns.
void RosenthalQ(MetaRun& run, const RunStudies& studies);

// The system's chi-square p values of a statistic: two-tailed 1 - r and
// one-tailed (1 - r) / 2, each rounded to 5 places, r being the lower-tail
// probability. With no degree of freedom (a single study) r is taken as 0.
struct ChiSquareP {
    double p2 = 0, p1 = 0;
};
ChiSquareP chiSquareP(double x, double df);

} // namespace metastats
