// A measure typed selects the same studies in the summary query (the panel's
// counts and means) and in the steps (their counts, sums, Z scores and
// weights), however another tool stored `Measure Used`: text, a whole
// number, a real or a blob, text or a blob whose bytes are not UTF-8
// (Latin-1), in a column declared text, real, integer, BLOB or without a
// type.
#include "RunHarness.h"
#include "metadb/StudyTable.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

using runharness::RunHarness;

namespace {

// The study table with `Measure Used` declared `declared` (another tool's
// file), the project's other columns as they are.
void remakeWithMeasureDeclared(RunHarness& h, const QString& declared)
{
    QString ddl = metadb::studyTableDdl().first();
    const int from = ddl.indexOf(QStringLiteral("\"Measure Used\" "));
    const int to = ddl.indexOf(QStringLiteral(", \"N 1\""), from);
    ASSERT_TRUE(from > 0 && to > from) << ddl.toStdString();
    ddl.replace(from, to - from, QStringLiteral("\"Measure Used\" ") + declared);
    h.connection->execute(QStringLiteral("DROP TABLE data"));
    h.connection->execute(ddl);
}

void addStudy(RunHarness& h, const QString& name, const QVariant& measure, double d, double n)
{
    QSqlQuery q(h.connection->database());
    q.prepare(QStringLiteral("INSERT INTO data (\"Study Name\", \"Include\", \"Measure Used\", \"Cohen's D\", "
                             "\"Hedges' G\", \"Total N\", \"N 1\", \"N 2\") VALUES (?, -1, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant& v : {QVariant(name), measure, QVariant(d), QVariant(d), QVariant(n), QVariant(n / 2),
                              QVariant(n / 2)})
        q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
}

// A box's number; none (NaN, equal to nothing) when it shows none.
double numberIn(const QString& text)
{
    double d = 0;
    return platform::tryCdbl(text, d) ? d : std::nan("");
}

} // namespace

TEST(MetaRunMeasureStorage, QueryAndStepsSelectTheSameStudies)
{
    const QStringList declared = {QStringLiteral("VARCHAR(100)"), QStringLiteral("REAL"), QStringLiteral("INTEGER"),
                                  QString(), QStringLiteral("BLOB")};
    struct Storage {
        const char* what;
        QVariant stored;   // bound as it is, unless `sql` gives the value
        QString typed;
        int studies[5];   // studies of the measure, by declared type as above
        const char* sql = nullptr;
    };
    // "Ängst" in Latin-1 (C4 6E 67 73 74), as the grid shows it and a person
    // copies it from there into the measure box: the byte that is not UTF-8
    // read as U+FFFD.
    const QString latin1Shown = QChar(0xFFFD) + QStringLiteral("ngst");
    const Storage storages[] = {
        // A text that is no number counts as missing in a number column.
        {"text", QStringLiteral("BDI"), QStringLiteral("bdi"), {2, 0, 0, 2, 2}},
        {"text of a number", QStringLiteral("5"), QStringLiteral("5"), {2, 2, 2, 2, 2}},
        {"integer", qlonglong(5), QStringLiteral("5"), {2, 2, 2, 2, 2}},
        {"real", 5.5, QStringLiteral("5.5"), {2, 2, 2, 2, 2}},
        // A text column keeps a real as the engine writes it, "5.0".
        {"whole real", 5.0, QStringLiteral("5"), {0, 2, 2, 2, 2}},
        {"blob", QByteArray("BDI"), QStringLiteral("bdi"), {2, 0, 0, 2, 2}},
        {"Latin-1 text", {}, latin1Shown, {2, 0, 0, 2, 2}, "CAST(X'C46E677374' AS TEXT)"},
        {"Latin-1 blob", QByteArray("\xC4ngst"), latin1Shown, {2, 0, 0, 2, 2}},
    };
    for (int t = 0; t < declared.size(); ++t) {
        for (const Storage& s : storages) {
            SCOPED_TRACE(std::string(s.what) + " in a column declared '" + declared[t].toStdString() + "'");
            RunHarness h;
            remakeWithMeasureDeclared(h, declared[t]);
            addStudy(h, QStringLiteral("A"), s.stored, 0.2, 20);
            addStudy(h, QStringLiteral("B"), s.stored, 0.6, 60);
            addStudy(h, QStringLiteral("C"), QStringLiteral("Other"), 3.0, 100);
            if (s.sql)
                h.connection->execute(QStringLiteral("UPDATE data SET \"Measure Used\" = %1 WHERE \"Study Name\" <> 'C'")
                                          .arg(QLatin1String(s.sql)));
            h.open();
            if (s.typed == latin1Shown && s.studies[t] > 0) {   // copied from the grid's cell
                const int field = h.studies.fieldIndex(QStringLiteral("Measure Used"));
                EXPECT_EQ(h.studies.textAt(0, field).value_or(QString()), s.typed);
            }
            testkit::MsgBoxScript boxes;
            h.run(s.typed);
            for (const auto& m : boxes.shown())
                EXPECT_NE(m.title, QStringLiteral("Code Gen Error")) << m.text.toStdString();

            const QString k = QString::number(s.studies[t]);
            // The summary query's count and the steps' counts.
            EXPECT_EQ(h.text(QStringLiteral("txtDStat")), k);
            EXPECT_EQ(h.text(QStringLiteral("txtMeanDStatSummary")), k);
            EXPECT_EQ(h.text(QStringLiteral("txtStudiesD")), k);
            EXPECT_EQ(h.text(QStringLiteral("txtMeanGStat")), h.text(QStringLiteral("txtMeanGStatSummary")));
            // Their sums and means over the same studies.
            EXPECT_EQ(h.text(QStringLiteral("txtNStat")), k);
            if (s.studies[t] > 0) {
                EXPECT_EQ(h.text(QStringLiteral("txtMeanCohen")), QStringLiteral("0.40000"));
                EXPECT_EQ(numberIn(h.text(QStringLiteral("txtTotalNSummary"))),
                          numberIn(h.text(QStringLiteral("txtTotalND"))));
                EXPECT_EQ(numberIn(h.text(QStringLiteral("txtTotalD"))), numberIn(h.text(QStringLiteral("txtSumD"))));
                EXPECT_EQ(h.stored(QStringLiteral("% Of Weight (d)"), QStringLiteral("A")), QStringLiteral("25"));
            } else {
                EXPECT_EQ(h.text(QStringLiteral("txtMeanCohen")), QString());
                EXPECT_EQ(h.stored(QStringLiteral("% Of Weight (d)"), QStringLiteral("A")), QStringLiteral("NULL"));
            }
            EXPECT_EQ(h.stored(QStringLiteral("% Of Weight (d)"), QStringLiteral("C")), QStringLiteral("NULL"));
        }
    }
}
