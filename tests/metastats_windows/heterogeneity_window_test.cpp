// The heterogeneity window: opens modal over the database window, fills its
// formulas, colours its verdict and closes with Exit.
#include "metastats/MetaAnalysis.h"
#include "metastats/HeterogeneityView.h"
#include "metastats/frmHeterogeneity.h"
#include "window_kit.h"

#include <QLabel>
#include <QPushButton>

namespace {

using metastats::RosenthalResults;
namespace text = metastats::heterogeneity_text;

// The only two colours the p box and the verdict take in these tests: red when the p is below
// 0.05, black otherwise, including a run without Q.
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// Builds a five-study run with fixed sums and mean and leaves Q and its p to the caller. The mean
// is the weighted sum over the weight sum (194.842033 / 393.015110 ≈ 0.49576), and an N of 5 gives
// the df of 4 that the window shows.
RosenthalResults fiveStudies(double q, double p2)
{
    RosenthalResults r;
    r.SumRosenthalStudyWeightsByD = 194.842032967033;
    r.SumOfRosenthalStudyWeights = 393.01510989011;
    r.MeanRosenthalD = 0.495762193523583;
    r.RosenthalFormula = q;
    r.RosenthalN = 5;
    r.RosenthalP2 = p2;
    return r;
}

} // namespace

TEST(HeterogeneityWindow, OpensModalOverTheDatabaseWindowWithTheLastResults)
{
    QWidget metData;
    QHash<QString, QString> shown;
    QString caption;
    QWidget* owner = nullptr;
    QSize size;
    QColor pColour, summaryColour;
    // The first lambda opens the window. The second runs while the window is modal and copies what
    // it sees into locals, because the window is gone once the call returns. came is false when no
    // modal window appeared, so the ASSERT stops before the empty copies are checked.
    const bool came = metatest::inspectModal(
        [&] { metastats::showHeterogeneity(&metData, fiveStudies(16.419796235779323, 0.0025)); },
        [&](QWidget* w) {
            // Each line edit's text is kept under its object name for the checks made after the
            // window has closed.
            caption = w->windowTitle();
            owner = w->parentWidget();
            size = w->size();
            for (auto* box : w->findChildren<QLineEdit*>())
                shown[box->objectName()] = box->text();
            pColour = metatest::textColour(w, QStringLiteral("txtFormula4"));
            summaryColour = metatest::textColour(w, QStringLiteral("txtSummary"));
            for (const char* pic : {"picFormula1", "picFormula2", "picFormula3", "picFormula4", "picISquared"})
                EXPECT_NE(w->findChild<QWidget*>(QString::fromLatin1(pic)), nullptr) << pic;
        });
    ASSERT_TRUE(came);
    EXPECT_EQ(caption, QStringLiteral("Heterogeneity of Meta-analysis"));
    EXPECT_EQ(owner, &metData);
    EXPECT_EQ(size, QSize(875, 505));
    // Q 16.419796 shows as 16.4198 at five places and as 16.42 at three, with trailing zeros
    // dropped. I² is (16.4198 − 4) / 16.4198 × 100 ≈ 75.63917.
    const QHash<QString, QString> expected{
        {"txtFormula2Numerator", "194.84203"}, {"txtFormula2Denominator", "393.01511"}, {"txtFormula2", "0.49576"},
        {"txtFormula3", "16.4198"},            {"txtFormula4x", "16.42"},               {"txtDF", "4"},
        {"txtFormula4", "p = 0.0025"},         {"txtSummary", text::Significant},       {"txtISquaredResult", "75.63917"}};
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(shown.value(it.key(), QStringLiteral("<none>")), it.value()) << it.key().toStdString();
    EXPECT_EQ(pColour, kRed);
    EXPECT_EQ(summaryColour, kRed);
    // Once the window has closed, no heterogeneity window is left among the owner's children.
    EXPECT_EQ(metData.findChild<metastats::frmHeterogeneity*>(), nullptr);
}

TEST(HeterogeneityWindow, VerdictAndColourTurnAtPointZeroFive)
{
    // The value 0.05 itself counts as not significant: only a p strictly below it turns red, as
    // 0.04999 and 0.0 do.
    const struct {
        double p2;
        bool red;
    } cases[] = {{0.05, false}, {0.04999, true}, {0.05001, false}, {0.0, true}, {1.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p2);
        QWidget metData;
        // Built directly rather than through showHeterogeneity, so Form_Load must be called before
        // any box holds text.
        metastats::frmHeterogeneity w(&metData, fiveStudies(9.4877, c.p2));
        w.Form_Load();
        const QColor colour = c.red ? kRed : kBlack;
        EXPECT_EQ(metatest::textColour(&w, QStringLiteral("txtFormula4")), colour);
        EXPECT_EQ(metatest::textColour(&w, QStringLiteral("txtSummary")), colour);
        EXPECT_EQ(testkit::text(&w, QStringLiteral("txtSummary")), c.red ? text::Significant : text::NotSignificant);
    }
}

// I² from the Q shown: 5 studies (df 4), Q 5 gives 20, Q equal to df and
// below it give 0, and a Q of many decimals is taken at 5 places.
TEST(HeterogeneityWindow, ISquaredFollowsTheShownQ)
{
    // For 12.345678949, Q is rounded to 12.34568 before I² is taken: (12.34568 − 4) / 12.34568 ≈
    // 67.6. For 4.000004999 the rounding gives 4, so I² is 0 rather than a tiny positive value.
    const struct {
        double q;
        const char* q5;
        const char* q3;
        const char* i2;
    } cases[] = {{5, "5", "5", "20"},
                 {4, "4", "4", "0"},
                 {2.5, "2.5", "2.5", "0"},
                 {12.345678949, "12.34568", "12.346", "67.6"},
                 {4.000004999, "4", "4", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.q);
        QWidget metData;
        metastats::frmHeterogeneity w(&metData, fiveStudies(c.q, 0.5));
        w.Form_Load();
        EXPECT_EQ(testkit::text(&w, QStringLiteral("txtFormula3")), QString::fromLatin1(c.q5));
        EXPECT_EQ(testkit::text(&w, QStringLiteral("txtFormula4x")), QString::fromLatin1(c.q3));
        EXPECT_EQ(testkit::text(&w, QStringLiteral("txtDF")), QStringLiteral("4"));
        EXPECT_EQ(testkit::text(&w, QStringLiteral("txtISquaredResult")), QString::fromLatin1(c.i2));
    }
}

// After a run that computed no Q the window claims nothing (black, no p).
TEST(HeterogeneityWindow, NoQFromTheLastRunIsShownAsSuchAndExitCloses)
{
    QWidget metData;
    // Only the two sums are set; every other field keeps its default, which the window is expected
    // to read as a run without Q.
    RosenthalResults r;
    r.SumRosenthalStudyWeightsByD = -3.5;
    r.SumOfRosenthalStudyWeights = 20;
    metastats::frmHeterogeneity w(&metData, r);
    w.Form_Load();
    // Shown first, so the visibility checked after Exit can change.
    w.show();
    EXPECT_EQ(testkit::text(&w, QStringLiteral("txtFormula2Numerator")), QStringLiteral("-3.5"));
    EXPECT_EQ(testkit::text(&w, QStringLiteral("txtDF")), QStringLiteral("N/A"));
    EXPECT_EQ(testkit::text(&w, QStringLiteral("txtFormula4")), QStringLiteral("p = N/A"));
    EXPECT_EQ(testkit::text(&w, QStringLiteral("txtSummary")), text::NoQ);
    // The reason line stays empty here because weightNotPositive is not set.
    EXPECT_EQ(testkit::text(&w, QStringLiteral("lblNoQReason")), QString());
    EXPECT_EQ(metatest::textColour(&w, QStringLiteral("txtFormula4")), kBlack);
    EXPECT_EQ(metatest::textColour(&w, QStringLiteral("txtSummary")), kBlack);
    testkit::click(testkit::find<QPushButton>(&w, QStringLiteral("cmdExit")));
    EXPECT_FALSE(w.isVisible());
}

// A run with a study whose Rosenthal weight is no positive number (|d| of 1
// or more): no chi-square, the neutral verdict, and a line saying why.
TEST(HeterogeneityWindow, AStudyWithoutAPositiveWeightIsGivenAsTheReason)
{
    QWidget metData;
    RosenthalResults r;
    r.SumRosenthalStudyWeightsByD = 35.2;
    r.SumOfRosenthalStudyWeights = 139.1;
    // The flag alone, with real sums, turns the mean, Q, df and I² boxes into N/A.
    r.weightNotPositive = true;
    metastats::frmHeterogeneity w(&metData, r);
    w.Form_Load();
    for (const char* box : {"txtFormula2", "txtFormula3", "txtFormula4x", "txtDF", "txtISquaredResult"})
        EXPECT_EQ(testkit::text(&w, QString::fromLatin1(box)), QStringLiteral("N/A")) << box;
    EXPECT_EQ(testkit::text(&w, QStringLiteral("txtFormula4")), QStringLiteral("p = N/A"));
    EXPECT_EQ(testkit::text(&w, QStringLiteral("txtSummary")), text::NoQ);
    EXPECT_EQ(metatest::textColour(&w, QStringLiteral("txtSummary")), kBlack);
    auto* reason = testkit::find<QLabel>(&w, QStringLiteral("lblNoQReason"));
    EXPECT_EQ(reason->text(), text::WeightNotPositive);
    // Compares the pixel width of the message in the label's font with the label's width, so a
    // clipped message fails.
    EXPECT_LE(reason->fontMetrics().horizontalAdvance(reason->text()), reason->width());   // shown whole
}
