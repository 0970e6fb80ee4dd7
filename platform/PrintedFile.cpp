#include "platform/PrintedFile.h"
#include "platform/FileReplace.h"

#include <QPrinter>

#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

[[noreturn]] void raise(const QString& path, int error, const QString& cause)
{
    throw FileWriteFailure{path, error, cause}.toError();
}

[[noreturn]] void raise(const QString& path, int error)
{
    raise(path, error, QString::fromLocal8Bit(std::strerror(error)));
}

// Every byte of the document behind fd; false with errno set when one read
// failed.
bool readDocument(int fd, QByteArray& bytes)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    bytes = QByteArray(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

// A PDF ends with its end-of-file mark, written last: a document without it
// was not finished.
bool finished(const QByteArray& document)
{
    return document.trimmed().endsWith("%%EOF");
}

} // namespace

PrintedFile::PrintedFile(QPrinter& printer) : printer_(printer), path_(printer.outputFileName())
{
    if (path_.isEmpty())
        return;
    memory_ = ::memfd_create("print", MFD_CLOEXEC);
    if (memory_ < 0) {
        const int error = errno;
        path_.clear();   // the printer keeps its file name, and nothing is printed
        raise(printer.outputFileName(), error);
    }
    // The printer opens its output by name: the memory file's name in this
    // process.
    const QPrinter::OutputFormat format = printer_.outputFormat();
    printer_.setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(memory_));
    if (printer_.outputFormat() != format)
        printer_.setOutputFormat(format);
}

PrintedFile::~PrintedFile()
{
    if (memory_ < 0)
        return;
    const QPrinter::OutputFormat format = printer_.outputFormat();
    printer_.setOutputFileName(path_);
    if (printer_.outputFormat() != format)
        printer_.setOutputFormat(format);
    ::close(memory_);
}

void PrintedFile::save()
{
    if (memory_ < 0)
        return;
    QByteArray document;
    if (!readDocument(memory_, document))
        raise(path_, errno);
    if (printer_.printerState() == QPrinter::Error || !finished(document))
        raise(path_, EIO, QStringLiteral("the printer did not finish the document"));
    if (const std::optional<FileWriteFailure> failure = replaceFile(path_, document))
        throw failure->toError();
}

} // namespace platform
