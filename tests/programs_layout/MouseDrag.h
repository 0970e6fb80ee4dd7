#pragma once
// The mouse of the desktop tests, moved and pressed through the X server's
// test extension: the window manager and the program get the events from
// the server as from a person's mouse. (Kept apart from the tests: Xlib's
// headers define names such as None and Bool.)
class QPoint;

namespace desktopmouse {

// The X server's test extension is there.
bool available();
// Moves the pointer to the point (in the X server's pixels).
void moveTo(const QPoint& at);
// Presses or releases the left button where the pointer is.
void press();
void release();

} // namespace desktopmouse
