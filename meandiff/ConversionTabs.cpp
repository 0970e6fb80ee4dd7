/*
 * Builds two pages of effect-size conversions in code, each widget placed at fixed pixel geometry,
 * and wires them to the shared convert() routine. ConversionTab1 and ConversionTab2 are QObjects
 * owned by their page. Their constructors create the controls, make each conversion option show
 * only the parameter frame it needs when selected, and connect Convert. A click on Convert reads
 * the entered value with platform::cdbl, collects the texts of the boxes the checked option uses,
 * and shows convert()'s answer and message. The options of both pages share one exclusive
 * QButtonGroup kept on the tab control (or on the window before the page is placed), so at most
 * one conversion is checked across the two tabs.
 */
#include "meandiff/ConversionTabs.h"

#include "meandiff/ConversionTabPages.h"
#include "frame/KeyFilters.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Numbers.h"
#include "shell/ControlColours.h"
#include "shell/TextBox.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>

#include <algorithm>

namespace meandiff {

namespace {

// Object name by which conversionOptionGroup finds the shared group among the host's direct
// children; a group under any other name is not found, and a second group would be created beside
// it.
const char* const kGroupName = "ConversionOptions";
// Shown under the result on both tabs, and only while the result box holds text.
const char* const kNote = "NOTES: If initial value was meant to be a negative translate the end result to a negative. "
                          "Conversions are always best approximations.";

// Background of the value boxes, text of the result boxes, and text of the first tab's From/To
// labels, in that order.
const QColor kLightGreen(0xC0, 0xFF, 0xC0);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kBlue(0x00, 0x00, 0xFF);

// The widget the two pages share: the tab control, or the window while a page
// is not on a tab control yet.
QWidget* sharedAncestor(QWidget* page)
{
    // A page on a QTabWidget is parented to the tab widget's internal stack, not to the tab widget
    // itself, so the loop climbs until it meets the first QTabWidget above the page.
    for (QWidget* w = page->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<QTabWidget*>(w))
            return w;
    // A page with no parent is its own window, so a lone page hosts the group itself until it is
    // reparented.
    return page->window();
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h)
{
    // The parent owns the label and deletes it with itself, so callers keep only plain pointers.
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(x, y, w, h);
    return l;
}

QLabel* blueLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h)
{
    QLabel* l = label(parent, name, text, x, y, w, h);
    // Blue labels start hidden; setFromTo shows the matching pair after a conversion that asks for
    // it.
    shell::ControlColours::SetForeColor(l, shell::ControlColours::ColourValue(kBlue));
    l->setVisible(false);
    return l;
}

QLabel* noteLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h)
{
    QLabel* l = label(parent, name, text, x, y, w, h);
    // Word wrap with top alignment lets a long note fill its fixed box from the top instead of
    // centring one clipped line.
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QLineEdit* box(QWidget* parent, const char* name, int x, int y, int w, int h = 22)
{
    // Every box gets its object name and geometry here, at a default height of 22 pixels.
    auto* e = shell::newLineBox(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(x, y, w, h);
    return e;
}

QLineEdit* wholeNumberBox(QWidget* parent, const char* name, int x, int y, int w)
{
    QLineEdit* e = box(parent, name, x, y, w);
    // Boxes for counts and degrees of freedom take the Digits key filter.
    frame::installKeyFilter(e, frame::KeyFilter::Digits);
    return e;
}

QLineEdit* valueBox(QWidget* parent, const char* name, int x, int y, int w)
{
    QLineEdit* e = box(parent, name, x, y, w);
    shell::ControlColours::SetBackColor(e, shell::ControlColours::ColourValue(kLightGreen));
    // The value box takes the Unsigned key filter, which is why kNote tells the user to give a
    // negative result its sign by hand.
    frame::installKeyFilter(e, frame::KeyFilter::Unsigned);
    return e;
}

QLineEdit* resultBox(QWidget* parent, const char* name, int x, int y, int w)
{
    QLineEdit* e = box(parent, name, x, y, w);
    // The result box borrows the palette's button colour as its background, takes red text, and
    // takes focus only by a click, so the Tab key passes over it while a click can still select
    // its text.
    shell::ControlColours::SetBackColor(e, shell::ControlColours::ColourValue(e->palette().color(QPalette::Button)));
    shell::ControlColours::SetForeColor(e, shell::ControlColours::ColourValue(kRed));
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h)
{
    // Buttons are positioned absolutely, like every other control here; no layout manages them.
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, w, h);
    return b;
}

// An option button that takes a click anywhere in its box, caption or not.
class OptionButton : public QRadioButton {
public:
    OptionButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {}

protected:
    // Any point inside the widget's rectangle counts as a hit, not only the indicator and caption
    // area the style would report, so a click in the blank part of a wide option still selects it.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

QRadioButton* option(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h = 22)
{
    // Each option is an OptionButton, so the widened hit area applies to every option and Yes/No
    // button on both tabs.
    auto* o = new OptionButton(text, parent);
    o->setObjectName(QString::fromLatin1(name));
    o->setGeometry(x, y, w, h);
    return o;
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& title, int x, int y, int w, int h)
{
    auto* f = new QGroupBox(title, parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setGeometry(x, y, w, h);
    // Frames start hidden; each tab's showOnly makes one visible when its option is selected.
    f->setVisible(false);
    return f;
}

// A private exclusive group for a pair of options inside one frame.
void pairGroup(QObject* owner, QRadioButton* a, QRadioButton* b)
{
    // The group is owned by the tab object and dies with it. Being a group of its own, it keeps
    // the Yes/No pair out of the shared conversion group, so answering Yes or No does not uncheck
    // the chosen conversion.
    auto* g = new QButtonGroup(owner);
    g->setExclusive(true);
    g->addButton(a);
    g->addButton(b);
}

// Runs handler whenever the option becomes selected, by a click or by code.
template <class Tab>
void onSelected(QRadioButton* o, Tab* tab, void (Tab::*handler)())
{
    // The tab is the connection's context object, so the connection ends when the tab object is
    // destroyed. toggled is also emitted when the option is unchecked, and the false case runs
    // nothing.
    QObject::connect(o, &QRadioButton::toggled, tab, [tab, handler](bool on) {
        if (on)
            (tab->*handler)();
    });
}

// Puts the page's conversion options into the one group of both tabs. Run
// again when the page moves, so a page installed before it was put on the
// tab control still joins the group of the other page.
void joinOptionGroup(QWidget* page, const QList<QRadioButton*>& options)
{
    // Looks up or creates the group on the current shared ancestor, which changes once the page is
    // placed on a tab control.
    QButtonGroup* group = conversionOptionGroup(page);
    for (QRadioButton* o : options) {
        QButtonGroup* old = o->group();
        // Options already in the right group are left alone, so running this again after a move
        // changes nothing for them.
        if (old == group)
            continue;
        if (old) {
            // An option taken from an older group, such as one held on the window before the page
            // reached the tab control, leaves that group. The group is deleted later, once it is
            // empty, because this may run while the group is still handling an event.
            old->removeButton(o);
            if (old->buttons().isEmpty())
                old->deleteLater();
        }
        group->addButton(o);
    }
}

QList<QRadioButton*> conversionOptions(QWidget* page, const char* const* names)
{
    QList<QRadioButton*> list;
    // The names array must end with nullptr, which stops the loop. A name with no matching direct
    // child is skipped, so options inside frames (Yes/No) are never collected.
    for (const char* const* n = names; *n; ++n)
        if (auto* o = page->findChild<QRadioButton*>(QString::fromLatin1(*n), Qt::FindDirectChildrenOnly))
            list.append(o);
    return list;
}

// These names must equal the object names the first tab's constructor gives its options, or the
// options stay out of the shared group.
const char* const kTab1Options[] = {"OpRtoD", "OpDtoR", "OpFtoD", "OpFtoR", "OpTtoR", "OpTtoD", "OpChitoR", "OpGtoD",
                                    nullptr};
// The second tab's option names start with a lower-case "op"; they too must match the object names
// set in its constructor.
const char* const kTab2Options[] = {"opDtoG", "opGtoR", "opFSQtoRSQ", "opRtoZ", "opRtoT",
                                    "opRtoChi", "opWtoC", "opCtoW", "opChitoC", nullptr};

void showMessage(QWidget* page, const QString& text)
{
    // The box has only an OK button and no icon, and it is parented to the window that holds the
    // page.
    platform::msgBox(text, platform::MsgButtons::OK, platform::MsgIcon::None, {}, page->window());
}

} // namespace

QButtonGroup* conversionOptionGroup(QWidget* page)
{
    // Both pages resolve to the same host once both sit on one tab control, and that is how their
    // options end up in one group.
    QWidget* host = sharedAncestor(page);
    auto* group = host->findChild<QButtonGroup*>(QString::fromLatin1(kGroupName), Qt::FindDirectChildrenOnly);
    // Created on first use and owned by the host, so it lives as long as the tab control or
    // window. Being exclusive, checking an option on one tab unchecks whichever option was checked
    // on the other.
    if (!group) {
        group = new QButtonGroup(host);
        group->setObjectName(QString::fromLatin1(kGroupName));
        group->setExclusive(true);
    }
    return group;
}

// ---------------------------------------------------------------------------
// First tab

ConversionTabBase::ConversionTabBase(QWidget* page, const char* const* optionNames)
    : QObject(page), page_(page), optionNames_(optionNames)
{
}

void ConversionTabBase::joinOptions()
{
    // Joins the options under the page's present ancestor and then watches the page, so a later
    // reparenting moves them to the right group.
    joinOptionGroup(page_, conversionOptions(page_, optionNames_));
    page_->installEventFilter(this);
}

bool ConversionTabBase::eventFilter(QObject* watched, QEvent* event)
{
    // ParentChange is delivered after the new parent is set, so sharedAncestor already sees the
    // new tree. The event is passed on, not consumed.
    if (watched == page_ && event->type() == QEvent::ParentChange)
        joinOptionGroup(page_, conversionOptions(page_, optionNames_));
    return QObject::eventFilter(watched, event);
}

ConversionTab1::ConversionTab1(QWidget* page) : ConversionTabBase(page, kTab1Options)
{
    setObjectName(QStringLiteral("ConversionTab1"));
    // Every position below is in pixels within the page or the frame given as parent.
    QWidget* p = page;

    label(p, "Label33", QStringLiteral("See help file for used formulae."), 8, 8, 210, 18);
    label(p, "lblEnterValue1", QStringLiteral("Enter Value:"), 8, 38, 104, 20);
    TxtConvert = valueBox(p, "TxtConvert", 112, 36, 104);
    cmdConvert = button(p, "cmdConvert", QStringLiteral("Convert"), 112, 66, 104, 28);

    // The From labels share one spot (and the To labels another); setFromTo shows at most one of
    // each, so they never overlap on screen.
    LblFrom = blueLabel(p, "LblFrom", QStringLiteral("From"), 8, 102, 36, 18);
    LblFromR = blueLabel(p, "LblFromR", QStringLiteral("r"), 46, 102, 44, 18);
    LblFromD = blueLabel(p, "LblFromD", QStringLiteral("d"), 46, 102, 44, 18);
    LblFromF = blueLabel(p, "LblFromF", QStringLiteral("F"), 46, 102, 44, 18);
    LblFromT = blueLabel(p, "LblFromT", QStringLiteral("t"), 46, 102, 44, 18);
    LblFromG = blueLabel(p, "LblFromG", QStringLiteral("g"), 46, 102, 44, 18);
    LblFromChi = blueLabel(p, "LblFromChi", QStringLiteral("Chi Sq"), 46, 102, 44, 18);
    LblToWhat = blueLabel(p, "LblToWhat", QStringLiteral("To"), 96, 102, 24, 18);
    LblTod = blueLabel(p, "LblTod", QStringLiteral("d"), 122, 102, 30, 18);
    LblToR = blueLabel(p, "LblToR", QStringLiteral("r"), 122, 102, 30, 18);

    label(p, "lblConvertedValue1", QStringLiteral("Converted Value:"), 8, 130, 104, 20);
    txtAnswer = resultBox(p, "txtAnswer", 112, 128, 104);
    // The note stays hidden until a conversion leaves an answer.
    LblEstimate = noteLabel(p, "LblEstimate", QString::fromLatin1(kNote), 8, 160, 210, 100);
    LblEstimate->setVisible(false);

    // Options are direct children of the page, which conversionOptions requires in order to find
    // them.
    OpRtoD = option(p, "OpRtoD", QStringLiteral("From r to d"), 232, 10, 220);
    OpDtoR = option(p, "OpDtoR", QStringLiteral("From d to r"), 232, 38, 220);
    OpFtoD = option(p, "OpFtoD", QStringLiteral("From F to d - One Way ANOVA"), 232, 66, 220);
    OpFtoR = option(p, "OpFtoR", QStringLiteral("From F to r - One Way ANOVA"), 232, 94, 220);
    OpTtoR = option(p, "OpTtoR", QStringLiteral("From t to r"), 232, 122, 220);
    OpTtoD = option(p, "OpTtoD", QStringLiteral("From t to d"), 232, 150, 220);
    OpChitoR = option(p, "OpChitoR", QStringLiteral("From Chi Squared to r"), 232, 178, 220);
    OpGtoD = option(p, "OpGtoD", QStringLiteral("From Hedges' g to d"), 232, 206, 220);

    // The five frames share the right-hand column and partly overlap; showOnly keeps no more than
    // one of them visible.
    fraNCorrection = frame(p, "fraNCorrection", QStringLiteral("Do you wish to correct for small / unequal sample size?"),
                           456, 20, 310, 116);
    OpNoN = option(fraNCorrection, "OpNoN", QStringLiteral("No"), 12, 24, 60);
    OpYesN = option(fraNCorrection, "OpYesN", QStringLiteral("Yes"), 80, 24, 60);
    pairGroup(this, OpNoN, OpYesN);
    // A container for both group-size rows, so the Yes/No answer shows or hides them in one call.
    PicGroupN = new QWidget(fraNCorrection);
    PicGroupN->setObjectName(QStringLiteral("PicGroupN"));
    PicGroupN->setGeometry(8, 50, 294, 60);
    label(PicGroupN, "lblGp1N", QStringLiteral("Group 1 N:"), 4, 4, 80, 20);
    TxtGp1N = wholeNumberBox(PicGroupN, "TxtGp1N", 90, 2, 80);
    label(PicGroupN, "lblGp2N", QStringLiteral("Group 2 N:"), 4, 32, 80, 20);
    TxtGp2N = wholeNumberBox(PicGroupN, "TxtGp2N", 90, 30, 80);
    PicGroupN->setVisible(false);

    fraDF = frame(p, "fraDF", QStringLiteral("One Way ANOVA"), 456, 62, 310, 60);
    label(fraDF, "lblDFError", QStringLiteral("Degrees of Freedom:"), 12, 26, 180, 20);
    TxtDFError = wholeNumberBox(fraDF, "TxtDFError", 200, 24, 80);

    fraTDF = frame(p, "fraTDF", QStringLiteral("t-test Statistic"), 456, 98, 310, 146);
    label(fraTDF, "lblTDF", QStringLiteral("Degrees of Freedom (Total N - 2):"), 12, 26, 206, 20);
    txtTDF = wholeNumberBox(fraTDF, "txtTDF", 222, 24, 80);
    Label42 = label(fraTDF, "Label42", QStringLiteral("Correct for unequal sample size?"), 12, 56, 206, 20);
    opTNo = option(fraTDF, "opTNo", QStringLiteral("No"), 222, 55, 40);
    opTYes = option(fraTDF, "opTYes", QStringLiteral("Yes"), 262, 55, 44);
    pairGroup(this, opTNo, opTYes);
    Label44 = label(fraTDF, "Label44", QStringLiteral("Group 1 N:"), 12, 86, 206, 20);
    txtTN1 = wholeNumberBox(fraTDF, "txtTN1", 222, 84, 80);
    Label43 = label(fraTDF, "Label43", QStringLiteral("Group 2 N:"), 12, 114, 206, 20);
    txtTN2 = wholeNumberBox(fraTDF, "txtTN2", 222, 112, 80);
    // The group-size rows of the t-test frame appear only after Yes is chosen under t to d.
    for (QWidget* w : {static_cast<QWidget*>(Label43), static_cast<QWidget*>(Label44), static_cast<QWidget*>(txtTN1),
                       static_cast<QWidget*>(txtTN2)})
        w->setVisible(false);

    fraChiN = frame(p, "fraChiN", QStringLiteral("Chi Squared - df=1 only"), 456, 166, 310, 60);
    label(fraChiN, "lblChiN", QStringLiteral("Total Sample Size:"), 12, 26, 180, 20);
    TxtChiN = wholeNumberBox(fraChiN, "TxtChiN", 200, 24, 80);

    fraHedgesG = frame(p, "fraHedgesG", QStringLiteral("Hedges' g"), 456, 180, 310, 88);
    // The long caption wraps onto two lines in its 34-pixel-high label.
    label(fraHedgesG, "lblHedgesDF", QStringLiteral("Degrees of Freedom (within; usually N-2):"), 12, 20, 200, 34)
        ->setWordWrap(true);
    TxtHedgesDF = wholeNumberBox(fraHedgesG, "TxtHedgesDF", 222, 26, 80);
    label(fraHedgesG, "lblHedgesN", QStringLiteral("Total N:"), 12, 58, 200, 20);
    TxtHedgesN = wholeNumberBox(fraHedgesG, "TxtHedgesN", 222, 56, 80);

    // Each option runs its handler when it becomes checked, whether by a click or by setChecked.
    connect(cmdConvert, &QPushButton::clicked, this, &ConversionTab1::cmdConvert_Click);
    onSelected(OpRtoD, this, &ConversionTab1::OpRtoD_Click);
    onSelected(OpDtoR, this, &ConversionTab1::OpDtoR_Click);
    onSelected(OpFtoD, this, &ConversionTab1::OpFtoD_Click);
    onSelected(OpFtoR, this, &ConversionTab1::OpFtoR_Click);
    onSelected(OpTtoR, this, &ConversionTab1::OpTtoR_Click);
    onSelected(OpTtoD, this, &ConversionTab1::OpTtoD_Click);
    onSelected(OpChitoR, this, &ConversionTab1::OpChitoR_Click);
    onSelected(OpGtoD, this, &ConversionTab1::OpGtoD_Click);
    onSelected(OpNoN, this, &ConversionTab1::OpNoN_Click);
    onSelected(OpYesN, this, &ConversionTab1::OpYesN_Click);
    onSelected(opTNo, this, &ConversionTab1::opTNo_Click);
    onSelected(opTYes, this, &ConversionTab1::opTYes_Click);

    // Both Yes/No pairs default to No, so the group-size rows start hidden.
    OpNoN->setChecked(true);
    opTNo->setChecked(true);
    // The options join the shared group before OpRtoD is checked, so checking it unchecks any
    // option already checked on the other tab, and the toggle runs OpRtoD_Click, which hides every
    // frame.
    joinOptions();
    OpRtoD->setChecked(true);
}

// Shows one of the five parameter frames (or none) and hides the others, and
// the second tab's "Cohen's d" frame.
void ConversionTab1::showOnly(QWidget* shown)
{
    for (QWidget* f : {static_cast<QWidget*>(fraNCorrection), static_cast<QWidget*>(fraDF),
                       static_cast<QWidget*>(fraTDF), static_cast<QWidget*>(fraChiN),
                       static_cast<QWidget*>(fraHedgesG)})
        if (f != shown)
            f->setVisible(false);
    // findChild searches recursively from the tab control (or window), so it reaches the second
    // tab's frame; nothing happens if no widget has that name.
    if (auto* cohensD = sharedAncestor(page_)->findChild<QWidget*>(QStringLiteral("fraCohensD")))
        cohensD->setVisible(false);
    // Hiding the others first means a frame that stays selected is never hidden and shown again
    // within one call.
    if (shown)
        shown->setVisible(true);
}

void ConversionTab1::OpRtoD_Click() { showOnly(nullptr); }
void ConversionTab1::OpDtoR_Click() { showOnly(fraNCorrection); }
void ConversionTab1::OpFtoD_Click() { showOnly(fraDF); }
void ConversionTab1::OpFtoR_Click() { showOnly(fraDF); }

void ConversionTab1::OpTtoR_Click()
{
    // t to r needs only the degrees of freedom, so the correction question and both group-size
    // rows are hidden.
    showOnly(fraTDF);
    for (QWidget* w : {static_cast<QWidget*>(Label42), static_cast<QWidget*>(opTYes), static_cast<QWidget*>(opTNo),
                       static_cast<QWidget*>(Label43), static_cast<QWidget*>(Label44), static_cast<QWidget*>(txtTN1),
                       static_cast<QWidget*>(txtTN2)})
        w->setVisible(false);
}

void ConversionTab1::OpTtoD_Click()
{
    // t to d shows the correction question and resets it to No. setChecked(true) on an option
    // already checked emits no toggled signal, so in that case the handler is called directly, and
    // the group-size rows are hidden either way.
    showOnly(fraTDF);
    Label42->setVisible(true);
    opTYes->setVisible(true);
    opTNo->setVisible(true);
    if (opTNo->isChecked())
        opTNo_Click();
    else
        opTNo->setChecked(true); // runs opTNo_Click
}

void ConversionTab1::OpChitoR_Click() { showOnly(fraChiN); }
void ConversionTab1::OpGtoD_Click() { showOnly(fraHedgesG); }
void ConversionTab1::OpNoN_Click() { PicGroupN->setVisible(false); }
void ConversionTab1::OpYesN_Click() { PicGroupN->setVisible(true); }

void ConversionTab1::opTNo_Click()
{
    for (QWidget* w : {static_cast<QWidget*>(Label43), static_cast<QWidget*>(Label44), static_cast<QWidget*>(txtTN1),
                       static_cast<QWidget*>(txtTN2)})
        w->setVisible(false);
}

void ConversionTab1::opTYes_Click()
{
    for (QWidget* w : {static_cast<QWidget*>(Label43), static_cast<QWidget*>(Label44), static_cast<QWidget*>(txtTN1),
                       static_cast<QWidget*>(txtTN2)})
        w->setVisible(true);
}

void ConversionTab1::setFromTo(Conversion c)
{
    // Picks the From label and the To label that match the conversion. A conversion not listed
    // here, such as one of the second tab's, returns at once and leaves every label as it was.
    QLabel* from = nullptr;
    QLabel* to = nullptr;
    switch (c) {
    case Conversion::RtoD: from = LblFromR; to = LblTod; break;
    case Conversion::DtoR: from = LblFromD; to = LblToR; break;
    case Conversion::FtoD: from = LblFromF; to = LblTod; break;
    case Conversion::FtoR: from = LblFromF; to = LblToR; break;
    case Conversion::TtoR: from = LblFromT; to = LblToR; break;
    case Conversion::TtoD: from = LblFromT; to = LblTod; break;
    case Conversion::ChitoR: from = LblFromChi; to = LblToR; break;
    case Conversion::GtoD: from = LblFromG; to = LblTod; break;
    default: return;
    }
    // Shows the captions and, of the eight value labels, exactly the chosen pair; for FtoR that is
    // LblFromF and LblToR.
    LblFrom->setVisible(true);
    LblToWhat->setVisible(true);
    for (QLabel* l : {LblFromR, LblFromD, LblFromF, LblFromT, LblFromG, LblFromChi, LblTod, LblToR})
        l->setVisible(l == from || l == to);
}

void ConversionTab1::cmdConvert_Click()
{
    // The answer is cleared first, so every path that ends without a result (empty input,
    // unreadable number, option on the other tab) leaves the box empty and the note hidden.
    txtAnswer->setText(QString());
    // Whitespace alone counts as no value.
    if (TxtConvert->text().trimmed().isEmpty()) {
        showMessage(page_, QString::fromUtf8(convmsg::EnterValue));
    } else {
        double x = 0;
        bool read = false;
        try {
            // platform::cdbl throws platform::RuntimeError for text it cannot read as a number;
            // read stays false, and only the message is shown.
            x = platform::cdbl(TxtConvert->text());
            read = true;
        } catch (const platform::RuntimeError& e) {
            showMessage(page_, frame::conversionErrorMessage(e));
        }
        if (read) {
            Conversion c{};
            QStringList params;
            bool corrected = false;
            bool selected = true;
            if (OpRtoD->isChecked()) {
                c = Conversion::RtoD;
            } else if (OpDtoR->isChecked()) {
                c = Conversion::DtoR;
                // Group sizes are passed only when the correction is wanted, so params holds two
                // texts or none.
                corrected = OpYesN->isChecked();
                if (corrected)
                    params = {TxtGp1N->text(), TxtGp2N->text()};
            } else if (OpFtoD->isChecked()) {
                c = Conversion::FtoD;
                params = {TxtDFError->text()};
            } else if (OpFtoR->isChecked()) {
                c = Conversion::FtoR;
                params = {TxtDFError->text()};
            } else if (OpTtoR->isChecked()) {
                c = Conversion::TtoR;
                params = {txtTDF->text()};
            } else if (OpTtoD->isChecked()) {
                c = Conversion::TtoD;
                corrected = opTYes->isChecked();
                // For t to d, params holds the degrees of freedom first, then both group sizes
                // when corrected: one text or three.
                params = {txtTDF->text()};
                if (corrected)
                    params << txtTN1->text() << txtTN2->text();
            } else if (OpChitoR->isChecked()) {
                c = Conversion::ChitoR;
                params = {TxtChiN->text()};
            } else if (OpGtoD->isChecked()) {
                c = Conversion::GtoD;
                // Hedges' g to d passes N first and degrees of freedom second, the reverse of the
                // boxes' order on screen.
                params = {TxtHedgesN->text(), TxtHedgesDF->text()};
            } else {
                // With the checked option on the other tab, nothing is converted and the answer
                // stays empty.
                selected = false; // the selection is on the other tab
            }
            if (selected) {
                // The parameters are passed as raw box texts; reading and checking them is left to
                // convert.
                const ConversionOutcome out = convert(c, x, params, corrected);
                txtAnswer->setText(out.answer);
                // The From/To line appears only when the outcome asks for it; otherwise the labels
                // keep their previous state.
                if (out.showLine)
                    setFromTo(c);
                if (!out.message.isEmpty())
                    showMessage(page_, out.message);
            }
        }
    }
    // Whatever the path, the note follows the answer box: shown when it holds text, hidden when it
    // is empty.
    LblEstimate->setVisible(!txtAnswer->text().isEmpty());
}

// ---------------------------------------------------------------------------
// Second tab

ConversionTab2::ConversionTab2(QWidget* page) : ConversionTabBase(page, kTab2Options)
{
    // Built like the first tab: fixed pixel geometry, controls as direct children of the page
    // unless placed in a frame.
    setObjectName(QStringLiteral("ConversionTab2"));
    QWidget* p = page;

    label(p, "Label34", QStringLiteral("See help file for used formulae."), 8, 8, 210, 18);
    label(p, "lblEnterValue2", QStringLiteral("Enter Value:"), 8, 38, 104, 20);
    txtConvert2 = valueBox(p, "txtConvert2", 112, 36, 104);
    cmdConvert2 = button(p, "cmdConvert2", QStringLiteral("Convert"), 112, 66, 104, 28);
    label(p, "lblConvertedValue2", QStringLiteral("Converted Value:"), 8, 106, 104, 20);
    txtConverted = resultBox(p, "txtConverted", 112, 104, 104);
    lblNote = noteLabel(p, "lblNote", QString::fromLatin1(kNote), 8, 136, 210, 100);
    lblNote->setVisible(false);

    opDtoG = option(p, "opDtoG", QStringLiteral("Cohen's d to g"), 232, 10, 230);
    opGtoR = option(p, "opGtoR", QStringLiteral("Hedges' g to r"), 232, 38, 230);
    // The letters after the option's "f" are labels of their own; where they
    // stand is worked out from the caption's letters (placeScriptCaption).
    opFSQtoRSQ = option(p, "opFSQtoRSQ", QStringLiteral("f"), 232, 66, 30);
    {
        // The raised and lowered characters use 70% of the option font's point size.
        QFont small = opFSQtoRSQ->font();
        small.setPointSizeF(small.pointSizeF() * 0.7);
        // These positions are provisional; placeScriptCaption moves and resizes all five labels
        // from font metrics.
        QLabel* l = label(p, "Label47", QStringLiteral("2"), 262, 64, 8, 12);
        l->setFont(small);
        label(p, "Label48", QStringLiteral("to"), 274, 68, 16, 18);
        label(p, "Label49", QStringLiteral("R"), 292, 68, 10, 18);
        l = label(p, "Label50", QStringLiteral("2"), 302, 64, 8, 12);
        l->setFont(small);
        l = label(p, "Label51", QStringLiteral("A"), 302, 80, 8, 12);
        l->setFont(small);
        // All five labels were just created under the page, so each lookup succeeds; top alignment
        // keeps each glyph at the top of its label.
        for (const char* n : {"Label47", "Label48", "Label49", "Label50", "Label51"})
            p->findChild<QLabel*>(QString::fromLatin1(n))->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    opRtoZ = option(p, "opRtoZ", QStringLiteral("r to z-score"), 232, 94, 230);
    opRtoT = option(p, "opRtoT", QStringLiteral("r to t-statistic"), 232, 122, 230);
    opRtoChi = option(p, "opRtoChi", QStringLiteral("r to Chi Squared"), 232, 150, 230);
    // This option is wider than the others, to fit its long caption.
    opWtoC = option(p, "opWtoC", QStringLiteral("w to C (Pearson's Contingency Coefficient)"), 232, 178, 238);
    opCtoW = option(p, "opCtoW", QStringLiteral("C to w"), 232, 206, 230);
    opChitoC = option(p, "opChitoC", QStringLiteral("Chi Squared to C"), 232, 234, 230);

    // As on the first tab, the frames overlap in the right-hand column; showOnly keeps at most one
    // visible.
    fraCohensD = frame(p, "fraCohensD", QStringLiteral("Cohen's d"), 474, 2, 292, 84);
    label(fraCohensD, "lblDFD", QStringLiteral("Degrees of Freedom (within; usually N-2):"), 10, 18, 198, 34)
        ->setWordWrap(true);
    txtDFD = wholeNumberBox(fraCohensD, "txtDFD", 212, 22, 70);
    label(fraCohensD, "lblND", QStringLiteral("Total N:"), 10, 54, 198, 20);
    txtND = wholeNumberBox(fraCohensD, "txtND", 212, 52, 70);

    fraGtoR = frame(p, "fraGtoR", QStringLiteral("Hedges' g"), 474, 30, 292, 84);
    label(fraGtoR, "lblGDF", QStringLiteral("Degrees of Freedom (within; usually N-2):"), 10, 18, 198, 34)
        ->setWordWrap(true);
    txtGDF = wholeNumberBox(fraGtoR, "txtGDF", 212, 22, 70);
    label(fraGtoR, "lblGN", QStringLiteral("Total N:"), 10, 54, 198, 20);
    txtGN = wholeNumberBox(fraGtoR, "txtGN", 212, 52, 70);

    // These explanatory notes take part in showOnly like the frames and appear only with their own
    // option.
    lblFSQtoRSQ = noteLabel(p, "lblFSQtoRSQ",
                            QStringLiteral("(i.e., f Squared Effect Size To Regression Variance For Variable Set A)"),
                            474, 62, 292, 36);
    lblFSQtoRSQ->setVisible(false);
    lblRtoZ = noteLabel(p, "lblRtoZ",
                        QStringLiteral("(i.e., end result is Fisher's z-score transformation of Pearson's r)"), 474,
                        92, 292, 36);
    lblRtoZ->setVisible(false);

    // Degrees of freedom for r to t, read only when that option is checked.
    fraRtoT = frame(p, "fraRtoT", QStringLiteral("r to t Statistic"), 474, 106, 292, 58);
    label(fraRtoT, "lblRDF", QStringLiteral("Degrees of Freedom (N-2):"), 10, 24, 198, 20);
    txtRDF = wholeNumberBox(fraRtoT, "txtRDF", 212, 22, 70);

    fraRtoChi = frame(p, "fraRtoChi", QStringLiteral("r to Chi Squared Statistic"), 474, 136, 292, 58);
    label(fraRtoChi, "lblRN", QStringLiteral("Total Sample Size:"), 10, 24, 198, 20);
    txtRN = wholeNumberBox(fraRtoChi, "txtRN", 212, 22, 70);

    fraChitoC = frame(p, "fraChitoC", QStringLiteral("Chi Squared Statistic to C"), 474, 218, 292, 58);
    label(fraChitoC, "lblCHINC", QStringLiteral("Total Sample Size:"), 10, 24, 198, 20);
    txtCHINC = box(fraChitoC, "txtCHINC", 212, 22, 70); // takes any character
    frame::installKeyFilter(txtCHINC, frame::KeyFilter::AnyNumber); // but a comma only as the decimal point

    // No option is checked here, so all frames and notes stay hidden until the user chooses a
    // conversion on this tab.
    connect(cmdConvert2, &QPushButton::clicked, this, &ConversionTab2::cmdConvert2_Click);
    onSelected(opDtoG, this, &ConversionTab2::opDtoG_Click);
    onSelected(opGtoR, this, &ConversionTab2::opGtoR_Click);
    onSelected(opFSQtoRSQ, this, &ConversionTab2::opFSQtoRSQ_Click);
    onSelected(opRtoZ, this, &ConversionTab2::opRtoZ_Click);
    onSelected(opRtoT, this, &ConversionTab2::opRtoT_Click);
    onSelected(opRtoChi, this, &ConversionTab2::opRtoChi_Click);
    onSelected(opWtoC, this, &ConversionTab2::opWtoC_Click);
    onSelected(opCtoW, this, &ConversionTab2::opCtoW_Click);
    onSelected(opChitoC, this, &ConversionTab2::opChitoC_Click);

    // Joining after every option exists means each of the nine named options is found.
    joinOptions();
    // Runs last because it needs the five caption labels and the option's final font and style.
    placeScriptCaption(page);
}

// Shows one of the five frames and two labels of this tab (or none) and hides
// the others.
void ConversionTab2::showOnly(QWidget* shown)
{
    // Each of the seven widgets is shown only if it is the one asked for; nullptr hides them all,
    // which is what w to C and C to w use, since they need no parameter.
    for (QWidget* w : {static_cast<QWidget*>(fraCohensD), static_cast<QWidget*>(fraGtoR),
                       static_cast<QWidget*>(lblFSQtoRSQ), static_cast<QWidget*>(lblRtoZ),
                       static_cast<QWidget*>(fraRtoT), static_cast<QWidget*>(fraRtoChi),
                       static_cast<QWidget*>(fraChitoC)})
        w->setVisible(w == shown);
}

// Each option shows the one frame or note whose boxes its conversion reads.
void ConversionTab2::opDtoG_Click() { showOnly(fraCohensD); }
void ConversionTab2::opGtoR_Click() { showOnly(fraGtoR); }
void ConversionTab2::opFSQtoRSQ_Click() { showOnly(lblFSQtoRSQ); }
void ConversionTab2::opRtoZ_Click() { showOnly(lblRtoZ); }
void ConversionTab2::opRtoT_Click() { showOnly(fraRtoT); }
void ConversionTab2::opRtoChi_Click() { showOnly(fraRtoChi); }
void ConversionTab2::opWtoC_Click() { showOnly(nullptr); }
void ConversionTab2::opCtoW_Click() { showOnly(nullptr); }
void ConversionTab2::opChitoC_Click() { showOnly(fraChitoC); }

void ConversionTab2::cmdConvert2_Click()
{
    // Unlike the first tab, an empty value returns at once, leaving any earlier answer and note on
    // show.
    if (txtConvert2->text().trimmed().isEmpty()) {
        showMessage(page_, QString::fromUtf8(convmsg::EnterValue));
        return;
    }
    double x = 0;
    try {
        // platform::cdbl throws platform::RuntimeError for text that is no number.
        x = platform::cdbl(txtConvert2->text());
    } catch (const platform::RuntimeError& e) {
        // A value that is no number: no result is left on show beside it.
        txtConverted->setText(QString());
        lblNote->setVisible(false);
        showMessage(page_, frame::conversionErrorMessage(e));
        return;
    }
    // Cleared only once the value has been read, so a conversion with no result, or a checked
    // option on the other tab, leaves the box empty.
    txtConverted->setText(QString());

    Conversion c{};
    QStringList params;
    bool selected = true;
    if (opDtoG->isChecked()) {
        c = Conversion::DtoG;
        // d to g passes degrees of freedom first and total N second, in the order the boxes
        // appear.
        params = {txtDFD->text(), txtND->text()};
    } else if (opGtoR->isChecked()) {
        c = Conversion::GtoR;
        params = {txtGDF->text(), txtGN->text()};
    } else if (opFSQtoRSQ->isChecked()) {
        // f-squared to R-squared and r to z need only the value, so params stays empty.
        c = Conversion::FsqToRsq;
    } else if (opRtoZ->isChecked()) {
        c = Conversion::RtoZ;
    } else if (opRtoT->isChecked()) {
        c = Conversion::RtoT;
        params = {txtRDF->text()};
    } else if (opRtoChi->isChecked()) {
        c = Conversion::RtoChi;
        params = {txtRN->text()};
    } else if (opWtoC->isChecked()) {
        c = Conversion::WtoC;
    } else if (opCtoW->isChecked()) {
        c = Conversion::CtoW;
    } else if (opChitoC->isChecked()) {
        c = Conversion::ChitoC;
        params = {txtCHINC->text()};
    } else {
        selected = false; // the selection is on the other tab
    }
    if (selected) {
        // Unlike the first tab, no correction flag is passed here.
        const ConversionOutcome out = convert(c, x, params);
        txtConverted->setText(out.answer);
        if (!out.message.isEmpty())
            showMessage(page_, out.message);
    }
    // As on the first tab, the note follows whether the answer box holds text.
    lblNote->setVisible(!txtConverted->text().isEmpty());
}

// ---------------------------------------------------------------------------

void installConversionTab1(QWidget* page)
{
    // The tab object is created with the page as its QObject parent, so the page owns it and
    // deletes it; no pointer is kept. A null page is ignored.
    if (page)
        new ConversionTab1(page);
}

// Finds the option and the five labels by name among the page's direct children and returns
// without changing anything if the page is null or any of them is missing.
void placeScriptCaption(QWidget* page)
{
    auto* option = page ? page->findChild<QRadioButton*>(QStringLiteral("opFSQtoRSQ"), Qt::FindDirectChildrenOnly)
                        : nullptr;
    QLabel* parts[5] = {};
    const char* const names[5] = {"Label47", "Label48", "Label49", "Label50", "Label51"};
    for (int i = 0; i < 5; ++i) {
        parts[i] = page ? page->findChild<QLabel*>(QString::fromLatin1(names[i]), Qt::FindDirectChildrenOnly)
                        : nullptr;
        if (!parts[i])
            return;
    }
    if (!option)
        return;
    QLabel* const fSquare = parts[0];
    QLabel* const to = parts[1];
    QLabel* const r = parts[2];
    QLabel* const rSquare = parts[3];
    QLabel* const setA = parts[4];

    // Where the style draws the option's caption: after the indicator and
    // its spacing, in the middle of the option's height.
    QStyleOptionButton opt;
    opt.initFrom(option);
    opt.text = option->text();
    // The contents rectangle is the area to the right of the indicator and its spacing, where the
    // caption goes.
    const QRect contents = option->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, option);
    const QFontMetrics fm(option->font());
    // The caption's single-line size is aligned left and centred vertically within that area,
    // giving the rectangle its text occupies.
    const QRect textRect = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignLeft | Qt::AlignVCenter,
                                               fm.size(Qt::TextSingleLine, option->text()), contents);
    // The ink can reach past the advance width when a glyph overhangs; with an advance of 5 and a
    // bounding right edge of 6, the ink is 7 pixels.
    const int ink = std::max(fm.horizontalAdvance(option->text()), fm.boundingRect(option->text()).right() + 1);
    // The option ends with its "f", so that the raised 2 can follow it.
    option->resize(textRect.left() + ink, option->height());
    // The caption's baseline in page coordinates: the option's top, plus the text rectangle's top,
    // plus the font's ascent.
    const int baseline = option->y() + textRect.top() + fm.ascent();

    // A label holding exactly its text, with the text's baseline at the
    // given height.
    const auto put = [](QLabel* l, int left, int textBaseline) {
        // The label's top sits one ascent above the baseline, so texts in different fonts share a
        // baseline. The returned pen position is the left edge plus the advance, where the next
        // label would begin.
        const QFontMetrics m(l->font());
        const QString t = l->text();
        l->setGeometry(left, textBaseline - m.ascent(),
                       std::max(m.horizontalAdvance(t), m.boundingRect(t).right() + 1), m.height());
        return left + m.horizontalAdvance(t);
    };
    // A superscript's baseline is raised by about a third of the line's
    // height, a subscript's lowered by a quarter, as print sets them; the
    // A's line starts no higher than where the 2 above it ends.
    const int raised = baseline - qRound(fm.height() / 3.0);
    const int lowered = std::max(baseline + qRound(fm.height() / 4.0),
                                 raised + QFontMetrics(setA->font()).height() - 1);
    // A space of the option's font separates "to" from the raised 2, and R from "to".
    const int space = fm.horizontalAdvance(QLatin1Char(' '));
    // The first 2 starts right where the option's ink ends.
    int x = put(fSquare, option->x() + option->width(), raised);
    x = put(to, x + space, baseline);
    x = put(r, x + space, baseline);
    // The second 2 and the A start at the same x after R, stacked one above the other.
    put(rSquare, x, raised);
    put(setA, x, lowered);
}

void installConversionTab2(QWidget* page)
{
    // A null page is ignored; otherwise the page owns the new tab object, as with the first tab.
    if (page)
        new ConversionTab2(page);
}

} // namespace meandiff
