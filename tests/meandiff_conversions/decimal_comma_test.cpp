// The total sample size of the chi-square conversion takes any character, as
// it always did, but a comma only as the session's decimal point: elsewhere
// the comma is refused where a person sees it, never read as the end of the
// number.
#include "ConversionWindow.h"

#include "testkit/SessionLocale.h"

TEST(ConversionDecimalComma, TheChiSquareSampleSizeTakesACommaAsTheSessionWritesIt)
{
    struct Case {
        const char* locale;
        const char* shown;   // the box after "75,0" is typed
        int messages;
        const char* converted;   // chi-square 25 to C
    };
    for (const Case& c : {Case{"C", "750", 1, "0.17961"}, Case{"de_DE", "75.0", 0, "0.5"}}) {
        SCOPED_TRACE(c.locale);
        const testkit::SessionLocale session(c.locale);
        ConversionWindow w;
        w.click("opChitoC");
        {
            testkit::MsgBoxScript msgs;
            w.type("txtCHINC", "75,0");
            testkit::settle();
            EXPECT_EQ(w.text("txtCHINC"), QString::fromLatin1(c.shown));
            EXPECT_EQ(msgs.count(), c.messages) << msgs.texts().join(QLatin1Char('|')).toStdString();
        }
        testkit::MsgBoxScript msgs;
        w.type("txtConvert2", "25");
        w.click("cmdConvert2");
        EXPECT_EQ(w.text("txtConverted"), QString::fromLatin1(c.converted));
        EXPECT_EQ(msgs.count(), 0) << msgs.texts().join(QLatin1Char('|')).toStdString();
    }
}
