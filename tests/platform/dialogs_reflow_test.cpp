// Texts written with hard line breaks at a fixed width flow again in a box
// that wraps them itself; breaks that end a sentence, a heading or the lead
// of an error's description stay.
#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

TEST(ReflowHardBreaks, JoinsBreaksInsideASentenceOnly)
{
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"we are \nassuming that", "we are assuming that"},
        {"the standard deviation\nof the change scores", "the standard deviation of the change scores"},
        {"an estimate.\nThe only way", "an estimate.\nThe only way"},
        {"Caution: \nIn order", "Caution: \nIn order"},
        {"first paragraph \n\nsecond", "first paragraph \n\nsecond"},
        {"Windows lines\r\nend here.\r\nNext", "Windows lines end here.\nNext"},
        {"Really?\nYes!\nGood", "Really?\nYes!\nGood"},
        {"no break at all", "no break at all"},
        // The description of an error keeps its own line after the lead.
        {"Something went very wrong and resulted in the following error\r\nOverflow",
         "Something went very wrong and resulted in the following error\nOverflow"},
        {"    Error No. 6 \r\nDivision by zero", "    Error No. 6 \nDivision by zero"},
        {"File not found\n53 rows", "File not found\n53 rows"},
        // Indented lines are a list, each on its own line.
        {"Where:\n    rxy = between x and y\n    rvy = between v and y",
         "Where:\n    rxy = between x and y\n    rvy = between v and y"},
        // A sentence that goes on after a dash or a bracket is one line.
        {"in relation to IQ overall \n- not in relation", "in relation to IQ overall - not in relation"},
        {"the population standard deviation (which we \n(which", "the population standard deviation (which we (which"},
        {"a capital after no stop\nTreat", "a capital after no stop\nTreat"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::reflowHardBreaks(QString::fromUtf8(c.text)).toStdString(), std::string(c.shown)) << c.text;
}

// A lead and the description of an error after it keep their break, whatever
// the description begins with: the lead ends with the error's number, or
// announces the error, and ends there.
TEST(ReflowHardBreaks, KeepsTheBreakAfterAnErrorsLead)
{
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"    Error No. 3315 \r\ndatabase is locked", "    Error No. 3315 \ndatabase is locked"},
        {"    Error No. 3315 \r\nDatabase is locked", "    Error No. 3315 \nDatabase is locked"},
        {"    Error No. 75 \r\n'data' cannot be read", "    Error No. 75 \n'data' cannot be read"},
        {"    Error No. 13 \r\n\"abc\" is not a number", "    Error No. 13 \n\"abc\" is not a number"},
        {"    Error No. 6 \r\n2 studies", "    Error No. 6 \n2 studies"},
        {"    Error No. 0 \r\n(unknown) failure", "    Error No. 0 \n(unknown) failure"},
        {"3051\r\nno such table: data", "3051\nno such table: data"},
        {"Something went very wrong and resulted in the following error\r\nunable to open database file",
         "Something went very wrong and resulted in the following error\nunable to open database file"},
        {"Maybe you should use the Windows calculator as something went very wrong and resulted in the following "
         "error\nstd::bad_alloc",
         "Maybe you should use the Windows calculator as something went very wrong and resulted in the following "
         "error\nstd::bad_alloc"},
        // Texts written with breaks inside their sentences still flow.
        {"Interpret the results with care as the number of studies upon which 'd' was based \r\nis different to "
         "the number of studies upon which 'g' was based.",
         "Interpret the results with care as the number of studies upon which 'd' was based is different to the "
         "number of studies upon which 'g' was based."},
        {"The Number Needed to Treat (NNT) confidence intervals pass through\r\npositive and negative numbers. This "
         "means that the confidence intervals\r\nlook as though",
         "The Number Needed to Treat (NNT) confidence intervals pass through positive and negative numbers. This "
         "means that the confidence intervals look as though"},
        {"The determinant of the correlation \nmatrix for X, Y, and V:\n",
         "The determinant of the correlation matrix for X, Y, and V:\n"},
        {"A likely heterogeneous analysis (i.e., if p < .05) \nsuggests we are mixing",
         "A likely heterogeneous analysis (i.e., if p < .05) suggests we are mixing"},
        {"the standard error\nof the mean", "the standard error of the mean"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::reflowHardBreaks(QString::fromUtf8(c.text)).toStdString(), std::string(c.shown)) << c.text;
}

// The box itself, as a person sees it: the Code Gen Error box of a failure
// whose description begins in lower case shows the number and the
// description on two lines.
TEST(ReflowHardBreaks, TheCodeGenErrorBoxShowsTwoLines)
{
    QString shown;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            answer.stop();
            shown = box->text();
            box->button(QMessageBox::Abort)->click();
        }
    });
    answer.start();
    const platform::MsgResult result =
        platform::msgBox(QStringLiteral("    Error No. 3315 \r\ndatabase is locked"), platform::MsgButtons::AbortRetryIgnore,
                         platform::MsgIcon::Critical, QStringLiteral("Code Gen Error"));
    EXPECT_EQ(result, platform::MsgResult::Abort);
    EXPECT_EQ(shown.split(QLatin1Char('\n')), QStringList({"    Error No. 3315 ", "database is locked"}));
}
