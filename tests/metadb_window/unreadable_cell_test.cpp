// A grid cell whose value cannot be read says so ("#Error") and the user is
// told once, after the paint that read it, whatever the number of cells and
// paints; the window stays usable.
#include "MetDataTestSupport.h"
#include "metadb/StudyTable.h"

#include <QHeaderView>
#include <QRegularExpression>

using namespace metdatatest;

namespace {

class MetDataUnreadable : public MetDataTest {
protected:
    // Paints the grid and its headings as a screen shows them, then lets
    // the events that follow a paint run.
    void paint()
    {
        grid()->grab();
        grid()->horizontalHeader()->grab();
        testkit::settle();
    }
    QString heading(int column) { return grid()->model()->headerData(column, Qt::Horizontal).toString(); }
    // Opens a file with the Open command, its messages left to the caller.
    void open(const QString& file)
    {
        testkit::FileDialogScript dialogs({file});
        click("cmdOpenDB");
    }
    QString editText(int row, int column)
    {
        return grid()->model()->data(grid()->model()->index(row, column), Qt::EditRole).toString();
    }
};

const QString kMessageHead = QStringLiteral("Some values of this database cannot be read; their cells show \"#Error\".\n");

} // namespace

// Another tool's file whose Study Sample has no declared type and holds an
// infinity in one study, which no text shows.
TEST_F(MetDataUnreadable, AValueNoTextShowsSaysSoOnce)
{
    const QString file = path("infinite.met");
    {
        platform::Connection c;
        c.create(file);
        for (QString sql : metadb::studyTableDdl()) {
            sql.replace(QRegularExpression(QStringLiteral("\"Study Sample\" VARCHAR\\(100\\) [^,]+\\)\\),")),
                        QStringLiteral("\"Study Sample\","));
            c.execute(sql);
        }
        c.execute(QStringLiteral("INSERT INTO data (\"Study Name\", \"Study Sample\") VALUES ('A', 'adults'), "
                                 "('B', 9e999)"));
    }
    openWindow();
    testkit::MsgBoxScript msgs;
    open(file);
    const int sample = column("Study Sample");
    for (int i = 0; i < 3; ++i)
        paint();
    EXPECT_EQ(cell(0, sample), QStringLiteral("adults"));
    EXPECT_EQ(cell(1, sample), QStringLiteral("#Error"));
    EXPECT_EQ(editText(1, sample), QStringLiteral("#Error"));
    paint();
    ASSERT_EQ(msgs.count(), 1) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(msgs.shown()[0].text, kMessageHead + QStringLiteral("Overflow"));
    // The window goes on: a run and another opening work; a file opened
    // again is told of anew.
    const auto told = [&msgs] { return int(msgs.texts().filter(kMessageHead).size()); };
    click("cmdSummary");
    paint();
    EXPECT_EQ(told(), 1) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    open(file);
    paint();
    EXPECT_EQ(told(), 2) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
}

// A record set that fails every read (closed behind the grid's back): the
// cells and headings say so, no cell takes an edit, and the user is told
// once.
TEST_F(MetDataUnreadable, ARecordsetThatFailsSaysSoOnce)
{
    const QString file = path("closed.met");
    openWindow();
    createThroughWindow(file);
    platform::Recordset* rs = w->StudyRecordset();
    rs->setChangeListener({});
    rs->close();
    testkit::MsgBoxScript msgs;
    for (int i = 0; i < 3; ++i)
        paint();
    EXPECT_EQ(cell(0, 2), QStringLiteral("#Error"));
    EXPECT_EQ(editText(0, 2), QStringLiteral("#Error"));
    EXPECT_EQ(heading(2), QStringLiteral("#Error"));
    EXPECT_FALSE(grid()->model()->flags(grid()->model()->index(0, 2)) & Qt::ItemIsEditable);
    ASSERT_EQ(msgs.count(), 1) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(msgs.shown()[0].text, kMessageHead + QStringLiteral("Operation is not allowed when the object is closed."));
}
