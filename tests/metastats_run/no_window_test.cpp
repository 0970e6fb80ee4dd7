// A meta-analysis run with no window at all: the studies and the measure in,
// the box texts, the messages, the Rosenthal results and the report out;
// no widget is made and no message is shown by the run itself.
#include "metadb/StudyTable.h"
#include "metastats/MetaAnalysis.h"
#include "platform/Connection.h"
#include "platform/Recordset.h"
#include "testkit/QtTestKit.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A study database of studies given as (name, include, d, N); the group
// sizes half of N each, g 0.9 of d.
struct StudyFile {
    explicit StudyFile(const std::vector<std::tuple<const char*, int, double, int>>& rows)
    {
        path = dir.filePath(QStringLiteral("studies.met"));
        metadb::createStudyDatabase(path);
        connection = std::make_shared<platform::Connection>();
        connection->open(path);
        connection->execute(QStringLiteral("DELETE FROM data"));
        for (const auto& [name, include, d, n] : rows) {
            QSqlQuery q(connection->database());
            q.prepare(QStringLiteral("INSERT INTO data (\"Study Name\", \"Year of Study\", \"Include\", \"Cohen's D\", "
                                     "\"Hedges' G\", \"Total N\", \"N 1\", \"N 2\", \"Measure Used\") "
                                     "VALUES (?, '2000', ?, ?, ?, ?, ?, ?, 'BDI')"));
            for (const QVariant& v : {QVariant(QString::fromLatin1(name)), QVariant(include ? -1 : 0), QVariant(d),
                                      QVariant(d * 0.9), QVariant(n), QVariant(n / 2), QVariant(n / 2)})
                q.addBindValue(v);
            EXPECT_TRUE(q.exec());
        }
        studies.open(connection, metadb::studySql(), QStringLiteral("data"));
    }

    metastats::RunInput input(const QString& measure = {})
    {
        metastats::RunInput in;
        in.connection = connection;
        in.studies = &studies;
        in.measure = measure;
        in.path = path;
        return in;
    }

    QTemporaryDir dir;
    QString path;
    std::shared_ptr<platform::Connection> connection;
    platform::Recordset studies;
};

QStringList titles(const std::vector<platform::MsgRequest>& messages)
{
    QStringList out;
    for (const platform::MsgRequest& m : messages)
        out << (m.title.isEmpty() ? m.text.section(QLatin1Char(':'), 0, 0) : m.title);
    return out;
}

} // namespace

TEST(MetaRunWithoutWindow, TheOutcomeHoldsWhatThereIsToShow)
{
    struct Case {
        const char* what;
        std::vector<std::tuple<const char*, int, double, int>> studies;
        QString measure;
        bool closeFirst;          // the database closed before the run
        QString meanCohen;        // txtMeanCohen of the outcome ("" when none)
        QStringList messages;     // titles, or the text before its first colon
        bool report;
    };
    const Case cases[] = {
        {"two studies", {{"A", 1, 0.2, 20}, {"B", 1, 0.6, 60}}, {}, false, QStringLiteral("0.40000"), {}, true},
        {"the measure picks its studies", {{"A", 1, 0.2, 20}, {"B", 1, 0.6, 60}}, QStringLiteral("bdi"), false,
         QStringLiteral("0.40000"), {}, true},
        {"no variance of d or g: the steps' messages, held",
         {{"A", 1, 0.5, 20}, {"B", 1, 0.5, 40}},
         {},
         false,
         QStringLiteral("0.50000"),
         {QStringLiteral("Cohen's D Error"), QStringLiteral("Hedges' G Error")},
         true},
        {"no study included: the steps' messages and a report of nothing",
         {{"A", 0, 0.5, 20}},
         {},
         false,
         QString(),
         {QStringLiteral("Cohen's D Error"), QStringLiteral("Hedges' G Error")},
         true},
        {"the database closed", {{"A", 1, 0.5, 20}}, {}, true, QString(),
         {QStringLiteral("Data error event hit err"), QStringLiteral("Code Gen Error")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StudyFile file(c.studies);
        if (c.closeFirst)
            file.connection->close();
        testkit::MsgBoxScript shown;
        const metastats::RunOutcome out = metastats::runMetaAnalysis(file.input(c.measure));

        EXPECT_EQ(shown.count(), 0);   // the run shows nothing itself
        EXPECT_TRUE(QApplication::allWidgets().isEmpty());
        EXPECT_EQ(out.boxes.value(QStringLiteral("txtMeanCohen")), c.meanCohen);
        EXPECT_EQ(titles(out.messages), c.messages);
        for (const platform::MsgRequest& m : out.messages)
            EXPECT_EQ(m.parent, nullptr);
        EXPECT_EQ(out.reportMade, c.report);
        EXPECT_EQ(out.rosenthal.has_value(), c.report);
        if (c.report) {
            EXPECT_TRUE(out.reportText.startsWith(QStringLiteral("Beginning Summary:...\r\n")));
            EXPECT_TRUE(out.reportText.contains(QStringLiteral("Database File: ") + file.path + QStringLiteral("\r\n")));
            EXPECT_TRUE(out.reportText.contains(QStringLiteral("Mean Cohen's d: ") + c.meanCohen + QStringLiteral("\r\n")));
        } else {
            EXPECT_TRUE(out.reportText.isEmpty());
        }
    }
}

// Results the file takes but does not keep: nothing of the run is to be
// shown in the boxes, the failure is the last message, no report.
TEST(MetaRunWithoutWindow, ResultsTheFileDoesNotKeepLeaveNoBoxTexts)
{
    StudyFile file({{"A", 1, 0.2, 20}, {"B", 1, 0.6, 60}});
    file.connection->execute(QStringLiteral("CREATE TRIGGER keep BEFORE UPDATE OF \"Z Score Of d\" ON data "
                                            "BEGIN SELECT RAISE(IGNORE); END"));
    const metastats::RunOutcome out = metastats::runMetaAnalysis(file.input());
    EXPECT_TRUE(out.boxes.isEmpty());
    EXPECT_FALSE(out.reportMade);
    EXPECT_FALSE(out.rosenthal.has_value());
    ASSERT_EQ(out.messages.size(), 2u);
    EXPECT_TRUE(out.messages[0].text.startsWith(
        QStringLiteral("Data error event hit err: The results could not be written to the study database: ")));
    EXPECT_EQ(out.messages[1].title, QStringLiteral("Code Gen Error"));
}
