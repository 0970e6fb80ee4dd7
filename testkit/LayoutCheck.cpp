#include "testkit/LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeView>

#include <cmath>

namespace testkit {

namespace {

// Room a push button leaves between its caption and its bevel.
constexpr int kCaptionRoom = 2;
// Room a group box's frame takes on each side of its title.
constexpr int kGroupTitlePadding = 8;
// A control parked far off to the left is hidden on purpose.
constexpr int kParkedLeft = -1000;
// The room a line box keeps between its frame and its text on each side.
constexpr int kLineEditMargin = 2;
// A caption at most this far from a box in its row belongs to the box.
constexpr int kRowGap = 160;
// How far, in pixels, the middle of a caption may be from the middle of the
// box of its row.
constexpr int kLevelTolerance = 2;

QString stripMnemonic(QString t)
{
    t.replace(QLatin1String("&&"), QString(QChar(0xE000)));
    t.remove(QLatin1Char('&'));
    t.replace(QChar(0xE000), QLatin1Char('&'));
    return t;
}

// A widget that places and draws its own inner parts (a combo box's line
// edit, a scroll area's viewport, a tab bar's buttons).
bool drawsItsOwnParts(QWidget* w)
{
    return qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QTabBar*>(w) ||
           qobject_cast<QMenuBar*>(w) || qobject_cast<QToolBar*>(w) || qobject_cast<QStatusBar*>(w);
}

bool isInnerPart(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (drawsItsOwnParts(p))
            return true;
    return false;
}

bool isParked(QWidget* w)
{
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (p->x() < kParkedLeft)
            return true;
    return false;
}

QString pathOf(QWidget* w)
{
    QStringList parts;
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            parts.prepend(p->objectName());
    return parts.join(QLatin1Char('/'));
}

// The control's name with the names of the frames around it; an unnamed
// control by its class and caption.
QString nameOf(QWidget* w)
{
    const QString around = w->parentWidget() ? pathOf(w->parentWidget()) : QString();
    const QString own = w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))
                            ? controlLabel(w)
                            : w->objectName();
    return around.isEmpty() ? own : around + QLatin1Char('/') + own;
}

int linesHeight(const QFontMetrics& fm, int lines) { return fm.height() + (lines - 1) * fm.lineSpacing(); }

int widestLine(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// The rectangle the label's text takes inside the label.
QRect labelInk(QLabel* l)
{
    const QRect cr = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const QString text = l->text();
    const bool rich = l->textFormat() == Qt::RichText ||
                      (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    QSize need;
    if (rich || l->wordWrap()) {
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        doc.setDocumentMargin(0);
        if (rich)
            doc.setHtml(text);
        else
            doc.setPlainText(text);
        if (l->wordWrap())
            doc.setTextWidth(cr.width());
        need = QSize(static_cast<int>(std::ceil(doc.idealWidth())), static_cast<int>(std::ceil(doc.size().height())));
    } else {
        const QFontMetrics fm(l->font());
        const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
        need = QSize(widestLine(fm, stripMnemonic(text)), linesHeight(fm, lines));
    }
    return QStyle::alignedRect(l->layoutDirection(), QStyle::visualAlignment(l->layoutDirection(), l->alignment()),
                               need, cr);
}

void checkLabel(QLabel* l, const QString& name, QStringList& faults)
{
    if (l->text().isEmpty() || !l->pixmap().isNull())
        return;
    const QRect ink = labelInk(l);
    const QRect cr = l->contentsRect();
    if (ink.width() > cr.width())
        faults << QStringLiteral("%1: caption %2 px wide in %3 px").arg(name).arg(ink.width()).arg(cr.width());
    if (ink.height() > cr.height())
        faults << QStringLiteral("%1: caption %2 px high in %3 px").arg(name).arg(ink.height()).arg(cr.height());
}

void checkButton(QAbstractButton* b, const QString& name, QStringList& faults)
{
    if (b->text().isEmpty())
        return;
    const QFontMetrics fm(b->font());
    const QString text = stripMnemonic(b->text());
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    int needW = widestLine(fm, text);
    int needH = linesHeight(fm, lines);
    if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
        // Where the style draws the caption: it starts after the indicator
        // and its spacing, and its last letter's ink may reach past its
        // advance.
        const bool radio = qobject_cast<QRadioButton*>(b) != nullptr;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        QStyle* s = b->style();
        const QRect contents =
            s->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, b);
        int ink = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            ink = std::max({ink, fm.horizontalAdvance(line), fm.boundingRect(line).right() + 1});
        needW = contents.left() + ink;
    } else {
        // The style draws the caption inside the button's bevel; a little
        // room is left between the letters and the bevel.
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        if (auto* p = qobject_cast<QPushButton*>(b); p && p->autoDefault())
            opt.features |= QStyleOptionButton::AutoDefaultButton;
        const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        needW += b->width() - contents.width() + 2 * kCaptionRoom;
        needH += 4;
    }
    if (needW > b->width())
        faults << QStringLiteral("%1: caption needs %2 px, has %3 px").arg(name).arg(needW).arg(b->width());
    if (needH > b->height())
        faults << QStringLiteral("%1: caption needs %2 px high, has %3 px").arg(name).arg(needH).arg(b->height());
}

// The row of the frame's top edge, as the frame draws itself (title and
// frame, without what it holds): the first row drawn without a gap across
// the middle half of the frame; -1 when there is none.
int frameTopRow(QGroupBox* g)
{
    QImage drawn(g->size(), QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    g->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
    for (int y = 0; y < drawn.height(); ++y) {
        bool whole = true;
        for (int x = drawn.width() / 4; x < drawn.width() * 3 / 4 && whole; ++x)
            whole = qAlpha(drawn.pixel(x, y)) != 0;
        if (whole)
            return y;
    }
    return -1;
}

// The marks of the option and check buttons in a frame stay below its top
// edge.
void checkMarks(QGroupBox* g, const QString& name, QStringList& faults)
{
    int edge = -2;
    for (QObject* o : g->children()) {
        auto* b = qobject_cast<QAbstractButton*>(o);
        const bool radio = qobject_cast<QRadioButton*>(o) != nullptr;
        if (!b || !(radio || qobject_cast<QCheckBox*>(o)) || !b->isVisibleTo(g) || b->x() < kParkedLeft)
            continue;
        if (edge == -2)
            edge = frameTopRow(g);
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const QRect mark =
            b->style()
                ->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &opt, b)
                .translated(b->pos());
        if (edge >= 0 && mark.top() <= edge && mark.bottom() >= edge)
            faults << QStringLiteral("%1/%2: its mark (y %3-%4) crosses the frame's top edge (y %5)")
                          .arg(name, controlLabel(b))
                          .arg(mark.top())
                          .arg(mark.bottom())
                          .arg(edge);
    }
}

// A box of several lines that cannot scroll down shows all its lines (the
// empty lines after its last text aside).
void checkLines(QWidget* box, const QString& name, QStringList& faults)
{
    auto* plain = qobject_cast<QPlainTextEdit*>(box);
    auto* rich = qobject_cast<QTextEdit*>(box);
    auto* area = qobject_cast<QAbstractScrollArea*>(box);
    if (!(plain || rich) || area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        return;
    QTextDocument* doc = plain ? plain->document() : rich->document();
    QTextBlock last = doc->lastBlock();
    while (last.isValid() && last.text().trimmed().isEmpty())
        last = last.previous();
    if (!last.isValid())
        return;
    QTextCursor first(doc);
    QTextCursor end(doc);
    end.setPosition(last.position() + last.length() - 1);
    const QRect top = plain ? plain->cursorRect(first) : rich->cursorRect(first);
    const QRect bottom = plain ? plain->cursorRect(end) : rich->cursorRect(end);
    const int shown = area->viewport()->height();
    if (top.top() < 0 || bottom.bottom() >= shown)
        faults << QStringLiteral("%1: its lines take y %2-%3, it shows 0-%4")
                      .arg(name)
                      .arg(top.top())
                      .arg(bottom.bottom())
                      .arg(shown - 1);
}

void checkGroupBox(QGroupBox* g, const QString& name, QStringList& faults)
{
    if (g->title().isEmpty())
        return;
    const QFontMetrics fm(g->font());
    const int need = fm.horizontalAdvance(stripMnemonic(g->title())) + 2 * kGroupTitlePadding;
    if (need > g->width())
        faults << QStringLiteral("%1: title needs %2 px, has %3 px").arg(name).arg(need).arg(g->width());
}

QRect captionRect(QWidget* w);

void checkTextBox(QWidget* box, const QString& name, QStringList& faults)
{
    const QFontMetrics fm(box->font());
    if (fm.height() + 2 > box->height())
        faults << QStringLiteral("%1: %2 px high for a %3 px font").arg(name).arg(box->height()).arg(fm.height());
    // A one-line box shows its whole text: a text wider than the part of
    // the box that shows it can only be read by scrolling the box.
    auto* e = qobject_cast<QLineEdit*>(box);
    if (!e || e->text().isEmpty() || e->echoMode() != QLineEdit::Normal)
        return;
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (e->isReadOnly())
        opt.state |= QStyle::State_ReadOnly;
    opt.features = QStyleOptionFrame::None;
    const QMargins tm = e->textMargins();
    const int shown = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).width() - tm.left() -
                      tm.right() - 2 * kLineEditMargin;
    const int need = fm.horizontalAdvance(e->text());
    if (need > shown)
        faults << QStringLiteral("%1: text \"%2\" needs %3 px, shows %4 px")
                      .arg(name, e->text().left(40))
                      .arg(need)
                      .arg(shown);
}

// A control that shows text a person types or reads in a line.
bool isTextBox(QWidget* w)
{
    return (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)) &&
           !isInnerPart(w);
}

// The strokes a line or a framed panel draws, in its parent's coordinates.
QList<QRect> strokesOf(QWidget* w)
{
    auto* f = qobject_cast<QFrame*>(w);
    if (!f || f->metaObject() != &QFrame::staticMetaObject)
        return {};
    const QRect g = f->geometry();
    const int t = std::max(1, f->frameWidth());
    switch (f->frameShape()) {
    case QFrame::HLine:
        return {QRect(g.x(), g.y() + (g.height() - t) / 2, g.width(), t)};
    case QFrame::VLine:
        return {QRect(g.x() + (g.width() - t) / 2, g.y(), t, g.height())};
    case QFrame::Box:
    case QFrame::Panel:
    case QFrame::WinPanel:
    case QFrame::StyledPanel:
        return {QRect(g.x(), g.y(), g.width(), t), QRect(g.x(), g.bottom() - t + 1, g.width(), t),
                QRect(g.x(), g.y(), t, g.height()), QRect(g.right() - t + 1, g.y(), t, g.height())};
    default:
        return {};
    }
}

// No line of the grid or edge of a panel runs through a caption's letters or
// through a text box.
void checkStrokes(const QList<QWidget*>& kids, QStringList& faults)
{
    for (QWidget* line : kids) {
        const QList<QRect> strokes = strokesOf(line);
        for (QWidget* w : kids) {
            if (w == line)
                continue;
            QRect crossed = captionRect(w);
            if (crossed.isEmpty() && isTextBox(w))
                crossed = w->geometry().adjusted(1, 1, -1, -1);
            if (crossed.isEmpty())
                continue;
            for (const QRect& s : strokes)
                if (s.intersects(crossed)) {
                    faults << QStringLiteral("%1: %2 drawn across it").arg(nameOf(w), controlLabel(line));
                    break;
                }
        }
    }
}

// The caption before a box in its row stands level with it: the middle of
// its letters within a pixel or two of the middle of the box. A caption
// made of several labels one above the other (a name over an example) is
// looked at as a whole.
void checkLevel(const QList<QWidget*>& kids, QStringList& faults)
{
    QHash<QWidget*, QList<QWidget*>> captionsOf;   // box -> the labels before it
    for (QWidget* a : kids) {
        const QRect ink = captionRect(a);
        if (ink.isEmpty())
            continue;
        const QFontMetrics fm(a->font());
        if (ink.height() > fm.lineSpacing() + fm.height() / 2)
            continue;   // a caption of several lines beside a box
        QWidget* nearest = nullptr;
        int nearestGap = kRowGap + 1;
        for (QWidget* b : kids) {
            if (!isTextBox(b))
                continue;
            const QRect box = b->geometry();
            // In the box's row: the middle of the letters within the box's
            // height; and before the box.
            const int middle = (ink.top() + ink.bottom()) / 2;
            if (middle < box.top() || middle > box.bottom() || ink.right() >= box.left())
                continue;
            if (box.left() - ink.right() < nearestGap) {
                nearestGap = box.left() - ink.right();
                nearest = b;
            }
        }
        if (nearest)
            captionsOf[nearest] << a;
    }
    for (auto it = captionsOf.cbegin(); it != captionsOf.cend(); ++it) {
        QRect ink;
        for (QWidget* a : it.value())
            ink |= captionRect(a);
        const QRect box = it.key()->geometry();
        const int apart = (ink.top() + ink.bottom()) - (box.top() + box.bottom());   // twice the distance
        if (std::abs(apart) > 2 * kLevelTolerance)
            faults << QStringLiteral("%1: %2 px %3 the middle of %4 (letters at y %5-%6, box at y %7-%8)")
                          .arg(nameOf(it.value().first()))
                          .arg(std::abs(apart) / 2.0)
                          .arg(apart > 0 ? QStringLiteral("below") : QStringLiteral("above"))
                          .arg(controlLabel(it.key()))
                          .arg(ink.top())
                          .arg(ink.bottom())
                          .arg(box.top())
                          .arg(box.bottom());
    }
}

void checkHeader(QHeaderView* h, const QString& name, QStringList& faults)
{
    if (!h->isVisible() || !h->model() || h->orientation() != Qt::Horizontal)
        return;
    const QFontMetrics fm(h->font());
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i))
            continue;
        const QString text = h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
        const int needW = widestLine(fm, text) + 2 * margin;
        if (needW > h->sectionSize(i))
            faults << QStringLiteral("%1: heading \"%2\" needs %3 px, has %4 px")
                          .arg(name, text)
                          .arg(needW)
                          .arg(h->sectionSize(i));
        if (linesHeight(fm, lines) + 2 > h->height())
            faults << QStringLiteral("%1: heading \"%2\" needs %3 px high, has %4 px")
                          .arg(name, text)
                          .arg(linesHeight(fm, lines) + 2)
                          .arg(h->height());
    }
}

// The area of its parent that a child may take.
// The part of the parent that shows: its own rectangle as far as the
// widgets around it (a tab page inside its tab control, a frame inside a
// window) do not cut it off.
QRect roomIn(QWidget* parent)
{
    QRect room = parent->rect();
    QPoint offset(0, 0);   // parent's origin in the coordinates of p
    for (QWidget* p = parent; p && !p->isWindow(); p = p->parentWidget()) {
        offset += p->pos();
        QWidget* up = p->parentWidget();
        if (!up)
            break;
        room = room.intersected(up->rect().translated(-offset));
    }
    return room;
}

// Where a caption's text is drawn inside its control, in the parent's
// coordinates; empty when the control draws no caption.
QRect captionRect(QWidget* w)
{
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().isEmpty() || !l->pixmap().isNull())
            return {};
        return labelInk(l).intersected(l->rect()).translated(l->pos());
    }
    return {};
}

// A caption of more than one character.
bool wordsOf(QWidget* w)
{
    auto* l = qobject_cast<QLabel*>(w);
    return l && stripMnemonic(l->text()).trimmed().size() > 1;
}

bool drawsSomething(QWidget* w)
{
    if (auto* l = qobject_cast<QLabel*>(w))
        return !l->text().isEmpty() || !l->pixmap().isNull() || l->frameShape() != QFrame::NoFrame;
    if (auto* f = qobject_cast<QFrame*>(w); f && f->metaObject() == &QFrame::staticMetaObject)
        return f->frameShape() != QFrame::NoFrame || f->autoFillBackground();
    return true;
}

void checkOverlaps(const QList<QWidget*>& kids, QStringList& faults)
{
    for (QWidget* a : kids) {
        const QRect ink = captionRect(a);
        if (ink.isEmpty())
            continue;
        for (QWidget* b : kids) {
            if (b == a || !drawsSomething(b))
                continue;
            const QRect over = ink.intersected(b->geometry());
            if (over.width() > 1 && over.height() > 1)
                faults << QStringLiteral("%1: caption runs under %2").arg(nameOf(a), controlLabel(b));
            // Two captions in one line with less than a space between them
            // read as one (a unit, an index or an exponent of a single
            // character is set close on purpose).
            const QRect next = captionRect(b);
            if (!next.isEmpty() && wordsOf(a) && wordsOf(b) && next.left() > ink.left() && ink.top() <= next.bottom() &&
                next.top() <= ink.bottom()) {
                const int gap = next.left() - ink.right() - 1;
                if (gap >= 0 && gap < QFontMetrics(a->font()).horizontalAdvance(QLatin1Char(' ')))
                    faults << QStringLiteral("%1: caption runs into %2 (%3 px apart)")
                                  .arg(nameOf(a), controlLabel(b))
                                  .arg(gap);
            }
        }
    }
}

void walk(QWidget* parent, QWidget* window, QStringList& faults)
{
    QList<QWidget*> kids;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisibleTo(window) || isParked(w))
            continue;
        // Qt's own parts (a tab control's page stack) are not looked at,
        // what they hold is.
        if (w->objectName().startsWith(QLatin1String("qt_")))
            walk(w, window, faults);
        else
            kids << w;
    }
    // A tab control places its page stack, the stack its pages.
    const bool inner = isInnerPart(parent) || drawsItsOwnParts(parent) || qobject_cast<QTabWidget*>(parent) ||
                       qobject_cast<QStackedWidget*>(parent);
    for (QWidget* w : kids) {
        const QString name = nameOf(w);
        if (!inner) {
            const QRect room = roomIn(parent);
            // A control wholly outside its frame is hidden there on purpose;
            // one partly outside is cut off.
            if (room.intersects(w->geometry()) && !room.contains(w->geometry()))
                faults << QStringLiteral("%1: cut off by %2 (at %3,%4 size %5x%6 in %7x%8)")
                              .arg(name, controlLabel(parent))
                              .arg(w->x())
                              .arg(w->y())
                              .arg(w->width())
                              .arg(w->height())
                              .arg(room.width())
                              .arg(room.height());
        }
        if (auto* l = qobject_cast<QLabel*>(w))
            checkLabel(l, name, faults);
        else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !isInnerPart(w))
            checkButton(b, name, faults);
        else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            checkGroupBox(g, name, faults);
            checkMarks(g, name, faults);
        }
        else if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) && !isInnerPart(w))
            checkTextBox(w, name, faults);
        checkLines(w, name, faults);
        if (auto* t = qobject_cast<QTableView*>(w))
            checkHeader(t->horizontalHeader(), name, faults);
    }
    if (!inner) {
        checkOverlaps(kids, faults);
        checkStrokes(kids, faults);
        checkLevel(kids, faults);
    }
    for (QWidget* w : kids)
        walk(w, window, faults);
}

// ---- Lines and box edges ------------------------------------------------------

// How far, in brightness, an edge's pixel stands from what lies either side
// of it.
constexpr int kEdgeContrast = 24;
// The share of an edge's pixels that must stand out for it to be drawn.
constexpr double kEdgeDrawn = 0.7;

int brightness(QRgb c) { return (qRed(c) * 11 + qGreen(c) * 16 + qBlue(c) * 5) / 32; }

// One straight stroke of a frame in the window's picture, in device pixels:
// the band of rows (or columns) the stroke may be drawn in, the span it runs
// along, and which way its inside lies (+1 down or right, -1 up or left; 0
// for a line, looked at from both sides).
struct Stroke {
    const char* side;
    bool across;   // a row of pixels; else a column
    int from, to;  // the band
    int start, end;   // the span along it
    int inward;
};

bool strokeDrawn(const QImage& picture, const Stroke& s)
{
    const int limit = s.across ? picture.height() : picture.width();
    auto pixel = [&](int along, int at) {
        return s.across ? picture.pixel(along, at) : picture.pixel(at, along);
    };
    for (int at = std::max(0, s.from); at <= std::min(limit - 1, s.to); ++at) {
        // What lies either side of the band.
        const int before = s.from - 2, after = s.to + 2;
        if (before < 0 || after >= limit)
            continue;
        int standOut = 0, looked = 0;
        for (int along = s.start; along <= s.end; ++along, ++looked) {
            const int b = brightness(pixel(along, at));
            if (std::abs(b - brightness(pixel(along, before))) >= kEdgeContrast &&
                std::abs(b - brightness(pixel(along, after))) >= kEdgeContrast)
                ++standOut;
            else if (s.inward != 0 &&
                     std::abs(b - brightness(pixel(along, s.inward > 0 ? after : before))) >= kEdgeContrast)
                ++standOut;   // an edge drawn in the colour of what lies outside the box
        }
        if (looked > 0 && standOut >= kEdgeDrawn * looked)
            return true;
    }
    return false;
}

// A framed control's strokes, in the window's picture.
QList<Stroke> strokesIn(QFrame* f, const QRect& r, qreal ratio)
{
    auto lo = [ratio](int v) { return static_cast<int>(std::floor(v * ratio)) - 1; };
    auto hi = [ratio](int v) { return static_cast<int>(std::ceil(v * ratio)); };
    const int w = std::max(1, f->lineWidth());
    // The middle of each stroke's span: the corners are left to the other
    // strokes.
    const int x0 = hi(r.left() + 2), x1 = lo(r.right() - 1), y0 = hi(r.top() + 2), y1 = lo(r.bottom() - 1);
    switch (f->frameShape()) {
    case QFrame::HLine:
        return {{"line", true, lo(r.top()), hi(r.bottom() + 1), x0, x1, 0}};
    case QFrame::VLine:
        return {{"line", false, lo(r.left()), hi(r.right() + 1), y0, y1, 0}};
    case QFrame::Box:
    case QFrame::StyledPanel:   // a flat outline, as a thin box
        return {{"top edge", true, lo(r.top()), hi(r.top() + w), x0, x1, 1},
                {"bottom edge", true, lo(r.bottom() + 1 - w), hi(r.bottom() + 1), x0, x1, -1},
                {"left edge", false, lo(r.left()), hi(r.left() + w), y0, y1, 1},
                {"right edge", false, lo(r.right() + 1 - w), hi(r.right() + 1), y0, y1, -1}};
    default:
        return {};
    }
}

// Every line and every edge of a framed box that shows whole in the window
// is drawn.
void checkEdges(QWidget* window, QStringList& faults)
{
    QList<QFrame*> framed;
    for (QFrame* f : window->findChildren<QFrame*>()) {
        if (f->window() != window || !f->isVisibleTo(window) || isParked(f) || isInnerPart(f) ||
            f->frameShape() == QFrame::NoFrame || f->frameWidth() <= 0 || (f->width() < 8 && f->height() < 8) ||
            qobject_cast<QScrollArea*>(f))
            continue;
        // Only what shows whole: not covered, not scrolled out of view.
        if (f->visibleRegion() != QRegion(f->rect()))
            continue;
        framed << f;
    }
    if (framed.isEmpty())
        return;
    const QImage picture = window->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    for (QFrame* f : framed) {
        const QRect r(f->mapTo(window, QPoint(0, 0)), f->size());
        for (const Stroke& s : strokesIn(f, r, ratio)) {
            if (s.end - s.start < 2)
                continue;
            if (!strokeDrawn(picture, s))
                faults << QStringLiteral("%1: its %2 is not drawn (at %3,%4 size %5x%6, %7 pixels of the screen to "
                                         "one)")
                              .arg(nameOf(f), QString::fromLatin1(s.side))
                              .arg(r.x())
                              .arg(r.y())
                              .arg(r.width())
                              .arg(r.height())
                              .arg(ratio);
        }
    }
}

// ---- A window scaled as a whole ---------------------------------------------

// The parts of a window that show text in a font of their own.
QList<QWidget*> textParts(QWidget* window)
{
    QList<QWidget*> parts;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (auto* m = qobject_cast<QMenu*>(w)) {
            parts << m;
            continue;
        }
        if (w->window() != window || isInnerPart(w))
            continue;
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->pixmap().isNull())
            continue;
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
            qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QGroupBox*>(w) ||
            qobject_cast<QTabBar*>(w) || qobject_cast<QMenuBar*>(w) || qobject_cast<QStatusBar*>(w) ||
            (qobject_cast<QAbstractItemView*>(w) && !qobject_cast<QHeaderView*>(w)) ||
            qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
            parts << w;
    }
    return parts;
}

} // namespace

void recordDesignLook(QWidget* window, DesignLook& look)
{
    for (QWidget* w : textParts(window))
        if (!look.points.contains(w))
            look.points.insert(w, w->font().pointSizeF());
    for (const QString& bar : scrollBarsShown(window))
        look.scrollBars.insert(bar);
}

QStringList scrollBarsShown(QWidget* window)
{
    QStringList shown;
    for (QAbstractScrollArea* a : window->findChildren<QAbstractScrollArea*>()) {
        // Boxes of text and lists of fixed columns; a grid of the user's
        // records scrolls as its records need.
        if (!(qobject_cast<QPlainTextEdit*>(a) || qobject_cast<QTextEdit*>(a) || qobject_cast<QTreeView*>(a)))
            continue;
        if (a->window() != window || isInnerPart(a) || !a->isVisibleTo(window))
            continue;
        if (a->verticalScrollBar()->isVisibleTo(window))
            shown << nameOf(a) + QStringLiteral(": scroll bar down");
        if (a->horizontalScrollBar()->isVisibleTo(window))
            shown << nameOf(a) + QStringLiteral(": scroll bar across");
    }
    return shown;
}

QStringList scaledFaults(QWidget* window, const DesignLook& design, int percent)
{
    QStringList faults;
    for (QWidget* w : textParts(window)) {
        const auto it = design.points.constFind(w);
        if (it == design.points.cend() || !(it.value() > 0))
            continue;
        const double made = it.value();
        const int whole = static_cast<int>(std::nearbyint(made));
        const int scaled = whole * percent / 100;
        const double expected = scaled == whole ? made : std::max(1, scaled);
        const double points = w->font().pointSizeF();
        if (std::abs(points - expected) > 0.01)
            faults << QStringLiteral("%1: font %2 pt at %3 % of a %4 pt design, the captions' share is %5 pt")
                          .arg(nameOf(w))
                          .arg(points)
                          .arg(percent)
                          .arg(made)
                          .arg(expected);
    }
    for (const QString& bar : scrollBarsShown(window))
        if (!design.scrollBars.contains(bar))
            faults << bar + QStringLiteral(", which its design does not show");
    const QString title = window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                         : window->objectName();
    for (QString& f : faults)
        f.prepend(title + QStringLiteral(": "));
    return faults;
}

QString controlLabel(QWidget* w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    QString caption;
    if (auto* l = qobject_cast<QLabel*>(w))
        caption = l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        caption = b->text();
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        caption = g->title();
    caption = caption.simplified();
    if (caption.size() > 30)
        caption = caption.left(30) + QStringLiteral("...");
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), caption);
}

QStringList hiddenStartFaults(QWidget* window)
{
    QStringList faults;
    if (!window)
        return faults;
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        if (!e->isVisibleTo(window) || e->text().isEmpty() || e->echoMode() != QLineEdit::Normal)
            continue;
        // The box as it is drawn now, and a twin drawn with its caret at the
        // start: where each point of the box falls in the text tells them
        // apart.
        e->grab();
        QLineEdit twin;
        twin.setFont(e->font());
        twin.setFrame(e->hasFrame());
        twin.setTextMargins(e->textMargins());
        twin.setAlignment(e->alignment());
        twin.setMaxLength(e->maxLength());
        twin.resize(e->size());
        twin.setText(e->text());
        twin.setCursorPosition(0);
        twin.grab();
        const int y = e->height() / 2;
        for (int x = 0; x < e->width(); ++x) {
            const int shown = e->cursorPositionAt(QPoint(x, y));
            if (shown != twin.cursorPositionAt(QPoint(x, y))) {
                faults << QStringLiteral("%1: text \"%2\" shows from its character %3")
                              .arg(controlLabel(e), e->text().left(40))
                              .arg(e->cursorPositionAt(QPoint(0, y)) + 1);
                break;
            }
        }
    }
    return faults;
}

QStringList layoutFaults(QWidget* window)
{
    QStringList faults;
    if (!window)
        return faults;
    walk(window, window, faults);
    checkEdges(window, faults);
    const QString title = window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                         : window->objectName();
    for (QString& f : faults)
        f.prepend(title + QStringLiteral(": "));
    return faults;
}

} // namespace testkit
