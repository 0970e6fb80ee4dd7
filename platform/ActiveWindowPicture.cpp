#include "platform/ActiveWindowPicture.h"

#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <QWindow>

#include "platform/X11Desktop.h"

#ifdef SUITE_X11_DESKTOP
#include <cstdlib>
#include <cstring>
#endif

namespace platform {

#ifdef SUITE_X11_DESKTOP

namespace {

using x11::Reply;

// The property's 32-bit values; absent when the window does not have it.
bool values32(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type, uint32_t* out, int count)
{
    if (property == XCB_ATOM_NONE)
        return false;
    // A window that is gone answers with an error, kept out of Qt's events.
    xcb_generic_error_t* error = nullptr;
    const Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, property, type, 0, static_cast<uint32_t>(count)), &error));
    std::free(error);
    if (!r || r->type != type || r->format != 32 || xcb_get_property_value_length(r.get()) < 4 * count)
        return false;
    std::memcpy(out, xcb_get_property_value(r.get()), sizeof(uint32_t) * static_cast<size_t>(count));
    return true;
}

// Whether a window manager is running: the root's _NET_SUPPORTING_WM_CHECK
// names a window that is there and names itself the same way. A window
// manager that has gone leaves its last words on the root behind.
bool windowManagerRuns(xcb_connection_t* c, xcb_window_t root)
{
    const xcb_atom_t check = x11::atomNamed(c, "_NET_SUPPORTING_WM_CHECK");
    uint32_t named = 0, itself = 0;
    return values32(c, root, check, XCB_ATOM_WINDOW, &named, 1) && named != 0 &&
           values32(c, named, check, XCB_ATOM_WINDOW, &itself, 1) && itself == named;
}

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
    if (!windowManagerRuns(c, root)) {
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
    xcb_window_t top = active;
    for (int depth = 0; depth < 64; ++depth) {
        const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr));
        if (!tree)
            return {Status::NoneActive, {}};
        if (tree->parent == root || tree->parent == 0)
            break;
        top = tree->parent;
    }
    const Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr));
    if (!g)
        return {Status::NoneActive, {}};
    const int border = g->border_width;
    QRect frame(g->x, g->y, g->width + 2 * border, g->height + 2 * border);
    uint32_t extents[4] = {};   // left, right, top, bottom
    if (framed && top == active && values32(c, active, x11::atomNamed(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, extents, 4))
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
