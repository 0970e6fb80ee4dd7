// Each statistic of a run rests on the studies that have what it needs: a
// study without it (a new database's own first row, a single study, studies
// of no or of fractional participants) is left out of that statistic only,
// which then shows "N/A" when none is left, and the run goes on to the
// fail-safe numbers, Rosenthal's Q and the report.
#include "RunHarness.h"
#include "metastats/HeterogeneityView.h"

using runharness::expectNoRunError;
using runharness::RunHarness;
using runharness::Study;

namespace {

Study study(const QString& name, const QString& d, const QString& n, const QString& n1 = QStringLiteral("NULL"),
            const QString& n2 = QStringLiteral("NULL"))
{
    return {{QStringLiteral("Study Name"), name}, {QStringLiteral("Year of Study"), QStringLiteral("2000")},
            {QStringLiteral("Include"), QStringLiteral("1")}, {QStringLiteral("Cohen's D"), d},
            {QStringLiteral("Hedges' G"), d},     {QStringLiteral("Total N"), n},
            {QStringLiteral("N 1"), n1},          {QStringLiteral("N 2"), n2},
            {QStringLiteral("Z Statistic"), QStringLiteral("1.5")}};
}

// The row a new database starts with, as the create command writes it.
Study newDatabasesRow()
{
    return {{QStringLiteral("Year of Study"), QStringLiteral("New Record   - ")},
            {QStringLiteral("Measure Used"), QStringLiteral("Overwrite This Row")},
            {QStringLiteral("Include"), QStringLiteral("1")}};
}

} // namespace

TEST(MetaRunStudySets, AStatisticWithoutItsStudiesShowsNotAvailableAndTheRunGoesOn)
{
    struct Case {
        const char* what;
        QList<Study> studies;
        QHash<QString, QString> boxes;   // box: text after the run
        int rosenthalN;
    };
    const QString na = QStringLiteral("N/A");
    const Case cases[] = {
        // One study whose d has more decimals than its five-decimal mean:
        // a deviation without a degree of freedom.
        {"a new database's own row and one study",
         {newDatabasesRow(), study(QStringLiteral("A"), QStringLiteral("0.6666667"), QStringLiteral("40"),
                                   QStringLiteral("20"), QStringLiteral("20"))},
         {{QStringLiteral("txtSDCohen"), na},
          {QStringLiteral("txtSDHedges"), na},
          {QStringLiteral("txtMeanDSummary"), QStringLiteral("0.66667")},
          {QStringLiteral("txtMeanDStatSummary"), QStringLiteral("1")},
          {QStringLiteral("txtWeightedD"), QStringLiteral("0.66667")},
          {QStringLiteral("txtNFSRosen"), QStringLiteral("15")}},
         1},
        // The weighted spread divides by the participants less one.
        {"one participant in all",
         {study(QStringLiteral("A"), QStringLiteral("0.5"), QStringLiteral("1"))},
         {{QStringLiteral("txtWeightedD"), QStringLiteral("0.5")},
          {QStringLiteral("txtWeightedSDD"), na},
          {QStringLiteral("txtWeightedMinus95D"), na},
          {QStringLiteral("txtTotalND"), QStringLiteral("1")}},
         1},
        {"fewer than one participant in all",
         {study(QStringLiteral("A"), QStringLiteral("0.2"), QStringLiteral("0.4")),
          study(QStringLiteral("B"), QStringLiteral("0.6"), QStringLiteral("0.5"))},
         {{QStringLiteral("txtWeightedSDD"), na}, {QStringLiteral("txtWeightedSDG"), na}},
         2},
        // Studies of no participant weigh nothing: no weights, no mean.
        {"no participant at all",
         {newDatabasesRow(), study(QStringLiteral("A"), QStringLiteral("0.2"), QStringLiteral("0")),
          study(QStringLiteral("B"), QStringLiteral("0.6"), QStringLiteral("0"))},
         {{QStringLiteral("txtWeightedD"), na},
          {QStringLiteral("txtWeightedSDD"), na},
          {QStringLiteral("txtStudiesD"), QStringLiteral("2")},
          {QStringLiteral("txtSDCohen"), QStringLiteral("0.28284")}},
         0},
        {"a new database's own row alone",
         {newDatabasesRow()},
         {{QStringLiteral("txtDStat"), QStringLiteral("0")},
          {QStringLiteral("txtMeanDSummary"), na},
          {QStringLiteral("txtWeightedD"), na},
          {QStringLiteral("txtNFSRosen"), na}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunHarness h;
        h.add(c.studies);
        h.open();
        testkit::MsgBoxScript boxes;
        h.run();
        expectNoRunError(boxes);
        for (auto it = c.boxes.begin(); it != c.boxes.end(); ++it)
            EXPECT_EQ(h.text(it.key()), it.value()) << it.key().toStdString();
        const QString report = h.txtResults->toPlainText();
        EXPECT_TRUE(report.startsWith(QStringLiteral("Beginning Summary:...\n")));
        EXPECT_TRUE(report.contains(QStringLiteral("\nFor Unweighted Hedges' G - Number Of Zero Effect Studies Needed "
                                                   "To Reduce The Overall Effect Size to 0.8: ")));
        EXPECT_NE(h.text(QStringLiteral("txtFSN")), QString());   // the fail-safe step ran
        EXPECT_FALSE(h.rosenthal.stoppedEarly);
        EXPECT_EQ(h.rosenthal.RosenthalN, c.rosenthalN);
        if (c.rosenthalN > 0) {
            EXPECT_NE(metastats::computeHeterogeneityView(h.rosenthal).mean, QStringLiteral("N/A"));
        }
        // The new database's own row weighs in nowhere.
        if (c.studies.first().value(QStringLiteral("Study Name")).isEmpty()) {
            for (const char* column : {"Z Score Of d", "% Of Weight (d)", "Z Score Of g", "% Of Weight (g)"})
                EXPECT_EQ(h.stored(QLatin1String(column), QString()), QStringLiteral("NULL")) << column;
        }
    }
}
