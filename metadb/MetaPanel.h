#pragma once
// The study database window's side of a meta-analysis: its summary panel,
// and a run started with what the window holds (the studies, the measure
// typed in the panel) whose outcome the window shows: the box texts in the
// panel, the messages, the report in the report box.
#include "metastats/MetaAnalysis.h"
#include "shell/TextInBackground.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;
class QPlainTextEdit;

namespace platform {
class Connection;
class Recordset;
}

namespace metadb {

// Creates the children of the summary panel: every summary box (objectNames
// as the window names them), the measure box `txtMeasure`, its instruction
// label and the buttons `cmdRecalculate`, `cmdFailSafe`, `cmdHeterogeneity`
// (the window connects the buttons).
void buildMetaPanel(QWidget* picMeta);

// The memory of the runs of one window, kept by the window while it is
// open, so that a run works in the pages of the run before instead of fresh
// ones of the system: the studies read and their results, the study lists,
// the report's text and document. Lent to one run at a time.
struct RunMemory {
    metastats::RunStudyMemory studies;
    shell::BoxTextMemory report;
};

// What a run of the window works with: all of it belongs to the window.
struct MetaContext {
    QWidget* window = nullptr;                        // the database window (owner of the messages)
    std::shared_ptr<platform::Connection> connection; // the open study database
    platform::Recordset* studies = nullptr;           // the grid's recordset over `data`
    QString path;                                     // the open file's path, for the report
    bool databaseOpen = false;                        // the window's open-database test
    QWidget* picMeta = nullptr;                       // the summary panel, built by buildMetaPanel
    QPlainTextEdit* txtResults = nullptr;             // the report box
    metastats::RosenthalResults* rosenthal = nullptr; // the window's Rosenthal results
    std::function<void()> showProgress;               // the busy window, shown ...
    std::function<void()> hideProgress;               // ... and unloaded
    RunMemory* memory = nullptr;                      // the window's, or none
};

// One run over the open database, its outcome shown: the panel's boxes
// written, the messages shown in their order once the run's transaction has
// ended, then the report. Reports its own failures and always returns
// normally.
void MetaAnalyse(MetaContext& context);

} // namespace metadb
