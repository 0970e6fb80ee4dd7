// The number boxes that take any character take a decimal comma as the
// number boxes with key filters do: as the decimal point where the session
// writes one, otherwise refused where a person sees it.
#include "calc_test_util.h"

#include "calculators/frmConf.h"
#include "calculators/frmHierarchicalR.h"
#include "calculators/frmMultipleR.h"
#include "frame/KeyFilters.h"
#include "shell/TextBox.h"
#include "testkit/SessionLocale.h"

#include <QLineEdit>
#include <QLocale>
#include <functional>
#include <memory>

using testkit::MsgBoxScript;

namespace {

// One box of a scene, typed with a decimal comma; the caption is what the expected pasted-comma
// message is built from.
struct Entry {
    const char* box;
    const char* typed;   // with a decimal comma
    const char* caption;   // what a message calls the box
};

// One window to check: how to make it, its comma-typed boxes, the boxes filled as plain numbers,
// the button that runs it, and the box and text of its result.
struct Scene {
    const char* name;
    std::function<QWidget*()> make;
    std::vector<Entry> entries;
    std::vector<std::pair<const char*, const char*>> others;   // boxes filled as plain numbers
    const char* command;
    const char* resultBox;
    const char* result;   // from the numbers meant
};

std::vector<Scene> scenes()
{
    return {
        {"frmMultipleR", [] { return static_cast<QWidget*>(new calculators::frmMultipleR); },
         {{"txtR2", "0,2", "R2A"}}, {}, "cmdConvert", "txtf2", "0.25"},
        {"frmHierarchicalR", [] { return static_cast<QWidget*>(new calculators::frmHierarchicalR); },
         {{"txtR2", "0,2", "R2A"}, {"txtR2AB", "0,6", "R2AB"}}, {}, "cmdConvert", "txtf2", "1"},
        {"frmConf", [] { return static_cast<QWidget*>(new calculators::frmConf); },
         {{"txtMean", "10,5", "Mean"}, {"txtSD", "2,5", "SD"}}, {{"txtN", "25"}}, "cmdConfidence", "txtMeanOutput",
         "10.5"},
    };
}


} // namespace

TEST(DecimalComma, BoxesOfAnyCharacterTypedAndPasted)
{
    // The C session writes no decimal comma and de_DE does, so the same keystrokes must be taken
    // in one pass and refused in the other.
    for (const char* locale : {"C", "de_DE"}) {
        // The session locale holds only for this pass and ends with it.
        const testkit::SessionLocale session(locale);
        const bool comma = std::string(locale) == "de_DE";
        for (const Scene& s : scenes()) {
            SCOPED_TRACE(std::string(locale) + " " + s.name);
            // Each scene gets a new window, deleted at the end of its pass, so nothing typed
            // carries into the next scene or locale.
            std::unique_ptr<QWidget> w(s.make());
            w->show();
            // The plain-number boxes are filled first, so that the command later has every input.
            for (const auto& [box, value] : s.others)
                testkit::retype(testkit::find(w.get(), box), QString::fromLatin1(value));
            for (const Entry& e : s.entries) {
                SCOPED_TRACE(e.box);
                auto* b = testkit::find<QLineEdit>(w.get(), e.box);
                // The number meant is the typed text with its comma turned into a dot, e.g. "10,5"
                // gives "10.5".
                const QString meant = QString::fromLatin1(e.typed).replace(QLatin1Char(','), QLatin1Char('.'));
                {
                    MsgBoxScript msgs;
                    testkit::retype(b, QString::fromLatin1(e.typed));
                    testkit::settle();
                    // Typed key by key under C, the comma is dropped with one message and the
                    // digits stay, so "10,5" leaves "105".
                    EXPECT_EQ(b->text(), comma ? meant : QString::fromLatin1(e.typed).remove(QLatin1Char(',')));
                    EXPECT_EQ(msgs.count(), comma ? 0 : 1);
                }
                MsgBoxScript msgs;
                b->clear();
                // Pasted whole, the text goes in as a dot number under de_DE; under C the box
                // stays empty and one message names the box by its caption.
                shell::insertWhole(b, QString::fromLatin1(e.typed));
                EXPECT_EQ(b->text(), comma ? meant : QString());
                // Asserted, not expected, because the message text is read next.
                ASSERT_EQ(msgs.count(), comma ? 0 : 1);
                if (!comma) {
                    EXPECT_EQ(msgs.texts().first(),
                              frame::pastedCommaMessage(QString::fromLatin1(e.caption), frame::KeyFilter::AnyNumber));
                    // The meant number is put in by hand, so the command works from the intended
                    // value in either locale.
                    b->setText(meant);
                }
            }
            MsgBoxScript msgs;
            testkit::click(testkit::find(w.get(), s.command));
            // Any message from the command fails the test, and its texts are joined into the
            // failure output.
            EXPECT_EQ(msgs.count(), 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(testkit::text(testkit::find(w.get(), s.resultBox)), QString::fromLatin1(s.result));
        }
    }
}
