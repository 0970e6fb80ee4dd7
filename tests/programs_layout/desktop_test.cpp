// Every window of the three programs opened as on a user's desktop: an X
// server with a window manager that frames each window after it is shown and
// a panel that takes a strip of the screen (scripts/xdesktop.sh starts them;
// ctest runs this under three window managers on screens of 1024 x 768 and
// 1366 x 768 at scales 1, 1.25, 1.5 and 2). What the window manager did is
// read from the X server itself: each window's frame, title bar included,
// lies inside the work area, a window scaled down to fit is scaled by one
// factor in both directions, and the size hints the window manager is given
// are ones it can take. The programs are started as their own start starts
// them, and their windows, message boxes and file dialogs opened by their
// buttons and menus. Each window has a time limit: a window that stops the
// program fails the run instead of hanging it.
//
// On a screen split into monitors (DESKTOP_MONITORS, with a panel on each:
// DESKTOP_PANEL), each window lies inside the work area of one monitor, and
// every window a main window opens, on the monitor of that main window.
//
// Without such a desktop (DESKTOP_TEST unset) the test is skipped. With
// DESKTOP_SHOTS set to a folder (made when it does not exist), a picture of
// the screen with each window is saved there, to look at; with
// DESKTOP_FRAMES set, each window's frame is printed.
#include "MouseDrag.h"
#include "TopWindows.h"
#include "calculators/frmChiSq.h"
#include "calculators/frmConf.h"
#include "calculators/frmCounterNull.h"
#include "calculators/frmCriticalTable.h"
#include "calculators/frmDiffBetGs.h"
#include "calculators/frmDiffBetRsDependent.h"
#include "calculators/frmDiffBetweenRs.h"
#include "calculators/frmDtoOR.h"
#include "calculators/frmESInteract.h"
#include "calculators/frmHierarchicalR.h"
#include "calculators/frmMultipleR.h"
#include "calculators/frmORtoD.h"
#include "calculators/frmSDEstimate.h"
#include "calculators/frmSignificance.h"
#include "calculators/frmWithinES.h"
#include "calculators/frmZDifferences.h"
#include "meandiff/frmMain.h"
#include "metadb/frmAccess.h"
#include "metadb/frmExcel.h"
#include "metadb/frmExport.h"
#include "metadb/frmMetData.h"
#include "metadb/frmProgress.h"
#include "metastats/frmFailSafe.h"
#include "metastats/frmHeterogeneity.h"
#include "outcometable/frmChiTable.h"
#include "outcometable/frmMain.h"
#include "outcometable/frmORToD.h"
#include "personchange/frmMain.h"
#include "platform/AppInfo.h"
#include "programs/ProgramTables.h"
#include "shell/Resize.h"
#include "shell/ScreenFit.h"
#include "shell/TestAccess.h"
#include "shell/frmAbout.h"
#include "shell/frmOptions.h"
#include "shell/frmPrint.h"
#include "shell/frmSCalc.h"
#include "testkit/QtTestKit.h"
#include "testkit/XServer.h"

#include "shell/frmSplash.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <optional>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

namespace {

// A time limit for what is done while it lives: when it runs out (the
// program has stopped answering, as it does when the X server is asked for a
// window larger than it allows), the run ends at once with a failure that
// names what stalled, since the program itself cannot go on to report it.
class TimeLimit {
public:
    TimeLimit(std::string what, int seconds) : what_(std::move(what))
    {
        watch_ = std::thread([this, seconds] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!done_changed_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
                std::fprintf(stderr, "\n[  FAILED  ] %s: no answer within %d s, the program stopped answering\n",
                             what_.c_str(), seconds);
                std::fflush(stderr);
                std::_Exit(1);
            }
        });
    }
    ~TimeLimit()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        done_changed_.notify_all();
        watch_.join();
    }
    TimeLimit(const TimeLimit&) = delete;
    TimeLimit& operator=(const TimeLimit&) = delete;

private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable done_changed_;
    bool done_ = false;
    std::thread watch_;
};

// Seconds a window has to open, settle and close.
constexpr int kSecondsPerWindow = 30;

// What the X server says about a window: its frame (the window manager's
// window around it, in screen pixels) and where its own area is.
struct XPlace {
    QRect frame;
    QPoint client;
    QSize clientSize;
    bool framed = false;
};

class X : public testkit::XServer {
public:
    bool ok() const { return c_ != nullptr; }
    QSize screenSize() const
    {
        const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        return {s->width_in_pixels, s->height_in_pixels};
    }

    // The whole screen as the X server shows it, in its own pixels.
    QImage picture() const
    {
        const QSize size = screenSize();
        QImage out;
        xcb_get_image_reply_t* r = xcb_get_image_reply(
            c_,
            xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, 0, 0, uint16_t(size.width()), uint16_t(size.height()),
                          ~0u),
            nullptr);
        if (r && xcb_get_image_data_length(r) >= size.width() * size.height() * 4)
            out = QImage(xcb_get_image_data(r), size.width(), size.height(), QImage::Format_RGB32).copy();
        std::free(r);
        return out;
    }

    // The shown windows at the top of the screen (frames, panels, the window
    // manager's bars), each border included.
    std::vector<QRect> shownWindows() const
    {
        std::vector<QRect> out;
        xcb_query_tree_reply_t* t = xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr);
        if (!t)
            return out;
        const xcb_window_t* children = xcb_query_tree_children(t);
        for (int i = 0; i < xcb_query_tree_children_length(t); ++i) {
            xcb_get_window_attributes_reply_t* a =
                xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, children[i]), nullptr);
            if (a && a->map_state == XCB_MAP_STATE_VIEWABLE)
                out.push_back(outerRect(children[i]));
            std::free(a);
        }
        std::free(t);
        return out;
    }

    // Moves the window's frame, as a person drags it, to the given place.
    void moveTo(xcb_window_t w, const QPoint& at) const
    {
        const uint32_t values[] = {uint32_t(at.x()), uint32_t(at.y())};
        xcb_configure_window(c_, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
        xcb_flush(c_);
    }

    QRect workArea() const
    {
        xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 1, 13, "_NET_WORKAREA"), nullptr);
        QRect r;
        if (a) {
            xcb_get_property_reply_t* p =
                xcb_get_property_reply(c_, xcb_get_property(c_, 0, root_, a->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
            if (p && p->format == 32 && xcb_get_property_value_length(p) >= 16) {
                const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(p));
                r = QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
            }
            std::free(p);
        }
        std::free(a);
        return r;
    }

    // The name the window manager gives itself (_NET_WM_NAME of its
    // _NET_SUPPORTING_WM_CHECK window); empty when it gives none.
    QString windowManagerName() const
    {
        auto atom = [this](const char* name) {
            xcb_intern_atom_reply_t* a =
                xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr);
            const xcb_atom_t out = a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
            std::free(a);
            return out;
        };
        QString out;
        xcb_get_property_reply_t* check = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, root_, atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1), nullptr);
        if (check && check->format == 32 && xcb_get_property_value_length(check) >= 4) {
            const xcb_window_t wm = *static_cast<const xcb_window_t*>(xcb_get_property_value(check));
            xcb_get_property_reply_t* name = xcb_get_property_reply(
                c_, xcb_get_property(c_, 0, wm, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 64), nullptr);
            if (name && name->format == 8)
                out = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(name)),
                                        xcb_get_property_value_length(name));
            std::free(name);
        }
        std::free(check);
        return out;
    }

    // The window is shown on the screen (mapped, and so are its parents).
    bool viewable(xcb_window_t w) const
    {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
        const bool shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        return shown;
    }

    // Asks the window manager to resize the window, as a person does with
    // the mouse: the program learns of it from the window system.
    void resize(xcb_window_t w, const QSize& size) const
    {
        const uint32_t values[] = {uint32_t(size.width()), uint32_t(size.height())};
        xcb_configure_window(c_, w, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        xcb_flush(c_);
    }

    // The base size in the window's size hints (WM_NORMAL_HINTS) when it
    // gives one.
    std::optional<QSize> baseSize(xcb_window_t w) const
    {
        std::optional<QSize> out;
        xcb_get_property_reply_t* p = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18), nullptr);
        if (p && p->format == 32 && xcb_get_property_value_length(p) >= 18 * 4) {
            const auto* v = static_cast<const int32_t*>(xcb_get_property_value(p));
            constexpr uint32_t kBaseSizeGiven = 1u << 8;
            if (uint32_t(v[0]) & kBaseSizeGiven)
                out = QSize(v[15], v[16]);
        }
        std::free(p);
        return out;
    }

    XPlace place(xcb_window_t w) const
    {
        XPlace out;
        const xcb_window_t top = frameOf(w);
        if (top == 0)
            return out;
        out.framed = top != w;
        out.frame = outerRect(top);
        if (xcb_get_geometry_reply_t* c = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr)) {
            out.clientSize = QSize(c->width, c->height);
            std::free(c);
        }
        xcb_translate_coordinates_reply_t* t =
            xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, root_, 0, 0), nullptr);
        if (t)
            out.client = QPoint(t->dst_x, t->dst_y);
        std::free(t);
        return out;
    }
};

// Waits until the window manager has framed the window, has given it the
// size the program last asked for, the program's fit has done looking after
// it, and the window has stopped moving; its place then.
XPlace settledPlace(const X& x, QWidget* w)
{
    QElapsedTimer clock;
    clock.start();
    XPlace last;
    qint64 stableSince = 0;
    while (clock.elapsed() < 15000) {
        testkit::settle(20);
        const XPlace now = x.place(static_cast<xcb_window_t>(w->winId()));
        const QSize asked = w->size() * w->devicePixelRatioF();
        const bool given = std::abs(now.clientSize.width() - asked.width()) <= 1 &&
                           std::abs(now.clientSize.height() - asked.height()) <= 1;
        if (now.framed && given && !shell::fitSettling(w) && now.frame == last.frame && now.client == last.client) {
            if (clock.elapsed() - stableSince >= 400)
                return now;
        } else {
            stableSince = clock.elapsed();
        }
        last = now;
    }
    return last;
}

class Desktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("DESKTOP_TEST"))
            GTEST_SKIP() << "runs on the desktop that scripts/xdesktop.sh starts";
        ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
        ASSERT_TRUE(x_.ok());
        ASSERT_NO_FATAL_FAILURE(readMonitors());
        if (const QString shots = qEnvironmentVariable("DESKTOP_SHOTS"); !shots.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(shots)) << "DESKTOP_SHOTS: cannot make the folder " << shots.toStdString();
        }
        platform::setAppInfo({QStringLiteral("Tarvoss"), QStringLiteral("Tarvoss5"), 5, 0, 0});
        shell::installScreenFit();
    }

    // Opens the window as its program does, and looks at where the window
    // manager put it and at what size.
    void expectOnTheScreen(const TopWindow& win)
    {
        SCOPED_TRACE(win.name);
        const TimeLimit limit(win.name, kSecondsPerWindow);
        testkit::MsgBoxScript msgs;
        shell::Resize::ForgetRecords();
        QPointer<QWidget> w(win.make());
        ASSERT_TRUE(w);
        w->show();
        expectPlaced(w, QString::fromLatin1(win.name));
        testkit::MsgBoxScript closing({platform::MsgResult::No});
        if (w)
            w->close();
        testkit::settle();
        delete w.data();
    }

    // The monitors and their work areas, in the X server's pixels: those
    // the desktop was made with (each less its panel's strip), or the whole
    // screen and the window manager's work area.
    void readMonitors()
    {
        monitors_.clear();
        areas_.clear();
        const QString list = qEnvironmentVariable("DESKTOP_MONITORS");
        if (list.isEmpty()) {
            monitors_ << QRect(QPoint(), x_.screenSize());
            areas_ << x_.workArea();
            // The panel's strip is left out.
            ASSERT_FALSE(areas_[0].isEmpty());
            return;
        }
        const QStringList panel = qEnvironmentVariable("DESKTOP_PANEL").split(QLatin1Char(' '));
        ASSERT_EQ(panel.size(), 2) << "DESKTOP_PANEL is the panels' height and edge";
        const int strip = panel[0].toInt();
        const QStringList edges = panel[1].split(QLatin1Char(','));
        const QRegularExpression form(QStringLiteral("^(\\d+)x(\\d+)\\+(\\d+)\\+(\\d+)$"));
        for (const QString& m : list.split(QLatin1Char(','))) {
            const QRegularExpressionMatch match = form.match(m);
            ASSERT_TRUE(match.hasMatch()) << "a monitor in DESKTOP_MONITORS: " << m.toStdString();
            const QRect r(match.captured(3).toInt(), match.captured(4).toInt(), match.captured(1).toInt(),
                          match.captured(2).toInt());
            const bool top = edges[std::min<qsizetype>(monitors_.size(), edges.size() - 1)] == QLatin1String("top");
            monitors_ << r;
            areas_ << r.adjusted(0, top ? strip : 0, 0, top ? 0 : -strip);
        }
        // Less the bars the desktop shows along a monitor's top or bottom
        // edge before any window of the program is open: the panels, and the
        // window manager's own bar where it shows one (xdesktop.sh -t).
        for (const QRect& bar : x_.shownWindows()) {
            for (int i = 0; i < monitors_.size(); ++i) {
                const QRect& m = monitors_[i];
                if (!bar.intersects(m) || bar.height() > m.height() / 8)
                    continue;
                if (bar.top() <= m.top())
                    areas_[i].setTop(std::max(areas_[i].top(), bar.bottom() + 1));
                else if (bar.bottom() >= m.bottom())
                    areas_[i].setBottom(std::min(areas_[i].bottom(), bar.top() - 1));
            }
        }
    }

    // The monitor that holds the frame: the one its top-left corner lies on,
    // else the one it overlaps most.
    int monitorOf(const QRect& frame) const
    {
        int best = 0, most = -1;
        for (int i = 0; i < monitors_.size(); ++i) {
            if (monitors_[i].contains(frame.topLeft()))
                return i;
            const QRect common = monitors_[i] & frame;
            const int overlap = common.isEmpty() ? 0 : common.width() * common.height();
            if (overlap > most)
                most = overlap, best = i;
        }
        return best;
    }

    // Qt's screen for a monitor of the desktop.
    QScreen* screenOf(int monitor) const
    {
        if (monitors_.size() == 1)
            return QGuiApplication::primaryScreen();
        const QString name = QStringLiteral("M%1").arg(monitor + 1);
        for (QScreen* s : QGuiApplication::screens())
            if (s->name() == name)
                return s;
        return nullptr;
    }

    // Where the window manager put the shown window, and at what size.
    void expectPlaced(QWidget* w, const QString& name)
    {
        SCOPED_TRACE(name.toStdString());
        const XPlace p = settledPlace(x_, w);
        ASSERT_TRUE(p.framed) << "the window manager did not frame the window";
        // On the monitor it comes from, where that is known.
        const int monitor = monitor_ >= 0 ? monitor_ : monitorOf(p.frame);
        area_ = areas_[monitor];
        if (qEnvironmentVariableIsSet("DESKTOP_FRAMES"))
            std::printf("frame %s: %d %d %d %d on M%d\n", qPrintable(name), p.frame.x(), p.frame.y(),
                        p.frame.width(), p.frame.height(), monitor + 1);
        const QString where = QStringLiteral("frame %1x%2 at %3,%4 in the work area %5x%6 at %7,%8")
                                  .arg(p.frame.width())
                                  .arg(p.frame.height())
                                  .arg(p.frame.x())
                                  .arg(p.frame.y())
                                  .arg(area_.width())
                                  .arg(area_.height())
                                  .arg(area_.x())
                                  .arg(area_.y()) +
                             QStringLiteral(" of the monitor M%1").arg(monitor + 1);
        EXPECT_TRUE(area_.contains(p.frame)) << where.toStdString();
        // Size hints a window manager can take: a negative base size makes
        // some of them open the window at the largest size X allows.
        if (const std::optional<QSize> base = x_.baseSize(static_cast<xcb_window_t>(w->winId()))) {
            EXPECT_TRUE(base->width() >= 0 && base->height() >= 0)
                << "base size " << base->width() << "x" << base->height() << " in the size hints";
        }
        // A title bar above the window's own area, unless it is a window
        // without one (the busy window).
        if (!w->windowFlags().testFlag(Qt::FramelessWindowHint)) {
            EXPECT_GE(p.client.y() - p.frame.y(), 10) << where.toStdString();
        }
        // Scaled down, by one factor: the controls and their fonts keep their
        // proportions.
        const int record = shell::Resize::FindFormEntry(w->objectName());
        const QSize now = shell::Resize::ClientArea(w)->size();
        QSize designed = now;
        if (record >= 0) {
            const shell::Resize::LayoutRecord r = shell::Resize::FormRecords()[size_t(record)];
            designed = QSize(r.ScaleWidth, r.ScaleHeight) / shell::Resize::TwipsPerPixel;
        }
        if (now != designed) {
            const double fw = double(now.width()) / designed.width();
            const double fh = double(now.height()) / designed.height();
            EXPECT_NEAR(fw, fh, 0.02) << "laid out at " << now.width() << "x" << now.height() << " for a design of "
                                      << designed.width() << "x" << designed.height();
            // Never below the smallest readable share of its design, in Qt's
            // pixels (a window that must be smaller scrolls).
            EXPECT_GE(std::min(fw, fh) * 100, shell::kSmallestReadablePercent - 1)
                << "laid out at " << now.width() << "x" << now.height() << " for a design of " << designed.width()
                << "x" << designed.height() << " in a " << where.toStdString();
            // As large as the work area allows with the window manager's own
            // frame, not one assumed before it framed the window: the side
            // that decides reaches the area's edge, short by less than the
            // whole percent the layout rounds to, and on a screen scaled by a
            // fraction by the pixel of Qt's the fit keeps free at each edge
            // and the frame counted in whole pixels of Qt's (as below).
            const double ratio = w->devicePixelRatioF();
            const int rounding = ratio == std::floor(ratio) ? 0 : int(std::ceil(2 * ratio));
            const int slackWidth = int(designed.width() * ratio / 100) + 4 + rounding;
            const int slackHeight = int(designed.height() * ratio / 100) + 4 + rounding;
            EXPECT_TRUE(p.frame.width() >= area_.width() - slackWidth ||
                        p.frame.height() >= area_.height() - slackHeight)
                << "scaled to " << fw << " in a " << where.toStdString();
        }
        expectLaidOutForItsSize(w);
        expectButtonsReachable(w);
        if (const QString shots = qEnvironmentVariable("DESKTOP_SHOTS"); !shots.isEmpty()) {
            const QString file = QStringLiteral("%1/%2x%3-%4-%5.png")
                                     .arg(shots)
                                     .arg(x_.screenSize().width())
                                     .arg(x_.screenSize().height())
                                     .arg(qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")))
                                     .arg(QString(name).replace(QLatin1Char(' '), QLatin1Char('_')));
            testkit::settle(100);
            EXPECT_TRUE(x_.picture().save(file)) << "DESKTOP_SHOTS: cannot save " << file.toStdString();
        }
        // Its content scrolls only where the window, as large as the work
        // area allows, is still smaller than its smallest readable size.
        // On a screen scaled by a fraction the fit keeps a pixel of Qt's free
        // at each edge for the window system's rounding, and counts the
        // frame in whole pixels of Qt's.
        const qreal scale = w->devicePixelRatioF();
        const int slack = 3 + (scale == std::floor(scale) ? 0 : int(std::ceil(2 * scale)));
        if (w->findChild<QScrollArea*>(QString::fromLatin1(shell::Resize::ScrollAreaName))) {
            EXPECT_TRUE(p.frame.width() >= area_.width() - slack || p.frame.height() >= area_.height() - slack)
                << "scrolls in a " << where.toStdString();
        }
    }

    // The window's controls are where the layout puts them at the size the
    // window has now: laying it out again moves none of them (a window laid
    // out for a size it had for a moment keeps its controls there).
    static void expectLaidOutForItsSize(QWidget* w)
    {
        if (shell::Resize::FindFormEntry(w->objectName()) < 0)
            return;   // not laid out by the proportional layout
        const std::vector<QWidget*> controls = shell::Resize::FormControls(w);
        std::vector<QRect> before;
        for (QWidget* c : controls)
            before.push_back(c->geometry());
        shell::Resize::ResizeFormControls(w);
        const QSize client = shell::Resize::ClientArea(w)->size();
        for (size_t i = 0; i < controls.size(); ++i) {
            const QRect now = controls[i]->geometry();
            if (now == before[i])
                continue;
            ADD_FAILURE() << "control " << controls[i]->objectName().toStdString() << " at " << before[i].x() << ","
                          << before[i].y() << " " << before[i].width() << "x" << before[i].height() << " belongs at "
                          << now.x() << "," << now.y() << " " << now.width() << "x" << now.height()
                          << " in a window of " << client.width() << "x" << client.height();
            return;
        }
    }

    // Every button the window shows can be pressed: it lies whole in the
    // window, or in the part of its scrolled content that is scrolled to it.
    static void expectButtonsReachable(QWidget* w)
    {
        auto* scroll = w->findChild<QScrollArea*>(QString::fromLatin1(shell::Resize::ScrollAreaName));
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            if (!b->isVisibleTo(w) || b->window() != w)
                continue;
            QRect view = w->rect();
            if (scroll && scroll->widget() && scroll->widget()->isAncestorOf(b)) {
                scroll->ensureWidgetVisible(b, 0, 0);
                testkit::settle();
                view = QRect(scroll->viewport()->mapTo(w, QPoint()), scroll->viewport()->size());
            }
            const QRect at(b->mapTo(w, QPoint()), b->size());
            EXPECT_TRUE(view.contains(at)) << "button " << b->objectName().toStdString() << " \""
                                           << b->text().toStdString() << "\" at " << at.x() << "," << at.y() << " "
                                           << at.width() << "x" << at.height() << " in " << view.width() << "x"
                                           << view.height();
        }
    }

    // Starts a program as its own start does (the splash loads and shows the
    // main window) and checks the main window; `whileSplashShows` runs first,
    // while the splash is still shown (its time is counted by the program's
    // own events, which do not run before the check has done).
    QWidget* startProgram(const shell::ProgramShell& program, const std::function<QWidget*()>& loadMain,
                          const char* name, const std::function<void()>& whileSplashShows = {})
    {
        const TimeLimit limit(name, kSecondsPerWindow);
        shell::Resize::ForgetRecords();
        auto* splash = new shell::frmSplash(program, loadMain);
        splash->Form_Load();
        if (whileSplashShows)
            whileSplashShows();
        QWidget* main = splash->mainWindow();
        if (!main) {
            ADD_FAILURE() << name << " loaded no main window";
            return nullptr;
        }
        expectPlaced(main, QString::fromLatin1(name));
        return main;
    }

    // Runs the press (a click on a button, a menu command) and checks every
    // window it opens, the modal ones (message boxes, dialogs) while they
    // are open: each is closed as a person closes it, or answered with the
    // next of the files given when it is a file dialog. The names of the
    // windows seen, in order.
    QStringList expectOpenedOnTheScreen(const std::function<void()>& press, QStringList files = {})
    {
        QStringList seen;
        QSet<QWidget*> before;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible())
                before.insert(t);
        QSet<QWidget*> checked;
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || !m->isVisible() || checked.contains(m))
                return;
            checked.insert(m);
            poll.stop();
            const QString name = nameOf(m);
            seen << name;
            {
                const TimeLimit limit(name.toStdString(), kSecondsPerWindow);
                expectPlaced(m, name);
            }
            auto* fileDialog = qobject_cast<QFileDialog*>(m);
            auto* fileName = m->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (fileDialog && fileName && !files.isEmpty()) {
                // The file's path typed into the dialog's name box.
                fileName->setText(files.takeFirst());
                QMetaObject::invokeMethod(fileDialog, "accept");
            } else if (auto* d = qobject_cast<QDialog*>(m)) {
                d->reject();
            } else {
                m->close();
            }
            poll.start();
        });
        poll.start();
        {
            const TimeLimit limit("the press", 3 * kSecondsPerWindow);
            press();
            testkit::settle(50);
        }
        poll.stop();
        // Closing one window may close others: each is looked at only while
        // it is there.
        QList<QPointer<QWidget>> opened;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && !before.contains(t) && !checked.contains(t) && t->windowType() != Qt::Popup &&
                t->windowType() != Qt::ToolTip)
                opened << t;
        for (const QPointer<QWidget>& t : opened) {
            if (!t || !t->isVisible())
                continue;
            const QString name = nameOf(t);
            seen << name;
            const TimeLimit limit(name.toStdString(), kSecondsPerWindow);
            expectPlaced(t, name);
            testkit::MsgBoxScript closing({platform::MsgResult::No});
            t->close();
            testkit::settle();
        }
        return seen;
    }

    static QString nameOf(const QWidget* w)
    {
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    }

    X x_;
    // The desktop's monitors and their work areas, in the X server's pixels.
    QList<QRect> monitors_;
    QList<QRect> areas_;
    // The monitor the windows checked must lie on; -1: any one.
    int monitor_ = -1;
    // The work area of the window checked last.
    QRect area_;
};

// The windows the study database window opens on a meta-analysis's
// results: the fail-safe numbers, and the heterogeneity of a result made up
// here.
std::vector<TopWindow> resultWindows(const QPointer<metadb::frmMetData>& db)
{
    return {
        {"frmFailSafe",
         [db] {
             auto* f = new metastats::frmFailSafe(db);
             f->Form_Load();
             return static_cast<QWidget*>(f);
         }},
        {"frmHeterogeneity",
         [db] {
             metastats::RosenthalResults r;
             r.RosenthalN = 5;
             r.RosenthalFormula = 9.4877;
             r.RosenthalP2 = 0.05;
             auto* h = new metastats::frmHeterogeneity(db, r);
             h->Form_Load();
             return static_cast<QWidget*>(h);
         }},
    };
}

} // namespace

TEST_F(Desktop, MainWindowsAreWholeOnTheScreen)
{
    expectOnTheScreen(window<tarvoss::frmMain>("Tarvoss"));
    platform::setAppInfo({QStringLiteral("Quellin"), QStringLiteral("Quellin5"), 5, 0, 0});
    expectOnTheScreen(window<quellin::frmMain>("Quellin"));
    platform::setAppInfo({QStringLiteral("Morvane"), QStringLiteral("Morvane5"), 5, 0, 0});
    expectOnTheScreen(window<morvane::frmMain>("Morvane"));
}

TEST_F(Desktop, CalculatorAndShellWindowsAreWholeOnTheScreen)
{
    std::vector<TopWindow> windows = calculatorWindows();
    windows.insert(windows.end(), {
        window<shell::frmAbout>("frmAbout"),
        window<shell::frmPrint>("frmPrint"),
        window<shell::frmSCalc>("frmSCalc"),
        {"frmOptions", [] { return static_cast<QWidget*>(new shell::frmOptions(programs::tarvossShell().options)); }},
    });
    for (const TopWindow& w : windows)
        expectOnTheScreen(w);
}

TEST_F(Desktop, DatabaseWindowsAreWholeOnTheScreen)
{
    // The study database window as the main window's button opens it.
    expectOnTheScreen(TopWindow{"frmMetData", [] { return static_cast<QWidget*>(metadb::showMetData()); }});
    testkit::MsgBoxScript msgs;
    QPointer<metadb::frmMetData> db = metadb::showMetData();
    testkit::settle();
    std::vector<TopWindow> windows = {
        {"frmProgress", [db] { return static_cast<QWidget*>(new metadb::frmProgress(db)); }},
        {"frmExport", [db] { return static_cast<QWidget*>(new metadb::frmExport(db)); }},
        {"frmExcel", [db] { return static_cast<QWidget*>(new metadb::frmExcel(db)); }},
        {"frmAccess", [db] { return static_cast<QWidget*>(new metadb::frmAccess(db)); }},
    };
    const std::vector<TopWindow> results = resultWindows(db);
    windows.insert(windows.end(), results.begin(), results.end());
    for (const TopWindow& w : windows)
        expectOnTheScreen(w);
    if (db)
        db->close();
    testkit::settle();
}

// Each program started as its own start starts it, and the windows that the
// main windows' buttons open, the modal ones and the message boxes as a
// person meets them.
TEST_F(Desktop, ProgramsStartAndTheirButtonsOpenWholeWindows)
{
    struct Press {
        const char* button;
        QStringList opens;
    };
    const struct Program {
        platform::AppInfo info;
        shell::ProgramShell (*table)();
        std::function<QWidget*()> loadMain;
        std::vector<Press> presses;
    } programList[] = {
        {{QStringLiteral("Tarvoss"), QStringLiteral("Tarvoss5"), 5, 0, 0},
         programs::tarvossShell,
         [] { return new tarvoss::frmMain; },
         {
             {"cmdSD", {QStringLiteral("frmSDEstimate")}},
             {"CmdProbabilities", {QStringLiteral("frmTdata")}},
             {"cmdChi", {QStringLiteral("frmChiSq")}},
             {"cmdESInteract", {QStringLiteral("QMessageBox"), QStringLiteral("frmESInteract")}},
             {"cmd2Corr", {QStringLiteral("QMessageBox")}},
         }},
        {{QStringLiteral("Quellin"), QStringLiteral("Quellin5"), 5, 0, 0},
         programs::quellinShell,
         [] { return new quellin::frmMain; },
         {{"cmdChiTable", {QStringLiteral("frmChiTable")}}}},
        {{QStringLiteral("Morvane"), QStringLiteral("Morvane5"), 5, 0, 0},
         programs::morvaneShell,
         [] { return new morvane::frmMain; },
         {}},
    };
    for (const Program& program : programList) {
        const std::string name = program.info.title.toStdString();
        SCOPED_TRACE(name);
        platform::setAppInfo(program.info);
        const shell::ProgramShell table = program.table();
        const shell::ProgramShellRegistration registration(table);
        QPointer<QWidget> main = startProgram(table, program.loadMain, name.c_str());
        ASSERT_TRUE(main);
        for (const Press& p : program.presses) {
            SCOPED_TRACE(p.button);
            auto* b = testkit::find<QPushButton>(main, QString::fromLatin1(p.button));
            ASSERT_TRUE(b);
            EXPECT_EQ(expectOpenedOnTheScreen([b] { b->click(); }), p.opens);
        }
        testkit::MsgBoxScript closing({platform::MsgResult::No});
        delete main.data();
    }
    testkit::settle(1100);   // the splashes have gone
}

// File > Open shows Qt's own file dialog; a file that is not the program's
// then gets the error box that explains it. A long error box too.
TEST_F(Desktop, TheFileDialogAndAnErrorBoxAreWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString wrong = folder.filePath(QStringLiteral("wrong.tvq"));
    {
        QFile f(wrong);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4000, '\x01'));
    }
    const shell::ProgramShellRegistration program(programs::tarvossShell());
    shell::Resize::ForgetRecords();
    QPointer<QWidget> main(new tarvoss::frmMain);
    main->show();
    testkit::settle(200);
    QAction* open = testkit::findAction(main, QStringLiteral("mnuFileOpen"));
    ASSERT_TRUE(open);
    const QStringList seen = expectOpenedOnTheScreen([open] { open->trigger(); }, {wrong});
    ASSERT_GE(seen.size(), 2) << seen.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(seen[0], QStringLiteral("QFileDialog"));
    EXPECT_EQ(seen[1], QStringLiteral("QMessageBox"));
    // A long error box, as the study database window gives one: a lead,
    // the error's number and a description of several paragraphs.
    QString description;
    for (int i = 0; i < 6; ++i)
        description += QStringLiteral("The database engine could not complete the operation because a record it "
                                      "needed was locked, changed or removed by another user or program.\n\n");
    const QString text = QStringLiteral("Something went very wrong and resulted in the following error:\n"
                                        "    Error No. 3315 \n") +
                         description;
    EXPECT_EQ(expectOpenedOnTheScreen([main, text] {
                  platform::msgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Critical, {}, main);
              }),
              QStringList{QStringLiteral("QMessageBox")});
    testkit::MsgBoxScript closing({platform::MsgResult::No});
    delete main.data();
}

// The screen made smaller under a main window, as when its resolution
// changes (its output given a 1024 x 600 mode): the window is fitted again
// for it, whole inside the work area the window manager then has, and
// scaled as when it opens there. The screen is given back its size
// afterwards.
TEST_F(Desktop, AMainWindowIsFittedAgainToItsScreenMadeSmaller)
{
    const QRect was = monitors_[0];
    const QSize smaller(1024, 600);
    ASSERT_TRUE(was.width() >= smaller.width() && was.height() > smaller.height());
    // The screen's output (Xvfb's one, "screen") at the size, and the
    // program and the window manager's work area both at that size.
    auto setScreen = [this](const QSize& size) {
        const QString mode = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        QString commands;
        if (size == QSize(1024, 600)) {
            // Xvfb has a mode of its first size alone.
            commands = QStringLiteral("xrandr --newmode %1 40 1024 1030 1040 1050 600 603 606 610 2>/dev/null || true\n"
                                      "xrandr --addmode screen %1 2>/dev/null || true\n")
                           .arg(mode);
        }
        commands += QStringLiteral("xrandr --output screen --mode %1").arg(mode);
        ASSERT_EQ(QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-ec"), commands}), 0);
        QElapsedTimer clock;
        clock.start();
        auto taken = [&] {
            const QScreen* s = QGuiApplication::primaryScreen();
            const QSizeF seen = QSizeF(s->geometry().size()) * s->devicePixelRatio();
            const QRect area = x_.workArea();
            return std::abs(seen.width() - size.width()) <= 2 && std::abs(seen.height() - size.height()) <= 2 &&
                   !area.isEmpty() && QRect(QPoint(), size).contains(area) &&
                   area.height() < size.height();
        };
        while (!taken() && clock.elapsed() < 10000)
            testkit::settle(20);
        const QScreen* s = QGuiApplication::primaryScreen();
        const QRect area = x_.workArea();
        ASSERT_TRUE(taken()) << "the screen was not made " << size.width() << "x" << size.height() << ": Qt has "
                             << s->geometry().width() << "x" << s->geometry().height() << " at "
                             << s->devicePixelRatio() << ", the work area " << area.width() << "x"
                             << area.height() << " at " << area.x() << "," << area.y();
        monitors_[0] = QRect(QPoint(), size);
        areas_[0] = x_.workArea();
    };
    const TimeLimit limit("the smaller screen", 3 * kSecondsPerWindow);
    testkit::MsgBoxScript msgs;
    shell::Resize::ForgetRecords();
    QPointer<QWidget> w(new tarvoss::frmMain);
    w->show();
    expectPlaced(w, QStringLiteral("Tarvoss"));
    struct GivenBack {
        std::function<void()> back;
        ~GivenBack() { back(); }
    } givenBack{[&] { setScreen(was.size()); }};
    ASSERT_NO_FATAL_FAILURE(setScreen(smaller));
    expectPlaced(w, QStringLiteral("Tarvoss on the screen made smaller"));
    testkit::MsgBoxScript closing({platform::MsgResult::No});
    if (w)
        w->close();
    testkit::settle();
    delete w.data();
}

// A fitted window narrowed by hand to less than its content: its right
// edge can still be scrolled to.
TEST_F(Desktop, ANarrowedWindowScrollsToItsRightEdge)
{
    const TopWindow windows[] = {
        window<tarvoss::frmMain>("Tarvoss"),
        window<calculators::frmWithinES>("frmWithinES"),
    };
    for (const TopWindow& win : windows) {
        SCOPED_TRACE(win.name);
        const TimeLimit limit(win.name, 2 * kSecondsPerWindow);
        testkit::MsgBoxScript msgs;
        shell::Resize::ForgetRecords();
        QPointer<QWidget> w(win.make());
        w->show();
        settledPlace(x_, w);
        // Narrowed to a little over half its width, and lowered a little,
        // on the desktop, once the window has settled.
        const XPlace before = settledPlace(x_, w);
        testkit::settle(2000);
        const int wide = w->width();
        x_.resize(static_cast<xcb_window_t>(w->winId()),
                  QSize(before.clientSize.width() * 55 / 100, before.clientSize.height() * 90 / 100));
        QElapsedTimer clock;
        clock.start();
        while (w->width() * 10 > wide * 6 && clock.elapsed() < 4000)
            testkit::settle(20);
        settledPlace(x_, w);
        ASSERT_LT(w->width() * 10, wide * 6) << "the window manager did not narrow the window";
        QWidget* content = shell::Resize::ClientArea(w);
        auto* scroll = w->findChild<QScrollArea*>(QString::fromLatin1(shell::Resize::ScrollAreaName));
        if (scroll) {
            // With a scroll bar a person can move, each way the content is
            // larger than the view.
            if (content->width() > scroll->viewport()->width()) {
                EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible()) << "no scroll bar to the right edge";
            }
            if (content->height() > scroll->viewport()->height()) {
                EXPECT_TRUE(scroll->verticalScrollBar()->isVisible()) << "no scroll bar to the bottom";
            }
            scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            testkit::settle(50);
        }
        // The rightmost and lowest control of the content, scrolled to the
        // far right and bottom, lies in the window's view.
        const QRect view = scroll ? QRect(scroll->viewport()->mapTo(w, QPoint()), scroll->viewport()->size())
                                  : QRect(content->mapTo(w, QPoint()), content->size());
        int right = 0, bottom = 0;
        for (QWidget* c : content->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!c->isVisibleTo(content))
                continue;
            const QRect at(c->mapTo(w, QPoint()), c->size());
            right = std::max(right, at.right());
            bottom = std::max(bottom, at.bottom());
        }
        EXPECT_LE(right, view.right()) << "the content's right edge beyond the window's " << view.width() << " px";
        EXPECT_LE(bottom, view.bottom()) << "the content's bottom beyond the window's " << view.height() << " px";
        w->close();
        testkit::settle();
        delete w.data();
    }
}

namespace {

// A desktop of two or more monitors, each with a panel (xdesktop.sh -m): the
// main windows open on the primary monitor the first time, and a main window
// moved to another monitor opens every window there, each whole inside that
// monitor's work area, title bar included.
class Monitors : public Desktop {
protected:
    void SetUp() override
    {
        Desktop::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_GE(monitors_.size(), 2) << "runs on a desktop of two monitors (scripts/xdesktop.sh -m)";
        ASSERT_TRUE(screenOf(0) && screenOf(1)) << "Qt does not show the desktop's monitors";
        ASSERT_EQ(QGuiApplication::primaryScreen(), screenOf(0));
    }

    void TearDown() override { monitor_ = -1; }

    // The splash that is shown, whole inside the monitor's work area, once
    // the window manager has shown it and it stays where it is. Only the X
    // server is asked meanwhile: the program's events wait, so that the
    // splash's time (a second of them) cannot run out, however slow the
    // machine.
    void expectSplashOn(int monitor)
    {
        for (QWidget* t : QApplication::topLevelWidgets()) {
            if (!qobject_cast<shell::frmSplash*>(t) || !t->isVisible())
                continue;
            const auto id = static_cast<xcb_window_t>(t->winId());
            QElapsedTimer clock;
            clock.start();
            XPlace p, last;
            int same = 0;
            while (same < 3 && clock.elapsed() < 10000) {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                p = x_.place(id);
                same = x_.viewable(id) && !p.frame.isEmpty() && p.frame == last.frame ? same + 1 : 0;
                last = p;
            }
            ASSERT_EQ(same, 3) << "the splash was not shown";
            EXPECT_TRUE(areas_[monitor].contains(p.frame))
                << "the splash " << p.frame.width() << "x" << p.frame.height() << " at " << p.frame.x() << ","
                << p.frame.y() << " outside M" << monitor + 1 << "'s work area";
            return;
        }
        ADD_FAILURE() << "no splash shown";
    }

    // Drags the main window's frame to the monitor, as a person does, and
    // waits until the program has seen it arrive there. Where the monitors
    // have different scales, it is then laid out for the new one as when it
    // opens there: whole in its work area, at its design in Qt's pixels or
    // scaled as a whole, no smaller than the smallest readable share.
    void dragTo(QWidget* main, int monitor)
    {
        ASSERT_NO_FATAL_FAILURE(moveTo(main, monitor));
        expectPlaced(main, QStringLiteral("the main window dragged to M%1").arg(monitor + 1));
        main->activateWindow();
        QElapsedTimer clock;
        clock.start();
        while (QApplication::activeWindow() != main && clock.elapsed() < 4000)
            testkit::settle(20);
    }

    // Moves the window's frame to the monitor as a person drags it, its
    // top-left corner `offset` from the top-left corner of the monitor's
    // work area, and gives the program a moment to take it in.
    void moveTo(QWidget* w, int monitor, const QPoint& offset = QPoint(40, 0))
    {
        const TimeLimit limit("the drag", kSecondsPerWindow);
        x_.moveTo(static_cast<xcb_window_t>(w->winId()), areas_[monitor].topLeft() + offset);
        ASSERT_NO_FATAL_FAILURE(waitOnMonitor(w, monitor));
        testkit::settle(1000);
    }

    // Waits, a few seconds at most, until the program has the window on the
    // monitor the window manager moved it to.
    void waitOnMonitor(QWidget* w, int monitor)
    {
        QElapsedTimer clock;
        clock.start();
        while (w->screen() != screenOf(monitor) && clock.elapsed() < 8000)
            testkit::settle(20);
        ASSERT_EQ(w->screen(), screenOf(monitor)) << "the window manager did not move the window";
        monitor_ = monitor;
    }

    // Drags the window by its title bar with the mouse, as a person does,
    // so that its frame's top-left corner ends `offset` from the top-left
    // corner of the monitor's work area: pressed, moved in small steps with
    // the program taking in each, held there a moment, and released. The
    // window manager moves the frame while the button is held, whatever the
    // program asks for its place meanwhile.
    void dragByMouse(QWidget* w, int monitor, const QPoint& offset)
    {
        const TimeLimit limit("the drag by mouse", 2 * kSecondsPerWindow);
        ASSERT_TRUE(desktopmouse::available()) << "the X server has no test extension";
        const XPlace start = settledPlace(x_, w);
        ASSERT_TRUE(start.framed);
        const QPoint grip(start.frame.width() / 3, std::max(2, (start.client.y() - start.frame.y()) / 2));
        const QPoint from = start.frame.topLeft() + grip;
        const QPoint to = areas_[monitor].topLeft() + offset + grip;
        desktopmouse::moveTo(from);
        testkit::settle(50);
        desktopmouse::press();
        testkit::settle(50);
        const QPoint way = to - from;
        const int steps = std::max(1, std::max(std::abs(way.x()), std::abs(way.y())) / 12);
        for (int i = 1; i <= steps; ++i) {
            desktopmouse::moveTo(from + way * i / steps);
            testkit::settle(10);
        }
        // Held where it is dropped for a moment, as a person's hand rests
        // before letting go.
        testkit::settle(1500);
        desktopmouse::release();
        ASSERT_NO_FATAL_FAILURE(waitOnMonitor(w, monitor));
    }
};

struct Opening {
    const char* command;   // a button's or a menu command's name
    QStringList opens;
};

struct ProgramOnMonitors {
    platform::AppInfo info;
    shell::ProgramShell (*table)();
    std::function<QWidget*()> loadMain;
    std::vector<Opening> openings;
};

const ProgramOnMonitors& tarvossOnMonitors()
{
    static const ProgramOnMonitors p{
        {QStringLiteral("Tarvoss"), QStringLiteral("Tarvoss5"), 5, 0, 0},
        programs::tarvossShell,
        [] { return new tarvoss::frmMain; },
        {
            {"cmdSD", {QStringLiteral("frmSDEstimate")}},
            {"cmdWithinES", {QStringLiteral("frmWithinES")}},
            {"cmdSignificance", {QStringLiteral("frmSignificance")}},
            {"CmdProbabilities", {QStringLiteral("frmTdata")}},
            {"cmd2Corr", {QStringLiteral("QMessageBox")}},
            {"mnuToolsSCalc", {QStringLiteral("frmSCalc")}},
            {"mnuMeta", {QStringLiteral("frmMetData")}},
            {"mnuOptions", {QStringLiteral("frmOptions")}},
            {"mnuHelpAbout", {QStringLiteral("frmAbout")}},
            {"mnuFilePrint", {QStringLiteral("QPrintDialog")}},
            {"mnuFileOpen", {QStringLiteral("QFileDialog")}},
        }};
    return p;
}

// Presses the main window's button or triggers its menu command.
std::function<void()> pressOf(QWidget* main, const char* command)
{
    const QString name = QString::fromLatin1(command);
    if (auto* b = main->findChild<QPushButton*>(name))
        return [b] { b->click(); };
    if (QAction* a = testkit::findAction(main, name))
        return [a] { a->trigger(); };
    return {};
}

} // namespace

// A window of the programs other than a main window dragged to the other
// monitor and back: laid out for each monitor as when it opens there, whole
// inside the monitor's work area.
TEST_F(Monitors, WindowsDraggedToTheOtherMonitorAreLaidOutForIt)
{
    const QList<QPointer<QWidget>> windows = {QPointer<QWidget>(new shell::frmAbout),
                                              QPointer<QWidget>(new calculators::frmSDEstimate)};
    for (const QPointer<QWidget>& w : windows) {
        const QString name = nameOf(w);
        SCOPED_TRACE(name.toStdString());
        shell::Resize::ForgetRecords();
        w->show();
        settledPlace(x_, w);
        for (const int monitor : {1, 0}) {
            ASSERT_NO_FATAL_FAILURE(moveTo(w, monitor));
            expectPlaced(w, QStringLiteral("%1 dragged to M%2").arg(name).arg(monitor + 1));
        }
        w->close();
        testkit::settle();
        delete w.data();
    }
}

// Each program's main window the first time, and its splash, on the primary
// monitor (which need not be the leftmost); closed on another monitor, the
// main window opens there again the next time.
TEST_F(Monitors, MainWindowsOpenOnThePrimaryMonitorOrTheirSavedOne)
{
    const ProgramOnMonitors programList[] = {
        tarvossOnMonitors(),
        {{QStringLiteral("Quellin"), QStringLiteral("Quellin5"), 5, 0, 0},
         programs::quellinShell,
         [] { return new quellin::frmMain; },
         {}},
        {{QStringLiteral("Morvane"), QStringLiteral("Morvane5"), 5, 0, 0},
         programs::morvaneShell,
         [] { return new morvane::frmMain; },
         {}},
    };
    for (const ProgramOnMonitors& program : programList) {
        const std::string name = program.info.title.toStdString();
        SCOPED_TRACE(name);
        platform::setAppInfo(program.info);
        const shell::ProgramShell table = program.table();
        const shell::ProgramShellRegistration registration(table);
        monitor_ = 0;
        QPointer<QWidget> main = startProgram(table, program.loadMain, name.c_str(), [this] { expectSplashOn(0); });
        ASSERT_TRUE(main);
        ASSERT_NO_FATAL_FAILURE(dragTo(main, 1));
        // Back and forth: laid out for each monitor again.
        ASSERT_NO_FATAL_FAILURE(dragTo(main, 0));
        // The last time with the mouse, dropped low on the monitor: fitted
        // for it, the window grows past its bottom unless it is moved up.
        // (fluxbox moves no window for a drag the test extension makes: the
        // window manager is asked to move it there instead.)
        if (x_.windowManagerName().contains(QLatin1String("fluxbox"), Qt::CaseInsensitive))
            ASSERT_NO_FATAL_FAILURE(moveTo(main, 1, QPoint(60, 40)));
        else
            ASSERT_NO_FATAL_FAILURE(dragByMouse(main, 1, QPoint(60, 40)));
        expectPlaced(main, QStringLiteral("dragged by mouse to M2, dropped low"));
        {
            // Closed there, as a person closes it: its place is kept.
            testkit::MsgBoxScript closing({platform::MsgResult::No});
            main->close();
            testkit::settle(1100);   // the splash has gone
        }
        delete main.data();
        monitor_ = 1;
        main = startProgram(table, program.loadMain, (name + " again").c_str(), [this] { expectSplashOn(1); });
        ASSERT_TRUE(main);
        testkit::MsgBoxScript closing({platform::MsgResult::No});
        delete main.data();
        testkit::settle(1100);
    }
}

// Tarvoss5's main window moved to the second monitor: every window its
// buttons and menus open (calculators, the SD window, the study database,
// Options, About, the print dialog, a message box, the file dialog) opens there, and so
// do the windows the study database window opens.
TEST_F(Monitors, WindowsOpenOnTheMonitorOfTheWindowTheyComeFrom)
{
    const ProgramOnMonitors& program = tarvossOnMonitors();
    platform::setAppInfo(program.info);
    const shell::ProgramShell table = program.table();
    const shell::ProgramShellRegistration registration(table);
    // The splash first shows on the primary monitor.
    QPointer<QWidget> main = startProgram(table, program.loadMain, "Tarvoss");
    ASSERT_TRUE(main);
    testkit::settle(1100);
    const int other = monitors_.size() - 1;
    ASSERT_NO_FATAL_FAILURE(dragTo(main, other));
    for (const Opening& o : program.openings) {
        SCOPED_TRACE(o.command);
        const std::function<void()> press = pressOf(main, o.command);
        ASSERT_TRUE(press) << "no button or menu command " << o.command;
        main->activateWindow();
        testkit::settle(50);
        EXPECT_EQ(expectOpenedOnTheScreen(press), o.opens);
    }
    // The study database window, and the windows it opens.
    testkit::MsgBoxScript msgs;
    main->activateWindow();
    testkit::settle(50);
    QPointer<metadb::frmMetData> db = metadb::showMetData();
    ASSERT_TRUE(db);
    expectPlaced(db, QStringLiteral("frmMetData"));
    db->activateWindow();
    testkit::settle(200);
    for (const TopWindow& w : resultWindows(db))
        expectOnTheScreen(w);
    if (db)
        db->close();
    testkit::settle();
    testkit::MsgBoxScript closing({platform::MsgResult::No});
    delete main.data();
}
