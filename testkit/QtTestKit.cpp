/*
 * Implements the helpers declared in QtTestKit.h. Input helpers send real QTest key and mouse
 * events and then call settle(), so slots queued by the events have run when they return. Each
 * script class installs its handler through a platform::set*Handler call in its constructor and
 * installs an empty one in its destructor; MsgBoxScript and CloseAllInBox share the message
 * handler, so the later one replaces the earlier, and either destructor clears it for both. The
 * database helpers drive a separate sqlite3 process through its standard input and wait for a
 * marker line in its output. inkMarks finds dark marks in a grab by flood fill.
 */
#include "testkit/QtTestKit.h"
#include <vector>
#include <algorithm>
#include <QPixmap>
#include <QImage>

#include <QCheckBox>
#include <QRadioButton>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QSqlDatabase>
#include <QTest>
#include <QTextEdit>

namespace testkit {

QAction* findAction(QWidget* root, const QString& name)
{
    // findChild searches all descendants; on a miss the failure is only recorded and nullptr is
    // returned, so callers must still check it.
    auto* a = root ? root->findChild<QAction*>(name) : nullptr;
    if (!a)
        ADD_FAILURE() << "no action named " << name.toStdString();
    return a;
}

QString recentFile(const QWidget* window, int i)
{
    // For i = 3 the action looked up is "mnuMRU(3)" and its data holds the path; a missing action
    // gives "" and, unlike findAction, no test failure.
    const auto* a = window ? window->findChild<QAction*>(QStringLiteral("mnuMRU(%1)").arg(i)) : nullptr;
    return a ? a->data().toString() : QString();
}

void type(QWidget* w, const QString& text)
{
    if (!w)
        return;
    // The window is shown and made active before focusing, so the focus is set and the keys arrive
    // as they would for a person.
    if (QWidget* win = w->window()) {
        if (!win->isVisible())
            win->show();
        QApplication::setActiveWindow(win);
    }
    w->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(w, text);
    settle();
}

void retype(QWidget* w, const QString& text)
{
    if (!w)
        return;
    w->setFocus(Qt::OtherFocusReason);
    // Everything is selected first so that the Delete key below removes the old text; an editable
    // combo box keeps its text in its own line edit.
    if (auto* le = qobject_cast<QLineEdit*>(w))
        le->selectAll();
    else if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->lineEdit())
        cb->lineEdit()->selectAll();
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        pe->selectAll();
    // Delete and the typing go to the combo's line edit, the same box whose text was selected.
    QWidget* target = w;
    if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->lineEdit())
        target = cb->lineEdit();
    QTest::keyClick(target, Qt::Key_Delete);
    type(target, text);
}

void click(QWidget* w)
{
    if (!w)
        return;
    if (QWidget* win = w->window(); win && !win->isVisible())
        win->show();
    // An option or check box takes clicks on its indicator and caption
    // only, not on the empty rest of a wide control: click its indicator.
    QPoint at = w->rect().center();
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
        at.setX(std::min(at.x(), 6));
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    settle();
}

QString text(QWidget* w)
{
    if (!w)
        return {};
    // Each type is read with its own accessor; any other widget, a window for instance, gives its
    // window title.
    if (auto* le = qobject_cast<QLineEdit*>(w))
        return le->text();
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        return pe->toPlainText();
    if (auto* te = qobject_cast<QTextEdit*>(w))
        return te->toPlainText();
    if (auto* lb = qobject_cast<QLabel*>(w))
        return lb->text();
    if (auto* cb = qobject_cast<QComboBox*>(w))
        return cb->currentText();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    return w->windowTitle();
}

QString text(QWidget* root, const QString& name) { return text(find(root, name)); }

void settle(int ms)
{
    // Runs the events already queued once; with ms above zero qWait keeps processing events for
    // that long.
    QApplication::processEvents();
    if (ms > 0)
        QTest::qWait(ms);
}

MsgBoxScript::MsgBoxScript(std::initializer_list<platform::MsgResult> answers) : answers_(answers)
{
    // Each request is recorded before it is answered; scripted answers are used in the order
    // given, and once they run out the answer depends only on the box's buttons.
    platform::setMsgHandler([this](const platform::MsgRequest& r) {
        shown_.push_back(r);
        if (!answers_.empty()) {
            auto a = answers_.front();
            answers_.pop_front();
            return a;
        }
        switch (r.buttons) {
        case platform::MsgButtons::AbortRetryIgnore: return platform::MsgResult::Abort;
        case platform::MsgButtons::YesNo:
        case platform::MsgButtons::YesNoCancel: return platform::MsgResult::Yes;
        case platform::MsgButtons::RetryCancel: return platform::MsgResult::Retry;
        default: return platform::MsgResult::OK;
        }
    });
}

// After this, boxes fall back to whatever the platform does with no handler.
MsgBoxScript::~MsgBoxScript() { platform::setMsgHandler({}); }

QStringList MsgBoxScript::texts() const
{
    QStringList out;
    for (const auto& r : shown_)
        out << r.text;
    return out;
}

FileDialogScript::FileDialogScript(QStringList paths) : paths_(paths.begin(), paths.end())
{
    platform::setFileDialogHandler([this](const platform::FileDialogRequest& r) {
        shown_.push_back(r);
        // An empty string pushed as a path is returned like an exhausted list, as a cancel.
        if (paths_.empty())
            return QString();
        QString p = paths_.front();
        paths_.pop_front();
        return p;
    });
}

FileDialogScript::~FileDialogScript() { platform::setFileDialogHandler({}); }

PrintDialogScript::PrintDialogScript(const QString& pdfPath) : pdfPath_(pdfPath)
{
    platform::setPrintDialogHandler([this](QPrinter& printer) {
        // Every dialog is counted, the cancelled ones too.
        ++count_;
        if (pdfPath_.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath_);
        return true;
    });
}

PrintDialogScript::~PrintDialogScript() { platform::setPrintDialogHandler({}); }

DesktopScript::DesktopScript(bool succeed) : succeed_(succeed)
{
    platform::setDesktopHandler([this](const platform::DesktopRequest& r) {
        // Requests are recorded whether the script answers success or failure.
        requests_.push_back(r);
        return succeed_;
    });
}

DesktopScript::~DesktopScript() { platform::setDesktopHandler({}); }

std::vector<FixtureRow> readFixtureTable(const QString& path, QStringList* headerOut)
{
    std::vector<FixtureRow> rows;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return rows;
    }
    QTextStream in(&f);
    QStringList header;
    // Counts every line read, skipped ones included, so a row's line is its 1-based line in the
    // file.
    int line = 0;
    while (!in.atEnd()) {
        const QString l = in.readLine();
        ++line;
        // Notes and empty lines are skipped before and after the header alike.
        if (l.startsWith(QLatin1Char('#')) || l.isEmpty())
            continue;
        const QStringList fields = l.split(QLatin1Char('\t'));
        if (header.isEmpty()) {
            header = fields;
            continue;
        }
        EXPECT_EQ(fields.size(), header.size()) << path.toStdString() << " line " << line;
        FixtureRow r;
        r.line = line;
        // A short row gets only the columns it has and extra fields are dropped; the row is kept
        // even though the width check failed.
        for (int i = 0; i < header.size() && i < fields.size(); ++i)
            r.values.insert(header[i], fields[i]);
        rows.push_back(r);
    }
    if (headerOut)
        *headerOut = header;
    return rows;
}

QString pdfText(const QString& pdfPath)
{
    QProcess p;
    // With "-" as output file pdftotext writes the text to standard output; a failure to start, a
    // run over 30 seconds or a nonzero exit gives "".
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

CloseAllInBox::CloseAllInBox(QWidget* watched) : watched_(watched)
{
    platform::setMsgHandler([this](const platform::MsgRequest& r) {
        // Only the first box closes the windows; sending the DeferredDelete events destroys the
        // widgets queued by deleteLater at once, so the QPointer shows whether the watched window
        // survived.
        if (++boxes_ == 1) {
            QApplication::closeAllWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            wholeInBox_ = !watched_.isNull();
            hiddenInBox_ = wholeInBox_ && watched_->isHidden();
        }
        switch (r.buttons) {
        case platform::MsgButtons::OK: return platform::MsgResult::OK;
        case platform::MsgButtons::AbortRetryIgnore: return platform::MsgResult::Abort;
        case platform::MsgButtons::YesNo:
        case platform::MsgButtons::YesNoCancel: return platform::MsgResult::No;
        default: return platform::MsgResult::Cancel;
        }
    });
}

CloseAllInBox::~CloseAllInBox() { platform::setMsgHandler({}); }

QStringList openConnectionsTo(const QString& file)
{
    QStringList names;
    for (const QString& name : QSqlDatabase::connectionNames()) {
        // Passing false keeps the lookup from opening a closed connection; the name is compared as
        // a plain string, so the same file given by another path does not match.
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen() && db.databaseName() == file)
            names << name;
    }
    return names;
}

bool leaveHotJournal(const QString& database, const QString& sql)
{
    QProcess writer;
    writer.setProgram(QStringLiteral("sqlite3"));
    writer.setArguments({database});
    writer.start();
    if (!writer.waitForStarted(10000)) {
        ADD_FAILURE() << "sqlite3 does not start";
        return false;
    }
    // A cache of two pages makes SQLite write changed pages to the file before commit; the
    // trailing SELECT prints its marker only after the sql has run.
    writer.write(QByteArrayLiteral("PRAGMA cache_size = 2;\nBEGIN;\n") + sql.toUtf8()
                 + QByteArrayLiteral(";\nSELECT 'written';\n"));
    QByteArray out;
    // Reads until the marker appears or 30 seconds pass with no output.
    while (!out.contains("written") && writer.waitForReadyRead(30000))
        out += writer.readAllStandardOutput();
    writer.kill();   // SIGKILL, before any COMMIT
    writer.waitForFinished(10000);
    const QFileInfo journal(database + QStringLiteral("-journal"));
    // The marker proves the sql ran, and a non-empty journal beside the file proves the crash left
    // it hot.
    if (!out.contains("written") || !journal.exists() || journal.size() == 0) {
        ADD_FAILURE() << "no hot journal was left: " << out.toStdString()
                      << writer.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

LockHolder::LockHolder(const QString& database, int seconds) : database_(database), seconds_(seconds) {}

LockHolder::~LockHolder() { release(); }

bool LockHolder::lock(Kind kind)
{
    release();
    // The process is owned here and deleted only by release().
    shell_ = new QProcess;
    // `timeout` ends the shell, and with it the lock, however the test goes.
    shell_->setProgram(QStringLiteral("timeout"));
    shell_->setArguments({QString::number(seconds_), QStringLiteral("sqlite3"), database_});
    // Merged channels let error messages such as "database is locked" appear in the output read
    // below.
    shell_->setProcessChannelMode(QProcess::MergedChannels);
    shell_->start();
    if (!shell_->waitForStarted(10000)) {
        ADD_FAILURE() << "sqlite3 does not start";
        return false;
    }
    QByteArray script;
    switch (kind) {
    case Read: script = "BEGIN;\nSELECT count(*) FROM sqlite_master;\n"; break;
    case Exclusive: script = "BEGIN EXCLUSIVE;\n"; break;
    case Write:
        // A second connection of the shell reads, so the commit of the first
        // stops after taking PENDING and holds it.
        script = ".connection 1\n.open '" + QFile::encodeName(database_)
            + "'\nBEGIN;\nSELECT count(*) FROM sqlite_master;\n.connection 0\nBEGIN IMMEDIATE;\n"
              "CREATE TABLE lock_holder_write(x);\nCOMMIT;\n";
        break;
    }
    shell_->write(script + "SELECT 'held';\n");
    QByteArray out;
    while (!out.contains("held") && shell_->waitForReadyRead(10000))
        out += shell_->readAllStandardOutput();
    // For Write, the COMMIT must have failed as locked, which shows it stopped holding PENDING;
    // the other kinds need only the marker.
    const bool commitStopped = kind != Write || out.contains("database is locked");
    if (!out.contains("held") || !commitStopped) {
        ADD_FAILURE() << "the lock was not taken: " << out.toStdString();
        release();
        return false;
    }
    return true;
}

void LockHolder::release()
{
    if (!shell_)
        return;
    // At the end of its input the shell closes the database: what was not
    // committed is rolled back and the locks go.
    shell_->closeWriteChannel();
    // A shell that does not end within 10 seconds of losing its input is killed.
    if (!shell_->waitForFinished(10000)) {
        shell_->kill();
        shell_->waitForFinished(10000);
    }
    delete shell_;
    shell_ = nullptr;
}

// False after release() and once `timeout` has ended the shell.
bool LockHolder::holding() const { return shell_ && shell_->state() == QProcess::Running; }

QList<QRect> inkMarks(const QImage& img, double px)
{
    const int w = img.width(), h = img.height();
    // One flag per device pixel, indexed row by row as y * w + x.
    std::vector<char> seen(size_t(w) * h, 0);
    const auto dark = [&](int x, int y) { return qGray(img.pixel(x, y)) < 160; };
    QList<QRect> out;
    for (int x0 = 0; x0 < w; ++x0)
        for (int y0 = 0; y0 < h; ++y0) {
            if (seen[size_t(y0) * w + x0] || !dark(x0, y0))
                continue;
            QRect box(x0, y0, 1, 1);
            QList<QPoint> todo{{x0, y0}};
            seen[size_t(y0) * w + x0] = 1;
            // An explicit stack instead of recursion keeps large marks from exhausting the call
            // stack.
            while (!todo.isEmpty()) {
                const QPoint p = todo.takeLast();
                box |= QRect(p, QSize(1, 1));
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int x = p.x() + dx, y = p.y() + dy;
                        // All eight neighbours are tried, so pixels touching only at a corner
                        // belong to one mark.
                        if (x < 0 || y < 0 || x >= w || y >= h || seen[size_t(y) * w + x] || !dark(x, y))
                            continue;
                        seen[size_t(y) * w + x] = 1;
                        todo.append({x, y});
                    }
            }
            // Device pixels become logical ones by flooring the left and top edges and rounding
            // the exclusive right and bottom edges up; with px = 2 a mark covering device columns
            // 3 to 6 becomes logical columns 1 to 3.
            out.append(QRect(QPoint(int(box.left() / px), int(box.top() / px)),
                             QPoint(int((box.right() + 1) / px + 0.999) - 1, int((box.bottom() + 1) / px + 0.999) - 1)));
        }
    // Sorting by left edge, then top, orders marks that share a left edge from top to bottom.
    std::sort(out.begin(), out.end(),
              [](const QRect& a, const QRect& b) { return a.left() != b.left() ? a.left() < b.left() : a.top() < b.top(); });
    return out;
}

QList<QRect> inkMarks(QWidget* control, const QRect& part)
{
    // A null part grabs the whole control; the grab's device pixel ratio gives the scale for the
    // conversion.
    const QPixmap grab = control->grab(part.isNull() ? QRect(QPoint(0, 0), control->size()) : part);
    return inkMarks(grab.toImage(), grab.devicePixelRatio());
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QStringList namesInFolder(const QString& folder)
{
    // Hidden and system entries are listed too, "." and ".." left out, sorted by name.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Opening WriteOnly empties an existing file; true only when every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace testkit
