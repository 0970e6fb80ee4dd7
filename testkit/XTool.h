#pragma once
// What the test kit's small X programs (desktop_panel, desktop_window,
// desktop_wm) share: the connection to the X server of the display and its
// screen, and atoms by name. Header only; each program links libxcb itself.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace xtool {

// The connection to the display's X server and the display's screen; null,
// with a message that names the program, when there is no X server.
inline xcb_connection_t* connectToDisplay(const char* program, xcb_screen_t** screen)
{
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "%s: no X server\n", program);
        return nullptr;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    *screen = it.data;
    return c;
}

inline xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

} // namespace xtool
