// The workbook export over an earlier workbook, with every write, sync,
// create and rename in the temporary folder the workbook is built in (where
// the workbook library keeps its parts) and in the workbook's own folder
// failed in turn, as a full disk or a failing device fails them. Either the
// whole workbook is saved, or the export fails naming the file and the
// cause: the earlier workbook byte for byte, nothing left in the folder.
// The same holds when a write is lost (reported done, never on disk), and
// damage that the archive reader passes over is found all the same.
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

// The temporary folder (TMPDIR) at `folder` while it lives.
class TemporaryFolderAt {
public:
    explicit TemporaryFolderAt(const QString& folder)
        : saved_(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TemporaryFolderAt() { qputenv("TMPDIR", saved_); }
    TemporaryFolderAt(const TemporaryFolderAt&) = delete;
    TemporaryFolderAt& operator=(const TemporaryFolderAt&) = delete;

private:
    QByteArray saved_;
};

// Exports the database as `xlsx` once without faults: its parts but for the
// creation time, whose sheet the digits' rewrite wrote again; empty (and a
// test failure) otherwise.
QByteArray exportedWithNumbersWrittenAgain(const QString& db, const QString& xlsx,
                                           const metadb::WorkbookExportHooks& hooks)
{
    EXPECT_EQ(metadb::exportWorkbook(db, xlsx, hooks), metadb::WorkbookSave::Saved);
    const QByteArray whole = partsButCreationTime(xlsx);
    EXPECT_TRUE(whole.contains("11.905222543052886")) << "the sheet was not written again";
    return whole.contains("11.905222543052886") ? whole : QByteArray();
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

    const TemporaryFolderAt inTarget(target.path());
    const QString xlsx = target.filePath(QStringLiteral("studies.xlsx"));
    metadb::WorkbookExportHooks yes;
    yes.confirmReplace = [](const QString&) { return true; };
    const QByteArray whole = exportedWithNumbersWrittenAgain(db, xlsx, yes);
    ASSERT_FALSE(whole.isEmpty());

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

// The digits' rewrite of a workbook in a folder whose writes, or whose
// reads, fail in turn: it fails, or the workbook it leaves reads back whole.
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
    for (const unsigned calls : {unsigned(testkit::FaultAll), unsigned(testkit::FaultRead)}) {
        SCOPED_TRACE(calls == testkit::FaultRead ? "reads" : "writes");
        testkit::FaultPlan plan;
        plan.under = target.path().toStdString();
        plan.calls = calls;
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
        EXPECT_GE(runs, calls == testkit::FaultRead ? 1 : 3);
    }
}

// The export with each write in its temporary folder lost in turn: the
// system reports the write done and the disk never has it. Both the
// workbook library's archive and the digits' rewrite of it are written
// there, and neither can tell; the export reads the workbook back after
// each. Either the whole workbook is saved, or the export fails naming the
// file, and the earlier workbook stays byte for byte.
TEST(WorkbookExportFaults, AWriteLostInTheTemporaryFolderIsFoundByReadingBack)
{
    QTemporaryDir sources;
    QTemporaryDir temporary;
    QTemporaryDir target;
    ASSERT_TRUE(sources.isValid() && temporary.isValid() && target.isValid());
    // A number the library's 16 digits do not hold: its sheet is written again.
    const QString db = sources.filePath(QStringLiteral("studies.met"));
    makeDatabase(db, {QStringLiteral("create table t (v real, w text)"),
                      QStringLiteral("insert into t values (11.905222543052886, 'a note')"),
                      QStringLiteral("insert into t values (0.5, 'another note')")});

    const TemporaryFolderAt inTemporary(temporary.path());
    const QString xlsx = target.filePath(QStringLiteral("studies.xlsx"));
    metadb::WorkbookExportHooks yes;
    yes.confirmReplace = [](const QString&) { return true; };
    const QByteArray whole = exportedWithNumbersWrittenAgain(db, xlsx, yes);
    ASSERT_FALSE(whole.isEmpty());

    const QByteArray earlier("earlier workbook");
    testkit::FaultPlan plan;
    plan.under = temporary.path().toStdString();
    plan.calls = testkit::FaultWrite;
    plan.lose = true;
    QString failure;
    int failed = 0;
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
            EXPECT_EQ(testkit::namesInFolder(temporary.path()), QStringList());
            if (failure.isEmpty()) {
                EXPECT_TRUE(partsButCreationTime(xlsx) == whole) << "a workbook other than the whole one was saved";
                return;
            }
            ++failed;
            EXPECT_TRUE(failure.contains(QDir::toNativeSeparators(xlsx))) << failure.toStdString();
            EXPECT_TRUE(failure.contains(QLatin1String("does not read back whole"))) << failure.toStdString();
            EXPECT_EQ(testkit::fileBytes(xlsx), earlier);
        });
    EXPECT_GE(runs, 4);
    EXPECT_GE(failed, 2);
}

namespace {

// The workbook's bytes with the checksum stored for one part changed, in the
// archive's directory and in the part's own header, its content as it was.
// Empty when the archive has no such part.
QByteArray withWrongChecksum(QByteArray zip, const QByteArray& part)
{
    const auto u16 = [&](qsizetype at) { return quint16(uchar(zip[at]) | uchar(zip[at + 1]) << 8); };
    const auto u32 = [&](qsizetype at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0; at = zip.indexOf("PK\x01\x02", at + 4)) {
        if (zip.mid(at + 46, u16(at + 28)) != part)
            continue;
        zip[at + 16] = char(zip[at + 16] ^ 0x5a);
        const qsizetype local = u32(at + 42);
        if (zip.mid(local, 4) != QByteArray("PK\x03\x04"))
            return {};
        // A part whose checksum follows its content has none in its header.
        if (!(u16(local + 6) & 8))
            zip[local + 14] = char(zip[local + 14] ^ 0x5a);
        return zip;
    }
    return {};
}

} // namespace

// Damage that minizip reads past without a word does not read back whole: a
// part whose content does not give the checksum stored for it, whether a
// worksheet (which the digits' rewrite packs anew) or a part the rewrite
// copies as it was packed; and an archive whose last byte is missing (the
// high byte of its comment's length), which other programs refuse.
TEST(WorkbookExportFaults, DamageMinizipReadsPastDoesNotReadBackWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("studies.met"));
    makeDatabase(db, {QStringLiteral("create table t (v real)"),
                      QStringLiteral("insert into t values (11.905222543052886)")});
    const QString xlsx = dir.filePath(QStringLiteral("studies.xlsx"));
    ASSERT_EQ(metadb::exportWorkbook(db, xlsx, {}), metadb::WorkbookSave::Saved);
    const QByteArray built = testkit::fileBytes(xlsx);
    ASSERT_EQ(metadb::workbookDamage(xlsx).toStdString(), "");

    const struct {
        QByteArray damaged;
        const char* damage;
    } cases[] = {
        {withWrongChecksum(built, "xl/worksheets/sheet1.xml"),
         "the part xl/worksheets/sheet1.xml does not read back as it was stored"},
        {withWrongChecksum(built, "[Content_Types].xml"),
         "the part [Content_Types].xml does not read back as it was stored"},
        {built.chopped(1), "the end of its archive directory is cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        ASSERT_FALSE(c.damaged.isEmpty()) << "no such part";
        const QString file = dir.filePath(QStringLiteral("damaged.xlsx"));
        ASSERT_TRUE(testkit::writeFileBytes(file, c.damaged));
        EXPECT_EQ(metadb::workbookDamage(file).toStdString(), c.damage);
    }
}
