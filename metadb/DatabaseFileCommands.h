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
    // Runs the steps one after the other; a failure shows the Code Gen Error
    // box (Abort ends, Retry runs the failed step again, Ignore goes on).
    // False when the user chose Abort.
    bool runSteps(const std::vector<std::function<void()>>& steps);

    frmMetData& w_;
};

} // namespace metadb
