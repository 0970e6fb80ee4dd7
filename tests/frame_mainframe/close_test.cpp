// Changed flags, clearing, the closing question and its answers, the window
// position in the settings store, and the unloading of the other windows.
#include "FrameTestSupport.h"

#include "outcometable/frmMain.h"
#include "personchange/frmMain.h"
#include "platform/TestAccess.h"
#include "testkit/QtTestKit.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>

using namespace frametest;
using platform::MsgResult;

class ChangedFlags : public FrameTest {};

// Each case changes one control and then reads the flags three times in a fixed order. A plain
// read must see the change. A resetting read must see it too and clear it. A final plain read must
// find nothing. Because the reset ends each pass, the next case starts with every flag cleared. So
// a change that failed to set a flag cannot be hidden by a flag left over from the case before it.
TEST_F(ChangedFlags, EveryChangeOfContentCountsTypedOrWritten)
{
    TestFrame w;
    EXPECT_FALSE(w.RecordChanged(false)) << "a freshly loaded window has no changes";

    // Each case pairs a label for SCOPED_TRACE with the change to apply to the shared window. The
    // cases run in table order on one window, so "text box emptied" clears the "12" typed into
    // txtA in the first case.
    struct Case {
        const char* what;
        std::function<void(TestFrame&)> change;
    } cases[] = {
        {"typed into a text box", [](TestFrame& f) { testkit::type(f.txtA, QStringLiteral("12")); }},
        {"result written by the program", [](TestFrame& f) { f.txtB->setText(QStringLiteral("0.5")); }},
        {"combo box item chosen", [](TestFrame& f) { f.Combo1->setCurrentIndex(0); }},
        {"combo box text typed", [](TestFrame& f) { testkit::retype(f.Combo1, QStringLiteral("80")); }},
        {"multi-line box", [](TestFrame& f) { f.txtNotes->setPlainText(QStringLiteral("note")); }},
        {"text box emptied", [](TestFrame& f) { f.txtA->clear(); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(w);
        EXPECT_TRUE(w.RecordChanged(false));
        EXPECT_TRUE(w.RecordChanged(true)) << "reading with reset still reports the change";
        EXPECT_FALSE(w.RecordChanged(false)) << "the reset cleared every flag";
    }

    // Option buttons and check boxes hold no data of the window's record.
    w.opOne->setChecked(true);
    // Both are set before a single check, so neither of them alone may set a flag.
    w.chkX->setChecked(true);
    EXPECT_FALSE(w.RecordChanged(false));
    // A combo box's own edit line is not a control of its own.
    EXPECT_FALSE(w.Combo1->lineEdit()->property("DataChanged").isValid());
    // isValid only tests whether the dynamic property exists, not its value. These two lines
    // therefore check which object carries the flag, not whether it is set.
    EXPECT_TRUE(w.Combo1->property("DataChanged").isValid());
}

// New, from the menu or the toolbar, empties the single-line and multi-line text boxes. It leaves
// combo box text and option buttons as they were, and it does not clear the flags.
TEST_F(ChangedFlags, NewEmptiesTextBoxesOnlyAndKeepsTheFlags)
{
    TestFrame w;
    w.txtA->setText(QStringLiteral("1"));
    w.txtB->setText(QStringLiteral("2"));
    w.txtNotes->setPlainText(QStringLiteral("3"));
    w.Combo1->setCurrentText(QStringLiteral("99%"));
    w.opOne->setChecked(true);
    // The resetting read discards the flags raised while the window was being filled, so only what
    // New does is measured.
    w.RecordChanged(true);

    for (const QString& how : {QStringLiteral("menu"), QStringLiteral("toolbar")}) {
        SCOPED_TRACE(how.toStdString());
        // Each pass refills txtA and clears the flags again. The toolbar pass therefore has
        // something to empty, and its change check cannot pass on the menu pass's flag.
        w.txtA->setText(QStringLiteral("1"));
        w.RecordChanged(true);
        if (how == QLatin1String("menu"))
            testkit::findAction(&w, QStringLiteral("mnuFileNew"))->trigger();
        else
            w.Toolbar1_ButtonClick(QStringLiteral("New"));
        EXPECT_EQ(w.txtA->text(), QString());
        EXPECT_EQ(w.txtB->text(), QString());
        EXPECT_EQ(w.txtNotes->toPlainText(), QString());
        EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("99%")) << "combo boxes keep their text";
        EXPECT_TRUE(w.opOne->isChecked());
        EXPECT_TRUE(w.RecordChanged(false)) << "emptying is a change; a later close asks";
    }
}

TEST_F(ChangedFlags, MorvaneNewKeepsItsFirstControl)
{
    useProgram(QStringLiteral("Morvane"), QStringLiteral("Morvane5"));
    morvane::frmMain w;
    // The two boxes are added after construction and differ only in their object names. The result
    // shows New spares the box named txtClinStatus and empties the other one.
    auto* status = new QLineEdit(QStringLiteral("higher is better"), w.centralWidget());
    status->setObjectName(QStringLiteral("txtClinStatus"));
    auto* other = new QLineEdit(QStringLiteral("12"), w.centralWidget());
    other->setObjectName(QStringLiteral("TxtTime1Answer"));
    testkit::findAction(&w, QStringLiteral("mnuFileNew"))->trigger();
    EXPECT_EQ(status->text(), QStringLiteral("higher is better"));
    EXPECT_EQ(other->text(), QString());
}

class Closing : public FrameTest {};

TEST_F(Closing, WithoutChangesNoQuestionAndEverythingIsWritten)
{
    TestFrame w;
    w.show();
    w.AddToMRU(QStringLiteral("/data/a.tvq"));
    // The script has no answers queued, so a count of zero proves no question was shown.
    testkit::MsgBoxScript boxes;
    EXPECT_TRUE(w.close());
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(w.saves, 0);
    EXPECT_EQ(setting(QStringLiteral("MRUFiles"), QStringLiteral("0")), QStringLiteral("/data/a.tvq"));
    for (const char* k : {"MainLeft", "MainTop", "MainWidth", "MainHeight"})
        EXPECT_NE(setting(QStringLiteral("Settings"), QString::fromLatin1(k)), QStringLiteral("<none>")) << k;
}

// Each case gives one answer to the question and the return value of the save. The last case
// traces to: Yes calls the save once, the save returns false, the close is refused, the flags stay
// set and nothing is written to the store.
TEST_F(Closing, EachAnswerOfTheQuestion)
{
    struct Case {
        const char* what;
        MsgResult answer;
        bool saveResult;
        bool closes;
        int saves;
        bool changedAfter;
    } cases[] = {
        {"Cancel keeps the window and writes nothing", MsgResult::Cancel, true, false, 0, true},
        {"No closes without saving", MsgResult::No, true, true, 0, true},
        {"Yes saves, then closes", MsgResult::Yes, true, true, 1, false},
        {"Yes with a cancelled Save As keeps the window and the data", MsgResult::Yes, false, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useProgram(QStringLiteral("Tarvoss"), QStringLiteral("Tarvoss5"));
        TestFrame w;
        w.show();
        w.AddToMRU(QStringLiteral("/data/a.tvq"));
        // Typing sets txtA's flag, so the close has a change to ask about.
        testkit::type(w.txtA, QStringLiteral("3.5"));
        // A false return from the window's save stands for a Save As the user cancelled.
        w.saveResult = c.saveResult;
        testkit::MsgBoxScript boxes{c.answer};
        // close returns false when the window ignored its close event, which happens in both
        // Cancel and failed-save cases.
        const bool closed = w.close();
        EXPECT_EQ(closed, c.closes);
        EXPECT_EQ(w.isVisible(), !c.closes);
        ASSERT_EQ(boxes.count(), 1);
        const auto& q = boxes.shown().front();
        EXPECT_EQ(q.text, QStringLiteral("Data appears to have changed, do you wish to save these changes?"));
        EXPECT_EQ(q.buttons, platform::MsgButtons::YesNoCancel);
        EXPECT_EQ(q.icon, platform::MsgIcon::Question);
        EXPECT_TRUE(q.title.isEmpty() || q.title == QStringLiteral("Tarvoss"));
        EXPECT_EQ(w.saves, c.saves);
        // Only a successful save clears the flags. Answering No closes the window but leaves them
        // set.
        EXPECT_EQ(w.RecordChanged(false), c.changedAfter);
        EXPECT_EQ(w.txtA->text(), QStringLiteral("3.5"));
        // The recent list and the position are written only when the close goes through. A refused
        // close writes neither.
        const QString stored = c.closes ? QStringLiteral("/data/a.tvq") : QStringLiteral("<none>");
        EXPECT_EQ(setting(QStringLiteral("MRUFiles"), QStringLiteral("0")), stored);
        EXPECT_EQ(setting(QStringLiteral("Settings"), QStringLiteral("MainLeft")) != QStringLiteral("<none>"),
                  c.closes);
        // A second close shows a refused close leaves the window usable. The new script answers
        // No, so it closes without saving.
        if (!c.closes) {
            // The window still works: a second close with No ends it.
            testkit::MsgBoxScript again{MsgResult::No};
            EXPECT_TRUE(w.close());
        }
    }
}

TEST_F(Closing, ExitCommandsAndQuellinAndMorvaneAskTheSameQuestion)
{
    {
        TestFrame w;
        w.show();
        w.txtB->setText(QStringLiteral("result"));
        // One answer is queued for each of the two exit attempts. push adds a third answer for the
        // last attempt.
        testkit::MsgBoxScript boxes{MsgResult::Cancel, MsgResult::Cancel};
        testkit::findAction(&w, QStringLiteral("mnuFileExit"))->trigger();
        EXPECT_TRUE(w.isVisible());
        w.cmdExit_Click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(boxes.count(), 2);
        boxes.push(MsgResult::No);
        w.cmdExit_Click();
        EXPECT_FALSE(w.isVisible());
    }
    for (const QString& program : {QStringLiteral("Quellin"), QStringLiteral("Morvane")}) {
        SCOPED_TRACE(program.toStdString());
        useProgram(program, program + QStringLiteral("5"));
        // Holding both programs' windows through the base type runs them through the same steps.
        std::unique_ptr<frame::MainFrame> w;
        if (program == QLatin1String("Quellin"))
            w = std::make_unique<quellin::frmMain>();
        else
            w = std::make_unique<morvane::frmMain>();
        auto* box = new QLineEdit(w->centralWidget());
        w->show();
        // A box added after loading has no flag; a box present at loading has.
        box->setText(QStringLiteral("x"));
        // The box is created before show but after construction, so it gets no flag. The queued No
        // is never used, and no question is asked.
        testkit::MsgBoxScript boxes{MsgResult::No};
        EXPECT_TRUE(w->close());
        EXPECT_EQ(boxes.count(), 0);
    }
}

TEST_F(Closing, MinimisedWritesTheRecentFilesButNotThePosition)
{
    // The value is stored beforehand so that finding it unchanged proves the minimised close did
    // not overwrite the left position.
    platform::saveSetting(QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("1500"));
    TestFrame w;
    w.show();
    w.AddToMRU(QStringLiteral("/data/b.tvq"));
    w.showMinimized();
    // settle lets the window system carry out the minimise before isMinimized is checked.
    testkit::settle();
    ASSERT_TRUE(w.isMinimized());
    EXPECT_TRUE(w.close());
    EXPECT_EQ(setting(QStringLiteral("MRUFiles"), QStringLiteral("0")), QStringLiteral("/data/b.tvq"));
    EXPECT_EQ(setting(QStringLiteral("Settings"), QStringLiteral("MainLeft")), QStringLiteral("1500"));
    EXPECT_EQ(setting(QStringLiteral("Settings"), QStringLiteral("MainWidth")), QStringLiteral("<none>"));
}

// Closing the main window closes the other top-level windows. The ownerless one with
// WA_DeleteOnClose is deleted, the owned dialog is hidden, and the never-shown widget still
// receives a Close event.
TEST_F(Closing, UnloadsEveryOtherWindow)
{
    TestFrame w;
    w.show();
    auto* modeless = new QWidget;   // a calculator shown without owner
    modeless->setAttribute(Qt::WA_DeleteOnClose);
    modeless->show();
    // The QPointer becomes null once the widget is deleted, so it can report the deletion after
    // the fact.
    QPointer<QWidget> watch(modeless);
    auto* owned = new QDialog(&w);  // a dialog owned by the main window
    owned->show();
    QWidget hidden;                 // loaded, not shown
    bool hiddenClosed = false;
    // Visibility cannot show whether a never-shown widget was closed, so this filter records the
    // Close event. It returns false so the event is still handled normally.
    struct Spy : QObject {
        bool* flag;
        explicit Spy(bool* f) : flag(f) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Close)
                *flag = true;
            return false;
        }
    } spy(&hiddenClosed);
    hidden.installEventFilter(&spy);

    EXPECT_TRUE(w.close());
    testkit::settle();
    // Deletion caused by WA_DeleteOnClose arrives as a posted DeferredDelete event. Delivering
    // these for all objects now lets the QPointer check see it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull()) << "the modeless window was closed and so deleted";
    EXPECT_FALSE(owned->isVisible());
    EXPECT_TRUE(hiddenClosed);
}

class Position : public FrameTest {};

TEST_F(Position, FirstStartDefaultsAndAWindowConstructedTwiceRestoresItsPosition)
{
    {
        TestFrame w;
        EXPECT_EQ(w.pos(), QPoint(67, 67)) << "1000 twips is 66.7 pixels";
        w.show();
        w.move(200, 150);
        testkit::settle();
        EXPECT_TRUE(w.close());
    }
    // Positions are stored in twips at 15 per pixel: 200 × 15 gives 3000 and 150 × 15 gives 2250.
    EXPECT_EQ(setting(QStringLiteral("Settings"), QStringLiteral("MainLeft")), QStringLiteral("3000"));
    EXPECT_EQ(setting(QStringLiteral("Settings"), QStringLiteral("MainTop")), QStringLiteral("2250"));
    {
        TestFrame w;
        EXPECT_EQ(w.pos(), QPoint(200, 150));
        const QSize designed(400, 300);
        EXPECT_EQ(w.size(), designed) << "width and height are written but never read";
    }
}

// A non-numeric left falls back to 1000 twips, which is 67 pixels. The top " 4500 " still parses
// despite its spaces, giving 4500 / 15 = 300 pixels.
TEST_F(Position, StoredPositionThatIsNotANumberFallsBackTo1000Twips)
{
    platform::saveSetting(QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("left"));
    platform::saveSetting(QStringLiteral("Settings"), QStringLiteral("MainTop"), QStringLiteral(" 4500 "));
    TestFrame w;
    EXPECT_EQ(w.pos(), QPoint(67, 300));
}

// 1500 and 3000 twips become 100 and 200 pixels. The stored width of 3000 has no effect, and the
// window keeps its designed size.
TEST_F(Position, MorvaneOpensAtItsDesignedSizeAtTheStoredPlace)
{
    useProgram(QStringLiteral("Morvane"), QStringLiteral("Morvane5"));
    platform::saveSetting(QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("1500"));
    platform::saveSetting(QStringLiteral("Settings"), QStringLiteral("MainTop"), QStringLiteral("3000"));
    platform::saveSetting(QStringLiteral("Settings"), QStringLiteral("MainWidth"), QStringLiteral("3000"));
    morvane::frmMain w;
    EXPECT_EQ(w.pos(), QPoint(100, 200));
    EXPECT_EQ(w.size(), QSize(824, 716));
}

// Only the exact strings op0 to op3 pick tabs 0 to 3. Other letter case, a bare digit, op4, an
// empty value or a missing key all give tab 0. With no fixture, the test sets the program
// information itself and puts the Tarvoss values back when it ends.
TEST(MorvaneStartTab, OnlyTheExactOptionNamesChooseATab)
{
    platform::setAppInfo({QStringLiteral("Morvane"), QStringLiteral("Morvane5"), 5, 0, 0});
    struct Row {
        const char* stored;
        int tab;
    } rows[] = {{"op0", 0}, {"op1", 1}, {"op2", 2}, {"op3", 3}, {"OP2", 0}, {"2", 0}, {"op4", 0}, {"", 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stored);
        platform::saveSetting(QStringLiteral("Settings"), QStringLiteral("Tab"), QString::fromLatin1(r.stored));
        EXPECT_EQ(morvane::startTab(), r.tab);
    }
    platform::deleteSetting(QStringLiteral("Settings"), QStringLiteral("Tab"));
    EXPECT_EQ(morvane::startTab(), 0);
    platform::setAppInfo({QStringLiteral("Tarvoss"), QStringLiteral("Tarvoss5"), 5, 0, 0});
}

TEST_F(Closing, AWindowThatNeverRanItsLoadingStepsClosesQuietly)
{
    // The false argument builds the window without its loading steps. It therefore has no flags,
    // and its close writes no recent list.
    TestFrame w(false);
    w.show();
    w.txtA->setText(QStringLiteral("x"));   // no flags before loading
    testkit::MsgBoxScript boxes;
    EXPECT_TRUE(w.close());
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(setting(QStringLiteral("MRUFiles"), QStringLiteral("0")), QStringLiteral("<none>"));
}
