// The report's inverse-variance heterogeneity of d (the variance-weighted
// mean, Q with its p values, I²) against the fixed-effect model of R's
// metafor over the study sets of inverse_variance_studies.tsv
// (inverse_variance_reference.tsv, made by make_inverse_variance.R), and
// against the exact model where the group sizes' product is beyond a double
// (inverse_variance_extreme.tsv, made by make_inverse_variance_extreme.py),
// to every digit the report shows; a set with no study to weigh, and a Q
// beyond a double, show "N/A" there and the run goes on; what needs no group
// size uses every study that has what it needs; and the same statistics
// whatever unit the scores were measured in.
#include "RunHarness.h"

#include <QSqlQuery>
#include <cmath>
#include <utility>
#include <vector>

using runharness::expectNoRunError;
using runharness::RunHarness;
using runharness::Study;

namespace {

QList<Study> studiesOf(const QString& set)
{
    QList<Study> out;
    for (const auto& row :
         testkit::readFixtureTable(QStringLiteral(SUITE_TEST_DIR "/inverse_variance_studies.tsv"))) {
        if (row.values.value(QStringLiteral("set")) != set)
            continue;
        Study s = row.values;
        s.remove(QStringLiteral("set"));
        out << s;
    }
    return out;
}

// Each set of the reference, in its order, with its values by key.
std::vector<std::pair<QString, QHash<QString, QString>>> referenceSets()
{
    std::vector<std::pair<QString, QHash<QString, QString>>> sets;
    for (const char* file : {SUITE_TEST_DIR "/inverse_variance_reference.tsv",
                             SUITE_TEST_DIR "/inverse_variance_extreme.tsv"}) {
        for (const auto& row : testkit::readFixtureTable(QString::fromUtf8(file))) {
            const QString set = row.values.value(QStringLiteral("set"));
            if (sets.empty() || sets.back().first != set)
                sets.push_back({set, {}});
            sets.back().second.insert(row.values.value(QStringLiteral("key")),
                                      row.values.value(QStringLiteral("expected")));
        }
    }
    return sets;
}

// The nine lines of a report that show these statistics, in its order: the
// heterogeneity section's four and the count of their studies, the three
// repeated under unweighted d and the count again.
QStringList heterogeneityLines(const QString& report)
{
    QStringList out;
    for (const QString& line : report.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Mean Cohen's d Weighted By Variance: ")) ||
            line.startsWith(QLatin1String("Q Statistic ")) || line.startsWith(QLatin1String("I Squared ")) ||
            line.startsWith(QLatin1String("Inverse Variance Weighting Based On: ")))
            out << line;
    return out;
}

// The same lines as the reference's texts give them.
QStringList expectedLines(const QHash<QString, QString>& v)
{
    const QString q = v.value(QStringLiteral("Q")) + QStringLiteral(", DF: ") + v.value(QStringLiteral("DF"));
    const QString p = QStringLiteral("Q Statistic Significance Level (Using Chi Squared Test): Two Tailed p = ") +
                      v.value(QStringLiteral("P2")) + QStringLiteral(", One Tailed p = ") + v.value(QStringLiteral("P1"));
    // A percentage that cannot be computed shows without its sentence.
    const QString i2 = v.value(QStringLiteral("ISquared")) == QLatin1String("N/A")
                           ? QStringLiteral("N/A")
                           : v.value(QStringLiteral("ISquared")) +
                                 QStringLiteral("% of Total Study Variation Due to Heterogeneity.");
    const QString k = QStringLiteral("Inverse Variance Weighting Based On: ") + v.value(QStringLiteral("k")) +
                      QStringLiteral(" Studies (Those With Cohen's d, N 1 And N 2)");
    return {QStringLiteral("Mean Cohen's d Weighted By Variance: ") + v.value(QStringLiteral("Mean")),
            QStringLiteral("Q Statistic Based On Cohen's d Using Inverse Variance as Weighting: ") + q,
            p,
            QStringLiteral("I Squared (Higgins & Thompson, 2002) For Cohen's d Calculations Using Inverse Variance as "
                           "Weighting: ") + i2,
            k,
            QStringLiteral("Q Statistic Based On Cohen's d But Using Inverse Variance as Weighting: ") + q,
            p,
            QStringLiteral("I Squared (Higgins & Thompson, 2002) For Cohen's d Calculations But Using Inverse "
                           "Variance as Weighting: ") + i2,
            k};
}

// The report's lines of what needs no group size, as the reference gives them.
QStringList noSizeLines(const QHash<QString, QString>& v)
{
    return {QStringLiteral("Mean Cohen's d Based On ") + v.value(QStringLiteral("DStudies")) + QStringLiteral(" Studies:"),
            QStringLiteral("Weighted Mean Cohen's d: ") + v.value(QStringLiteral("WeightedD")),
            QStringLiteral("Weighted Mean Cohen's d Based On ") + v.value(QStringLiteral("WeightedStudies")) +
                QStringLiteral(" Studies:")};
}

bool hasLine(const QString& report, const QString& line)
{
    return report.split(QLatin1Char('\n')).contains(line);
}

const QString kInitialReport = QStringLiteral("Meta-analysis reports will appear here.\n");

} // namespace

// Every set, among them each pattern of group sizes (none, one, some, all,
// only one of the two) and group sizes from 10^9 to the largest a double
// holds: the report shows the fixed-effect model's Q, p, I² and estimate as
// the report rounds them and how many studies they rest on, "N/A" when no
// study could be weighed or a value is beyond a double; the unweighted and
// N-weighted statistics, the fail-safe numbers, Orwin's and Rosenthal's use
// every study that has what they need, whatever its group sizes (Rosenthal's
// computes no Q when one of them has |d| of 1 or more).
TEST(MetaRunInverseVariance, ReportShowsTheFixedEffectModelsValues)
{
    const auto sets = referenceSets();
    ASSERT_EQ(sets.size(), 17u);
    for (const auto& [set, values] : sets) {
        SCOPED_TRACE(set.toStdString());
        RunHarness h;
        h.add(studiesOf(set));
        h.open();
        testkit::MsgBoxScript boxes;
        h.run();
        expectNoRunError(boxes);
        const QString report = h.txtResults->toPlainText();
        ASSERT_NE(report, kInitialReport);
        EXPECT_EQ(heterogeneityLines(report), expectedLines(values));
        for (const QString& line : noSizeLines(values))
            EXPECT_TRUE(hasLine(report, line)) << line.toStdString();
        const int withD = values.value(QStringLiteral("DStudies")).toInt();
        EXPECT_EQ(h.text(QStringLiteral("txtNFSRosen")), QString::number(5 * withD + 10));
        EXPECT_NE(h.text(QStringLiteral("txtDc2")), QString());
        EXPECT_NE(h.text(QStringLiteral("txtDc2")), QStringLiteral("N/A"));
        EXPECT_TRUE(hasLine(report, QStringLiteral("For Unweighted Cohen's D - Number Of Zero Effect Studies Needed To "
                                                   "Reduce The Overall Effect Size to 0.8: ") +
                                        h.text(QStringLiteral("txtDc8"))));
        EXPECT_FALSE(h.rosenthal.stoppedEarly);
        bool dOfOneOrMore = false;
        for (const Study& s : studiesOf(set))
            dOfOneOrMore |= s.value(QStringLiteral("Include")) == QLatin1String("1") &&
                            s.value(QStringLiteral("Total N")) != QLatin1String("NULL") &&
                            std::fabs(s.value(QStringLiteral("Cohen's D")).toDouble()) >= 1;
        EXPECT_EQ(h.rosenthal.weightNotPositive, dOfOneOrMore);
        EXPECT_EQ(h.rosenthal.RosenthalN,
                  dOfOneOrMore ? 0 : values.value(QStringLiteral("WeightedStudies")).toInt());
    }
}

// Every mean and SD of every study ten times larger (the same studies in
// other units): d, and so Q, its p values and I², stay as they were.
TEST(MetaRunInverseVariance, TheScoresUnitChangesNothing)
{
    for (const auto& [set, values] : referenceSets()) {
        if (values.value(QStringLiteral("k")) == QLatin1String("0"))
            continue;
        SCOPED_TRACE(set.toStdString());
        RunHarness h;
        h.add(studiesOf(set));
        h.open();
        testkit::MsgBoxScript boxes;
        h.run();
        const QStringList before = heterogeneityLines(h.txtResults->toPlainText());
        EXPECT_EQ(before, expectedLines(values));
        const QString meanSD = h.text(QStringLiteral("txtSDUsedMean"));

        QStringList scaled;
        for (const char* column : {"Experimental / Group 1 Mean", "Control / Group 2 Mean", "SD 1", "SD 2",
                                   "Used SD", "Mean Difference", "Hedges' SD"})
            scaled << QStringLiteral("\"%1\" = \"%1\" * 10").arg(QLatin1String(column));
        h.connection->execute(QStringLiteral("UPDATE data SET ") + scaled.join(QStringLiteral(", ")));
        h.run();
        if (!meanSD.isEmpty()) {   // a set with scores: the run read the new ones
            EXPECT_NE(h.text(QStringLiteral("txtSDUsedMean")), meanSD);
        }
        EXPECT_EQ(heterogeneityLines(h.txtResults->toPlainText()), before);
    }
}
