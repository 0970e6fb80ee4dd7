#pragma once
// The database file commands of the study database window: opening a
// database chosen in the file dialog, creating a new one, and copying the
// open one under a new name and opening the copy. The window calls them from
// its buttons and menu items.
#include <QString>
#include <functional>
#include <vector>

namespace metadb {

class frmMetData;

class DatabaseFileCommands {
public:
    explicit DatabaseFileCommands(frmMetData& window) : w_(window) {}

    void open();
    void create();
    void copyAs();

    // The window's caption with a database open.
    static QString windowCaption(const QString& path);
    // The lead of the message of a database that cannot be opened.
    static QString wrongFileText();

private:
    // The open dialog; the chosen database opened, or nothing when cancelled.
    void browse();
    // The save dialog of the create and copy commands; "" when cancelled or
    // when the name chosen is taken (which the user is told).
    QString askNewName();
    void showFileExists();
    // What the window shows before a create or copy, to be shown again
    // when the command fails.
    struct Before {
        QString database;    // the database open, or ""
        int row = -1;        // its current record
        QString lastPath;
        QString title;
        QString shownPath;
        QString count;
    };
    Before remember() const;
    // The window as it was before the command; `made`, the file the command
    // made (or ""), is removed.
    void restore(const Before& before, const QString& made);
    // Runs the steps one after the other; a failure shows the Code Gen Error
    // box (Abort ends, Retry runs the failed step again, Ignore goes on),
    // whose text names `file` when the failure was the file's. A connection
    // to a database other than `before` (the one open before the command)
    // is closed before the box. On Abort, `abort` runs. False when the user
    // chose Abort.
    bool runSteps(const std::vector<std::function<void()>>& steps, const QString& file, const QString& before,
                  const std::function<void()>& abort);

    frmMetData& w_;
};

} // namespace metadb
