#pragma once
// Lines and thin box edges drawn in whole pixels of the screen.
//
// On a screen scaled by a fraction (125 %, 150 %) a control's edges fall
// between the screen's pixels. A 1 px line or box edge drawn along them, as
// a frame draws itself, can then fall on a pixel the control may not paint,
// and is lost. A frame kept whole draws its line, or its four edges, on the
// screen pixels the control owns, each at least one of them thick.
class QFrame;
class QPainter;

namespace shell {

// From now on the frame (one that draws nothing but its frame: a line, an
// empty box, the border of a box of text or a list) draws its line or its
// edges whole.
void keepFrameWhole(QFrame* frame);

// Draws the frame's line or edges whole; for a control that draws its own
// content after its frame, from its paint handler.
void drawFrameWhole(QPainter& painter, const QFrame* frame);

} // namespace shell
