// Every print to a PDF file over an earlier PDF: File > Print Report of the
// three main windows, the study grid's print and the captured window's print.
// With each create, write, sync and rename of the print failed in turn (a
// full disk, a failing device), and over a PDF the user may not write: one
// message that names the file and the cause, the earlier PDF byte for byte,
// nothing left in the folder.
#include "ProgramFiles.h"
#include "metadb/frmMetData.h"
#include "shell/frmPrint.h"
#include "testkit/AnotherUser.h"
#include "testkit/FaultInjection.h"
#include "testkit/MetaDbWindows.h"
#include "testkit/QtTestKit.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstring>

using programfiles::Program;

namespace {

// The print command of one window, given as a person gives it; the windows
// it needs live as long as it does.
struct PrintCommand {
    std::shared_ptr<void> windows;
    std::function<void()> press;
};

struct PdfPrint {
    QString name;
    std::function<PrintCommand()> open;
};

std::vector<PdfPrint> pdfPrints()
{
    std::vector<PdfPrint> prints;
    for (const Program& p : programfiles::programs()) {
        prints.push_back({QString::fromLatin1(p.title) + QStringLiteral(" report"), [p] {
                              programfiles::useProgram(p.title, p.exe);
                              std::shared_ptr<frame::MainFrame> w = programfiles::shown(p);
                              return PrintCommand{w, [w] { programfiles::trigger(w.get(), "mnuFilePrint"); }};
                          }});
    }
    prints.push_back({QStringLiteral("study grid"), [] {
                          programfiles::useProgram("Tarvoss", "Tarvoss5");
                          auto folder = std::make_shared<QTemporaryDir>();
                          // The database is the user's own wherever the print runs as
                          // another user: its folder is open to every user, as a home is.
                          EXPECT_TRUE(QFile::setPermissions(folder->path(), QFileDevice::Permissions(0x7755)));
                          metadb::frmMetData* w = metadb::showMetData();
                          testkit::settle();
                          {
                              testkit::FileDialogScript dialogs({folder->filePath(QStringLiteral("studies.met"))});
                              testkit::MsgBoxScript msgs;
                              testkit::click(testkit::find<QPushButton>(w, QStringLiteral("cmdNewDB")));
                              EXPECT_EQ(msgs.count(), 0) << msgs.texts().join(QLatin1Char('|')).toStdString();
                          }
                          testkit::click(testkit::find<QPushButton>(w, QStringLiteral("cmdPrintDG")));
                          const std::shared_ptr<void> closes(folder.get(), [folder](void*) {
                              if (QWidget* open = metadb::metDataWindow())
                                  open->close();
                              testkit::settle();
                          });
                          return PrintCommand{closes, [w] {
                                                  testkit::click(testkit::find<QPushButton>(w, QStringLiteral("cmdPrint")));
                                              }};
                      }});
    prints.push_back({QStringLiteral("captured window"), [] {
                          programfiles::useProgram("Quellin", "Quellin5");
                          auto dlg = std::make_shared<shell::frmPrint>();
                          dlg->show();
                          testkit::settle(20);
                          QApplication::setActiveWindow(dlg.get());
                          {
                              testkit::MsgBoxScript wait;
                              testkit::click(testkit::find(dlg.get(), QStringLiteral("CmdCaptureWindow")));
                          }
                          EXPECT_FALSE(dlg->picture().isNull());
                          return PrintCommand{dlg, [d = dlg.get()] { testkit::click(testkit::find(d, QStringLiteral("cmdPrint"))); }};
                      }});
    return prints;
}

const QByteArray kEarlier("%PDF-1.4\n% the earlier print\n%%EOF\n");

// The one message of a print that failed: it names the file and the cause.
void expectOneMessageNaming(const QStringList& messages, const QString& pdf, const QString& cause)
{
    ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(pdf))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(cause)) << messages[0].toStdString();
}

} // namespace

TEST(PrintFaults, AFailedPrintToAPdfIsToldAndKeepsTheEarlierPdf)
{
    for (const PdfPrint& print : pdfPrints()) {
        const PrintCommand command = print.open();
        for (const int error : {ENOSPC, EIO}) {
            SCOPED_TRACE(print.name.toStdString() + ", " + testkit::faultText(error));
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
            testkit::PrintDialogScript printer(pdf);
            testkit::FaultPlan plan;
            plan.under = dir.path().toStdString();
            plan.error = error;
            QStringList messages;
            const int runs = testkit::sweepFaults(
                plan, [&] { ASSERT_TRUE(testkit::writeFileBytes(pdf, kEarlier)); },
                [&] {
                    testkit::MsgBoxScript msgs;
                    command.press();
                    messages = msgs.texts();
                },
                [&](int n, bool fired) {
                    EXPECT_EQ(testkit::namesInFolder(dir.path()), QStringList{QStringLiteral("report.pdf")})
                        << "run " << n;
                    if (!fired) {
                        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
                        EXPECT_TRUE(testkit::fileBytes(pdf).startsWith("%PDF"));
                        EXPECT_NE(testkit::fileBytes(pdf), kEarlier);
                        return;
                    }
                    SCOPED_TRACE("run " + std::to_string(n));
                    expectOneMessageNaming(messages, pdf, QString::fromStdString(testkit::faultText(error)));
                    EXPECT_EQ(testkit::fileBytes(pdf), kEarlier);
                });
            EXPECT_GE(runs, 3);
        }
    }
}

TEST(PrintFaults, APdfTheUserMayNotWriteIsKeptAndTheRefusalTold)
{
    for (const PdfPrint& print : pdfPrints()) {
        SCOPED_TRACE(print.name.toStdString());
        const PrintCommand command = print.open();
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // A folder everyone may write, holding a PDF nobody may write.
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        ASSERT_TRUE(testkit::writeFileBytes(pdf, kEarlier));
        ASSERT_TRUE(QFile::setPermissions(pdf, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        testkit::PrintDialogScript printer(pdf);
        testkit::MsgBoxScript msgs;
        {
            testkit::AsAnotherUser other;
            command.press();
        }
        expectOneMessageNaming(msgs.texts(), pdf, QString::fromLocal8Bit(std::strerror(EACCES)));
        EXPECT_EQ(testkit::fileBytes(pdf), kEarlier);
        EXPECT_EQ(testkit::namesInFolder(dir.path()), QStringList{QStringLiteral("report.pdf")});
    }
}
