#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform {

namespace {

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

FileWriteFailure failure(const QString& path, int error)
{
    return {path, error, systemText(error)};
}

// A sync a file system does not offer is no failure: it keeps nothing back.
bool syncRefused(int error) { return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP; }

int syncFile(int fd)
{
    for (;;) {
        if (::fsync(fd) == 0)
            return 0;
        if (errno == EINTR)
            continue;
        return syncRefused(errno) ? 0 : errno;
    }
}

// Syncs the folder, so that a name given or taken in it lasts. A folder that
// cannot be opened for it (one the user may enter but not read) is not synced.
int syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const int error = syncFile(fd);
    ::close(fd);
    return error;
}

// A file system without hard links, or with no more of them for this file.
bool linkUnsupported(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK || error == EXDEV;
}

// A free name beside the file: ".<name>.<six letters><suffix>".
QByteArray freeName(const QByteArray& folder, const QByteArray& name, const char* suffix)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray random(6, 'a');
    for (char& c : random)
        c = letters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof letters - 1))];
    return folder + "/." + name + '.' + random + suffix;
}

// Gives the new file the name without replacing anything there.
int linkNew(const QByteArray& temp, const QByteArray& target)
{
    if (::link(temp.constData(), target.constData()) == 0)
        return 0;
    const int error = errno;
    if (!linkUnsupported(error))
        return error;
#ifdef SYS_renameat2
    // A file system without hard links may still rename without replacing.
    if (::syscall(SYS_renameat2, AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), 1u /* RENAME_NOREPLACE */)
        == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
#endif
    struct stat st {};
    if (::lstat(target.constData(), &st) == 0)
        return EEXIST;
    return ::rename(temp.constData(), target.constData()) == 0 ? 0 : errno;
}

} // namespace

QString FileWriteFailure::description() const
{
    return QStringLiteral("The file %1 could not be saved: %2.").arg(QDir::toNativeSeparators(path), cause);
}

RuntimeError FileWriteFailure::toError() const { return {errorNumberOf(error), description()}; }

int writeAll(int fd, const char* data, qint64 size)
{
    qint64 written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, static_cast<size_t>(size - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        written += n;
    }
    return 0;
}

std::optional<FileWriteFailure> replaceFile(const QString& path, const FileContentWriter& content,
                                            const FileReplaceOptions& options)
{
    if (path.isEmpty())
        return FileWriteFailure{path, ENOENT, QStringLiteral("no file name was given")};
    const QFileInfo named(path);
    QString real = named.absoluteFilePath();
    if (options.mode == FileReplaceMode::Replace && named.isSymLink()) {
        // The file the link names is the one saved; a link to nothing names
        // the file it would make.
        const QString canonical = named.canonicalFilePath();
        real = canonical.isEmpty() ? named.symLinkTarget() : canonical;
    }
    const QFileInfo info(real);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray name = QFile::encodeName(info.fileName());

    struct stat old {};
    const bool exists = ::lstat(target.constData(), &old) == 0;
    if (exists) {
        if (options.mode == FileReplaceMode::CreateNew)
            return failure(path, EEXIST);
        if (S_ISDIR(old.st_mode))
            return failure(path, EISDIR);
        // A read-only file is not replaced: renaming over it would slip past
        // its protection.
        if (options.mode == FileReplaceMode::Replace && ::access(target.constData(), W_OK) != 0)
            return failure(path, errno);
    } else if (errno != ENOENT) {
        return failure(path, errno);
    }
    const bool keepsMode = exists && S_ISREG(old.st_mode) && options.permissions < 0;
    const mode_t mode = options.permissions >= 0 ? static_cast<mode_t>(options.permissions)
                        : keepsMode              ? (old.st_mode & 07777)
                                                 : 0666;

    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = freeName(folder, name, "");
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            return failure(path, errno);
    }
    if (fd < 0)
        return failure(path, EEXIST);
    // The mode given (not the umask's) when one was asked for or kept.
    if ((keepsMode || options.permissions >= 0) && ::fchmod(fd, mode) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp.constData());
        return failure(path, error);
    }

    const auto abandon = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.constData());
        return failure(path, error);
    };
    int error = 0;
    try {
        error = content ? content(fd, QFile::decodeName(temp)) : 0;
    } catch (...) {
        abandon(0);
        throw;
    }
    if (error != 0)
        return abandon(error);
    if ((error = syncFile(fd)) != 0)
        return abandon(error);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return abandon(errno);

    if (options.mode == FileReplaceMode::CreateNew) {
        if ((error = linkNew(temp, target)) != 0)
            return abandon(error);
        ::unlink(temp.constData());
        if ((error = syncFolder(folder)) != 0) {
            // The new name may not last: the file is taken back.
            ::unlink(target.constData());
            return failure(path, error);
        }
        return std::nullopt;
    }

    // The old file keeps a second name until the new one is known to have
    // taken its place, so that a folder that cannot be synced gives it back.
    QByteArray backup;
    if (exists) {
        backup = freeName(folder, name, ".old");
        if (::linkat(AT_FDCWD, target.constData(), AT_FDCWD, backup.constData(), 0) != 0) {
            error = errno;
            backup.clear();
            if (!linkUnsupported(error) && error != EEXIST)
                return abandon(error);
        }
    }
    // The rename replaces a link of that name itself, not the file it names.
    if (::rename(temp.constData(), target.constData()) != 0) {
        error = errno;
        if (!backup.isEmpty())
            ::unlink(backup.constData());
        return abandon(error);
    }
    if ((error = syncFolder(folder)) != 0) {
        if (!backup.isEmpty())
            ::rename(backup.constData(), target.constData());
        else if (!exists)
            ::unlink(target.constData());
        syncFolder(folder);
        return failure(path, error);
    }
    if (!backup.isEmpty())
        ::unlink(backup.constData());
    return std::nullopt;
}

std::optional<FileWriteFailure> replaceFile(const QString& path, const QByteArray& bytes,
                                            const FileReplaceOptions& options)
{
    return replaceFile(
        path, [&bytes](int fd, const QString&) { return writeAll(fd, bytes.constData(), bytes.size()); }, options);
}

} // namespace platform
