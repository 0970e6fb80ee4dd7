// Every window of the three programs looked at as a person would, in the
// application font: in each tab, after each option and check box a person can
// click, no caption is cut off, no control sticks out of its frame or page,
// and no caption runs under another control.
#include "TopWindows.h"
#include "calculators/frmChiSq.h"
#include "calculators/frmConf.h"
#include "calculators/frmCounterNull.h"
#include "calculators/frmCriticalTable.h"
#include "calculators/frmDiffBetGs.h"
#include "calculators/frmDiffBetRsDependent.h"
#include "calculators/frmDiffBetweenRs.h"
#include "calculators/frmDtoOR.h"
#include "calculators/frmESInteract.h"
#include "calculators/frmHierarchicalR.h"
#include "calculators/frmMultipleR.h"
#include "calculators/frmORtoD.h"
#include "calculators/frmSDEstimate.h"
#include "calculators/frmSignificance.h"
#include "calculators/frmWithinES.h"
#include "calculators/frmZDifferences.h"
#include "meandiff/frmMain.h"
#include "metadb/frmAccess.h"
#include "metadb/frmExcel.h"
#include "metadb/frmExport.h"
#include "metadb/frmMetData.h"
#include "metadb/frmProgress.h"
#include "metastats/frmFailSafe.h"
#include "metastats/frmHeterogeneity.h"
#include "outcometable/frmChiTable.h"
#include "outcometable/frmMain.h"
#include "outcometable/frmORToD.h"
#include "personchange/frmMain.h"
#include "platform/AppInfo.h"
#include "platform/DesignFont.h"
#include "platform/Screen.h"
#include "programs/ProgramTables.h"
#include "shell/TestAccess.h"
#include "shell/frmAbout.h"
#include "shell/frmOptions.h"
#include "shell/frmPrint.h"
#include "shell/Resize.h"
#include "shell/ScreenFit.h"
#include "shell/frmSCalc.h"
#include "testkit/LayoutCheck.h"
#include "testkit/QtTestKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QImage>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

// What else is looked at in each state of a window.
using AlsoLook = std::function<void(QSet<QString>& faults)>;

// Faults of the window as it is.
void lookAt(QWidget* w, QSet<QString>& faults, const AlsoLook& also = {})
{
    testkit::settle();
    for (const QString& f : testkit::layoutFaults(w))
        faults.insert(f);
    if (also)
        also(faults);
}

// The window as it is and in every tab of its tab controls.
void lookInEveryTab(QWidget* w, QSet<QString>& faults, const AlsoLook& also = {})
{
    lookAt(w, faults, also);
    const auto tabs = w->findChildren<QTabWidget*>();
    for (QTabWidget* t : tabs) {
        const int was = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            t->setCurrentIndex(i);
            lookAt(w, faults, also);
        }
        t->setCurrentIndex(was);
    }
}

QWidget* client(QWidget* w)
{
    if (auto* mw = qobject_cast<QMainWindow*>(w); mw && mw->centralWidget())
        return mw->centralWidget();
    return w;
}

// A window whose controls follow its size, looked at as a person drags it
// smaller and larger (and as a small screen scales it), then back at its
// designed size.
void lookAtOtherSizes(QWidget* w, QSet<QString>& faults)
{
    if (shell::Resize::FindFormEntry(w->objectName()) < 0)
        return;   // a window of fixed layout
    const QSize designed = client(w)->size();
    const QSize chrome = w->size() - designed;
    for (const double f : {0.8, 0.95, 1.3}) {
        w->resize(QSize(qRound(designed.width() * f), qRound(designed.height() * f)) + chrome);
        QSet<QString> scaled;
        lookInEveryTab(w, scaled);
        for (const QString& fault : scaled)
            faults.insert(QStringLiteral("at %1 %: ").arg(qRound(f * 100)) + fault);
    }
    w->resize(designed + chrome);
    testkit::settle();
}

// Short screens, less a 40 px panel: 1366 x 768 at 125 %, and the screens
// of 1366 x 768 and 1024 x 768 at the scale the test runs at, when it runs
// scaled. The windows taller or wider than such a screen open scaled down
// to it, as a whole, by one factor in both directions.
QList<QRect> shortScreens()
{
    QList<QRect> screens{QRect(0, 0, 1093, 582)};
    const double scale =
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1;
    if (scale > 1 && scale < 2)
        for (const int width : {1366, 1024})
            screens << QRect(0, 0, static_cast<int>(width / scale), static_cast<int>((768 - 40) / scale));
    return screens;
}

// The whole percent of its designed width the window is laid out at.
int layoutPercent(QWidget* w)
{
    const QString name =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    for (const shell::Resize::LayoutRecord& r : shell::Resize::FormRecords())
        if (r.Name == name)
            return shell::Resize::LayoutPercent(shell::Resize::ClientArea(w)->width() * shell::Resize::TwipsPerPixel,
                                                r.ScaleWidth);
    return 100;
}

// The window as it opens on each short screen, in every tab: whole, and
// scaled as a whole from its design.
void lookOnShortScreens(QWidget* w, const testkit::DesignLook& design, QSet<QString>& faults)
{
    const QSize before = w->size();
    for (const QRect& screen : shortScreens()) {
        platform::setScreenAreaHandler([screen](const QWidget*) { return screen; });
        shell::fitToScreen(w);
        QSet<QString> seen;
        const int percent = layoutPercent(w);
        lookInEveryTab(w, seen, [w, &design, percent](QSet<QString>& f) {
            for (const QString& fault : testkit::scaledFaults(w, design, percent))
                f.insert(fault);
        });
        for (const QString& fault : seen)
            faults.insert(QStringLiteral("on a short screen %1x%2 (%3x%4): ")
                              .arg(screen.width())
                              .arg(screen.height())
                              .arg(w->width())
                              .arg(w->height()) +
                          fault);
        platform::setScreenAreaHandler({});
        // Back at the size it had.
        w->resize(before);
        shell::Resize::ResizeFormControls(w);
        testkit::settle();
    }
}

// The window in its present state, then in each tab, at other sizes when it
// follows its size, then after a click on each option and check box (a check
// box is clicked back afterwards), and at last on short screens.
QStringList explore(QWidget* w)
{
    QSet<QString> faults;
    w->show();
    // Lists and grids lay out their rows and scroll bars a moment later.
    testkit::settle(20);
    testkit::DesignLook design;
    const AlsoLook record = [w, &design](QSet<QString>&) { testkit::recordDesignLook(w, design); };
    lookInEveryTab(w, faults, record);
    lookAtOtherSizes(w, faults);
    lookInEveryTab(w, faults, record);   // back at the design
    testkit::MsgBoxScript msgs;
    testkit::FileDialogScript dialogs;
    // A window that an option opens modal is closed again at once.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [w] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != w)
            modal->close();
    });
    closer.start(20);
    const auto buttons = w->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons) {
        if (!(qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b)) || !b->isEnabled())
            continue;
        // Bring the button's tab forward.
        for (QWidget* p = b; p && p != w; p = p->parentWidget())
            if (auto* t = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                if (t->indexOf(p) >= 0)
                    t->setCurrentWidget(p);
        if (!b->isVisibleTo(w))
            continue;
        b->click();
        lookAt(w, faults);
        if (qobject_cast<QCheckBox*>(b)) {
            b->click();
            lookAt(w, faults);
        }
    }
    lookOnShortScreens(w, design, faults);
    QStringList sorted(faults.begin(), faults.end());
    sorted.sort();
    return sorted;
}

void expectWhole(const TopWindow& s)
{
    SCOPED_TRACE(s.name);
    testkit::MsgBoxScript msgs;
    shell::Resize::ForgetRecords();
    QPointer<QWidget> w(s.make());
    ASSERT_NE(w, nullptr);
    const QStringList faults = explore(w);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n  "
                                  << faults.join(QStringLiteral("\n  ")).toStdString();
    testkit::MsgBoxScript closing({platform::MsgResult::No});
    if (w)
        w->close();
    testkit::settle();
    delete w.data();   // a window that does not delete itself on closing
}

// Studies written into a study database with plain SQL: name, d, g, N, SD.
struct StudyRow {
    const char* name;
    const char* d;
    const char* g;
    const char* n;
};

bool addStudies(const QString& file, std::initializer_list<StudyRow> rows)
{
    const QString connection = QUuid::createUuid().toString();
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        ok = db.open();
        for (const StudyRow& r : rows) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("INSERT INTO data (\"Study Name\", \"Year of Study\", \"Include\", "
                                     "\"Measure Used\", \"Cohen's D\", \"Hedges' G\", \"Total N\", \"N 1\", "
                                     "\"N 2\", \"Used SD\") VALUES (?, '2000', 1, 'BDI', ?, ?, ?, 10, 10, 1)"));
            for (const char* v : {r.name, r.d, r.g, r.n})
                q.addBindValue(v ? QVariant(QString::fromLatin1(v)) : QVariant());
            ok = q.exec() && ok;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

// The window that a click opens modal, looked at while it is up, then
// closed; the name of the window that came up.
QString checkModalOf(QWidget* owner, const char* button, QStringList& faults)
{
    QString name;
    int tries = 0;
    std::function<void()> look = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && modal != owner) {
            name = modal->objectName();
            QSet<QString> seen;
            lookAt(modal, seen);
            faults += QStringList(seen.begin(), seen.end());
            modal->close();
            return;
        }
        if (++tries < 300)
            QTimer::singleShot(10, look);
    };
    QTimer::singleShot(10, look);
    testkit::find<QPushButton>(owner, QString::fromLatin1(button))->click();
    return name;
}

class Layout : public ::testing::Test {
protected:
    void SetUp() override { platform::setAppInfo({QStringLiteral("Tarvoss"), QStringLiteral("Tarvoss5"), 5, 0, 0}); }
};

} // namespace

TEST_F(Layout, TheTestsRunInTheApplicationFont)
{
    EXPECT_EQ(QApplication::font().family(), platform::designFontFamily());
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), platform::designFontFamily());
    EXPECT_EQ(QFontInfo(QApplication::font()).pixelSize(), 11);
    // The runs on a scaled screen are scaled.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        EXPECT_DOUBLE_EQ(qApp->devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }
}

TEST_F(Layout, MainWindowsAreWholeInEveryTabAndOption)
{
    expectWhole(window<tarvoss::frmMain>("Tarvoss"));
    platform::setAppInfo({QStringLiteral("Quellin"), QStringLiteral("Quellin5"), 5, 0, 0});
    expectWhole(window<quellin::frmMain>("Quellin"));
    platform::setAppInfo({QStringLiteral("Morvane"), QStringLiteral("Morvane5"), 5, 0, 0});
    expectWhole(window<morvane::frmMain>("Morvane"));
}

TEST_F(Layout, CalculatorWindowsAreWholeInEveryOption)
{
    for (const TopWindow& s : calculatorWindows())
        expectWhole(s);
}

// The critical-value tables filled from their lookup database: every
// column shows in the list, on every screen they are fitted to.
TEST_F(Layout, CriticalTablesAreWholeWithTheirRows)
{
    auto loaded = [](const TopWindow& made) {
        return TopWindow{made.name, [made] {
                             auto* t = static_cast<calculators::CriticalTableWindow*>(made.make());
                             t->Form_Load();
                             return static_cast<QWidget*>(t);
                         }};
    };
    for (const TopWindow& t :
         {window<calculators::frmTdata>("frmTdata"), window<calculators::frmCITable>("frmCITable"),
          window<calculators::frmChiTable>("frmChiTable"), window<quellin::frmChiTable>("Quellin frmChiTable")})
        expectWhole(loaded(t));
}

TEST_F(Layout, ShellWindowsAreWhole)
{
    const shell::ProgramShellRegistration tarvoss(programs::tarvossShell());
    expectWhole(window<shell::frmAbout>("frmAbout"));
    expectWhole(window<shell::frmPrint>("frmPrint"));
    expectWhole(window<shell::frmSCalc>("frmSCalc"));
    // The calculator's display holding its widest result.
    expectWhole({"frmSCalc with its widest result", [] {
                     auto* w = new shell::frmSCalc;
                     for (const QChar ch : QStringLiteral("0-8.88888888888888=/1000000000000000="))
                         w->txtDisplay_KeyPress(ch);
                     return static_cast<QWidget*>(w);
                 }});
    for (const auto& program : {programs::tarvossShell(), programs::quellinShell(), programs::morvaneShell()})
        expectWhole({"frmOptions", [&] { return static_cast<QWidget*>(new shell::frmOptions(program.options)); }});
}

TEST_F(Layout, DatabaseWindowsAreWholeWithADatabaseOpen)
{
    QTemporaryDir dir;
    testkit::MsgBoxScript msgs;
    metadb::frmMetData* w = metadb::showMetData();
    testkit::settle();
    {
        testkit::FileDialogScript dialogs({dir.filePath(QStringLiteral("layout.met"))});
        testkit::find<QPushButton>(w, QStringLiteral("cmdNewDB"))->click();
    }
    testkit::settle();
    QStringList faults = explore(w);
    // The print panel takes the report's place.
    testkit::find<QPushButton>(w, QStringLiteral("cmdPrintDG"))->click();
    ASSERT_FALSE(testkit::find<QWidget>(w, QStringLiteral("picPrint"))->isHidden());
    faults += explore(w);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n  "
                                  << faults.join(QStringLiteral("\n  ")).toStdString();
    expectWhole({"frmProgress", [w] { return static_cast<QWidget*>(new metadb::frmProgress(w)); }});
    expectWhole({"frmExport", [w] { return static_cast<QWidget*>(new metadb::frmExport(w)); }});
    expectWhole({"frmExcel", [w] { return static_cast<QWidget*>(new metadb::frmExcel(w)); }});
    expectWhole({"frmAccess", [w] { return static_cast<QWidget*>(new metadb::frmAccess(w)); }});
    expectWhole({"frmFailSafe", [w] {
                     auto* f = new metastats::frmFailSafe(w);
                     f->Form_Load();
                     return static_cast<QWidget*>(f);
                 }});
    // A small Q, and a Q of seven whole digits.
    for (const double q : {9.4877, 1234567.1234}) {
        metastats::RosenthalResults r;
        r.RosenthalN = 5;
        r.RosenthalFormula = q;
        r.RosenthalP2 = 0.05;
        expectWhole({"frmHeterogeneity", [w, r] {
                         auto* h = new metastats::frmHeterogeneity(w, r);
                         h->Form_Load();
                         return static_cast<QWidget*>(h);
                     }});
    }
    w->close();
    testkit::settle();
}

// The result windows as a run over a study database leaves them: the study
// database window analyses its studies, then opens the fail-safe and the
// heterogeneity windows with what the run found, for a database whose
// studies give a Q statistic and for one whose studies give none.
TEST_F(Layout, ResultWindowsAreWholeAfterARunOverAStudyDatabase)
{
    QTemporaryDir dir;
    testkit::MsgBoxScript msgs;
    shell::Resize::ForgetRecords();
    metadb::frmMetData* w = metadb::showMetData();
    testkit::settle();
    const struct {
        const char* file;
        std::initializer_list<StudyRow> studies;
    } databases[] = {
        {"none.met", {{"Able, 2001", nullptr, nullptr, "42"}, {"Baker, 2003", nullptr, nullptr, "58"}}},
        {"three.met",
         {{"Able, 2001", "0.41234", "0.40112", "42"},
          {"Baker, 2003", "0.7321", "0.7166", "58"},
          {"Carter, 2005", "0.12345", "0.12001", "75"}}},
    };
    for (const auto& db : databases) {
        SCOPED_TRACE(db.file);
        const QString file = dir.filePath(QString::fromLatin1(db.file));
        {
            testkit::FileDialogScript dialogs({file});
            testkit::find<QPushButton>(w, QStringLiteral("cmdNewDB"))->click();
        }
        testkit::settle();
        ASSERT_TRUE(addStudies(file, db.studies));
        {
            testkit::FileDialogScript dialogs({file});
            testkit::find<QPushButton>(w, QStringLiteral("cmdOpenDB"))->click();
        }
        testkit::settle();
        testkit::find<QPushButton>(w, QStringLiteral("cmdSummary"))->click();
        testkit::settle();
        ASSERT_FALSE(testkit::find<QWidget>(w, QStringLiteral("picMeta"))->isHidden());
        QStringList faults;
        EXPECT_EQ(checkModalOf(w, "cmdFailSafe", faults), QStringLiteral("frmFailSafe"));
        EXPECT_EQ(checkModalOf(w, "cmdHeterogeneity", faults), QStringLiteral("frmHeterogeneity"));
        faults.sort();
        EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n  "
                                      << faults.join(QStringLiteral("\n  ")).toStdString();
    }
    w->close();
    testkit::settle();
}

namespace {

// Whether a pixel shows ink of the colour: its own channel stands out from
// both others by more than a quarter of the full range.
enum class Hue { Red, Blue };
bool ink(QRgb p, Hue hue)
{
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    return hue == Hue::Red ? r - qMax(g, b) > 64 : b - qMax(r, g) > 64;
}

// The first or last row (device pixels, from the picture's top) holding ink
// of the colour within a rectangle of the picture; -1 when there is none.
int inkRow(const QImage& img, const QRect& part, Hue hue, bool last)
{
    const QRect r = part & img.rect();
    for (int i = 0; i < r.height(); ++i) {
        const int y = last ? r.bottom() - i : r.top() + i;
        for (int x = r.left(); x <= r.right(); ++x)
            if (ink(img.pixel(x, y), hue))
                return y;
    }
    return -1;
}

// What is wrong between Morvane's red status note and the dark-blue caption
// of the command buttons' frame below it, in a picture of the window: the
// caption's top ink not at least one clear device pixel below the note's
// lowest ink. Empty when nothing is.
QString noteOverCaptionFault(QWidget* window)
{
    testkit::settle();
    QWidget* area = client(window);
    QWidget* note = testkit::find<QWidget>(area, QStringLiteral("txtClinStatus"));
    QWidget* frame = testkit::find<QWidget>(area, QStringLiteral("FraClever"));
    QWidget* button = testkit::find<QWidget>(frame, QStringLiteral("CmdClever"));
    const QPixmap grab = area->grab();
    const QImage img = grab.toImage();
    const double px = grab.devicePixelRatio();
    const auto device = [px](const QRect& r) {
        return QRect(QPoint(qFloor(r.left() * px), qFloor(r.top() * px)),
                     QPoint(qCeil((r.right() + 1) * px) - 1, qCeil((r.bottom() + 1) * px) - 1));
    };
    const int red = inkRow(img, device(note->geometry()), Hue::Red, true);
    // The caption lies between the frame's top and its buttons.
    const int blue = inkRow(img, device(QRect(frame->pos(), QSize(frame->width(), button->y()))), Hue::Blue, false);
    const QString where = QStringLiteral("window %1x%2, note's bottom %3, frame's top %4, lowest red row %5, "
                                         "highest blue row %6")
                              .arg(area->width())
                              .arg(area->height())
                              .arg(note->geometry().bottom() + 1)
                              .arg(frame->y())
                              .arg(red)
                              .arg(blue);
    if (red < 0 || blue < 0)
        return QStringLiteral("no red note or no dark-blue caption (%1)").arg(where);
    if (blue - red - 1 < 1)
        return QStringLiteral("%1 clear device px (%2)").arg(blue - red - 1).arg(where);
    return {};
}

} // namespace

// Morvane's status note, in red on two lines, over the command buttons'
// frame: a clear row between the note's ink and the frame's caption at the
// designed size, at every size the window is dragged to and on the short
// screens it is fitted to.
TEST_F(Layout, MorvaneNoteKeepsClearOfTheFrameCaption)
{
    platform::setAppInfo({QStringLiteral("Morvane"), QStringLiteral("Morvane5"), 5, 0, 0});
    testkit::MsgBoxScript msgs;
    shell::Resize::ForgetRecords();
    std::unique_ptr<QWidget> w(new morvane::frmMain);
    w->show();
    testkit::settle();
    const struct {
        const char* box;
        const char* value;
    } inputs[] = {{"TxtReliabilityAnswer", "0.84"}, {"TxtAnswerSD", "7.5"}, {"TxtClinMean", "30"},
                  {"TxtClinSD", "6"},               {"TxtNormMean", "10"},  {"TxtNormSD", "5"}};
    for (const auto& in : inputs)
        testkit::find<QLineEdit>(w.get(), QString::fromLatin1(in.box))->setText(QString::fromLatin1(in.value));
    testkit::click(testkit::find(w.get(), QStringLiteral("CmdClever")));
    testkit::settle();
    ASSERT_EQ(testkit::find<QPlainTextEdit>(w.get(), QStringLiteral("txtClinStatus"))->toPlainText().count(u'\n'), 1);

    const QSize designed = client(w.get())->size();
    const QSize chrome = w->size() - designed;
    QStringList faults;
    const auto look = [&](const QString& how) {
        if (const QString fault = noteOverCaptionFault(w.get()); !fault.isEmpty())
            faults << how + QStringLiteral(": ") + fault;
    };
    look(QStringLiteral("designed"));
    for (int percent = 70; percent <= 130; ++percent) {
        w->resize(QSize(qRound(designed.width() * percent / 100.0), qRound(designed.height() * percent / 100.0)) +
                  chrome);
        look(QStringLiteral("dragged to %1 %").arg(percent));
    }
    w->resize(designed + chrome);
    shell::Resize::ResizeFormControls(w.get());
    const double scale =
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1;
    for (const int width : {1024, 1366}) {
        const QRect screen(0, 0, static_cast<int>(width / scale), static_cast<int>((768 - 40) / scale));
        platform::setScreenAreaHandler([screen](const QWidget*) { return screen; });
        shell::fitToScreen(w.get());
        look(QStringLiteral("fitted to %1x768").arg(width));
        platform::setScreenAreaHandler({});
        w->resize(designed + chrome);
        shell::Resize::ResizeFormControls(w.get());
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n  "
                                  << faults.join(QStringLiteral("\n  ")).toStdString();
    testkit::MsgBoxScript closing({platform::MsgResult::No});
    w->close();
    testkit::settle();
}
