#pragma once
// The program's own connection to the X server (Qt's) and the small pieces
// that the readers of the desktop's properties share: the work area of each
// monitor (Screen) and the active window (ActiveWindowPicture). Only where
// the programs are built with xcb and Qt has its X11 platform: there
// SUITE_X11_DESKTOP is defined, and the readers fall back to Qt's answers
// elsewhere.
#include <QtGui/qtguiglobal.h>

#if defined(SUITE_HAVE_XCB) && QT_CONFIG(xcb)
#define SUITE_X11_DESKTOP 1
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace platform::x11 {

struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
// A reply of the X server, freed when it goes.
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// Qt's connection when the program runs on X11 and it is sound; null
// otherwise.
inline xcb_connection_t* programConnection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    return c && !xcb_connection_has_error(c) ? c : nullptr;
}

// The atom of a name, made when the server does not know it yet, so that it
// may be kept for the program's life.
inline xcb_atom_t atomNamed(xcb_connection_t* c, const char* name)
{
    const Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The property's 32-bit values; absent when the window does not have it.
inline bool values32(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type, uint32_t* out,
                     int count)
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

// The window that says a window manager runs: the one the root's
// _NET_SUPPORTING_WM_CHECK names, while it is there and names itself the
// same way; 0 otherwise. A window manager that has gone leaves its last
// words on the root behind.
inline xcb_window_t windowManagerCheck(xcb_connection_t* c, xcb_window_t root)
{
    const xcb_atom_t check = atomNamed(c, "_NET_SUPPORTING_WM_CHECK");
    uint32_t named = 0, itself = 0;
    const bool runs = values32(c, root, check, XCB_ATOM_WINDOW, &named, 1) && named != 0 &&
                      values32(c, named, check, XCB_ATOM_WINDOW, &itself, 1) && itself == named;
    return runs ? named : xcb_window_t(0);
}

// The root's child that holds the window: the window manager's frame once it
// has put the window in one, the window itself where it has not; nothing
// where the window is gone.
inline std::optional<xcb_window_t> topLevelOf(xcb_connection_t* c, xcb_window_t root, xcb_window_t window)
{
    xcb_window_t top = window;
    for (int depth = 0; depth < 64; ++depth) {
        const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr));
        if (!tree)
            return std::nullopt;
        if (tree->parent == root || tree->parent == XCB_WINDOW_NONE)
            break;
        top = tree->parent;
    }
    return top;
}

// The X screen the program's display names (DISPLAY's screen number).
inline const xcb_screen_t* programScreen(xcb_connection_t* c)
{
    int screenNumber = 0;
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screenNumber) == 0)
        screenNumber = 0;
    std::free(host);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem > 1; ++i)
        xcb_screen_next(&it);
    return it.data;
}

} // namespace platform::x11
#endif
