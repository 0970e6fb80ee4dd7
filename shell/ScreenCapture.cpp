/*
 * Takes pictures of windows and prints a picture scaled to one page. CaptureForegroundWindow first
 * asks the platform layer for the active window's picture. Only when that layer reports nothing
 * does it fall back to this program's own active window, which CaptureWindowArea grabs with its
 * frame. CaptureWindowArea reads the screen's pixels and, failing that, has the widget draw
 * itself. PrintPictureFitted sizes the picture with FittedSize before drawing it.
 */
#include "shell/ScreenCapture.h"

#include "platform/ActiveWindowPicture.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QWidget>

namespace shell::ScreenCapture {

namespace {

// The reason is read as Latin-1 text, and the fixed sentence saying that nothing was captured is
// appended to it.
QString nothingCaptured(const char* why)
{
    return QString::fromLatin1(why) + QStringLiteral(" Nothing was captured.");
}

} // namespace

Capture CaptureForegroundWindow()
{
    using Status = platform::ActiveWindowPicture::Status;
    platform::ActiveWindowPicture desktop = platform::pictureOfActiveWindow();
    // Every status the platform layer reports ends the capture here. Only NotReported goes on to
    // look among this program's own windows.
    switch (desktop.status) {
    case Status::Taken:
        return {desktop.picture, {}};
    case Status::NoneActive:
        return {{}, nothingCaptured("No window was active when the two seconds ended.")};
    case Status::NotOnScreen:
        return {{}, nothingCaptured("The active window is not shown on the screen.")};
    case Status::Unreadable:
        return {{}, nothingCaptured("The screen did not give the pixels of the active window.")};
    case Status::NotReported:
        break;
    }
    // Only the program knows which of its own windows is active.
    QWidget* w = QApplication::activeWindow();
    if (!w || !w->isVisible())
        return {{}, nothingCaptured("No window of this program was active when the two seconds ended, and this "
                                    "desktop does not let a program capture the windows of other programs.")};
    const QRect r = w->frameGeometry();
    // A rectangle starting at 0,0 with the frame's width and height covers the whole window, title
    // bar included.
    QPixmap picture = CaptureWindowArea(w, false, 0, 0, r.width(), r.height());
    if (picture.isNull())
        return {{}, nothingCaptured("The screen did not give the pixels of the active window.")};
    return {picture, {}};
}

QPixmap CaptureWindowArea(QWidget* window, bool clientOnly, int left, int top, int width, int height)
{
    if (!window || width <= 0 || height <= 0)
        return {};
    if (!clientOnly) {
        // The screen's pixels under the window, frame and title bar included.
        if (QScreen* scr = window->screen()) {
            const QPoint origin = window->frameGeometry().topLeft() + QPoint(left, top);
            const QPoint rel = origin - scr->geometry().topLeft();
            // Window id 0 grabs the screen itself, so the window's frame position is first made
            // relative to that screen's top left.
            QPixmap p = scr->grabWindow(0, rel.x(), rel.y(), width, height);
            const QSize logical = p.deviceIndependentSize().toSize();
            // A null grab, or one whose logical size differs from the size asked for, is not used,
            // for example when part of the area lies off the screen.
            if (!p.isNull() && logical == QSize(width, height))
                return p;
        }
        // The display server gives no pixels of the screen: the window draws
        // its own inner area instead.
        const QPoint inner = window->geometry().topLeft() - window->frameGeometry().topLeft();
        return window->grab(QRect(QPoint(left, top) - inner, QSize(width, height)) & window->rect());
    }
    return window->grab(QRect(left, top, width, height) & window->rect());
}

// For example, a picture of 800x400 (ratio 2) on a printable area of 600x800 (ratio 0.75) takes
// the full width: 600x300.
QSizeF FittedSize(const QSizeF& picture, const QSizeF& printable)
{
    // Any empty side gives an empty size, which also keeps the ratios from dividing by zero.
    if (picture.width() <= 0 || picture.height() <= 0 || printable.width() <= 0 || printable.height() <= 0)
        return {};
    const double pictureRatio = picture.width() / picture.height();
    const double pageRatio = printable.width() / printable.height();
    if (pictureRatio >= pageRatio)
        return {printable.width(), printable.width() / pictureRatio};
    return {printable.height() * pictureRatio, printable.height()};
}

bool PrintPictureFitted(QPrinter& printer, const QPixmap& picture)
{
    if (picture.isNull())
        return false;
    // A square picture is printed portrait. The orientation is set before begin() so that it
    // applies to the page being opened.
    printer.setPageOrientation(picture.height() < picture.width() ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QSizeF printable(printer.width(), printer.height());
    const QSizeF size = FittedSize(QSizeF(picture.size()), printable);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(QPointF(0, 0), size), picture, QRectF(picture.rect()));
    // The print succeeds only if the painter ends cleanly.
    return painter.end();
}

} // namespace shell::ScreenCapture
