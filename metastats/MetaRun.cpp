// The statistics steps of a run and the run's box texts and messages.
#include "metastats/MetaRun.h"

#include "metastats/FailSafeTable.h"

#include "platform/Arith.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Numbers.h"
#include "platform/Recordset.h"
#include "platform/StatComponent.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace metastats {

namespace ar = platform::arith;
using platform::numText;
using platform::roundHalfEven;
using platform::roundText;

namespace {

const QString kNA = QStringLiteral("N/A");

bool isNA(const QString& text) { return text.compare(kNA, Qt::CaseInsensitive) == 0; }

// What the unweighted and Z steps of d and g differ in.
struct EffectKind {
    double RunStudy::*value;   // the effect size ...
    bool RunStudy::*has;       // ... and whether the study has one
    QString meanBox;           // its bound mean box
    QString lineText;          // study line after the year
    ResultColumn zColumn;
    QString zMessage;
    QString zTitle;
    ResultColumn weightColumn;
    QString weightedLineText;
};

const EffectKind& cohen()
{
    static const EffectKind k{&RunStudy::d,
                              &RunStudy::hasD,
                              QStringLiteral("txtMeanCohen"),
                              QStringLiteral(") where Cohen's d = "),
                              ZScoreOfD,
                              QStringLiteral("Cannot compute Z Scores for d as there is no variance amongst the "
                                             "studies (leads to a zero divided by zero calculation)."),
                              QStringLiteral("Cohen's D Error"),
                              WeightOfD,
                              QStringLiteral(") where: Cohen's d = ")};
    return k;
}

const EffectKind& hedges()
{
    static const EffectKind k{&RunStudy::g,
                              &RunStudy::hasG,
                              QStringLiteral("txtMeanG"),
                              QStringLiteral(") where Hedges' g = "),
                              ZScoreOfG,
                              QStringLiteral("Cannot compute Z Scores for g as there is no variance amongst the "
                                             "studies (leads to a zero divided by zero calculation)."),
                              QStringLiteral("Hedges' G Error"),
                              WeightOfG,
                              QStringLiteral(") where: Hedges' g = ")};
    return k;
}

// A study of the unweighted set of an effect size: the effect is there, the
// run has a mean of it (`hasMean`), and the study is included.
bool inUnweightedSet(const RunStudy& s, bool hasMean, const EffectKind& kind)
{
    return s.*kind.has && hasMean && s.included;
}

// A study of the N-weighted set: effect and total N are there, the study is
// included.
bool inWeightedSet(const RunStudy& s, const EffectKind& kind) { return s.*kind.has && s.hasN && s.included; }

// The mean box's five-decimal text as a number, read when first needed.
class MeanOfBox {
public:
    explicit MeanOfBox(const QString& text) : text_(text) {}
    double operator()()
    {
        if (!read_) {
            value_ = platform::cdbl(text_);
            read_ = true;
        }
        return value_;
    }

private:
    QString text_;
    double value_ = 0;
    bool read_ = false;
};

double square(double x) { return ar::mul(x, x); }

// A study of the unweighted d set that also weighs in the inverse-variance
// statistics: both group sizes are there and above 0.
bool inInverseVarianceSet(const RunStudy& s) { return s.hasN1 && s.hasN2 && s.n1 > 0 && s.n2 > 0; }

// Whether values spread around their mean: they deviate from it, and there
// are at least two of them to give the standard deviation its degree of
// freedom.
bool hasSpread(double sumSquares, double count) { return sumSquares != 0 && count > 1; }

// Working values of one unweighted effect size.
struct UnweightedValues {
    double& sumSquares;
    double& sd;
    double& count;
    QString& line;
    StudyList& list;
};

// Walks the unweighted set: sum of squares around the five-decimal mean,
// count and study lines.
void unweightedPass(MetaRun& run, const RunStudies& studies, const EffectKind& kind, UnweightedValues w)
{
    const QString meanText = run.box(kind.meanBox);
    MeanOfBox mean(meanText);
    if (w.list.isEmpty()) {
        w.list = StudyList(studies.table(), kind.lineText, kind.value, false, studies.listMemory());
        w.list.reserve(studies.size());
    }
    for (int row = 0; row < studies.size(); ++row) {
        const RunStudy& s = studies[row];
        if (!inUnweightedSet(s, !meanText.isEmpty(), kind))
            continue;
        const double m = mean();
        const double e = s.*kind.value;
        w.sumSquares = ar::add(w.sumSquares, square(ar::sub(e, m)));
        w.count = ar::add(w.count, 1);
        w.list.add(row);
    }
    if (!w.list.isEmpty())
        w.line = w.list.lastLine();
    // The spread of the values around their mean; none without a deviation,
    // and none from a single study (whose d, with more decimals than its
    // five-decimal mean, deviates from it without a degree of freedom).
    if (hasSpread(w.sumSquares, w.count))
        w.sd = ar::sqrt(ar::mul(w.sumSquares, ar::div(1, ar::sub(w.count, 1))));
}

void writeZScores(MetaRun& run, RunStudies& studies, const EffectKind& kind, double sd)
{
    studies.clear(kind.zColumn);
    if (sd == 0) {
        run.message(kind.zMessage, platform::MsgButtons::OK, platform::MsgIcon::None, kind.zTitle);
        return;
    }
    const QString meanText = run.box(kind.meanBox);
    MeanOfBox mean(meanText);
    for (int row = 0; row < studies.size(); ++row) {
        const RunStudy& s = studies[row];
        if (inUnweightedSet(s, !meanText.isEmpty(), kind))
            studies.set(row, kind.zColumn, roundHalfEven(ar::div(ar::sub(s.*kind.value, mean()), sd), 5));
    }
}

// Working values of one N-weighted effect size.
struct WeightedValues {
    double& count;
    double& sumN;
    double& sumEffect;
    double& sumNByEffect;
    double& mean;
    double& sumWeightedSquares;
    double& variance;
    double& sd;
    QString& line;
    StudyList& list;
};

struct WeightedBoxes {
    const char* mean;
    const char* sd;
    const char* minus95;
    const char* plus95;
    const char* totalN;
    const char* studies;
    const char* sum;
};

void weighted(MetaRun& run, RunStudies& studies, const EffectKind& kind, WeightedValues w, const WeightedBoxes& b)
{
    const QString meanBox = QLatin1String(b.mean);
    const QString sdBox = QLatin1String(b.sd);
    run.setBox(meanBox, QString());
    studies.clear(kind.weightColumn);

    for (int row = 0; row < studies.size(); ++row) {
        const RunStudy& s = studies[row];
        if (inWeightedSet(s, kind)) {
            const double n = s.n;
            const double e = s.*kind.value;
            w.count = ar::add(w.count, 1);
            w.sumN = ar::add(w.sumN, n);
            w.sumEffect = ar::add(w.sumEffect, e);
            w.sumNByEffect = ar::add(w.sumNByEffect, ar::mul(n, e));
        }
    }

    if (w.list.isEmpty()) {
        w.list = StudyList(studies.table(), kind.weightedLineText, kind.value, true, studies.listMemory());
        w.list.reserve(studies.size());
    }
    // Studies of no participant at all weigh nothing: with no participant in
    // the whole set no study has a weight, and the set no mean.
    for (int row = 0; row < studies.size() && w.sumN != 0; ++row) {
        const RunStudy& s = studies[row];
        if (inWeightedSet(s, kind)) {
            const double weight = roundHalfEven(ar::mul(ar::div(s.n, w.sumN), 100), 5);
            studies.set(row, kind.weightColumn, weight);
            w.list.add(row, weight);
        }
    }
    if (!w.list.isEmpty())
        w.line = w.list.lastLine();

    if (w.sumN != 0) {
        w.mean = ar::div(w.sumNByEffect, w.sumN);
        run.setBox(meanBox, roundText(w.mean, 5));
    } else {
        run.setBox(meanBox, kNA);
    }

    for (int row = 0; row < studies.size(); ++row) {
        const RunStudy& s = studies[row];
        if (studies.result(row, kind.weightColumn) && s.hasN) {
            const double n = s.n;
            const double e = s.*kind.has ? s.*kind.value : 0.0;
            w.sumWeightedSquares = ar::add(w.sumWeightedSquares, ar::mul(n, square(ar::sub(e, w.mean))));
        }
    }

    // The divisor is the number of participants less one: the spread needs
    // more than one participant.
    if (w.sumN > 1) {
        w.variance = ar::div(w.sumWeightedSquares, ar::sub(w.sumN, 1));
        w.sd = ar::sqrt(w.variance);
        run.setBox(sdBox, roundText(w.sd, 5));
    } else {
        run.setBox(sdBox, kNA);
    }

    if (!isNA(run.box(meanBox)) && !isNA(run.box(sdBox))) {
        run.setBox(QLatin1String(b.minus95), roundText(ar::sub(w.mean, ar::mul(w.sd, 1.96)), 5));
        run.setBox(QLatin1String(b.plus95), roundText(ar::add(ar::mul(w.sd, 1.96), w.mean), 5));
    } else {
        run.setBox(QLatin1String(b.minus95), kNA);
        run.setBox(QLatin1String(b.plus95), kNA);
    }

    run.setBox(QLatin1String(b.totalN), numText(w.sumN));
    run.setBox(QLatin1String(b.studies), numText(w.count));
    run.setBox(QLatin1String(b.sum), roundText(w.sumEffect, 5));
}

// A count box that holds no count.
bool missingCount(const QString& text) { return text.isEmpty() || text == QLatin1String("0"); }

// Orwin's number of zero-effect studies that bring the mean down to each
// criterion.
void orwin(MetaRun& run, double k, double mean, const char* const (&boxes)[3])
{
    static const double criteria[3] = {0.2, 0.5, 0.8};
    for (int i = 0; i < 3; ++i) {
        const double c = criteria[i];
        run.setBox(QLatin1String(boxes[i]), roundText(ar::div(ar::mul(k, ar::sub(mean, c)), c), 5));
    }
}

} // namespace

void MetaRun::setBox(const QString& name, const QString& text)
{
    boxes.insert(name, text);
}

QString MetaRun::box(const QString& name) const { return boxes.value(name); }

void MetaRun::message(const QString& text, platform::MsgButtons buttons, platform::MsgIcon icon, const QString& title)
{
    if (!holdMessages) {
        platform::msgBox(text, buttons, icon, title);
        return;
    }
    platform::MsgRequest m;
    m.text = text;
    m.title = title;
    m.buttons = buttons;
    m.icon = icon;
    held.push_back(std::move(m));
}

void bindSummary(MetaRun& run, const QSqlRecord& row)
{
    // Every value is formatted first, so that a value that cannot show
    // leaves every box as it was.
    std::vector<QString> texts;
    for (const SummaryColumn& c : summaryColumns())
        texts.push_back(summaryText(c, row.value(QLatin1String(c.expr))));
    size_t i = 0;
    for (const SummaryColumn& c : summaryColumns())
        run.setBox(QLatin1String(c.box), texts[i++]);
    run.setBox(QStringLiteral("txtCountDStudies"), run.box(QStringLiteral("txtDStat")));
    run.setBox(QStringLiteral("txtCountGStudies"), run.box(QStringLiteral("txtMeanGStat")));
}

void UnweightedCohen(MetaRun& run, RunStudies& studies)
{
    RunValues& v = run.v;
    run.setBox(QStringLiteral("txtSDCohen"), QString());
    unweightedPass(run, studies, cohen(), {v.SumSquaresD, v.UnweightedSDD, v.CountD, v.StudyLineD, v.StudyListD});
    const QString meanText = run.box(cohen().meanBox);
    run.setBox(QStringLiteral("txtSDCohen"), hasSpread(v.SumSquaresD, v.CountD) ? roundText(v.UnweightedSDD, 5) : kNA);
    if (!isNA(run.box(QStringLiteral("txtSDCohen")))) {
        const double m = platform::cdbl(meanText);
        run.setBox(QStringLiteral("txtDNeg95Summary"), roundText(ar::sub(m, ar::mul(v.UnweightedSDD, 1.96)), 5));
        run.setBox(QStringLiteral("txtDPlus95Summary"), roundText(ar::add(m, ar::mul(v.UnweightedSDD, 1.96)), 5));
    } else {
        run.setBox(QStringLiteral("txtDNeg95Summary"), kNA);
        run.setBox(QStringLiteral("txtDPlus95Summary"), kNA);
    }
    run.setBox(QStringLiteral("txtMeanDSummary"), meanText.isEmpty() ? kNA : roundText(platform::cdbl(meanText), 5));
    run.setBox(QStringLiteral("txtMeanDStatSummary"), numText(v.CountD));
}

void ZCohen(MetaRun& run, RunStudies& studies) { writeZScores(run, studies, cohen(), run.v.UnweightedSDD); }

void UnweightedHedges(MetaRun& run, RunStudies& studies)
{
    RunValues& v = run.v;
    run.setBox(QStringLiteral("txtSDHedges"), QString());
    unweightedPass(run, studies, hedges(), {v.SumSquaresG, v.UnweightedSDG, v.CountG, v.StudyLineG, v.StudyListG});
    const QString meanText = run.box(hedges().meanBox);
    run.setBox(QStringLiteral("txtSDHedges"), hasSpread(v.SumSquaresG, v.CountG) ? roundText(v.UnweightedSDG, 5) : kNA);
    run.setBox(QStringLiteral("txtMeanGSummary"), meanText.isEmpty() ? kNA : roundText(platform::cdbl(meanText), 5));
    run.setBox(QStringLiteral("txtMeanGStatSummary"), numText(v.CountG));
    run.setBox(QStringLiteral("txtTotalNStatSummary"), run.box(QStringLiteral("txtNStat")));
    if (!isNA(run.box(QStringLiteral("txtSDHedges")))) {
        const double m = platform::cdbl(meanText);
        run.setBox(QStringLiteral("txtGNeg95Summary"), roundText(ar::sub(m, ar::mul(v.UnweightedSDG, 1.96)), 5));
        run.setBox(QStringLiteral("txtGPlus95Summary"), roundText(ar::add(m, ar::mul(v.UnweightedSDG, 1.96)), 5));
    } else {
        run.setBox(QStringLiteral("txtGNeg95Summary"), kNA);
        run.setBox(QStringLiteral("txtGPlus95Summary"), kNA);
    }
}

void ZHedges(MetaRun& run, RunStudies& studies) { writeZScores(run, studies, hedges(), run.v.UnweightedSDG); }

void WeightedCohen(MetaRun& run, RunStudies& studies)
{
    RunValues& v = run.v;
    weighted(run, studies, cohen(),
             {v.CountWeightedD, v.SumTotalND, v.SumD, v.SumNByD, v.WeightedMeanD, v.SumWeightedSquaresD,
              v.WeightedVarianceD, v.WeightedSDD, v.StudyLineWeightedD, v.StudyListWeightedD},
             {"txtWeightedD", "txtWeightedSDD", "txtWeightedMinus95D", "txtWeightedPlus95D", "txtTotalND",
              "txtStudiesD", "txtSumD"});
}

void WeightedHedges(MetaRun& run, RunStudies& studies)
{
    RunValues& v = run.v;
    weighted(run, studies, hedges(),
             {v.CountWeightedG, v.SumTotalNG, v.SumG, v.SumNByG, v.WeightedMeanG, v.SumWeightedSquaresG,
              v.WeightedVarianceG, v.WeightedSDG, v.StudyLineWeightedG, v.StudyListWeightedG},
             {"txtWeightedG", "txtWeightedSDG", "txtWeightedMinus95G", "txtWeightedPlus95G", "txtTotalNG",
              "txtStudiesG", "txtSumG"});
}

void HedgesQ(MetaRun&) {}

ChiSquareP chiSquareP(double x, double df)
{
    // A single study leaves no degree of freedom and nothing to test: its Q
    // can only be 0, where the lower tail is 0 for every df.
    const double r = df > 0 ? platform::StatDistributions::instance().ChiSquareCumulative(x, df) : 0.0;
    ChiSquareP p;
    p.p2 = roundHalfEven(ar::sub(1, r), 5);
    p.p1 = roundHalfEven(ar::div(ar::sub(1, r), 2), 5);
    return p;
}

bool hasInverseVarianceResults(const RunValues& v) { return v.InverseVarianceCount > 0; }

InverseVarianceFit fitInverseVariance(const std::vector<InverseVarianceStudy>& studies)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    InverseVarianceFit fit;
    fit.count = static_cast<double>(studies.size());
    if (studies.empty())
        return fit;
    // The group sizes scaled by a power of two that brings the largest below
    // 1: exactly the same digits, and no product or sum of them that
    // overflows. A weight scaled so is at most 1, and Q is the scaled sum
    // brought back by the same power.
    double largest = 0;
    for (const InverseVarianceStudy& s : studies)
        largest = std::max({largest, s.n1, s.n2});
    int exponent = 0;
    std::frexp(largest, &exponent);
    // One over the variance of d, scaled: 1 / (1/a + 1/b + d^2 / (2 (a + b))),
    // 0 for a study that weighs nothing beside the others.
    std::vector<double> weights;
    weights.reserve(studies.size());
    double sumW = 0, sumWD = 0;
    for (const InverseVarianceStudy& s : studies) {
        const double a = std::ldexp(s.n1, -exponent);
        const double b = std::ldexp(s.n2, -exponent);
        const double variance = 1 / a + 1 / b + s.d * s.d / (2 * (a + b));
        const double w = std::isfinite(variance) ? 1 / variance : 0.0;
        weights.push_back(w);
        sumW += w;
        sumWD += w * s.d;
    }
    fit.mean = sumW > 0 ? sumWD / sumW : nan;
    if (!std::isfinite(fit.mean)) {
        fit.mean = fit.q = nan;
        return fit;
    }
    double sumSquares = 0;
    for (size_t i = 0; i < studies.size(); ++i) {
        const double deviation = studies[i].d - fit.mean;
        if (weights[i] != 0)
            sumSquares += weights[i] * deviation * deviation;
    }
    fit.q = std::ldexp(sumSquares, exponent);
    if (!std::isfinite(fit.q))
        fit.q = nan;
    return fit;
}

void setInverseVarianceResults(RunValues& v, const InverseVarianceFit& fit)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    v.InverseVarianceCount = fit.count;
    if (fit.count == 0) {
        // No study with both group sizes: nothing to weigh, and the run goes
        // on without these statistics.
        v.InverseVarianceQ = v.InverseVarianceDF = v.InverseVarianceP2 = v.InverseVarianceP1 = 0;
        v.InverseVarianceISquared = v.VarianceWeightedMeanD = 0;
        return;
    }
    v.InverseVarianceDF = fit.count - 1;
    v.VarianceWeightedMeanD = std::isfinite(fit.mean) ? roundHalfEven(fit.mean, 5) : nan;
    if (!std::isfinite(fit.q)) {
        v.InverseVarianceQ = v.InverseVarianceP2 = v.InverseVarianceP1 = v.InverseVarianceISquared = nan;
        return;
    }
    const double q = roundHalfEven(fit.q, 5);
    v.InverseVarianceQ = q;
    const ChiSquareP p = chiSquareP(q, v.InverseVarianceDF);
    v.InverseVarianceP2 = p.p2;
    v.InverseVarianceP1 = p.p1;
    v.InverseVarianceISquared =
        q > v.InverseVarianceDF ? roundHalfEven(ar::mul(ar::div(ar::sub(q, v.InverseVarianceDF), q), 100), 5) : 0.0;
}

void CohenQ(MetaRun& run, const RunStudies& studies)
{
    const bool hasMean = !run.box(cohen().meanBox).isEmpty();
    std::vector<InverseVarianceStudy> set;
    for (int row = 0; row < studies.size(); ++row) {
        const RunStudy& s = studies[row];
        if (inUnweightedSet(s, hasMean, cohen()) && inInverseVarianceSet(s))
            set.push_back({s.d, s.n1, s.n2});
    }
    setInverseVarianceResults(run.v, fitInverseVariance(set));
}

void FailSafe(MetaRun& run)
{
    const QString dStat = run.box(QStringLiteral("txtDStat"));
    const QString gStat = run.box(QStringLiteral("txtMeanGStat"));
    const QString zStat = run.box(QStringLiteral("txtMeanZStat"));
    const QString sumZ = run.box(QStringLiteral("txtSumZ"));
    const QString meanD = run.box(QStringLiteral("txtMeanCohen"));
    const QString meanG = run.box(QStringLiteral("txtMeanG"));
    const QString dSummary = run.box(QStringLiteral("txtMeanDStatSummary"));
    const QString gSummary = run.box(QStringLiteral("txtMeanGStatSummary"));

    run.setBox(QStringLiteral("txtNFSRosen"),
               missingCount(dStat) ? kNA : numText(reasonableFailSafeN(platform::cdbl(dStat))));
    run.setBox(QStringLiteral("txtNFSRosenG"),
               missingCount(gStat) ? kNA : numText(reasonableFailSafeN(platform::cdbl(gStat))));
    if (sumZ.isEmpty() || missingCount(zStat)) {
        run.setBox(QStringLiteral("txtFSN"), kNA);
    } else {
        const double z = platform::cdbl(sumZ);
        const double k = platform::cdbl(zStat);
        run.setBox(QStringLiteral("txtFSN"), roundText(derivedFailSafeN(z, k), 2));
    }
    if (dSummary.compare(gSummary, Qt::CaseInsensitive) != 0)
        run.message(QStringLiteral("Interpret the results with care as the number of studies upon which 'd' was "
                                   "based \r\nis different to the number of studies upon which 'g' was based."),
                    platform::MsgButtons::OK, platform::MsgIcon::None,
                    QStringLiteral("Cohen's d & Hedges' g Inconsistency"));
    static const char* const dBoxes[3] = {"txtDc2", "txtDc5", "txtDc8"};
    static const char* const gBoxes[3] = {"txtGc2", "txtGc5", "txtGc8"};
    if (!missingCount(dSummary) && !missingCount(meanD)) {
        orwin(run, platform::cdbl(dStat), platform::cdbl(meanD), dBoxes);
    } else {
        for (const char* b : dBoxes)
            run.setBox(QLatin1String(b), kNA);
    }
    if (!missingCount(gStat) && !missingCount(meanG)) {
        orwin(run, platform::cdbl(gStat), platform::cdbl(meanG), gBoxes);
    } else {
        for (const char* b : gBoxes)
            run.setBox(QLatin1String(b), kNA);
    }
}

void RosenthalQ(MetaRun& run, const RunStudies& studies)
{
    RosenthalState& r = run.rosenthal;
    try {
        r = RosenthalState();
        const auto inSet = [](const RunStudy& s) { return s.hasD && s.hasN && s.included; };
        const auto weight = [&](double n, double d) { return ar::div(n, ar::sub(1, square(d))); };

        for (int row = 0; row < studies.size(); ++row) {
            const RunStudy& s = studies[row];
            if (!inSet(s))
                continue;
            // A d beyond 1 either way has a weight below 0, which enters both
            // sums with its sign, as every study's does; no Q is computed on
            // such a weight. At 1 or -1 the weight's division fails.
            if (std::fabs(s.d) >= 1)
                r.weightNotPositive = true;
            r.RosenthalStudyWeight = weight(s.n, s.d);
            r.SumRosenthalStudyWeightsByD =
                ar::add(r.SumRosenthalStudyWeightsByD, ar::mul(r.RosenthalStudyWeight, s.d));
            r.SumOfRosenthalStudyWeights = ar::add(r.SumOfRosenthalStudyWeights, r.RosenthalStudyWeight);
        }
        if (r.weightNotPositive || r.SumRosenthalStudyWeightsByD <= 0 || r.SumOfRosenthalStudyWeights <= 0)
            return;
        r.MeanRosenthalD = ar::div(r.SumRosenthalStudyWeightsByD, r.SumOfRosenthalStudyWeights);

        for (int row = 0; row < studies.size(); ++row) {
            const RunStudy& s = studies[row];
            if (inSet(s)) {
                r.StudyWeight = weight(s.n, s.d);
                r.RosenthalFormula =
                    ar::add(r.RosenthalFormula, ar::mul(r.StudyWeight, square(ar::sub(s.d, r.MeanRosenthalD))));
                if (r.RosenthalN == std::numeric_limits<std::int16_t>::max())
                    throw platform::errOverflow();
                ++r.RosenthalN;
            }
        }
        const ChiSquareP p = chiSquareP(r.RosenthalFormula, static_cast<std::int16_t>(r.RosenthalN - 1));
        r.RosenthalP2 = p.p2;
        r.RosenthalP1 = p.p1;
    } catch (const platform::RuntimeError& e) {
        r.stoppedEarly = true;
        run.message(codeGenErrorText(e.number(), e.description()), platform::MsgButtons::AbortRetryIgnore,
                    platform::MsgIcon::Critical, QStringLiteral("Code Gen Error"));
    }
}
} // namespace metastats
