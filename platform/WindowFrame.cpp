/*
 * Measures the window manager's frame around a window, and whether a mouse button is down, by
 * asking the X server directly over the program's own connection. Without X11 support both give no
 * answer.
 */
#include "platform/WindowFrame.h"

#include <QWidget>
#include <QWindow>

#include "platform/X11Desktop.h"

namespace platform {

std::optional<QSize> nativeFrameSize(const QWidget* window)
{
#ifdef SUITE_X11_DESKTOP
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    // A window not shown has no frame to measure.
    if (!handle || !handle->isVisible())
        return std::nullopt;
    xcb_connection_t* c = x11::programConnection();
    const xcb_screen_t* screen = c ? x11::programScreen(c) : nullptr;
    if (!screen)
        return std::nullopt;
    // The window's ancestor that is a child of the root: the frame, once the
    // window manager has put the window in one.
    const auto own = static_cast<xcb_window_t>(handle->winId());
    const std::optional<xcb_window_t> held = x11::topLevelOf(c, screen->root, own);
    // No ancestor was found, or the window is itself a child of the root, so it is not framed.
    if (!held || *held == own)
        return std::nullopt;
    const xcb_window_t top = *held;
    // Both requests are sent before either reply is awaited, so the two round trips overlap.
    const auto frameCookie = xcb_get_geometry(c, top);
    const auto ownCookie = xcb_get_geometry(c, own);
    const x11::Reply<xcb_get_geometry_reply_t> frame(xcb_get_geometry_reply(c, frameCookie, nullptr));
    const x11::Reply<xcb_get_geometry_reply_t> inner(xcb_get_geometry_reply(c, ownCookie, nullptr));
    if (!frame || !inner)
        return std::nullopt;
    // The border counts on each side. For example, a 1000×800 frame with border 1 is 1002×802, and
    // an 800×600 window inside it leaves 202×202 added.
    const QSize outer(frame->width + 2 * frame->border_width, frame->height + 2 * frame->border_width);
    const QSize added = outer - QSize(inner->width, inner->height);
    // An ancestor smaller than the window gives no frame size.
    if (added.width() < 0 || added.height() < 0)
        return std::nullopt;
    return added;
#else
    (void)window;
    return std::nullopt;
#endif
}

bool pointerButtonHeld()
{
#ifdef SUITE_X11_DESKTOP
    xcb_connection_t* c = x11::programConnection();
    const xcb_screen_t* screen = c ? x11::programScreen(c) : nullptr;
    if (!screen)
        return false;
    const x11::Reply<xcb_query_pointer_reply_t> p(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, screen->root), nullptr));
    // Only buttons 1 to 3 are tested; the mask's other bits, such as modifier keys and further
    // buttons, are ignored.
    constexpr uint16_t kButtons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
    return p && (p->mask & kButtons) != 0;
#else
    return false;
#endif
}

} // namespace platform
