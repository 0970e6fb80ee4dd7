#include "shell/WholeFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QRectF>

#include <algorithm>

namespace shell {

namespace {

// The screen pixels a control owns along one side: those from the rounded
// screen place of its start to the rounded screen place of its end, as the
// window paints it.
struct Span {
    int first = 0, last = -1;   // screen pixels, both owned
};

Span owned(qreal start, qreal length, qreal ratio)
{
    return {qRound(start * ratio), qRound((start + length) * ratio) - 1};
}

// The colour of a frame's strokes: the text colour for a drawn line or box,
// the style's outline for a styled panel.
QColor strokeColour(const QFrame* f)
{
    if (f->frameShape() == QFrame::StyledPanel)
        return f->palette().color(QPalette::Window).darker(140).lighter(108);
    return f->palette().color(f->foregroundRole());
}

class WholeFramePainter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint)
            return false;
        auto* f = static_cast<QFrame*>(o);
        QPainter p(f);
        drawFrameWhole(p, f);
        return true;
    }
};

} // namespace

void drawFrameWhole(QPainter& p, const QFrame* f)
{
    const qreal ratio = p.device()->devicePixelRatioF();
    // The window paints its controls at their place in it, scaled.
    const QPoint at = f->mapTo(f->window(), QPoint(0, 0));
    const Span across = owned(at.x(), f->width(), ratio);
    const Span down = owned(at.y(), f->height(), ratio);
    if (across.last < across.first || down.last < down.first)
        return;
    const int thick = std::max(1, qRound(std::max(1, f->lineWidth()) * ratio));
    const QColor colour = strokeColour(f);
    // Fills screen pixels (columns l..r, rows t..b), given in the window.
    auto fill = [&](int l, int t, int r, int b) {
        l = std::max(l, across.first);
        r = std::min(r, across.last);
        t = std::max(t, down.first);
        b = std::min(b, down.last);
        if (r < l || b < t)
            return;
        p.fillRect(QRectF(QPointF(l / ratio - at.x(), t / ratio - at.y()),
                          QPointF((r + 1) / ratio - at.x(), (b + 1) / ratio - at.y())),
                   colour);
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    switch (f->frameShape()) {
    case QFrame::HLine: {
        const int top = (down.first + down.last + 1 - thick) / 2;
        fill(across.first, top, across.last, top + thick - 1);
        break;
    }
    case QFrame::VLine: {
        const int left = (across.first + across.last + 1 - thick) / 2;
        fill(left, down.first, left + thick - 1, down.last);
        break;
    }
    case QFrame::Box:
    case QFrame::StyledPanel:
        fill(across.first, down.first, across.last, down.first + thick - 1);
        fill(across.first, down.last - thick + 1, across.last, down.last);
        fill(across.first, down.first, across.first + thick - 1, down.last);
        fill(across.last - thick + 1, down.first, across.last, down.last);
        break;
    default:
        break;
    }
    p.restore();
}

void keepFrameWhole(QFrame* frame)
{
    static WholeFramePainter* painter = nullptr;
    if (!painter)
        painter = new WholeFramePainter(qApp);
    frame->installEventFilter(painter);
}

} // namespace shell
