/*
 * Converts the twelve-field change record to and from the single-line text of a saved file, and
 * reads or writes such files through the frame's data-file helpers. The box-name and label tables
 * follow field order, so index i in either table names the same field as fields[i] of a record.
 * Parsing takes either the full twelve-field form or an older form with kOlderChangeFieldCount
 * required fields and one optional field. It also builds the message that refuses to save a record
 * containing a double quote.
 */
#include "personchange/ChangeFile.h"
#include "frame/DataFileLine.h"
#include "platform/Errors.h"
#include "shell/ErrorLead.h"

#include <QFileInfo>

namespace morvane {

// Object names of the window's boxes in field order; the window code pairs kChangeFieldBoxes[i]
// with record.fields[i] when filling or reading boxes.
const std::array<const char*, kChangeFieldCount> kChangeFieldBoxes = {
    "TxtID",       "TxtAssess", "TxtDevice", "TxtTime1Answer", "TxtTime2Answer", "TxtReliabilityAnswer",
    "TxtAnswerSD", "TxtClinMean", "TxtClinSD", "TxtNormMean",  "TxtNormSD",      "TxtExtraInfo",
};

// Human-readable field names in the same order, used to name the offending box in the double-quote
// refusal.
const std::array<const char*, kChangeFieldCount> kChangeFieldLabels = {
    "Study / Client ID",
    "Assessment Details",
    "Device",
    "Client's score at Time 1",
    "Client's score at Time 2",
    "Test-retest reliability",
    "Standard deviation of the reliability sample",
    "Clinical Sample Mean",
    "Clinical Sample S.D",
    "Normative Sample Mean",
    "Normative Sample S.D",
    "Extra Information",
};

// A failed save opens with the shell's common error lead rather than a message of its own.
const char* const kMsgChangeSaveFailed = shell::ErrorLead;
const char* const kMsgChangeLoadFailed = "Are you sure the file isn't corrupt and that you're trying to open a "
                                         "correct file type? Something went very wrong and resulted in the "
                                         "following error";

QByteArray encodeRecordLine(const QStringList& fields) { return frame::encodeDataLine(fields); }

QStringList parseRecordLine(const QString& text, int required, int optional)
{
    return frame::parseDataLine(text, required, optional);
}

QByteArray encodeChangeRecord(const ChangeRecord& record) { return encodeRecordLine(record.toList()); }

ChangeRecord parseChangeRecord(const QString& text, ChangeRecordForm form)
{
    // Twelve demands every field; the other form demands the older count plus one optional field,
    // so a file written before the last field existed still parses.
    return ChangeRecord::fromList(form == ChangeRecordForm::Twelve
                                      ? parseRecordLine(text, kChangeFieldCount)
                                      : parseRecordLine(text, kOlderChangeFieldCount, 1));
}

ChangeRecord readChangeFile(const QString& path, ChangeRecordForm form)
{
    return parseChangeRecord(frame::readDataFileText(path), form);
}

void writeChangeFile(const QString& path, const ChangeRecord& record)
{
    frame::writeDataFile(path, record.toList());
}

int changeFieldWithDoubleQuote(const ChangeRecord& record)
{
    return frame::firstFieldWithDoubleQuote(record.toList());
}

QString changeDoubleQuoteRefusal(int fieldIndex)
{
    // An index outside the table leaves the name empty, so the message still appears with an empty
    // quoted name; for example, index 11 gives "Extra Information".
    const QString box = (fieldIndex >= 0 && fieldIndex < kChangeFieldCount)
                            ? QString::fromLatin1(kChangeFieldLabels[fieldIndex])
                            : QString();
    return QStringLiteral("The box \"%1\" holds a double quote (\"), which a Morvane file cannot store. "
                          "Please remove the double quote from that box and save again.")
        .arg(box);
}

} // namespace morvane
