#pragma once
// The studies of one run: the study recordset read once, and the result
// columns the steps write, stored into the file in one go; and the memory
// of them a window keeps from one run to the next.
#include "metastats/StudyList.h"
#include "platform/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Recordset;
}

namespace metastats {

// The columns of `data` that hold sample sizes: N 1, N 2 and Total N. A
// negative one counts as missing wherever a run reads it, and none is stored.
const QStringList& sampleSizeColumns();
// How a number column of `data` is read (platform::storedNumber): as a
// sample size for those columns, otherwise as any number.
platform::NumberKind numberKindOf(const QString& column);

// The four result columns of `data` that the steps write.
enum ResultColumn { ZScoreOfD, ZScoreOfG, WeightOfD, WeightOfG, ResultColumnCount };

// The memory of the studies of a run, kept from one run to the next by
// whoever runs again and again (the study database window), so that a run
// works in the pages of the run before instead of fresh ones of the system:
// the studies read, their result columns, the lines of the study lists.
// Lent to one run at a time: RunStudies takes it and gives it back, the
// study lists are given back once the report is made.
struct RunStudyMemory {
    std::shared_ptr<RunStudyTable> table;
    std::vector<std::optional<double>> results[ResultColumnCount];
    std::vector<int> rows;
    std::vector<std::vector<StudyList::Line>> lines;
    QString report;   // the report's text
};

// The studies of one run: the study recordset read once, in its order, and
// the result columns as the steps write them. What the steps write reaches
// the database file and the recordset in one go (store), the changed columns
// of every study with one statement, so that the file ends as if every value
// had been written as the steps went.
class RunStudies {
public:
    // Moves to the first record (which commits a pending edit) and reads
    // every record; in `memory`, when given, until the studies go.
    RunStudies(platform::Recordset& studies, const QString& measure, RunStudyMemory* memory = nullptr);
    ~RunStudies();
    RunStudies(const RunStudies&) = delete;
    RunStudies& operator=(const RunStudies&) = delete;

    int size() const { return static_cast<int>(rows_->size()); }
    const RunStudy& operator[](int row) const { return (*rows_)[static_cast<size_t>(row)]; }
    // The studies as read, for the study lists of the report.
    std::shared_ptr<const RunStudyTable> table() const { return rows_; }
    // The memory of a study list of a run before (none without).
    std::vector<StudyList::Line> listMemory() const;

    // A result column's value of a study, as written by this run or as the
    // recordset held it; no value for Null.
    std::optional<double> result(int row, ResultColumn column) const;
    // Sets a result column of every study to Null.
    void clear(ResultColumn column);
    void set(int row, ResultColumn column, double value);

    // Writes the result columns the run has set into the study table and the
    // recordset, and leaves the recordset after its last record. Raises the
    // database's refusal.
    void store();
    // Raises ErrDbRefused, naming how many studies are concerned, when the
    // file does not hold every study's result columns as store() wrote them
    // (a trigger of the file can ignore, change or delete a write).
    void checkStored() const;

private:
    platform::Recordset& studies_;
    RunStudyMemory* memory_;
    std::shared_ptr<RunStudyTable> rows_;
    std::vector<int> order_;   // 0 .. size() - 1, for store
    int fields_[ResultColumnCount] = {};
    bool changed_[ResultColumnCount] = {};
    bool stored_[ResultColumnCount] = {};   // written by store()

    // The result columns `flags` marks, and their fields.
    void columnsOf(const bool (&flags)[ResultColumnCount], std::vector<int>& columns, std::vector<int>& fields) const;
    // The value of a result column of a study as it is written, Null for none.
    QVariant resultValue(int row, int column) const;
    std::vector<std::optional<double>> results_[ResultColumnCount];
};
} // namespace metastats
