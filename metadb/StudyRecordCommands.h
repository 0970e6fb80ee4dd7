#pragma once
// The record commands of the study database window: the main window's study
// added as a new record or written over the current one, an empty record
// added, the current record deleted, the grid's edits saved, the studies
// sorted by a column. The window calls them from its buttons, menu items and
// column headers.
#include "metadb/Trace.h"
#include "platform/Errors.h"
#include "platform/Recordset.h"

#include <QString>

namespace metadb {

class frmMetData;

class StudyRecordCommands {
public:
    explicit StudyRecordCommands(frmMetData& window) : w_(window) {}

    void addMainStudyAsNew();
    void overwriteWithMainStudy();
    void addEmpty();
    void deleteCurrent();
    void save();
    // A click on a column header: sorts by it, ascending, or descending
    // when it is already sorted ascending.
    void sortByColumn(int column);

private:
    // An import needs at least the study's authors in the main window;
    // without them `refusal` is shown and the command ends.
    bool authorsGiven(const QString& refusal);

    frmMetData& w_;
    QString sortField_;
    QString sortOrder_;
};

// A command on studies that are not open.
platform::RuntimeError closedError();

// Runs a change of the current record; when it fails the change is dropped.
template <class F>
void changeRecord(platform::Recordset& rs, F change)
{
    try {
        change();
    } catch (...) {
        try {
            rs.cancelUpdate();
        } catch (...) {
            // The change's own error goes on to the command's message; one
            // in dropping the change must not take its place.
            qCWarning(traceMetadb) << "dropping a failed change:" << platform::currentErrorText();
        }
        throw;
    }
}
} // namespace metadb
