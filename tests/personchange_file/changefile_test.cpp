// The change record and its file: bytes written, fields read back, the older
// eleven-field form, damaged files and safe replacing.
#include "personchange/ChangeFile.h"
#include "platform/Errors.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "ChangeTestWindow.h"

using namespace changefile_test;
using morvane::ChangeRecord;
using morvane::ChangeRecordForm;

namespace {

// Builds a record of exactly kChangeFieldCount fields. QStringList::value gives an empty string
// for an index past the list's end, so a shorter list is padded with empty fields and extra
// entries are dropped.
ChangeRecord recordOf(const QStringList& fields)
{
    ChangeRecord r;
    for (int i = 0; i < morvane::kChangeFieldCount; ++i)
        r.fields[i] = fields.value(i);
    return r;
}

// The error description a read of these bytes throws, "" when it succeeds.
QString readError(const QString& path, ChangeRecordForm form)
{
    // Only platform::RuntimeError is caught. Any other exception escapes and fails the test
    // instead of reading as a successful read.
    try {
        morvane::readChangeFile(path, form);
    } catch (const platform::RuntimeError& e) {
        return e.description();
    }
    // A read that returns normally gives an empty string, which the cases use to mean the file was
    // accepted.
    return {};
}

} // namespace

TEST(ChangeFile, RecordsAreWrittenAsOneQuotedLineAndReadBackByteForByte)
{
    // The folder and its files are removed when dir goes out of scope. All cases share it, and the
    // file count at the end depends on that.
    QTemporaryDir dir;
    struct Case {
        const char* what;
        QStringList fields;
        QByteArray bytes;
    };
    // The sample as the window gives it: a line break typed is CR LF.
    QStringList windowRecord = sampleRecord();
    // Only the last field, the free text, is converted in place. The other sample fields are used
    // unchanged.
    windowRecord.last().replace("\n", "\r\n");
    // Each case pairs twelve field texts with the exact bytes expected. Every field is in double
    // quotes, fields are joined by commas, and one CR LF follows the last field. Line breaks
    // inside a field are kept byte for byte, so the LF, CR and Unicode separator case shows the
    // writer does not normalize them.
    const QList<Case> cases = {
        {"all empty", QStringList(12, QString()), QByteArray("\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n")},
        {"non-ASCII and two-line extra text", windowRecord, sampleBytes()},
        {"commas, blanks and a blank line inside the free text",
         {" a, b ", "x", "", "1", "2", ".5", "3.", "0", "00", "1.25", "9", "first\r\n\r\nthird, with comma\r\n"},
         QByteArray("\" a, b \",\"x\",\"\",\"1\",\"2\",\".5\",\"3.\",\"0\",\"00\",\"1.25\",\"9\","
                    "\"first\r\n\r\nthird, with comma\r\n\"\r\n")},
        {"each line break as it is: LF, CR, CR LF and the rest",
         {"one\ntwo\n\nthree", "one\rtwo\r\rthree", "a\r\n\nb\r", "", "", "", "", "", "", "", "",
          QString::fromUtf8("lf\ncr\rcrlf\r\nls\u2028ps\u2029nel\u0085vt\vff\f")},
         QByteArray("\"one\ntwo\n\nthree\",\"one\rtwo\r\rthree\",\"a\r\n\nb\r\","
                    "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"") +
             QString::fromUtf8("lf\ncr\rcrlf\r\nls\u2028ps\u2029nel\u0085vt\vff\f").toUtf8() + "\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ChangeRecord record = recordOf(c.fields);
        // The in-memory encoder and the file writer are held to the same bytes, so the two must
        // agree.
        EXPECT_EQ(morvane::encodeChangeRecord(record), c.bytes);

        // File written, then read through both readers, then written again.
        const QString path = dir.filePath("person.mrv");
        morvane::writeChangeFile(path, record);
        EXPECT_EQ(readBytes(path), c.bytes);
        EXPECT_EQ(morvane::readChangeFile(path, ChangeRecordForm::Twelve), record);
        EXPECT_EQ(morvane::readChangeFile(path, ChangeRecordForm::ElevenOrTwelve), record);
        const QString again = dir.filePath("again.mrv");
        // Writing what was read must reproduce the bytes exactly, so a read drops nothing that a
        // write puts in.
        morvane::writeChangeFile(again, morvane::readChangeFile(path, ChangeRecordForm::Twelve));
        EXPECT_EQ(readBytes(again), c.bytes);
    }
    // Nothing but the two files is left in the folder (no temporary files).
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(ChangeFile, ReadersAcceptTheOlderFormAndOtherWritersLineEnds)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList twelve;        // ElevenOrTwelve result
        QString recentError;       // Twelve: error description, "" = same fields
    };
    // The eleven fields of the older form. The cases expect ElevenOrTwelve to append an empty
    // twelfth field to them.
    const QStringList eleven = {"ID", "Assess", "Dev", "10", "5", "0.9", "2", "20", "4", "8", "3"};
    // Besides the blank-line case, the cases show several reader rules: unquoted values lose the
    // blanks around them, LF alone ends a line, bytes after the twelfth field are ignored, and a
    // leading UTF-8 byte-order mark is not part of the first field. Non-UTF-8 bytes from the older
    // writer come back as the expected text listed in the case.
    const QList<Case> cases = {
        {"eleven fields", "\"ID\",\"Assess\",\"Dev\",\"10\",\"5\",\"0.9\",\"2\",\"20\",\"4\",\"8\",\"3\"\r\n",
         eleven + QStringList{""}, "Input past end of file"},
        // A blank line reads as an empty field where one is required.
        {"eleven fields, blank lines after",
         "\"ID\",\"Assess\",\"Dev\",\"10\",\"5\",\"0.9\",\"2\",\"20\",\"4\",\"8\",\"3\"\r\n\r\n  \r\n",
         eleven + QStringList{""}, ""},
        {"eleven fields, no line end", "\"ID\",\"Assess\",\"Dev\",\"10\",\"5\",\"0.9\",\"2\",\"20\",\"4\",\"8\",\"3\"",
         eleven + QStringList{""}, "Input past end of file"},
        {"unquoted numbers, blanks around them, LF line ends",
         "\"ID\", \"Assess\",\"Dev\", 10 ,5,0.9,2,20,4,8,3,\"a\nb\rc\"\n", eleven + QStringList{"a\nb\rc"}, ""},
        {"Windows-1252 text from an older writer", "\"Zo\xeb \x96 caf\xe9\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\x80\"\r\n",
         {QString::fromUtf8("Zoë – café"), "", "", "", "", "", "", "", "", "", "", QString::fromUtf8("€")}, ""},
        {"text after the twelfth field is ignored",
         "\"ID\",\"Assess\",\"Dev\",\"10\",\"5\",\"0.9\",\"2\",\"20\",\"4\",\"8\",\"3\",\"x\",\"13th\"\r\nmore",
         eleven + QStringList{"x"}, ""},
        {"byte-order mark", "\xef\xbb\xbf\"ID\",\"Assess\",\"Dev\",\"10\",\"5\",\"0.9\",\"2\",\"20\",\"4\",\"8\",\"3\",\"\"\r\n",
         eleven + QStringList{""}, ""},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("old.mrv");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The single old.mrv file is overwritten with each case's bytes.
        writeBytes(path, c.bytes);
        const ChangeRecord r = morvane::readChangeFile(path, ChangeRecordForm::ElevenOrTwelve);
        // The fixed-size fields are copied into a QStringList through their iterators so they
        // compare with the expected list as a whole.
        EXPECT_EQ(QStringList(r.fields.begin(), r.fields.end()), c.twelve);
        // Only the error is compared for the Twelve reader. An empty recentError means the read
        // must succeed, but its fields are not checked here.
        EXPECT_EQ(readError(path, ChangeRecordForm::Twelve), c.recentError);
    }

    // An eleven-field file saved again becomes a twelve-field file with an
    // empty last field; nothing else changes.
    const QByteArray old = cases[0].bytes;
    // The path still holds the last case's bytes, so it is rewritten with the first case, the
    // plain eleven-field line.
    writeBytes(path, old);
    morvane::writeChangeFile(dir.filePath("new.mrv"), morvane::readChangeFile(path, ChangeRecordForm::ElevenOrTwelve));
    // old.left(size - 2) strips the trailing CR LF, then ,"" and CR LF are appended. The saved
    // file is the old line with one empty quoted field added.
    EXPECT_EQ(readBytes(dir.filePath("new.mrv")), old.left(old.size() - 2) + ",\"\"\r\n");
}

TEST(ChangeFile, DamagedShortAndMissingFilesFailWithTheirErrors)
{
    QTemporaryDir dir;
    struct Case {
        const char* what;
        QByteArray bytes;
        QString error;   // for both readers
    };
    // Each case runs out of input before a complete twelfth field, and both readers give the same
    // error. A twelfth field that is opened but never closed is not treated as the eleven-field
    // form.
    const QList<Case> cases = {
        {"empty file", "", "Input past end of file"},
        {"ten fields", "\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\"\r\n", "Input past end of file"},
        {"cut off inside a quoted field", "\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"1", "Input past end of file"},
        {"twelfth field never closed", "\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"11\",\"text\r\nmore",
         "Input past end of file"},
    };
    const QString path = dir.filePath("bad.mrv");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path, c.bytes);
        EXPECT_EQ(readError(path, ChangeRecordForm::ElevenOrTwelve), c.error);
        EXPECT_EQ(readError(path, ChangeRecordForm::Twelve), c.error);
    }
    // A missing file and an empty path both report "File not found". A path naming a folder
    // reports a different error.
    EXPECT_EQ(readError(dir.filePath("none.mrv"), ChangeRecordForm::ElevenOrTwelve), "File not found");
    EXPECT_EQ(readError(QString(), ChangeRecordForm::ElevenOrTwelve), "File not found");
    EXPECT_EQ(readError(dir.path(), ChangeRecordForm::ElevenOrTwelve), "Path/File access error");
}

TEST(ChangeFile, AFailedWriteLeavesTheOldFileAsItWas)
{
    QTemporaryDir dir;
    // Returns the description of the RuntimeError the write throws, or an empty string when the
    // write succeeds.
    auto writeError = [](const QString& path) {
        try {
            morvane::writeChangeFile(path, recordOf(sampleRecord()));
        } catch (const platform::RuntimeError& e) {
            return e.description();
        }
        return QString();
    };
    // The message is built from the full path and the system's error text for the missing parent
    // folder.
    EXPECT_EQ(writeError(dir.filePath("no such folder/x.mrv")),
              "The file " + dir.filePath("no such folder/x.mrv") + " could not be saved: No such file or directory.");
    // An empty path gets a fixed message that contains no path.
    EXPECT_EQ(writeError(QString()), "Bad file name or number");

    // A folder in the file's place is not replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.mrv"));
    EXPECT_EQ(writeError(dir.filePath("taken.mrv")),
              "The file " + dir.filePath("taken.mrv") + " could not be saved: Is a directory.");
    // After the refusal the folder is still there.
    EXPECT_TRUE(QFileInfo(dir.filePath("taken.mrv")).isDir());

    // A read-only file is refused and keeps its bytes (also for a user whose
    // rights would allow replacing it).
    const QString locked = dir.filePath("locked.mrv");
    writeBytes(locked, "old");
    // Only read permission for the owner and the user is left on the file.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadUser);
    // The assertions run only when the file really reports as not writable. Where it still does,
    // the block is skipped and nothing is checked.
    if (!QFileInfo(locked).isWritable()) {
        EXPECT_EQ(writeError(locked), "The file " + locked + " could not be saved: Permission denied.");
        EXPECT_EQ(readBytes(locked), QByteArray("old"));
    }
}

TEST(ChangeFile, DoubleQuotesAreFoundAndTheRefusalNamesTheBox)
{
    ChangeRecord r = recordOf(sampleRecord());
    // -1 means no field holds a double quote, and the sample has none.
    EXPECT_EQ(morvane::changeFieldWithDoubleQuote(r), -1);
    r.fields[11] = "He said \"fine\"\nand left";
    r.fields[2] = "BDI \"II\"";
    // With quotes in fields 2 and 11, the lower index is returned, so the first box in field order
    // is named.
    EXPECT_EQ(morvane::changeFieldWithDoubleQuote(r), 2);
    // The refusal names the box by its caption in double quotes: index 2 gives "Device" and index
    // 11 gives "Extra Information".
    EXPECT_TRUE(morvane::changeDoubleQuoteRefusal(2).contains("\"Device\""));
    r.fields[2] = "BDI";
    // Once field 2 is free of quotes, the next field holding one, 11, is reported.
    EXPECT_EQ(morvane::changeFieldWithDoubleQuote(r), 11);
    EXPECT_TRUE(morvane::changeDoubleQuoteRefusal(11).contains("\"Extra Information\""));
}

TEST(ChangeFile, TheRecordLineServesAnyNumberOfFields)
{
    // The general encoder quotes every given field and ends the line with CR LF, whatever the
    // number of fields.
    EXPECT_EQ(morvane::encodeRecordLine({"a", "b\r\nc"}), QByteArray("\"a\",\"b\r\nc\"\r\n"));
    // Asked for 2 fields, it returns only the first two of the line's three.
    EXPECT_EQ(morvane::parseRecordLine("\"a\",\"b\",\"c\"\r\n", 2), (QStringList{"a", "b"}));
    // With 5 as the third argument, all three fields the line holds are returned, not only two.
    EXPECT_EQ(morvane::parseRecordLine("\"a\",\"b\",\"c\"\r\n", 2, 5), (QStringList{"a", "b", "c"}));
    // An unquoted field runs to the next comma with any quotes kept. Text after a closing quote up
    // to the comma is dropped. The last field ends at the end of input.
    EXPECT_EQ(morvane::parseRecordLine("x junk\"q\",\"q\"junk,y", 3), (QStringList{"x junk\"q\"", "q", "y"}));
}
