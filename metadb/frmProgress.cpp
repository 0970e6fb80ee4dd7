/*
 * Keeps at most one busy window, reachable through a static guarded pointer. showProgress creates
 * it on first need and shows it, while unloadProgress empties the pointer before destroying it.
 * The constructor builds a fixed-size white tool window with the bar picture from the program
 * folder.
 */
#include "metadb/frmProgress.h"

#include "platform/AppInfo.h"
#include "platform/WindowLife.h"
#include "shell/ControlColours.h"
#include "shell/ScreenFit.h"
#include "shell/Twips.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMovie>
#include <QPointer>

namespace metadb {

namespace {

using shell::px;

QPointer<frmProgress>& slot()
{
    // A QPointer reads null once its window is destroyed, even when it closes itself, so the next
    // showProgress builds a fresh one.
    static QPointer<frmProgress> window;
    return window;
}

} // namespace

frmProgress::frmProgress(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("frmProgress"));
    platform::deleteOnClose(this);
    // Together with the focus flag, showing the window leaves keyboard focus where it was.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    shell::ControlColours::SetBackColor(this, shell::ControlColours::ColourValue(Qt::white));
    setFixedSize(px(2505), px(600));

    auto* gif = new QLabel(this);
    gif->setObjectName(QStringLiteral("Gif89a1"));
    gif->setGeometry(px(180), px(150), px(2100), px(270));
    gif->setScaledContents(true);
    // Without the picture the window still shows, only without animation.
    const QString file = QDir(platform::appPath()).filePath(QStringLiteral("progbar.gif"));
    if (QFileInfo(file).isFile()) {
        auto* movie = new QMovie(file, QByteArray(), gif);
        if (movie->isValid()) {
            gif->setMovie(movie);
            movie->start();
            // True only when start actually left the movie running.
            animating_ = movie->state() == QMovie::Running;
        }
    }

    shell::centreOnScreen(this);
}

void showProgress(QWidget* owner)
{
    QPointer<frmProgress>& w = slot();
    // `owner` counts only at creation; a loaded window keeps its first owner.
    if (w.isNull())
        w = new frmProgress(owner);
    if (!w->isVisible())
        w->show();
}

void unloadProgress()
{
    QPointer<frmProgress>& w = slot();
    if (w.isNull())
        return;
    frmProgress* p = w.data();
    // The slot is emptied first, so nothing reads it while the window is hidden and deleted.
    w = nullptr;
    p->hide();
    delete p;
}

// For the tests (testkit/MetaDbWindows.h): the busy window while it is
// loaded.
frmProgress* progressWindow() { return slot().data(); }

} // namespace metadb
