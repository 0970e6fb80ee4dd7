// Numbers as people type and paste them into the windows' boxes, in a
// session that writes numbers with a decimal point and in two that write
// them with a decimal comma (thousands grouped with a point in German, with
// a narrow no-break space in French): a box shows the number its window
// computes with, and a separator that cannot be the decimal point is refused
// where the person sees it, never dropped in silence.
#include "calculators/frmConf.h"
#include "calculators/frmMultipleR.h"
#include "frame/KeyFilters.h"
#include "meandiff/frmMain.h"
#include "testkit/QtTestKit.h"
#include "testkit/SessionLocale.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <map>
#include <memory>

namespace {

const char* const Locales[] = {"C", "de_DE", "fr_FR"};
bool commaLocale(const std::string& name) { return name != "C"; }

// A window with its boxes filled with plain numbers, and the command that
// computes from them.
struct Scene {
    std::function<QWidget*()> make;
    std::map<std::string, const char*> filled;
    const char* command;   // nullptr: a box no command reads
};

const std::map<std::string, Scene>& scenes()
{
    static const std::map<std::string, Scene> all = {
        // The effect-size main window: d, the mean difference and df from
        // means 2 and 0, SDs 1 and groups of 20.
        {"Tarvoss",
         {[] { return static_cast<QWidget*>(new tarvoss::frmMain); },
          {{"txtMean1", "2"}, {"txtMean2", "0"}, {"txtSD1", "1"}, {"txtSD2", "1"}, {"TxtN1", "20"}, {"TxtN2", "20"}},
          "cmdDoIt"}},
        {"Tarvoss study",
         {[] { return static_cast<QWidget*>(new tarvoss::frmMain); }, {{"TxtID", "Smith"}}, nullptr}},
        // The interval of a mean: mean 7, SD 10 and N 25, so SE 2.
        {"interval",
         {[] { return static_cast<QWidget*>(new calculators::frmConf); },
          {{"txtMean", "7"}, {"txtSD", "10"}, {"txtN", "25"}},
          "cmdConfidence"}},
        // f² from R² 0.2 is 0.25.
        {"f2",
         {[] { return static_cast<QWidget*>(new calculators::frmMultipleR); }, {{"txtR2", "0.2"}}, "cmdConvert"}},
    };
    return all;
}

// Each key as the window system delivers it: its code and the character.
void typeKeys(QLineEdit* box, const QString& keys)
{
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    for (QChar c : keys) {
        QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

// The clipboard's text pasted with the keys in place of the box's text.
void pasteKeys(QLineEdit* box, const QString& text)
{
    QApplication::clipboard()->setText(text);
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
}

enum class Road { Typed, Pasted };

struct Outcome {
    const char* text;     // the box's text afterwards (UTF-8)
    bool told;            // a message came as the number went in
    const char* result;   // the computed result; "" where the command says
                          // why it computes nothing
};

struct Row {
    const char* scene;
    const char* box;
    const char* kind;         // of box: decimal, whole number, any character, free text
    const char* resultBox;
    Road road;
    const char* input;        // UTF-8
    Outcome point, comma;     // where the session writes a decimal point; a comma
};

#define SP " "
#define NBSP "\u00a0"
#define NNBSP "\u202f"

const Row rows[] = {
    // A decimal box (the key filter of signed numbers): the mean difference.
    {"Tarvoss", "txtMean1", "decimal", "TxtMeanDiff", Road::Typed, "1.234,5",
     {"1.2345", true, "1.2345"}, {"1.2345", true, "1.2345"}},
    {"Tarvoss", "txtMean1", "decimal", "TxtMeanDiff", Road::Typed, "0.2,5",
     {"0.25", true, "0.25"}, {"0.25", true, "0.25"}},
    // Grouped the other way round: where the comma is the decimal point, the
    // "." after it is the one refused aloud.
    {"Tarvoss", "txtMean1", "decimal", "TxtMeanDiff", Road::Typed, "1,234.5",
     {"1234.5", true, "1234.5"}, {"1.2345", true, "1.2345"}},
    {"Tarvoss", "txtMean1", "decimal", "TxtMeanDiff", Road::Typed, "0,2.5",
     {"02.5", true, "2.5"}, {"0.25", true, "0.25"}},
    {"Tarvoss", "txtMean1", "decimal", "TxtMeanDiff", Road::Pasted, "1.234,5", {"2", true, "2"}, {"2", true, "2"}},
    {"Tarvoss", "txtMean1", "decimal", "TxtMeanDiff", Road::Pasted, "0.2,5", {"2", true, "2"}, {"2", true, "2"}},
    // Its key filter refuses a typed space in silence, as any character
    // that cannot be part of the number; a paste loses the spaces between
    // the digits.
    {"Tarvoss", "txtMean1", "decimal", "TxtMeanDiff", Road::Typed, "1" SP "234,5",
     {"12345", true, "12345"}, {"1234.5", false, "1234.5"}},
    {"Tarvoss", "txtMean1", "decimal", "TxtMeanDiff", Road::Typed, "1" NBSP "234,5",
     {"12345", true, "12345"}, {"1234.5", false, "1234.5"}},
    {"Tarvoss", "txtMean1", "decimal", "TxtMeanDiff", Road::Typed, "1" NNBSP "234,5",
     {"12345", true, "12345"}, {"1234.5", false, "1234.5"}},
    {"Tarvoss", "txtMean1", "decimal", "TxtMeanDiff", Road::Pasted, "1" SP "234,5",
     {"2", true, "2"}, {"1234.5", false, "1234.5"}},
    {"Tarvoss", "txtMean1", "decimal", "TxtMeanDiff", Road::Pasted, "1" NBSP "234,5",
     {"2", true, "2"}, {"1234.5", false, "1234.5"}},
    {"Tarvoss", "txtMean1", "decimal", "TxtMeanDiff", Road::Pasted, "-1" NNBSP "234" NNBSP "567,5",
     {"2", true, "2"}, {"-1234567.5", false, "-1234567.5"}},

    // A whole-number box (a group size): df = N1 + 20 - 2. A decimal point
    // is refused, typed in silence as the key filter refuses it, pasted
    // aloud; a comma aloud either way.
    {"Tarvoss", "TxtN1", "whole number", "txtDF", Road::Typed, "1.234,5",
     {"12345", true, "12363"}, {"12345", true, "12363"}},
    {"Tarvoss", "TxtN1", "whole number", "txtDF", Road::Typed, "0.2,5", {"025", true, "43"}, {"025", true, "43"}},
    {"Tarvoss", "TxtN1", "whole number", "txtDF", Road::Typed, "1,234.5",
     {"12345", true, "12363"}, {"12345", true, "12363"}},
    {"Tarvoss", "TxtN1", "whole number", "txtDF", Road::Typed, "1" NNBSP "234,5",
     {"12345", true, "12363"}, {"12345", true, "12363"}},
    {"Tarvoss", "TxtN1", "whole number", "txtDF", Road::Pasted, "1.234,5", {"20", true, "38"}, {"20", true, "38"}},
    {"Tarvoss", "TxtN1", "whole number", "txtDF", Road::Pasted, "0.2,5", {"20", true, "38"}, {"20", true, "38"}},
    {"Tarvoss", "TxtN1", "whole number", "txtDF", Road::Pasted, "1" NBSP "234,5",
     {"20", true, "38"}, {"20", true, "38"}},
    {"Tarvoss", "TxtN1", "whole number", "txtDF", Road::Pasted, "1.5", {"20", true, "38"}, {"20", true, "38"}},
    {"Tarvoss", "TxtN1", "whole number", "txtDF", Road::Pasted, "1.234", {"20", true, "38"}, {"20", true, "38"}},
    {"Tarvoss", "TxtN1", "whole number", "txtDF", Road::Pasted, "1" NNBSP "234",
     {"1234", false, "1252"}, {"1234", false, "1252"}},
    // The interval calculator's N: SE = 10 / sqrt(N).
    {"interval", "txtN", "whole number", "txtSE", Road::Pasted, "1.5", {"25", true, "2"}, {"25", true, "2"}},
    {"interval", "txtN", "whole number", "txtSE", Road::Pasted, "1.234", {"25", true, "2"}, {"25", true, "2"}},

    // A number box that takes any character: the interval calculator's
    // mean. A typed space stays and the number is read past it.
    {"interval", "txtMean", "any character", "txtMeanOutput", Road::Typed, "1.234,5",
     {"1.2345", true, "1.2345"}, {"1.2345", true, "1.2345"}},
    {"interval", "txtMean", "any character", "txtMeanOutput", Road::Typed, "0.2,5",
     {"0.25", true, "0.25"}, {"0.25", true, "0.25"}},
    {"interval", "txtMean", "any character", "txtMeanOutput", Road::Typed, "1,234.5",
     {"1234.5", true, "1234.5"}, {"1.2345", true, "1.2345"}},
    {"interval", "txtMean", "any character", "txtMeanOutput", Road::Pasted, "1.234,5",
     {"7", true, "7"}, {"7", true, "7"}},
    {"interval", "txtMean", "any character", "txtMeanOutput", Road::Pasted, "0.2,5", {"7", true, "7"}, {"7", true, "7"}},
    {"interval", "txtMean", "any character", "txtMeanOutput", Road::Typed, "1" SP "234,5",
     {"1" SP "2345", true, "12345"}, {"1" SP "234.5", false, "1234.5"}},
    {"interval", "txtMean", "any character", "txtMeanOutput", Road::Typed, "1" NBSP "234,5",
     {"1" NBSP "2345", true, "12345"}, {"1" NBSP "234.5", false, "1234.5"}},
    {"interval", "txtMean", "any character", "txtMeanOutput", Road::Typed, "1" NNBSP "234,5",
     {"1" NNBSP "2345", true, "12345"}, {"1" NNBSP "234.5", false, "1234.5"}},
    {"interval", "txtMean", "any character", "txtMeanOutput", Road::Pasted, "1" SP "234,5",
     {"7", true, "7"}, {"1234.5", false, "1234.5"}},
    {"interval", "txtMean", "any character", "txtMeanOutput", Road::Pasted, "1" NBSP "234,5",
     {"7", true, "7"}, {"1234.5", false, "1234.5"}},
    {"interval", "txtMean", "any character", "txtMeanOutput", Road::Pasted, "1" NNBSP "234,5",
     {"7", true, "7"}, {"1234.5", false, "1234.5"}},
    // The f² window's R², "0 ,5" with the spaces of both kinds. Where the
    // comma is refused the box reads 5, and the window says R² is above 1.
    {"f2", "txtR2", "any character", "txtf2", Road::Typed, "0" NBSP ",5",
     {"0" NBSP "5", true, ""}, {"0" NBSP ".5", false, "1"}},
    {"f2", "txtR2", "any character", "txtf2", Road::Typed, "0" NNBSP ",5",
     {"0" NNBSP "5", true, ""}, {"0" NNBSP ".5", false, "1"}},
    {"f2", "txtR2", "any character", "txtf2", Road::Pasted, "0" NNBSP ",5", {"0.2", true, "0.25"}, {"0.5", false, "1"}},

    // A free-text box keeps everything as it comes.
    {"Tarvoss study", "TxtID", "free text", nullptr, Road::Typed, "1.234,5",
     {"1.234,5", false, ""}, {"1.234,5", false, ""}},
    {"Tarvoss study", "TxtID", "free text", nullptr, Road::Pasted, "1" NBSP "234,5",
     {"1" NBSP "234,5", false, ""}, {"1" NBSP "234,5", false, ""}},
};

} // namespace

TEST(TypedNumbers, EachBoxShowsTheNumberItComputesAndRefusesAloud)
{
    for (const char* locale : Locales) {
        const testkit::SessionLocale session(locale);
        for (const Row& r : rows) {
            const Outcome& want = commaLocale(locale) ? r.comma : r.point;
            SCOPED_TRACE(std::string(locale) + " " + r.kind + " " + r.box + (r.road == Road::Typed ? " typed " : " pasted ") +
                         "\"" + r.input + "\"");
            const Scene& s = scenes().at(r.scene);
            std::unique_ptr<QWidget> w(s.make());
            w->show();
            QApplication::setActiveWindow(w.get());
            testkit::settle();
            for (const auto& [name, value] : s.filled)
                testkit::find<QLineEdit>(w.get(), QString::fromStdString(name))->setText(QString::fromLatin1(value));
            auto* box = testkit::find<QLineEdit>(w.get(), QString::fromLatin1(r.box));
            ASSERT_NE(box, nullptr);

            testkit::MsgBoxScript entry;
            if (r.road == Road::Typed)
                typeKeys(box, QString::fromUtf8(r.input));
            else
                pasteKeys(box, QString::fromUtf8(r.input));
            testkit::settle();
            EXPECT_EQ(box->text(), QString::fromUtf8(want.text));
            EXPECT_EQ(entry.count(), want.told ? 1 : 0) << entry.texts().join(QStringLiteral(" | ")).toStdString();
            // A refused paste names the box.
            if (want.told && r.road == Road::Pasted && entry.count() > 0) {
                EXPECT_TRUE(entry.texts().first().contains(QLatin1Char('"') + frame::boxCaption(box) + QLatin1Char('"')))
                    << entry.texts().first().toStdString();
            }
            if (!s.command)
                continue;

            testkit::MsgBoxScript computing;
            testkit::click(testkit::find(w.get(), QString::fromLatin1(s.command)));
            testkit::settle();
            const QString result = QString::fromLatin1(want.result);
            EXPECT_EQ(testkit::text(w.get(), QString::fromLatin1(r.resultBox)), result);
            // The command says why where it computes nothing, and only there.
            EXPECT_EQ(computing.count(), result.isEmpty() ? 1 : 0)
                << computing.texts().join(QStringLiteral(" | ")).toStdString();
        }
    }
}
