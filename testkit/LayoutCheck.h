#pragma once
// A window checked as a person would look at it: every visible caption fits
// its control (single-line width, wrapped height, group-box titles, check
// and option buttons with their indicator, grid headings), no control is cut
// off by the frame, page or window that holds it, no caption runs under
// a neighbouring control, no line or panel edge is drawn across a caption or
// a text box, a one-line box shows its whole text, a box of several lines
// that cannot scroll shows all its lines, a caption beside the box of its
// row stands level with it, the mark of an option or check button stays
// inside its frame, and every line and box edge is drawn, at least one
// pixel of the screen thick.
#include <QHash>
#include <QSet>
#include <QStringList>

class QWidget;

namespace testkit {

// One line per fault, naming the window, the control and what is wrong;
// empty when the window looks whole. Only controls visible in the window's
// present state (tab, options) are looked at.
QStringList layoutFaults(QWidget* window);

// What a window shows at its designed size, to compare it with once it is
// scaled as a whole: the font size of each part that shows text, and the
// boxes and lists that show a scroll bar.
struct DesignLook {
    QHash<const QWidget*, double> points;
    QSet<QString> scrollBars;
};
// Adds what the window shows now (in its present tab) to the look.
void recordDesignLook(QWidget* window, DesignLook& look);
// The boxes of text and the lists that show a scroll bar now, "name: which
// bar" (not the grids of records, which scroll as their records need).
QStringList scrollBarsShown(QWidget* window);
// A window scaled as a whole, laid out at `percent` of its designed width:
// one line for each part whose font is not the captions' share of its
// design (whole points, the designed size itself at 100 %), and for each box
// or list that shows a scroll bar its design does not.
QStringList scaledFaults(QWidget* window, const DesignLook& design, int percent);

// The one-line boxes that do not show the start of their text: a text wider
// than its box, scrolled so that its first characters, or part of the
// first, are out of sight. One line per box, naming it and its text.
QStringList hiddenStartFaults(QWidget* window);

// A short readable name for a control: objectName, else class and caption.
QString controlLabel(QWidget* w);

} // namespace testkit
