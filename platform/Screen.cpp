#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/X11Desktop.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

ScreenAreaHandler& handler()
{
    static ScreenAreaHandler h;
    return h;
}

// A rectangle in the X server's pixels in Qt's, on a monitor whose top-left
// corner is `origin` in both, rounded as Qt rounds a monitor's areas: the
// distance from that corner and the size are scaled, each to the nearest
// whole pixel.
QRect fromNative(const QRect& r, const QPoint& origin, double ratio)
{
    auto scaled = [ratio](int v) { return static_cast<int>(std::lround(v / ratio)); };
    return QRect(origin.x() + scaled(r.x() - origin.x()), origin.y() + scaled(r.y() - origin.y()), scaled(r.width()),
                 scaled(r.height()));
}

} // namespace

std::vector<ReservedStrip> reservedStrips(const std::vector<long>& strut, const QSize& root)
{
    std::vector<ReservedStrip> out;
    if (strut.size() < 4)
        return out;
    const bool partial = strut.size() >= 12;
    // The first and last row or column of a strip; the whole edge where the
    // strut does not say, or says nothing sensible.
    auto span = [&](size_t i, int whole) {
        long first = partial ? strut[i] : 0;
        long last = partial ? strut[i + 1] : whole - 1;
        if (last < first || first < 0)
            first = 0, last = whole - 1;
        last = std::min<long>(last, whole - 1);
        return std::pair<int, int>(static_cast<int>(first), static_cast<int>(last - first + 1));
    };
    auto thickness = [&](size_t i, int whole) { return static_cast<int>(std::clamp<long>(strut[i], 0, whole)); };
    if (const int w = thickness(0, root.width()); w > 0) {
        const auto [y, h] = span(4, root.height());
        out.push_back({ReservedStrip::Left, QRect(0, y, w, h)});
    }
    if (const int w = thickness(1, root.width()); w > 0) {
        const auto [y, h] = span(6, root.height());
        out.push_back({ReservedStrip::Right, QRect(root.width() - w, y, w, h)});
    }
    if (const int h = thickness(2, root.height()); h > 0) {
        const auto [x, w] = span(8, root.width());
        out.push_back({ReservedStrip::Top, QRect(x, 0, w, h)});
    }
    if (const int h = thickness(3, root.height()); h > 0) {
        const auto [x, w] = span(10, root.width());
        out.push_back({ReservedStrip::Bottom, QRect(x, root.height() - h, w, h)});
    }
    return out;
}

QRect monitorWorkArea(const QRect& monitor, double ratio, const std::vector<ReservedStrip>& strips,
                      const std::optional<QRect>& desktopArea, const QRect& fallback)
{
    if (monitor.isEmpty() || ratio <= 0)
        return fallback;
    // The monitor in the X server's pixels.
    const QRect native(monitor.topLeft(), QSize(static_cast<int>(std::lround(monitor.width() * ratio)),
                                                static_cast<int>(std::lround(monitor.height() * ratio))));
    QRect area;
    if (!strips.empty()) {
        area = native;
        for (const ReservedStrip& s : strips) {
            if (!s.rect.intersects(area))
                continue;
            QRect cut = area;
            switch (s.edge) {
            case ReservedStrip::Left: cut.setLeft(std::max(area.left(), s.rect.right() + 1)); break;
            case ReservedStrip::Right: cut.setRight(std::min(area.right(), s.rect.left() - 1)); break;
            case ReservedStrip::Top: cut.setTop(std::max(area.top(), s.rect.bottom() + 1)); break;
            case ReservedStrip::Bottom: cut.setBottom(std::min(area.bottom(), s.rect.top() - 1)); break;
            }
            if (!cut.isEmpty())
                area = cut;
        }
    } else if (desktopArea && !desktopArea->isEmpty()) {
        area = native & *desktopArea;
    }
    if (area.isEmpty())
        return fallback;
    area = fromNative(area, monitor.topLeft(), ratio) & monitor;
    if (area.isEmpty())
        return fallback;
    if (const QRect within = area & fallback; !within.isEmpty())
        area = within;
    return area;
}

#ifdef SUITE_HAVE_XCB
namespace {

// The X server's answers about the desktop: the window manager's work area
// and the strips its panels keep free, in the X server's pixels.
struct XDesktop {
    QSize root;
    std::optional<QRect> workArea;
    std::vector<ReservedStrip> strips;
};

using x11::Reply;

std::vector<long> cardinalsOf(xcb_get_property_reply_t* r)
{
    std::vector<long> out;
    if (r && r->format == 32) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
        const int n = xcb_get_property_value_length(r) / 4;
        out.assign(v, v + n);
    }
    return out;
}

std::optional<XDesktop> readXDesktop()
{
    xcb_connection_t* c = x11::programConnection();
    if (!c)
        return std::nullopt;
    const xcb_screen_t* screen = x11::programScreen(c);
    if (!screen)
        return std::nullopt;
    const xcb_window_t root = screen->root;
    static const xcb_atom_t workArea = x11::atomNamed(c, "_NET_WORKAREA");
    static const xcb_atom_t desktop = x11::atomNamed(c, "_NET_CURRENT_DESKTOP");
    static const xcb_atom_t clients = x11::atomNamed(c, "_NET_CLIENT_LIST");
    static const xcb_atom_t strut = x11::atomNamed(c, "_NET_WM_STRUT");
    static const xcb_atom_t strutPartial = x11::atomNamed(c, "_NET_WM_STRUT_PARTIAL");
    XDesktop out;
    out.root = QSize(screen->width_in_pixels, screen->height_in_pixels);

    // All asked at once, then the answers read.
    const auto areaCookie = xcb_get_property(c, 0, root, workArea, XCB_ATOM_CARDINAL, 0, 4 * 64);
    const auto desktopCookie = xcb_get_property(c, 0, root, desktop, XCB_ATOM_CARDINAL, 0, 1);
    const auto clientsCookie = xcb_get_property(c, 0, root, clients, XCB_ATOM_WINDOW, 0, 4096);
    const auto treeCookie = xcb_query_tree(c, root);
    const std::vector<long> areas =
        cardinalsOf(Reply<xcb_get_property_reply_t>(xcb_get_property_reply(c, areaCookie, nullptr)).get());
    const std::vector<long> current =
        cardinalsOf(Reply<xcb_get_property_reply_t>(xcb_get_property_reply(c, desktopCookie, nullptr)).get());
    const size_t at = 4 * static_cast<size_t>(current.empty() ? 0 : std::max(0L, current[0]));
    if (areas.size() >= at + 4)
        out.workArea = QRect(int(areas[at]), int(areas[at + 1]), int(areas[at + 2]), int(areas[at + 3]));
    else if (areas.size() >= 4)
        out.workArea = QRect(int(areas[0]), int(areas[1]), int(areas[2]), int(areas[3]));

    // The panels: the windows the window manager looks after, and the
    // shown windows at the top of the screen (a panel it does not frame).
    std::vector<xcb_window_t> windows;
    if (const Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(c, clientsCookie, nullptr)};
        r && r->format == 32) {
        const auto* v = static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()));
        windows.assign(v, v + xcb_get_property_value_length(r.get()) / 4);
    }
    std::vector<xcb_window_t> children;
    if (const Reply<xcb_query_tree_reply_t> t{xcb_query_tree_reply(c, treeCookie, nullptr)}) {
        const xcb_window_t* v = xcb_query_tree_children(t.get());
        children.assign(v, v + xcb_query_tree_children_length(t.get()));
    }
    std::vector<xcb_get_window_attributes_cookie_t> shown;
    shown.reserve(children.size());
    for (xcb_window_t w : children)
        shown.push_back(xcb_get_window_attributes(c, w));
    for (size_t i = 0; i < children.size(); ++i) {
        const Reply<xcb_get_window_attributes_reply_t> a{xcb_get_window_attributes_reply(c, shown[i], nullptr)};
        if (a && a->map_state == XCB_MAP_STATE_VIEWABLE && !a->override_redirect &&
            std::find(windows.begin(), windows.end(), children[i]) == windows.end())
            windows.push_back(children[i]);
    }
    std::vector<std::pair<xcb_get_property_cookie_t, xcb_get_property_cookie_t>> struts;
    struts.reserve(windows.size());
    for (xcb_window_t w : windows)
        struts.emplace_back(xcb_get_property(c, 0, w, strutPartial, XCB_ATOM_CARDINAL, 0, 12),
                            xcb_get_property(c, 0, w, strut, XCB_ATOM_CARDINAL, 0, 4));
    for (const auto& [partialCookie, wholeCookie] : struts) {
        std::vector<long> values =
            cardinalsOf(Reply<xcb_get_property_reply_t>(xcb_get_property_reply(c, partialCookie, nullptr)).get());
        const std::vector<long> whole =
            cardinalsOf(Reply<xcb_get_property_reply_t>(xcb_get_property_reply(c, wholeCookie, nullptr)).get());
        if (values.size() < 12)
            values = whole;
        for (const ReservedStrip& s : reservedStrips(values, out.root))
            out.strips.push_back(s);
    }
    return out;
}

} // namespace
#endif

QRect screenWorkArea(const QScreen* screen)
{
    if (!screen)
        return {};
    const QRect fallback = screen->availableGeometry();
#ifdef SUITE_HAVE_XCB
    if (const std::optional<XDesktop> x = readXDesktop())
        return monitorWorkArea(screen->geometry(), screen->devicePixelRatio(), x->strips, x->workArea, fallback);
#endif
    return fallback;
}

QRect availableScreenArea(const QWidget* window)
{
    if (handler())
        return handler()(window);
    const QScreen* s = window ? window->screen() : nullptr;
    if (!s)
        s = QGuiApplication::primaryScreen();
    return screenWorkArea(s);
}

void setScreenAreaHandler(ScreenAreaHandler h) { handler() = std::move(h); }

} // namespace platform
