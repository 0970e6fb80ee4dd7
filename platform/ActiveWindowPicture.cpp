#include "platform/ActiveWindowPicture.h"

#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <QWindow>

#include "platform/X11Desktop.h"


namespace platform {

#ifdef SUITE_X11_DESKTOP

namespace {

using x11::Reply;

using x11::values32;

// The window with its frame: the root's child that holds it, else (a
// window manager that does not reparent) the window widened by the frame
// extents it was told where `framed`.
ActiveWindowPicture pictureOfWindow(xcb_connection_t* c, xcb_window_t root, xcb_window_t active, bool framed);

ActiveWindowPicture pictureOnX11(xcb_connection_t* c)
{
    using Status = ActiveWindowPicture::Status;
    const xcb_screen_t* screenOfDisplay = x11::programScreen(c);
    const xcb_window_t root = screenOfDisplay ? screenOfDisplay->root : xcb_window_t(0);
    if (root == 0)
        return {Status::NotReported, {}};
    if (x11::windowManagerCheck(c, root) == 0) {
        // Only the program knows which of its own windows is active, and no
        // frame is around it (one that a window manager which has gone
        // left in the window's properties is not there).
        const QWindow* own = QGuiApplication::focusWindow();
        if (!own)
            return {Status::NotReported, {}};
        return pictureOfWindow(c, root, static_cast<xcb_window_t>(own->winId()), false);
    }
    uint32_t active = 0;
    if (!values32(c, root, x11::atomNamed(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, &active, 1))
        return {Status::NotReported, {}};
    if (active == 0 || active == root)
        return {Status::NoneActive, {}};
    return pictureOfWindow(c, root, active, true);
}

ActiveWindowPicture pictureOfWindow(xcb_connection_t* c, xcb_window_t root, xcb_window_t active, bool framed)
{
    using Status = ActiveWindowPicture::Status;
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, active), nullptr));
    if (!attributes)
        return {Status::NoneActive, {}};   // gone since the window manager named it
    if (attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return {Status::NotOnScreen, {}};

    // The window manager's frame: the root's child that holds the window.
    const std::optional<xcb_window_t> held = x11::topLevelOf(c, root, active);
    if (!held)
        return {Status::NoneActive, {}};
    const xcb_window_t top = *held;
    const Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr));
    if (!g)
        return {Status::NoneActive, {}};
    const int border = g->border_width;
    QRect frame(g->x, g->y, g->width + 2 * border, g->height + 2 * border);
    uint32_t extents[4] = {};   // left, right, top, bottom
    if (framed && top == active &&
        values32(c, active, x11::atomNamed(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, extents, 4))
        frame.adjust(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));

    const Reply<xcb_get_geometry_reply_t> rootGeometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, root), nullptr));
    if (!rootGeometry)
        return {Status::Unreadable, {}};
    const QRect screenRect(0, 0, rootGeometry->width, rootGeometry->height);
    frame &= screenRect;
    if (frame.isEmpty())
        return {Status::NotOnScreen, {}};

    // The root window's pixels (every monitor), of which the frame is cut:
    // what the screen shows there, title bar included.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {Status::Unreadable, {}};
    const QPixmap whole = screen->grabWindow(root);
    QImage image = whole.toImage();
    if (image.size() != screenRect.size())
        return {Status::Unreadable, {}};
    image = image.copy(frame);
    image.setDevicePixelRatio(whole.devicePixelRatio());
    return {Status::Taken, QPixmap::fromImage(image)};
}

} // namespace

ActiveWindowPicture pictureOfActiveWindow()
{
    xcb_connection_t* c = x11::programConnection();
    return c ? pictureOnX11(c) : ActiveWindowPicture{};
}

#else

ActiveWindowPicture pictureOfActiveWindow() { return {}; }

#endif

} // namespace platform
