#pragma once
// Windows that fit the screen.
//
// A window whose designed size, with its title bar and border, is larger
// than the screen area it opens on could not be used: its lowest buttons
// would lie below the screen's edge. Such a window opens scaled down to the
// area, through the proportional layout (its design is recorded first, so a
// later enlargement brings it back to the design), by one factor in both
// directions, so that its text, which follows the width, still fits the
// rows, which follow the height. Below the smallest readable share of its
// design it is not scaled further: it keeps that size as far as the area
// allows and its content scrolls. Windows that fit keep their designed size.
//
// A window opens on the monitor of the window it comes from: its parent's,
// else the active window's (whose command opened it), else the window shown
// last, else the primary monitor's; a window given a place of its own (the
// main window's saved place) opens on the monitor that holds it. It keeps
// its place relative to that monitor's work area, as it would have on the
// primary monitor.
//
// A program's window whose monitor or pixel ratio changes once it is shown
// (dragged to a monitor of another scale, where the window system keeps its
// size in the screen's own pixels), or whose monitor changes its place or
// size under it, is fitted again for that monitor from its design, as when
// it opens there, once the window system has done moving it (or the person
// dragging it has let it go): scaled to the monitor's area and moved inside
// it. The layout's record of a window is taken at its design, before it
// first moves, so that a size it has for a moment between two scales is
// never taken for its design.
//
// Every window, scaled or not, is placed so that its whole frame (title bar
// and borders) lies inside the area; a window whose frame already does keeps
// its place. Places are those of the frame's top-left corner. Until the
// desktop has framed a window, a usual title bar and border are allowed
// for; once it has, the window is fitted and placed again with its real
// frame.
#include <QtGlobal>

class QWidget;
class QSize;
class QRect;
class QPoint;
class QScreen;

namespace shell {

// The smallest share of its design, in percent, a window is scaled down to.
constexpr int kSmallestReadablePercent = 70;

// The whole percent of its design a window is laid out at so that, with
// what lies around it (title bar, borders, menu and tool bars), it fits the
// area: 100 when it fits, else the smaller of the width's and the height's
// share, never below kSmallestReadablePercent.
int fittedPercent(const QSize& designed, const QSize& around, const QRect& area);

// The designed size at fittedPercent, in whole pixels, both sides at the same
// whole percent of the design; the designed size when that fits.
QSize fittedSize(const QSize& designed, const QSize& around, const QRect& area);

// Where the frame's top-left corner goes so that the whole frame lies inside
// the area: where it is when it already does, otherwise moved the least. A
// frame larger than the area keeps its top-left corner inside it.
QPoint placedFrame(const QRect& frame, const QRect& area);

// The size the window's title bar and borders add to it: the desktop's own
// once it has framed the window, before that an allowance for a usual one.
// The desktop's frame is counted at its size in the screen's own pixels.
QSize windowFrameSize(const QWidget* window);

// A frame of the given size in the screen's own pixels in Qt's pixels at
// the pixel ratio: each side in the whole pixels that hold it.
QSize frameSizeFromNative(const QSize& native, qreal ratio);

// Scales the window down to its screen's area when it does not fit, and
// moves it so that its whole frame lies inside the area.
void fitToScreen(QWidget* window);

// Puts the window's frame in the middle of its screen's area: the screen it
// opens on (originScreen) until it has been placed.
void centreOnScreen(QWidget* window);

// Puts the window's frame (title bar included) with its top-left corner at
// the given place, before or after the window is shown or framed, on the
// monitor that holds that place.
void placeFrameAt(QWidget* window, const QPoint& at);

// The monitor a window not yet placed opens on: that of the window it comes
// from, as above.
QScreen* originScreen(const QWidget* window);

// Moves a window that has not been placed yet to the monitor it opens on,
// at the place relative to that monitor's work area it has on its own.
void openOnOriginScreen(QWidget* window);

// The fit still looks after the window: it was shown, or went to another
// monitor, a moment ago, and the window manager may yet answer what the fit
// asked for it. Its size and place are final once this is false.
bool fitSettling(const QWidget* window);

// From now on, every window is fitted to the screen each time it is shown:
// the programs' windows (named "frm...") as above, message boxes and Qt's
// own dialogs by their layouts (as large as the area at most, their content
// scrolling where that is too small), every window with size hints a window
// manager can take. A fitted window made smaller by hand than the content it
// scrolls gets the scroll bars its content then needs.
void installScreenFit();

} // namespace shell
