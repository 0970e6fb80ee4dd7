// Every kind of write of the three programs leaves alone what other
// programs keep beside the file it writes, however much their names look
// like those of a save of that file: copies and journals named after it, a
// file another program holds open and is still writing, and a SQLite
// database of the user's in the middle of a write transaction. The writes
// are Save As of a data file and Print Report to a PDF in each main window,
// Create && Open of a study database, the settings store written as a main
// window closes, and the file-type keys written beside mimeapps.list as a
// program starts. After each, every one of those files is there byte for
// byte, the file being written ends whole, and the database commits and
// reads back whole.
#include "ProgramFiles.h"
#include "metadb/frmMetData.h"
#include "programs/ProgramTables.h"
#include "shell/frmSplash.h"
#include "testkit/MetaDbWindows.h"
#include "testkit/QtTestKit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using programfiles::Program;

namespace {

// Runs a step when the last holder lets it go: the end of a write's windows.
struct AtEnd {
    explicit AtEnd(std::function<void()> step) : step_(std::move(step)) {}
    ~AtEnd() { step_(); }
    AtEnd(const AtEnd&) = delete;
    AtEnd& operator=(const AtEnd&) = delete;

private:
    std::function<void()> step_;
};

// One write, ready to be given: the file it writes, the command a person
// gives, and the windows and folders it needs, which live as long as it does.
struct PreparedWrite {
    QString target;
    std::function<void()> run;
    std::shared_ptr<void> windows;
};

struct WriteKind {
    std::string name;
    // Makes the windows; `folder` is a new empty folder for a target the
    // test chooses.
    std::function<PreparedWrite(const QString& folder)> prepare;
};

// The program's main window, shown; its changes are dropped when it goes.
std::shared_ptr<frame::MainFrame> mainWindow(const Program& p)
{
    programfiles::useProgram(p.title, p.exe);
    std::shared_ptr<frame::MainFrame> w(p.make().release(), [](frame::MainFrame* m) {
        m->RecordChanged(true);
        delete m;
    });
    w->show();
    testkit::settle();
    return w;
}

void expectNoMessage(const testkit::MsgBoxScript& msgs)
{
    EXPECT_EQ(msgs.count(), 0) << msgs.texts().join(QLatin1Char('|')).toStdString();
}

// A desktop of its own for one start of a program: the config and data
// folders the file-type keys go to, a program folder, and stand-ins for the
// desktop's cache tools first on PATH. The environment is given back after.
class StartDesktop {
public:
    StartDesktop()
    {
        // The settings store fixes its folder at its first use: the test
        // program's own, not this desktop's.
        (void)QSettings(QStringLiteral("sandbox"), QStringLiteral("sandbox")).fileName();
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "PATH"})
            saved_[v] = qEnvironmentVariableIsSet(v) ? std::optional<QByteArray>(qgetenv(v)) : std::nullopt;
        config = dir.filePath(QStringLiteral("config"));
        data = dir.filePath(QStringLiteral("data"));
        programs = dir.filePath(QStringLiteral("programs"));
        const QString tools = dir.filePath(QStringLiteral("tools"));
        for (const QString& d : {config, data, programs, tools})
            QDir().mkpath(d);
        for (const char* tool : {"update-mime-database", "update-desktop-database"}) {
            const QString path = tools + QLatin1Char('/') + QLatin1String(tool);
            testkit::writeFileBytes(path, "#!/bin/sh\nexit 0\n");
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        qputenv("PATH", QFile::encodeName(tools) + ':' + saved_["PATH"].value_or("/usr/bin:/bin"));
    }
    ~StartDesktop()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
        }
    }
    StartDesktop(const StartDesktop&) = delete;
    StartDesktop& operator=(const StartDesktop&) = delete;

    QTemporaryDir dir;
    QString config, data, programs;

private:
    std::map<QByteArray, std::optional<QByteArray>> saved_;
};

// ---- The writes -------------------------------------------------------------

// File > Save As of the record, to a name in the folder.
PreparedWrite saveAs(const Program& p, const QString& folder)
{
    const std::shared_ptr<frame::MainFrame> w = mainWindow(p);
    programfiles::setBox(w.get(), p.boxes.constFirst(), QStringLiteral("Typed"));
    const QString path = folder + QLatin1Char('/') + QLatin1String(p.file);
    const auto run = [w, path] {
        testkit::FileDialogScript files({path});
        testkit::MsgBoxScript msgs;
        programfiles::trigger(w.get(), "mnuFileSaveAs");
        expectNoMessage(msgs);
    };
    return {path, run, w};
}

// File > Print Report, to a PDF in the folder.
PreparedWrite printReport(const Program& p, const QString& folder)
{
    const std::shared_ptr<frame::MainFrame> w = mainWindow(p);
    const QString pdf = folder + QStringLiteral("/report.pdf");
    const auto run = [w, pdf] {
        testkit::PrintDialogScript printer(pdf);
        testkit::MsgBoxScript msgs;
        programfiles::trigger(w.get(), "mnuFilePrint");
        expectNoMessage(msgs);
    };
    return {pdf, run, w};
}

// Create && Open of the study database window, to a name in the folder.
PreparedWrite createStudyDatabase(const QString& folder)
{
    programfiles::useProgram("Tarvoss", "Tarvoss5");
    metadb::frmMetData* w = metadb::showMetData();
    testkit::settle();
    const QString path = folder + QStringLiteral("/studies.met");
    const auto run = [w, path] {
        testkit::FileDialogScript files({path});
        testkit::MsgBoxScript msgs;
        testkit::click(testkit::find<QPushButton>(w, QStringLiteral("cmdNewDB")));
        expectNoMessage(msgs);
    };
    const auto closes = std::make_shared<AtEnd>([] {
        if (QWidget* open = metadb::metDataWindow())
            open->close();
        testkit::settle();
    });
    return {path, run, closes};
}

// Closing the main window, which keeps its place in the settings store.
PreparedWrite closeMainWindow(const Program& p)
{
    const std::shared_ptr<frame::MainFrame> w = mainWindow(p);
    // With no place stored, the close has to write the window's.
    platform::deleteSetting(QStringLiteral("Settings"));
    const QString title = QString::fromLatin1(p.title);
    const auto run = [w] {
        testkit::MsgBoxScript msgs;
        EXPECT_TRUE(w->close());
        expectNoMessage(msgs);
    };
    return {QSettings(title, title).fileName(), run, w};
}

// The program's start through its splash on a desktop where its file types
// are not yet registered: their keys go beside mimeapps.list.
PreparedWrite startProgram(const Program& p, shell::ProgramShell (*table)())
{
    programfiles::useProgram(p.title, p.exe);
    const auto desktop = std::make_shared<StartDesktop>();
    const auto run = [p, table, desktop] {
        std::unique_ptr<frame::MainFrame> main;
        const auto load = [&] {
            main = p.make();
            return main.get();
        };
        QPointer<shell::frmSplash> splash = new shell::frmSplash(table(), load, desktop->programs);
        splash->Form_Load();
        delete splash.data();
        if (main)
            main->RecordChanged(true);
    };
    return {desktop->config + QStringLiteral("/mimeapps.list"), run, desktop};
}

std::vector<WriteKind> writeKinds()
{
    const std::vector<Program> programs = programfiles::programs();
    shell::ProgramShell (*const tables[])() = {programs::tarvossShell, programs::quellinShell, programs::morvaneShell};
    std::vector<WriteKind> kinds;
    for (const Program& p : programs)
        kinds.push_back({std::string(p.title) + " Save As", [p](const QString& f) { return saveAs(p, f); }});
    for (const Program& p : programs)
        kinds.push_back({std::string(p.title) + " Print Report", [p](const QString& f) { return printReport(p, f); }});
    kinds.push_back({"Tarvoss Create && Open of a study database", createStudyDatabase});
    for (const Program& p : programs)
        kinds.push_back({std::string(p.title) + " closing (settings store)",
                         [p](const QString&) { return closeMainWindow(p); }});
    for (size_t i = 0; i < programs.size(); ++i)
        kinds.push_back({std::string(programs[i].title) + " start (file-type keys)",
                         [p = programs[i], table = tables[i]](const QString&) { return startProgram(p, table); }});
    return kinds;
}

// ---- What lies beside the target ------------------------------------------

enum class Holder {
    None,           // a file no one has open
    Writer,         // a file another program holds open, half written
    Database,       // a SQLite database in an open write transaction
};

struct LookAlike {
    const char* suffix;   // after ".<target's name>"
    Holder holder;
};

struct Layout {
    const char* name;
    std::vector<LookAlike> files;
};

// The database's name is that of the first copy, so it has a layout of its own.
const Layout kLayouts[] = {
    {"copies and an open file",
     {{".backup", Holder::None},
      {".backup.old", Holder::None},
      {".2024v1", Holder::None},
      {".backup-journal", Holder::None},
      {".Qx7Rb2", Holder::Writer}}},
    {"a database in a write transaction", {{".backup", Holder::Database}}},
};

// Reads the process's output until it holds `mark` (or the process ends or
// twenty seconds pass); whether it came.
bool waitForOutput(QProcess& process, const QByteArray& mark, QByteArray& out)
{
    QElapsedTimer clock;
    clock.start();
    while (!out.contains(mark) && clock.elapsed() < 20000) {
        process.waitForReadyRead(1000);
        out += process.readAllStandardOutput();
        if (process.state() != QProcess::Running) {
            out += process.readAllStandardOutput();
            break;
        }
    }
    return out.contains(mark);
}

// The files of a layout beside a target, with the programs that hold them.
// `timeout` ends those programs however the test goes.
class Neighbours {
public:
    Neighbours(const Layout& layout, const QString& target)
    {
        const QFileInfo info(target);
        // The folder may not be there yet: the settings store of a program
        // that has stored nothing.
        EXPECT_TRUE(QDir().mkpath(info.absolutePath()));
        const QString lead = info.absolutePath() + QStringLiteral("/.") + info.fileName();
        for (const LookAlike& file : layout.files) {
            const QString path = lead + QLatin1String(file.suffix);
            files_.push_back({path, file.holder});
            switch (file.holder) {
            case Holder::None:
                EXPECT_TRUE(testkit::writeFileBytes(path, "another program's " + QFile::encodeName(path) + '\n'));
                break;
            case Holder::Writer: startWriter(path); break;
            case Holder::Database: startDatabase(path); break;
            }
        }
        for (const File& f : files_) {
            bytes_[f.path] = testkit::fileBytes(f.path);
            if (f.holder == Holder::Database)
                bytes_[f.path + QStringLiteral("-journal")] = testkit::fileBytes(f.path + QStringLiteral("-journal"));
        }
    }
    ~Neighbours()
    {
        for (QProcess* p : {&writer_, &database_})
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(10000);
            }
        for (auto it = bytes_.cbegin(); it != bytes_.cend(); ++it)
            QFile::remove(it->first);
    }
    Neighbours(const Neighbours&) = delete;
    Neighbours& operator=(const Neighbours&) = delete;

    // Every file is there with the bytes it had; then the holders finish:
    // the half-written file ends whole and the database's transaction
    // commits into a database that reads back whole.
    void expectKept()
    {
        for (const auto& [path, bytes] : bytes_) {
            const bool there = QFileInfo::exists(path);
            EXPECT_TRUE(testkit::fileBytes(path) == bytes)
                << QFileInfo(path).fileName().toStdString() << (there ? " was changed" : " was removed");
        }
        for (const File& f : files_) {
            if (f.holder == Holder::Writer)
                finishWriter(f.path);
            else if (f.holder == Holder::Database)
                commitDatabase(f.path);
        }
    }

private:
    struct File {
        QString path;
        Holder holder;
    };

    static inline const QByteArray kFirstHalf = "first half of another program's file, ";
    static inline const QByteArray kSecondHalf = "second half\n";

    // A shell that writes the first half, holds the file open until told,
    // then writes the second half and closes it.
    void startWriter(const QString& path)
    {
        writer_.start(QStringLiteral("timeout"),
                      {QStringLiteral("120"), QStringLiteral("sh"), QStringLiteral("-c"),
                       QStringLiteral("exec 3>\"$1\"; printf '%s' \"$2\" >&3; echo ready; read line; "
                                      "printf '%s' \"$3\" >&3; exec 3>&-; echo done"),
                       QStringLiteral("sh"), path, QString::fromLatin1(kFirstHalf), QString::fromLatin1(kSecondHalf)});
        QByteArray out;
        EXPECT_TRUE(waitForOutput(writer_, "ready", out)) << out.toStdString();
    }

    // The sqlite3 shell with a committed row and, in a transaction it keeps
    // open, a second one: the database holds its write lock and its journal
    // lies beside it.
    void startDatabase(const QString& path)
    {
        database_.start(QStringLiteral("timeout"), {QStringLiteral("120"), QStringLiteral("sqlite3"), path});
        database_.write("CREATE TABLE t(x);\nINSERT INTO t VALUES('kept');\n"
                        "BEGIN IMMEDIATE;\nINSERT INTO t VALUES('pending');\nSELECT 'held';\n");
        QByteArray out;
        EXPECT_TRUE(waitForOutput(database_, "held", out)) << out.toStdString();
        EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("-journal"))) << "no journal beside the database";
    }

    // The writer writes the second half and closes the file, which holds both.
    void finishWriter(const QString& path)
    {
        const std::string name = QFileInfo(path).fileName().toStdString();
        writer_.write("\n");
        QByteArray out;
        EXPECT_TRUE(waitForOutput(writer_, "done", out)) << name << ": " << out.toStdString();
        EXPECT_EQ(testkit::fileBytes(path).toStdString(), (kFirstHalf + kSecondHalf).toStdString())
            << name << ", written to its end";
    }

    // The transaction commits without an error, and a new connection finds
    // the database whole with both rows.
    void commitDatabase(const QString& path)
    {
        const std::string name = QFileInfo(path).fileName().toStdString();
        database_.write("COMMIT;\nSELECT 'committed';\n");
        QByteArray out;
        EXPECT_TRUE(waitForOutput(database_, "committed", out)) << name << ": " << out.toStdString();
        database_.closeWriteChannel();
        database_.waitForFinished(10000);
        EXPECT_EQ(database_.readAllStandardError().toStdString(), "") << name << ", its commit";
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(QStringLiteral("sqlite3"),
                    {path, QStringLiteral("PRAGMA integrity_check; SELECT group_concat(x, ',') FROM t;")});
        check.waitForFinished(20000);
        EXPECT_EQ(check.readAll().toStdString(), "ok\nkept,pending\n") << name << ", read back after its commit";
    }

    std::vector<File> files_;
    std::map<QString, QByteArray> bytes_;
    QProcess writer_, database_;
};

} // namespace

TEST(LookAlikeFiles, EveryWriteKeepsTheOtherProgramsFilesBesideItsTarget)
{
    for (const WriteKind& kind : writeKinds()) {
        for (const Layout& layout : kLayouts) {
            SCOPED_TRACE(kind.name + ", beside it " + layout.name);
            QTemporaryDir folder;
            ASSERT_TRUE(folder.isValid());
            const PreparedWrite write = kind.prepare(folder.path());
            const QByteArray before = testkit::fileBytes(write.target);
            Neighbours neighbours(layout, write.target);
            write.run();
            EXPECT_NE(testkit::fileBytes(write.target), before) << write.target.toStdString() << " was not written";
            neighbours.expectKept();
        }
    }
}
