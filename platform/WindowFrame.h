#pragma once
// The frame the desktop puts around a window (title bar and borders), at its
// size in the screen's own pixels: Qt gives a window's frame margins in its
// own pixels, each rounded to a whole one, so that on a screen scaled by a
// fraction the frame it tells can be smaller than the one shown.
#include <QSize>
#include <optional>

class QWidget;

namespace platform {

// What the window manager's frame adds to the window's own size, in the X
// server's pixels; none where the window is not framed, or not on X11.
std::optional<QSize> nativeFrameSize(const QWidget* window);

// A mouse button is held down on the desktop, wherever the pointer is: a
// person may be dragging a window's frame, which the window manager moves
// without telling the window until the button is let go. False where that
// cannot be known (not on X11).
bool pointerButtonHeld();

} // namespace platform
