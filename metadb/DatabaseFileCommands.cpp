#include "metadb/DatabaseFileCommands.h"

#include "metadb/StudyGridModel.h"
#include "metadb/StudyRecordCommands.h"
#include "metadb/StudyTable.h"
#include "metadb/frmMetData.h"
#include "metadb/frmProgress.h"
#include "platform/DatabaseCopy.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/FileReplace.h"
#include "platform/PreparedStatement.h"
#include "platform/Recordset.h"
#include "platform/StoredValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <sqlite3.h>

#include <cstring>

namespace metadb {

namespace {

const char* const DatabaseFilter = "Database files (*.met)";

} // namespace

QString DatabaseFileCommands::windowCaption(const QString& path)
{
    return QStringLiteral("Effect Size Database Editor. ") + path;
}

QString DatabaseFileCommands::wrongFileText()
{
    return QStringLiteral("Are you sure you're opening the right file? Something went very wrong and resulted in the "
                          "following error:\r\n");
}

void DatabaseFileCommands::browse()
{
    const QString chosen = platform::getOpenFileName(&w_, QString(), w_.dialogFolder_,
                                                     QString::fromLatin1(DatabaseFilter));
    if (chosen.isEmpty())
        return;   // cancelled: nothing more
    showProgress(&w_);
    w_.setLastPath(chosen);
    try {
        w_.commitPendingEdit();
        w_.openStudies(chosen);
        w_.SetGridColumnWidths();
        w_.grdDataGrid->show();
        w_.cmdRenameFileAs->setEnabled(true);
        w_.ShowRecordCount();
        unloadProgress();
        w_.sayIfHeld();
    } catch (const platform::RuntimeError& e) {
        unloadProgress();
        // Nothing of the file that failed, nor of the one before, stays in use.
        w_.releaseStudies();
        w_.hideGrid();
        platform::msgBox(wrongFileText() + e.description(), platform::MsgButtons::OK, platform::MsgIcon::None, {}, &w_);
    }
}

void DatabaseFileCommands::open()
{
    browse();
    w_.setWindowTitle(windowCaption(w_.strPath()));
    w_.picMeta->hide();
    w_.txtResults->show();
    w_.picPrint->hide();
    w_.txtstrPath->setText(w_.strPath());
}

QString DatabaseFileCommands::askNewName()
{
    const QString path = platform::getSaveFileName(&w_, QString(), w_.dialogFolder_,
                                                   QString::fromLatin1(DatabaseFilter), QStringLiteral("met"), false);
    if (path.isEmpty())
        return path;
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        showFileExists();
        return {};
    }
    return path;
}

void DatabaseFileCommands::showFileExists()
{
    platform::msgBox(QStringLiteral("File exists - you cannot overwrite these files.\r\n\r\n"
                                    "If you want to delete the original database file please do so manually, using "
                                    "Windows Explorer.\r\n\r\n"
                                    "Please try to create the database again, this time selecting a different name."),
                     platform::MsgButtons::OK, platform::MsgIcon::None, QStringLiteral("File Already Exists"), &w_);
}

DatabaseFileCommands::Before DatabaseFileCommands::remember() const
{
    Before b;
    if (w_.databaseOpen() && w_.connection_ && w_.connection_->isOpen() && w_.recordset_) {
        b.database = w_.connection_->path();
        b.row = w_.recordset_->position();
    }
    b.lastPath = w_.strPath();
    b.title = w_.windowTitle();
    b.shownPath = w_.txtstrPath->text();
    b.count = w_.panels_[0]->text();
    return b;
}

void DatabaseFileCommands::restore(const Before& before, const QString& made)
{
    unloadProgress();
    // The database open before may still be open: then it stays, as it is.
    const bool kept = !before.database.isEmpty() && w_.connection_ && w_.connection_->isOpen() && w_.recordset_
                      && w_.connection_->path() == before.database;
    if (!kept)
        w_.releaseStudies();
    if (!made.isEmpty()) {
        QFile::remove(made);
        QFile::remove(made + QStringLiteral("-journal"));
    }
    w_.setLastPath(before.lastPath);
    w_.setWindowTitle(before.title);
    w_.txtstrPath->setText(before.shownPath);
    w_.panels_[0]->setText(before.count);
    if (before.database.isEmpty()) {
        w_.hideGrid();
        return;
    }
    if (kept)
        return;
    try {
        w_.openStudies(before.database);
        w_.SetGridColumnWidths();
        if (before.row >= 0 && before.row < w_.recordset_->recordCount())
            w_.recordset_->moveTo(before.row);
        w_.grdDataGrid->followRecordset();
        w_.grdDataGrid->show();
        w_.ShowRecordCount();
    } catch (const platform::RuntimeError& e) {
        // The database open before cannot be opened again: the window shows
        // none rather than one it cannot write to.
        w_.releaseStudies();
        w_.hideGrid();
        platform::msgBox(wrongFileText() + e.description(), platform::MsgButtons::OK, platform::MsgIcon::None, {}, &w_);
    }
}

namespace {

// The system's cause of a failure the database engine reported in its own
// words ("database or disk is full", "disk I/O error"), or the record
// writers in theirs ("the disk is full"), on the window's connection: 0 when
// there is none.
int engineSystemError(const QString& description, const platform::Connection* connection)
{
    const auto says = [&description](int code, const QString& cause) {
        return description.contains(QString::fromUtf8(sqlite3_errstr(code)), Qt::CaseInsensitive)
            || description.contains(cause, Qt::CaseInsensitive);
    };
    const int code = says(SQLITE_FULL, platform::causeDiskFull())        ? SQLITE_FULL
                   : says(SQLITE_IOERR, platform::causeInputOutput()) ? SQLITE_IOERR
                                                                      : SQLITE_OK;
    if (code == SQLITE_OK)
        return 0;
    sqlite3* engine = connection && connection->isOpen() ? platform::sqliteHandle(connection->database()) : nullptr;
    return platform::store::databaseSystemError(engine, code);
}

// A new or copied database that the engine could open for reading only
// would refuse every edit: that is said, naming the file and the cause.
void requireWritable(const platform::Connection* connection, const QString& path)
{
    sqlite3* engine = connection && connection->isOpen() ? platform::sqliteHandle(connection->database()) : nullptr;
    if (const int error = platform::readOnlyCause(engine, path))
        throw platform::RuntimeError(platform::errorNumberOf(error),
                                     QStringLiteral("The database %1 cannot be opened for writing: %2.")
                                         .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace

bool DatabaseFileCommands::runSteps(const std::vector<std::function<void()>>& steps, const QString& file,
                                    const QString& before, const std::function<void()>& abort)
{
    for (const auto& step : steps) {
        for (;;) {
            int number = 0;
            QString description;
            try {
                step();
                break;
            } catch (const platform::RuntimeError& e) {
                number = e.number();
                description = e.description();
            } catch (const std::exception& e) {
                number = platform::ErrInvalidCall;
                description = QString::fromLocal8Bit(e.what());
            }
            // A failure of the new file's own writes names the file and the
            // system's cause.
            const bool onTheFile = w_.connection_ && w_.connection_->isOpen() && w_.connection_->path() == file;
            if (onTheFile && !description.contains(QDir::toNativeSeparators(file))) {
                const int error = engineSystemError(description, w_.connection_.get());
                if (error != 0)
                    description = platform::FileWriteFailure{file, error, QString::fromLocal8Bit(std::strerror(error))}
                                      .description();
                else if (description.contains(QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN)), Qt::CaseInsensitive))
                    // A journal that could not be made: the engine keeps no
                    // cause of its own for it.
                    description = platform::FileWriteFailure{file, 0, description}.description();
            }
            // The database the window had before the command stays open;
            // a new one is closed.
            if (!w_.connection_ || w_.connection_->path() != before)
                w_.closeConnectionQuietly();
            unloadProgress();
            const platform::MsgResult answer = platform::msgBox(
                QStringLiteral("    Error No. %1 \r\n%2").arg(number).arg(description),
                platform::MsgButtons::AbortRetryIgnore, platform::MsgIcon::Critical, QStringLiteral("Code Gen Error"), &w_);
            if (answer == platform::MsgResult::Abort) {
                abort();
                return false;
            }
            if (answer != platform::MsgResult::Retry)
                break;   // Ignore: on with the next step
        }
    }
    return true;
}

void DatabaseFileCommands::create()
{
    const QString path = askNewName();
    if (path.isEmpty())
        return;
    auto studies = [this]() -> platform::Recordset& {
        if (!w_.recordset_)
            throw closedError();
        return *w_.recordset_;
    };
    // A create that is abandoned takes back what it made and shows the
    // window as it was.
    const Before before = remember();
    bool made = false;
    runSteps(
        {
            [this, path] { w_.setLastPath(path); },
            [path, &made] {
                createStudyDatabase(path);
                made = true;
            },
            [this, path] {
                w_.commitPendingEdit();
                w_.openStudies(path);
                requireWritable(w_.connection_.get(), path);
            },
            [this, studies] {
                platform::Recordset& rs = studies();
                rs.moveLast();
                rs.addNew();
                changeRecord(rs, [&rs] {
                    rs.setValue(QStringLiteral("Year of Study"), QStringLiteral("New Record   - "));
                    rs.setValue(QStringLiteral("Measure Used"), QStringLiteral("Overwrite This Row"));
                    rs.setValue(QStringLiteral("Include"), QStringLiteral("-1"));
                    rs.update();
                });
                w_.refreshGrid();
            },
            [this] { w_.SetGridColumnWidths(); },
            [this, path] { w_.setWindowTitle(windowCaption(path)); },
            [this] { w_.ShowRecordCount(); },
            [this] { w_.showDatabaseLayout(); },
        },
        path, before.database, [&] { restore(before, made ? path : QString()); });
}

void DatabaseFileCommands::copyAs()
{
    // What is copied is the file the window shows: one that another program
    // has replaced is opened again first, and one no longer on disk is not
    // copied; asked again once the name is chosen.
    const QString notCopied = QStringLiteral("No copy was made.");
    if (!w_.sameFileOnDisk(notCopied))
        return;
    const QString path = askNewName();
    if (path.isEmpty() || !w_.sameFileOnDisk(notCopied))
        return;
    const QString source = w_.txtstrPath->text();
    // A copy that is abandoned takes back the copy it made and shows the
    // source as it was.
    const Before before = remember();
    bool made = false;
    runSteps(
        {
            [this] { showProgress(&w_); },
            [this] {
                // What the user typed into the grid belongs to the database
                // that is copied.
                w_.commitPendingEdit();
                if (!w_.connection_ || !w_.connection_->isOpen())
                    throw closedError();
                // The source stays open through the copy, which reads what it
                // has committed, so that a copy that fails leaves it as it was.
            },
            [source, path, &made] {
                if (source.isEmpty() || !QFileInfo(source).isFile())
                    throw platform::errFileNotFound();
                // The copy is the database as last committed (a journal a
                // stopped program left is rolled back first), written under a
                // temporary name and linked; it never replaces a file.
                platform::backupDatabase(source, path, qint64(1) << 30, false);
                made = true;
            },
            [this, path] {
                w_.openStudies(path);
                requireWritable(w_.connection_.get(), path);
            },
            [this, path] {
                w_.setWindowTitle(windowCaption(path));
                w_.setLastPath(path);
                w_.txtstrPath->setText(path);
            },
            [this] { w_.ShowRecordCount(); },
            [this] { w_.showDatabaseLayout(); },
            [this] { w_.SetGridColumnWidths(); },
            [] { unloadProgress(); },
        },
        path, before.database, [&] { restore(before, made ? path : QString()); });
}
} // namespace metadb
