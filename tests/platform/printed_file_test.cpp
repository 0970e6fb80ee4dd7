// A print to a file is made in memory and saved as a whole once it is
// finished: the file is untouched while the print runs, the saved file is
// the printed document byte for byte, an unfinished document never reaches
// it, and the printer keeps the file name the print dialog gave it.
#include "platform/Errors.h"
#include "platform/PrintedFile.h"
#include "testkit/QtTestKit.h"

#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray kEarlier("%PDF-1.4\n% the earlier print\n%%EOF\n");

struct PdfPrinter {
    explicit PdfPrinter(const QString& path)
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    }
    QPrinter printer{QPrinter::HighResolution};
};

} // namespace

TEST(PrintedFile, TheFileIsUntouchedUntilTheFinishedDocumentTakesItsPlace)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(testkit::writeFileBytes(pdf, kEarlier));
    PdfPrinter p(pdf);
    QByteArray printed;
    {
        platform::PrintedFile file(p.printer);
        EXPECT_EQ(file.path(), pdf);
        QPainter painter;
        ASSERT_TRUE(painter.begin(&p.printer));
        painter.drawText(QPointF(100, 100), QStringLiteral("Page one"));
        p.printer.newPage();
        painter.drawText(QPointF(100, 100), QStringLiteral("Page two"));
        ASSERT_TRUE(painter.end());
        EXPECT_EQ(testkit::fileBytes(pdf), kEarlier);
        // The document as the printer wrote it, read through the name the
        // printer has while the print runs.
        printed = testkit::fileBytes(p.printer.outputFileName());
        file.save();
    }
    EXPECT_EQ(testkit::namesInFolder(dir.path()), QStringList{QStringLiteral("out.pdf")});
    // The saved file is the printed document to its last byte: the
    // end-of-file mark and the line end the writer puts after it.
    ASSERT_TRUE(printed.endsWith("\n%%EOF\n")) << printed.right(40).toStdString();
    const QByteArray saved = testkit::fileBytes(pdf);
    EXPECT_EQ(saved.size(), printed.size());
    EXPECT_TRUE(saved == printed);
    const QString text = testkit::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Page one")) && text.contains(QStringLiteral("Page two")))
        << text.toStdString();
    EXPECT_EQ(p.printer.outputFileName(), pdf);
    EXPECT_EQ(p.printer.outputFormat(), QPrinter::PdfFormat);
}

TEST(PrintedFile, AnUnfinishedDocumentIsNotSavedAndTheFailureNamesTheFile)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(testkit::writeFileBytes(pdf, kEarlier));
    PdfPrinter p(pdf);
    // Nothing printed, and a print stopped part-way with its painter still
    // open: neither is a document.
    for (const bool begun : {false, true}) {
        SCOPED_TRACE(begun ? "stopped part-way" : "nothing printed");
        platform::PrintedFile file(p.printer);
        QPainter painter;
        if (begun) {
            ASSERT_TRUE(painter.begin(&p.printer));
            painter.drawText(QPointF(100, 100), QStringLiteral("Page one"));
        }
        try {
            file.save();
            ADD_FAILURE() << "saved";
        } catch (const platform::RuntimeError& e) {
            EXPECT_TRUE(e.description().contains(pdf)) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("the printer did not finish the document")));
        }
        EXPECT_EQ(testkit::fileBytes(pdf), kEarlier);
    }
    EXPECT_EQ(p.printer.outputFileName(), pdf);
    EXPECT_EQ(testkit::namesInFolder(dir.path()), QStringList{QStringLiteral("out.pdf")});
}

TEST(PrintedFile, APrintOnPaperIsLeftAsItIs)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(QString());
    const QPrinter::OutputFormat format = printer.outputFormat();
    platform::PrintedFile file(printer);
    EXPECT_TRUE(file.path().isEmpty());
    EXPECT_TRUE(printer.outputFileName().isEmpty());
    EXPECT_NO_THROW(file.save());
    EXPECT_EQ(printer.outputFormat(), format);
}
