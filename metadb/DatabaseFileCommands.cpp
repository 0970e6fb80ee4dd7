#include "metadb/DatabaseFileCommands.h"

#include "metadb/StudyGridModel.h"
#include "metadb/StudyRecordCommands.h"
#include "metadb/StudyTable.h"
#include "metadb/frmMetData.h"
#include "metadb/frmProgress.h"
#include "platform/DatabaseCopy.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Recordset.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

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

bool DatabaseFileCommands::runSteps(const std::vector<std::function<void()>>& steps)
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
            w_.closeConnectionQuietly();
            unloadProgress();
            const platform::MsgResult answer = platform::msgBox(
                QStringLiteral("    Error No. %1 \r\n%2").arg(number).arg(description),
                platform::MsgButtons::AbortRetryIgnore, platform::MsgIcon::Critical, QStringLiteral("Code Gen Error"), &w_);
            if (answer == platform::MsgResult::Abort) {
                // The study connection is closed now: the window shows no
                // database rather than one it can no longer write to.
                if (!w_.connection_ || !w_.connection_->isOpen()) {
                    w_.releaseStudies();
                    w_.hideGrid();
                }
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
    runSteps({
        [this, path] { w_.setLastPath(path); },
        [path] { createStudyDatabase(path); },
        [this, path] {
            w_.commitPendingEdit();
            w_.openStudies(path);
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
    });
}

void DatabaseFileCommands::copyAs()
{
    const QString path = askNewName();
    if (path.isEmpty())
        return;
    const QString source = w_.txtstrPath->text();
    runSteps({
        [this] { showProgress(&w_); },
        [this] {
            // What the user typed into the grid belongs to the database
            // that is copied.
            w_.commitPendingEdit();
            if (!w_.connection_ || !w_.connection_->isOpen())
                throw closedError();
            w_.connection_->close();
        },
        [source, path] {
            if (source.isEmpty() || !QFileInfo(source).isFile())
                throw platform::errFileNotFound();
            // The copy is the database as last committed (a journal a stopped
            // program left is rolled back first), written under a temporary
            // name and renamed; it never replaces a file.
            platform::backupDatabase(source, path, qint64(1) << 30, false);
        },
        [this, path] { w_.openStudies(path); },
        [this, path] {
            w_.setWindowTitle(windowCaption(path));
            w_.setLastPath(path);
            w_.txtstrPath->setText(path);
        },
        [this] { w_.ShowRecordCount(); },
        [this] { w_.showDatabaseLayout(); },
        [this] { w_.SetGridColumnWidths(); },
        [] { unloadProgress(); },
    });
}
} // namespace metadb
