/*
 * Captures the window that is active a moment after a button press, then lets the user print it or
 * copy it to the clipboard. The capture button waits in a nested event loop and then puts the
 * foreground window into a PictureBox, which printing and copying both read back. Events keep
 * flowing during the wait, so the window may be closed, or a capture started again, before the
 * wait ends. waiting_ counts the captures still on the stack, and closeRequested_ records a close
 * that closeEvent put off; the last capture to return carries it out.
 */
#include "shell/frmPrint.h"

#include "platform/AppInfo.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/PrintedFile.h"
#include "platform/WindowLife.h"
#include "shell/ProgramShell.h"
#include "shell/Resize.h"
#include "shell/ScreenCapture.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace shell {

namespace {

const char* const kInstructions1 =
    "Press the Capture command button above (button 1), and activate the window you want 'captured'. "
    "You have 2 seconds to get the right window active.";
const char* const kInstructions2 =
    "You will see a portion of the captured image in the space to the right (don't worry, the rest is "
    "there too, even if it's too big for the frame). Pressing button 2 above will print the whole image to "
    "your default printer. Pressing button 3 will copy the whole picture into your clipboard (which you can "
    "paste into other programmes). Just press the OK button to exit this print programme at any time.";

} // namespace

// ---- Picture box -------------------------------------------------------------

PictureBox::PictureBox(QWidget* parent) : QFrame(parent)
{
    // A sunken 2 px panel; paintEvent keeps the picture inside it.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
}

void PictureBox::setPicture(const QPixmap& picture)
{
    // A null pixmap empties the box. A refused capture and a real close both use this to drop the
    // old image.
    picture_ = picture;
    update();
}

// The frame is drawn first. The picture is then anchored at the inner top-left and clipped to the
// inner rectangle, so a picture larger than the box shows only its top-left part and never covers
// the panel edge.
void PictureBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (picture_.isNull())
        return;
    QPainter p(this);
    const QRect inner = contentsRect();
    p.setClipRect(inner);
    p.drawPixmap(inner.topLeft(), picture_);
}

// ---- The wait -------------------------------------------------------------------

void waitSecondsProcessingEvents(int seconds)
{
    // The deadline is a whole clock second, and the loop ends only once the current second is past
    // it, so the wait lasts between seconds and seconds+1. Example: called at 10.3 s with 2, the
    // deadline is 12 and the timer is set for 13000 − 10300 = 2700 ms; at 13.0 s, 13 > 12 ends the
    // wait.
    const qint64 deadline = QDateTime::currentSecsSinceEpoch() + seconds;
    for (;;) {
        const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
        if (nowMs / 1000 > deadline)
            return;
        // Sleep in the event loop until the clock's second passes the deadline.
        const qint64 endMs = (deadline + 1) * 1000;
        QEventLoop loop;
        // At least 1 ms, so the timer never gets a zero or negative interval.
        QTimer::singleShot(static_cast<int>(std::max<qint64>(1, endMs - nowMs)), &loop, &QEventLoop::quit);
        const platform::CommandWait wait;
        // Clicks and close requests on any window are handled while the loop runs, so a caller's
        // object may change or vanish before this returns.
        loop.exec();
    }
}

// ---- The dialog ------------------------------------------------------------------

frmPrint::frmPrint(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Printing Options"));

    auto button = [this](const QString& name, const QString& caption, int left, int top) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setGeometry(px(left), px(top), px(4455), px(495));
        return b;
    };
    auto* capture = button(QStringLiteral("CmdCaptureWindow"), QString(), 120, 120);
    auto* print = button(QStringLiteral("cmdPrint"), QString(), 120, 720);
    auto* copy = button(QStringLiteral("cmdCopy"), QStringLiteral("3. Copy Picture Into Clipboard"), 120, 1320);
    auto* ok = button(QStringLiteral("OKButton"), QStringLiteral("OK"), 120, 6795);

    auto label = [this](const QString& name, const QString& text, int left, int top, int width, int height) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setGeometry(px(left), px(top), px(width), px(height));
        return l;
    };
    QLabel* heading = label(QStringLiteral("lblInstructions"), QStringLiteral("Instructions"), 120, 2040, 4455, 330);
    QFont hf = heading->font();
    hf.setBold(true);
    heading->setFont(hf);
    // When a shell is registered, its captureLead leads the first paragraph of instructions.
    label(QStringLiteral("Lbl1Instructions"),
          (programShell() ? programShell()->captureLead : QString()) + QString::fromLatin1(kInstructions1), 120,
          2430, 4455, 1440);
    label(QStringLiteral("Lbl2Instructions"), QString::fromLatin1(kInstructions2), 120, 3930, 4455, 2745);

    Picture1_ = new PictureBox(this);
    Picture1_->setObjectName(QStringLiteral("Picture1"));
    Picture1_->setGeometry(px(4740), px(120), px(4875), px(7170));

    connect(capture, &QPushButton::clicked, this, [this] { CmdCaptureWindow_Click(); });
    connect(print, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(copy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(ok, &QPushButton::clicked, this, [this] { OKButton_Click(); });

    Form_Load();
}

// Replaces the constructor's title and gives buttons 1 and 2 captions with Alt mnemonics. The
// lookups by object name need the constructor to have created those buttons first.
void frmPrint::Form_Load()
{
    setWindowTitle(QStringLiteral("Capture and Print"));
    resize(px(9735), px(7410));
    findChild<QPushButton*>(QStringLiteral("CmdCaptureWindow"))->setText(QStringLiteral("1. &Capture Active Window"));
    findChild<QPushButton*>(QStringLiteral("cmdPrint"))
        ->setText(QStringLiteral("2. &Print Captured Window To Default Printer"));
}

const QPixmap& frmPrint::picture() const { return Picture1_->picture(); }

// With no picture, tells the user to capture first and returns false, which stops both print and
// copy.
bool frmPrint::hasPicture()
{
    if (!Picture1_->picture().isNull())
        return true;
    platform::msgBox(QStringLiteral("No window has been captured yet. Press button 1 to capture a window first."),
                     platform::MsgButtons::OK, platform::MsgIcon::Information, {}, this);
    return false;
}

void frmPrint::CmdCaptureWindow_Click()
{
    platform::msgBox(QStringLiteral("Two seconds after you close this dialog the active window will be captured."),
                     platform::MsgButtons::OK, platform::MsgIcon::None, {}, this);
    QPointer<frmPrint> self(this);
    // Counted before the wait, so a closeEvent that runs inside it knows a capture is pending. A
    // second click during the wait nests a second count.
    ++waiting_;
    waitSecondsProcessingEvents(WaitSeconds);
    if (!self)
        return;   // the window went away during the wait
    --waiting_;
    // A close came during the wait, so no capture is taken. Only the last pending capture to
    // return performs the close that was put off.
    if (closeRequested_) {
        if (waiting_ == 0)
            close();
        return;
    }
    const ScreenCapture::Capture capture = ScreenCapture::CaptureForegroundWindow();
    Picture1_->setPicture(capture.picture);   // a refused capture leaves no picture behind
    if (!capture.refusal.isEmpty()) {
        platform::msgBox(capture.refusal, platform::MsgButtons::OK, platform::MsgIcon::Exclamation, {}, this);
        if (!self)
            return;
    }
    // Brings the dialog back in front after the other window was active for the capture.
    activateWindow();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void frmPrint::cmdPrint_Click()
{
    if (!hasPicture())
        return;
    const QPixmap pic = Picture1_->picture();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(platform::appInfo().title + QStringLiteral(" - Captured Window"));
    // A picture wider than tall prints landscape; a square or taller one prints portrait.
    printer.setPageOrientation(pic.height() < pic.width() ? QPageLayout::Landscape : QPageLayout::Portrait);
    // False means the user cancelled the print dialog: nothing prints and no message is shown.
    if (!platform::execPrintDialog(printer, this))
        return;
    QString cause = QStringLiteral("Please check the printer.");
    try {
        platform::PrintedFile file(printer);
        // file.save() runs only when the fitted print succeeds. A false result or a RuntimeError
        // falls through to the message, and the error's description replaces the default cause.
        if (ScreenCapture::PrintPictureFitted(printer, pic)) {
            file.save();
            return;
        }
    } catch (const platform::RuntimeError& e) {
        cause = e.description();
    }
    platform::msgBox(QStringLiteral("The captured window could not be printed. ") + cause, platform::MsgButtons::OK,
                     platform::MsgIcon::Exclamation, {}, this);
}

void frmPrint::cmdCopy_Click()
{
    if (!hasPicture())
        return;
    QClipboard* cb = QGuiApplication::clipboard();
    cb->clear();
    cb->setPixmap(Picture1_->picture());
}

void frmPrint::OKButton_Click() { close(); }

void frmPrint::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Resize::ResizeFormControls(this);
}

void frmPrint::showEvent(QShowEvent* event)
{
    closeRequested_ = false;   // opened again while a capture was still waiting
    QWidget::showEvent(event);
}

void frmPrint::closeEvent(QCloseEvent* event)
{
    if (waiting_ > 0) {
        // A capture is waiting on the stack: the window goes once it returns.
        closeRequested_ = true;
        // hide() makes the close look finished to the user, while ignore() keeps the widget alive
        // for the capture still inside the wait.
        hide();
        event->ignore();
        return;
    }
    // A real close drops the picture, so a reopened dialog starts empty and hasPicture refuses
    // print and copy.
    Picture1_->setPicture(QPixmap());
    closeRequested_ = false;
    QWidget::closeEvent(event);
}

} // namespace shell
