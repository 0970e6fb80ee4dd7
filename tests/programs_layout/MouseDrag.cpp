/*
 * Fakes pointer motion and left-button presses and releases through the X server's XTest
 * extension, on the X display connection Qt's xcb platform holds; each call flushes so the server
 * acts at once. available tells whether that connection exists and the extension answers.
 */
#include "MouseDrag.h"

#include <QGuiApplication>
#include <QPoint>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace desktopmouse {

namespace {

Display* display()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Null when Qt runs on a platform other than X11.
    return x11 ? x11->display() : nullptr;
}

} // namespace

bool available()
{
    Display* d = display();
    int event = 0, error = 0, major = 0, minor = 0;
    return d && XTestQueryExtension(d, &event, &error, &major, &minor);
}

void moveTo(const QPoint& at)
{
    Display* d = display();
    // Screen -1 moves the pointer on the screen it is already on; CurrentTime sends it without
    // delay.
    XTestFakeMotionEvent(d, -1, at.x(), at.y(), CurrentTime);
    XFlush(d);
}

void press()
{
    Display* d = display();
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XFlush(d);
}

void release()
{
    Display* d = display();
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XFlush(d);
}

} // namespace desktopmouse
