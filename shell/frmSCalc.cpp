/*
 * A four-function calculator window that works strictly left to right on a shared SCalcState.
 * doEquals applies the pending operator to the accumulator and the displayed number, and every
 * operator press runs it first. The display is a line box holding either the entry being typed or
 * the last result, and no key edits it directly. All keys reach eventFilter, which is installed on
 * the window and on each child. Characters act on press through txtDisplay_KeyPress; keys without
 * one, and keypad keys whose character the calculator ignores, act on release through keyCodeOf
 * and txtDisplay_KeyUp. fitDisplayFont shrinks the display font from layoutPoints_ whenever the
 * text, size or layout font changes, and fitting_ keeps its own font changes from looping back.
 */
#include "shell/frmSCalc.h"

#include "platform/Arith.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Numbers.h"
#include "shell/ControlColours.h"
#include "shell/ProgramShell.h"
#include "shell/Resize.h"
#include "shell/ScreenFit.h"
#include "shell/TextBox.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

#include <cmath>
#include <cstring>

namespace shell {

namespace {

QFont buttonFont()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(12);
    f.setBold(true);
    return f;
}

// Key codes of the keys the calculator answers on release.
int keyCodeOf(const QKeyEvent* e)
{
    const int k = e->key();
    // Backspace and Delete map to 8 and 46 whatever the modifiers. Every other key counts only
    // from the keypad, and 0 means the calculator ignores the key.
    if (k == Qt::Key_Backspace)
        return 8;
    if (k == Qt::Key_Delete)
        return 46;
    if (!(e->modifiers() & Qt::KeypadModifier))
        return 0;
    // Keypad digits run on from 96: 0 gives 96 and 7 gives 103.
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return 96 + (k - Qt::Key_0);
    switch (k) {
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Enter: return 108;
    case Qt::Key_Minus: return 109;
    // Point and comma both give the decimal code, whichever one the keypad produces.
    case Qt::Key_Period:
    case Qt::Key_Comma: return 110;
    case Qt::Key_Slash: return 111;
    default: return 0;
    }
}

// The width in which a line box shows its text without scrolling it: its
// inside less its frame, its text margins and the 2 pixels Qt keeps at
// either side, less the pixel of the caret after the text.
int textRoom(const QLineEdit* box)
{
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.rect = box->rect();
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (box->isReadOnly())
        opt.state |= QStyle::State_ReadOnly;
    opt.features = QStyleOptionFrame::None;
    const QMargins m = box->textMargins();
    const int inside = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box).width();
    // Example: an inside 100 px wide with no text margins leaves 100 − 4 − 1 = 95 px for the text.
    return inside - m.left() - m.right() - 2 * 2 - 1;
}

double textWidth(const QFont& font, const QString& text)
{
    // Rounded up, so comparisons with the whole-pixel room lean toward the text not fitting.
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text));
}

// The widest text a result takes: a sign, "0.", fourteen zeros and fifteen
// digits (results of 1E+15 and more, or below 1E-15, take the shorter
// exponent form).
const QString& widestResult()
{
    // Built once on first use. Only the string is kept, and callers measure it in whatever font
    // they are fitting.
    static const QString text = frmSCalc::resultText(-8.88888888888888e-15);
    return text;
}

} // namespace

SCalcState& frmSCalc::programState()
{
    // One state for the whole run, created on first use and shared by every window opened without
    // its own state.
    static SCalcState s;
    return s;
}

frmSCalc::frmSCalc(SCalcState* state, QWidget* parent)
    : QWidget(parent, Qt::Window), s_(state ? state : &programState())
{
    setObjectName(QStringLiteral("frmSCalc"));
    setWindowTitle(programShell() ? programShell()->calculatorCaption : QString());

    txtDisplay_ = shell::newLineBox(this);
    txtDisplay_->setObjectName(QStringLiteral("txtDisplay"));
    txtDisplay_->setGeometry(px(240), px(240), px(2055), px(390));
    {
        ControlColours::SetBackColor(txtDisplay_, ControlColours::ColourValue(QColor(0, 0, 128)));
        ControlColours::SetForeColor(txtDisplay_, ControlColours::ColourValue(Qt::white));
        txtDisplay_->setFont(buttonFont());
        // This size is the layout size that fitDisplayFont starts from and shrinks.
        layoutPoints_ = txtDisplay_->font().pointSizeF();
    }
    // Each text change refits the font and puts the caret after the last character, which keeps
    // the end of a long entry in view.
    connect(txtDisplay_, &QLineEdit::textChanged, this, [this] {
        fitDisplayFont();
        caretToEnd();
    });

    auto makeButton = [this](const QString& name, const QString& caption, int left, int top) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setGeometry(px(left), px(top), px(615), px(495));
        b->setFont(buttonFont());
        b->setAutoDefault(false);
        return b;
    };

    const int lefts[] = {240, 960, 1680};
    const int tops[] = {720, 1320, 1920, 2520};
    // Digits 1–9 fill a 3×3 grid: 7–9 on the top row and 1–3 on the bottom, left to right, with 0
    // alone below 1. Example: 5 gets left lefts[1] = 960 and top tops[2 − 1] = 1320.
    for (int d = 0; d <= 9; ++d) {
        int left = 240, top = 2520;
        if (d > 0) {
            left = lefts[(d - 1) % 3];
            top = tops[2 - (d - 1) / 3];
        }
        auto* b = makeButton(QStringLiteral("cmdNumber(%1)").arg(d), QString::number(d), left, top);
        connect(b, &QPushButton::clicked, this, [this, d] { cmdNumber_Click(d); });
    }
    const char* ops[] = {"+", "-", "x", "/"};
    // Operator buttons are numbered 1 to 4 to match PendingOp's codes, and are placed top to
    // bottom in the fourth column.
    for (int k = 1; k <= 4; ++k) {
        auto* b = makeButton(QStringLiteral("cmdOperator(%1)").arg(k), QString::fromLatin1(ops[k - 1]), 2520,
                             tops[k - 1]);
        connect(b, &QPushButton::clicked, this, [this, k] { cmdOperator_Click(k); });
    }
    connect(makeButton(QStringLiteral("cmdPlusMinus"), QStringLiteral("+/-"), 960, 2520), &QPushButton::clicked,
            this, [this] { cmdPlusMinus_Click(); });
    connect(makeButton(QStringLiteral("cmdDecimal"), QStringLiteral("."), 1680, 2520), &QPushButton::clicked, this,
            [this] { cmdDecimal_Click(); });
    connect(makeButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), 3240, 720), &QPushButton::clicked, this,
            [this] { cmdExit_Click(); });
    connect(makeButton(QStringLiteral("cmdClearEntry"), QStringLiteral("CE"), 3240, 1320), &QPushButton::clicked,
            this, [this] { cmdClearEntry_Click(); });
    connect(makeButton(QStringLiteral("cmdClear"), QStringLiteral("C"), 3240, 1920), &QPushButton::clicked, this,
            [this] { cmdClear_Click(); });
    connect(makeButton(QStringLiteral("cmdEquals"), QStringLiteral("="), 3240, 2520), &QPushButton::clicked, this,
            [this] { cmdEquals_Click(); });

    // The window sees every key before its controls.
    installEventFilter(this);
    // The children are listed at this point, so every control must already exist; one created
    // later would not be filtered.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    resize(px(4095), px(3225));
    centreOnScreen(this);
}

QString frmSCalc::resultText(double v)
{
    const double a = std::fabs(v);
    // Zero, and results from 1E-15 up to but not including 1E+15, take the ordinary number text.
    if (v == 0 || (a >= 1e-15 && a < 1e15))
        return platform::numText(v);
    // Very large and very small results in exponent form: 1.5E+20.
    QString s = QString::number(v, 'E', 14);
    const int e = s.indexOf(QLatin1Char('E'));
    QString mant = s.left(e);
    QString exp = s.mid(e + 1);
    if (mant.contains(QLatin1Char('.'))) {
        while (mant.endsWith(QLatin1Char('0')))
            mant.chop(1);
        if (mant.endsWith(QLatin1Char('.')))
            mant.chop(1);
    }
    // Qt writes the exponent's sign before its digits, so at(0) is '+' or '-'.
    const QChar sign = exp.at(0);
    QString digits = exp.mid(1);
    while (digits.size() > 2 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    return mant + QLatin1Char('E') + sign + digits;
}

void frmSCalc::caretToEnd() { txtDisplay_->setCursorPosition(txtDisplay_->text().size()); }

void frmSCalc::fitDisplayFont()
{
    // fitting_ stops the FontChange this method causes from coming back in through eventFilter.
    // Before a layout size exists there is nothing to fit.
    if (fitting_ || !(layoutPoints_ > 0))
        return;
    fitting_ = true;
    QFont f = txtDisplay_->font();
    f.setPointSizeF(layoutPoints_);
    const int room = textRoom(txtDisplay_);
    // An entry typed beyond the widest result is shown at the size of that
    // result, its end in view: the font does not shrink without end.
    QString text = txtDisplay_->text();
    if (textWidth(f, text) > textWidth(f, widestResult()))
        text = widestResult();
    const double full = textWidth(f, text);
    if (full > room && room > 0) {
        // From the size the widths' ratio gives, down by half points until
        // the text fits: glyphs do not shrink exactly in proportion.
        double points = std::floor(layoutPoints_ * room / full * 2) / 2;
        // Example: a layout of 12 pt, a room of 95 px and a 130 px text give 12·95/130 ≈ 8.77,
        // floored to the half point 8.5. The loop then steps down by 0.5 while the text is still
        // too wide, and stops at 1 pt.
        f.setPointSizeF(std::max(1.0, points));
        while (points > 1 && textWidth(f, text) > room) {
            points -= 0.5;
            f.setPointSizeF(points);
        }
    }
    // The font is set only when it differs, so an unchanged fit raises no FontChange.
    if (f != txtDisplay_->font())
        txtDisplay_->setFont(f);
    fitting_ = false;
}

void frmSCalc::cmdNumber_Click(int index)
{
    const QString d = QString::number(index);
    // After a result, an operator or a failure, the digit replaces the display; otherwise it is
    // appended.
    if (s_->NewEntry) {
        txtDisplay_->setText(d);
        s_->NewEntry = false;
    } else {
        txtDisplay_->setText(txtDisplay_->text() + d);
    }
}

void frmSCalc::cmdDecimal_Click()
{
    // A second point in the display is refused with a beep.
    if (txtDisplay_->text().contains(QLatin1Char('.'))) {
        QApplication::beep();
        return;
    }
    if (s_->NewEntry) {
        txtDisplay_->setText(QStringLiteral("."));
        s_->NewEntry = false;
    } else {
        txtDisplay_->setText(txtDisplay_->text() + QLatin1Char('.'));
    }
}

bool frmSCalc::displayValue(double& x) const
{
    const QString t = txtDisplay_->text();
    // An empty display, as Clear Entry leaves it, counts as 0.
    if (t.trimmed().isEmpty()) {
        x = 0;
        return true;
    }
    return platform::tryCdbl(t, x);
}

bool frmSCalc::tooLarge(const QString& text)
{
    // Only an overflow error from the conversion gives true; a text that converts, or fails for
    // any other reason, gives false.
    try {
        platform::cdbl(text);
    } catch (const platform::RuntimeError& e) {
        return e.number() == platform::ErrOverflow;
    }
    return false;
}

void frmSCalc::failed(const QString& message)
{
    platform::msgBox(message, platform::MsgButtons::OK, platform::MsgIcon::Exclamation, {}, this);
    // Leaves a fresh state with no operand and no operator. The 0 shown is replaced by the next
    // digit because NewEntry is set.
    s_->Accumulator = 0;
    s_->PendingOp = 0;
    s_->NewEntry = true;
    txtDisplay_->setText(QStringLiteral("0"));
}

bool frmSCalc::doEquals()
{
    double x = 0;
    if (!displayValue(x)) {
        // A number too large for the calculator is told as such; "-", "."
        // and the like hold no number: the command is refused.
        if (tooLarge(txtDisplay_->text())) {
            failed(QStringLiteral("The number is too large for the calculator."));
            return false;
        }
        QApplication::beep();
        return false;
    }
    // Division by zero is caught before the arithmetic. Any error the arithmetic throws is
    // reported as a result too large.
    if (s_->PendingOp == 4 && x == 0) {
        failed(QStringLiteral("Cannot divide by zero."));
        return false;
    }
    double acc = s_->Accumulator;
    try {
        namespace ar = platform::arith;
        // With no pending operator, the displayed number simply becomes the accumulator; this is
        // how the first operand of a chain is taken. Example: 2 + 3 x 4 = shows 2, then 5 when x
        // is pressed, then 20.
        switch (s_->PendingOp) {
        case 1: acc = ar::add(acc, x); break;
        case 2: acc = ar::sub(acc, x); break;
        case 3: acc = ar::mul(acc, x); break;
        case 4: acc = ar::div(acc, x); break;
        default: acc = x; break;
        }
    } catch (const platform::RuntimeError&) {
        failed(QStringLiteral("The result is too large for the calculator."));
        return false;
    }
    // Only a successful step commits the accumulator and shows the result; each failure has
    // already reset the state through failed.
    s_->Accumulator = acc;
    s_->PendingOp = 0;
    s_->NewEntry = true;
    txtDisplay_->setText(resultText(acc));
    return true;
}

void frmSCalc::cmdEquals_Click() { doEquals(); }

void frmSCalc::cmdOperator_Click(int index)
{
    // A failed evaluation leaves no new operator pending. Pressing an operator twice applies the
    // first press to the shown result: 7 + + leaves 14 with "+" pending.
    if (!doEquals())
        return;
    s_->NewEntry = true;
    s_->PendingOp = static_cast<short>(index);
}

void frmSCalc::cmdPlusMinus_Click()
{
    // Outside an entry in progress, the display is replaced by a lone "-"; inside one, its leading
    // sign is toggled.
    if (s_->NewEntry) {
        txtDisplay_->setText(QStringLiteral("-"));
        return;
    }
    const QString t = txtDisplay_->text();
    if (t.startsWith(QLatin1Char('-')))
        txtDisplay_->setText(t.mid(1));
    else
        txtDisplay_->setText(QLatin1Char('-') + t);
}

void frmSCalc::cmdClearEntry_Click() { txtDisplay_->setText(QString()); }

void frmSCalc::cmdClear_Click()
{
    // Empties the display, which then reads as 0, and drops the accumulator and the pending
    // operator; NewEntry is left as it was.
    cmdClearEntry_Click();
    s_->Accumulator = 0;
    s_->PendingOp = 0;
}

void frmSCalc::cmdExit_Click() { close(); }

void frmSCalc::DeleteLastChar()
{
    QString t = txtDisplay_->text();
    const bool neg = t.startsWith(QLatin1Char('-'));
    // At least one digit is kept, and a minus sign does not count as one: "12" becomes "1", while
    // "7" and "-5" become "0".
    if ((neg && t.size() > 2) || (!neg && t.size() > 1)) {
        t.chop(1);
        txtDisplay_->setText(t);
    } else {
        txtDisplay_->setText(QStringLiteral("0"));
    }
}

void frmSCalc::txtDisplay_KeyPress(QChar ch)
{
    // Characters outside Latin-1 convert to 0 and fall to the default case.
    const char c = ch.toLatin1();
    if (c >= '0' && c <= '9') {
        cmdNumber_Click(c - '0');
        return;
    }
    switch (c) {
    case '*':
    case 'x':
    case 'X': cmdOperator_Click(3); break;
    case '+': cmdOperator_Click(1); break;
    case '-': cmdOperator_Click(2); break;
    case '/': cmdOperator_Click(4); break;
    case '=':
    case '\r': cmdEquals_Click(); break;
    case '.': cmdDecimal_Click(); break;
    // The letter c clears only the entry, like CE; the full clear has no key.
    case 'C':
    case 'c': cmdClearEntry_Click(); break;
    default: break;
    }
}

void frmSCalc::txtDisplay_KeyUp(int keyCode)
{
    // Codes 96–111 are the ones keyCodeOf gives for keypad keys; 8 and 46 come from Backspace and
    // Delete.
    if (keyCode >= 96 && keyCode <= 105) {
        cmdNumber_Click(keyCode - 96);
        return;
    }
    switch (keyCode) {
    case 106: cmdOperator_Click(3); break;
    case 107: cmdOperator_Click(1); break;
    case 108: cmdEquals_Click(); break;
    case 109: cmdOperator_Click(2); break;
    case 110: cmdDecimal_Click(); break;
    case 111: cmdOperator_Click(4); break;
    case 8:
    case 46: DeleteLastChar(); break;
    default: break;
    }
}

bool frmSCalc::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const int k = ke->key();
        // Tab and Backtab pass through, so focus still moves between the controls.
        if (k == Qt::Key_Tab || k == Qt::Key_Backtab)
            return false;
        // Any key with text is taken here and consumed, so typing never reaches the display.
        if (!ke->text().isEmpty()) {
            const QChar ch = ke->text().at(0);
            // A keypad key acts once: through its character when it has one
            // the calculator knows, otherwise through its key code on release.
            if (ke->modifiers() & Qt::KeypadModifier) {
                const char c = ch.toLatin1();
                const bool known = (c >= '0' && c <= '9') || std::strchr("*xX+-/=\r.cC", c) != nullptr;
                // The c != 0 test is needed because strchr finds the string's terminator when
                // asked for 0, and a non-Latin-1 character gives 0.
                if (known && c != 0)
                    keypadCharHandled_.insert(k);
                else
                    keypadCharHandled_.remove(k);
            }
            txtDisplay_KeyPress(ch);
            return true;
        }
        if (k == Qt::Key_Backspace || k == Qt::Key_Delete)
            return true;   // the display never edits itself
        // A keypad key with no text acts only on its release.
        if (ke->modifiers() & Qt::KeypadModifier)
            keypadCharHandled_.remove(k);
        return false;
    }
    if (event->type() == QEvent::KeyRelease) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Auto-repeat releases are ignored, so a held Backspace deletes a single character.
        if (ke->isAutoRepeat())
            return false;
        const int code = keyCodeOf(ke);
        if (code == 0)
            return false;
        // A keypad key that already acted through its character is swallowed here, so it does not
        // act twice.
        if (code >= 96 && code <= 111 && keypadCharHandled_.contains(ke->key()))
            return true;
        txtDisplay_KeyUp(code);
        return true;
    }
    if (event->type() == QEvent::FocusIn && watched == txtDisplay_)
        QTimer::singleShot(0, this, [this] { caretToEnd(); });
    if (watched == txtDisplay_ && !fitting_) {
        // A font set from outside (the layout) is the display's size from
        // now on; a new width gives the text other room.
        if (event->type() == QEvent::FontChange) {
            layoutPoints_ = txtDisplay_->font().pointSizeF();
            fitDisplayFont();
        } else if (event->type() == QEvent::Resize) {
            fitDisplayFont();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmSCalc::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The layout records and scales the display's own size, not the one
    // its text was fitted to.
    fitting_ = true;
    QFont f = txtDisplay_->font();
    f.setPointSizeF(layoutPoints_);
    txtDisplay_->setFont(f);
    fitting_ = false;
    Resize::ResizeFormControls(this);
    // Refits to the room the layout has just given the display.
    fitDisplayFont();
}

} // namespace shell
