#pragma once
// The part of the screen a window may take: the monitor it opens on, less the
// desktop's panels. Tests install a handler that gives a screen of their own.
#include <QRect>
#include <functional>
#include <optional>
#include <vector>

class QScreen;
class QWidget;

namespace platform {

// The work area of the monitor the window is on (of the primary monitor
// without a window).
QRect availableScreenArea(const QWidget* window);

// The work area of the monitor: on X11 the monitor less the strips the
// desktop's panels keep free on it, as the window manager tells them; where
// it tells neither, the area Qt gives.
QRect screenWorkArea(const QScreen* screen);

using ScreenAreaHandler = std::function<QRect(const QWidget*)>;
void setScreenAreaHandler(ScreenAreaHandler handler);

// A strip a panel keeps free along an edge of the X screen, in the X
// server's pixels (a dock window's _NET_WM_STRUT_PARTIAL).
struct ReservedStrip {
    enum Edge { Left, Right, Top, Bottom } edge;
    QRect rect;
};

// The strips a dock window's _NET_WM_STRUT_PARTIAL (12 numbers: left, right,
// top, bottom, then the first and last row or column of each strip) or
// _NET_WM_STRUT (the first 4 alone: each strip along the whole edge) keeps
// free on an X screen of the given size. A window that gives only the 4
// numbers for one edge and whose place on the screen is known (`place`)
// keeps free its own place: window managers give their own bars such a
// strut with the thickness counted from the edge of the monitor the bar is
// on, not from the screen's.
std::vector<ReservedStrip> reservedStrips(const std::vector<long>& strut, const QSize& root,
                                          const QRect& place = QRect());

// The work area of a monitor. `monitor` is its place as Qt gives it: its
// top-left corner in the X server's pixels, its size in Qt's pixels, which
// are `ratio` of the X server's. The strips, `desktopArea` (the window
// manager's _NET_WORKAREA) and `monitors` (every monitor of the screen; this
// one alone when empty) are in the X server's pixels.
//
// The monitor less the strips on it, less the bars the window manager shows
// on it (those of `ownWindows`, its shown windows in the X server's pixels,
// that lie thin and long along an edge of the monitor) whatever the desktop
// area says, and less what the desktop area cuts from its edges that
// neither a strip nor such a bar accounts for (a bar of the window
// manager's own that is not known otherwise). A desktop area is one
// rectangle across all monitors: an edge of it cuts a monitor only where it
// cuts that monitor least of all monitors it crosses (the bar lies along
// that monitor's edge; a monitor that reaches further is not cut by
// another's bar). Where it cuts several monitors alike and the window
// manager shows windows of its own in the band it cuts from some of them,
// only those are cut. Where that leaves nothing, `fallback`. Never larger
// than `fallback` where that lies on the monitor. Strips that would leave
// nothing of the monitor are another monitor's.
QRect monitorWorkArea(const QRect& monitor, double ratio, const std::vector<ReservedStrip>& strips,
                      const std::optional<QRect>& desktopArea, const QRect& fallback,
                      const std::vector<QRect>& monitors = {}, const std::vector<QRect>& ownWindows = {});

} // namespace platform
