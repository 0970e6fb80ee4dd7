// The "Do It!" command through the window: input checks, the confidence
// level, "---" where a value cannot be computed, odds ratios with the log
// display, the NNT warnings and the chi-square group.
#include "WindowHarness.h"
#include "meandiff/EffectSize.h"
#include "outcometable/OutcomeStats.h"
#include "platform/Numbers.h"
#include "shell/ErrorLead.h"

#include <cmath>

namespace quellin_test {
namespace {

using platform::MsgIcon;

// Drives Do It through the whole window. The helpers below check every box after a run.
class RunTest : public QuellinWindowTest {
protected:
    // Every result box emptied by a run.
    void expectAllResultsEmpty()
    {
        // resultBoxes() lists the boxes a run fills, so a refused run must leave each of them
        // empty.
        for (const QString& name : quellin::resultBoxes())
            EXPECT_EQ(text(name), QString()) << name.toStdString();
    }
    // No box of the window shows an infinity or a NaN.
    void expectNoNonNumbers()
    {
        for (auto* e : w->findChildren<QLineEdit*>()) {
            // Lower-cased so that "Inf", "-inf", "NaN" and similar spellings are all caught.
            const QString t = e->text().toLower();
            EXPECT_FALSE(t.contains(QLatin1String("inf")) || t.contains(QLatin1String("nan")))
                << e->objectName().toStdString() << " = " << t.toStdString();
        }
    }
};

TEST_F(RunTest, AnEmptyRequiredBoxGivesTheInputMessageAndEmptiesThePreviousResults)
{
    // Treatment has 10 improved and 5 the same, control 3 and 12: 15 + 15 = 30 in all.
    table2(QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("12"));
    doIt();
    ASSERT_EQ(text(QStringLiteral("TotalN")), QStringLiteral("30"));
    // One required box is emptied before the second run.
    enter(QStringLiteral("CtrlSame"), QString());
    testkit::MsgBoxScript boxes;
    doIt();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].text, quellin::OutcomeText::InputError);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Quellin - Input Error"));
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Exclamation);
    expectAllResultsEmpty();
    // The log box stays as the previous run showed it, unticked.
    EXPECT_TRUE(shown(QStringLiteral("chkLogs")));

    // In 3 x 2 mode the deteriorated boxes are required too.
    table3({QStringLiteral("1"), QStringLiteral("2"), QString()}, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    // Here the treatment's deteriorated box is empty while the control's is complete.
    doIt();
    EXPECT_EQ(boxes.count(), 2);
    expectAllResultsEmpty();
}

TEST_F(RunTest, LevelsOutsideTheOpenIntervalShowTheLevelMessageAfterTheTotals)
{
    table2(QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("12"));
    // A level too large for a number is as far outside as any.
    for (const QString& bad : {QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("abc"), QString(),
                               QStringLiteral("1e999%"), QStringLiteral("-1e999"), QString(400, QLatin1Char('9'))}) {
        SCOPED_TRACE(bad.toStdString());
        // Besides 0, 100, text and an empty box, "1e999%" and "-1e999" overflow a double to
        // ±infinity, and 400 nines exceed any double; each must be refused.
        level(bad);
        testkit::MsgBoxScript boxes;
        doIt();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Your confidence level must be below 100 and above 0."));
        EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::None);
        // The totals are already filled when the level is refused; only the results after them
        // stay empty.
        EXPECT_EQ(text(QStringLiteral("TxN")), QStringLiteral("15"));
        EXPECT_EQ(text(QStringLiteral("TotalN")), QStringLiteral("30"));
        EXPECT_EQ(text(QStringLiteral("txtConf(0)")), QString());
        EXPECT_EQ(text(QStringLiteral("EventTxImp")), QString());
        EXPECT_EQ(text(QStringLiteral("txtChiSquared")), QString());
    }
}

TEST_F(RunTest, ATypedLevelUsesTheNormalQuantileAndAListedOneItsConstant)
{
    table2(QStringLiteral("45"), QStringLiteral("55"), QStringLiteral("30"), QStringLiteral("70"));
    // D = 0.45 − 0.30 = 0.15, and se = sqrt(0.002475 + 0.0021) ≈ 0.06764.
    const double D = 0.45 - 0.3;
    const double se = std::sqrt(0.45 * 0.55 / 100 + 0.3 * 0.7 / 100);
    level(QStringLiteral("95%"));
    doIt();
    // With "95%" the upper limit is 0.15 + 1.95996 × 0.06764 ≈ 0.28257, which shows as 0.2826.
    EXPECT_EQ(text(QStringLiteral("ARImpPlus")), platform::roundText(D + 1.95996 * se, 4));
    // Typed as 95, the level is echoed as "95%" in all five level boxes.
    level(QStringLiteral("95"));
    doIt();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(text(QStringLiteral("txtConf(%1)").arg(i)), QStringLiteral("95%"));
    // 97.5 % sits at z = 2.2414027: the limits differ from the listed constants'.
    level(QStringLiteral("97.5"));
    doIt();
    EXPECT_EQ(text(QStringLiteral("txtConf(3)")), QStringLiteral("97.5%"));
    // 0.15 + 2.2414027 × 0.06764 ≈ 0.30161, which shows as 0.3016.
    EXPECT_EQ(text(QStringLiteral("ARImpPlus")), platform::roundText(D + 2.241402727604947 * se, 4));
}

TEST_F(RunTest, ACountThatIsNoNumberStopsTheRunWithAMessageFromTheButtonAndSilentlyFromTheToolbar)
{
    table2(QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("12"));
    doIt();
    // A lone "." gets into the box but converts to no number.
    enter(QStringLiteral("TxImp"), QStringLiteral("."));
    EXPECT_EQ(text(QStringLiteral("TxImp")), QStringLiteral("."));
    {
        testkit::MsgBoxScript boxes;
        doIt();
        ASSERT_EQ(boxes.count(), 1);
        // From the button, the run reports the conversion error under the shell's error lead.
        EXPECT_EQ(boxes.shown()[0].text, QString::fromLatin1(shell::ErrorLead) + QStringLiteral("\r\nType mismatch"));
        expectAllResultsEmpty();
    }
    {
        testkit::MsgBoxScript boxes;
        // The same failure through the toolbar shows nothing, yet still empties the results.
        w->Toolbar1_ButtonClick(QStringLiteral("Calculate"));
        EXPECT_EQ(boxes.count(), 0);
        expectAllResultsEmpty();
    }
}

TEST_F(RunTest, TheToolbarCalculatesLikeTheButtonAndIgnoresAKeyInAnotherCase)
{
    table2(QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("12"));
    // The key is compared with case, so "calculate" runs nothing.
    w->Toolbar1_ButtonClick(QStringLiteral("calculate"));
    EXPECT_EQ(text(QStringLiteral("TotalN")), QString());
    w->Toolbar1_ButtonClick(QStringLiteral("Calculate"));
    EXPECT_EQ(text(QStringLiteral("TotalN")), QStringLiteral("30"));
    // 30 × (10×12 − 5×3)² / (15 × 15 × 13 × 17) = 330750 / 49725 = 1470 / 221 ≈ 6.6516.
    EXPECT_EQ(text(QStringLiteral("txtChiSquared")), platform::roundText(1470.0 / 221, 5));
}

TEST_F(RunTest, InTwoByTwoModeTheDeterioratedCountsAreIgnored)
{
    table2(QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("12"));
    // Deteriorated counts typed in 2 x 2 mode must not enter the run.
    box(QStringLiteral("TxWorse"))->setText(QStringLiteral("7"));
    box(QStringLiteral("CtrlWorse"))->setText(QStringLiteral("9"));
    doIt();
    EXPECT_EQ(text(QStringLiteral("txtWorseN")), QStringLiteral("0"));
    EXPECT_EQ(text(QStringLiteral("TxN")), QStringLiteral("15"));
    for (const char* name : {"EventTxWorse", "EventCtrlWorse", "RRWorse", "RRWorseMinus", "RRWorsePlus", "RRIWorse",
                             "EOTxWorse", "EOCtrlWorse", "RORWorse", "RORWorseMinus", "RORWorsePlus", "NNH",
                             "NNHConfPlus", "NNHConfMinus"})
        EXPECT_EQ(text(QString::fromLatin1(name)), QStringLiteral("---")) << name;
    // Two zero rates differ by 0, so the difference shows 0 with No Change rather than "---".
    EXPECT_EQ(text(QStringLiteral("ARWorse")), QStringLiteral("0"));
    EXPECT_EQ(text(QStringLiteral("ARWSign")), QStringLiteral("No Change"));
    EXPECT_EQ(text(QStringLiteral("ARWorseMinus")), QStringLiteral("0"));
    EXPECT_EQ(text(QStringLiteral("ARWorsePlus")), QStringLiteral("0"));
    EXPECT_FALSE(shown(QStringLiteral("cmdNNHWarning")));
    // The odds of the second outcome are those of not improving.
    EXPECT_EQ(text(QStringLiteral("EOTxImp")), QStringLiteral("2"));
    // Treatment odds are 10/5 = 2 and 5/10 = 0.5, control odds 3/12 = 0.25 and 12/3 = 4. The
    // ratios are therefore 2 / 0.25 = 8 and 0.5 / 4 = 0.125.
    EXPECT_EQ(text(QStringLiteral("EOTxSame")), QStringLiteral("0.5"));
    EXPECT_EQ(text(QStringLiteral("EOCtrlImp")), QStringLiteral("0.25"));
    EXPECT_EQ(text(QStringLiteral("EOCtrlSame")), QStringLiteral("4"));
    EXPECT_EQ(text(QStringLiteral("RORImp")), QStringLiteral("8"));
    EXPECT_EQ(text(QStringLiteral("RORSame")), QStringLiteral("0.125"));
}

TEST_F(RunTest, ATableOfZerosShowsDashesAndNoChangeAndLeavesTheChiSquareGroupEmpty)
{
    // Every count is zero, so every rate divides by a zero group size.
    table3({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}, {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
    doIt();
    // Sums and differences of zero stay 0, while every rate, ratio and NNT shows "---".
    for (const char* name : {"TxN", "CtrlN", "TotalN", "txtImpN", "txtSameN", "txtWorseN", "ARImp", "ARSame", "ARWorse"})
        EXPECT_EQ(text(QString::fromLatin1(name)), QStringLiteral("0")) << name;
    for (const char* name : {"ARISign", "ARSSign", "ARWSign"})
        EXPECT_EQ(text(QString::fromLatin1(name)), QStringLiteral("No Change")) << name;
    for (const char* name :
         {"EventTxImp", "EventTxSame", "EventTxWorse", "EventCtrlImp", "EventCtrlSame", "EventCtrlWorse", "RRImp",
          "RRImpMinus", "RRImpPlus", "RRSame", "RRWorse", "RRIImp", "RRISame", "RRIWorse", "ARImpMinus", "ARImpPlus",
          "ARSameMinus", "ARSamePlus", "ARWorseMinus", "ARWorsePlus", "EOTxImp", "EOCtrlWorse", "RORImp",
          "RORSameMinus", "RORWorsePlus", "NNT", "NNH", "NNTConfPlus", "NNTConfMinus", "NNHConfPlus", "NNHConfMinus"})
        EXPECT_EQ(text(QString::fromLatin1(name)), QStringLiteral("---")) << name;
    EXPECT_FALSE(shown(QStringLiteral("cmdNNTWarning")));
    EXPECT_FALSE(shown(QStringLiteral("cmdNNHWarning")));
    // The log box is shown even though no ratio has a value.
    EXPECT_TRUE(shown(QStringLiteral("chkLogs")));
    for (const char* name : {"txtChiSquared", "txtDF", "txt2P", "txtPhi", "txtESW", "txtESC", "txtFishers2P"})
        EXPECT_EQ(text(QString::fromLatin1(name)), QString()) << name;
}

TEST_F(RunTest, RatesOfZeroGiveDashesOnlyWhereADivisionOrLogarithmFails)
{
    // Control improved 0: relative risk and its increase "---", the difference computed.
    // Treatment deteriorated 0 with control cases: relative risk 0, limits "---", increase -100%.
    table3({QStringLiteral("6"), QStringLiteral("4"), QStringLiteral("0")}, {QStringLiteral("0"), QStringLiteral("6"), QStringLiteral("4")});
    // Treatment 6/4/0 of 10, control 0/6/4 of 10. Improved: RR = 0.6 / 0 has no value, while AR =
    // 0.6 − 0 = 0.6. Deteriorated: RR = 0 / 0.4 = 0, whose log limits fail, and the increase is (0
    // − 1) × 100 = −100%.
    doIt();
    EXPECT_EQ(text(QStringLiteral("RRImp")), QStringLiteral("---"));
    EXPECT_EQ(text(QStringLiteral("RRIImp")), QStringLiteral("---"));
    EXPECT_EQ(text(QStringLiteral("ARImp")), QStringLiteral("0.6"));
    EXPECT_EQ(text(QStringLiteral("ARISign")), QStringLiteral("Tx Increase"));
    EXPECT_NE(text(QStringLiteral("ARImpMinus")), QStringLiteral("---"));
    EXPECT_EQ(text(QStringLiteral("RRWorse")), QStringLiteral("0"));
    EXPECT_EQ(text(QStringLiteral("RRWorseMinus")), QStringLiteral("---"));
    EXPECT_EQ(text(QStringLiteral("RRWorsePlus")), QStringLiteral("---"));
    EXPECT_EQ(text(QStringLiteral("RRIWorse")), QStringLiteral("-100%"));
    // d = 0: control odds of improving 0 and the odds ratio "---".
    EXPECT_EQ(text(QStringLiteral("EOCtrlImp")), QStringLiteral("0"));
    // Treatment odds 6/4 = 1.5 over control odds of 0 have no value.
    EXPECT_EQ(text(QStringLiteral("RORImp")), QStringLiteral("---"));
}

TEST_F(RunTest, ADifferenceThatRoundsToZeroKeepsTheDirectionOfItsSign)
{
    // 100000 of 200001 is 0.4999975 against 0.5, a difference of −0.0000025 that rounds to 0. The
    // sign still reads Decrease, and the same-outcome difference of +0.0000025 reads Increase.
    table2(QStringLiteral("100000"), QStringLiteral("100001"), QStringLiteral("1"), QStringLiteral("1"));
    doIt();
    EXPECT_EQ(text(QStringLiteral("ARImp")), QStringLiteral("0"));
    EXPECT_EQ(text(QStringLiteral("ARISign")), QStringLiteral("Tx Decrease"));
    EXPECT_EQ(text(QStringLiteral("ARSSign")), QStringLiteral("Tx Increase"));
}

TEST_F(RunTest, OneEmptyGroupAndPastedNegativeCountsShowDashesNeverInfinityOrNaN)
{
    // Mended: with one group empty the comparisons have no value.
    table2(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("5"));
    // Treatment has no patients, so each comparison with it has no value, while the control's own
    // rate of 5/10 is shown.
    doIt();
    EXPECT_EQ(text(QStringLiteral("EventTxImp")), QStringLiteral("---"));
    EXPECT_EQ(text(QStringLiteral("EventCtrlImp")), QStringLiteral("0.5"));
    for (const char* name : {"RRImp", "RRIImp", "ARImp", "ARISign", "ARImpMinus", "ARImpPlus", "NNT", "NNTConfPlus",
                             "NNTConfMinus"})
        EXPECT_EQ(text(QString::fromLatin1(name)), QStringLiteral("---")) << name;
    EXPECT_FALSE(shown(QStringLiteral("cmdNNTWarning")));
    expectNoNonNumbers();

    testkit::MsgBoxScript boxes;
    // Counts of 1e300 keep the totals finite at 2e300, but products inside the statistics can
    // overflow; each box must still show a number or "---".
    table2(QStringLiteral("1e300"), QStringLiteral("1e300"), QStringLiteral("1"), QStringLiteral("2"));
    fisher(true);
    doIt();
    expectNoNonNumbers();
    // Only the counts of 1e300 bring a message: too large for Fisher's test.
    EXPECT_EQ(boxes.texts(), QStringList{quellin::OutcomeText::FisherTooLarge});
}

// The Fisher boxes show "---" when a count is too large for a double to hold exactly, and the rest
// of the group is still shown.
TEST_F(RunTest, FisherTellsWhenACountIsTooLargeToHoldExactlyAndGivesNoP)
{
    testkit::MsgBoxScript boxes;
    // 10^16 exceeds 2^53 = 9007199254740992, above which not every whole number has its own
    // double.
    const QString huge = QStringLiteral("10000000000000000");
    table2(huge, huge, QStringLiteral("1"), QStringLiteral("1"));
    fisher(true);
    doIt();
    EXPECT_EQ(boxes.texts(), QStringList{quellin::OutcomeText::FisherTooLarge});
    EXPECT_EQ(text(QStringLiteral("txtFishers1P")), QStringLiteral("---"));
    EXPECT_EQ(text(QStringLiteral("txtFishers2P")), QStringLiteral("---"));
    EXPECT_FALSE(text(QStringLiteral("txtChiSquared")).isEmpty());   // the rest of the group is shown
    expectNoNonNumbers();

    // 2^53 itself is still exact: a p, no message.
    boxes.clear();
    // 2^53 in every cell is the largest count still accepted, and gives a one-sided p of 0.5.
    const QString limit = QStringLiteral("9007199254740992");
    table2(limit, limit, limit, limit);
    doIt();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(text(QStringLiteral("txtFishers1P")), QStringLiteral("0.5"));
}

// Fisher's test is defined for whole counts: a table with a count that is not
// whole gets no p and one message, while every other result is as without
// the test.
TEST_F(RunTest, FisherGivesNoPForCountsThatAreNotWhole)
{
    // Among these, 1e-400 underflows to zero as a double yet is still judged not whole, and
    // "2.25e0" is 2.25.
    const QStringList tables[] = {
        {"1.9", "4.1", "7", "10"},   // once 0.39279 from a margin one too small
        {"2.5", "7.5", "5", "5"},    {"6", "3.5", "4", "8"},     {"1.5", "1.5", "1.5", "1.5"},
        {"10.5", "10.5", "10.5", "10.5"}, {"10", "5", "3", "12.000000000000001"}, {"0.5", "3", "4", "5"},
        {"3", "4", "5", "4.9406564584124654e-324"}, {"1e-400", "3", "4", "5"}, {"7", "2.25e0", "9", "1"},
    };
    // The boxes that must read the same with and without Fisher's test.
    const QStringList boxesOfTheGroup = {"txtChiSquared", "txtDF", "txt2P", "txt1P", "txtYates", "txtYates2P",
                                         "txtYates1P", "txtPhi", "txtESW", "txtESC", "TotalN", "RORImp"};
    for (const QStringList& t : tables) {
        SCOPED_TRACE(t.join(QLatin1Char(' ')).toStdString());
        table2(t[0], t[1], t[2], t[3]);
        fisher(false);
        doIt();
        QStringList without;
        for (const QString& b : boxesOfTheGroup)
            without << text(b);
        // Only the run with the test ticked is watched for messages.
        testkit::MsgBoxScript boxes;
        fisher(true);
        doIt();
        EXPECT_EQ(boxes.texts(), QStringList{quellin::OutcomeText::FisherNotWhole});
        EXPECT_EQ(text(QStringLiteral("txtFishers1P")), QStringLiteral("---"));
        EXPECT_EQ(text(QStringLiteral("txtFishers2P")), QStringLiteral("---"));
        QStringList with;
        for (const QString& b : boxesOfTheGroup)
            with << text(b);
        // Asking for the test changes no other result.
        EXPECT_EQ(with, without);
        expectNoNonNumbers();
    }
    // Whole counts in any notation are whole: the p of 10 / 5 / 3 / 12.
    testkit::MsgBoxScript boxes;
    // 1e1, 5.000, 003 and 1.2E+1 are 10, 5, 3 and 12, the table whose one-sided p is 0.01266.
    table2(QStringLiteral("1e1"), QStringLiteral("5.000"), QStringLiteral("003"), QStringLiteral("1.2E+1"));
    fisher(true);
    doIt();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(text(QStringLiteral("txtFishers1P")), QStringLiteral("0.01266"));
}

// The typed text decides whether a count is beyond 2^53: 9007199254740993
// becomes the double 2^53, and once passed unnoticed.
TEST_F(RunTest, FisherJudgesATypedCountAbove2To53OnItsText)
{
    // Every text names a value above 2^53. Several are 2^53 + 1, which parses to the double 2^53,
    // so only the text shows it is too large.
    const char* const tooLarge[] = {"9007199254740993", "9007199254740992.5", "9.007199254740993e15",
                                    "00009007199254740993", "90071992547409930e-1"};
    for (const char* count : tooLarge) {
        SCOPED_TRACE(count);
        testkit::MsgBoxScript boxes;
        table2(QString::fromLatin1(count), QStringLiteral("9007199254740992"), QStringLiteral("1"),
               QStringLiteral("1"));
        fisher(true);
        doIt();
        EXPECT_EQ(boxes.texts(), QStringList{quellin::OutcomeText::FisherTooLarge});
        EXPECT_EQ(text(QStringLiteral("txtFishers1P")), QStringLiteral("---"));
        EXPECT_EQ(text(QStringLiteral("txtFishers2P")), QStringLiteral("---"));
        EXPECT_FALSE(text(QStringLiteral("txtChiSquared")).isEmpty());
    }
    // Exactly 2^53 written otherwise is still within range.
    for (const char* count : {"9.007199254740992e15", "0009007199254740992", "90071992547409920e-1",
                              "9007199254740992.000"}) {
        SCOPED_TRACE(count);
        testkit::MsgBoxScript boxes;
        // Leading zeros, an exponent or a decimal tail of zeros leave the value at 2^53, so a p is
        // still given.
        const QString c = QString::fromLatin1(count);
        table2(c, c, c, c);
        fisher(true);
        doIt();
        EXPECT_EQ(boxes.count(), 0);
        EXPECT_EQ(text(QStringLiteral("txtFishers1P")), QStringLiteral("0.5"));
    }
}

TEST_F(RunTest, ANegativeCountGivesItsMessageAndNoResultInEitherLayout)
{
    struct Case {
        int outcomes;
        QStringList tx, ctrl;
    };
    // The "-" in the third place of two-outcome cases is never entered, because table2 takes only
    // the first two counts of each group.
    const QList<Case> cases = {
        {2, {"-3", "20", "-"}, {"30", "40", "-"}},
        {2, {"10", "-0.5", "-"}, {"30", "40", "-"}},
        {2, {"10", "20", "-"}, {"30", "-40", "-"}},
        {2, {"-1", "-2", "-"}, {"3", "-4", "-"}},
        {3, {"10", "20", "-3"}, {"30", "40", "5"}},
        {3, {"10", "20", "3"}, {"30", "40", "-5"}},
        {3, {"-3", "4", "1"}, {"2", "-7", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.tx + c.ctrl).join(QLatin1Char(' ')).toStdString());
        // A good table first, so that there are results to lose.
        if (c.outcomes == 2) {
            table2(QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"));
            fisher(true);
        } else {
            table3({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("3")},
                   {QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("5")});
        }
        doIt();
        // Results must exist before the bad table, so their emptying can be seen.
        ASSERT_FALSE(text(QStringLiteral("txtChiSquared")).isEmpty());

        // Pasted or read from a file: the key filter lets no "-" through.
        if (c.outcomes == 2)
            table2(c.tx[0], c.tx[1], c.ctrl[0], c.ctrl[1]);
        else
            table3(c.tx, c.ctrl);
        testkit::MsgBoxScript boxes;
        doIt();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.shown()[0].text, quellin::OutcomeText::NegativeCount);
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Quellin - Input Error"));
        EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Exclamation);
        // Every result box is emptied, and both warning buttons are hidden.
        expectAllResultsEmpty();
        EXPECT_FALSE(shown(QStringLiteral("cmdNNTWarning")));
        EXPECT_FALSE(shown(QStringLiteral("cmdNNHWarning")));
    }
}

TEST_F(RunTest, TheLogDisplaySwitchesTheOddsRatiosAndARunUnticksIt)
{
    table3({QStringLiteral("20"), QStringLiteral("15"), QStringLiteral("5")}, {QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("15")});
    doIt();
    // The plain texts are kept for comparison after the box is unticked.
    const QString plainOR = text(QStringLiteral("RORImp"));
    const QString plainLower = text(QStringLiteral("RORWorseMinus"));
    auto* logs = testkit::find<QCheckBox>(w.get(), QStringLiteral("chkLogs"));
    ASSERT_TRUE(shown(QStringLiteral("chkLogs")));
    EXPECT_FALSE(shown(QStringLiteral("lblLogs")));
    testkit::click(logs);
    EXPECT_TRUE(shown(QStringLiteral("lblLogs")));
    // Improved: treatment 20 against 20 and control 10 against 30, so OR = 1 / (1/3) = 3, whose
    // log is 1.09861.
    const double OR = (20.0 / 20) / (10.0 / 30);
    EXPECT_EQ(text(QStringLiteral("RORImp")), platform::roundText(std::log(OR), 5));
    // Margin on the log scale from the four deteriorated cells: 1.95996 × sqrt(1/5 + 1/15 + 1/35 +
    // 1/25) ≈ 1.95996 × 0.5790 ≈ 1.1348.
    const double m = 1.95996 * std::sqrt(1 / 5.0 + 1 / 15.0 + 1 / 35.0 + 1 / 25.0);
    const double ORw = (5.0 / 35) / (15.0 / 25);
    // ln(5/21) ≈ −1.4351, and subtracting the margin gives ≈ −2.5699, shown to two places as
    // −2.57.
    EXPECT_EQ(text(QStringLiteral("RORWorseMinus")), platform::roundText(std::log(ORw) - m, 2));
    testkit::click(logs);
    EXPECT_EQ(text(QStringLiteral("RORImp")), plainOR);
    EXPECT_EQ(text(QStringLiteral("RORWorseMinus")), plainLower);
    EXPECT_FALSE(shown(QStringLiteral("lblLogs")));

    // Ticked before the run; the run itself unticks the box and brings back the plain ratios.
    testkit::click(logs);
    doIt();
    EXPECT_FALSE(logs->isChecked());
    EXPECT_FALSE(shown(QStringLiteral("lblLogs")));
    EXPECT_EQ(text(QStringLiteral("RORImp")), plainOR);
}

TEST_F(RunTest, AnOddsRatioOfZeroHasNoLogarithm)
{
    // The treatment's odds of improving are 0/10 = 0, so the ratio is 0 and its limits would need
    // log 0.
    table2(QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("4"), QStringLiteral("6"));
    doIt();
    EXPECT_EQ(text(QStringLiteral("EOTxImp")), QStringLiteral("0"));
    EXPECT_EQ(text(QStringLiteral("RORImp")), QStringLiteral("0"));
    EXPECT_EQ(text(QStringLiteral("RORImpMinus")), QStringLiteral("---"));
    auto* logs = testkit::find<QCheckBox>(w.get(), QStringLiteral("chkLogs"));
    testkit::click(logs);
    // The log display of a zero ratio shows "---", and unticking restores the 0.
    EXPECT_EQ(text(QStringLiteral("RORImp")), QStringLiteral("---"));
    EXPECT_EQ(text(QStringLiteral("RORImpMinus")), QStringLiteral("---"));
    testkit::click(logs);
    EXPECT_EQ(text(QStringLiteral("RORImp")), QStringLiteral("0"));

    // Every treatment patient improved: b + c = 0.
    table2(QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("6"));
    // Treatment odds of 10/0 have no value, so the ratio and both limits show "---".
    doIt();
    for (const char* name : {"EOTxImp", "RORImp", "RORImpMinus", "RORImpPlus"})
        EXPECT_EQ(text(QString::fromLatin1(name)), QStringLiteral("---")) << name;
}

TEST_F(RunTest, LimitsOnBothSidesOfZeroShowTheWarningButtonWithItsMessage)
{
    // D = 0.1 with a margin near 0.3: the NNT interval passes through infinity.
    table3({QStringLiteral("6"), QStringLiteral("2"), QStringLiteral("2")}, {QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("1")});
    // Treatment 6/2/2 of 10, control 5/4/1. Improved 0.6 − 0.5 = 0.1 gives NNT 10, and
    // deteriorated 0.2 − 0.1 = 0.1 gives NNH 10. The limits of 0.1 lie on both sides of 0, so one
    // NNT limit turns negative.
    doIt();
    EXPECT_EQ(text(QStringLiteral("NNT")), QStringLiteral("10"));
    EXPECT_EQ(text(QStringLiteral("NNH")), QStringLiteral("10"));
    EXPECT_TRUE(text(QStringLiteral("NNTConfPlus")).startsWith(QLatin1Char('-')));
    EXPECT_FALSE(text(QStringLiteral("NNTConfMinus")).startsWith(QLatin1Char('-')));
    ASSERT_TRUE(shown(QStringLiteral("cmdNNTWarning")));
    ASSERT_TRUE(shown(QStringLiteral("cmdNNHWarning")));
    testkit::MsgBoxScript boxes;
    testkit::click(control(QStringLiteral("cmdNNTWarning")));
    testkit::click(control(QStringLiteral("cmdNNHWarning")));
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("NNT CI Warning"));
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Information);
    // The message splits at CRLF into seven lines; only the first and fourth are checked word for
    // word.
    const QStringList lines = boxes.shown()[0].text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("The Number Needed to Treat (NNT) confidence intervals pass through"));
    EXPECT_EQ(lines[3], QStringLiteral("means that the range passes through infinity (which does include the NNT)."));
    EXPECT_EQ(boxes.shown()[1].title, QStringLiteral("NNH CI Warning"));
    EXPECT_TRUE(boxes.shown()[1].text.startsWith(
        QStringLiteral("The Number Needed to Harm (NNH) confidence intervals pass through\r\n")));
    // A clear interval: no warning.
    table2(QStringLiteral("90"), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("90"));
    doIt();
    EXPECT_FALSE(shown(QStringLiteral("cmdNNTWarning")));
    // 0.9 − 0.1 = 0.8, so NNT = 1 / 0.8 = 1.25, and both limits keep one sign.
    EXPECT_EQ(text(QStringLiteral("NNT")), QStringLiteral("1.25"));
}

TEST_F(RunTest, TheChiSquareGroupStaysEmptyForAZeroMarginAndFisherOnlyWhenAsked)
{
    // The improved column sums to 0 + 0 = 0. That zero margin leaves the whole chi-square group
    // empty, Fisher included, while TotalN is still 12.
    table2(QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("7"));
    fisher(true);
    doIt();
    EXPECT_EQ(text(QStringLiteral("TotalN")), QStringLiteral("12"));
    for (const char* name : {"txtChiSquared", "txtDF", "txt2P", "txt1P", "txtYates", "txtPhi", "txtFishers1P",
                             "txtFishers2P", "txtESW", "txtESC"})
        EXPECT_EQ(text(QString::fromLatin1(name)), QString()) << name;

    table2(QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("12"));
    fisher(false);
    doIt();
    EXPECT_EQ(text(QStringLiteral("txtDF")), QStringLiteral("1"));
    // Yates: 30 × (|120 − 15| − 15)² / 49725 = 243000 / 49725 = 1080 / 221.
    EXPECT_EQ(text(QStringLiteral("txtYates")), platform::roundText(1080.0 / 221, 5));
    // The test is not ticked, so both Fisher boxes stay empty.
    EXPECT_EQ(text(QStringLiteral("txtFishers1P")), QString());
    EXPECT_EQ(text(QStringLiteral("txtFishers2P")), QString());
    fisher(true);
    doIt();
    EXPECT_EQ(text(QStringLiteral("txtFishers1P")), QStringLiteral("0.01266"));
    EXPECT_EQ(text(QStringLiteral("txtFishers2P")), QStringLiteral("---"));

    // 3 x 2: no Yates or Fisher even with the question ticked; no deteriorated case: nothing.
    table3({QStringLiteral("10"), QStringLiteral("6"), QStringLiteral("4")}, {QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("8")});
    doIt();
    // Rows 10/6/4 and 5/7/8 give columns 15/13/12 of 40, so the expected counts per row are 7.5,
    // 6.5 and 6. Chi-square = 2 × (2.5²/7.5 + 0.5²/6.5 + 2²/6) = 40/13 ≈ 3.0769 on 2 df.
    EXPECT_EQ(text(QStringLiteral("txtChiSquared")), platform::roundText(40.0 / 13, 5));
    EXPECT_EQ(text(QStringLiteral("txtDF")), QStringLiteral("2"));
    EXPECT_EQ(text(QStringLiteral("txtYates")), QString());
    EXPECT_EQ(text(QStringLiteral("txtFishers1P")), QString());
    EXPECT_EQ(text(QStringLiteral("txtFishers2P")), QString());
    table3({QStringLiteral("10"), QStringLiteral("6"), QStringLiteral("0")}, {QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("0")});
    doIt();
    // With no deteriorated cases the group stays empty, yet the risk ratio (10/16) / (5/12) = 1.5
    // is still shown.
    EXPECT_EQ(text(QStringLiteral("txtChiSquared")), QString());
    EXPECT_EQ(text(QStringLiteral("RRImp")), platform::roundText((10.0 / 16) / (5.0 / 12), 5));
}

} // namespace
} // namespace quellin_test
