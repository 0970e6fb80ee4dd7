#pragma once
// The study database window of Tarvoss: creating, opening and copying a
// study database, the editable study grid, importing the main window's
// study, and the meta-analysis with its report.
#include "metadb/MetaPanel.h"

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QPlainTextEdit;
class QLineEdit;
class QPushButton;
class QTimer;

namespace platform {
class Connection;
class Recordset;
}

namespace metadb {

class DatabaseFileCommands;
class PrintPanel;
class StudyGrid;
class StudyRecordCommands;

class frmMetData : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMetData(QWidget* parent = nullptr);
    ~frmMetData() override;

    // Loading: menus, the command line's database, the dialog's folder.
    void Form_Load();
    void Form_Resize();

    // Buttons (the menu items run the same handlers).
    void cmdOpenDB_Click();
    void cmdNewDB_Click();
    void cmdRenameFileAs_Click();
    void cmdAddDataAsNew_Click();
    void cmdAdd_Click();
    void cmdNew_Click();
    void cmdDelete_Click();
    void cmdSave_Click();
    void cmdSummary_Click();
    void cmdCopyClipboard_Click();
    void cmdNotepad_Click();
    void cmdPrintDG_Click();
    void cmdExport_Click();
    void cmdClose_Click();
    // Buttons of the summary panel.
    void cmdRecalculate_Click();
    void cmdFailSafe_Click();
    void cmdHeterogeneity_Click();
    // A click on a grid column header.
    void grdDataGrid_HeadClick(int column);

    void ShowRecordCount();
    void SetGridColumnWidths();
    void MakeNotepad();
    void SubClassMenuXP();

    // The window's state, read by its neighbours.
    bool databaseOpen() const;
    platform::Recordset* StudyRecordset() const { return recordset_.get(); }
    QString strPath() const;
    const metastats::RosenthalResults& rosenthal() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The commands work on the window's studies, grid and panels.
    friend class DatabaseFileCommands;
    friend class StudyRecordCommands;

    void buildControls();
    void buildMenus();
    QPushButton* addButton(const char* name, const char* caption, int left, int top, int width, int height,
                           void (frmMetData::*handler)());

    // Opening a database into the window (new connection, recordset, grid).
    void openStudies(const QString& path);
    // Drops the window's connection and recordset.
    void releaseStudies();
    // Commits an edit still pending in the grid, reporting a refusal.
    void commitPendingEdit();
    // Stores an edit still pending before the window closes. When it cannot
    // be stored the user chooses: save again, close without it, or stay.
    // False when the window stays open.
    bool storePendingEditBeforeClosing();
    // Closes the study connection when it is open, ignoring every error.
    void closeConnectionQuietly();
    void showDatabaseLayout();
    // Drops what the window shows of the last run: the summary panel's
    // texts (the measure typed stays), the report, the Rosenthal results.
    void forgetResults();
    void hideGrid();
    // The grid shows the recordset's rows again, on its current record.
    void refreshGrid();
    bool requireDatabase();
    // Before every press and every write: the file at the database's path
    // is still the one open (one stat). When another program has replaced
    // it (a safe save, a sync, a restore, a move over it), the window opens
    // what is at the path now, shows it, and says so in one message that
    // names the file and ends with `ifReopened` (what the command leaves
    // undone, or does with the file as it is now): Reopened. When no file
    // is at the path any more, or what is there cannot be opened, it says
    // so, ending with `ifGone`, and the window is left without a database:
    // Gone. Either way an edit pending in the grid belonged to the
    // file that went, and is named in the message as not saved; nothing is
    // written into a file no longer at its path.
    enum class OnDisk { Same, Reopened, Gone };
    OnDisk checkFileOnDisk(const QString& ifReopened, const QString& ifGone);
    // For a command that writes: true when the file is still the one open.
    bool sameFileOnDisk(const QString& notDone) { return checkFileOnDisk(notDone, notDone) == OnDisk::Same; }
    // The press of a command that runs the meta-analysis: the file checked
    // (unless the command has just checked it), the pending edit written,
    // the run. False when no file is at the path any more.
    bool commitAndAnalyse(bool fileChecked = false);
    void MetaAnalyse();
    void reportError(const QString& description);
    // A refusal by the file or its disk (a cause of FileWriteError) with
    // the study file named, unless it names it already.
    QString namingFile(const QString& description) const;
    // What the window says of a file another program holds in write-ahead
    // log mode, which it shows but cannot save to (empty otherwise); said
    // once, when the file is opened.
    QString heldText() const;
    void sayIfHeld();
    // Runs a command on the open studies; a run-time error ends it with its
    // description in a message. True when it ran to its end.
    bool withStudies(const std::function<void(platform::Recordset&)>& command);
    void tick();
    // The path of the database last opened or tried, kept for the window's
    // next showing.
    static void setLastPath(const QString& path);

    std::shared_ptr<platform::Connection> connection_;
    std::unique_ptr<platform::Recordset> recordset_;
    QString dialogFolder_;
    bool checkingFile_ = false;   // checkFileOnDisk is under way

    QWidget* picButtons = nullptr;
    StudyGrid* grdDataGrid = nullptr;
    QWidget* picMeta = nullptr;
    QWidget* picPrint = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPlainTextEdit* txtResults = nullptr;
    QLineEdit* txtstrPath = nullptr;
    QPushButton* cmdRenameFileAs = nullptr;
    QLabel* panels_[3] = {nullptr, nullptr, nullptr};
    QTimer* clock_ = nullptr;
    PrintPanel* printPanel_ = nullptr;
    // What each meta-analysis run works in, kept for the next.
    std::unique_ptr<StudyRecordCommands> records_;
    std::unique_ptr<DatabaseFileCommands> files_;
    std::unique_ptr<RunMemory> runMemory_ = std::make_unique<RunMemory>();
};

// Shows the program's one study database window modeless and without owner;
// a window that is open comes forward as it is, otherwise a new one loads.
frmMetData* showMetData();

} // namespace metadb
