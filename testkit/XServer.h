#pragma once
// The X server the application is connected to, for the tests that read
// from the server itself what the window manager did with a window (the
// desktop of scripts/xdesktop.sh). Header only: the test programs that
// include it link libxcb themselves.
#include <QGuiApplication>
#include <QRect>
#include <xcb/xcb.h>

#include <cstdlib>

namespace testkit {

class XServer {
public:
    // The application's connection and its screen's root window; null and
    // 0 where the application is not on X.
    XServer()
    {
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            c_ = x11->connection();
        if (c_)
            root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }

    // The window manager's frame of the window: its ancestor that is a
    // child of the root, the window itself while it is not framed; 0 when
    // the window tree cannot be read.
    xcb_window_t frameOf(xcb_window_t w) const
    {
        xcb_window_t top = w;
        for (;;) {
            xcb_query_tree_reply_t* t = xcb_query_tree_reply(c_, xcb_query_tree(c_, top), nullptr);
            if (!t)
                return 0;
            const xcb_window_t parent = t->parent;
            std::free(t);
            if (parent == root_ || parent == XCB_WINDOW_NONE)
                return top;
            top = parent;
        }
    }

    // The window's place in its parent, border included; empty when it
    // cannot be read.
    QRect outerRect(xcb_window_t w) const
    {
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr);
        if (!g)
            return {};
        const int border = 2 * g->border_width;
        const QRect r(g->x, g->y, g->width + border, g->height + border);
        std::free(g);
        return r;
    }

protected:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
};

} // namespace testkit
