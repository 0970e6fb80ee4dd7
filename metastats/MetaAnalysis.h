#pragma once
// One meta-analysis run over an open study database, free of widgets: it
// takes what it reads (the connection, the studies, the measure) and gives
// back what there is to show (the summary boxes' texts, the messages in
// their order, the Rosenthal results, the report). Whoever runs it shows
// them: the study database window in its summary panel and report box.
#include "metastats/MetaRun.h"
#include "platform/Dialogs.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Connection;
class Recordset;
}

namespace metastats {

// The Rosenthal results of the last run, kept by the database window for the
// heterogeneity window.
struct RosenthalResults {
    double SumRosenthalStudyWeightsByD = 0;
    double SumOfRosenthalStudyWeights = 0;
    double MeanRosenthalD = 0;
    double RosenthalFormula = 0;
    std::int16_t RosenthalN = 0;
    double RosenthalP2 = 0;
    // The step ended on an error (a study with d of 1 or -1, more studies
    // than it counts) before its p: no test of heterogeneity was made.
    bool stoppedEarly = false;
    // A study has a d of 1 or more, or of -1 or less, whose weight is no
    // positive number: no Q was computed.
    bool weightNotPositive = false;
};

// What a run reads.
struct RunInput {
    std::shared_ptr<platform::Connection> connection; // the open study database
    platform::Recordset* studies = nullptr;           // the recordset over `data` (the grid's)
    QString measure;                                  // the measure typed, "" for none
    QString path;                                     // the database file's path, for the report
};

// What a run has to show, in the order it is shown.
struct RunOutcome {
    // The summary boxes' texts by box name: every box the run wrote, none
    // when the file did not take the results (the boxes show what they
    // showed before).
    QHash<QString, QString> boxes;
    // The messages of the steps, then the failure that ended the run; shown
    // once the run's write transaction has ended (their parent left to the
    // one who shows them).
    std::vector<platform::MsgRequest> messages;
    // The file holds the results: their Rosenthal values.
    std::optional<RosenthalResults> rosenthal;
    // The report, every line ended by CR LF, to be shown after the
    // messages; none when the run failed.
    bool reportMade = false;
    QString reportText;
};

// The messages of a run that an error ended: what happened, then the
// error's number and text ("Code Gen Error"); each names the study database
// at `path` (none when it is empty).
std::vector<platform::MsgRequest> failureMessages(int number, const QString& description, const QString& path);

// One run: one write transaction (taken before anything is read and ended
// before the outcome is returned), the aggregate query, the steps, the
// result columns stored and checked, the report's text made while they are
// stored. A store the file refuses, at any write and for any study, ends
// the transaction without writing: none of the run's results are in the
// file, the outcome has no box texts and no report, and its failure says
// that the results were not stored and why (the file's or the disk's cause
// in the same words whichever write failed, or the file's own refusal). What it reads and writes in `memory`, when given, the memory of
// the run before: the report's text is made in the memory's `report` and
// taken out of it into the outcome (whoever keeps the memory puts a text's
// memory back there for the next report). Reports its failures in the
// outcome's messages.
RunOutcome runMetaAnalysis(const RunInput& input, RunStudyMemory* memory = nullptr);

} // namespace metastats
