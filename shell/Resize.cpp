#include "shell/Resize.h"
#include "shell/TestAccess.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>

#include <cmath>

namespace shell::Resize {

namespace {

// Program-wide records, kept in the order added until the program ends.
std::vector<LayoutRecord> FormTable;
std::vector<LayoutRecord> ControlTable;
// The recorded font size of each control record before rounding to whole
// points: a control laid out at 100 % of its window's width gets back the
// font it was designed with.
std::vector<double> ExactFontSize;
bool BusyFlag = false;

int toTwips(double pixels) { return static_cast<int>(std::nearbyint(pixels * TwipsPerPixel)); }
int toPixels(int twips) { return static_cast<int>(std::lround(static_cast<double>(twips) / TwipsPerPixel)); }

// "name(3)" is element 3 of the control array "name".
struct ControlName {
    QString name;
    int index = 0;
    bool inArray = false;
};

ControlName splitName(const QString& objectName)
{
    // "name(digits)" with a name of at least one character; the digits must
    // make an int.
    const qsizetype n = objectName.size();
    if (n >= 4 && objectName.at(n - 1) == QLatin1Char(')')) {
        const qsizetype open = objectName.lastIndexOf(QLatin1Char('('), n - 2);
        if (open >= 1 && open < n - 2) {
            bool digits = true;
            for (qsizetype i = open + 1; i < n - 1 && digits; ++i) {
                const char16_t c = objectName.at(i).unicode();
                digits = c >= u'0' && c <= u'9';
            }
            bool ok = false;
            const int i = digits ? QStringView(objectName).mid(open + 1, n - open - 2).toInt(&ok) : 0;
            if (ok)
                return {objectName.left(open), i, true};
        }
    }
    return {objectName, 0, false};
}

// Where each window's control records are: the first record of a name (any
// element) and the first record of each array element, so that finding a
// control's record does not search every record of every window.
struct RecordIndex {
    QHash<QString, int> byName;      // "window\nname"
    QHash<QString, int> byElement;   // "window\nname\nindex"
};
RecordIndex Index;

QString nameKey(const QString& window, const QString& name) { return window + QLatin1Char('\n') + name; }
QString elementKey(const QString& window, const QString& name, int index)
{
    return nameKey(window, name) + QLatin1Char('\n') + QString::number(index);
}

QString formName(QWidget* form)
{
    const QString n = form->objectName();
    return n.isEmpty() ? QString::fromLatin1(form->metaObject()->className()) : n;
}

// The widget whose inner area holds the controls: a main window's central
// widget, otherwise the window itself; the scrolled content where the
// window's content scrolls.
QWidget* clientOf(QWidget* form)
{
    QWidget* inner = form;
    if (auto* mw = qobject_cast<QMainWindow*>(form); mw && mw->centralWidget())
        inner = mw->centralWidget();
    auto* scroll = qobject_cast<QScrollArea*>(inner);
    if (!scroll && inner == form)
        scroll = form->findChild<QScrollArea*>(QString::fromLatin1(ScrollAreaName), Qt::FindDirectChildrenOnly);
    if (scroll && scroll->objectName() == QLatin1String(ScrollAreaName) && scroll->widget())
        return scroll->widget();
    return inner;
}

// Widgets that draw their own inner parts: nothing inside them is a control.
bool isCompound(QWidget* w)
{
    return qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
           qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) ||
           qobject_cast<QLabel*>(w) || qobject_cast<QTabBar*>(w) || qobject_cast<QAbstractSlider*>(w) ||
           qobject_cast<QMenuBar*>(w) || qobject_cast<QToolBar*>(w) || qobject_cast<QStatusBar*>(w) ||
           qobject_cast<QProgressBar*>(w) || qobject_cast<QCalendarWidget*>(w) ||
           qobject_cast<QDialogButtonBox*>(w);
}

bool layoutHolds(QLayout* layout, QWidget* w)
{
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (!item)
            continue;
        if (item->widget() == w)
            return true;
        if (layoutHolds(item->layout(), w))
            return true;
    }
    return false;
}

// A widget whose place its parent's layout (or splitter) decides.
bool isManaged(QWidget* w)
{
    QWidget* p = w->parentWidget();
    if (!p)
        return true;
    if (qobject_cast<QSplitter*>(p))
        return true;
    return layoutHolds(p->layout(), w);
}

// The name an unnamed control was first recorded under.
const char* const kUnnamedKey = "resizeUnnamedKey";

// A control, and the name it is recorded under. A control without a name
// of its own is recorded under its place among the unnamed children of its
// parent ("~parent#n"), which stays the same each time the window is built.
struct Control {
    QWidget* widget = nullptr;
    ControlName name;
};

void collect(QWidget* parent, const QString& parentKey, std::vector<Control>& out)
{
    int unnamed = 0;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        // Menu, tool and status bars are placed by the window itself.
        if (qobject_cast<QMenuBar*>(w) || qobject_cast<QToolBar*>(w) || qobject_cast<QStatusBar*>(w))
            continue;
        const QString n = w->objectName();
        if (n.startsWith(QLatin1String("qt_"))) {
            // Qt's own parts (a tab control's page stack) are no controls;
            // what they hold may be.
            if (!isCompound(w))
                collect(w, parentKey, out);
            continue;
        }
        ControlName cn;
        if (n.isEmpty()) {
            // The place is taken once: raising a widget (as a tab control
            // does with the page it brings forward) moves it among its
            // parent's children.
            QVariant kept = w->property(kUnnamedKey);
            if (!kept.isValid()) {
                kept = QStringLiteral("~%1#%2").arg(parentKey).arg(unnamed);
                w->setProperty(kUnnamedKey, kept);
            }
            ++unnamed;
            cn = ControlName{kept.toString(), 0, false};
        } else {
            cn = splitName(n);
        }
        if (!isManaged(w))
            out.push_back({w, cn});
        if (!isCompound(w))
            collect(w, n.isEmpty() ? cn.name : n, out);
    }
}

std::vector<Control> controlsOf(QWidget* form)
{
    std::vector<Control> out;
    if (form)
        collect(clientOf(form), QString(), out);
    return out;
}

bool isListBox(QWidget* w) { return qobject_cast<QListView*>(w) != nullptr; }

bool takesFontSize(QWidget* w)
{
    if (qobject_cast<QLabel*>(w) || qobject_cast<QPushButton*>(w) || qobject_cast<QRadioButton*>(w) ||
        qobject_cast<QCheckBox*>(w) || qobject_cast<QGroupBox*>(w) || qobject_cast<QLineEdit*>(w) ||
        qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QComboBox*>(w))
        return true;
    return w->metaObject() == &QFrame::staticMetaObject;
}

int fontPoints(QWidget* w)
{
    const double pt = w->font().pointSizeF();
    if (!(pt > 0))
        return 0;   // a font sized in pixels: treated as no font
    return static_cast<int>(std::nearbyint(pt));
}

int FindControlEntry(const ControlName& cn, const QString& window)
{
    const auto& table = cn.inArray ? Index.byElement : Index.byName;
    const auto it = table.constFind(cn.inArray ? elementKey(window, cn.name, cn.index) : nameKey(window, cn.name));
    return it == table.cend() ? -1 : it.value();
}

void AddControlEntry(QWidget* control, const ControlName& cn, const QString& window)
{
    LayoutRecord r;
    r.Name = cn.name;
    r.Index = cn.index;
    r.FormName = window;
    const QRect g = control->geometry();
    r.Top = toTwips(g.y());
    r.Left = NormaliseOffset(toTwips(g.x()));
    r.Height = toTwips(g.height());
    r.Width = toTwips(g.width());
    r.FontSize = fontPoints(control);
    ControlTable.push_back(r);
    ExactFontSize.push_back(control->font().pointSizeF());
    const int at = static_cast<int>(ControlTable.size()) - 1;
    // An earlier record of the same name or element keeps being the one found.
    const QString byName = nameKey(window, cn.name);
    if (!Index.byName.contains(byName))
        Index.byName.insert(byName, at);
    const QString byElement = elementKey(window, cn.name, cn.index);
    if (!Index.byElement.contains(byElement))
        Index.byElement.insert(byElement, at);
}

int AddFormEntry(QWidget* form)
{
    LayoutRecord r;
    r.Name = formName(form);
    const QRect fg = form->frameGeometry();
    r.Top = toTwips(fg.y());
    r.Left = toTwips(fg.x());
    r.Height = toTwips(fg.height());
    r.Width = toTwips(fg.width());
    QWidget* client = clientOf(form);
    r.ScaleHeight = toTwips(client->height());
    r.ScaleWidth = toTwips(client->width());
    FormTable.push_back(r);
    for (const Control& c : controlsOf(form))
        if (FindControlEntry(c.name, r.Name) < 0)
            AddControlEntry(c.widget, c.name, r.Name);
    return static_cast<int>(FormTable.size()) - 1;
}

int formEntry(QWidget* form)
{
    int i = FindFormEntry(formName(form));
    if (i < 0)
        i = AddFormEntry(form);
    return i;
}

void setFontSize(QWidget* w, double points, bool listBox)
{
    QFont f = w->font();
    if (listBox) {
        f.setFamily(QStringLiteral("Courier New"));
        f.setBold(true);
    }
    f.setPointSizeF(std::max(1.0, points));   // a very narrow window still gets a readable size
    // A font that is already the one asked for stays: setting it again would
    // make the control lay out its text once more for nothing.
    if (f != w->font())
        w->setFont(f);
}

// Places one control at its record scaled to W and H percent of the window's
// recorded inner width and height.
void ResizeControl(QWidget* control, const ControlName& name, const QString& window, int W, int H)
{
    const int i = FindControlEntry(name, window);
    if (i < 0)
        return;   // made after the window's first layout: left where it is
    const LayoutRecord& rec = ControlTable[static_cast<size_t>(i)];
    const Placement p = ScaledPlacement(rec, W, H, control->x() < 0);

    if (rec.FontSize > 0) {
        // The whole-point size scaled with the width; the designed size
        // itself where that is the recorded one.
        const double points = p.FontSize == rec.FontSize ? ExactFontSize[static_cast<size_t>(i)] : p.FontSize;
        if (isListBox(control))
            setFontSize(control, points, true);
        else if (takesFontSize(control))
            setFontSize(control, points, false);
    }
    const int x = toPixels(p.Left), y = toPixels(p.Top), w = std::max(0, toPixels(p.Width));
    if (qobject_cast<QComboBox*>(control))
        control->setGeometry(x, y, w, control->height());
    else
        control->setGeometry(x, y, w, std::max(0, toPixels(p.Height)));
}

// ---- A window scaled as a whole ---------------------------------------------

// Set on a window whose every part the layout scales.
const char* const kScalesEveryPart = "resizeScalesEveryPart";
// A part's font size in points and a grid's row height, as they were made.
const char* const kMadePoints = "resizeMadePoints";
const char* const kMadeRowHeight = "resizeMadeRowHeight";
// The percent the window's parts were last scaled to.
const char* const kPartPercent = "resizePartPercent";
const char* const kMadeMargin = "resizeMadeMargin";

// The style of the option and check buttons of a window made smaller than
// its record: a button's mark, and the room between it and the caption, are
// the share of the style's own that the button's MarkPercentName gives.
class MarkStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        const int size = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing:
            break;
        default:
            return size;
        }
        const int percent = widget ? widget->property(MarkPercentName).toInt() : 0;
        return percent > 0 ? scaled(size, percent) : size;
    }
    // A frame's top edge lies below its title and the room the style keeps
    // for a mark there; that room is scaled with the marks.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        const int percent = widget ? widget->property(MarkPercentName).toInt() : 0;
        if (element != PE_FrameGroupBox || !frame || percent <= 0) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const int mark = baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight);
        const int title = option->fontMetrics.height();
        QStyleOptionFrame moved = *frame;
        moved.rect.setTop(moved.rect.top() - (std::max(mark, title) - std::max(scaled(mark, percent), title)));
        QProxyStyle::drawPrimitive(element, &moved, painter, widget);
    }

private:
    static int scaled(int size, int percent)
    {
        return std::max(1, static_cast<int>(std::lround(size * percent / 100.0)));
    }
};

QStyle* markStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new MarkStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}

// The part's font at W percent of the window's recorded width, by the rule
// of the controls' fonts: whole points, the made size itself at the made
// width.
void scalePartFont(QWidget* part, int W)
{
    QVariant made = part->property(kMadePoints);
    if (!made.isValid()) {
        made = part->font().pointSizeF();
        part->setProperty(kMadePoints, made);
    }
    const double exact = made.toDouble();
    if (!(exact > 0))
        return;   // a font sized in pixels
    const int whole = static_cast<int>(std::nearbyint(exact));
    const int scaled = static_cast<int>(static_cast<long long>(whole) * W / 100);
    QFont f = part->font();
    f.setPointSizeF(scaled == whole ? exact : std::max(1, scaled));
    if (f != part->font())
        part->setFont(f);
}

// A grid's columns, from the percent they were at to W percent.
void scaleColumns(QTableView* grid, int from, int W)
{
    if (from == W)
        return;
    QHeaderView* columns = grid->horizontalHeader();
    for (int i = 0; i < columns->count(); ++i)
        columns->resizeSection(i, static_cast<int>(std::lround(columns->sectionSize(i) * double(W) / from)));
}

// A grid's rows at H percent of their made height.
void scaleRows(QTableView* grid, int H)
{
    QHeaderView* rows = grid->verticalHeader();
    QVariant made = grid->property(kMadeRowHeight);
    if (!made.isValid()) {
        made = rows->defaultSectionSize();
        grid->setProperty(kMadeRowHeight, made);
    }
    const int height = std::max(1, static_cast<int>(static_cast<long long>(made.toInt()) * H / 100));
    if (height != rows->defaultSectionSize())
        rows->setDefaultSectionSize(height);
}

// An option or check button's mark, or the room a frame keeps for one
// beside its title, at W percent of the style's.
void scaleMark(QWidget* b, int W)
{
    if (W == 100) {
        if (b->property(MarkPercentName).isValid()) {
            b->setProperty(MarkPercentName, QVariant());
            b->setStyle(nullptr);
        }
        return;
    }
    if (b->property(MarkPercentName).toInt() == W)
        return;
    b->setProperty(MarkPercentName, W);
    if (b->style() != markStyle())
        b->setStyle(markStyle());
    else
        b->updateGeometry();
    b->update();
}

// A box of text made smaller before its font is can keep the scroll bars it
// needed for that moment: their own room is then all it lacks. Such a box
// is asked again with the room of its bars.
void reviewScrollBars(QAbstractScrollArea* box)
{
    QScrollBar* down = box->verticalScrollBar();
    QScrollBar* across = box->horizontalScrollBar();
    const bool downShown = !down->isHidden(), acrossShown = !across->isHidden();
    if (!downShown && !acrossShown)
        return;
    // A plain box scrolls down by lines, other boxes by pixels.
    const int lines = qobject_cast<QPlainTextEdit*>(box) ? 2 : down->sizeHint().width();
    if ((downShown && down->maximum() > lines) || (acrossShown && across->maximum() > down->sizeHint().width()))
        return;
    const Qt::ScrollBarPolicy v = box->verticalScrollBarPolicy(), h = box->horizontalScrollBarPolicy();
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(v);
    box->setHorizontalScrollBarPolicy(h);
}

// The marks of option and check buttons, smaller with their captions in a
// window made smaller than its record (larger, they keep the style's size).
void scaleMarks(const std::vector<Control>& controls, int W)
{
    for (const Control& c : controls)
        if (qobject_cast<QRadioButton*>(c.widget) || qobject_cast<QCheckBox*>(c.widget) ||
            qobject_cast<QGroupBox*>(c.widget))
            scaleMark(c.widget, std::min(W, 100));
}

// The room a box of text keeps around its text, at W percent of the made
// room. Where the box holds text typed and not yet undone, it keeps it:
// the room is a setting of the text itself, which would join what the
// person can undo. Nothing of the box's text counts as changed.
void scaleMargin(QWidget* box, QTextDocument* document, int W)
{
    QVariant made = box->property(kMadeMargin);
    if (!made.isValid()) {
        made = document->documentMargin();
        box->setProperty(kMadeMargin, made);
    }
    const qreal margin = made.toReal() * W / 100;
    if (qFuzzyCompare(margin + 1, document->documentMargin() + 1) || document->isUndoAvailable() ||
        document->isRedoAvailable())
        return;
    const bool modified = document->isModified();
    {
        const QSignalBlocker quiet(document);
        document->setDocumentMargin(margin);
    }
    document->clearUndoRedoStacks();
    document->setModified(modified);
}

// What the controls' layout leaves at its own size, scaled with them in a
// window made smaller than its record (larger, they keep their size).
void scaleOtherParts(QWidget* form, const std::vector<Control>& controls, int width, int height)
{
    const int W = std::min(width, 100), H = std::min(height, 100);
    const int was = PartPercent(form);
    form->setProperty(kPartPercent, W);
    for (const Control& c : controls) {
        QWidget* w = c.widget;
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && !isListBox(w)) {
            scalePartFont(view, W);
            if (auto* grid = qobject_cast<QTableView*>(view)) {
                scaleRows(grid, H);
                scaleColumns(grid, was, W);
            }
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            scalePartFont(tabs->tabBar(), W);
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            scaleMargin(plain, plain->document(), W);
        } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
            scaleMargin(rich, rich->document(), W);
        }
    }
    if (auto* mw = qobject_cast<QMainWindow*>(form)) {
        if (auto* bar = qobject_cast<QMenuBar*>(mw->menuWidget())) {
            scalePartFont(bar, W);
            // Its menus, submenus, and the menu of the items it has no room for.
            for (QMenu* menu : bar->findChildren<QMenu*>())
                scalePartFont(menu, W);
        }
        if (auto* status = mw->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QFont before = status->font();
            scalePartFont(status, W);
            // A status bar sets its height from its panels when shown: the
            // panels of the new font are given theirs now.
            if (status->font() != before && status->isVisible()) {
                status->hide();
                status->show();
            }
        }
    }
}

struct BusyGuard {
    BusyGuard() { BusyFlag = true; }
    ~BusyGuard() { BusyFlag = false; }
};

} // namespace

int NormaliseOffset(int value) { return value < 0 ? value + ParkOffset : value; }

int Percent(int currentTwips, int recordedTwips)
{
    if (recordedTwips == 0)
        return 100;
    const long long cur = static_cast<long long>(currentTwips) * 100;
    return static_cast<int>(cur / recordedTwips);
}

int LayoutPercent(int currentTwips, int recordedTwips)
{
    return Percent(currentTwips + TwipsPerPixel, recordedTwips);
}

Placement ScaledPlacement(const LayoutRecord& rec, int W, int H, bool parked)
{
    auto scale = [](int v, int pct) { return static_cast<int>(static_cast<long long>(v) * pct / 100); };
    Placement p;
    p.Left = scale(rec.Left, W) - (parked ? ParkOffset : 0);
    p.Top = scale(rec.Top, H);
    p.Width = scale(rec.Width, W);
    p.Height = scale(rec.Height, H);
    p.FontSize = scale(rec.FontSize, W);
    return p;
}

int FindFormEntry(const QString& name)
{
    for (size_t i = 0; i < FormTable.size(); ++i)
        if (FormTable[i].Name == name)
            return static_cast<int>(i);
    return -1;
}

std::vector<LayoutRecord> FormRecords() { return FormTable; }
std::vector<LayoutRecord> ControlRecords() { return ControlTable; }
bool Busy() { return BusyFlag; }

void ForgetRecords()
{
    FormTable.clear();
    ControlTable.clear();
    ExactFontSize.clear();
    Index = RecordIndex();
}

std::vector<QWidget*> FormControls(QWidget* form)
{
    std::vector<QWidget*> out;
    for (const Control& c : controlsOf(form))
        out.push_back(c.widget);
    return out;
}

void ResizeFormControls(QWidget* form)
{
    if (BusyFlag || !form)
        return;
    // A window without an inner area (minimised, not yet laid out) can
    // neither be recorded as 100 % nor be laid out against its record.
    if (form->isMinimized())
        return;
    if (auto* mw = qobject_cast<QMainWindow*>(form); mw && mw->layout())
        mw->layout()->activate();
    QWidget* client = clientOf(form);
    if (client->width() <= 0 || client->height() <= 0)
        return;
    BusyGuard guard;
    // The first call records the window, also one without controls.
    const LayoutRecord& rec = FormTable[static_cast<size_t>(formEntry(form))];
    const QString window = rec.Name;
    const std::vector<Control> controls = controlsOf(form);
    // Scaling a main window's menu and status bars changes the height left
    // to its inner area: laid out again for the area they leave, so that no
    // control keeps a place for a height the area had only for a moment.
    // (Two more passes at most: the bars' heights follow the width alone.)
    for (int pass = 0; pass < 3; ++pass) {
        const QSize laidOutFor = client->size();
        const int W = LayoutPercent(toTwips(client->width()), rec.ScaleWidth);
        const int H = LayoutPercent(toTwips(client->height()), rec.ScaleHeight);
        for (const Control& c : controls)
            ResizeControl(c.widget, c.name, window, W, H);
        scaleMarks(controls, W);
        if (form->property(kScalesEveryPart).toBool())
            scaleOtherParts(form, controls, W, H);
        auto* mw = qobject_cast<QMainWindow*>(form);
        if (!mw || !mw->layout())
            break;
        mw->layout()->invalidate();
        mw->layout()->activate();
        if (client->size() == laidOutFor || client->width() <= 0 || client->height() <= 0)
            break;
    }
    // Once the boxes of text have taken their new size and font.
    for (const Control& c : controls)
        if (qobject_cast<QPlainTextEdit*>(c.widget) || qobject_cast<QTextEdit*>(c.widget))
            QMetaObject::invokeMethod(
                c.widget, [box = static_cast<QAbstractScrollArea*>(c.widget)] { reviewScrollBars(box); },
                Qt::QueuedConnection);
    if (auto* own = dynamic_cast<LaidOutWindow*>(form))
        own->afterLayout();
}

void ScaleEveryPart(QWidget* form)
{
    if (form)
        form->setProperty(kScalesEveryPart, true);
}

int PartPercent(QWidget* form)
{
    const QVariant p = form ? form->property(kPartPercent) : QVariant();
    return p.isValid() ? p.toInt() : 100;
}

QWidget* ClientArea(QWidget* form) { return form ? clientOf(form) : nullptr; }

QRect ScaledRect(QWidget* form, const QRect& designed)
{
    const int i = form ? FindFormEntry(formName(form)) : -1;
    if (i < 0)
        return designed;
    const LayoutRecord& rec = FormTable[static_cast<size_t>(i)];
    QWidget* client = clientOf(form);
    if (client->width() <= 0 || client->height() <= 0)
        return designed;
    LayoutRecord r;
    r.Left = NormaliseOffset(toTwips(designed.x()));
    r.Top = toTwips(designed.y());
    r.Width = toTwips(designed.width());
    r.Height = toTwips(designed.height());
    const Placement p = ScaledPlacement(r, LayoutPercent(toTwips(client->width()), rec.ScaleWidth),
                                        LayoutPercent(toTwips(client->height()), rec.ScaleHeight), designed.x() < 0);
    return {toPixels(p.Left), toPixels(p.Top), std::max(0, toPixels(p.Width)), std::max(0, toPixels(p.Height))};
}

} // namespace shell::Resize
