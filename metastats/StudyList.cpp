/*
 * Keeps one study list of the report as pairs of table row and weight, and turns them into text
 * only when the report asks for them (appendTo, lastLine), reading name, year, effect and N from
 * the shared study table. A list can take the line buffer of an earlier list and give its own back
 * (releaseLines), so that a run reuses the memory of the run before.
 */
#include "metastats/StudyList.h"

#include "platform/Numbers.h"

namespace metastats {

StudyList::StudyList(std::shared_ptr<const RunStudyTable> studies, QString after, double RunStudy::*effect,
                     bool weighted)
    : studies_(std::move(studies)), after_(std::move(after)), effect_(effect), weighted_(weighted)
{
}

StudyList::StudyList(std::shared_ptr<const RunStudyTable> studies, QString after, double RunStudy::*effect,
                     bool weighted, std::vector<Line>&& memory)
    : StudyList(std::move(studies), std::move(after), effect, weighted)
{
    // Swapping takes over the allocation of `memory`, and clearing drops its old lines. The list
    // starts empty but keeps the capacity, and `memory` is left holding this list's empty vector.
    lines_.swap(memory);
    lines_.clear();
}

// Returns an empty vector that keeps this list's capacity and leaves the list with no lines. After
// this call isEmpty() is true.
std::vector<StudyList::Line> StudyList::releaseLines()
{
    std::vector<Line> lines;
    lines.swap(lines_);
    lines.clear();
    return lines;
}

void StudyList::add(int row, double weight) { lines_.push_back(Line{row, weight}); }

void StudyList::appendLine(QString& out, const Line& line) const
{
    const RunStudy& s = (*studies_)[static_cast<size_t>(line.row)];
    out += QLatin1String("   ");
    out += s.name;
    out += QLatin1String(" (");
    out += s.year;
    out += after_;
    // The pointer to member picks the effect column. For a list made with &RunStudy::g, this
    // appends the study's g.
    platform::appendNumText(out, s.*effect_);
    if (weighted_) {
        out += QLatin1String("; N = ");
        platform::appendNumText(out, s.n);
        out += QLatin1String("; Weighting = ");
        platform::appendNumText(out, line.weight);
        out += QLatin1Char('%');
    }
}

void StudyList::appendTo(QString& out) const
{
    for (const Line& line : lines_) {
        appendLine(out, line);
        out += QLatin1String("\r\n");
    }
}

// This is the same text appendTo writes for the last line, without the CR LF.
QString StudyList::lastLine() const
{
    QString out;
    if (!lines_.empty())
        appendLine(out, lines_.back());
    return out;
}

} // namespace metastats
