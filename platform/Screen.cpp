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

std::vector<ReservedStrip> reservedStrips(const std::vector<long>& strut, const QSize& root, const QRect& place)
{
    std::vector<ReservedStrip> out;
    if (strut.size() < 4)
        return out;
    if (strut.size() < 12 && !place.isEmpty()) {
        // A bar's whole-edge strut for one edge: the bar's own place.
        int named = 0, edge = 0;
        for (int i = 0; i < 4; ++i)
            if (strut[size_t(i)] > 0)
                ++named, edge = i;
        if (const QRect onScreen = place & QRect(QPoint(), root); named == 1 && !onScreen.isEmpty()) {
            out.push_back({static_cast<ReservedStrip::Edge>(edge), onScreen});
            return out;
        }
    }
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

namespace {

constexpr ReservedStrip::Edge kEdges[] = {ReservedStrip::Left, ReservedStrip::Right, ReservedStrip::Top,
                                          ReservedStrip::Bottom};

// A monitor as Qt gives it (corner in the X server's pixels, size in Qt's)
// in the X server's pixels.
QRect nativeMonitor(const QRect& monitor, double ratio)
{
    return QRect(monitor.topLeft(), QSize(static_cast<int>(std::lround(monitor.width() * ratio)),
                                          static_cast<int>(std::lround(monitor.height() * ratio))));
}

// The area less what lies beyond the strip's inner edge on the strip's side.
QRect cutAlong(const QRect& area, ReservedStrip::Edge edge, const QRect& strip)
{
    QRect cut = area;
    switch (edge) {
    case ReservedStrip::Left: cut.setLeft(std::max(area.left(), strip.right() + 1)); break;
    case ReservedStrip::Right: cut.setRight(std::min(area.right(), strip.left() - 1)); break;
    case ReservedStrip::Top: cut.setTop(std::max(area.top(), strip.bottom() + 1)); break;
    case ReservedStrip::Bottom: cut.setBottom(std::min(area.bottom(), strip.top() - 1)); break;
    }
    return cut;
}

// The band the desktop area leaves out along one side of the screen.
QRect bandOutside(const QRect& desktop, ReservedStrip::Edge edge)
{
    constexpr int far = 1 << 20;
    switch (edge) {
    case ReservedStrip::Left: return QRect(QPoint(-far, -far), QPoint(desktop.left() - 1, far));
    case ReservedStrip::Right: return QRect(QPoint(desktop.right() + 1, -far), QPoint(far, far));
    case ReservedStrip::Top: return QRect(QPoint(-far, -far), QPoint(far, desktop.top() - 1));
    case ReservedStrip::Bottom: return QRect(QPoint(-far, desktop.bottom() + 1), QPoint(far, far));
    }
    return {};
}

// How many rows or columns the desktop area's edge on that side takes from
// the monitor; 0 where the edge does not cross the monitor.
int cutBy(const QRect& monitor, const QRect& desktop, ReservedStrip::Edge edge)
{
    const bool across = edge == ReservedStrip::Left || edge == ReservedStrip::Right
                            ? desktop.top() <= monitor.bottom() && desktop.bottom() >= monitor.top()
                            : desktop.left() <= monitor.right() && desktop.right() >= monitor.left();
    const QRect kept = cutAlong(monitor, edge, bandOutside(desktop, edge));
    if (!across || kept.isEmpty())
        return 0;
    return edge == ReservedStrip::Left || edge == ReservedStrip::Right ? monitor.width() - kept.width()
                                                                       : monitor.height() - kept.height();
}

// Whether a panel's strip on that side reaches the desktop area's edge, so
// that the strips tell where the band the window manager left out lies.
bool accountedFor(const std::vector<ReservedStrip>& strips, const QRect& desktop, ReservedStrip::Edge edge)
{
    const QRect band = bandOutside(desktop, edge);
    return std::any_of(strips.begin(), strips.end(), [&](const ReservedStrip& s) {
        return s.edge == edge && cutAlong(band, edge, s.rect).isEmpty();
    });
}

// A scaled monitor's size in the X server's pixels is known to a pixel or
// two.
constexpr int kRounding = 2;

// The part of the window on the monitor and the edge it lies along when it
// is a bar there: it reaches that edge, is thin across it (a quarter of the
// monitor at the most) and long along it (more than twice as long as it is
// thick). Along two edges, as in a corner, the one it takes less from.
std::optional<ReservedStrip> barOn(const QRect& monitor, const QRect& window)
{
    const QRect on = window & monitor;
    if (on.isEmpty())
        return std::nullopt;
    std::optional<ReservedStrip> best;
    int thinnest = 0;
    for (ReservedStrip::Edge edge : kEdges) {
        const bool across = edge == ReservedStrip::Top || edge == ReservedStrip::Bottom;
        const int thick = across ? on.height() : on.width();
        const int length = across ? on.width() : on.height();
        const int whole = across ? monitor.height() : monitor.width();
        bool reaches = false;
        switch (edge) {
        case ReservedStrip::Left: reaches = on.left() <= monitor.left() + kRounding; break;
        case ReservedStrip::Right: reaches = on.right() >= monitor.right() - kRounding; break;
        case ReservedStrip::Top: reaches = on.top() <= monitor.top() + kRounding; break;
        case ReservedStrip::Bottom: reaches = on.bottom() >= monitor.bottom() - kRounding; break;
        }
        if (!reaches || thick * 4 > whole || length <= 2 * thick)
            continue;
        if (!best || thick < thinnest)
            best = ReservedStrip{edge, on}, thinnest = thick;
    }
    return best;
}

} // namespace

QRect monitorWorkArea(const QRect& monitor, double ratio, const std::vector<ReservedStrip>& strips,
                      const std::optional<QRect>& desktopArea, const QRect& fallback,
                      const std::vector<QRect>& monitors, const std::vector<QRect>& ownWindows)
{
    if (monitor.isEmpty() || ratio <= 0)
        return fallback;
    const QRect native = nativeMonitor(monitor, ratio);
    QRect area = native;
    for (const ReservedStrip& s : strips) {
        if (!s.rect.intersects(area))
            continue;
        if (const QRect cut = cutAlong(area, s.edge, s.rect); !cut.isEmpty())
            area = cut;
    }
    // The window manager's own bars on this monitor, whether or not its
    // desktop area leaves them out: some cut the desktop area along the
    // whole screen's edge, on another monitor, and some not at all.
    for (const QRect& w : ownWindows)
        if (const std::optional<ReservedStrip> bar = barOn(native, w))
            if (const QRect cut = cutAlong(area, bar->edge, bar->rect); !cut.isEmpty())
                area = cut;
    if (desktopArea && !desktopArea->isEmpty()) {
        const std::vector<QRect> all = monitors.empty() ? std::vector<QRect>{native} : monitors;
        for (ReservedStrip::Edge edge : kEdges) {
            const int cut = cutBy(native, *desktopArea, edge);
            if (cut == 0 || accountedFor(strips, *desktopArea, edge))
                continue;
            // A bar of the window manager's own along that edge of any
            // monitor is what the desktop area leaves out there, and is cut
            // from its monitor above: the band cuts no monitor.
            const bool barAlongEdge = std::any_of(all.begin(), all.end(), [&](const QRect& m) {
                return std::any_of(ownWindows.begin(), ownWindows.end(), [&](const QRect& w) {
                    const std::optional<ReservedStrip> bar = barOn(m, w);
                    return bar && bar->edge == edge;
                });
            });
            if (barAlongEdge)
                continue;
            int least = cut;
            for (const QRect& m : all)
                if (const int other = cutBy(m, *desktopArea, edge); other > 0)
                    least = std::min(least, other);
            if (cut > least + kRounding)
                continue;
            // Of the monitors it cuts alike, those where the window manager
            // shows a window of its own in the band, where it does so.
            const QRect band = bandOutside(*desktopArea, edge);
            auto barIn = [&](const QRect& m) {
                return std::any_of(ownWindows.begin(), ownWindows.end(),
                                   [&](const QRect& w) { return w.intersects(m & band); });
            };
            const bool barSomewhere = std::any_of(all.begin(), all.end(), [&](const QRect& m) {
                const int other = cutBy(m, *desktopArea, edge);
                return other > 0 && other <= least + kRounding && barIn(m);
            });
            if (barSomewhere && !barIn(native))
                continue;
            if (const QRect kept = cutAlong(area, edge, band); !kept.isEmpty())
                area = kept;
        }
    }
    area = fromNative(area, monitor.topLeft(), ratio) & monitor;
    if (area.isEmpty())
        return fallback;
    if (const QRect within = area & fallback; !within.isEmpty())
        area = within;
    return area;
}

#ifdef SUITE_X11_DESKTOP
namespace {

// The X server's answers about the desktop: the window manager's work area
// and the strips its panels keep free, in the X server's pixels.
struct XDesktop {
    QSize root;
    std::optional<QRect> workArea;
    std::vector<ReservedStrip> strips;
    std::vector<QRect> ownWindows;   // the window manager's shown windows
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

// The window's place on the screen, border included; empty when it cannot
// be read.
QRect placeOf(xcb_connection_t* c, xcb_window_t w, xcb_window_t root)
{
    const auto geometryCookie = xcb_get_geometry(c, w);
    const auto atCookie = xcb_translate_coordinates(c, w, root, 0, 0);
    const Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c, geometryCookie, nullptr)};
    const Reply<xcb_translate_coordinates_reply_t> at{xcb_translate_coordinates_reply(c, atCookie, nullptr)};
    if (!g || !at)
        return {};
    const int border = g->border_width;
    return QRect(at->dst_x - border, at->dst_y - border, g->width + 2 * border, g->height + 2 * border);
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

    // The panels: the windows the window manager looks after, the shown
    // windows at the top of the screen (a panel it does not frame), and the
    // windows inside a shown frame that the window manager keeps to itself
    // (an override-redirect one: its own bars).
    auto add = [](std::vector<xcb_window_t>& to, const xcb_window_t* v, size_t n) {
        for (size_t i = 0; i < n; ++i)
            if (std::find(to.begin(), to.end(), v[i]) == to.end())
                to.push_back(v[i]);
    };
    std::vector<xcb_window_t> windows;
    if (const Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(c, clientsCookie, nullptr)};
        r && r->format == 32) {
        const auto* v = static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()));
        add(windows, v, size_t(xcb_get_property_value_length(r.get()) / 4));
    }
    const std::vector<xcb_window_t> managed = windows;
    std::vector<xcb_window_t> children;
    if (const Reply<xcb_query_tree_reply_t> t{xcb_query_tree_reply(c, treeCookie, nullptr)})
        add(children, xcb_query_tree_children(t.get()), size_t(xcb_query_tree_children_length(t.get())));
    std::vector<xcb_get_window_attributes_cookie_t> shown;
    shown.reserve(children.size());
    for (xcb_window_t w : children)
        shown.push_back(xcb_get_window_attributes(c, w));
    // The window manager's own windows: those its connection made, as the
    // window that says it runs.
    const uint32_t idMask = xcb_get_setup(c)->resource_id_mask;
    const xcb_window_t manager = x11::windowManagerCheck(c, root);
    std::vector<xcb_query_tree_cookie_t> frames;
    std::vector<xcb_window_t> own;
    for (size_t i = 0; i < children.size(); ++i) {
        const Reply<xcb_get_window_attributes_reply_t> a{xcb_get_window_attributes_reply(c, shown[i], nullptr)};
        if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        add(windows, &children[i], 1);
        if (a->override_redirect)
            frames.push_back(xcb_query_tree(c, children[i]));
        if (manager != 0 && (children[i] & ~idMask) == (manager & ~idMask))
            own.push_back(children[i]);
    }
    // Less the frames it keeps around the windows it looks after: the
    // root's children that hold them.
    std::vector<xcb_window_t> level = managed;
    for (int depth = 0; depth < 4 && !level.empty() && !own.empty(); ++depth) {
        std::vector<xcb_query_tree_cookie_t> up;
        up.reserve(level.size());
        for (xcb_window_t w : level)
            up.push_back(xcb_query_tree(c, w));
        std::vector<xcb_window_t> next;
        for (size_t i = 0; i < level.size(); ++i) {
            const Reply<xcb_query_tree_reply_t> t{xcb_query_tree_reply(c, up[i], nullptr)};
            if (!t || t->parent == 0)
                continue;
            if (t->parent == root)
                own.erase(std::remove(own.begin(), own.end(), level[i]), own.end());
            else
                next.push_back(t->parent);
        }
        level = std::move(next);
    }
    for (xcb_window_t w : own)
        if (const QRect place = placeOf(c, w, root); !place.isEmpty())
            out.ownWindows.push_back(place);
    for (const xcb_query_tree_cookie_t& cookie : frames)
        if (const Reply<xcb_query_tree_reply_t> t{xcb_query_tree_reply(c, cookie, nullptr)})
            add(windows, xcb_query_tree_children(t.get()), size_t(xcb_query_tree_children_length(t.get())));

    std::vector<std::pair<xcb_get_property_cookie_t, xcb_get_property_cookie_t>> struts;
    struts.reserve(windows.size());
    for (xcb_window_t w : windows)
        struts.emplace_back(xcb_get_property(c, 0, w, strutPartial, XCB_ATOM_CARDINAL, 0, 12),
                            xcb_get_property(c, 0, w, strut, XCB_ATOM_CARDINAL, 0, 4));
    for (size_t i = 0; i < windows.size(); ++i) {
        const auto& [partialCookie, wholeCookie] = struts[i];
        std::vector<long> values =
            cardinalsOf(Reply<xcb_get_property_reply_t>(xcb_get_property_reply(c, partialCookie, nullptr)).get());
        const std::vector<long> whole =
            cardinalsOf(Reply<xcb_get_property_reply_t>(xcb_get_property_reply(c, wholeCookie, nullptr)).get());
        QRect place;
        if (values.size() < 12) {
            values = whole;
            if (!values.empty())
                place = placeOf(c, windows[i], root);
        }
        for (const ReservedStrip& s : reservedStrips(values, out.root, place))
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
#ifdef SUITE_X11_DESKTOP
    if (const std::optional<XDesktop> x = readXDesktop()) {
        std::vector<QRect> monitors;
        for (const QScreen* s : QGuiApplication::screens())
            monitors.push_back(nativeMonitor(s->geometry(), s->devicePixelRatio()));
        return monitorWorkArea(screen->geometry(), screen->devicePixelRatio(), x->strips, x->workArea, fallback,
                               monitors, x->ownWindows);
    }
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
