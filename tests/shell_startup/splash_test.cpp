// Start-up through the splash: the main window, the splash over it for
// about a second, and the file types registered once and kept.
#include "XdgSandbox.h"
#include "meandiff/frmMain.h"
#include "outcometable/frmMain.h"
#include "personchange/frmMain.h"
#include "platform/FileTypeKeys.h"
#include "programs/ProgramTables.h"
#include "shell/frmSplash.h"
#include "testkit/FaultInjection.h"
#include "testkit/QtTestKit.h"
#include "testkit/UnreadableFile.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace ft = platform::filetypes;
using shell::frmSplash;

namespace {

// A program's name, its table and a factory for its real main window.
struct ProgramCase {
    const char* name;
    shell::ProgramShell (*table)();
    QWidget* (*makeMain)();
};

// Each lambda casts to QWidget* so all three convert to the same function-pointer type.
const ProgramCase kPrograms[] = {
    {"Tarvoss", programs::tarvossShell, [] { return static_cast<QWidget*>(new tarvoss::frmMain); }},
    {"Quellin", programs::quellinShell, [] { return static_cast<QWidget*>(new quellin::frmMain); }},
    {"Morvane", programs::morvaneShell, [] { return static_cast<QWidget*>(new morvane::frmMain); }},
};

// One start of a program in the sandbox with a plain main window; the
// splash is unloaded at once.
void start(const shell::ProgramShell& program, const XdgSandbox& box)
{
    // `main` owns the plain main window and destroys it when start returns.
    std::unique_ptr<QWidget> main;
    QPointer<frmSplash> splash = new frmSplash(
        program,
        [&] {
            main = std::make_unique<QWidget>();
            return main.get();
        },
        box.programDir);
    splash->Form_Load();
    // Deleting through data() is a no-op if the splash has already deleted itself.
    delete splash.data();
}

// Every file a row's keys live in, with its identity.
QMap<QString, quint64> keyFiles(const shell::ProgramShell& program)
{
    // Paths of mimeapps.list and of each row's class entry and extension package, mapped to their
    // inodes; a missing file shows up as a zero inode, which the tests reject.
    QMap<QString, quint64> out;
    out[ft::mimeAppsListPath()] = XdgSandbox::inode(ft::mimeAppsListPath());
    for (const shell::FileTypeRow& row : program.rows) {
        out[ft::classEntryPath(row.classKey)] = XdgSandbox::inode(ft::classEntryPath(row.classKey));
        out[ft::extensionPackagePath(row.extensionKey)] = XdgSandbox::inode(ft::extensionPackagePath(row.extensionKey));
    }
    return out;
}

} // namespace

TEST(Splash, EachProgramShowsItsSplashOverItsMainWindowForAboutASecond)
{
    for (const ProgramCase& pc : kPrograms) {
        SCOPED_TRACE(pc.name);
        XdgSandbox box;
        const shell::ProgramShell program = pc.table();
        std::unique_ptr<QWidget> main;
        // Starts true so the factory must actively record false; if the splash were already
        // visible when the main window was made, the check would fail.
        bool splashShownWhenMainLoaded = true;
        QPointer<frmSplash> splash;
        splash = new frmSplash(
            program,
            [&] {
                // The factory runs while the splash is still hidden; the splash appears only after
                // the main window exists.
                splashShownWhenMainLoaded = splash->isVisible();
                main.reset(pc.makeMain());
                return main.get();
            },
            box.programDir);
        // Timed from Form_Load so the self-unload can be shown to take at least 1000 ms.
        QElapsedTimer clock;
        clock.start();
        splash->Form_Load();

        ASSERT_TRUE(main);
        EXPECT_FALSE(splashShownWhenMainLoaded);
        EXPECT_TRUE(main->isVisible());
        ASSERT_TRUE(splash);
        EXPECT_TRUE(splash->isVisible());
        EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(splash->mainWindow(), main.get());
        auto* timer = splash->findChild<QTimer*>(QStringLiteral("Timer1"));
        ASSERT_TRUE(timer);
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), 1000);

        // The texts of the window.
        const QString version = program.splash.versionLabelName;
        EXPECT_EQ(testkit::text(splash, QStringLiteral("lblProductName")), QString::fromLatin1(pc.name));
        if (QString::fromLatin1(pc.name) == QLatin1String("Tarvoss")) {
            EXPECT_EQ(version, QStringLiteral("Label3"));
            EXPECT_EQ(testkit::text(splash, version), QStringLiteral("Version 5.0"));
            EXPECT_EQ(testkit::text(splash, QStringLiteral("Label1")), QStringLiteral("Varnholt"));
        } else {
            EXPECT_EQ(version, QStringLiteral("lblVersion"));
            EXPECT_EQ(testkit::text(splash, version),
                      QString::fromLatin1(pc.name) == QLatin1String("Quellin") ? QStringLiteral("Version: 4.1")
                                                                               : QStringLiteral("Version: 5.0"));
            EXPECT_EQ(splash->findChild<QLabel*>(QStringLiteral("Label1")), nullptr);
        }
        for (const char* name : {"lblCompanyName", "lblCopyright", "lblMotto"})
            EXPECT_FALSE(testkit::text(splash, QString::fromLatin1(name)).isEmpty()) << name;
        auto* product = testkit::find<QLabel>(splash, QStringLiteral("lblProductName"));
        ASSERT_TRUE(product);
        EXPECT_EQ(product->font().family(), QStringLiteral("Monotype Corsiva"));
        auto* logo = testkit::find<QLabel>(splash, QStringLiteral("picLogo"));
        ASSERT_TRUE(logo);
        EXPECT_FALSE(logo->pixmap().isNull());
        EXPECT_TRUE(testkit::find<QWidget>(splash, QStringLiteral("fraMainFrame"))->isAncestorOf(product));

        // It unloads itself after a second; the main window stays.
        EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }, 10000));
        EXPECT_GE(clock.elapsed(), 1000);
        EXPECT_TRUE(main->isVisible());
    }
}

TEST(Splash, FirstStartRegistersEveryRowAndTheNextRewritesNothing)
{
    for (const ProgramCase& pc : kPrograms) {
        SCOPED_TRACE(pc.name);
        XdgSandbox box;
        const shell::ProgramShell program = pc.table();
        start(program, box);

        for (const shell::FileTypeRow& row : program.rows) {
            SCOPED_TRACE(row.extension.toStdString());
            // The command each row must name: the program's folder plus the row's own programFile.
            const QString prog = box.programDir + QLatin1Char('/') + row.programFile;
            const QString type = ft::mimeTypeForExtension(row.extensionKey);
            const QString entry = XdgSandbox::read(ft::classEntryPath(row.classKey));
            EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n"))) << entry.toStdString();
            EXPECT_TRUE(entry.contains(QStringLiteral("\nName=") + row.classDescription + QLatin1Char('\n')));
            EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=") + prog + QStringLiteral(" %f\n")));
            EXPECT_TRUE(entry.contains(QStringLiteral("\nIcon=") + box.programDir + QLatin1Char('/') + row.iconFile +
                                       QLatin1Char('\n')));
            // The MimeType line lists the type followed by a semicolon.
            EXPECT_TRUE(entry.contains(QStringLiteral("\nMimeType=") + type + QStringLiteral(";\n")));
            EXPECT_EQ(ft::extensionClass(row.extensionKey), row.classKey);
            // What the desktop's own tool says agrees with what the program asks.
            EXPECT_EQ(XdgSandbox::xdgMimeDefault(type), row.classKey + QStringLiteral(".desktop"));
            // A probe built with an empty factory and never loaded, used only to ask which program
            // the extension opens.
            frmSplash probe(program, {}, box.programDir);
            EXPECT_EQ(probe.GetAssociatedProgram(row.extension), prog);
            // Asking with the lower-case extension gives the same program.
            EXPECT_EQ(probe.GetAssociatedProgram(row.extension.toLower()), prog);
        }
        // Only a table with two rows has the MET row, whose type is found from a file name with an
        // upper-case extension.
        if (program.rows.size() == 2) {
            EXPECT_EQ(ft::mimeTypeForFileName(QStringLiteral("studies.MET")), QStringLiteral("application/x-met"));
        }

        const auto before = keyFiles(program);
        // A zero inode would mean a file was never written, and the comparison after the second
        // start would then prove nothing.
        for (quint64 id : before)
            EXPECT_NE(id, 0u);
        start(program, box);
        EXPECT_EQ(keyFiles(program), before);
        // The splash's temporary files are removed once it has written the keys.
        EXPECT_TRUE(QDir(box.tempDir).isEmpty()) << "temporary files left behind";
    }
}

TEST(Splash, BrokenOrForeignAssociationsAreRewrittenRowByRow)
{
    const shell::ProgramShell program = programs::tarvossShell();
    struct Breakage {
        const char* what;
        void (*apply)(const XdgSandbox&);
    };
    // Each breakage damages only the TVQ row; the MET row stays as the first start left it.
    const Breakage cases[] = {
        {"command names a missing program",
         [](const XdgSandbox& b) { ft::setClassOpenCommand(QStringLiteral("Tarvoss"), b.dir.filePath("gone/Tarvoss5")); }},
        {"another program is the default",
         [](const XdgSandbox& b) {
             XdgSandbox::write(b.dataHome + QStringLiteral("/applications/Other.desktop"),
                               QStringLiteral("[Desktop Entry]\nType=Application\nName=Other\nExec=sh %f\n"));
             ft::setExtensionClass(QStringLiteral("tvq"), QStringLiteral("Other"));
         }},
        {"program name differs in letter case only",
         [](const XdgSandbox& b) {
             // A real program whose name differs from Tarvoss5 only in letter case is still
             // treated as another program.
             XdgSandbox::makeProgram(b.dir.filePath("other/tarvoss5"));
             ft::setClassOpenCommand(QStringLiteral("Tarvoss"), b.dir.filePath("other/tarvoss5"));
         }},
        {"extension key deleted",
         [](const XdgSandbox&) {
             ft::deleteExtension(QStringLiteral("TVQ"));
             // The change is announced so that later lookups see the deleted key.
             ft::notifyAssociationsChanged();
         }},
        {"class entry deleted",
         [](const XdgSandbox&) { QFile::remove(ft::classEntryPath(QStringLiteral("Tarvoss"))); }},
    };
    for (const Breakage& c : cases) {
        SCOPED_TRACE(c.what);
        XdgSandbox box;
        start(program, box);
        c.apply(box);
        const QString prog = box.programDir + QStringLiteral("/Tarvoss5");
        frmSplash probe(program, {}, box.programDir);
        // ASSERT makes sure the breakage took effect before the second start repairs it.
        ASSERT_NE(probe.GetAssociatedProgram(QStringLiteral("TVQ")), prog);
        // The MET files' inodes are kept so the repair can be shown not to have rewritten that
        // row.
        const quint64 metEntry = XdgSandbox::inode(ft::classEntryPath(QStringLiteral("MetaAnalysis")));
        const quint64 metPackage = XdgSandbox::inode(ft::extensionPackagePath(QStringLiteral("MET")));

        start(program, box);
        EXPECT_EQ(probe.GetAssociatedProgram(QStringLiteral("TVQ")), prog);
        EXPECT_EQ(ft::classOpenCommand(QStringLiteral("Tarvoss")), prog + QStringLiteral(" %f"));
        EXPECT_EQ(ft::extensionClass(QStringLiteral("TVQ")), QStringLiteral("Tarvoss"));
        EXPECT_EQ(XdgSandbox::xdgMimeDefault(QStringLiteral("application/x-tvq")), QStringLiteral("Tarvoss.desktop"));
        // The other row was sound and is left alone.
        EXPECT_EQ(XdgSandbox::inode(ft::classEntryPath(QStringLiteral("MetaAnalysis"))), metEntry);
        EXPECT_EQ(XdgSandbox::inode(ft::extensionPackagePath(QStringLiteral("MET"))), metPackage);
    }
}

TEST(Splash, FailuresToWriteOrToMakeATemporaryFileNeverStopStartUp)
{
    XdgSandbox box;
    // The blocker is a plain file, so XDG folders below it can never be created; TMPDIR names a
    // folder that does not exist either.
    const QString blocker = box.dir.filePath(QStringLiteral("blocker"));
    XdgSandbox::write(blocker, QStringLiteral("x"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocker + QStringLiteral("/config")));
    qputenv("TMPDIR", QFile::encodeName(box.dir.filePath(QStringLiteral("no-such-folder"))));

    std::unique_ptr<QWidget> main;
    QPointer<frmSplash> splash = new frmSplash(
        programs::tarvossShell(),
        [&] {
            main = std::make_unique<QWidget>();
            return main.get();
        },
        box.programDir);
    // With no readable keys the lookup gives an empty string, not an error.
    EXPECT_EQ(splash->GetAssociatedProgram(QStringLiteral("TVQ")), QString());
    splash->Form_Load();
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }, 10000));
    // The failed writes left the blocker file's contents unchanged.
    EXPECT_EQ(XdgSandbox::read(blocker), QStringLiteral("x"));
}

// The user's own defaults in mimeapps.list, which the splash reads to add
// its line: a list it cannot read, or not to its end, is left byte for byte.
TEST(Splash, AListOfDefaultsThatCannotBeReadWholeIsLeftAsItWas)
{
    // Sections and lines the splash must not drop when it cannot read the list to its end.
    const QByteArray defaults = "[Default Applications]\nx-scheme-handler/http=browser.desktop;\n"
                                "application/pdf=viewer.desktop;\nimage/png=images.desktop;\n\n"
                                "[Added Associations]\ntext/plain=editor.desktop;\n";
    // Two ways to be unreadable: reads fail, or the file can be written but not read.
    for (const auto how : {testkit::Unreadable::ReadFails, testkit::Unreadable::WriteOnly}) {
        SCOPED_TRACE(testkit::unreadableText(how));
        XdgSandbox box;
        const QString list = ft::mimeAppsListPath();
        ASSERT_TRUE(testkit::writeFileBytes(list, defaults));
        testkit::whileUnreadable(list, how, [&] { start(programs::tarvossShell(), box); });
        EXPECT_EQ(testkit::fileBytes(list), defaults);
        // Only mimeapps.list is in configHome afterwards, so no temporary or backup file was left
        // there.
        EXPECT_EQ(testkit::namesInFolder(box.configHome), QStringList{QStringLiteral("mimeapps.list")});
        // The class entries, which could be read, were written.
        EXPECT_EQ(ft::classOpenCommand(QStringLiteral("Tarvoss")), box.programDir + QStringLiteral("/Tarvoss5 %f"));
    }
}

// The desktop's cache tools rebuild their caches only from files that were
// all written: on a full disk they are not run, and the next start, whose
// writes succeed, runs each once.
TEST(Splash, CacheToolsRunOnlyAfterTheWritesTheyFollow)
{
    XdgSandbox box;
    const QString log = box.dir.filePath(QStringLiteral("tools.log"));
    ASSERT_TRUE(box.standInCacheTools(box.dir.filePath(QStringLiteral("tools")),
                                      QStringLiteral("echo %1 >> '") + log + QStringLiteral("'\n")));
    const auto lines = [&] { return XdgSandbox::read(log).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(); };
    {
        testkit::FaultPlan plan;
        plan.under = box.dataHome.toStdString();
        // The first write under dataHome fails and, being sticky, so do all later ones there, as
        // on a full disk.
        plan.failAt = 1;
        plan.sticky = true;
        testkit::FaultInjection full(plan);
        start(programs::quellinShell(), box);
        // fired() confirms a write really did fail during this start.
        EXPECT_TRUE(full.fired());
    }
    start(programs::quellinShell(), box);
    // The second start's writes succeed; two lines mean the two tools each ran once, and the extra
    // 300 ms wait catches a late third run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return lines() >= 2; }, 10000));
    QTest::qWait(300);
    EXPECT_EQ(lines(), 2) << XdgSandbox::read(log).toStdString();
}

TEST(Splash, TemporaryFolderWithADotInItsPath)
{
    XdgSandbox box;
    // Dots both in the parent folder and in the temporary folder's own name.
    const QString dotted = box.dir.filePath(QStringLiteral("tmp.d/more.dots"));
    QDir().mkpath(dotted);
    qputenv("TMPDIR", QFile::encodeName(dotted));
    start(programs::quellinShell(), box);
    frmSplash probe(programs::quellinShell(), {}, box.programDir);
    EXPECT_EQ(probe.GetAssociatedProgram(QStringLiteral("QLN")), box.programDir + QStringLiteral("/Quellin5"));
    // The temporary files made in the dotted folder were removed.
    EXPECT_TRUE(QDir(dotted).isEmpty());
}

TEST(Splash, StripPath)
{
    // StripPath keeps what follows the last slash: an empty input or a trailing slash gives "", a
    // bare name comes back whole and blanks in folders do not matter.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"/opt/tarvoss/Tarvoss5", "Tarvoss5"},
        {"Tarvoss5", "Tarvoss5"},
        {"/opt/tarvoss/", ""},
        {"/opt/with blank/x.y", "x.y"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(frmSplash::StripPath(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}
