#pragma once
// Taking a picture of a window, and printing a picture fitted to one page.
#include <QPixmap>
#include <QSizeF>
#include <QString>

class QPrinter;
class QWidget;

namespace shell::ScreenCapture {

// A capture: the picture, or when none could be taken, the message that
// says why (and no picture).
struct Capture {
    QPixmap picture;
    QString refusal;
};

// A picture of the whole window in the foreground, frame and title bar
// included: on X11 the window the window manager reports active, whichever
// program owns it. A display server that names no active window to programs
// leaves only the program's own active window; with none of them active the
// capture is refused: no other picture stands in for it.
Capture CaptureForegroundWindow();

// A picture of the rectangle (left, top, width, height) in pixels relative to
// the window's inner area (clientOnly) or to its whole window with frame.
QPixmap CaptureWindowArea(QWidget* window, bool clientOnly, int left, int top, int width, int height);

// The size at which a picture fills the printable area without changing its
// shape: the full printable width when its width-to-height ratio is at least
// the page's, else the full printable height.
QSizeF FittedSize(const QSizeF& picture, const QSizeF& printable);

// Sets the printer's orientation from the picture's shape (landscape when it
// is wider than high), draws the picture fitted at the printable area's top
// left corner and ends the document. False when nothing could be printed.
bool PrintPictureFitted(QPrinter& printer, const QPixmap& picture);

} // namespace shell::ScreenCapture
