// The report's inverse-variance heterogeneity of d (the variance-weighted
// mean, Q with its p values, I²) against the fixed-effect model of R's
// metafor over the study sets of inverse_variance_studies.tsv
// (inverse_variance_reference.tsv, made by make_inverse_variance.R), to every
// digit the report shows; and the same statistics whatever unit the scores
// were measured in.
#include "RunHarness.h"

#include <QSqlQuery>
#include <utility>
#include <vector>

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
    for (const auto& row :
         testkit::readFixtureTable(QStringLiteral(SUITE_TEST_DIR "/inverse_variance_reference.tsv"))) {
        const QString set = row.values.value(QStringLiteral("set"));
        if (sets.empty() || sets.back().first != set)
            sets.push_back({set, {}});
        sets.back().second.insert(row.values.value(QStringLiteral("key")), row.values.value(QStringLiteral("expected")));
    }
    return sets;
}

// The seven lines of a report that show these statistics, in its order: the
// heterogeneity section's four and the three repeated under unweighted d.
QStringList heterogeneityLines(const QString& report)
{
    QStringList out;
    for (const QString& line : report.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Mean Cohen's d Weighted By Variance: ")) ||
            line.startsWith(QLatin1String("Q Statistic ")) || line.startsWith(QLatin1String("I Squared ")))
            out << line;
    return out;
}

// The same lines as the reference's texts give them.
QStringList expectedLines(const QHash<QString, QString>& v)
{
    const QString q = v.value(QStringLiteral("Q")) + QStringLiteral(", DF: ") + v.value(QStringLiteral("DF"));
    const QString p = QStringLiteral("Q Statistic Significance Level (Using Chi Squared Test): Two Tailed p = ") +
                      v.value(QStringLiteral("P2")) + QStringLiteral(", One Tailed p = ") + v.value(QStringLiteral("P1"));
    const QString i2 =
        v.value(QStringLiteral("ISquared")) + QStringLiteral("% of Total Study Variation Due to Heterogeneity.");
    return {QStringLiteral("Mean Cohen's d Weighted By Variance: ") + v.value(QStringLiteral("Mean")),
            QStringLiteral("Q Statistic Based On Cohen's d Using Inverse Variance as Weighting: ") + q,
            p,
            QStringLiteral("I Squared (Higgins & Thompson, 2002) For Cohen's d Calculations Using Inverse Variance as "
                           "Weighting: ") + i2,
            QStringLiteral("Q Statistic Based On Cohen's d But Using Inverse Variance as Weighting: ") + q,
            p,
            QStringLiteral("I Squared (Higgins & Thompson, 2002) For Cohen's d Calculations But Using Inverse "
                           "Variance as Weighting: ") + i2};
}

const QString kInitialReport = QStringLiteral("Meta-analysis reports will appear here.\n");

} // namespace

// Every set: the report shows metafor's Q, p, I² and estimate as the report
// rounds them; a set with no study to weigh ends on the run's error path.
TEST(MetaRunInverseVariance, ReportShowsTheFixedEffectModelsValues)
{
    const auto sets = referenceSets();
    ASSERT_EQ(sets.size(), 7u);
    for (const auto& [set, values] : sets) {
        SCOPED_TRACE(set.toStdString());
        RunHarness h;
        h.add(studiesOf(set));
        h.open();
        testkit::MsgBoxScript boxes;
        h.run();
        if (values.contains(QStringLiteral("error"))) {
            ASSERT_GE(boxes.count(), 2);
            const QList<platform::MsgRequest>& shown = boxes.shown();
            EXPECT_EQ(shown[shown.size() - 2].text,
                      QStringLiteral("Data error event hit err: ") + values.value(QStringLiteral("error")));
            EXPECT_EQ(shown.back().title, QStringLiteral("Code Gen Error"));
            EXPECT_EQ(shown.back().text, QStringLiteral("    Error No. 6 \r\n") + values.value(QStringLiteral("error")));
            EXPECT_EQ(h.txtResults->toPlainText(), kInitialReport);
            continue;
        }
        for (const auto& m : boxes.shown())
            EXPECT_NE(m.title, QStringLiteral("Code Gen Error")) << m.text.toStdString();
        EXPECT_EQ(heterogeneityLines(h.txtResults->toPlainText()), expectedLines(values));
    }
}

// Every mean and SD of every study ten times larger (the same studies in
// other units): d, and so Q, its p values and I², stay as they were.
TEST(MetaRunInverseVariance, TheScoresUnitChangesNothing)
{
    for (const auto& [set, values] : referenceSets()) {
        if (values.contains(QStringLiteral("error")))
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
        EXPECT_NE(h.text(QStringLiteral("txtSDUsedMean")), meanSD);   // the run read the new scores
        EXPECT_EQ(heterogeneityLines(h.txtResults->toPlainText()), before);
    }
}
