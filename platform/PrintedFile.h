#pragma once
// A print that the print dialog sends to a file is saved as every other file
// is. Qt's PDF engine writes its file in place and never looks at the results
// of its writes: on a full disk or a failing device an earlier file of that
// name would be left torn, and nobody would hear of it. So while a print runs
// the printer writes its document into memory; once the document is finished
// and found whole, it takes the file's place through replaceFile. A print
// that stops part-way, or a file that cannot be written, leaves the earlier
// file as it was, and the failure names the file and the cause.
//
// The order in a print command: the print dialog, then a PrintedFile on its
// printer, then the painter begun, the pages, the painter ended, and save().
#include <QString>

class QPrinter;

namespace platform {

class PrintedFile {
public:
    // From here on a printer that prints to a file writes into memory; a
    // printer that prints on paper is left as it is. Raises the file's
    // failure (FileWriteFailure::toError) when no memory could be had.
    explicit PrintedFile(QPrinter& printer);
    // The printer's output file as the print dialog set it, for the next print.
    ~PrintedFile();
    PrintedFile(const PrintedFile&) = delete;
    PrintedFile& operator=(const PrintedFile&) = delete;

    // The file the print goes to; empty for a print on paper.
    const QString& path() const { return path_; }

    // Once the painter has ended the document: the document takes the file's
    // place. A document that is not whole (the printer did not finish it) is
    // not saved. Raises the failure (FileWriteFailure::toError); the file is
    // then as it was. Does nothing for a print on paper.
    void save();

private:
    QPrinter& printer_;
    QString path_;
    int memory_ = -1;   // the document, while the printer writes it
};

} // namespace platform
