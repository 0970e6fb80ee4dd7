#include "shell/ScreenFit.h"
#include "platform/Screen.h"
#include "platform/WindowFrame.h"
#include "shell/Resize.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QSize>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace shell {

namespace {

// Before a window is first mapped the desktop has not yet given it a frame;
// a title bar and border of this size are allowed for (larger than most, so
// that the window is fitted again, larger, once its real frame is known).
constexpr int kAssumedFrameWidth = 8;
constexpr int kAssumedFrameHeight = 38;

// The window's design as it was first shown: the inner area that its
// controls are laid out in, and what the window adds around it.
const char* const kDesignedInner = "screenFitDesignedInner";
const char* const kDesignedAround = "screenFitDesignedAround";
// Set on a window that was scaled to fit.
const char* const kFitted = "screenFitFitted";
// The frame size the window was last fitted with.
const char* const kFittedFrame = "screenFitFrame";
// The size a program's window had after it was last fitted.
const char* const kFitSize = "screenFitSize";
// Set on a window once it has a place: on the monitor it opens on, or one
// given to it.
const char* const kPlaced = "screenFitPlaced";
// The monitor (its name) and the pixel ratio a program's window was last
// fitted for.
const char* const kFitMonitor = "screenFitMonitor";
const char* const kFitRatio = "screenFitRatio";
// The monitor's place and size the window was last fitted for.
const char* const kFitGeometry = "screenFitGeometry";
// Set while a window waits to be fitted again for its new monitor, and on a
// window to be fitted again from its design.
const char* const kRefitDue = "screenFitRefitDue";
const char* const kFromDesign = "screenFitFromDesign";
// Set while the window is looked at after it is shown, before the window
// manager has settled its size: a size it has then is none a person gave.
// (The number of watches that look at it.)
const char* const kSettling = "screenFitSettling";

// The window shown last that is still shown: where a window opened while no
// window is active comes from.
QPointer<QWidget>& lastShown()
{
    static QPointer<QWidget> w;
    return w;
}

// The desktop has put its frame around the window.
bool isFramed(const QWidget* w)
{
    const QWindow* handle = w->windowHandle();
    return handle && handle->isVisible() && !handle->frameMargins().isNull();
}

// The scroll area scrollContent gave the window, if any.
QScrollArea* scrollAreaOf(const QWidget* window)
{
    return window->findChild<QScrollArea*>(QString::fromLatin1(Resize::ScrollAreaName));
}

// Moves the controls `from` holds (not its own windows) into `to`, each at
// its place and as shown or hidden as it was.
void moveControls(QWidget* from, QWidget* to)
{
    const QObjectList children = from->children();
    for (QObject* o : children) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        const bool shown = !w->isHidden();
        const QRect at = w->geometry();
        w->setParent(to);
        w->setGeometry(at);
        w->setVisible(shown);
    }
}

// Gives the window's controls a scrolling area of their own: a main window's
// central widget, or everything a plain window holds, goes into a scroll
// area that fills the window. The layout follows the scrolled content from
// then on (Resize::ClientArea).
void scrollContent(QWidget* window)
{
    if (Resize::ClientArea(window) != window && !qobject_cast<QMainWindow*>(window))
        return;   // done before
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QString::fromLatin1(Resize::ScrollAreaName));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    if (auto* mw = qobject_cast<QMainWindow*>(window)) {
        if (!mw->centralWidget() || qobject_cast<QScrollArea*>(mw->centralWidget())) {
            delete scroll;
            return;
        }
        QWidget* central = mw->takeCentralWidget();
        scroll->setWidget(central);
        mw->setCentralWidget(scroll);
        scroll->show();
        central->show();
        return;
    }
    auto* content = new QWidget;
    content->resize(window->size());
    moveControls(window, content);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    scroll->show();
    content->show();
}

// Undoes scrollContent when the window, fitted again with its real frame,
// no longer needs to scroll.
void unscrollContent(QWidget* window)
{
    auto* scroll = scrollAreaOf(window);
    if (!scroll || !scroll->widget())
        return;
    QWidget* content = scroll->widget();
    content->setMinimumSize(0, 0);
    if (auto* mw = qobject_cast<QMainWindow*>(window)) {
        if (mw->centralWidget() != scroll)
            return;
        scroll->takeWidget();
        mw->setCentralWidget(content);   // deletes the scroll area
        content->show();
        return;
    }
    moveControls(content, window);
    delete window->layout();
    delete scroll;
}

// Qt leaves a window's base size unset (-1 by -1) unless its size limits
// change after the window is created; on a scaled screen that reaches the
// window manager as a negative base size for the resize steps, which some
// window managers take for a window of the largest size the X server
// allows. The base size is made 0 by 0, as Qt gives it otherwise.
void clearBaseSize(QWidget* window)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;   // no window manager there to be given size hints
    QWindow* handle = window->windowHandle();
    if (handle && handle->baseSize() != QSize(0, 0))
        handle->setBaseSize(QSize(0, 0));
}

// A window of the programs, laid out by the proportional layout (named
// "frm..."), rather than by Qt's layouts (message boxes, Qt's file and print
// dialogs).
bool isProgramWindow(const QWidget* window)
{
    return window->objectName().startsWith(QLatin1String("frm"));
}

QString monitorName(const QWidget* window)
{
    const QScreen* s = window->screen();
    return s ? s->name() : QString();
}

QRect monitorGeometry(const QWidget* window)
{
    const QScreen* s = window->screen();
    return s ? s->geometry() : QRect();
}

// The window was fitted for a monitor, a pixel ratio or a monitor's size
// other than the one it has now: the window system keeps its size in the
// screen's own pixels as it goes to a monitor of another scale, which is
// another size in Qt's pixels; a monitor whose resolution changes keeps the
// windows on it where they were.
bool fittedForAnotherMonitor(const QWidget* window)
{
    const QVariant ratio = window->property(kFitRatio);
    return ratio.isValid() &&
           (ratio.toReal() != window->devicePixelRatioF() ||
            window->property(kFitMonitor).toString() != monitorName(window) ||
            window->property(kFitGeometry).toRect() != monitorGeometry(window));
}

// Qt names another monitor for the window than the one its frame lies on:
// the window system is still moving it between monitors of different
// scales, and its size and place in Qt's pixels are not yet those it will
// have.
bool betweenMonitors(const QWidget* window)
{
    const QScreen* at = QGuiApplication::screenAt(window->frameGeometry().center());
    return at && at != window->screen();
}

void rememberFit(QWidget* window)
{
    window->setProperty(kFitMonitor, monitorName(window));
    window->setProperty(kFitRatio, window->devicePixelRatioF());
    window->setProperty(kFitGeometry, monitorGeometry(window));
}

// A window with a title bar that a person moves and closes: a dialog or a
// plain window, not a menu, tool tip, splash or frameless window.
bool isFramedWindow(const QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    return (type == Qt::Window || type == Qt::Dialog) && !window->windowFlags().testFlag(Qt::FramelessWindowHint);
}

// Puts a window laid out by Qt's layouts into a scroll area that fills it,
// its layout and controls in the scrolled content.
void scrollLaidOutContent(QWidget* window)
{
    QLayout* layout = window->layout();
    if (!layout || scrollAreaOf(window))
        return;
    auto* content = new QWidget;
    content->setLayout(layout);   // taken from the window, with the controls it holds
    moveControls(window, content);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QString::fromLatin1(Resize::ScrollAreaName));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    scroll->show();
    content->show();
}

// On a screen scaled by a fraction the window system rounds each side of a
// window, and its place, to whole pixels of the screen: the one pixel of
// room kept for that at each edge of the area.
int roundingOf(const QWidget* window)
{
    const qreal ratio = window->devicePixelRatioF();
    return ratio == std::floor(ratio) ? 0 : 1;
}

// A message box sizes itself to its text each time its layout changes,
// wrapping a long text at a narrow width: one taller than the room is made
// wider, by the least width its text needs to fit the room's height, or as
// wide as the room; where it is still too tall its text scrolls, in a box of
// the room's size.
void fitMessageBox(QMessageBox* box, const QSize& room)
{
    auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!text)
        return;
    auto relayout = [box] {
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(box, &request);
    };
    if (box->height() > room.height() && box->width() < room.width() && text->wordWrap()) {
        const int around = box->height() - text->height();
        const int gap = room.width() - box->width();
        int wider = gap;
        for (int step = 1; step < 8; ++step) {
            if (around + text->heightForWidth(text->width() + gap * step / 8) <= room.height()) {
                wider = gap * step / 8;
                break;
            }
        }
        text->setMinimumWidth(text->width() + wider);
        relayout();
    }
    if (scrollAreaOf(box)) {
        // Scrolled when it was fitted with a frame assumed larger than the
        // desktop's own: as tall as the room is now.
        scrollAreaOf(box)->setMinimumSize(QSize(box->width(), room.height()).boundedTo(room));
        relayout();
    } else if (box->width() > room.width() || box->height() > room.height()) {
        const QSize size = box->size().boundedTo(room);
        scrollLaidOutContent(box);
        if (auto* scroll = scrollAreaOf(box)) {
            // The text a scroll bar narrower, so that it scrolls one way only.
            const int bar = box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
            text->setMinimumWidth(std::max(0, text->minimumWidth() - bar));
            scroll->setMinimumSize(size);
        }
        relayout();
    }
}

// Fits a window laid out by Qt's layouts (a message box, a file or print
// dialog) to its screen's area: a window larger than the area is made as
// large as the area, and its content scrolls where that is too small for
// it. Its frame is put inside the area, its centre kept where it can be.
void fitLaidOutWindow(QWidget* window)
{
    if (!window || !window->isWindow() || window->isMaximized() || window->isFullScreen())
        return;
    const QRect area = platform::availableScreenArea(window);
    if (area.isEmpty())
        return;
    const int rounding = roundingOf(window);
    const QSize room = area.size() - windowFrameSize(window) - 2 * QSize(rounding, rounding);
    const QSize before = window->size();
    const bool over = before.width() > room.width() || before.height() > room.height();
    auto* box = qobject_cast<QMessageBox*>(window);
    if (box && (over || scrollAreaOf(box))) {
        fitMessageBox(box, room);
    } else if (over) {
        const QSize size = before.boundedTo(room);
        QLayout* layout = window->layout();
        if (layout && !scrollAreaOf(window)) {
            layout->activate();
            const QSize least = layout->totalMinimumSize();
            if (least.width() > room.width() || least.height() > room.height())
                scrollLaidOutContent(window);
        }
        window->setMinimumSize(window->minimumSize().boundedTo(size));
        window->setMaximumSize(window->maximumSize().expandedTo(size));
        window->resize(size);
        if (QLayout* l = window->layout())
            l->activate();
    }
    const QSize frame = windowFrameSize(window);
    const QPoint centred = window->frameGeometry().topLeft() +
                           QPoint((before.width() - window->width()) / 2, (before.height() - window->height()) / 2);
    const QRect outer(centred, window->size() + frame);
    const QPoint at = placedFrame(outer, area.adjusted(rounding, rounding, -rounding, -rounding));
    if (at != window->frameGeometry().topLeft() || window->size() != before)
        placeFrameAt(window, at);
}

// A fitted window made smaller by hand than the content it scrolls: the
// scroll bars its content then needs, in each direction. (The fit shows
// only those its fitted size needs.)
void scrollWhereNeeded(QScrollArea* scroll)
{
    if (!scroll->widget())
        return;
    const QSize least = scroll->widget()->minimumSize();
    if (least.width() > scroll->width())
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (least.height() > scroll->height())
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// A program's window made smaller by hand than its fitted size, whose
// controls are not laid out again at the new size and so reach beyond it:
// its controls, as they are laid out, scroll in the window, both ways.
void scrollWhenCut(QWidget* window)
{
    const QSize fitted = window->property(kFitSize).toSize();
    if (!fitted.isValid() || scrollAreaOf(window) ||
        (window->width() >= fitted.width() && window->height() >= fitted.height()))
        return;
    QWidget* inner = Resize::ClientArea(window);
    const QRect used = inner->childrenRect();
    const QSize laidOut(std::max(inner->width(), used.x() + used.width()),
                        std::max(inner->height(), used.y() + used.height()));
    if (laidOut == inner->size())
        return;
    scrollContent(window);
    QWidget* content = Resize::ClientArea(window);
    content->setMinimumSize(laidOut);
    content->resize(laidOut);
}

// The fit for the window: the proportional one for the programs' windows,
// the one for Qt's layouts for the others.
void fitAnyWindow(QWidget* window)
{
    if (isProgramWindow(window)) {
        fitToScreen(window);
        window->setProperty(kFitSize, window->size());
    } else {
        fitLaidOutWindow(window);
    }
}

// Once the desktop has framed the window, it is fitted again with its real
// frame. The desktop frames a window a moment after it is shown, and may
// then still report the size and place the window was created with, after
// the fit asked for others: the window is looked at for a while longer.
// While a mouse button is held the time does not run: a person dragging the
// window's frame has the window manager hold it where the pointer is, and
// the place it is dropped at is known only once the button is let go (a
// window fitted again for a monitor of another scale while it is dragged
// there is put inside that monitor's area then).
void fitWhenFramed(QWidget* window)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;   // nothing ever frames a window there
    constexpr int kTick = 25;              // ms
    constexpr int kWaitForFrame = 200;     // ticks
    constexpr int kWatchFramed = 40;       // ticks
    // Longer while the window manager has not given it the size it asked for.
    constexpr int kWatchUnsettled = 4 * kWatchFramed;
    // The longest a held button keeps the watch going: two minutes.
    constexpr int kHeldAtMost = 120 * 1000 / kTick;
    auto* timer = new QTimer(window);
    timer->setInterval(kTick);
    QPointer<QWidget> w(window);
    // How many watches look at the window (a refit for another monitor
    // starts one while the one of its showing may still run).
    window->setProperty(kSettling, window->property(kSettling).toInt() + 1);
    QObject::connect(timer, &QObject::destroyed, window, [w] {
        if (!w)
            return;
        const int left = w->property(kSettling).toInt() - 1;
        w->setProperty(kSettling, left > 0 ? QVariant(left) : QVariant());
    });
    int waited = 0, watched = 0, held = 0;
    QObject::connect(timer, &QTimer::timeout, timer, [w, timer, waited, watched, held]() mutable {
        if (!w || !w->isVisible()) {
            timer->deleteLater();
            return;
        }
        if (held < kHeldAtMost && platform::pointerButtonHeld()) {
            ++held;
            return;
        }
        if (++waited > kWaitForFrame + kWatchUnsettled) {
            timer->deleteLater();
            return;
        }
        if (!isFramed(w) || betweenMonitors(w) || w->property(kRefitDue).toBool())
            return;
        // A window manager busy framing the window may have let a resize
        // asked for go, or answered it with an earlier size: fitted again,
        // from its design.
        const QVariant fitted = w->property(kFitSize);
        if (fitted.isValid() && fitted.toSize() != w->size())
            w->setProperty(kFromDesign, true);
        fitAnyWindow(w);
        const bool settled = !fitted.isValid() || w->property(kFitSize).toSize() == w->size();
        if ((++watched >= kWatchFramed && settled) || watched >= kWatchUnsettled)
            timer->deleteLater();
    });
    timer->start();
}

// A shown window whose monitor or pixel ratio changed (dragged to a monitor
// of another scale, or its monitor scaled anew) is fitted again for it, as
// when it was shown, once the window system has done moving it; and then
// looked at for a while longer, as a window just shown.
// Scaled again from its design for where it is now, and watched until the
// desktop has framed it there.
void fitAgainFromDesign(QWidget* window)
{
    window->setProperty(kFromDesign, true);
    fitAnyWindow(window);
    fitWhenFramed(window);
}

void refitForNewMonitor(QWidget* window)
{
    if (window->property(kRefitDue).toBool())
        return;
    window->setProperty(kRefitDue, true);
    constexpr int kSettle = 100;   // ms
    constexpr int kTries = 40;
    auto attempt = std::make_shared<std::function<void(int)>>();
    *attempt = [w = QPointer<QWidget>(window), weak = std::weak_ptr<std::function<void(int)>>(attempt)](int left) {
        if (!w)
            return;
        if (w->isVisible() && betweenMonitors(w) && left > 0) {
            if (auto again = weak.lock())
                QTimer::singleShot(kSettle, w, [again, left] { (*again)(left - 1); });
            return;
        }
        w->setProperty(kRefitDue, false);
        // Back on the monitor it was fitted for, it may yet have kept a size
        // it had on the other one for a moment.
        const QVariant fitted = w->property(kFitSize);
        if (!w->isVisible() || !(fittedForAnotherMonitor(w) || (fitted.isValid() && fitted.toSize() != w->size())))
            return;
        fitAgainFromDesign(w);
    };
    QTimer::singleShot(kSettle, window, [attempt] { (*attempt)(kTries); });
}

class ScreenFitFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Resize && o->objectName() == QLatin1String(Resize::ScrollAreaName)) {
            if (auto* scroll = qobject_cast<QScrollArea*>(o))
                scrollWhereNeeded(scroll);
            return false;
        }
        if ((e->type() == QEvent::Resize || e->type() == QEvent::ScreenChangeInternal) && o->isWidgetType() &&
            static_cast<QWidget*>(o)->isWindow() && static_cast<QWidget*>(o)->isVisible() &&
            fittedForAnotherMonitor(static_cast<QWidget*>(o))) {
            refitForNewMonitor(static_cast<QWidget*>(o));
            return false;
        }
        if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && e->spontaneous() && o->isWidgetType() &&
            static_cast<QWidget*>(o)->isWindow() && o->property(kFitted).toBool() &&
            !o->property(kSettling).toBool() && !o->property(kRefitDue).toBool()) {
            // A window the desktop framed only after its watch had ended
            // (a machine so busy that the window manager took longer than
            // that) was scaled with the frame allowed for before: fitted
            // again with its real one once the window system tells its place.
            auto* w = static_cast<QWidget*>(o);
            if (isFramed(w) && w->property(kFittedFrame).toSize() != windowFrameSize(w)) {
                QMetaObject::invokeMethod(
                    w,
                    [w = QPointer<QWidget>(w)] {
                        if (w && w->isVisible() && !w->property(kSettling).toBool() &&
                            !w->property(kRefitDue).toBool())
                            fitAgainFromDesign(w);
                    },
                    Qt::QueuedConnection);
                return false;
            }
        }
        if (e->type() == QEvent::Resize && e->spontaneous() && o->isWidgetType() &&
            static_cast<QWidget*>(o)->isWindow() && o->property(kFitSize).isValid() &&
            !o->property(kSettling).toBool() && !o->property(kRefitDue).toBool()) {
            // Resized on the desktop, by a person: once the window has laid
            // out its controls for the new size, if it does.
            auto* w = static_cast<QWidget*>(o);
            QMetaObject::invokeMethod(w, [w] { scrollWhenCut(w); }, Qt::QueuedConnection);
            return false;
        }
        if (e->type() != QEvent::Show || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow())
            return false;
        clearBaseSize(w);
        if (isProgramWindow(w) || isFramedWindow(w)) {
            openOnOriginScreen(w);
            lastShown() = w;
        }
        if (isProgramWindow(w)) {
            fitAnyWindow(w);
        } else if (isFramedWindow(w)) {
            // Such a window sizes itself as it is shown (a message box to its
            // text): it is fitted once it has.
            o->event(e);
            fitLaidOutWindow(w);
        } else {
            return false;
        }
        if (!isFramed(w))
            fitWhenFramed(w);
        return !isProgramWindow(w);
    }
};

} // namespace

// Scales the window to the area with the frame it has now (assumed or
// real), from its design, and places its frame inside the area.
void fitToScreen(QWidget* window)
{
    if (!window || !window->isWindow() || window->isMaximized() || window->isFullScreen())
        return;
    const QRect area = platform::availableScreenArea(window);
    if (area.isEmpty())
        return;
    const QSize frame = windowFrameSize(window);
    if (auto* mw = qobject_cast<QMainWindow*>(window); mw && mw->layout())
        mw->layout()->activate();
    QWidget* inner = Resize::ClientArea(window);
    if (!window->property(kDesignedInner).isValid()) {
        window->setProperty(kDesignedInner, inner->size());
        window->setProperty(kDesignedAround, window->size() - inner->size());
        // The layout's record too, at the design, before the window system
        // changes the window's size in Qt's pixels on a monitor of another
        // scale.
        if (Resize::FindFormEntry(window->objectName()) < 0)
            Resize::ResizeFormControls(window);
    }
    const QSize designed = window->property(kDesignedInner).toSize();
    const QSize around = window->property(kDesignedAround).toSize();
    const int rounding = roundingOf(window);
    const QSize room = area.size() - frame - 2 * QSize(rounding, rounding);

    // Shrunk when it does not fit; fitted again, from its design, when it
    // was scaled with a frame other than the one it has now.
    const bool doesNotFit = window->width() > room.width() || window->height() > room.height();
    const bool refit = (window->property(kFitted).toBool() && window->property(kFittedFrame).toSize() != frame) ||
                       fittedForAnotherMonitor(window) || window->property(kFromDesign).toBool();
    window->setProperty(kFromDesign, QVariant());
    bool resized = false;
    if ((doesNotFit || refit) && !designed.isEmpty()) {
        const QSize scaled = fittedSize(designed, around + frame + 2 * QSize(rounding, rounding), area);
        // Where the content scrolls one way, its scroll bar takes room the
        // other way.
        const int bar = std::max(window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window),
                                 QScrollBar(Qt::Vertical).sizeHint().width());
        QSize size = scaled + around;
        bool down = size.height() > room.height();
        const bool across = size.width() + (down ? bar : 0) > room.width();
        down = down || (across && size.height() + bar > room.height());
        const bool scrolls = down || across;
        size += QSize(down ? bar : 0, across ? bar : 0);
        size = size.boundedTo(room);
        const bool scrolled = scrollAreaOf(window);
        if (size != window->size() || scrolls || scrolled) {
            // The design is recorded at the designed size before anything moves.
            Resize::ResizeFormControls(window);
            if (!scrolls)
                unscrollContent(window);
            if (scrolls) {
                scrollContent(window);
                Resize::ClientArea(window)->setMinimumSize(scaled);
                // Only the scroll bars the fitted size needs: one that is not
                // needed, shown for a moment while the other comes, would
                // take its room for good.
                if (auto* scroll = scrollAreaOf(window)) {
                    scroll->setVerticalScrollBarPolicy(down ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
                    scroll->setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
                }
            }
            window->setMinimumSize(window->minimumSize().boundedTo(size));
            window->resize(size);
            if (QLayout* l = window->layout())
                l->activate();
            if (scrolls) {
                // The content at its size in the scroll area before it is
                // laid out, not when the scroll area next gets to it.
                auto* scroll = scrollAreaOf(window);
                if (scroll && scroll->widget())
                    scroll->widget()->resize(scaled.expandedTo(scroll->viewport()->size()));
            }
            // Scaled, the window is scaled as a whole.
            if (scaled != designed)
                Resize::ScaleEveryPart(window);
            // Windows that lay out their controls on every resize have done so
            // now; for the others this is their one layout at the fitted size.
            Resize::ResizeFormControls(window);
            resized = true;
        }
        window->setProperty(kFitted, true);
        window->setProperty(kFittedFrame, frame);
    }
    // The whole frame inside the area. Until the window is framed, its place
    // is the one asked for its frame; a resize asks the window system for
    // the window's inner place, so the frame's is asked for again.
    const QRect outer(window->frameGeometry().topLeft(), window->size() + frame);
    const QPoint at = placedFrame(outer, area.adjusted(rounding, rounding, -rounding, -rounding));
    if (at != outer.topLeft() || resized)
        placeFrameAt(window, at);
    rememberFit(window);
}

int fittedPercent(const QSize& designed, const QSize& around, const QRect& area)
{
    if (area.isEmpty() || designed.isEmpty())
        return 100;
    const long long w = (static_cast<long long>(area.width()) - around.width()) * 100 / designed.width();
    const long long h = (static_cast<long long>(area.height()) - around.height()) * 100 / designed.height();
    return static_cast<int>(std::clamp<long long>(std::min(w, h), kSmallestReadablePercent, 100));
}

QSize fittedSize(const QSize& designed, const QSize& around, const QRect& area)
{
    const int p = fittedPercent(designed, around, area);
    if (p >= 100)
        return designed;
    // The share in whole pixels, rounded as the layout rounds its controls,
    // so that a control as wide as the window stays inside it; a side that
    // the layout would then take for the next percent is a pixel shorter.
    auto side = [p](int design) {
        const int rounded = static_cast<int>(std::lround(design * p / 100.0));
        const int size = (static_cast<long long>(rounded) + 1) * 100 / design > p ? design * p / 100 : rounded;
        return std::max(1, size);
    };
    return {side(designed.width()), side(designed.height())};
}

QPoint placedFrame(const QRect& frame, const QRect& area)
{
    if (area.isEmpty())
        return frame.topLeft();
    const int x = std::clamp(frame.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width()));
    const int y = std::clamp(frame.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
    return {x, y};
}

QSize frameSizeFromNative(const QSize& native, qreal ratio)
{
    if (ratio <= 0)
        return native;
    // Whole pixels of Qt's that hold the frame: a share of one more counts
    // as one (a hair's breadth of rounding left out).
    auto side = [ratio](int v) { return static_cast<int>(std::ceil(v / ratio - 1e-6)); };
    return {side(native.width()), side(native.height())};
}

QSize windowFrameSize(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    if (isFramed(w)) {
        // Qt rounds each of the frame's sides to its own pixels: on a screen
        // scaled by a fraction the frame it gives can be a pixel smaller than
        // the one shown. The frame read from the window system is taken
        // where it is Qt's less that rounding: read while the window
        // manager resizes the frame and the window one after the other, the
        // two may not yet match.
        const QSize rounded = w->frameGeometry().size() - w->geometry().size();
        if (const std::optional<QSize> native = platform::nativeFrameSize(w)) {
            const QSize real = frameSizeFromNative(*native, w->devicePixelRatioF());
            const QSize over = real - rounded;
            if (over.width() >= 0 && over.width() <= 2 && over.height() >= 0 && over.height() <= 2)
                return real;
        }
        return rounded;
    }
    if (w->windowFlags().testFlag(Qt::FramelessWindowHint) || type == Qt::SplashScreen || type == Qt::ToolTip ||
        type == Qt::Popup)
        return w->frameGeometry().size() - w->geometry().size();
    return {kAssumedFrameWidth, kAssumedFrameHeight};
}

void placeFrameAt(QWidget* w, const QPoint& at)
{
    // The monitor that holds the place is the window's.
    if (QScreen* s = QGuiApplication::screenAt(at); s && s != w->screen())
        w->setScreen(s);
    w->setProperty(kPlaced, true);
    // Before the window exists in the window system a move is the frame's
    // place. Once it exists the frame's place is told to the window system as
    // such (a move alone would be taken for the inner area's place until the
    // desktop has framed the window), and the widget keeps the same place,
    // so that showing it does not ask for another.
    w->move(at);
    if (QWindow* handle = w->windowHandle())
        handle->setFramePosition(at);
}

QScreen* originScreen(const QWidget* window)
{
    if (const QWidget* parent = window->parentWidget())
        return parent->window()->screen();
    for (const QWidget* from : {QApplication::activeModalWidget(), QApplication::activeWindow(),
                                static_cast<QWidget*>(lastShown())}) {
        if (from && from != window && from->isVisible())
            return from->screen();
    }
    return QGuiApplication::primaryScreen();
}

void openOnOriginScreen(QWidget* window)
{
    if (!window || window->property(kPlaced).toBool())
        return;
    window->setProperty(kPlaced, true);
    // A dialog of Qt's layouts with a parent Qt centres on its parent as it
    // shows it (after this), unless it was given a place.
    if (qobject_cast<QDialog*>(window) && window->parentWidget() && !isProgramWindow(window) &&
        !window->testAttribute(Qt::WA_Moved))
        return;
    QScreen* to = originScreen(window);
    if (!to)
        return;
    // The monitor its place lies on (Qt's may not have followed yet a place
    // given to a window that exists, as a dialog is centred on its parent).
    const QRect frame = window->frameGeometry();
    QScreen* on = QGuiApplication::screenAt(frame.center());
    if (!on)
        on = QGuiApplication::screenAt(frame.topLeft());
    if (on == to || (!on && window->screen() == to)) {
        if (window->screen() != to)
            window->setScreen(to);
        return;
    }
    if (on && on != window->screen())
        window->setScreen(on);
    // Where it would be on its own monitor, relative to that monitor's area.
    const QRect from = platform::availableScreenArea(window);
    const QPoint offset = window->frameGeometry().topLeft() - from.topLeft();
    window->setScreen(to);
    const QRect area = platform::availableScreenArea(window);
    if (from.isEmpty() || area.isEmpty())
        return;
    const QRect outer(area.topLeft() + offset, window->size() + windowFrameSize(window));
    placeFrameAt(window, placedFrame(outer, area));
}

void centreOnScreen(QWidget* window)
{
    if (!window)
        return;
    if (!window->property(kPlaced).toBool()) {
        if (QScreen* to = originScreen(window); to && to != window->screen())
            window->setScreen(to);
    }
    const QRect area = platform::availableScreenArea(window);
    if (area.isEmpty())
        return;
    const QSize outer = window->size() + windowFrameSize(window);
    const QRect centred(area.center() - QPoint(outer.width() / 2, outer.height() / 2), outer);
    placeFrameAt(window, placedFrame(centred, area));
}

namespace {

// A monitor whose place or size changes (its resolution changed, a
// projector plugged in) keeps the windows on it where they were: the
// programs' windows on it are fitted again for it, as when they open there.
void refitOnGeometryChange(QScreen* screen)
{
    QObject::connect(screen, &QScreen::geometryChanged, qApp, [screen] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->screen() == screen && fittedForAnotherMonitor(w))
                refitForNewMonitor(w);
    });
}

} // namespace

bool fitSettling(const QWidget* window)
{
    return window && (window->property(kSettling).toBool() || window->property(kRefitDue).toBool());
}

void installScreenFit()
{
    static ScreenFitFilter* filter = nullptr;
    if (!filter) {
        filter = new ScreenFitFilter(qApp);
        qApp->installEventFilter(filter);
        for (QScreen* s : QGuiApplication::screens())
            refitOnGeometryChange(s);
        QObject::connect(qApp, &QGuiApplication::screenAdded, qApp, &refitOnGeometryChange);
    }
}

} // namespace shell
