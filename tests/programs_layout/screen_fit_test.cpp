// On a 1366 x 768 screen with a 40 px panel every window can be used: the
// windows designed taller than the screen open scaled down to it, through the
// proportional layout, and the others keep their designed size; every window
// opens with its whole frame, title bar included, inside the screen's free
// area.
#include "calculators/frmChiSq.h"
#include "calculators/frmConf.h"
#include "calculators/frmCriticalTable.h"
#include "calculators/frmWithinES.h"
#include "meandiff/frmMain.h"
#include "metadb/frmMetData.h"
#include "outcometable/frmMain.h"
#include "personchange/frmMain.h"
#include "platform/AppInfo.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Dialogs.h"
#include "shell/Resize.h"
#include "shell/ScreenFit.h"
#include "testkit/QtTestKit.h"

#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QPrinter>
#include <QTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QScreen>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

const QRect kSmallScreen(0, 0, 1366, 728);
const QRect kLargeScreen(0, 0, 1600, 960);
// 1366 x 768 with a 40 px panel at the top.
const QRect kBelowPanel(0, 40, 1366, 728);
// 2560 x 1600 at twice the scale, a 40 px panel at the bottom.
const QRect kDoubleScale(0, 0, 1280, 780);
// 1366 x 768 at twice the scale, a 40 px panel at the top.
const QRect kTinyScreen(0, 20, 683, 364);

class ScreenFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell::installScreenFit();
        platform::setAppInfo({QStringLiteral("Tarvoss"), QStringLiteral("Tarvoss5"), 5, 0, 0});
    }
    void TearDown() override { platform::setScreenAreaHandler({}); }
    void screen(QRect area)
    {
        platform::setScreenAreaHandler([area](const QWidget*) { return area; });
    }
};

// The window's outer size with the frame the fitting allows for.
QRect outer(QWidget* w)
{
    const QSize frame(8, 38);
    return QRect(w->frameGeometry().topLeft(), w->size() + frame);
}

struct Tall {
    const char* name;
    QSize designed;
    std::function<QWidget*()> make;
};

} // namespace

// A window that does not fit is scaled by one factor in both directions,
// the smaller of the two shares, but not below its smallest readable size.
TEST_F(ScreenFit, FittedSizeScalesBothDirectionsByOneFactor)
{
    const QSize frame(8, 38);
    const struct {
        QSize designed;
        QRect area;
        int percent;
        QSize fitted;
    } cases[] = {
        {{814, 794}, kSmallScreen, 86, {700, 683}},                 // the height decides
        {{1072, 732}, QRect(0, 0, 1024, 728), 94, {1008, 688}},     // the width decides
        {{600, 400}, kSmallScreen, 100, {600, 400}},                // fits: the design
        {{600, 400}, QRect(), 100, {600, 400}},                     // no screen known
        {{814, 794}, kTinyScreen, 70, {570, 556}},                  // the smallest readable size
        {{500, 1000}, QRect(0, 0, 2000, 738), 70, {350, 700}},      // tall and narrow
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.designed.width()) + "x" + std::to_string(c.designed.height()));
        EXPECT_EQ(shell::fittedPercent(c.designed, frame, c.area), c.percent);
        const QSize f = shell::fittedSize(c.designed, frame, c.area);
        EXPECT_EQ(f, c.fitted);
        // Both sides at the same whole percent of the design, as the layout
        // reads it.
        EXPECT_EQ(shell::Resize::LayoutPercent(f.width() * 15, c.designed.width() * 15), c.percent);
        EXPECT_EQ(shell::Resize::LayoutPercent(f.height() * 15, c.designed.height() * 15), c.percent);
    }
}

TEST_F(ScreenFit, TallWindowsOpenWithinTheScreenAndComeBackWhenItIsLarger)
{
    testkit::MsgBoxScript msgs;
    const Tall windows[] = {
        {"frmWithinES", {814, 794}, [] { return new calculators::frmWithinES; }},
        {"Quellin", {1072, 732}, [] { return new quellin::frmMain; }},
        {"Morvane", {824, 716}, [] { return new morvane::frmMain; }},
    };
    for (const Tall& t : windows) {
        SCOPED_TRACE(t.name);
        screen(kSmallScreen);
        shell::Resize::ForgetRecords();
        std::unique_ptr<QWidget> w(t.make());
        const QSize designed = w->size();
        EXPECT_GT(designed.height() + 38, kSmallScreen.height());
        w->show();
        testkit::settle();
        EXPECT_TRUE(kSmallScreen.contains(outer(w.get()))) << w->width() << "x" << w->height();
        // Its lowest button is on the screen too.
        int lowest = 0;
        for (auto* b : w->findChildren<QPushButton*>())
            if (b->isVisibleTo(w.get()) && b->x() > -1000)
                lowest = std::max(lowest, b->mapTo(w.get(), QPoint(0, b->height())).y());
        EXPECT_LE(lowest, w->height());
        w->close();
        // Opened again on a large screen: the design.
        screen(kLargeScreen);
        std::unique_ptr<QWidget> again(t.make());
        again->show();
        testkit::settle();
        EXPECT_EQ(again->size(), designed);
        again->close();
    }
}

TEST_F(ScreenFit, TheStudyDatabaseWindowFitsAndAWindowThatFitsKeepsItsSize)
{
    screen(kSmallScreen);
    testkit::MsgBoxScript msgs;
    QPointer<metadb::frmMetData> w = metadb::showMetData();
    testkit::settle();
    EXPECT_TRUE(kSmallScreen.contains(outer(w))) << w->width() << "x" << w->height();
    w->close();
    testkit::settle();

    calculators::frmConf conf;
    const QSize designed = conf.size();
    conf.show();
    testkit::settle();
    EXPECT_EQ(conf.size(), designed);
}

TEST_F(ScreenFit, EveryMainWindowFitsTheSmallScreen)
{
    screen(kSmallScreen);
    testkit::MsgBoxScript msgs;
    std::unique_ptr<QWidget> w(new tarvoss::frmMain);
    w->show();
    testkit::settle();
    EXPECT_TRUE(kSmallScreen.contains(outer(w.get())));
}

TEST_F(ScreenFit, AFrameIsMovedTheLeastIntoTheArea)
{
    const QRect area = kBelowPanel;
    const struct {
        QRect frame;
        QPoint at;
    } cases[] = {
        {{67, 67, 798, 700}, {67, 67}},        // inside: stays
        {{67, 67, 798, 704}, {67, 64}},        // 3 px over the bottom: up by 3
        {{67, 0, 1080, 728}, {67, 40}},        // under the panel: down to it
        {{900, 100, 600, 300}, {766, 100}},    // over the right edge
        {{-30, 300, 600, 300}, {0, 300}},      // over the left edge
        {{100, 100, 1500, 900}, {0, 40}},      // larger than the area: its top-left corner
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::placedFrame(c.frame, area), c.at) << c.frame.x() << "," << c.frame.y();
    EXPECT_EQ(shell::placedFrame({5, -9, 10, 10}, QRect()), QPoint(5, -9));
}

// The desktop's frame in Qt's pixels, from its size in the screen's: each
// side in the whole pixels that hold it, never fewer, as Qt's own margins
// can be when it rounds each of them (openbox's 20-row title bar and 5-row
// handle at 150 % are 16.67 rows, which Qt gives as 13 + 3).
TEST_F(ScreenFit, TheFrameIsCountedAtItsSizeOnTheScreen)
{
    const struct {
        QSize native;
        qreal ratio;
        QSize qt;
    } cases[] = {
        {{2, 25}, 1.0, {2, 25}},
        {{2, 25}, 1.25, {2, 20}},
        {{2, 25}, 1.5, {2, 17}},    // 1.33 x 16.67
        {{2, 25}, 1.75, {2, 15}},   // 1.14 x 14.29
        {{2, 25}, 2.0, {1, 13}},    // 1 x 12.5
        {{10, 40}, 1.25, {8, 32}},  // whole pixels stay as they are
        {{0, 0}, 1.5, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::frameSizeFromNative(c.native, c.ratio), c.qt)
            << c.native.width() << "x" << c.native.height() << " at " << c.ratio;
}

// Every large window, scaled or not, on work areas below and above a panel
// and at twice the scale: its whole frame lies inside the area.
TEST_F(ScreenFit, EveryLargeWindowsFrameLiesInsideTheWorkArea)
{
    testkit::MsgBoxScript msgs;
    const Tall windows[] = {
        {"Tarvoss", {}, [] { return new tarvoss::frmMain; }},
        {"Quellin", {}, [] { return new quellin::frmMain; }},
        {"Morvane", {}, [] { return new morvane::frmMain; }},
        {"frmWithinES", {}, [] { return new calculators::frmWithinES; }},
        {"frmChiSq", {}, [] { return new calculators::frmChiSq; }},
        {"frmConf", {}, [] { return new calculators::frmConf; }},
    };
    for (const QRect& area : {kBelowPanel, kSmallScreen, kDoubleScale}) {
        for (const Tall& t : windows) {
            SCOPED_TRACE(std::string(t.name) + " on " + std::to_string(area.y()) + "+" +
                         std::to_string(area.height()));
            screen(area);
            shell::Resize::ForgetRecords();
            std::unique_ptr<QWidget> w(t.make());
            w->show();
            testkit::settle();
            EXPECT_TRUE(area.contains(outer(w.get())))
                << outer(w.get()).x() << "," << outer(w.get()).y() << " " << outer(w.get()).width() << "x"
                << outer(w.get()).height();
            w->close();
        }
    }
    // The study database window, opened where the program puts it.
    screen(kBelowPanel);
    shell::Resize::ForgetRecords();
    QPointer<metadb::frmMetData> db = metadb::showMetData();
    testkit::settle();
    EXPECT_TRUE(kBelowPanel.contains(outer(db))) << outer(db).y() << " " << outer(db).height();
    db->close();
    testkit::settle();
}

TEST_F(ScreenFit, AWindowWhoseFrameFitsKeepsItsPlace)
{
    testkit::MsgBoxScript msgs;
    screen(kLargeScreen);
    shell::Resize::ForgetRecords();
    // The main window at the place kept in the settings.
    platform::saveSetting(QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("1005"));
    platform::saveSetting(QStringLiteral("Settings"), QStringLiteral("MainTop"), QStringLiteral("1500"));
    std::unique_ptr<QWidget> w(new tarvoss::frmMain);
    w->show();
    testkit::settle();
    EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(67, 100));
    // A calculator in the middle of the area, frame and all.
    calculators::frmChiSq chi;
    chi.show();
    testkit::settle();
    const QRect frame = outer(&chi);
    EXPECT_LE(std::abs(frame.center().x() - kLargeScreen.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - kLargeScreen.center().y()), 1);
}

// A window scaled to fit the screen and then switched to another size of
// table puts the moved controls at their place at the scaled size, and keeps
// them there through the layout.
TEST_F(ScreenFit, ControlsMovedByAModeFollowTheScaledWindow)
{
    testkit::MsgBoxScript msgs;
    screen(kTinyScreen);
    shell::Resize::ForgetRecords();
    {
        calculators::frmChiSq chi;
        const QSize designed = chi.size();
        chi.show();
        testkit::settle();
        ASSERT_LT(chi.height(), designed.height());
        const QSize laidOut = shell::Resize::ClientArea(&chi)->size();
        const double h = double(laidOut.height()) / designed.height();
        const double wr = double(laidOut.width()) / designed.width();
        testkit::click(testkit::find<QWidget>(&chi, QStringLiteral("OpTwo")));
        // The totals row 1920 twips down, 600 below the second condition's
        // row (40 px at the design); the totals column 3120 twips in (208 px).
        auto* row2 = testkit::find<QWidget>(&chi, QStringLiteral("TxSame"));
        auto* total = testkit::find<QWidget>(&chi, QStringLiteral("txtGP1"));
        auto* totalColumn = testkit::find<QWidget>(&chi, QStringLiteral("txtCond1N"));
        EXPECT_NEAR(total->y() - row2->y(), 40 * h, 2);
        EXPECT_NEAR(totalColumn->x(), 208 * wr, 2);
    }
    screen(QRect(0, 20, 683, 200));
    {
        calculators::frmConf conf;
        const QSize designed = conf.size();
        conf.show();
        testkit::settle();
        ASSERT_LT(conf.height(), designed.height());
        const double h = double(shell::Resize::ClientArea(&conf)->height()) / designed.height();
        testkit::click(testkit::find<QWidget>(&conf, QStringLiteral("opOther")));
        // The level frame grows to 3195 twips (213 px at the design).
        auto* frame1 = testkit::find<QGroupBox>(&conf, QStringLiteral("Frame1"));
        EXPECT_NEAR(frame1->height(), 213 * h, 2);
        testkit::click(testkit::find<QWidget>(&conf, QStringLiteral("op95")));
        EXPECT_NEAR(frame1->height(), 125 * h, 2);
    }
}

// A window that would have to shrink below its smallest readable size keeps
// that size, as far as the screen allows, and its content scrolls: every
// control can still be reached, none is cut.
TEST_F(ScreenFit, BelowTheSmallestReadableSizeTheContentScrolls)
{
    testkit::MsgBoxScript msgs;
    const Tall windows[] = {
        {"Tarvoss", {}, [] { return new tarvoss::frmMain; }},
        {"frmWithinES", {}, [] { return new calculators::frmWithinES; }},
    };
    for (const Tall& t : windows) {
        SCOPED_TRACE(t.name);
        screen(kTinyScreen);
        shell::Resize::ForgetRecords();
        std::unique_ptr<QWidget> w(t.make());
        const QSize designed = shell::Resize::ClientArea(w.get())->size();
        w->show();
        testkit::settle();
        EXPECT_TRUE(kTinyScreen.contains(outer(w.get()))) << w->width() << "x" << w->height();
        QWidget* content = shell::Resize::ClientArea(w.get());
        auto* scroll = w->findChild<QScrollArea*>(QString::fromLatin1(shell::Resize::ScrollAreaName));
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(scroll->widget(), content);
        // Laid out at 70 % in both directions.
        EXPECT_EQ(content->size(), designed * 0.7) << content->width() << "x" << content->height();
        // The lowest button scrolled into view is whole in the window.
        QPushButton* lowest = nullptr;
        for (auto* b : content->findChildren<QPushButton*>())
            if (b->isVisibleTo(content) && (!lowest || b->mapTo(content, QPoint()).y() > lowest->mapTo(content, QPoint()).y()))
                lowest = b;
        ASSERT_NE(lowest, nullptr);
        scroll->ensureWidgetVisible(lowest, 0, 0);
        testkit::settle();
        const QRect seen(lowest->mapTo(w.get(), QPoint()), lowest->size());
        const QRect view(scroll->viewport()->mapTo(w.get(), QPoint()), scroll->viewport()->size());
        EXPECT_TRUE(view.contains(seen)) << lowest->objectName().toStdString() << " at " << seen.y() << "+"
                                         << seen.height() << " in " << view.y() << "+" << view.height();
        w->close();
    }
}

// A fitted window whose content scrolls, made smaller by hand than its
// content: the scroll bars the content then needs, in both directions, so
// that its right and bottom edges can be scrolled to.
TEST_F(ScreenFit, ANarrowedWindowScrollsBothWays)
{
    testkit::MsgBoxScript msgs;
    screen(kTinyScreen);
    shell::Resize::ForgetRecords();
    calculators::frmWithinES w;
    w.show();
    testkit::settle();
    auto* scroll = w.findChild<QScrollArea*>(QString::fromLatin1(shell::Resize::ScrollAreaName));
    ASSERT_NE(scroll, nullptr);
    const QSize content = scroll->widget()->size();
    const struct {
        const char* how;
        QSize size;
        bool across, down;
    } cases[] = {
        {"narrowed", {w.width() / 2, w.height()}, true, true},
        {"lowered", {content.width() + 40, w.height() / 2}, false, true},
        {"narrowed and lowered", {w.width() / 2, w.height() / 2}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        w.resize(c.size);
        testkit::settle();
        EXPECT_EQ(scroll->horizontalScrollBar()->isVisible(), c.across);
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), c.down);
        scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        testkit::settle();
        // The content's bottom right corner is in view.
        const QPoint corner = scroll->widget()->mapTo(scroll->viewport(), QPoint(content.width(), content.height()));
        EXPECT_LE(corner.x(), scroll->viewport()->width());
        EXPECT_LE(corner.y(), scroll->viewport()->height());
    }
}

// Message boxes and Qt's own dialogs open inside the area with every button
// whole in view (scrolled to where the content scrolls): a long message box
// that would wrap its text at a narrow width into a box taller than the
// area, and the file and print dialogs, larger than a small screen.
TEST_F(ScreenFit, MessageBoxesAndDialogsFitTheArea)
{
    QString longText;
    for (int i = 0; i < 12; ++i)
        longText += QStringLiteral("A sentence of an explanation that goes on for a while, as long explanations do. ");
    QString longerText;
    for (int i = 0; i < 8; ++i)
        longerText += longText + QStringLiteral("\n\n");
    const struct {
        const char* what;
        QRect area;
        std::function<void()> open;
    } cases[] = {
        {"long message box", kTinyScreen,
         [&] { platform::msgBox(longText, platform::MsgButtons::YesNoCancel, platform::MsgIcon::Information); }},
        {"message box longer than the area", kTinyScreen,
         [&] { platform::msgBox(longerText, platform::MsgButtons::OK, platform::MsgIcon::Critical); }},
        {"file dialog", QRect(0, 0, 400, 300),
         [] { platform::getOpenFileName(nullptr, QStringLiteral("Open"), QString(), QStringLiteral("All (*)")); }},
        {"print dialog", QRect(0, 0, 400, 300),
         [] {
             QPrinter printer;
             platform::execPrintDialog(printer);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        screen(c.area);
        bool seen = false;
        QTimer::singleShot(100, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m)
                return;
            seen = true;
            testkit::settle();
            EXPECT_TRUE(c.area.contains(outer(m))) << m->width() << "x" << m->height();
            auto* scroll = m->findChild<QScrollArea*>(QString::fromLatin1(shell::Resize::ScrollAreaName));
            for (QPushButton* b : m->findChildren<QPushButton*>()) {
                if (!b->isVisibleTo(m))
                    continue;
                QRect view = m->rect();
                if (scroll && scroll->widget()->isAncestorOf(b)) {
                    scroll->ensureWidgetVisible(b, 0, 0);
                    testkit::settle();
                    view = QRect(scroll->viewport()->mapTo(m, QPoint()), scroll->viewport()->size());
                }
                const QRect at(b->mapTo(m, QPoint()), b->size());
                EXPECT_TRUE(view.contains(at)) << b->text().toStdString() << " at " << at.x() << "," << at.y() << " "
                                               << at.width() << "x" << at.height() << " in " << view.x() << ","
                                               << view.y() << " " << view.width() << "x" << view.height();
            }
            qobject_cast<QDialog*>(m)->reject();
        });
        c.open();
        EXPECT_TRUE(seen);
    }
}

// A window scaled to fit is scaled as a whole, by one factor: a grid shows
// as many rows as its design, a tab's caption is set as the captions under
// it, and a table's columns keep their shares of its list, so that all of
// them show.
TEST_F(ScreenFit, AScaledWindowIsScaledAsAWhole)
{
    testkit::MsgBoxScript msgs;
    // 1024 x 768 at 125 %, less a panel.
    screen(QRect(0, 0, 819, 582));
    shell::Resize::ForgetRecords();
    {
        QTemporaryDir dir;
        QPointer<metadb::frmMetData> db = metadb::showMetData();
        testkit::settle();
        {
            testkit::FileDialogScript dialogs({dir.filePath(QStringLiteral("fit.met"))});
            testkit::find<QPushButton>(db, QStringLiteral("cmdNewDB"))->click();
        }
        testkit::settle();
        auto* grid = testkit::find<QTableView>(db, QStringLiteral("grdDataGrid"));
        const int percent = shell::Resize::PartPercent(db);
        ASSERT_LT(percent, 100);
        // As many rows as the design shows: their height scaled as the grid's.
        EXPECT_NEAR(grid->verticalHeader()->defaultSectionSize(), 18 * percent / 100.0, 1);
        EXPECT_LT(grid->font().pointSizeF(), 8);
        db->close();
        testkit::settle();
    }

    shell::Resize::ForgetRecords();
    platform::setAppInfo({QStringLiteral("Morvane"), QStringLiteral("Morvane5"), 5, 0, 0});
    {
        std::unique_ptr<QWidget> w(new morvane::frmMain);
        w->show();
        testkit::settle();
        ASSERT_LT(shell::Resize::PartPercent(w.get()), 100);
        auto* tabs = testkit::find<QTabWidget>(w.get(), QStringLiteral("SSTab1"));
        auto* under = testkit::find<QLabel>(w.get(), QStringLiteral("LblSEM"));
        EXPECT_EQ(tabs->tabBar()->font().pointSizeF(), under->font().pointSizeF());
        w->close();
    }
    platform::setAppInfo({QStringLiteral("Tarvoss"), QStringLiteral("Tarvoss5"), 5, 0, 0});

    // 1366 x 768 at 150 %, less a panel.
    screen(QRect(0, 0, 910, 485));
    shell::Resize::ForgetRecords();
    for (const bool ci : {false, true}) {
        SCOPED_TRACE(ci ? "frmCITable" : "frmTdata");
        std::unique_ptr<calculators::CriticalTableWindow> t;
        if (ci)
            t = std::make_unique<calculators::frmCITable>();
        else
            t = std::make_unique<calculators::frmTdata>();
        t->Form_Load();
        t->show();
        testkit::settle();
        auto* list = testkit::find<QTreeWidget>(t.get(), QStringLiteral("ListView1"));
        ASSERT_LT(list->width(), 745);   // narrower than its design
        int columns = 0;
        for (int c = 0; c < list->columnCount(); ++c)
            columns += list->columnWidth(c);
        EXPECT_EQ(list->columnWidth(0), static_cast<int>(0.05f * list->width()));
        EXPECT_EQ(list->columnWidth(12), static_cast<int>(0.08f * list->width()));
        EXPECT_LE(columns, list->viewport()->width());
        EXPECT_FALSE(list->horizontalScrollBar()->isVisibleTo(t.get()));
        t->close();
    }
}

// A table window smaller than its smallest readable size scrolls its
// content; the window manager then gives the window a few rows more or less
// while it settles. The list keeps its bottom on the bottom of the scrolled
// content, where the proportional layout puts it, not on the window's.
TEST_F(ScreenFit, ATableThatScrollsKeepsItsListOnTheContentsBottom)
{
    testkit::MsgBoxScript msgs;
    const Tall tables[] = {
        {"frmTdata", {}, [] { return new calculators::frmTdata; }},
        {"frmCITable", {}, [] { return new calculators::frmCITable; }},
        {"frmChiTable", {}, [] { return new calculators::frmChiTable; }},
    };
    for (const Tall& t : tables) {
        SCOPED_TRACE(t.name);
        screen(kTinyScreen);
        shell::Resize::ForgetRecords();
        std::unique_ptr<QWidget> w(t.make());
        w->show();
        testkit::settle();
        auto* scroll = w->findChild<QScrollArea*>(QString::fromLatin1(shell::Resize::ScrollAreaName));
        ASSERT_NE(scroll, nullptr) << "the window does not scroll on this screen";
        QWidget* content = shell::Resize::ClientArea(w.get());
        auto* list = testkit::find<QTreeWidget>(w.get(), QStringLiteral("ListView1"));
        for (const int rows : {0, -30, 17}) {
            SCOPED_TRACE(rows);
            if (rows)
                w->resize(w->width(), w->height() + rows);
            testkit::settle();
            EXPECT_EQ(list->geometry().bottom(), content->height() - 1)
                << "list " << list->y() << "+" << list->height() << " in content " << content->height()
                << " of a window " << w->height() << " high";
            const QRect before = list->geometry();
            shell::Resize::ResizeFormControls(w.get());
            EXPECT_EQ(list->geometry(), before) << "laid out again, the list moves";
        }
        w->close();
    }
}
