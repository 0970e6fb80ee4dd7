#pragma once
// The studies of a run as its steps read them, and the study lists of its
// report: which studies a list holds, and their lines.
#include <QString>
#include <memory>
#include <vector>

namespace metastats {

// One study as the statistics steps read it.
struct RunStudy {
    bool included = false;   // Include true and, with a measure, that measure
    bool hasD = false, hasG = false, hasN = false, hasN1 = false, hasN2 = false;
    double d = 0, g = 0, n = 0;   // Cohen's D, Hedges' G, Total N
    double n1 = 0, n2 = 0;        // N 1 and N 2, the sizes of the two groups
    QString name, year;                       // "" for Null
};

// The studies of one run as read, in the order of the study recordset.
using RunStudyTable = std::vector<RunStudy>;

// The lines of one study list of the report: "   name (year" then what
// follows the year and the effect, and in a weighted list "; N = ", the N,
// "; Weighting = ", the weight and "%"; each ended by CR LF. A list keeps
// which studies it holds and the report writes their lines, so that a run
// of many studies makes its lines where the report is made, not while it
// walks the studies.
class StudyList {
public:
    StudyList() = default;
    // `after` follows the year; `effect` is the study's effect size; a
    // weighted list adds N and the weight.
    StudyList(std::shared_ptr<const RunStudyTable> studies, QString after, double RunStudy::*effect,
              bool weighted = false);

    struct Line {
        int row;
        double weight;
    };
    // `memory` is the memory of a list before, whose lines it takes.
    StudyList(std::shared_ptr<const RunStudyTable> studies, QString after, double RunStudy::*effect, bool weighted,
              std::vector<Line>&& memory);
    // Gives up the list's lines, to keep their memory for another list.
    std::vector<Line> releaseLines();

    void reserve(qsizetype lines) { lines_.reserve(static_cast<size_t>(lines)); }
    // The study at `row` of the table; `weight` for a weighted list.
    void add(int row, double weight = 0);
    bool isEmpty() const { return lines_.empty(); }
    // Appends every line, each ended by CR LF.
    void appendTo(QString& out) const;
    // The last line without its line end, "" for none.
    QString lastLine() const;

private:
    void appendLine(QString& out, const Line& line) const;

    std::shared_ptr<const RunStudyTable> studies_;
    QString after_;
    double RunStudy::*effect_ = nullptr;
    bool weighted_ = false;
    std::vector<Line> lines_;
};
} // namespace metastats
