// One meta-analysis run over a study table of n studies, pressed on the study
// database window's Meta-analyse button (the studies read again from the
// file, the aggregate query, the passes of the statistics steps, the four
// result columns written back, the report, the grid refreshed and painted),
// beside the least any run must do: a bare pass that reads the same columns
// once and writes the four result columns of every row by the run's own
// write, in one transaction. BM_MetaAnalyse/n and BM_BareStudyPass/n time
// them again and again in one program; BM_MetaAnalyseNthPress/n/p and
// BM_BareStudyNthPass/n/p time the p-th press (or pass) of a program that
// has just opened the file, and only mean that when each runs alone in a
// program of its own: bench/run_meta_analysis.sh starts this program once
// per series and prints the table of them, free and on one core, on a
// quiet and on a loaded machine. Every time is on the clock on the wall; the
// CPU column is the CPU time of the whole program (every thread), and the
// counter `faults` the page faults of the timed press.
#include "QuietPlatform.h"
#include "metadb/StudyTable.h"
#include "metadb/frmMetData.h"
#include "platform/AppInfo.h"
#include "platform/Dialogs.h"
#include "platform/PreparedStatement.h"
#include "platform/Recordset.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/resource.h>

namespace {

// A new study database of n included studies at `path`, without its
// placeholder row.
std::shared_ptr<platform::Connection> studyDatabase(const QString& path, int n)
{
    metadb::createStudyDatabase(path);
    auto connection = std::make_shared<platform::Connection>();
    connection->open(path);
    connection->execute(QStringLiteral("DELETE FROM data"));
    QSqlDatabase db = connection->database();
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO data (\"Study Name\", \"Year of Study\", \"Cohen's D\", \"Hedges' G\", "
                             "\"N 1\", \"N 2\", \"Total N\", \"Used SD\", \"Z Statistic\") "
                             "VALUES (?, '2000', ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < n; ++i) {
        const double d = 0.1 + (i % 17) * 0.05;
        q.addBindValue(QStringLiteral("Study %1").arg(i));
        q.addBindValue(d);
        q.addBindValue(d * 0.97);
        // Each group half of the total, so that every study has its own
        // variance of d.
        const int total = 20 + i % 40;
        q.addBindValue(total / 2);
        q.addBindValue(total - total / 2);
        q.addBindValue(total);
        q.addBindValue(1 + (i % 5) * 0.1);
        q.addBindValue(d * 4);
        q.exec();
    }
    db.commit();
    return connection;
}

// The file of n studies made by a program of its own (this one started
// with --make-file), so that what making it leaves in memory is not this
// program's: it opens the file as a program a user starts does.
QString studyFileOfItsOwn(const QTemporaryDir& dir, int n)
{
    const QString path = dir.filePath(QStringLiteral("bench.met"));
    QProcess maker;
    maker.setProcessChannelMode(QProcess::ForwardedChannels);
    maker.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--make-file"), path, QString::number(n)});
    if (!maker.waitForFinished(600000) || maker.exitStatus() != QProcess::NormalExit || maker.exitCode() != 0) {
        std::fprintf(stderr, "the study file of %d studies could not be made\n", n);
        std::exit(1);
    }
    return path;
}

// No series has run in this program yet.
bool programFresh = true;

// The page faults of the program so far (all its threads).
long pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// The study database window with a file of n studies opened through its own
// Open command, its message boxes counted instead of shown.
class MetDataOnFile {
public:
    explicit MetDataOnFile(int n) : n_(n), path_(studyFileOfItsOwn(dir_, n))
    {
        platform::setMsgHandler([this](const platform::MsgRequest&) {
            ++boxes_;
            return platform::MsgResult::OK;
        });
        platform::setFileDialogHandler([this](const platform::FileDialogRequest&) { return path_; });
        window_ = metadb::showMetData();
        window_->resize(1000, 700);
        QApplication::processEvents();
        open();
        button_ = window_->findChild<QPushButton*>(QStringLiteral("cmdSummary"));
    }
    ~MetDataOnFile()
    {
        window_->close();
        QApplication::processEvents();
        platform::setFileDialogHandler({});
        platform::setMsgHandler({});
    }
    MetDataOnFile(const MetDataOnFile&) = delete;
    MetDataOnFile& operator=(const MetDataOnFile&) = delete;

    // The file opened again through the window's Open command.
    void open()
    {
        window_->findChild<QPushButton*>(QStringLiteral("cmdOpenDB"))->click();
        QApplication::processEvents();
    }
    // One press of Meta-analyse and the events that follow it.
    void press()
    {
        button_->click();
        QApplication::processEvents();
    }
    // Every press ran to its end: no message, every study read, the
    // summary panel shown.
    bool complete() const
    {
        return boxes_ == 0 && window_->StudyRecordset() && window_->StudyRecordset()->recordCount() == n_ &&
               !window_->findChild<QWidget*>(QStringLiteral("picMeta"))->isHidden();
    }

private:
    int n_;
    QTemporaryDir dir_;
    QString path_;
    int boxes_ = 0;
    metadb::frmMetData* window_ = nullptr;
    QPushButton* button_ = nullptr;
};

void perStudy(benchmark::State& state, int n)
{
    state.SetComplexityN(n);
    state.counters["us_per_study"] =
        benchmark::Counter(static_cast<double>(n) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}

} // namespace

// What the user waits for after pressing Meta-analyse in the study database
// window: the window, with the file opened through its own Open command, is
// driven by its button. The press commits the grid, shows the busy window,
// takes the run's write transaction, reads the studies (keyed by `Study ID`)
// again from the file, runs the aggregate query and the steps, stores the
// four result columns and commits, shows the report, unloads the busy
// window, refreshes the grid and the record count; the events that follow
// (the grid's and the report's painting) are handled before the clock stops.
// The CPU column counts every thread of the program (the report is made on a
// worker thread).
static void BM_MetaAnalyse(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    programFresh = false;
    MetDataOnFile window(n);
    window.press();   // the first presses are BM_MetaAnalyseNthPress's
    for (auto _ : state)
        window.press();
    if (!window.complete())
        state.SkipWithError("the run did not complete");
    perStudy(state, n);
}
BENCHMARK(BM_MetaAnalyse)
    ->Arg(1000)
    ->Arg(20000)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Complexity();

// The bare pass: in one write transaction, one read of the columns the run
// reads (the grid's columns and the row numbers), a little arithmetic per
// study, and the four result columns written as the run writes them: into
// a scratch table, then one UPDATE. What it reads into is kept from one pass
// to the next, as the window keeps the memory of its runs.
namespace {

struct BareStudy {
    qint64 rowid;
    double d, g, n;
};

// What a bare pass reads into, kept from one pass to the next as a run
// keeps its memory.
struct BareMemory {
    std::vector<BareStudy> rows;
    std::vector<QVariant> values;
};

// One bare pass over the file of n studies open on `db`; the sum of N.
double barePass(QSqlDatabase& db, const QString& select, int n, BareMemory& memory)
{
    QSqlQuery begin(db);
    begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
    QSqlQuery read(db);
    read.setForwardOnly(true);
    read.exec(select);
    const int columns = read.record().count();
    const int d = read.record().indexOf(QStringLiteral("Cohen's D"));
    const int g = read.record().indexOf(QStringLiteral("Hedges' G"));
    const int total = read.record().indexOf(QStringLiteral("Total N"));
    using Study = BareStudy;
    std::vector<Study>& rows = memory.rows;
    rows.clear();
    rows.reserve(static_cast<size_t>(n));
    std::vector<QVariant>& values = memory.values;
    values.clear();
    values.reserve(static_cast<size_t>(n) * static_cast<size_t>(columns));
    double sumN = 0;
    while (read.next()) {
        for (int c = 0; c < columns; ++c)
            values.push_back(read.value(c));
        const QVariant* row = &values[values.size() - static_cast<size_t>(columns)];
        Study s{row[0].toLongLong(), row[d].toDouble(), row[g].toDouble(), row[total].toDouble()};
        sumN += s.n;
        rows.push_back(s);
    }
    read.finish();
    QSqlQuery q(db);
    q.exec(QStringLiteral("CREATE TEMP TABLE scratch (rid INTEGER, v0, v1, v2, v3)"));
    {
        platform::PreparedStatement insert(db, QStringLiteral("INSERT INTO temp.scratch VALUES (?,?,?,?,?)"));
        for (const Study& s : rows) {
            insert.bind(0, s.rowid);
            insert.bind(1, s.d - 0.5);
            insert.bind(2, s.g - 0.5);
            insert.bind(3, s.n / sumN * 100);
            insert.bind(4, s.n / sumN * 100);
            insert.exec();
        }
    }
    q.exec(QStringLiteral("UPDATE data SET \"Z Score Of d\" = s.v0, \"Z Score Of g\" = s.v1, "
                          "\"% Of Weight (d)\" = s.v2, \"% Of Weight (g)\" = s.v3 FROM temp.scratch AS s "
                          "WHERE data.rowid = s.rid"));
    q.exec(QStringLiteral("DROP TABLE temp.scratch"));
    q.exec(QStringLiteral("COMMIT"));
    return sumN;
}

// The query of the bare pass: the grid's columns and the row numbers.
QString bareSelect()
{
    const QString select = metadb::studySql().trimmed();
    return QStringLiteral("SELECT data.rowid, ") + select.mid(7);
}

} // namespace

static void BM_BareStudyPass(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    programFresh = false;
    QTemporaryDir dir;
    auto connection = studyDatabase(dir.filePath(QStringLiteral("bench.met")), n);
    QSqlDatabase db = connection->database();
    const QString select = bareSelect();
    BareMemory memory;
    for (auto _ : state)
        benchmark::DoNotOptimize(barePass(db, select, n, memory));
    perStudy(state, n);
}
BENCHMARK(BM_BareStudyPass)
    ->Arg(1000)
    ->Arg(20000)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Complexity();

// The p-th press (or bare pass) of a program that has just opened the file:
// its memory is fresh only when the series runs alone in its program.
namespace {

// Whether this series is the first of its program; says so in the results
// otherwise.
bool aloneInProgram(benchmark::State& state)
{
    const bool fresh = programFresh;
    programFresh = false;
    if (!fresh)
        state.SkipWithError("not the first series of its program: run it alone (--benchmark_filter) or through "
                            "bench/run_meta_analysis.sh");
    return fresh;
}

void pressSeries(benchmark::internal::Benchmark* b)
{
    for (const int n : {20000, 32767})
        for (const int press : {1, 2, 3, 4})
            b->Args({n, press});
    b->ArgNames({"studies", "press"})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MeasureProcessCPUTime()
        ->Iterations(1);
}

} // namespace

static void BM_MetaAnalyseNthPress(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int press = static_cast<int>(state.range(1));
    if (!aloneInProgram(state)) {
        for (auto _ : state) {
        }
        return;
    }
    MetDataOnFile window(n);
    for (int i = 1; i < press; ++i)
        window.press();
    long faults = 0;
    for (auto _ : state) {
        const long before = pageFaults();
        window.press();
        faults += pageFaults() - before;
    }
    if (!window.complete())
        state.SkipWithError("the run did not complete");
    state.counters["faults"] = benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MetaAnalyseNthPress)->Apply(pressSeries);

static void BM_BareStudyNthPass(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int pass = static_cast<int>(state.range(1));
    if (!aloneInProgram(state)) {
        for (auto _ : state) {
        }
        return;
    }
    QTemporaryDir dir;
    platform::Connection connection;
    connection.open(studyFileOfItsOwn(dir, n));
    QSqlDatabase db = connection.database();
    const QString select = bareSelect();
    BareMemory memory;
    for (int i = 1; i < pass; ++i)
        benchmark::DoNotOptimize(barePass(db, select, n, memory));
    long faults = 0;
    for (auto _ : state) {
        const long before = pageFaults();
        benchmark::DoNotOptimize(barePass(db, select, n, memory));
        faults += pageFaults() - before;
    }
    state.counters["faults"] = benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BareStudyNthPass)->Apply(pressSeries);

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The window keeps its settings in a folder of this run alone.
    QTemporaryDir settings;
    setenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit().constData(), 1);
    bench::quietPlatformMessages();
    QApplication app(argc, argv);
    platform::setAppInfo({QStringLiteral("Tarvoss"), QStringLiteral("Tarvoss5"), 5, 0, 0});
    if (argc == 4 && std::strcmp(argv[1], "--make-file") == 0) {
        studyDatabase(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]))->close();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
