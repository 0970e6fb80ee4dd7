// The meta-analysis run: one write transaction over the study database,
// the aggregate query, the statistics steps, the result columns stored and
// checked, the report; what there is to show, returned.
#include "metastats/MetaAnalysis.h"

#include "metastats/MetaRun.h"
#include "metastats/Trace.h"
#include "platform/CurrentError.h"
#include "platform/Errors.h"
#include "platform/Connection.h"
#include "platform/Recordset.h"

#include <QDir>

#include <exception>
#include <future>

namespace metastats {

namespace {

// The one write transaction of a run: taken before anything is read, so
// that the run computes from what the file holds and nobody writes between
// its reading and its writing; ended by a commit of what the run stored
// (all of its results, or those of the steps before a step's failure) or,
// when it is left otherwise, without writing. It covers reading, computing
// and writing only: the messages of the steps wait until it has ended.
class RunTransaction {
public:
    explicit RunTransaction(platform::Recordset& studies) : studies_(studies) { studies_.beginWrite(); }
    ~RunTransaction() { studies_.rollbackWrite(); }
    RunTransaction(const RunTransaction&) = delete;
    RunTransaction& operator=(const RunTransaction&) = delete;

    // Raises the database's refusal; the records then show what the file
    // holds, which is what they held before the run stored its results.
    void commit() { studies_.commitWrite(); }
    // Ends the transaction without writing: the file and the records are as
    // they were before the run.
    void rollback() { studies_.rollbackWrite(); }

private:
    platform::Recordset& studies_;
};

// The type of `Measure Used` as the studies read it, for the summary query to
// read it the same way.
platform::FieldType measureType(const platform::Recordset& studies)
{
    const int field = studies.fieldIndex(QStringLiteral("Measure Used"));
    return field < 0 ? platform::FieldType::Other : studies.fieldInfo(field).type;
}

void runSteps(MetaRun& run, RunStudies& studies)
{
    UnweightedCohen(run, studies);
    ZCohen(run, studies);
    UnweightedHedges(run, studies);
    ZHedges(run, studies);
    WeightedCohen(run, studies);
    WeightedHedges(run, studies);
    HedgesQ(run);
    CohenQ(run, studies);
    FailSafe(run);
    RosenthalQ(run, studies);
}

// The one description of a run whose results the file refused, whichever
// write it refused and for whichever study: the file's or the disk's cause
// (the disk full, an input/output error, read-only, locked) in the same
// words, or the file's own refusal (a trigger of the file).
QString resultsNotStored(const platform::RuntimeError& refusal)
{
    const auto* file = dynamic_cast<const platform::FileWriteError*>(&refusal);
    return QStringLiteral("The results could not be written to the study database: ") +
           (file ? file->cause() + QLatin1Char('.') : refusal.description());
}

} // namespace

std::vector<platform::MsgRequest> failureMessages(int number, const QString& failure, const QString& path)
{
    // Each message names the file the run was made on.
    const QString description =
        path.isEmpty() ? failure : failure + QStringLiteral("\r\nStudy database: ") + QDir::toNativeSeparators(path);
    platform::MsgRequest happened;
    happened.text = QStringLiteral("Data error event hit err: ") + description;
    platform::MsgRequest error;
    error.text = codeGenErrorText(number, description);
    error.title = QStringLiteral("Code Gen Error");
    error.buttons = platform::MsgButtons::AbortRetryIgnore;
    error.icon = platform::MsgIcon::Critical;
    return {happened, error};
}

RunOutcome runMetaAnalysis(const RunInput& input, RunStudyMemory* memory)
{
    RunOutcome outcome;
    MetaRun run;
    run.holdMessages = true;
    run.measure = input.measure;
    bool resultsRefused = false;
    // The report's text, in the memory of the report before when there is
    // one; made on a worker while the results are stored. The worker reads
    // the run: it is waited for before the run goes, whatever ends it.
    QString ownText;
    QString& text = memory ? memory->report : ownText;
    std::future<void> report;
    const auto reportWritten = [&report] {
        if (report.valid())
            report.get();
    };
    // The results stored, checked and committed, or none of them: the file
    // refused them, at any write and for any study, and the transaction
    // ends without writing. Nothing of the run is in the file then, and the
    // panel shows what it showed before, the grid what the file holds.
    const auto storeAll = [&resultsRefused](RunTransaction& writes, RunStudies& studies) {
        try {
            studies.store();
            // The file can take the writes and not keep them: every study's
            // results must be there as written before they are committed.
            studies.checkStored();
            writes.commit();
        } catch (const platform::RuntimeError& e) {
            writes.rollback();
            resultsRefused = true;
            throw platform::RuntimeError(platform::ErrDbRefused, resultsNotStored(e));
        } catch (...) {
            writes.rollback();
            resultsRefused = true;
            throw;
        }
    };
    try {
        if (!input.connection || !input.connection->isOpen())
            throw platform::RuntimeError(platform::ErrDbClosed, QStringLiteral("The study database is not open."));
        if (!input.studies || !input.studies->isOpen())
            throw platform::RuntimeError(platform::ErrDbClosed, QStringLiteral("The study table is not open."));
        RunTransaction writes(*input.studies);
        // The studies and their aggregates as the file holds them now.
        input.studies->requery();
        bindSummary(run, readSummary(*input.connection, run.measure, measureType(*input.studies)));
        RunStudies studies(*input.studies, run.measure, memory);
        try {
            runSteps(run, studies);
        } catch (...) {
            // What the steps wrote before the failure stays written, and the
            // step's failure is the one reported; unless the file refuses
            // what they wrote, which is reported instead.
            const QString stepFailure = platform::currentErrorText();
            try {
                storeAll(writes, studies);
            } catch (...) {
                qCWarning(traceMetastats) << "a step failed, and its results were not stored:" << stepFailure;
                throw;
            }
            throw;
        }
        // A report that cannot be made fails the run only once the results
        // are stored.
        report = std::async(std::launch::async, [&text, &run, rc = reportContextNow(input.path, input.studies->recordCount())] {
            text.resize(0);   // its memory stays
            appendReportText(text, run, rc);
        });
        storeAll(writes, studies);
        RosenthalResults& r = outcome.rosenthal.emplace();
        r.SumRosenthalStudyWeightsByD = run.rosenthal.SumRosenthalStudyWeightsByD;
        r.SumOfRosenthalStudyWeights = run.rosenthal.SumOfRosenthalStudyWeights;
        r.MeanRosenthalD = run.rosenthal.MeanRosenthalD;
        r.RosenthalFormula = run.rosenthal.RosenthalFormula;
        r.RosenthalN = run.rosenthal.RosenthalN;
        r.RosenthalP2 = run.rosenthal.RosenthalP2;
        r.stoppedEarly = run.rosenthal.stoppedEarly;
        r.weightNotPositive = run.rosenthal.weightNotPositive;
        reportWritten();
        outcome.reportText.swap(text);
        outcome.reportMade = true;
    } catch (const platform::RuntimeError& e) {
        // The transaction has ended: what the steps said, then the failure.
        try {
            reportWritten();
        } catch (...) {
            // The run's own failure is the one reported.
        }
        // The file or its disk refused the run's transaction before it
        // stored anything (a lock, a file replaced): the results were not
        // stored either, in the same words.
        const bool fileRefused = dynamic_cast<const platform::FileWriteError*>(&e) != nullptr;
        resultsRefused = resultsRefused || fileRefused;
        for (platform::MsgRequest& m : fileRefused ? failureMessages(platform::ErrDbRefused, resultsNotStored(e), input.path)
                                                   : failureMessages(e.number(), e.description(), input.path))
            run.held.push_back(std::move(m));
    } catch (const std::exception& e) {
        try {
            reportWritten();
        } catch (...) {
            // The run's own failure is the one reported.
        }
        for (platform::MsgRequest& m : failureMessages(platform::ErrInvalidCall, QString::fromLocal8Bit(e.what()), input.path))
            run.held.push_back(std::move(m));
    }
    if (!resultsRefused)
        outcome.boxes = std::move(run.boxes);
    outcome.messages = std::move(run.held);
    // Nothing reads the run's study lists once its report is made: their
    // memory is kept for the next run.
    if (memory)
        for (StudyList* list : {&run.v.StudyListD, &run.v.StudyListG, &run.v.StudyListWeightedD,
                                &run.v.StudyListWeightedG}) {
            std::vector<StudyList::Line> lines = list->releaseLines();
            if (lines.capacity() > 0)
                memory->lines.push_back(std::move(lines));
        }
    return outcome;
}

} // namespace metastats
