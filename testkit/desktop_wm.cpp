// A window manager for the tests of an X11 desktop that, as some do, does
// not reparent: each window stays a child of the root, and its frame is a
// window of the manager's own behind it, of one colour, that reaches out by
// the frame extents it tells the window (_NET_FRAME_EXTENTS: 3 columns on
// the left, 5 on the right, 20 rows above, 7 below). It makes a window
// active when it is shown and when asked (_NET_ACTIVE_WINDOW), and names it
// on the root.
//
//   desktop_wm
//
// It runs until the X server goes away or it is killed. It returns 1 when
// there is no X server or another window manager runs.
#include "XTool.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

constexpr uint32_t kLeft = 3, kRight = 5, kTop = 20, kBottom = 7;
constexpr uint32_t kFrameColour = 0x20c040;

using xtool::atom;

struct Wm {
    xcb_connection_t* c;
    xcb_screen_t* screen;
    xcb_window_t root;
    xcb_atom_t active, extents, requestExtents;
    std::map<xcb_window_t, xcb_window_t> frames;   // window -> its frame

    void setExtents(xcb_window_t w) const
    {
        const uint32_t e[] = {kLeft, kRight, kTop, kBottom};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, extents, XCB_ATOM_CARDINAL, 32, 4, e);
    }

    void setActive(xcb_window_t w) const
    {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, active, XCB_ATOM_WINDOW, 32, 1, &w);
    }

    // The frame follows the window's place and size, just below it.
    void placeFrame(xcb_window_t w) const
    {
        const auto f = frames.find(w);
        if (f == frames.end())
            return;
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
        if (!g)
            return;
        const uint32_t values[] = {static_cast<uint32_t>(g->x - int(kLeft)), static_cast<uint32_t>(g->y - int(kTop)),
                                   g->width + 2u * g->border_width + kLeft + kRight,
                                   g->height + 2u * g->border_width + kTop + kBottom, w, XCB_STACK_MODE_BELOW};
        std::free(g);
        xcb_configure_window(c, f->second,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                             values);
    }

    void activate(xcb_window_t w) const
    {
        const uint32_t top[] = {XCB_STACK_MODE_ABOVE};
        xcb_configure_window(c, w, XCB_CONFIG_WINDOW_STACK_MODE, top);
        placeFrame(w);
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, w, XCB_CURRENT_TIME);
        setActive(w);
    }

    void show(xcb_window_t w)
    {
        if (frames.find(w) == frames.end()) {
            const xcb_window_t f = xcb_generate_id(c);
            const uint32_t values[] = {kFrameColour, 1};
            xcb_create_window(c, XCB_COPY_FROM_PARENT, f, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                              screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
            frames[w] = f;
            const uint32_t events[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY};
            xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, events);
        }
        // A window asked for at the screen's corner has its frame there.
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
        if (g && g->x < int(kLeft) && g->y < int(kTop)) {
            const uint32_t at[] = {kLeft, kTop};
            xcb_configure_window(c, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
        }
        std::free(g);
        setExtents(w);
        xcb_map_window(c, frames[w]);
        xcb_map_window(c, w);
        activate(w);
    }

    void forget(xcb_window_t w)
    {
        const auto f = frames.find(w);
        if (f == frames.end())
            return;
        xcb_destroy_window(c, f->second);
        frames.erase(f);
        setActive(XCB_WINDOW_NONE);
    }
};

} // namespace

int main()
{
    xcb_screen_t* screen = nullptr;
    xcb_connection_t* c = xtool::connectToDisplay("desktop_wm", &screen);
    if (!c)
        return 1;
    Wm wm{c, screen, screen->root, atom(c, "_NET_ACTIVE_WINDOW"), atom(c, "_NET_FRAME_EXTENTS"),
          atom(c, "_NET_REQUEST_FRAME_EXTENTS"), {}};

    const uint32_t rootEvents[] = {XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    if (xcb_generic_error_t* e =
            xcb_request_check(c, xcb_change_window_attributes_checked(c, wm.root, XCB_CW_EVENT_MASK, rootEvents))) {
        std::free(e);
        std::fprintf(stderr, "desktop_wm: another window manager runs\n");
        return 1;
    }

    // The window that says a window manager runs, and what it supports.
    const xcb_window_t check = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, check, wm.root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t supporting = atom(c, "_NET_SUPPORTING_WM_CHECK");
    for (xcb_window_t w : {wm.root, check})
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, supporting, XCB_ATOM_WINDOW, 32, 1, &check);
    const char name[] = "desktop_wm";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, check, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), 8,
                        sizeof name - 1, name);
    const xcb_atom_t supported[] = {wm.active, wm.extents, wm.requestExtents, supporting};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, wm.root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 4,
                        supported);
    wm.setActive(XCB_WINDOW_NONE);
    xcb_flush(c);

    while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
        switch (e->response_type & 0x7f) {
        case XCB_MAP_REQUEST:
            wm.show(reinterpret_cast<xcb_map_request_event_t*>(e)->window);
            break;
        case XCB_CONFIGURE_REQUEST: {
            // Granted as asked.
            const auto* r = reinterpret_cast<xcb_configure_request_event_t*>(e);
            uint32_t values[7];
            int n = 0;
            uint16_t mask = 0;
            auto take = [&](uint16_t bit, uint32_t v) {
                if (r->value_mask & bit) {
                    mask |= bit;
                    values[n++] = v;
                }
            };
            take(XCB_CONFIG_WINDOW_X, uint32_t(r->x));
            take(XCB_CONFIG_WINDOW_Y, uint32_t(r->y));
            take(XCB_CONFIG_WINDOW_WIDTH, r->width);
            take(XCB_CONFIG_WINDOW_HEIGHT, r->height);
            take(XCB_CONFIG_WINDOW_BORDER_WIDTH, r->border_width);
            xcb_configure_window(c, r->window, mask, values);
            wm.placeFrame(r->window);
            break;
        }
        case XCB_CONFIGURE_NOTIFY:
            wm.placeFrame(reinterpret_cast<xcb_configure_notify_event_t*>(e)->window);
            break;
        case XCB_UNMAP_NOTIFY:
            wm.forget(reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window);
            break;
        case XCB_DESTROY_NOTIFY:
            wm.forget(reinterpret_cast<xcb_destroy_notify_event_t*>(e)->window);
            break;
        case XCB_CLIENT_MESSAGE: {
            const auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
            if (m->type == wm.active && wm.frames.count(m->window))
                wm.activate(m->window);
            else if (m->type == wm.requestExtents)
                wm.setExtents(m->window);
            break;
        }
        default:
            break;
        }
        std::free(e);
        xcb_flush(c);
    }
    xcb_disconnect(c);
    return 0;
}
