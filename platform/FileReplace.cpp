#include "platform/FileReplace.h"
#include "platform/TempFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <initializer_list>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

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

// ---- The save's own names ---------------------------------------------------
//
// A save's files beside the target are named ".<tag>.<six letters>.new" (the
// new content) and ".<tag>.<six letters>.old" (the old content kept until the
// save is done), where the tag is taken from the target's name: 24 bytes
// whatever the target's name, so that every name the file system takes can
// be saved. While a save runs it holds a lock on each of its files; a file of
// that form owned by the user that no one holds was left by a save that was
// stopped, and the next save of the same file removes it.

constexpr int kRandomLength = 6;

QByteArray tagOf(const QByteArray& name)
{
    return QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(12);
}

QByteArray scratchName(const QByteArray& place, const QByteArray& tag, const char* suffix)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray random(kRandomLength, 'a');
    for (char& c : random)
        c = letters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof letters - 1))];
    return place + "/." + tag + '.' + random + suffix;
}

// Whether `entry` is ".<stem>.<six letters><suffix>" with one of the
// suffixes, or a database engine's journal of such a file; `main` receives
// the name of the file itself.
bool isScratchOf(const QByteArray& entry, const QByteArray& stem, std::initializer_list<const char*> suffixes,
                 QByteArray* main)
{
    QByteArray name = entry;
    if (name.endsWith("-journal"))
        name.chop(8);
    const QByteArray lead = '.' + stem + '.';
    if (stem.isEmpty() || !name.startsWith(lead) || name.size() < lead.size() + kRandomLength)
        return false;
    for (const char c : name.mid(lead.size(), kRandomLength))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    const QByteArray suffix = name.mid(lead.size() + kRandomLength);
    for (const char* s : suffixes)
        if (suffix == s) {
            *main = name;
            return true;
        }
    return false;
}

// Whether `entry` is a name a save of the file with this tag gives its
// files, or one that the save gave them before its names had one length
// (".<name>.<six letters>", and the same with ".old").
bool isLeftoverOf(const QByteArray& entry, const QByteArray& tag, const QByteArray& name, QByteArray* main)
{
    return isScratchOf(entry, tag, {".new", ".old"}, main) || isScratchOf(entry, name, {"", ".old"}, main);
}

// Whether a save still holds the file: its lock is taken.
bool heldBySave(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// Removes what saves of the file `name` (with this tag) that were stopped
// left in the folder: the user's own files of the save's names that no save
// holds.
void removeLeftovers(const QByteArray& place, const QByteArray& tag, const QByteArray& name)
{
    DIR* dir = ::opendir(place.constData());
    if (!dir)
        return;
    std::vector<QByteArray> left;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray found(entry->d_name);
        QByteArray main;
        if (!isLeftoverOf(found, tag, name, &main))
            continue;
        const QByteArray path = place + '/' + found;
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (heldBySave(place + '/' + main))
            continue;
        left.push_back(path);
    }
    ::closedir(dir);
    for (const QByteArray& path : left)
        ::unlink(path.constData());
}

// Makes a new file of the save's names in `place`, open for reading and
// writing and locked for this save: its descriptor, or -errno.
int makeScratch(const QByteArray& place, const QByteArray& tag, const char* suffix, mode_t mode, QByteArray* name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = scratchName(place, tag, suffix);
        const int fd = ::open(name->constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST)
            return -errno;
    }
    return -EEXIST;
}

// Takes the name away; a name that cannot be taken away is said in the
// failure's cause.
void removeScratch(const QByteArray& name, FileWriteFailure& failed)
{
    if (name.isEmpty() || ::unlink(name.constData()) == 0 || errno == ENOENT)
        return;
    failed.cause += QStringLiteral("; the file %1, which the save made, could not be removed: %2")
                        .arg(QDir::toNativeSeparators(QFile::decodeName(name)), systemText(errno));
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

// Copies `length` bytes of `from`, from its start, over the start of `to`:
// 0, or the errno of the read or write that failed.
int copyBytes(int from, int to, qint64 length)
{
    if (::lseek(to, 0, SEEK_SET) != 0)
        return errno;
    std::vector<char> buffer(1 << 16);
    qint64 at = 0;
    while (at < length) {
        const ssize_t n = ::pread(from, buffer.data(), static_cast<size_t>(std::min<qint64>(buffer.size(), length - at)), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;   // the file ended before its length
        if (const int error = writeAll(to, buffer.data(), n))
            return error;
        at += n;
    }
    return 0;
}

// `to` holds exactly the `length` bytes of `from`, on the disk.
int copyWhole(int from, int to, qint64 length)
{
    if (const int error = copyBytes(from, to, length))
        return error;
    if (::ftruncate(to, length) != 0)
        return errno;
    return syncFile(to);
}

qint64 lengthOf(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<qint64>(st.st_size) : -1;
}

// Whether a new file made by this user in `folder` can be given the old
// file's owner and group.
bool ownerCanBeKept(const struct stat& old)
{
    if (::geteuid() == 0)
        return true;
    if (old.st_uid != ::geteuid())
        return false;
    if (old.st_gid == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<size_t>(std::max(count, 0)));
    if (count > 0 && ::getgroups(count, groups.data()) == count)
        return std::find(groups.begin(), groups.end(), old.st_gid) != groups.end();
    return false;
}

// Whether putting a new file in place of the old one by a rename keeps the
// file what it was: its owner, group and other names, in a folder that lets
// the user give names.
bool renameKeepsTheFile(const QByteArray& folder, const struct stat& old)
{
    return old.st_nlink <= 1 && ::access(folder.constData(), W_OK | X_OK) == 0 && ownerCanBeKept(old);
}

// Runs the content writer on the new file: 0, or the errno it gave. An
// exception goes on after `cleanUp`.
int writeContent(const FileContentWriter& content, int fd, const QByteArray& name, const std::function<void()>& cleanUp)
{
    try {
        return content ? content(fd, QFile::decodeName(name)) : 0;
    } catch (...) {
        cleanUp();
        throw;
    }
}

// Closes a file the save wrote, with its result checked, and opens it again
// for reading, locked for the save: 0, or the errno of the step that failed.
int closeForReading(int& fd, const QByteArray& name)
{
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return errno;
    fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    ::flock(fd, LOCK_EX | LOCK_NB);
    return 0;
}

// The save of a file whose place a new file cannot take: the new content is
// written into a new file, the old content copied into a second new file
// and synced, and then the new content is written over the file itself,
// which keeps its inode and so everything the system keeps with it. Any
// failure from then on writes the old content back; only when even that
// fails is the copy kept, and the failure says where.
std::optional<FileWriteFailure> saveInPlace(const QString& path, const QByteArray& target, const QByteArray& folder,
                                            const QByteArray& tag, const FileContentWriter& content)
{
    QByteArray place = folder;
    if (::access(folder.constData(), W_OK | X_OK) != 0) {
        // A folder the user may not give names in: the save's own files go
        // to the user's temporary folder.
        try {
            place = QFile::encodeName(userTempFolder());
        } catch (const RuntimeError& e) {
            return FileWriteFailure{path, EACCES, e.description()};
        }
        removeLeftovers(place, tag, {});
    }

    QByteArray freshName, keptName;
    int fresh = -1, kept = -1, file = -1;
    const auto closeAll = [&] {
        for (int* fd : {&fresh, &kept, &file})
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
    };
    const auto abandon = [&](int error) {
        closeAll();
        FileWriteFailure failed = failure(path, error);
        removeScratch(freshName, failed);
        removeScratch(keptName, failed);
        return failed;
    };

    fresh = makeScratch(place, tag, ".new", 0600, &freshName);
    if (fresh < 0) {
        freshName.clear();
        return abandon(-fresh);
    }
    if (const int error = writeContent(content, fresh, freshName, [&] { abandon(0); }))
        return abandon(error);
    if (const int error = closeForReading(fresh, freshName))
        return abandon(error);
    const qint64 freshLength = lengthOf(fresh);
    if (freshLength < 0)
        return abandon(errno);

    file = ::open(target.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0)
        return abandon(errno);
    const qint64 oldLength = lengthOf(file);
    if (oldLength < 0)
        return abandon(errno);
    kept = makeScratch(place, tag, ".old", 0600, &keptName);
    if (kept < 0) {
        keptName.clear();
        return abandon(-kept);
    }
    if (const int error = copyWhole(file, kept, oldLength))
        return abandon(error);
    if (const int error = closeForReading(kept, keptName))
        return abandon(error);
    if (const int error = syncFolder(place))
        return abandon(error);

    // From here on the file itself changes.
    int error = copyWhole(fresh, file, freshLength);
    if (error == 0) {
        const int closed = ::close(file);
        file = -1;
        if (closed != 0)
            error = errno;
    }
    if (error == 0) {
        closeAll();
        // The save is done: a copy that stays is no failure of it, and the
        // next save of the file removes it.
        FileWriteFailure unused;
        removeScratch(freshName, unused);
        removeScratch(keptName, unused);
        return std::nullopt;
    }
    if (file < 0)
        file = ::open(target.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    int restored = file < 0 ? errno : copyWhole(kept, file, oldLength);
    if (file >= 0) {
        const int closed = ::close(file);
        file = -1;
        if (restored == 0 && closed != 0)
            restored = errno;
    }
    if (restored == 0)
        return abandon(error);
    closeAll();
    FileWriteFailure failed = failure(path, error);
    failed.cause += QStringLiteral("; its old content could not be written back (%1) and is kept in %2")
                        .arg(systemText(restored), QDir::toNativeSeparators(QFile::decodeName(keptName)));
    removeScratch(freshName, failed);
    return failed;
}

} // namespace

QString FileWriteFailure::description() const
{
    return QStringLiteral("The file %1 could not be saved: %2.").arg(QDir::toNativeSeparators(path), cause);
}

RuntimeError FileWriteFailure::toError() const { return {errorNumberOf(error), description()}; }

// Reads the file open as `fd` to its end: false when it is no regular file,
// when any read fails, and when the bytes read are fewer or more than the
// size the file had when the reading began, as a read that gave part of the
// file and then failed must never pass for the whole file.
static bool readToEnd(int fd, QByteArray& bytes)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    bytes.reserve(static_cast<qsizetype>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<qsizetype>(n));
    }
    return bytes.size() == st.st_size;
}

WholeRead readWhole(const QString& path, QByteArray& bytes)
{
    bytes.clear();
    const QByteArray name = QFile::encodeName(path);
    // Opened without waiting, so that a fifo of that name is refused below
    // instead of holding the program until a writer comes.
    int fd = -1;
    do
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Missing only when there is nothing of that name: a link whose file
        // is missing is unreadable, as a save of a missing file would put a
        // new file through the link or in its place.
        struct stat st {};
        return ::lstat(name.constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR) ? WholeRead::Missing
                                                                                          : WholeRead::Unreadable;
    }
    QByteArray read;
    const bool whole = readToEnd(fd, read);
    ::close(fd);
    if (!whole)
        return WholeRead::Unreadable;
    bytes = std::move(read);
    return WholeRead::Whole;
}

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
    const QByteArray tag = tagOf(name);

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
    removeLeftovers(folder, tag, name);
    if (exists && options.mode == FileReplaceMode::Replace && S_ISREG(old.st_mode) && !renameKeepsTheFile(folder, old))
        return saveInPlace(path, target, folder, tag, content);

    const bool keepsMode = exists && S_ISREG(old.st_mode) && options.permissions < 0;
    const mode_t mode = options.permissions >= 0 ? static_cast<mode_t>(options.permissions)
                        : keepsMode              ? (old.st_mode & 07777)
                                                 : 0666;

    QByteArray temp;
    int fd = makeScratch(folder, tag, ".new", mode, &temp);
    if (fd < 0)
        return failure(path, -fd);
    const auto abandon = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        FileWriteFailure failed = failure(path, error);
        removeScratch(temp, failed);
        return failed;
    };
    // The old file's owner and group (a file of another user that root
    // saves), then the mode given (not the umask's) when one was asked for
    // or kept; a change of owner clears the set-id bits, so the mode comes
    // after it.
    if (keepsMode) {
        struct stat made {};
        if (::fstat(fd, &made) != 0)
            return abandon(errno);
        if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // The file would change hands: it is written in place instead.
            FileWriteFailure failed = abandon(errno);
            if (QFileInfo::exists(QFile::decodeName(temp)))
                return failed;
            return saveInPlace(path, target, folder, tag, content);
        }
    }
    if ((keepsMode || options.permissions >= 0) && ::fchmod(fd, mode) != 0)
        return abandon(errno);

    int error = writeContent(content, fd, temp, [&] { abandon(0); });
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
        // A second name that stays is no failure of the save: the next save
        // of the file removes it.
        FileWriteFailure unused;
        removeScratch(temp, unused);
        if ((error = syncFolder(folder)) != 0) {
            // The new name may not last: the file is taken back.
            FileWriteFailure failed = failure(path, error);
            removeScratch(target, failed);
            return failed;
        }
        return std::nullopt;
    }

    // The old file keeps a second name until the new one is known to have
    // taken its place, so that a folder that cannot be synced gives it back.
    QByteArray backup;
    int held = -1;
    if (exists) {
        backup = scratchName(folder, tag, ".old");
        if (::linkat(AT_FDCWD, target.constData(), AT_FDCWD, backup.constData(), 0) != 0) {
            error = errno;
            backup.clear();
            if (!linkUnsupported(error) && error != EEXIST)
                return abandon(error);
        } else if ((held = ::open(backup.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)) >= 0) {
            ::flock(held, LOCK_EX | LOCK_NB);
        }
    }
    const auto release = [&held] {
        if (held >= 0)
            ::close(held);
        held = -1;
    };
    // The rename replaces a link of that name itself, not the file it names.
    if (::rename(temp.constData(), target.constData()) != 0) {
        error = errno;
        release();
        FileWriteFailure failed = abandon(error);
        removeScratch(backup, failed);
        return failed;
    }
    if ((error = syncFolder(folder)) != 0) {
        release();
        FileWriteFailure failed = failure(path, error);
        if (!backup.isEmpty()) {
            if (::rename(backup.constData(), target.constData()) != 0)
                failed.cause += QStringLiteral("; the old file could not be given back (%1) and is kept as %2")
                                    .arg(systemText(errno), QDir::toNativeSeparators(QFile::decodeName(backup)));
            syncFolder(folder);
            return failed;
        }
        if (!exists) {
            removeScratch(target, failed);
            return failed;
        }
        // Without a second name the old file cannot be given back: the new
        // one, synced whole, is in its place, which is what the save was to
        // do; only the folder's record of the change may not last.
        return std::nullopt;
    }
    release();
    // Once the save is done a second name that stays is no failure of it:
    // the next save of the file removes it.
    FileWriteFailure unused;
    removeScratch(backup, unused);
    return std::nullopt;
}

std::optional<FileWriteFailure> replaceFile(const QString& path, const QByteArray& bytes,
                                            const FileReplaceOptions& options)
{
    return replaceFile(
        path, [&bytes](int fd, const QString&) { return writeAll(fd, bytes.constData(), bytes.size()); }, options);
}

} // namespace platform
