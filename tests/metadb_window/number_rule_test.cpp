// A study database made by another tool, its number columns declared
// otherwise than this program declares them (or as this program does, but
// filled past its checks) and holding values in every form other tools
// store them: the grid, its printout, the summary boxes, the report's
// numbers and study lists and the weights the run writes all read each
// number by the one rule, and agree with an oracle made from the rule's
// table.
#include "MetDataTestSupport.h"
#include "metadb/PrintDG.h"
#include "metadb/StudyTable.h"
#include "metastats/MetaRun.h"
#include "platform/Numbers.h"
#include "testkit/StoredNumberForms.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using metastats::fixedFive;
using metdatatest::MetDataTest;
using metdatatest::query;
using testkit::kStoredNumberForms;

namespace {

QString formName(int form) { return QStringLiteral("Form %1 study").arg(form, 2, 10, QLatin1Char('0')); }

// A study database whose number columns are declared `declaration`, one
// study per stored form: its Cohen's D, Hedges' G and Total N all hold the
// form, its Used SD 1 and each group 10 people.
void makeOtherToolsFile(const QString& file, const char* declaration)
{
    platform::Connection c;
    c.create(file);
    static const QRegularExpression own(
        QStringLiteral("DOUBLE CHECK \\(typeof\\(\"[^\"]+\"\\) IN \\('null', 'real', 'integer'\\)\\)"));
    for (QString sql : metadb::studyTableDdl()) {
        sql.replace(own, QLatin1String(declaration));
        c.execute(sql);
    }
    int form = 0;
    for (const testkit::StoredNumberForm& f : kStoredNumberForms)
        c.execute(QStringLiteral("INSERT INTO data (\"Study Name\", \"Year of Study\", \"Cohen's D\", \"Hedges' G\", "
                                 "\"Total N\", \"Used SD\", \"N 1\", \"N 2\") VALUES ('%1', '2000', %2, %2, %2, 1, 10, 10)")
                      .arg(formName(++form), QLatin1String(f.literal)));
}

// What the rule's table says of the studies: each one's d and N, and the
// summary of the d's and of the N's that count.
struct Oracle {
    std::vector<double> d, n;   // by form; NaN: missing
    struct Summary {
        double mean = 0, min = 0, max = 0, sum = 0;
        int count = 0;
    };
    static Summary summary(const std::vector<double>& values)
    {
        Summary s;
        s.min = std::numeric_limits<double>::infinity();
        s.max = -s.min;
        for (double v : values)
            if (!std::isnan(v)) {
                s.sum += v;
                ++s.count;
                s.min = std::min(s.min, v);
                s.max = std::max(s.max, v);
            }
        s.mean = s.sum / s.count;
        return s;
    }
    Oracle()
    {
        for (const testkit::StoredNumberForm& f : kStoredNumberForms) {
            d.push_back(f.number);
            n.push_back(f.negative() ? NAN : f.number);
        }
    }
};

} // namespace

TEST_F(MetDataTest, NumberColumnsAreReadByOneRuleWhateverTheFileHolds)
{
    const Oracle oracle;
    const Oracle::Summary ds = Oracle::summary(oracle.d);
    const Oracle::Summary ns = Oracle::summary(oracle.n);
    const int forms = int(std::size(kStoredNumberForms));
    openWindow();
    for (const char* declaration : testkit::kNumberDeclarations) {
        SCOPED_TRACE(declaration);
        const QString file = dir.filePath(QStringLiteral("numbers %1.met").arg(QLatin1String(declaration)));
        makeOtherToolsFile(file, declaration);
        openThroughWindow(file);
        ASSERT_EQ(gridRows(), forms);

        // The grid and its printout, in the order of the study names: a
        // number as itself (a sample size below 0 too, as the file holds it),
        // anything else empty.
        for (int row = 0; row < forms; ++row) {
            const testkit::StoredNumberForm& f = kStoredNumberForms[row];
            SCOPED_TRACE(f.literal);
            ASSERT_EQ(cell(row, column("Study Name")), formName(row + 1));
            const QString shown = f.missing() ? QString() : platform::numText(f.number);
            for (const char* field : {"Cohen's D", "Hedges' G", "Total N"}) {
                EXPECT_EQ(cell(row, column(field)), shown) << field;
                EXPECT_EQ(metadb::PrintDG::cellText(w->StudyRecordset()->valueAt(row, column(field))), shown)
                    << field;
            }
        }

        {
            testkit::MsgBoxScript msgs;
            click("cmdSummary");
            ASSERT_EQ(msgs.count(), 0) << msgs.texts().join(QStringLiteral(" | ")).toStdString();
        }
        // The summary query's boxes.
        const struct {
            const char* box;
            QString text;
        } boxes[] = {
            {"txtMeanCohen", fixedFive(ds.mean)},       {"txtDMin", fixedFive(ds.min)},
            {"txtDMax", fixedFive(ds.max)},             {"txtDStat", QString::number(ds.count)},
            {"txtTotalD", fixedFive(ds.sum)},           {"txtMeanG", fixedFive(ds.mean)},
            {"txtMeanGStat", QString::number(ds.count)}, {"txtNMean", fixedFive(ns.mean)},
            {"txtNMin", fixedFive(ns.min)},             {"txtNMax", fixedFive(ns.max)},
            {"txtNStat", QString::number(ns.count)},    {"txtTotalNSummary", fixedFive(ns.sum)},
        };
        for (const auto& b : boxes)
            EXPECT_EQ(testkit::text(w, QString::fromLatin1(b.box)), b.text) << b.box;

        // The report's numbers and its study lists, each study's effect as
        // the grid shows it; the weights written for the studies that have
        // both a d and an N.
        // Each line ended by one line break, however the box keeps its ends.
        QString report = testkit::text(w, QStringLiteral("txtResults"));
        report.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        for (const QString& line : {QStringLiteral("Mean Cohen's d: ") + fixedFive(ds.mean),
                                    QStringLiteral("Minimum Cohen's d: ") + fixedFive(ds.min),
                                    QStringLiteral("Maximum Cohen's d: ") + fixedFive(ds.max),
                                    QStringLiteral("Mean Cohen's d Based On %1 Studies:").arg(ds.count),
                                    QStringLiteral("Minimum Total N: ") + fixedFive(ns.min),
                                    QStringLiteral("Maximum Total N: ") + fixedFive(ns.max)})
            EXPECT_TRUE(report.contains(line)) << line.toStdString();
        const QList<QVariantList> weights =
            query(file, QStringLiteral("SELECT \"% Of Weight (d)\" FROM data ORDER BY \"Study Name\""));
        ASSERT_EQ(weights.size(), forms);
        for (int row = 0; row < forms; ++row) {
            const double d = oracle.d[size_t(row)];
            const double n = oracle.n[size_t(row)];
            SCOPED_TRACE(kStoredNumberForms[row].literal);
            const QString head = QStringLiteral("   %1 (2000").arg(formName(row + 1));
            const QString dShown = cell(row, column("Cohen's D"));
            EXPECT_EQ(report.contains(head + QStringLiteral(") where Cohen's d = ") + dShown + QStringLiteral("\n")),
                      !std::isnan(d));
            const bool weighted = !std::isnan(d) && !std::isnan(n);
            EXPECT_EQ(report.contains(head + QStringLiteral(") where: Cohen's d = ") + dShown + QStringLiteral("; N = ") +
                                      cell(row, column("Total N")) + QStringLiteral("; Weighting = ")),
                      weighted);
            EXPECT_EQ(report.count(formName(row + 1)) > 0, !std::isnan(d));
            EXPECT_EQ(!weights[row][0].isNull(), weighted);
        }
    }
}
