/*
 * Loads the studies of one run from the study recordset into memory and writes their result
 * columns back. The constructor reads every row once, deciding inclusion from Include and, with a
 * measure filter, the measure column, and holding each number with a flag for whether it was
 * present. Callers then read rows and results and change results through set and clear. store
 * writes only changed result columns, checkStored verifies the file kept them, and the destructor
 * hands the buffers to a RunStudyMemory for the next run.
 */
#include "metastats/RunStudies.h"

#include "platform/Errors.h"
#include "platform/Recordset.h"

#include <cmath>

namespace metastats {

namespace {

// Field names as the file must name them; a missing one makes the constructor throw.
const QString colCohen = QStringLiteral("Cohen's D");
const QString colHedges = QStringLiteral("Hedges' G");
const QString colTotalN = QStringLiteral("Total N");
const QString colInclude = QStringLiteral("Include");
const QString colMeasure = QStringLiteral("Measure Used");
const QString colName = QStringLiteral("Study Name");
const QString colYear = QStringLiteral("Year of Study");
const QString colN1 = QStringLiteral("N 1");
const QString colN2 = QStringLiteral("N 2");

// Text of a text column; Null adds nothing.
QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

// Built once; numberKindOf matches against it without regard to case.
const QStringList& sampleSizeColumns()
{
    static const QStringList columns = {QStringLiteral("N 1"), QStringLiteral("N 2"), QStringLiteral("Total N")};
    return columns;
}

// E.g. "total n" gives SampleSize and "Cohen's D" gives Any.
platform::NumberKind numberKindOf(const QString& column)
{
    return sampleSizeColumns().contains(column, Qt::CaseInsensitive) ? platform::NumberKind::SampleSize
                                                                     : platform::NumberKind::Any;
}

// Throws ErrDbField before reading any row when a needed field is missing; the measure field is
// needed only when measure is not empty.
RunStudies::RunStudies(platform::Recordset& studies, const QString& measure, RunStudyMemory* memory)
    : studies_(studies), memory_(memory)
{
    // The memory of the run before, unless somebody still reads its studies.
    if (memory && memory->table && memory->table.use_count() == 1)
        rows_ = std::move(memory->table);
    else
        rows_ = std::make_shared<RunStudyTable>();
    // Takes over the result and order buffers of the run before, to reuse their storage; the
    // destructor swaps them back.
    if (memory) {
        for (int c = 0; c < ResultColumnCount; ++c)
            results_[c].swap(memory->results[c]);
        order_.swap(memory->rows);
    }
    studies.moveFirst();
    const auto field = [&studies](const QString& name) {
        const int i = studies.fieldIndex(name);
        if (i < 0)
            throw platform::RuntimeError(platform::ErrDbField,
                                         QStringLiteral("Item cannot be found in the collection corresponding to "
                                                        "the requested name or ordinal."));
        return i;
    };
    const int include = field(colInclude);
    // -1 marks no measure filter, so the loop below skips the measure test.
    const int measureUsed = measure.isEmpty() ? -1 : field(colMeasure);
    const int d = field(colCohen), g = field(colHedges), n = field(colTotalN);
    const int n1 = field(colN1), n2 = field(colN2);
    const int name = field(colName), year = field(colYear);
    static const QString resultNames[ResultColumnCount] = {QStringLiteral("Z Score Of d"),
                                                           QStringLiteral("Z Score Of g"),
                                                           QStringLiteral("% Of Weight (d)"),
                                                           QStringLiteral("% Of Weight (g)")};
    // The field indexes of the four result columns, kept for store and checkStored.
    for (int c = 0; c < ResultColumnCount; ++c)
        fields_[c] = field(resultNames[c]);

    const int count = studies.recordCount();
    // Every row and result is reset first, so nothing from a reused buffer survives; results start
    // as no value.
    rows_->assign(static_cast<size_t>(count), RunStudy());
    for (auto& column : results_)
        column.assign(static_cast<size_t>(count), std::nullopt);
    // Every number by the one rule of a stored number, as the summary query
    // reads it; a sample size below 0 counts as missing.
    std::vector<platform::NumberKind> kinds(static_cast<size_t>(studies.fieldCount()));
    for (int f = 0; f < studies.fieldCount(); ++f)
        kinds[static_cast<size_t>(f)] = numberKindOf(studies.fieldName(f));
    // A missing number reads as 0 with its has flag false, so a caller must test the flag to tell
    // 0 from absent.
    const auto number = [&studies, &kinds](int row, int f, bool& has) {
        const std::optional<double> v = studies.numberAt(row, f, kinds[static_cast<size_t>(f)]);
        has = v.has_value();
        return v.value_or(0.0);
    };
    for (int row = 0; row < count; ++row) {
        RunStudy& s = (*rows_)[static_cast<size_t>(row)];
        // By the summary query's own rule, whatever type the file declares
        // Include with.
        s.included = studies.truthAt(row, include);
        // Only a row that Include already admits is tested against the measure.
        if (s.included && measureUsed >= 0) {
            // By the summary query's own comparison, whatever the file
            // stores and declares.
            s.included = platform::storedTextMatches(studies.textAt(row, measureUsed), measure);
        }
        s.d = number(row, d, s.hasD);
        s.g = number(row, g, s.hasG);
        s.n = number(row, n, s.hasN);
        s.n1 = number(row, n1, s.hasN1);
        s.n2 = number(row, n2, s.hasN2);
        s.name = textOf(studies.valueAt(row, name));
        s.year = textOf(studies.valueAt(row, year));
        for (int c = 0; c < ResultColumnCount; ++c)
            results_[c][static_cast<size_t>(row)] = studies.numberAt(row, fields_[c]);
    }
}

RunStudies::~RunStudies()
{
    if (!memory_)
        return;
    // The study lists may still hold the studies: the next run sees it.
    memory_->table = std::move(rows_);
    for (int c = 0; c < ResultColumnCount; ++c)
        results_[c].swap(memory_->results[c]);
    order_.swap(memory_->rows);
}

// Takes the most recently saved line buffer from the memory, removing it there, or gives an empty
// vector when there is none.
std::vector<StudyList::Line> RunStudies::listMemory() const
{
    std::vector<StudyList::Line> lines;
    if (memory_ && !memory_->lines.empty()) {
        lines.swap(memory_->lines.back());
        memory_->lines.pop_back();
    }
    return lines;
}

std::optional<double> RunStudies::result(int row, ResultColumn column) const
{
    return results_[column][static_cast<size_t>(row)];
}

// Marks the column changed even though it now holds no values, so store writes Nulls to every row.
void RunStudies::clear(ResultColumn column)
{
    for (auto& v : results_[column])
        v.reset();
    changed_[column] = true;
}

// Throws ErrDbValue for NaN or an infinity before touching the column, leaving its value and
// changed flag as they were.
void RunStudies::set(int row, ResultColumn column, double value)
{
    // A value the column cannot hold fails here, as its write would.
    if (!std::isfinite(value))
        throw platform::RuntimeError(platform::ErrDbValue, QStringLiteral("The value cannot be stored."));
    results_[column][static_cast<size_t>(row)] = value;
    changed_[column] = true;
}

// Appends, for each flagged column in index order, the column to columns and its field index to
// fields at the same position.
void RunStudies::columnsOf(const bool (&flags)[ResultColumnCount], std::vector<int>& columns,
                           std::vector<int>& fields) const
{
    for (int c = 0; c < ResultColumnCount; ++c)
        if (flags[c]) {
            columns.push_back(c);
            fields.push_back(fields_[c]);
        }
}

QVariant RunStudies::resultValue(int row, int column) const
{
    const std::optional<double>& v = results_[column][static_cast<size_t>(row)];
    return v ? QVariant(*v) : QVariant();
}

// Writes every row of the changed columns in one storeFields call, with order_ as row numbers 0 to
// size() - 1 and the callback's k indexing into columns; a column once stored stays flagged in
// stored_ for checkStored.
void RunStudies::store()
{
    std::vector<int> columns;
    std::vector<int> fields;
    columnsOf(changed_, columns, fields);
    if (!fields.empty()) {
        order_.resize(static_cast<size_t>(size()));
        for (int row = 0; row < size(); ++row)
            order_[static_cast<size_t>(row)] = row;
        studies_.storeFields(fields, order_, [&](int row, int k) {
            return resultValue(row, columns[static_cast<size_t>(k)]);
        });
        for (const int c : columns)
            stored_[c] = true;
        for (bool& c : changed_)
            c = false;
    }
    // Runs whether or not anything was written.
    studies_.move(studies_.recordCount() + 1);
}

// Throws ErrDbRefused when any study's stored results differ from what the file now holds, e.g. 2
// unkept of 10 gives "2 of the 10 studies".
void RunStudies::checkStored() const
{
    std::vector<int> columns;
    std::vector<int> fields;
    columnsOf(stored_, columns, fields);
    // What store() wrote, every study in order_.
    if (fields.empty() || size() == 0)
        return;
    const int notHeld = studies_.countNotHeld(fields, order_, [&](int row, int k) {
        return resultValue(row, columns[static_cast<size_t>(k)]);
    });
    if (notHeld > 0)
        throw platform::RuntimeError(platform::ErrDbRefused,
                                     QStringLiteral("the file did not keep the results of %1 of the %2 studies as "
                                                    "they were written (a trigger of the file may ignore, change or "
                                                    "delete them).")
                                         .arg(notHeld)
                                         .arg(size()));
}

} // namespace metastats
