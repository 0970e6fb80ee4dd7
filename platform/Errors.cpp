/*
 * Builds the RuntimeError values for the common run-time errors, each pairing its ErrorNumber with
 * a fixed English description. It also maps errno values met on files to those numbers and turns
 * the exception being handled into text to show.
 */
#include "platform/Errors.h"
#include "platform/CurrentError.h"

#include <cerrno>

namespace platform {

RuntimeError errInvalidCall() { return {ErrInvalidCall, QStringLiteral("Invalid procedure call or argument")}; }
RuntimeError errOverflow() { return {ErrOverflow, QStringLiteral("Overflow")}; }
RuntimeError errDivisionByZero() { return {ErrDivisionByZero, QStringLiteral("Division by zero")}; }
RuntimeError errTypeMismatch() { return {ErrTypeMismatch, QStringLiteral("Type mismatch")}; }
RuntimeError errFileNotFound() { return {ErrFileNotFound, QStringLiteral("File not found")}; }
RuntimeError errInputPastEnd() { return {ErrInputPastEnd, QStringLiteral("Input past end of file")}; }
RuntimeError errPathFileAccess() { return {ErrPathFileAccess, QStringLiteral("Path/File access error")}; }
RuntimeError errPrinter(const QString& detail)
{
    // An empty detail gives the bare description; otherwise the detail follows a colon.
    return {ErrPrinter, detail.isEmpty() ? QStringLiteral("Printer error") : QStringLiteral("Printer error: ") + detail};
}

int errorNumberOf(int systemError)
{
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ErrDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return ErrPermissionDenied;
    case ENOENT:
    case ENOTDIR:
        return ErrPathNotFound;
    case EEXIST:
        return ErrFileAlreadyExists;
    default:
        // Every errno not listed above, 0 included, counts as a path or file access error.
        return ErrPathFileAccess;
    }
}

QString currentErrorText()
{
    try {
        // Rethrows the exception being handled, so this must be called inside a catch block; with
        // none in flight, throw; calls std::terminate. RuntimeError is caught before
        // std::exception so that its own description wins over what().
        throw;
    } catch (const RuntimeError& e) {
        return e.description();
    } catch (const std::exception& e) {
        // what() is read as text in the local 8-bit encoding.
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace platform
