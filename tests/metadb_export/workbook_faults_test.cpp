// The workbook export over an earlier workbook, with every write, sync,
// create and rename in the temporary folder the workbook is built in (where
// the workbook library keeps its parts) and in the workbook's own folder
// failed in turn, as a full disk or a failing device fails them. Either the
// whole workbook is saved, or the export fails naming the file and the
// cause: the earlier workbook byte for byte, nothing left in the folder.
#include "export_fixtures.h"
#include "metadb/WorkbookExport.h"
#include "metadb/WorkbookNumbers.h"
#include "platform/Errors.h"
#include "testkit/FaultInjection.h"
#include "testkit/QtTestKit.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace exportfixtures;

namespace {

// Every part of the workbook as one stream, but its creation time and the
// library's fixed theme: the theme is written a few elements per call, so
// that a call failed alone drops whole elements and leaves well-formed XML
// (a full disk drops whole buffers, which no longer parse).
QByteArray partsButCreationTime(const QString& xlsx)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("-x"),
                                         QStringLiteral("docProps/core.xml"), QStringLiteral("xl/theme/theme1.xml")});
    if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0)
        return "<unreadable>";
    return unzip.readAllStandardOutput();
}

} // namespace

TEST(WorkbookExportFaults, AWorkbookTornInTheTemporaryFolderIsNotSaved)
{
    QTemporaryDir sources;
    QTemporaryDir target;
    ASSERT_TRUE(sources.isValid() && target.isValid());
    // Texts, yes/no values, a number the library's 16 digits do not hold
    // (its sheet is written again) and rows enough to fill several buffers.
    const QString db = sources.filePath(QStringLiteral("studies.met"));
    makeDatabase(db, {createStudyTable(),
                      insertStudy({{"Study ID", "1"}, {"Study Name", "'Smith & <Co>'"}, {"Include", "-1"},
                                   {"Cohen's D", "11.905222543052886"}}),
                      QStringLiteral("create table notes (id integer, v text)")});
    fillTable(db, QStringLiteral("notes"), 400,
              [](int i) { return QStringLiteral("%1, 'note %1 of the study file'").arg(i); });

    const QByteArray savedTmp = qgetenv("TMPDIR");
    const auto restore = qScopeGuard([&] { qputenv("TMPDIR", savedTmp); });
    qputenv("TMPDIR", QFile::encodeName(target.path()));

    const QString xlsx = target.filePath(QStringLiteral("studies.xlsx"));
    metadb::WorkbookExportHooks yes;
    yes.confirmReplace = [](const QString&) { return true; };
    ASSERT_EQ(metadb::exportWorkbook(db, xlsx, yes), metadb::WorkbookSave::Saved);
    const QByteArray whole = partsButCreationTime(xlsx);
    ASSERT_TRUE(whole.contains("11.905222543052886")) << "the sheet was not written again";

    const QByteArray earlier("earlier workbook");
    for (const int error : {ENOSPC, EIO}) {
        SCOPED_TRACE(testkit::faultText(error));
        testkit::FaultPlan plan;
        plan.under = target.path().toStdString();
        plan.error = error;
        QString failure;
        int saved = 0;
        const int runs = testkit::sweepFaults(
            plan, [&] { ASSERT_TRUE(testkit::writeFileBytes(xlsx, earlier)); },
            [&] {
                failure.clear();
                try {
                    metadb::exportWorkbook(db, xlsx, yes);
                } catch (const platform::RuntimeError& e) {
                    failure = e.description();
                }
            },
            [&](int n, bool) {
                SCOPED_TRACE(n);
                EXPECT_EQ(testkit::namesInFolder(target.path()), QStringList{QStringLiteral("studies.xlsx")});
                if (failure.isEmpty()) {
                    // Saved: the whole workbook, as the export without a fault.
                    ++saved;
                    EXPECT_TRUE(partsButCreationTime(xlsx) == whole) << "a workbook other than the whole one was saved";
                    return;
                }
                // The file, then the cause: the system's words, or what
                // the workbook lost where the library went on past them.
                EXPECT_TRUE(failure.contains(QDir::toNativeSeparators(xlsx))) << failure.toStdString();
                EXPECT_TRUE(failure.contains(QString::fromStdString(testkit::faultText(error)))
                            || failure.contains(QLatin1String("does not read back whole"))
                            || failure.contains(QLatin1String("The workbook could not be completed: ")))
                    << failure.toStdString();
                EXPECT_EQ(testkit::fileBytes(xlsx), earlier);
            });
        EXPECT_GE(runs, 5);
        EXPECT_GE(saved, 1);
    }
}

// The digits' rewrite of a workbook in a folder whose writes fail in turn:
// it fails, or the workbook it leaves reads back whole.
TEST(WorkbookExportFaults, TheDigitsRewriteTellsAWriteItLost)
{
    QTemporaryDir sources;
    QTemporaryDir target;
    ASSERT_TRUE(sources.isValid() && target.isValid());
    const QString db = sources.filePath(QStringLiteral("studies.met"));
    makeDatabase(db, {QStringLiteral("create table t (v real)"), QStringLiteral("insert into t values (0.5)")});
    const QString built = sources.filePath(QStringLiteral("built.xlsx"));
    ASSERT_EQ(metadb::exportWorkbook(db, built, {}), metadb::WorkbookSave::Saved);
    const QByteArray library = testkit::fileBytes(built);

    const QString xlsx = target.filePath(QStringLiteral("studies.xlsx"));
    testkit::FaultPlan plan;
    plan.under = target.path().toStdString();
    bool failed = false;
    const int runs = testkit::sweepFaults(
        plan, [&] { ASSERT_TRUE(testkit::writeFileBytes(xlsx, library)); },
        [&] {
            failed = false;
            try {
                metadb::rewriteNumbers(xlsx, {{1, {0.5}}});
            } catch (const platform::RuntimeError&) {
                failed = true;
            }
        },
        [&](int n, bool) {
            SCOPED_TRACE(n);
            if (!failed) {
                EXPECT_EQ(metadb::workbookDamage(xlsx).toStdString(), "");
            }
        });
    EXPECT_GE(runs, 3);
}
