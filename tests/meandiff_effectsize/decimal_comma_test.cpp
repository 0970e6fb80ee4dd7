// A comma typed, pasted or dropped into a number box, in a session whose
// numbers are written with a decimal point and in one whose numbers are
// written with a decimal comma: it is the decimal point there, or refused
// where a person sees it, and never a number ten times larger.
#include "WindowHarness.h"

#include "frame/KeyFilters.h"
#include "shell/TextBox.h"
#include "testkit/SessionLocale.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QTest>

namespace effsize_test {
namespace {

using frame::KeyFilter;


const char* const Locales[] = {"C", "de_DE", "fr_FR"};

bool commaLocale(const char* name) { return std::string(name) != "C"; }

const char* kindName(KeyFilter k)
{
    switch (k) {
    case KeyFilter::Signed: return "signed";
    case KeyFilter::Unsigned: return "unsigned";
    case KeyFilter::Digits: return "digits";
    case KeyFilter::NoQuote: return "free text";
    case KeyFilter::AnyNumber: return "any number";
    }
    return "";
}

// A window with one filtered box and a caption beside it.
struct FilteredBox {
    explicit FilteredBox(KeyFilter kind)
    {
        auto* caption = new QLabel(QStringLiteral("Exp Group SD:"), &window);
        caption->setGeometry(8, 10, 100, 20);
        box = shell::newLineBox(&window);
        box->setGeometry(112, 8, 120, 24);
        frame::installKeyFilter(box, kind);
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus();
    }
    // Types the keys one by one; "," on the keypad where asked.
    void type(const QString& keys, bool keypad)
    {
        for (QChar c : keys) {
            const Qt::KeyboardModifiers mods = keypad && !c.isDigit() ? Qt::KeypadModifier : Qt::NoModifier;
            const int key = c == QLatin1Char(',')   ? int(Qt::Key_Comma)
                            : c == QLatin1Char('.') ? int(Qt::Key_Period)
                                                    : int(c.unicode());
            QKeyEvent press(QEvent::KeyPress, key, mods, QString(c));
            QApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, key, mods, QString(c));
            QApplication::sendEvent(box, &release);
        }
        testkit::settle();
    }
    QWidget window;
    QLineEdit* box = nullptr;
};

TEST(DecimalComma, TypedCommaIsTheDecimalPointOrRefusedAloud)
{
    struct Case {
        KeyFilter kind;
        const char* keys;
        bool keypad;
        const char* inPointLocale;   // the box's text where numbers have a point
        bool toldThere;
        const char* inCommaLocale;   // and where they have a comma
        bool toldHere;
    };
    const Case cases[] = {
        {KeyFilter::Unsigned, "2,5", false, "25", true, "2.5", false},
        {KeyFilter::Signed, "-12,75", false, "-1275", true, "-12.75", false},
        // Once per number: a comma where the box holds its decimal point
        // already cannot be one, and is refused aloud.
        {KeyFilter::Unsigned, "1,2,3", false, "123", true, "1.23", true},
        {KeyFilter::Signed, "1.5,2", false, "1.52", true, "1.52", true},
        // The keypad's decimal key is the decimal point in every session.
        {KeyFilter::Unsigned, "2,5", true, "2.5", false, "2.5", false},
        {KeyFilter::Signed, "-0,5,1", true, "-0.51", false, "-0.51", false},
        // A whole-number box takes no decimal point: a comma is refused
        // aloud, the keypad's key as "." is.
        {KeyFilter::Digits, "2,5", false, "25", true, "25", true},
        {KeyFilter::Digits, "2,5", true, "25", false, "25", false},
        // A free-text box keeps the comma; a number box that takes any
        // character takes every other as typed.
        {KeyFilter::NoQuote, "a,b", false, "a,b", false, "a,b", false},
        {KeyFilter::AnyNumber, "0,25", false, "025", true, "0.25", false},
        {KeyFilter::AnyNumber, "1.5,2x", false, "1.52x", true, "1.52x", true},
        {KeyFilter::AnyNumber, "-2,5", true, "-2.5", false, "-2.5", false},
    };
    for (const char* locale : Locales) {
        const testkit::SessionLocale session(locale);
        EXPECT_EQ(frame::commaIsDecimalSeparator(), commaLocale(locale)) << locale;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(locale) + " " + kindName(c.kind) + " \"" + c.keys + "\"" +
                         (c.keypad ? " on the keypad" : ""));
            testkit::MsgBoxScript msgs;
            FilteredBox f(c.kind);
            f.type(QString::fromLatin1(c.keys), c.keypad);
            const bool here = commaLocale(locale);
            EXPECT_EQ(f.box->text(), QString::fromLatin1(here ? c.inCommaLocale : c.inPointLocale));
            const bool told = here ? c.toldHere : c.toldThere;
            // However many commas, one message once the keys are over.
            ASSERT_EQ(msgs.count(), told ? 1 : 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
            if (told) {
                EXPECT_EQ(msgs.texts().first(), frame::typedCommaMessage(c.kind));
            }
        }
    }
    EXPECT_TRUE(frame::typedCommaMessage(KeyFilter::Unsigned).contains(QStringLiteral("point (.)")));
}

// Every road a paste takes into a box: the Edit command's insert, the keys'
// paste, the middle button's selection and a drop.
enum class Road { Insert, Keys, Drop };

void bringIn(QLineEdit* box, const QString& text, Road road)
{
    switch (road) {
    case Road::Insert: shell::insertWhole(box, text); break;
    case Road::Keys: {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    }
    case Road::Drop: {
        QMimeData data;
        data.setText(text);
        const QPoint at(box->width() - 4, box->height() / 2);
        // The drag comes over the box, then lets go.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
        break;
    }
    }
    testkit::settle();
}

TEST(DecimalComma, PastedCommaIsTheDecimalPointOrRefusedNamingTheBox)
{
    struct Case {
        KeyFilter kind;
        const char* before;
        const char* pasted;
        const char* inPointLocale;   // the box's text afterwards, "" = refused
        const char* inCommaLocale;
    };
    const Case cases[] = {
        {KeyFilter::Unsigned, "", "2,5", "", "2.5"},
        {KeyFilter::Signed, "", "-1234,5", "", "-1234.5"},
        {KeyFilter::Unsigned, "", "2.5", "2.5", "2.5"},
        // One decimal point in the number, with what the box holds.
        {KeyFilter::Unsigned, "1.", ",5", "1.", "1."},
        {KeyFilter::Unsigned, "", "1.234,5", "", ""},
        {KeyFilter::Unsigned, "", "1,2,3", "", ""},
        {KeyFilter::Digits, "", "2,5", "", ""},
        {KeyFilter::Digits, "", "1,000", "", ""},
        {KeyFilter::NoQuote, "", "Smith, J", "Smith, J", "Smith, J"},
        {KeyFilter::AnyNumber, "", "0,25", "", "0.25"},
        // A whole-number box takes no decimal point, pasted or typed.
        {KeyFilter::Digits, "", "1.5", "", ""},
        {KeyFilter::Digits, "", "1.234", "", ""},
        {KeyFilter::Digits, "3", ".5", "3", "3"},
        // The spaces grouping the digits go, as a typed space does; those
        // around the number or between words stay.
        {KeyFilter::Digits, "", "1\u00a0234", "1234", "1234"},
        {KeyFilter::Signed, "", "-1\u202f234,5", "", "-1234.5"},
        {KeyFilter::Unsigned, "", "1 234\u00a0567.5", "1234567.5", "1234567.5"},
        {KeyFilter::AnyNumber, "", "0 ,5", "", "0.5"},
        {KeyFilter::AnyNumber, "", "\u00a02 x", "\u00a02 x", "\u00a02 x"},
        {KeyFilter::NoQuote, "", "1\u00a0234,5", "1\u00a0234,5", "1\u00a0234,5"},
    };
    for (const char* locale : Locales) {
        const testkit::SessionLocale session(locale);
        for (const Road road : {Road::Insert, Road::Keys, Road::Drop}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(locale) + " " + kindName(c.kind) + " \"" + c.before + "\" + \"" + c.pasted +
                             "\" road " + std::to_string(int(road)));
                testkit::MsgBoxScript msgs;
                FilteredBox f(c.kind);
                f.box->setText(QString::fromLatin1(c.before));
                f.box->end(false);
                const QString pasted = QString::fromUtf8(c.pasted);
                bringIn(f.box, pasted, road);
                const QString after = QString::fromUtf8(commaLocale(locale) ? c.inCommaLocale : c.inPointLocale);
                // What the box held is left as it was only where the paste
                // was refused.
                const bool refused = after == QString::fromLatin1(c.before) && c.kind != KeyFilter::NoQuote;
                EXPECT_EQ(f.box->text(), after);
                ASSERT_EQ(msgs.count(), refused ? 1 : 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
                if (refused) {
                    EXPECT_EQ(msgs.texts().first(),
                              pasted.contains(QLatin1Char(','))
                                  ? frame::pastedCommaMessage(QStringLiteral("Exp Group SD"), c.kind)
                                  : frame::pastedPointMessage(QStringLiteral("Exp Group SD")));
                    EXPECT_TRUE(msgs.texts().first().contains(QStringLiteral("\"Exp Group SD\"")));
                }
            }
        }
    }
}

class DecimalCommaWindowTest : public MainWindowTest {
protected:
    // Group 1 has SD 2.5 typed or pasted as "2,5"; both groups then give
    // d = (10 - 5) / 2.5 = 2.
    void otherGroups()
    {
        enter(QStringLiteral("txtMean1"), QStringLiteral("10"));
        enter(QStringLiteral("txtMean2"), QStringLiteral("5"));
        enter(QStringLiteral("txtSD2"), QStringLiteral("2.5"));
        enter(QStringLiteral("TxtN1"), QStringLiteral("20"));
        enter(QStringLiteral("TxtN2"), QStringLiteral("20"));
    }
    void pasteInto(QLineEdit* b, const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        b->setFocus(Qt::TabFocusReason);   // selects the box's text
        testkit::findAction(w.get(), QStringLiteral("mnuEditPaste"))->trigger();
        testkit::settle();
    }
};

TEST_F(DecimalCommaWindowTest, TypedAndPastedCommaInTheMainWindow)
{
    for (const char* locale : Locales) {
        SCOPED_TRACE(locale);
        const testkit::SessionLocale session(locale);
        const bool here = commaLocale(locale);
        otherGroups();
        QLineEdit* sd1 = box(QStringLiteral("txtSD1"));
        {
            testkit::MsgBoxScript msgs;
            testkit::retype(sd1, QStringLiteral("2,5"));
            testkit::settle();
            EXPECT_EQ(sd1->text(), here ? QStringLiteral("2.5") : QStringLiteral("25"));
            EXPECT_EQ(msgs.count(), here ? 0 : 1);
        }
        if (here) {
            testkit::MsgBoxScript msgs;
            doIt();
            EXPECT_EQ(msgs.count(), 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(text(QStringLiteral("TxtTarvoss")), QStringLiteral("2"));
            EXPECT_EQ(text(QStringLiteral("TxtUsedSD")), QStringLiteral("2.5"));
        }

        // The paste of the Edit menu in place of the box's text.
        sd1->setText(QStringLiteral("7"));
        testkit::MsgBoxScript msgs;
        pasteInto(sd1, QStringLiteral("2,5"));
        EXPECT_EQ(sd1->text(), here ? QStringLiteral("2.5") : QStringLiteral("7"));
        ASSERT_EQ(msgs.count(), here ? 0 : 1);
        if (!here) {
            EXPECT_TRUE(msgs.texts().first().contains(QStringLiteral("\"Exp Group SD\"")))
                << msgs.texts().first().toStdString();
        }
        msgs.clear();
        doIt();
        for (const QString& m : msgs.texts())
            EXPECT_FALSE(m.contains(QStringLiteral("Type mismatch"))) << m.toStdString();
        if (here) {
            EXPECT_EQ(text(QStringLiteral("TxtTarvoss")), QStringLiteral("2"));
        }
    }
}

// The boxes of the confidence level take the decimal comma too; what is
// stored and reported is written with a point.
TEST_F(DecimalCommaWindowTest, TheLevelBoxTakesTheCommaAsItsPoint)
{
    const testkit::SessionLocale session("de_DE");
    QComboBox* level = combo(QStringLiteral("Combo2"));
    testkit::retype(level, QStringLiteral("97,5"));
    EXPECT_EQ(level->currentText(), QStringLiteral("97.5"));
}

// The session's own locale, as the program starts in it, decides (a run of
// this test under LC_ALL=de_DE.UTF-8 or fr_FR.UTF-8 takes the comma; under
// C.UTF-8, not).
TEST(DecimalComma, TheSessionsLocaleDecides)
{
    const QByteArray all = qgetenv("LC_ALL");
    if (all.isEmpty())
        GTEST_SKIP() << "LC_ALL is not set";
    EXPECT_EQ(frame::commaIsDecimalSeparator(), all.startsWith("de_DE") || all.startsWith("fr_FR"));
}

} // namespace
} // namespace effsize_test
