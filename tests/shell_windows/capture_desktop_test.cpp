// The capture dialog on an X11 desktop as a user has it (scripts/xdesktop.sh:
// Xvfb, a window manager, a panel): the window the window manager makes
// active during the wait is captured with its frame, whichever program owns
// it; with none active nothing is captured and a message says so. The other
// program is testkit's desktop_window, a window of one colour. What the
// window manager did is read from the X server itself.
//
// Without such a desktop (DESKTOP_TEST unset) the test is skipped; the
// offscreen run leaves it out.
#include "shell/frmPrint.h"
#include "testkit/QtTestKit.h"
#include "testkit/XServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include <ostream>

// Sizes in failure messages as width x height.
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << "x" << s.height(); }

using shell::frmPrint;
using testkit::MsgBoxScript;

namespace {

const QString kWait = "Two seconds after you close this dialog the active window will be captured.";

// Waits, handling events, until the test holds or the time is up.
bool waitFor(const std::function<bool()>& test, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!test()) {
        if (clock.elapsed() > ms)
            return false;
        testkit::settle(20);
    }
    return true;
}

// The X server as the window manager left it.
class X : public testkit::XServer {
public:
    X() { activeAtom_ = atom("_NET_ACTIVE_WINDOW"); }
    bool ok() const { return c_ && root_ && activeAtom_; }

    xcb_window_t active() const
    {
        xcb_window_t w = 0;
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, root_, activeAtom_, XCB_ATOM_WINDOW, 0, 1), nullptr);
        if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4)
            std::memcpy(&w, xcb_get_property_value(r), 4);
        std::free(r);
        return w;
    }

    // Asks the window manager to make the window active, as a pager does.
    void activate(xcb_window_t w) const
    {
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = w;
        e.type = activeAtom_;
        e.data.data32[0] = 2;   // from a pager
        xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&e));
        xcb_flush(c_);
    }

    // The root names no active window, as when the user clicks the desktop.
    void clearActive() const
    {
        const xcb_window_t none = 0;
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, activeAtom_, XCB_ATOM_WINDOW, 32, 1, &none);
        xcb_flush(c_);
    }

    // The window manager's frame around the window (the root's child that
    // holds it) in root coordinates, border included; empty until framed.
    QRect frame(xcb_window_t w) const
    {
        const xcb_window_t top = frameOf(w);
        if (top == 0 || top == w)
            return {};   // not framed (yet)
        return outerRect(top);
    }

    // Whether the window is shown and its window manager has told it its
    // frame extents (a window manager that does not reparent).
    bool shownWithExtents(xcb_window_t w) const
    {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
        const bool shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        const bool told = r && r->format == 32 && xcb_get_property_value_length(r) == 16;
        std::free(r);
        return shown && told;
    }

    // Ends the window manager's connection to the X server, as when it
    // dies, and waits until its window is gone; what it wrote on the root
    // stays there.
    bool killWindowManager() const
    {
        const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
        xcb_window_t wm = 0;
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, root_, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
        if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4)
            std::memcpy(&wm, xcb_get_property_value(r), 4);
        std::free(r);
        if (wm == 0)
            return false;
        xcb_kill_client(c_, wm);
        xcb_flush(c_);
        return waitFor(
            [&] {
                xcb_generic_error_t* e = nullptr;
                xcb_get_window_attributes_reply_t* a =
                    xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, wm), &e);
                const bool gone = !a;
                std::free(a);
                std::free(e);
                return gone;
            },
            5000);
    }

    // Gives the window the keyboard, as the X server does on a click where
    // no window manager runs.
    void focus(xcb_window_t w) const
    {
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, w, XCB_CURRENT_TIME);
        xcb_flush(c_);
    }

    // The window's inner area in root coordinates.
    QRect inner(xcb_window_t w) const
    {
        QRect r;
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr);
        xcb_translate_coordinates_reply_t* t =
            xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, root_, 0, 0), nullptr);
        if (g && t)
            r = QRect(t->dst_x, t->dst_y, g->width, g->height);
        std::free(g);
        std::free(t);
        return r;
    }

private:
    xcb_atom_t atom(const char* name) const
    {
        if (!c_)
            return 0;
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : 0;
        std::free(r);
        return a;
    }

    xcb_atom_t activeAtom_ = 0;
};

class CaptureDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("DESKTOP_TEST"))
            GTEST_SKIP() << "runs on the desktop that scripts/xdesktop.sh starts";
        ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
        ASSERT_TRUE(x_.ok());
        dlg_.show();
        ASSERT_TRUE(waitFor([&] { return framed(dialog()); }, 5000)) << "the dialog was never framed";
    }

    // Whether the window manager has framed the window.
    virtual bool framed(xcb_window_t w) { return !x_.frame(w).isEmpty(); }

    void TearDown() override
    {
        if (other_.state() != QProcess::NotRunning) {
            other_.closeWriteChannel();
            if (!other_.waitForFinished(5000))
                other_.kill();
            other_.waitForFinished(5000);
        }
    }

    xcb_window_t dialog() { return static_cast<xcb_window_t>(dlg_.winId()); }

    // Makes the window active and waits until the window manager says so.
    bool makeActive(xcb_window_t w, int ms = 3000)
    {
        x_.activate(w);
        return waitFor([&] { return x_.active() == w; }, ms);
    }

    // Starts another program's window of one colour and waits until it is
    // framed; 0 when it never shows.
    xcb_window_t showOtherProgram(const QSize& size, QRgb colour)
    {
        other_.start(QStringLiteral(SUITE_BIN_DIR "/desktop_window"),
                     {QString::number(size.width()), QString::number(size.height()),
                      QString::number(colour & 0xffffff, 16).rightJustified(6, '0')});
        if (!other_.waitForReadyRead(10000))
            return 0;
        const xcb_window_t w = other_.readLine().trimmed().toUInt();
        if (w == 0 || !waitFor([&] { return framed(w); }, 5000))
            return 0;
        return w;
    }

    // Shows another program's 424 x 264 window of one colour (in `other`),
    // makes the dialog active, and captures while the user clicks into the
    // other window during the wait.
    QImage captureAnotherProgram(QRgb colour, xcb_window_t& other)
    {
        other = showOtherProgram(QSize(424, 264), colour);
        if (other == 0) {
            ADD_FAILURE() << "the other program's window did not show";
            return {};
        }
        if (!makeActive(dialog())) {
            ADD_FAILURE() << "the window manager did not make the dialog active";
            return {};
        }
        MsgBoxScript msgs;
        bool madeActive = false;
        QTimer::singleShot(300, &dlg_, [&] { madeActive = makeActive(other, 1200); });
        testkit::click(testkit::find(&dlg_, "CmdCaptureWindow"));
        EXPECT_TRUE(madeActive) << "the window manager did not make the other window active";
        EXPECT_EQ(msgs.texts(), QStringList{kWait});
        return dlg_.picture().toImage();
    }

    X x_;
    frmPrint dlg_;
    QProcess other_;
};

TEST_F(CaptureDesktop, AnotherProgramsActiveWindowIsCapturedWithItsFrame)
{
    const QRgb colour = qRgb(30, 144, 200);
    xcb_window_t other = 0;
    const QImage pic = captureAnotherProgram(colour, other);
    ASSERT_FALSE(HasFailure());

    // The picture is that window with its frame and title bar, not the
    // dialog's place on the screen.
    const QRect frame = x_.frame(other);
    const QRect inner = x_.inner(other);
    ASSERT_EQ(inner.size(), QSize(424, 264));
    EXPECT_GT(frame.height(), inner.height());
    ASSERT_FALSE(pic.isNull());
    EXPECT_EQ(pic.size(), frame.size());
    EXPECT_NE(pic.size(), x_.frame(dialog()).size());
    const QPoint at = inner.topLeft() - frame.topLeft();
    qint64 same = 0;
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x)
            if ((pic.pixel(x, y) & 0xffffff) == (colour & 0xffffff))
                ++same;
    EXPECT_EQ(same, 424 * 264);
    for (QPoint p : {at, at + QPoint(423, 263)})
        EXPECT_EQ(pic.pixel(p) & 0xffffff, colour & 0xffffff) << p.x() << "," << p.y();
}

TEST_F(CaptureDesktop, WithNothingDoneTheDialogIsCapturedWithItsFrame)
{
    ASSERT_TRUE(makeActive(dialog()));
    MsgBoxScript msgs;
    testkit::click(testkit::find(&dlg_, "CmdCaptureWindow"));
    EXPECT_EQ(msgs.texts(), QStringList{kWait});
    const QRect frame = x_.frame(dialog());
    EXPECT_GT(frame.height(), dlg_.height());
    EXPECT_EQ(dlg_.picture().toImage().size(), frame.size());
}

TEST_F(CaptureDesktop, WithNoWindowActiveNothingIsCaptured)
{
    ASSERT_TRUE(makeActive(dialog()));
    MsgBoxScript msgs;
    bool cleared = false;
    QTimer::singleShot(300, &dlg_, [&] {
        cleared = waitFor([&] { return x_.active() == dialog(); }, 1000);
        x_.clearActive();
    });
    testkit::click(testkit::find(&dlg_, "CmdCaptureWindow"));
    ASSERT_TRUE(cleared);
    EXPECT_EQ(msgs.texts(),
              QStringList({kWait, "No window was active when the two seconds ended. Nothing was captured."}));
    EXPECT_TRUE(dlg_.picture().isNull());
}

// Under a window manager that does not reparent (testkit's desktop_wm: the
// window stays the root's child, its frame is a window of the manager's own
// behind it, 3 columns left, 5 right, 20 rows above and 7 below, of one
// colour): the picture is the window widened by its frame extents.
class CaptureDesktopNotReparented : public CaptureDesktop {
protected:
    bool framed(xcb_window_t w) override { return x_.shownWithExtents(w); }
};

TEST_F(CaptureDesktopNotReparented, TheWindowIsCapturedWithTheFrameItsExtentsTell)
{
    const QRgb colour = qRgb(200, 40, 90);
    const QRgb frameColour = qRgb(0x20, 0xc0, 0x40);
    xcb_window_t other = 0;
    const QImage pic = captureAnotherProgram(colour, other);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(pic.size(), QSize(3 + 424 + 5, 20 + 264 + 7));
    auto rgb = [&](int x, int y) { return pic.pixel(x, y) & 0xffffff; };
    // The window, and the frame's band on each side of it.
    for (QPoint p : {QPoint(3, 20), QPoint(3 + 423, 20 + 263)})
        EXPECT_EQ(rgb(p.x(), p.y()), colour & 0xffffff) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(0, 0), QPoint(2, 150), QPoint(3 + 424, 150), QPoint(200, 19), QPoint(200, 20 + 264),
                     QPoint(pic.width() - 1, pic.height() - 1)})
        EXPECT_EQ(rgb(p.x(), p.y()), frameColour & 0xffffff) << p.x() << "," << p.y();
}

// After the window manager has died: what it last wrote on the root (the
// active window, its frame extents) is no longer the desktop's word, and
// the program's own active window is captured, as without one.
class CaptureDesktopWithoutWindowManager : public CaptureDesktop {};

TEST_F(CaptureDesktopWithoutWindowManager, TheProgramsOwnActiveWindowIsCaptured)
{
    const xcb_window_t other = showOtherProgram(QSize(424, 264), qRgb(30, 144, 200));
    ASSERT_NE(other, 0u) << "the other program's window did not show";
    ASSERT_TRUE(makeActive(other));
    const QSize otherFramed = x_.frame(other).size();
    ASSERT_TRUE(x_.killWindowManager()) << "the window manager did not go";
    // The dialog gets the keyboard; the root still names the other window.
    x_.focus(dialog());
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &dlg_; }, 3000));
    ASSERT_EQ(x_.active(), other);

    MsgBoxScript msgs;
    testkit::click(testkit::find(&dlg_, "CmdCaptureWindow"));
    EXPECT_EQ(msgs.texts(), QStringList{kWait});
    // The dialog as the X server has it now, without the frame that was
    // around it (and that its properties still tell).
    const QImage pic = dlg_.picture().toImage();
    ASSERT_FALSE(pic.isNull());
    EXPECT_EQ(pic.size(), x_.inner(dialog()).size());
    EXPECT_NE(pic.size(), otherFramed);
    EXPECT_NE(pic.pixel(pic.rect().center()) & 0xffffff, qRgb(30, 144, 200) & 0xffffff);
}

} // namespace
