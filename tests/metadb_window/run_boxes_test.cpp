// A box of the meta-analysis open in the window while another user edits a
// study in the same file: the other user's edit lands at once.
#include "MetDataTestSupport.h"
#include "metadb/StudyTable.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"

using namespace metdatatest;

namespace {

// Fixture with nothing of its own beyond MetDataTest, giving these tests their own suite name.
class MetDataRunBoxes : public MetDataTest {};

} // namespace

TEST_F(MetDataRunBoxes, AnotherUsersEditLandsWhileTheRunsBoxIsOpen)
{
    // d and g hold SQL literals for studies S01 to S05, spliced unquoted into the INSERT, so
    // "NULL" stores a null; title is the one box the run must show.
    struct Case {
        const char* what;
        const char* d[5];
        const char* g[5];
        const char* title;
    };
    const Case cases[] = {
        {"S01 without g", {"0.1", "0.2", "0.3", "0.4", "0.5"}, {"NULL", "0.2", "0.3", "0.4", "0.5"},
         "Cohen's d & Hedges' g Inconsistency"},
        {"no variance of d", {"0.5", "0.5", "0.5", "0.5", "0.5"}, {"0.1", "0.2", "0.3", "0.4", "0.5"},
         "Cohen's D Error"},
    };
    int files = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // ++files gives each case its own file, boxes1.met then boxes2.met.
        const QString file = path(QStringLiteral("boxes%1.met").arg(++files).toLatin1().constData());
        metadb::createStudyDatabase(file);
        platform::Connection other;
        other.open(file);
        // Empties the table so the run sees exactly the five studies inserted below.
        other.execute(QStringLiteral("DELETE FROM data"));
        for (int i = 0; i < 5; ++i)
            other.execute(QStringLiteral("INSERT INTO data (\"Study Name\", \"Year of Study\", \"Include\", "
                                         "\"Cohen's D\", \"Hedges' G\", \"Total N\", \"N 1\", \"N 2\", "
                                         "\"Used SD\", \"SD 1\") VALUES ('S0%1', '2000', -1, %2, %3, 40, 20, 20, 1, 1)")
                              .arg(i + 1)
                              .arg(QLatin1String(c.d[i]), QLatin1String(c.g[i])));
        openWindow();
        openThroughWindow(file);

        QStringList titles;
        QStringList refusals;
        // The handler runs while the run's box is up; the other user's UPDATE of S03 then must
        // succeed, so any RuntimeError text is collected as a refusal.
        platform::setMsgHandler([&](const platform::MsgRequest& box) {
            titles << box.title;
            try {
                other.execute(QStringLiteral("UPDATE data SET \"SD 1\" = 7.25 WHERE \"Study Name\" = 'S03'"));
            } catch (const platform::RuntimeError& e) {
                refusals << e.description();
            }
            return platform::MsgResult::OK;
        });
        click("cmdSummary");
        // Cleared right after the click, since the lambda captures this iteration's locals by
        // reference.
        platform::setMsgHandler({});

        EXPECT_EQ(titles, QStringList{QLatin1String(c.title)});
        EXPECT_TRUE(refusals.isEmpty()) << refusals.join(QStringLiteral(" | ")).toStdString();
        // 7.25 still stored proves the run's writes did not overwrite the other user's edit.
        EXPECT_EQ(query(file, QStringLiteral("SELECT \"SD 1\" FROM data WHERE \"Study Name\" = 'S03'"))[0][0].toDouble(),
                  7.25);
        // The run's results are in the file too.
        EXPECT_EQ(query(file, QStringLiteral("SELECT count(\"% Of Weight (d)\") FROM data"))[0][0].toInt(), 5);
        // Closed so the next case opens a fresh window.
        closeWindow();
    }
}
