/*
 * Carries out the study window's record commands on the studies recordset: adding the main
 * window's study as a new record, overwriting the current record with it, adding an empty record,
 * deleting, saving and sorting. The first four commands and save call w_.sameFileOnDisk with the
 * sentence they would report, then w_.requireDatabase, and stop if either is false; sort skips
 * both checks. Each command does its work in the recordset that w_.withStudies hands over. Changes
 * end with refreshGrid, and most also call ShowRecordCount. The sort keeps the last field and
 * order across calls, so a repeated click on one column flips its order.
 */
#include "metadb/StudyRecordCommands.h"

#include "metadb/StudyGridModel.h"
#include "metadb/frmMetData.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QLineEdit>

namespace metadb {

namespace {

// The study import: box of the Tarvoss main window -> column of `data`.
struct ImportPair {
    const char* box;
    const char* column;
};
// Each pair names a QLineEdit by its object name and the column it fills. importStudy walks the
// pairs in this order, and a box the main window lacks reads as empty, so its column is left as it
// is.
const ImportPair ImportMap[24] = {
    {"TxtID", "Study Name"},
    {"TxtYear", "Year of Study"},
    {"TxtDevice", "Measure Used"},
    {"TxtAssess", "Assessment Details"},
    {"txtStudySample", "Study Sample"},
    {"txtT1Sample", "Experimental / Group 1 Sample"},
    {"txtMean1", "Experimental / Group 1 Mean"},
    {"txtSD1", "SD 1"},
    {"TxtN1", "N 1"},
    {"txtT2Sample", "Control / Group 2 Sample"},
    {"txtMean2", "Control / Group 2 Mean"},
    {"txtSD2", "SD 2"},
    {"TxtN2", "N 2"},
    {"TxtTotalN", "Total N"},
    {"TxtMeanDiff", "Mean Difference"},
    {"txtZStat", "Z Statistic"},
    {"TxtUsedSD", "Used SD"},
    {"TxtTarvoss", "Cohen's D"},
    {"TxtESNeg95", "Cohen -95"},
    {"TxtESPlus95", "Cohen +95"},
    {"txtHedgesG", "Hedges' G"},
    {"TxtHedgesS1", "Hedges' SD"},
    {"TxtHedgesGNeg95", "Hedges' -95"},
    {"TxtHedgesGPlus95", "Hedges' +95"},
};

// The displayed text of a box of the Tarvoss main window ("" without one).
QString mainWindowText(const char* box)
{
    // Only top-level widgets named "frmMain" are searched, with findChild looking through all
    // descendants. The first window that holds the box gives the text.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QLatin1String("frmMain"))
            continue;
        if (auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(box)))
            return e->text();
    }
    return {};
}

// Writes the main window's study into the current record (a box that is
// empty leaves its column as it is).
void importStudy(platform::Recordset& rs)
{
    for (const ImportPair& p : ImportMap) {
        const QString text = mainWindowText(p.box);
        if (!text.isEmpty())
            rs.setValue(QString::fromLatin1(p.column), text);
    }
}

} // namespace

platform::RuntimeError closedError()
{
    return platform::RuntimeError(platform::ErrDbClosed,
                                  QStringLiteral("Operation is not allowed when the object is closed."));
}

bool StudyRecordCommands::authorsGiven(const QString& refusal)
{
    // The authors are taken from TxtID, the box that ImportMap imports into "Study Name".
    if (!mainWindowText("TxtID").isEmpty())
        return true;
    platform::msgBox(refusal, platform::MsgButtons::OK, platform::MsgIcon::Information,
                     QStringLiteral("No Data To Enter"), &w_);
    // On a refusal the count line is shown again after the message, as the other commands do when
    // they stop.
    w_.ShowRecordCount();
    return false;
}

void StudyRecordCommands::addMainStudyAsNew()
{
    if (!w_.sameFileOnDisk(QStringLiteral("The study was not added.")) || !w_.requireDatabase())
        return;
    w_.withStudies([&](platform::Recordset& rs) {
        if (!authorsGiven(QStringLiteral("You must at least enter 'Authors' into the Tarvoss before adding a study "
                                         "to the database as a new record.")))
            return;
        // The new record is added once the recordset is on its last record. changeRecord then
        // fills the record and writes it with update; "Include" is given the text "-1".
        rs.moveLast();
        rs.addNew();
        changeRecord(rs, [&rs] {
            importStudy(rs);
            rs.setValue(QStringLiteral("Include"), QStringLiteral("-1"));
            rs.update();
        });
        w_.refreshGrid();
        w_.ShowRecordCount();
    });
}

void StudyRecordCommands::overwriteWithMainStudy()
{
    if (!w_.sameFileOnDisk(QStringLiteral("No record was overwritten.")) || !w_.requireDatabase())
        return;
    w_.withStudies([&](platform::Recordset& rs) {
        const QVariant name = rs.value(QStringLiteral("Study Name"));
        // Only a record whose Study Name is non-null and non-empty asks first; a blank record is
        // overwritten without a question. Any answer but Yes gives advice and leaves the record
        // unchanged.
        if (!name.isNull() && !name.toString().isEmpty()) {
            const auto answer = platform::msgBox(
                QStringLiteral("You are about to overwrite a record, are you sure you wish to do this?"),
                platform::MsgButtons::YesNo, platform::MsgIcon::None, QStringLiteral("Overwriting Record"), &w_);
            if (answer != platform::MsgResult::Yes) {
                platform::msgBox(QStringLiteral("In that case, you probably need to create a new record first."),
                                 platform::MsgButtons::OK, platform::MsgIcon::Information,
                                 QStringLiteral("Not Overwriting"), &w_);
                w_.ShowRecordCount();
                return;
            }
        }
        if (!authorsGiven(QStringLiteral("You must at least enter 'Authors' into the Tarvoss before adding a study "
                                         "to the database.")))
            return;
        // The import is written and shown first. "Include" is then set in a second change with its
        // own update and refresh.
        changeRecord(rs, [&rs] {
            importStudy(rs);
            rs.update();
        });
        w_.refreshGrid();
        changeRecord(rs, [&rs] {
            rs.setValue(QStringLiteral("Include"), QStringLiteral("-1"));
            rs.update();
        });
        w_.refreshGrid();
        w_.ShowRecordCount();
    });
}

void StudyRecordCommands::addEmpty()
{
    if (!w_.sameFileOnDisk(QStringLiteral("No new record was added.")) || !w_.requireDatabase())
        return;
    w_.withStudies([&](platform::Recordset& rs) {
        rs.moveLast();
        rs.addNew();
        changeRecord(rs, [&rs] {
            rs.setValue(QStringLiteral("Year of Study"), QStringLiteral("New Record"));
            rs.setValue(QStringLiteral("Study Sample"), QStringLiteral("     ---"));
            rs.setValue(QStringLiteral("Measure Used"), QStringLiteral("Overwrite This Row"));
            rs.setValue(QStringLiteral("Include"), QStringLiteral("-1"));
            rs.update();
        });
        w_.refreshGrid();
        w_.ShowRecordCount();
    });
}

void StudyRecordCommands::deleteCurrent()
{
    if (!w_.sameFileOnDisk(QStringLiteral("No record was deleted.")) || !w_.requireDatabase())
        return;
    w_.withStudies([&](platform::Recordset& rs) {
        // A delete needs at least two records. With one record, for example, the message is shown
        // and nothing is deleted.
        if (rs.recordCount() >= 2) {
            rs.deleteCurrent();
            // Deleting the last record leaves the recordset at EOF, so it moves back to the new
            // last record.
            if (rs.eof())
                rs.moveLast();
            w_.refreshGrid();
            w_.ShowRecordCount();
        } else {
            platform::msgBox(QStringLiteral("Deleting this record would leave the database empty - which would "
                                            "terminate the programme.\r"
                                            "Please either replace this record or add others before deleting it."),
                             platform::MsgButtons::OK, platform::MsgIcon::None, {}, &w_);
            w_.ShowRecordCount();
        }
    });
}

void StudyRecordCommands::save()
{
    // An empty sentence goes to sameFileOnDisk here, unlike the other commands.
    if (!w_.sameFileOnDisk({}) || !w_.requireDatabase())
        return;
    w_.withStudies([this](platform::Recordset& rs) {
        rs.moveFirst();
        rs.update();
        w_.refreshGrid();
    });
}

void StudyRecordCommands::sortByColumn(int column)
{
    w_.withStudies([&](platform::Recordset& rs) {
        // The text in an open cell editor goes to the recordset first, and then the pending edit
        // is written. A refused edit stops the sort.
        w_.grdDataGrid->commitEditor();
        if (!w_.grdDataGrid->studyModel()->commitEdit())
            return;
        const QString field = rs.fieldName(column);
        // Field names compare without regard to case. Example: the first click on "Year of Study"
        // sorts ASC, the second DESC, the third ASC again (the order was DESC, not ASC). A click
        // on another column always starts with ASC.
        if (field.compare(sortField_, Qt::CaseInsensitive) == 0 &&
            sortOrder_.compare(QLatin1String(" ASC"), Qt::CaseInsensitive) == 0)
            sortOrder_ = QStringLiteral(" DESC");
        else
            sortOrder_ = QStringLiteral(" ASC");
        sortField_ = field;
        rs.sortBy(field, sortOrder_ == QLatin1String(" DESC"));
        w_.refreshGrid();
    });
}
} // namespace metadb
