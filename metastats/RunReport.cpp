/*
 * Writes a run's report as plain text: a fixed sequence of titled sections whose values come from
 * three places. Those are the summary box texts the run wrote (read by box name), the run's
 * working values formatted with numText, and the study lists, which append their own lines. The
 * inverse-variance heterogeneity texts are built once up front and printed both under
 * HETEROGENEITY and under the unweighted d statistics. reportContextNow supplies the file path,
 * record count, date and time, which the report reads besides the run.
 */
#include "metastats/RunReport.h"

#include "metastats/MetaRun.h"
#include "platform/Numbers.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <cmath>

namespace metastats {

namespace {

// Every report line ends with this pair, written after the line's text by the line helper below.
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

using platform::numText;

// The date follows the system locale's short format, while the time always uses the fixed 24-hour
// pattern HH:mm:ss whatever the locale, e.g. 14:05:09.
ReportContext reportContextNow(const QString& path, int recordCount)
{
    ReportContext rc;
    rc.path = path;
    const QLocale locale = QLocale::system();
    rc.date = locale.toString(QDate::currentDate(), QLocale::ShortFormat);
    rc.time = locale.toString(QTime::currentTime(), QStringLiteral("HH:mm:ss"));
    rc.recordCount = recordCount;
    return rc;
}

// Builds into an empty string, so its text is exactly what appendReportText adds.
QString reportText(const MetaRun& run, const ReportContext& context)
{
    QString out;
    appendReportText(out, run, context);
    return out;
}

// Appends the whole report without clearing out; a box the run never wrote reads as "", leaving
// its label with nothing after it. The order of the calls below is the order of the report's
// lines.
void appendReportText(QString& out, const MetaRun& run, const ReportContext& context)
{
    const RunValues& v = run.v;
    // Box lookups by name; a name the run never wrote is not caught and simply prints an empty
    // value.
    const auto b = [&](const char* name) { return run.box(QLatin1String(name)); };
    // Room for the lines around the study lists; the lists make room as
    // they are written.
    out.reserve(out.size() + context.path.size() + run.measure.size() + 16384);
    // Every text written through line gets the CR LF, including the empty separator lines that
    // line({}) adds.
    const auto line = [&](const QString& text) {
        out += text;
        out += kCrLf;
    };
    // The value goes right after the label text, which carries its own ": " separator.
    const auto label = [&](const char* text, const QString& value) { line(QLatin1String(text) + value); };
    // Wraps a count box as "<text><count> Studies", e.g. "Mean Total N Based On 12 Studies" when
    // txtNStat holds "12".
    const auto studiesLine = [&](const char* text, const char* box) {
        line(QLatin1String(text) + b(box) + QStringLiteral(" Studies"));
    };
    // The inverse-variance statistics, "N/A" when no study could be weighed
    // and for a value that cannot be computed; the line after them says how
    // many studies they rest on.
    const bool weighed = hasInverseVarianceResults(v);
    // Both tests matter: with no study weighed the six values stay 0 and would otherwise print as
    // numbers, and a weighed run can still hold NaN or an infinity for a value it could not
    // compute; either case shows N/A.
    const auto ivText = [weighed](double value) {
        return weighed && std::isfinite(value) ? numText(value) : QStringLiteral("N/A");
    };
    // Built once and reused: the Q, p and I² texts appear twice, under HETEROGENEITY and again
    // under the unweighted d statistics, and so read the same in both places.
    const QString qLine = ivText(v.InverseVarianceQ) + QStringLiteral(", DF: ") + ivText(v.InverseVarianceDF);
    const QString pLine = QStringLiteral("Q Statistic Significance Level (Using Chi Squared Test): Two Tailed p = ") +
                          ivText(v.InverseVarianceP2) + QStringLiteral(", One Tailed p = ") +
                          ivText(v.InverseVarianceP1);
    // The percentage sentence goes with a number only; an uncomputed or unweighed I² shows a bare
    // N/A.
    const QString iSquared = weighed && std::isfinite(v.InverseVarianceISquared)
                                 ? numText(v.InverseVarianceISquared) +
                                           QStringLiteral("% of Total Study Variation Due to Heterogeneity.")
                                     : QStringLiteral("N/A");
    // Unlike the texts above, the count is not gated by weighed, so a run with no weighable study
    // prints the count as the working values hold it.
    const QString weighedLine = QStringLiteral("Inverse Variance Weighting Based On: ") +
                                numText(v.InverseVarianceCount) +
                                QStringLiteral(" Studies (Those With Cohen's d, N 1 And N 2)");

    line(QStringLiteral("Beginning Summary:..."));
    line({});
    line(QStringLiteral("META-ANALYSIS FILE DETAILS"));
    label("Database File: ", context.path);
    line({});
    label("Date of Analysis: ", context.date);
    label("Time of Analysis: ", context.time);
    line({});
    label("Number of Records included in database: ", QString::number(context.recordCount));
    line({});
    // An empty measure means the run had no measure filter.
    label("This Analysis Was Conducted On The Following Assessment Device: ",
          run.measure.isEmpty() ? QStringLiteral("None Specified") : run.measure);
    line({});
    line(QStringLiteral("SAMPLE SIZES"));
    label("Mean Total N: ", b("txtNMean"));
    studiesLine("Mean Total N Based On ", "txtNStat");
    label("Minimum Total N: ", b("txtNMin"));
    label("Maximum Total N: ", b("txtNMax"));
    label("Total N (All Studies Together; Assumes Independent Samples): ", b("txtTotalNSummary"));
    line({});
    line(QStringLiteral("HETEROGENEITY"));
    // The variance-weighted mean comes from the working values, not from a box, so it shares the
    // N/A rule of the other inverse-variance texts.
    label("Mean Cohen's d Weighted By Variance: ", ivText(v.VarianceWeightedMeanD));
    label("Q Statistic Based On Cohen's d Using Inverse Variance as Weighting: ", qLine);
    line(pLine);
    label("I Squared (Higgins & Thompson, 2002) For Cohen's d Calculations Using Inverse Variance as Weighting: ",
          iSquared);
    line(weighedLine);
    line({});
    line(QStringLiteral("EXPERIMENTAL GROUP MEAN & SD"));
    label("Exp Group / Group 1 Mean: ", b("txtT1Mean"));
    // Each mean of the group sections is followed by the count of studies it rests on, read from
    // the matching Stat box.
    studiesLine("Exp Group / Group 1 Mean Based On: ", "txtT1Stat");
    label("Exp Group / Group 1 Minimum: ", b("txtT1Min"));
    label("Exp Group / Group 1 Maximum: ", b("txtT1Max"));
    label("Exp Group / Group 1 Mean Standard Deviation: ", b("txtSD1Mean"));
    studiesLine("Exp Group / Group 1 Mean Standard Deviation Based On: ", "txtSD1Stat");
    label("Exp Group / Group 1 Minimum Standard Deviation: ", b("txtSD1Min"));
    label("Exp Group / Group 1 Maximum Standard Deviation: ", b("txtSD1Max"));
    line({});
    line(QStringLiteral("CONTROL GROUP MEAN & SD"));
    label("Control Group / Group 2 Mean: ", b("txtT2Mean"));
    studiesLine("Control Group / Group 2 Mean Based On: ", "txtT2Stat");
    label("Control Group / Group 2 Minimum: ", b("txtT2Min"));
    label("Control Group / Group 2 Maximum: ", b("txtT2Max"));
    label("Control Group / Group 2 Mean Standard Deviation: ", b("txtSD2Mean"));
    studiesLine("Control Group / Group 2 Mean Standard Deviation Based On: ", "txtSD2Stat");
    label("Control Group / Group 2 Minimum Standard Deviation: ", b("txtSD2Min"));
    label("Control Group / Group 2 Maximum Standard Deviation: ", b("txtSD2Max"));
    line({});
    line(QStringLiteral("SD USED FOR COHEN'S D CALCULATIONS"));
    label("Mean Sigma (SD Used) for Individual Cohen's d Calculations: ", b("txtSDUsedMean"));
    studiesLine("Mean Sigma (SD Used) for Individual Cohen's d Calculations Based On: ", "txtSDUsedStat");
    label("Minimum Sigma (SD Used) for Individual Cohen's d Calculations: ", b("txtSDUsedMin"));
    label("Maximum Sigma (SD Used) for Individual Cohen's d Calculations: ", b("txtSDUsedMax"));
    line({});
    line(QStringLiteral("MEAN DIFFERENCES BETWEEN GROUPS"));
    label("Average Mean Difference: ", b("txtMeanDiffMean"));
    studiesLine("Average Mean Difference Based On: ", "txtMeanDiffStat");
    label("Minimum Mean Difference: ", b("txtMeanDiffMin"));
    label("Maximum Mean Difference: ", b("txtMeanDiffMax"));
    line({});
    line(QStringLiteral("Z STATISTICS (NORMAL PROBABILITY STATISTIC)"));
    label("Mean Z Statistic: ", b("txtMeanZ"));
    label("Sum Of Z Statistics: ", b("txtSumZ"));
    studiesLine("Z Statistics Based On: ", "txtMeanZStat");
    line({});
    line(QStringLiteral("UNWEIGHTED COHEN'S D STATISTICS"));
    label("Mean Cohen's d: ", b("txtMeanCohen"));
    label("Standard Deviation Of Mean Cohen's d: ", b("txtSDCohen"));
    // The list lines go straight into out between this heading and the minimum line, so the
    // heading ends with a colon rather than being followed by a count line.
    line(QStringLiteral("Mean Cohen's d Based On ") + b("txtDStat") + QStringLiteral(" Studies:"));
    v.StudyListD.appendTo(out);
    label("Minimum Cohen's d: ", b("txtDMin"));
    label("Maximum Cohen's d: ", b("txtDMax"));
    label("Mean Cohen's d -95% Confidence Interval: ", b("txtMeanNeg95"));
    studiesLine("Mean Cohen's d -95% Confidence Interval Based On: ", "txtNeg95Stat");
    label("Minimum Cohen's d -95% Confidence Interval: ", b("txtMinNeg95"));
    label("Maximum Cohen's d -95% Confidence Interval: ", b("txtMaxNeg95"));
    label("Mean Cohen's d +95% Confidence Interval: ", b("txtMeanPlus95"));
    studiesLine("Mean Cohen's d +95% Confidence Interval Based On: ", "txtPlus95Stat");
    label("Minimum Cohen's d +95% Confidence Interval: ", b("txtMinPlus95"));
    label("Maximum Cohen's d +95% Confidence Interval: ", b("txtMaxPlus95"));
    label("Q Statistic Based On Cohen's d But Using Inverse Variance as Weighting: ", qLine);
    line(pLine);
    label("I Squared (Higgins & Thompson, 2002) For Cohen's d Calculations But Using Inverse Variance as "
          "Weighting: ",
          iSquared);
    line(weighedLine);
    line({});
    line(QStringLiteral("WEIGHTED (BY TOTAL STUDY N) COHEN'S D STATISTICS"));
    label("Weighted Mean Cohen's d: ", b("txtWeightedD"));
    // Participants and study counts of the weighted sections come from the working values through
    // numText, not from box texts.
    line(QStringLiteral("Weighted Mean Cohen's d Based On: ") + numText(v.SumTotalND) +
         QStringLiteral(" Participants"));
    line(QStringLiteral("Weighted Mean Cohen's d Based On ") + numText(v.CountWeightedD) + QStringLiteral(" Studies:"));
    v.StudyListWeightedD.appendTo(out);
    label("Sum Of Mean Cohen's d Effect Sizes Used For Weighting: ", numText(v.SumD));
    label("Standard Deviation Of Weighted Mean Cohen's d : ", b("txtWeightedSDD"));
    // The formula is fixed label text; nothing here computes the SD.
    line(QStringLiteral("Formula For Standard Deviation Of Weighted Mean: (Sum (weighti(di - weighted mean d)^2)) / "
                        "(sum weights - 1)"));
    label("Weighted Mean Cohen's d -95% Confidence Interval: ", b("txtWeightedMinus95D"));
    label("Weighted Mean Cohen's d +95% Confidence Interval: ", b("txtWeightedPlus95D"));
    line({});
    line(QStringLiteral("UNWEIGHTED HEDGES' G STATISTICS"));
    label("Mean Hedges' g: ", b("txtMeanG"));
    label("Standard Deviation Of Mean Hedges' g: ", b("txtSDHedges"));
    line(QStringLiteral("Mean Hedges' g Based On ") + b("txtMeanGStat") + QStringLiteral(" Studies:"));
    v.StudyListG.appendTo(out);
    label("Mean Hedges' g -95% Confidence Interval: ", b("txtMeanGNeg95"));
    studiesLine("Mean Hedges' g -95% Confidence Interval Based On: ", "txtGNeg95Stat");
    label("Mean Hedges' g +95% Confidence Interval: ", b("txtMeanGPlus95"));
    studiesLine("Mean Hedges' g +95% Confidence Interval Based On: ", "txtGPlus95Stat");
    label("Mean Sigma (SD Used) For Individual Hedges' g Calculations: ", b("txtMeanGSD"));
    studiesLine("Mean Sigma (SD Used) For Individual Hedges' g Calculations Based On: ", "txtGSDStat");
    line({});
    line(QStringLiteral("WEIGHTED HEDGES' G STATISTICS (BY TOTAL STUDY N)"));
    label("Weighted Mean Hedges' g: ", b("txtWeightedG"));
    line(QStringLiteral("Weighted Mean Hedges' g Based On: ") + numText(v.SumTotalNG) +
         QStringLiteral(" Participants"));
    line(QStringLiteral("Weighted Mean Hedges' g Based On ") + numText(v.CountWeightedG) + QStringLiteral(" Studies:"));
    v.StudyListWeightedG.appendTo(out);
    label("Sum Of Mean Hedges' g Effect Sizes Used For Weighting: ", numText(v.SumG));
    label("Standard Deviation Of Weighted Mean Hedges' g: ", b("txtWeightedSDG"));
    line(QStringLiteral("Formula For Standard Deviation Of Weighted Mean: (Sum (weighti(gi - weighted mean g)^2)) / "
                        "(sum weights - 1)"));
    label("Weighted Mean Hedges' g -95% Confidence Interval: ", b("txtWeightedMinus95G"));
    label("Weighted Mean Hedges' g +95% Confidence Interval: ", b("txtWeightedPlus95G"));
    line({});
    line(QStringLiteral("FAIL-SAFE N GUIDE (ROSENTHAL, 1984)"));
    // The fail-safe and Orwin values are shown as their boxes hold them; the report recomputes
    // none of them.
    label("Derived Fail-Safe N ((Sum Z)^2 / 2.706) - N): ", b("txtFSN"));
    // The 5K+10 rule-of-thumb values come from their own boxes, one for d and one for g.
    line(QStringLiteral("'Reasonable' Fail-Safe N Rule Of Thumb For Unweighted Cohen's d Calculations (5K+10): ") +
         b("txtNFSRosen") + QStringLiteral(" (See Rosenthall, 1984)"));
    line(QStringLiteral("'Reasonable' Fail-Safe N Rule Of Thumb For Unweighted Hedges' g Calculations (5K+10): ") +
         b("txtNFSRosenG") + QStringLiteral(" (See Rosenthall, 1984)"));
    line({});
    line(QStringLiteral("FAIL-SAFE N - CRITERION D (ORWIN, 1983)"));
    // The three arrays run in parallel: index i pairs a criterion with its d and g boxes, e.g. i =
    // 1 gives "0.5" with txtDc5 and txtGc5.
    static const char* const criteria[3] = {"0.2", "0.5", "0.8"};
    static const char* const dBoxes[3] = {"txtDc2", "txtDc5", "txtDc8"};
    static const char* const gBoxes[3] = {"txtGc2", "txtGc5", "txtGc8"};
    // All three d lines are written before any g line.
    for (int i = 0; i < 3; ++i)
        line(QStringLiteral("For Unweighted Cohen's D - Number Of Zero Effect Studies Needed To Reduce The Overall "
                            "Effect Size to ") +
             QLatin1String(criteria[i]) + QStringLiteral(": ") + b(dBoxes[i]));
    for (int i = 0; i < 3; ++i)
        line(QStringLiteral("For Unweighted Hedges' G - Number Of Zero Effect Studies Needed To Reduce The Overall "
                            "Effect Size to ") +
             QLatin1String(criteria[i]) + QStringLiteral(": ") + b(gBoxes[i]));
}

} // namespace metastats
