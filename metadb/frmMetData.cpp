#include "metadb/frmMetData.h"

#include "frame/CommandLine.h"
#include "frame/DataFileLine.h"
#include "frame/MenuDecoration.h"
#include "metadb/DatabaseFileCommands.h"
#include "metadb/PrintPanel.h"
#include "metadb/StudyRecordCommands.h"
#include "metadb/StudyGridModel.h"
#include "metadb/StudyTable.h"
#include "metadb/Trace.h"
#include "metadb/frmExport.h"
#include "metadb/frmProgress.h"
#include "metastats/MetaRun.h"
#include "metastats/frmFailSafe.h"
#include "metastats/frmHeterogeneity.h"
#include "platform/AppInfo.h"
#include "platform/Connection.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Recordset.h"
#include "platform/TempFolder.h"
#include "platform/WindowLife.h"
#include "shell/ErrorLead.h"
#include "shell/ControlColours.h"
#include "shell/Resize.h"
#include "shell/ScreenFit.h"
#include "shell/TextBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <algorithm>
#include <iterator>

namespace metadb {

namespace {

constexpr int px(int twips) { return twips / shell::Resize::TwipsPerPixel; }

const char* const DesignCaption = "Sorvend";
const char* const ResultsPlaceholder = "Meta-analysis reports will appear here.\n";

QString msgNeedDatabase() { return QStringLiteral("You need to open a database before performing this function."); }
QString printedNow() { return QStringLiteral("What is printed is what it holds now."); }
QString notPrinted() { return QStringLiteral("Nothing was printed."); }
// What the window keeps from one showing to the next: the path it last
// tried to open and the Rosenthal results of the last analysis.
struct LastingState {
    QString strPath;
    metastats::RosenthalResults rosenthal;
};
LastingState& lasting()
{
    static LastingState state;
    return state;
}

QPointer<frmMetData>& instance()
{
    static QPointer<frmMetData> window;
    return window;
}


// The window's menu pictures.
const frame::ImageList& menuImages()
{
    using frame::Picture;
    static const frame::ImageList images = {
        {QStringLiteral("s_Key1"), Picture::New},       {QStringLiteral("s_Key2"), Picture::Open},
        {QStringLiteral("s_Key3"), Picture::Save},      {QStringLiteral("s_Key4"), Picture::Exit},
        {QStringLiteral("s_Key5"), Picture::Paste},     {QStringLiteral("s_Key6"), Picture::Paste},
        {QStringLiteral("s_Key7"), Picture::Exit},      {QStringLiteral("s_Key8"), Picture::Save},
        {QStringLiteral("s_Key9"), Picture::Meta},      {QStringLiteral("s_Key10"), Picture::Calculate},
        {QStringLiteral("s_Key11"), Picture::New},      {QStringLiteral("s_Key12"), Picture::Open},
        {QStringLiteral("s_Key13"), Picture::Search},   {QStringLiteral("s_Key14"), Picture::Copy},
        {QStringLiteral("s_Key15"), Picture::Print},    {QStringLiteral("s_Key16"), Picture::Save},
        {QStringLiteral("s_Key17"), Picture::Save},     {QStringLiteral("s_Key18"), Picture::Contents},
        {QStringLiteral("s_Key19"), Picture::Help},
    };
    return images;
}

struct MenuItem {
    const char* menu;
    const char* name;
    const char* caption;
    const char* shortcut;
    const char* image;
    void (frmMetData::*handler)();
};

const MenuItem MenuItems[] = {
    {"Menu1", "mnuNew", "&New Database", "Ctrl+N", "s_Key1", &frmMetData::cmdNewDB_Click},
    {"Menu1", "mnuOpen", "&Open Database", "Ctrl+O", "s_Key12", &frmMetData::cmdOpenDB_Click},
    {"Menu1", "mnuRename", "&Rename Database", "Ctrl+R", "s_Key16", &frmMetData::cmdRenameFileAs_Click},
    {"Menu1", "mnuPrint", "&Print Database", "Ctrl+P", "s_Key15", &frmMetData::cmdPrintDG_Click},
    {"Menu1", "mnuExit", "E&xit", "Ctrl+X", "s_Key7", &frmMetData::cmdClose_Click},
    {"Menu2", "mnuTVQNew", "Add TVQ Data As New Record", "Ctrl+A", "s_Key5", &frmMetData::cmdAddDataAsNew_Click},
    {"Menu2", "mnuOverwrite", "Overwrite Record With TVQ Data", "Ctrl+I", "s_Key6", &frmMetData::cmdAdd_Click},
    {"Menu2", "mnuEmpty", "Create New (Empty) Record", "Ctrl+J", "s_Key11", &frmMetData::cmdNew_Click},
    {"Menu2", "mnuDelete", "Delete Current Record", "Ctrl+D", "s_Key4", &frmMetData::cmdDelete_Click},
    {"Menu2", "mnuSave", "Save Manually Emtered Data", "Ctrl+S", "s_Key17", &frmMetData::cmdSave_Click},
    {"Menu2", "mnuMetaAnalyse", "Meta-Analyse", "Ctrl+M", "s_Key9", &frmMetData::cmdSummary_Click},
    {"Menu3", "mnuExport", "Export Database", "Ctrl+E", "s_Key8", &frmMetData::cmdExport_Click},
    {"Menu3", "mnuCopy", "Copy Meta-Analysis To Clipboard", "Ctrl+Y", "s_Key14",
     &frmMetData::cmdCopyClipboard_Click},
    {"Menu3", "mnuNotepad", "Save Meta-Analysis To Notepad", "Ctrl+T", "s_Key18", &frmMetData::cmdNotepad_Click},
};

struct MenuTitle {
    const char* name;
    const char* caption;
};
const MenuTitle MenuTitles[] = {{"Menu1", "&File"}, {"Menu2", "&Data"}, {"Menu3", "&Tools"}};

} // namespace

// ------------------------------------------------------------------ building

frmMetData::frmMetData(QWidget* parent)
    : QMainWindow(parent), records_(std::make_unique<StudyRecordCommands>(*this)),
      files_(std::make_unique<DatabaseFileCommands>(*this))
{
    setObjectName(QStringLiteral("frmMetData"));
    setWindowTitle(QString::fromLatin1(DesignCaption));
    buildMenus();
    buildControls();
    resize(px(13125), px(10710) + menuBar()->sizeHint().height());
}

frmMetData::~frmMetData() { releaseStudies(); }

QPushButton* frmMetData::addButton(const char* name, const char* caption, int left, int top, int width, int height,
                                   void (frmMetData::*handler)())
{
    auto* b = new QPushButton(QString::fromLatin1(caption), picButtons);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setGeometry(px(left), px(top), px(width), px(height));
    // The long captions fit their buttons a point smaller.
    QFont f = b->font();
    f.setPointSizeF(f.pointSizeF() - 1.0);
    b->setFont(f);
    connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    return b;
}

void frmMetData::buildControls()
{
    auto* client = new QWidget(this);
    setCentralWidget(client);
    client->setMinimumSize(1, 1);

    // The command panel along the top.
    picButtons = new QWidget(client);
    picButtons->setObjectName(QStringLiteral("picButtons"));
    picButtons->setGeometry(0, 0, px(13125), px(1860));

    struct Button {
        const char* name;
        const char* caption;
        void (frmMetData::*handler)();
    };
    const Button buttons[] = {
        {"cmdOpenDB", "&Open Existing Database", &frmMetData::cmdOpenDB_Click},
        {"cmdNewDB", "Create && Open &New Database", &frmMetData::cmdNewDB_Click},
        {"cmdRenameFileAs", "Rename && Open Database", &frmMetData::cmdRenameFileAs_Click},
        {"cmdAddDataAsNew", "Add TVQ Data As New &Record", &frmMetData::cmdAddDataAsNew_Click},
        {"cmdAdd", "Overwrite Record With TVQ Data", &frmMetData::cmdAdd_Click},
        {"cmdNew", "Create Ne&w (Empty) Row / Record", &frmMetData::cmdNew_Click},
        {"cmdDelete", "&Delete Current Record", &frmMetData::cmdDelete_Click},
        {"cmdSave", "&Save Manually Entered Data", &frmMetData::cmdSave_Click},
        {"cmdSummary", "&Meta-analyse", &frmMetData::cmdSummary_Click},
        {"cmdCopyClipboard", "Cop&y Meta-analysis To Clipboard", &frmMetData::cmdCopyClipboard_Click},
        {"cmdNotepad", "Sa&ve Meta-analysis To Notepad", &frmMetData::cmdNotepad_Click},
        {"cmdPrintDG", "&Print DataGrid", &frmMetData::cmdPrintDG_Click},
        {"cmdExport", "&Export Databases", &frmMetData::cmdExport_Click},
        {"cmdClose", "&Close Database Editor", &frmMetData::cmdClose_Click},
    };
    // Three columns of five rows left of the report box; the caution text
    // takes the last place.
    constexpr int left = 60, top = 60, width = 2730, height = 324, gapX = 60, gapY = 30;
    int i = 0;
    for (const Button& b : buttons) {
        const int row = i / 3, column = i % 3;
        QPushButton* button = addButton(b.name, b.caption, left + column * (width + gapX),
                                        top + row * (height + gapY), width, height, b.handler);
        if (button->objectName() == QLatin1String("cmdRenameFileAs"))
            cmdRenameFileAs = button;
        ++i;
    }

    Text1 = new QPlainTextEdit(picButtons);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setFocusPolicy(Qt::NoFocus);
    Text1->setPlainText(QStringLiteral("Caution: All changes to any database \nare 'live' and permanent.\n"));
    {
        shell::ControlColours::SetBackColor(Text1,
                                            shell::ControlColours::ColourValue(Text1->palette().color(QPalette::Button)));
        shell::ControlColours::SetForeColor(Text1, shell::ControlColours::ColourValue(Qt::red));
        QFont f = Text1->font();
        f.setPointSizeF(f.pointSizeF() * 0.8);
        Text1->setFont(f);
        Text1->document()->setDocumentMargin(1);
    }
    Text1->setGeometry(px(left + 2 * (width + gapX)), px(top + 4 * (height + gapY)), px(width), px(height + 60));

    constexpr int resultsLeft = 13125 - 4575 - 60, resultsTop = (1860 - 1635) / 2;
    txtResults = new QPlainTextEdit(picButtons);
    txtResults->setObjectName(QStringLiteral("txtResults"));
    txtResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtResults->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtResults->setPlainText(QString::fromLatin1(ResultsPlaceholder));
    txtResults->setGeometry(px(resultsLeft), px(resultsTop), px(4575), px(1635));

    picPrint = new QWidget(picButtons);
    picPrint->setObjectName(QStringLiteral("picPrint"));
    picPrint->setGeometry(px(resultsLeft), px(resultsTop), px(4575), px(1635));
    picPrint->hide();

    txtstrPath = shell::newLineBox(picButtons);
    txtstrPath->setObjectName(QStringLiteral("txtstrPath"));
    txtstrPath->setGeometry(px(60), px(60), px(1000), px(285));
    txtstrPath->hide();

    // The study grid.
    grdDataGrid = new StudyGrid(client);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    grdDataGrid->setGeometry(0, px(1860), px(13125), px(2835));
    grdDataGrid->studyModel()->onError = [this](const QString& description) { reportError(namingFile(description)); };
    grdDataGrid->studyModel()->beforeWrite = [this] { return sameFileOnDisk({}); };
    connect(grdDataGrid, &StudyGrid::headClicked, this, &frmMetData::grdDataGrid_HeadClick);

    // The summary panel of the meta-analysis.
    picMeta = new QWidget(client);
    picMeta->setObjectName(QStringLiteral("picMeta"));
    picMeta->setGeometry(0, px(1860 + 2835), px(13125), px(5745));
    buildMetaPanel(picMeta);
    const struct {
        const char* name;
        void (frmMetData::*handler)();
    } metaButtons[] = {
        {"cmdRecalculate", &frmMetData::cmdRecalculate_Click},
        {"cmdFailSafe", &frmMetData::cmdFailSafe_Click},
        {"cmdHeterogeneity", &frmMetData::cmdHeterogeneity_Click},
    };
    for (const auto& mb : metaButtons)
        if (auto* b = picMeta->findChild<QPushButton*>(QString::fromLatin1(mb.name))) {
            const auto handler = mb.handler;
            connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        }
    picMeta->hide();

    // The status bar: record count, the editor's name, the time of day.
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    setStatusBar(bar);
    for (int p = 0; p < 3; ++p) {
        panels_[p] = new QLabel(bar);
        panels_[p]->setObjectName(QStringLiteral("Panels(%1)").arg(p + 1));
        panels_[p]->setFrameShape(QFrame::StyledPanel);
        panels_[p]->setFrameShadow(QFrame::Sunken);
    }
    panels_[1]->setText(QStringLiteral("Tarvoss - Meta-analysis Editor"));
    bar->addWidget(panels_[0], 3);
    bar->addWidget(panels_[1], 2);
    bar->addPermanentWidget(panels_[2]);
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &frmMetData::tick);
    clock_->start();
    tick();

    // The print options panel stands in for the report box while shown.
    printPanel_ = new PrintPanel(
        picPrint, txtResults, grdDataGrid,
        [this]() -> platform::Recordset* {
            // The rows printed are those of the file at the path.
            checkFileOnDisk(printedNow(), notPrinted());
            return recordset_.get();
        },
        [] { showProgress(nullptr); }, [] { unloadProgress(); });
}

void frmMetData::buildMenus()
{
    for (const MenuTitle& t : MenuTitles) {
        QMenu* m = menuBar()->addMenu(QString::fromLatin1(t.caption));
        m->setObjectName(QString::fromLatin1(t.name));
        for (const MenuItem& item : MenuItems) {
            if (qstrcmp(item.menu, t.name) != 0)
                continue;
            QAction* a = m->addAction(QString::fromLatin1(item.caption));
            a->setObjectName(QString::fromLatin1(item.name));
            a->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
            a->setShortcutContext(Qt::WindowShortcut);
            const auto handler = item.handler;
            connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        }
    }
}

void frmMetData::SubClassMenuXP()
{
    for (const MenuTitle& t : MenuTitles)
        if (auto* m = menuBar()->findChild<QMenu*>(QString::fromLatin1(t.name)))
            m->setTitle(QString::fromLatin1(t.caption));
    for (const MenuItem& item : MenuItems)
        if (auto* a = findChild<QAction*>(QString::fromLatin1(item.name)))
            frame::decorateAction(a, QString::fromLatin1(item.caption) + QStringLiteral("|#") +
                                            QString::fromLatin1(item.image),
                                     menuImages());
}

void frmMetData::tick()
{
    panels_[2]->setText(QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat));
}

// ------------------------------------------------------------------ state

bool frmMetData::databaseOpen() const { return grdDataGrid && !grdDataGrid->isHidden(); }

QString frmMetData::strPath() const { return lasting().strPath; }

const metastats::RosenthalResults& frmMetData::rosenthal() const { return lasting().rosenthal; }

bool frmMetData::requireDatabase()
{
    if (databaseOpen()) {
        // A cell still being typed into belongs to the record first, and
        // the record's edit is written before the command; an edit that
        // cannot be written is dropped with its message and ends the command.
        grdDataGrid->commitEditor();
        return grdDataGrid->studyModel()->commitEdit();
    }
    platform::msgBox(msgNeedDatabase(), platform::MsgButtons::OK, platform::MsgIcon::None, {}, this);
    return false;
}

frmMetData::OnDisk frmMetData::checkFileOnDisk(const QString& ifReopened, const QString& ifGone)
{
    if (!databaseOpen() || !connection_ || !connection_->isOpen())
        return OnDisk::Same;
    const platform::Connection::FileAtPath state = connection_->fileAtPath();
    if (state == platform::Connection::FileAtPath::Same)
        return OnDisk::Same;
    // Asked again from within (the grid writing the edit that is handed
    // over below): nothing is written, the first asking says why.
    if (checkingFile_)
        return OnDisk::Gone;
    checkingFile_ = true;
    const QString path = connection_->path();
    // What was typed into the grid for the file that went.
    QString typed;
    try {
        grdDataGrid->commitEditor();
        if (recordset_ && recordset_->editPending())
            typed = QStringLiteral("The change to the current study was not saved. Not saved: %1.")
                        .arg(recordset_->pendingTexts().join(QLatin1String("; ")));
    } catch (...) {
        qCWarning(traceMetadb) << "the edit of a file replaced on disk:" << platform::currentErrorText();
    }
    QString text;
    OnDisk outcome = OnDisk::Gone;
    if (state == platform::Connection::FileAtPath::Replaced) {
        // The file that went is let go before what is at the path is
        // opened, so that nothing of it reaches the file that came.
        releaseStudies();
        try {
            openStudies(path);
            SetGridColumnWidths();
            showDatabaseLayout();
            forgetResults();
            setWindowTitle(DatabaseFileCommands::windowCaption(path));
            ShowRecordCount();
            outcome = OnDisk::Reopened;
            text = QStringLiteral("The study database %1 was replaced on disk by another program since it was "
                                  "opened. It has been opened again, and the window shows what the file holds now.")
                       .arg(QDir::toNativeSeparators(path));
            if (const QString held = heldText(); !held.isEmpty())
                text += QStringLiteral("\r\n") + held;
        } catch (const platform::RuntimeError& e) {
            text = QStringLiteral("The study database %1 was replaced on disk by another program since it was "
                                  "opened, and what is there now cannot be opened: %2")
                       .arg(QDir::toNativeSeparators(path), e.description());
        }
    } else {
        text = QStringLiteral("The study database %1 is no longer on disk: another program has moved or deleted it "
                              "since it was opened. Nothing was written to it.")
                   .arg(QDir::toNativeSeparators(path));
    }
    if (outcome == OnDisk::Gone) {
        // Nothing of the file that went stays in use or on screen, whatever
        // took its path: the window is one with no database, and a database
        // must be opened to go on.
        releaseStudies();
        hideGrid();
        picMeta->hide();
        picPrint->hide();
        txtResults->show();
        forgetResults();
        cmdRenameFileAs->setEnabled(false);
        panels_[0]->clear();
    }
    for (const QString& more : {typed, outcome == OnDisk::Reopened ? ifReopened : ifGone})
        if (!more.isEmpty())
            text += QStringLiteral("\r\n") + more;
    checkingFile_ = false;
    reportError(text);
    return outcome;
}

QString frmMetData::namingFile(const QString& description) const
{
    if (!connection_ || connection_->path().isEmpty())
        return description;
    // Only a refusal of the file or of its disk, in the words of its cause.
    const QString causes[] = {platform::causeDiskFull(),      platform::causeInputOutput(),
                              platform::causeReadOnly(),      platform::causeLocked(),
                              platform::causeReplaced(),      platform::causeGone(),
                              platform::causeWriteAheadLog()};
    if (std::none_of(std::begin(causes), std::end(causes),
                     [&description](const QString& cause) { return description.contains(cause); }))
        return description;
    const QString file = QDir::toNativeSeparators(connection_->path());
    if (description.contains(file))
        return description;
    return description + QStringLiteral("\r\nStudy database: ") + file;
}

QString frmMetData::heldText() const
{
    if (!connection_ || !connection_->heldInWriteAheadLog())
        return {};
    return QStringLiteral("Another program holds the study database %1 open in write-ahead log (WAL) mode. The "
                          "window shows what the file holds, but no change can be saved to it while that program "
                          "holds it: the change would be kept in a log beside the file rather than in the file "
                          "itself. To edit the file, close that program and open the file again.")
        .arg(QDir::toNativeSeparators(connection_->path()));
}

void frmMetData::sayIfHeld()
{
    const QString text = heldText();
    if (!text.isEmpty())
        reportError(text);
}

void frmMetData::reportError(const QString& description)
{
    platform::msgBox(description, platform::MsgButtons::OK, platform::MsgIcon::None, {}, this);
}

bool frmMetData::withStudies(const std::function<void(platform::Recordset&)>& command)
{
    try {
        if (!recordset_)
            throw closedError();
        command(*recordset_);
        return true;
    } catch (const platform::RuntimeError& e) {
        reportError(namingFile(e.description()));
        return false;
    }
}

void frmMetData::ShowRecordCount()
{
    if (!recordset_)
        throw closedError();
    panels_[0]->setText(QStringLiteral("Number Of Records In Database:  ") +
                        QString::number(recordset_->recordCount()));
}

void frmMetData::SetGridColumnWidths()
{
    // In a window scaled to fit the screen, at the share its parts have.
    const int* widths = gridColumnWidths();
    const int percent = shell::Resize::PartPercent(this);
    for (int c = 0; c < GridColumnCount; ++c)
        grdDataGrid->setColumnWidth(c, px(widths[c]) * percent / 100);
    grdDataGrid->studyModel()->setCentredColumns({0, 1});
}

void frmMetData::openStudies(const QString& path)
{
    auto connection = std::make_shared<platform::Connection>();
    connection->open(path);
    auto recordset = std::make_unique<platform::Recordset>();
    recordset->setYesNoFields(studyYesNoColumns());
    // Numbers by the one rule a run reads them with; no sample size below 0.
    recordset->setNumberFields(studyNumberColumns(), metastats::sampleSizeColumns());
    // `Study ID` numbers are never handed out twice.
    recordset->open(connection, studySql(), QStringLiteral("data"), QStringLiteral("Study ID"));
    // The new database takes the place of the one open before.
    releaseStudies();
    connection_ = std::move(connection);
    recordset_ = std::move(recordset);
    StudyGridModel* model = grdDataGrid->studyModel();
    model->setCentredColumns({});
    model->setBooleanColumn(recordset_->fieldIndex(QStringLiteral("Include")));
    model->bind(recordset_.get());
    grdDataGrid->followRecordset();
}

void frmMetData::releaseStudies()
{
    if (grdDataGrid)
        grdDataGrid->studyModel()->bind(nullptr);
    if (recordset_) {
        // Releasing the studies ignores every error, as closing the window
        // does; the recordset goes either way.
        try {
            recordset_->close();
        } catch (...) {
            qCWarning(traceMetadb) << "closing the studies:" << platform::currentErrorText();
        }
        recordset_.reset();
    }
    closeConnectionQuietly();
    connection_.reset();
}

void frmMetData::commitPendingEdit()
{
    grdDataGrid->commitEditor();
    if (recordset_)
        grdDataGrid->studyModel()->commitEdit();
}

void frmMetData::closeConnectionQuietly()
{
    try {
        if (connection_ && connection_->isOpen())
            connection_->close();
    } catch (...) {
        qCWarning(traceMetadb) << "closing the study database:" << platform::currentErrorText();
    }
}

void frmMetData::hideGrid() { grdDataGrid->hide(); }

void frmMetData::refreshGrid()
{
    grdDataGrid->studyModel()->refresh();
    grdDataGrid->followRecordset();
}

void frmMetData::forgetResults()
{
    for (QLineEdit* box : picMeta->findChildren<QLineEdit*>())
        if (box->objectName() != QLatin1String("txtMeasure"))
            box->clear();
    txtResults->setPlainText(QString::fromLatin1(ResultsPlaceholder));
    lasting().rosenthal = {};
}

void frmMetData::showDatabaseLayout()
{
    // Only a database the window can write to is shown as open.
    if (!recordset_ || !connection_ || !connection_->isOpen())
        throw closedError();
    grdDataGrid->show();
    picMeta->hide();
    txtResults->show();
    picPrint->hide();
    txtstrPath->setText(lasting().strPath);
    cmdRenameFileAs->setEnabled(true);
}

// ------------------------------------------------------------------ loading

void frmMetData::Form_Load()
{
    SubClassMenuXP();
    const QString path = frame::databasePathFromCommandLine(platform::commandLine());
    if (path.isEmpty()) {
        hideGrid();
        cmdRenameFileAs->setEnabled(false);
    } else {
        showProgress(this);
        lasting().strPath = path;
        txtstrPath->setText(path);
        try {
            openStudies(path);
            setWindowTitle(DatabaseFileCommands::windowCaption(path));
            cmdRenameFileAs->setEnabled(true);
            ShowRecordCount();
            unloadProgress();
            grdDataGrid->show();
            sayIfHeld();
        } catch (const platform::RuntimeError& e) {
            releaseStudies();
            hideGrid();
            unloadProgress();
            platform::msgBox(DatabaseFileCommands::wrongFileText() + e.description(), platform::MsgButtons::OK, platform::MsgIcon::None, {},
                             this);
            return;   // the dialog's folder stays unset
        }
    }
    dialogFolder_ = platform::appPath();
}

void frmMetData::Form_Resize()
{
    // Resizing ignores every error: the controls keep their places.
    try {
        shell::Resize::ResizeFormControls(this);
    } catch (...) {
        qCWarning(traceMetadb) << "laying out the window:" << platform::currentErrorText();
    }
}

void frmMetData::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

bool frmMetData::storePendingEditBeforeClosing()
{
    // Closing ignores every error; what the editor could not hand over is
    // not part of the pending edit asked about below.
    try {
        grdDataGrid->commitEditor();
    } catch (...) {
        qCWarning(traceMetadb) << "the grid's editor at closing:" << platform::currentErrorText();
    }
    for (;;) {
        if (!recordset_ || !recordset_->isOpen() || !recordset_->editPending())
            return true;
        // What was typed, to be typed again after a refusal that drops it.
        std::vector<std::pair<int, QVariant>> typed;
        QString description;
        int records = 0;
        try {
            typed = recordset_->pendingValues();
            const QStringList typedTexts = recordset_->pendingTexts();
            records = recordset_->recordCount();
            try {
                recordset_->update();
                return true;
            } catch (const platform::RuntimeError& e) {
                description = platform::Recordset::refusedEditText(e, typedTexts);
            }
        } catch (const platform::RuntimeError& e) {
            description = e.description();
        } catch (const std::exception& e) {
            description = QString::fromLocal8Bit(e.what());
        }
        description = namingFile(description);
        refreshGrid();
        // A record another user deleted cannot take the edit any more, nor
        // can a file that is no longer at its path: trying again could only
        // fail again.
        const bool recordGone = recordset_->recordCount() < records;
        const bool fileGone = connection_ && connection_->isOpen()
            && connection_->fileAtPath() != platform::Connection::FileAtPath::Same;
        if (recordGone || fileGone) {
            const platform::MsgResult answer = platform::msgBox(
                QStringLiteral("The change to the current study could not be saved:\r\n%1\r\n\r\n"
                               "Do you wish to close the window without it?")
                    .arg(description),
                platform::MsgButtons::OKCancel, platform::MsgIcon::Question, {}, this);
            return answer == platform::MsgResult::OK;
        }
        const platform::MsgResult answer = platform::msgBox(
            QStringLiteral("The change to the current study could not be saved:\r\n%1\r\n\r\n"
                           "Do you wish to try to save it again? Yes saves it again, No closes the window without "
                           "it, Cancel keeps the window open.")
                .arg(description),
            platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question, {}, this);
        if (answer == platform::MsgResult::No) {
            // Closing without the edit ignores every error.
            try {
                recordset_->cancelUpdate();
            } catch (...) {
                qCWarning(traceMetadb) << "dropping the edit at closing:" << platform::currentErrorText();
            }
            return true;
        }
        // Again or staying: the record holds what was typed, as a pending
        // edit over what is stored now.
        try {
            if (!recordset_->editPending())
                for (const auto& [field, value] : typed)
                    recordset_->setValue(field, value);
        } catch (...) {
            // The window stays; the grid shows what the record holds.
            qCWarning(traceMetadb) << "typing the edit again:" << platform::currentErrorText();
        }
        refreshGrid();
        if (answer != platform::MsgResult::Yes)
            return false;
    }
}

void frmMetData::closeEvent(QCloseEvent* event)
{
    // Unloading: an edit still open in the grid is stored, or the user
    // decides what becomes of it; then the database is let go.
    if (!storePendingEditBeforeClosing()) {
        event->ignore();
        return;
    }
    // A command that waits in a box still uses the database and the busy
    // window: both go with the window once that command has returned.
    if (!platform::CommandWait::active()) {
        releaseStudies();
        unloadProgress();
    }
    clock_->stop();
    event->accept();
}

void frmMetData::cmdClose_Click() { close(); }

// ------------------------------------------------------------------ opening

// ------------------------------------------------------------------ database files and records

void frmMetData::cmdOpenDB_Click() { files_->open(); }
void frmMetData::cmdNewDB_Click() { files_->create(); }
void frmMetData::cmdRenameFileAs_Click() { files_->copyAs(); }
void frmMetData::cmdAddDataAsNew_Click() { records_->addMainStudyAsNew(); }
void frmMetData::cmdAdd_Click() { records_->overwriteWithMainStudy(); }
void frmMetData::cmdNew_Click() { records_->addEmpty(); }
void frmMetData::cmdDelete_Click() { records_->deleteCurrent(); }
void frmMetData::cmdSave_Click() { records_->save(); }
void frmMetData::grdDataGrid_HeadClick(int column) { records_->sortByColumn(column); }

void frmMetData::setLastPath(const QString& path) { lasting().strPath = path; }

// ------------------------------------------------------------------ meta-analysis

void frmMetData::MetaAnalyse()
{
    picMeta->show();
    MetaContext context;
    context.window = this;
    context.connection = connection_;
    context.studies = recordset_.get();
    context.path = lasting().strPath;
    context.databaseOpen = databaseOpen();
    context.picMeta = picMeta;
    context.txtResults = txtResults;
    context.rosenthal = &lasting().rosenthal;
    context.showProgress = [this] { showProgress(this); };
    context.hideProgress = [] { unloadProgress(); };
    context.memory = runMemory_.get();
    try {
        metadb::MetaAnalyse(context);
    } catch (const std::exception& e) {
        reportError(QString::fromLocal8Bit(e.what()));
    }
    // The run wrote its Z scores and weights into the studies. A result the
    // database refused is not left pending, where every later move of the
    // grid would meet it again.
    if (recordset_) {
        try {
            if (recordset_->isOpen())
                recordset_->cancelUpdate();
        } catch (...) {
            // The run has shown its own failure; the grid shows what the
            // record holds.
            qCWarning(traceMetadb) << "dropping the run's refused result:" << platform::currentErrorText();
        }
        refreshGrid();
        // The run read the studies again: other users' new and deleted
        // studies are counted now.
        ShowRecordCount();
    }
}

namespace {

QString analysedNow() { return QStringLiteral("The meta-analysis is made of what it holds now."); }
QString notAnalysed() { return QStringLiteral("No meta-analysis was made."); }

} // namespace

bool frmMetData::commitAndAnalyse(bool fileChecked)
{
    if (!fileChecked && checkFileOnDisk(analysedNow(), notAnalysed()) == OnDisk::Gone)
        return false;
    bool written = false;
    const bool committed = withStudies([this, &written](platform::Recordset& rs) {
        grdDataGrid->commitEditor();
        written = grdDataGrid->studyModel()->commitEdit();
        if (!written)
            return;
        rs.moveFirst();
        rs.update();
    });
    if (committed && written)
        MetaAnalyse();
    return true;
}

void frmMetData::cmdSummary_Click()
{
    if (checkFileOnDisk(analysedNow(), notAnalysed()) == OnDisk::Gone)
        return;
    if (!requireDatabase())
        return;
    commitAndAnalyse(true);
}

void frmMetData::cmdRecalculate_Click() { commitAndAnalyse(); }

void frmMetData::cmdFailSafe_Click()
{
    // Without a file there are no numbers to show: the window has said why.
    if (!commitAndAnalyse())
        return;
    try {
        metastats::showFailSafe(this);
    } catch (const std::exception& e) {
        reportError(QString::fromLocal8Bit(e.what()));
    }
}

void frmMetData::cmdHeterogeneity_Click()
{
    try {
        metastats::showHeterogeneity(this, lasting().rosenthal);
    } catch (const std::exception& e) {
        reportError(QString::fromLocal8Bit(e.what()));
    }
}

void frmMetData::cmdCopyClipboard_Click()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(txtResults->toPlainText());
    platform::msgBox(QStringLiteral("Results Summary Copied To Clipboard - You Can Now Paste Into A Word Processor."),
                     platform::MsgButtons::OK, platform::MsgIcon::None, {}, this);
}

void frmMetData::MakeNotepad()
{
    // The user's own temporary folder: a file of a fixed name in a folder
    // that others can write to could be a link they planted.
    const QString file = QDir(platform::userTempFolderPath()).filePath(QStringLiteral("Meta.txt"));
    try {
        platform::userTempFolder();
        QString text = txtResults->toPlainText();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        text += QStringLiteral("\r\n");
        // The report replaces the file as a whole or not at all, and replaces
        // a link of that name rather than writing where it points.
        platform::replaceFileNoFollow(file, text.toUtf8());
    } catch (const platform::RuntimeError& e) {
        // The file is written whole or not at all: no file was made.
        platform::msgBox(
            QStringLiteral("The report could not be saved as %1, and no file was created. You may have to use "
                           "'copy and paste'.\r\n")
                        .arg(QDir::toNativeSeparators(file)) +
                    QLatin1String(shell::ErrorLead) + QStringLiteral("\r\n") + e.description(),
            platform::MsgButtons::OK, platform::MsgIcon::None, {}, this);
        return;
    }
    platform::openUrl(file);
}

void frmMetData::cmdNotepad_Click() { MakeNotepad(); }

// ------------------------------------------------------------------ printing and export

void frmMetData::cmdPrintDG_Click()
{
    if (checkFileOnDisk(printedNow(), notPrinted()) == OnDisk::Gone)
        return;
    if (!requireDatabase())
        return;
    txtResults->hide();
    picPrint->show();
}

void frmMetData::cmdExport_Click() { showExport(this); }

// ------------------------------------------------------------------ the one window

frmMetData* showMetData()
{
    QPointer<frmMetData>& w = instance();
    if (w.isNull()) {
        w = new frmMetData();
        platform::deleteOnClose(w);
        w->Form_Load();
        if (w.isNull())
            return nullptr;
        shell::centreOnScreen(w);
    }
    w->show();
    w->raise();
    w->activateWindow();
    return w.data();
}

// For the tests (testkit/MetaDbWindows.h): the window while it is loaded.
frmMetData* metDataWindow() { return instance().data(); }

} // namespace metadb
