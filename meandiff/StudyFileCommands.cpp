/*
 * Connects the study record to the window's boxes and to the shared data-file commands. Two free
 * functions copy each field between a StudyRecord and the box of the same index. A private factory
 * fills a DataFileFormat with filters, converters, the double-quote check and the failure
 * messages, and the constructor hands that format to DataFileCommands. loadCommandLine reads a
 * study file, or passes a database path to the hooks, and then puts the result in the boxes.
 */
#include "meandiff/StudyFileCommands.h"
#include "frame/CommandLine.h"
#include "platform/Errors.h"

namespace meandiff {

StudyRecord studyRecordFromWindow(QWidget* window)
{
    StudyRecord r;
    // Fields and box names pair by index: field i is read from the box named kStudyFieldBoxes[i],
    // and putStudyRecord writes it back the same way.
    for (int i = 0; i < kStudyFieldCount; ++i)
        r.fields[i] = frame::windowBoxText(window, QString::fromLatin1(kStudyFieldBoxes[i]));
    return r;
}

void putStudyRecord(QWidget* window, const StudyRecord& record)
{
    for (int i = 0; i < kStudyFieldCount; ++i)
        frame::setWindowBoxText(window, QString::fromLatin1(kStudyFieldBoxes[i]), record.fields[i]);
}

namespace {

frame::DataFileFormat<StudyRecord> studyFileFormat()
{
    frame::DataFileFormat<StudyRecord> f;
    f.openFilter = QStringLiteral("TVQ files (*.tvq)");
    f.saveFilter = QStringLiteral("TVQ files (*.TVQ)");
    f.saveTitle = QStringLiteral("Save As");
    f.fromWindow = studyRecordFromWindow;
    f.toWindow = putStudyRecord;
    // The DataFileRead argument is ignored, so every read, whatever its kind, goes through
    // readStudyFile.
    f.read = [](const QString& path, frame::DataFileRead) { return readStudyFile(path); };
    f.write = writeStudyFile;
    f.doubleQuoteRefusal = [](const StudyRecord& r) {
        // A negative index means no field holds a double quote, which gives an empty text;
        // otherwise the refusal text names the field at index bad.
        const int bad = fieldWithDoubleQuote(r);
        return bad < 0 ? QString() : doubleQuoteRefusal(bad);
    };
    f.fieldTexts = [](const StudyRecord& r) { return r.toList(); };
    f.boxNames = frame::stringList(kStudyFieldBoxes);
    f.boxLabels = frame::stringList(kStudyFieldLabels);
    f.saveFailed = kMsgSaveFailed;
    f.openFailed = frame::kMsgOpenFailed;
    f.recentFailed = frame::kMsgRecentFailed;
    return f;
}

} // namespace

StudyFileCommands::StudyFileCommands(QWidget* window, frame::StudyFileHooks hooks)
    : DataFileCommands(window, std::move(hooks), studyFileFormat())
{
}

bool StudyFileCommands::loadCommandLine(const QString& commandLine)
{
    const frame::CommandLineAction action = frame::interpretCommandLine(commandLine);
    StudyRecord record;   // empty texts when nothing is read
    try {
        // Any other action kind, or a database path with no showDatabase hook, reads nothing and
        // leaves record empty, so the boxes are emptied below.
        if (action.kind == frame::CommandLineAction::OpenStudy)
            record = readStudyFile(action.path);
        else if (action.kind == frame::CommandLineAction::OpenDatabase && hooks_.showDatabase)
            hooks_.showDatabase(action.path);
    } catch (const frame::DataFileRefusal& e) {
        // Refused with its own message: the boxes stay empty.
        showMessage(e.description(), platform::MsgIcon::Exclamation);
    } catch (const platform::RuntimeError& e) {
        frame::showFailure(window_, kMsgCommandLineFailed, e.description());
        // A general failure returns false before the boxes are touched, whereas a refusal falls
        // through and empties them.
        return false;
    }
    // A record the boxes cannot hold is refused: the boxes stay empty.
    if (refuseOverlong(record))
        record = StudyRecord();
    putStudyRecord(window_, record);
    // Runs on every path that reaches here, including an empty record.
    recordChanged(true);
    return true;
}

} // namespace meandiff
