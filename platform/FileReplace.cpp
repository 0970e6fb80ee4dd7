#include "platform/FileReplace.h"
#include "platform/Dialogs.h"
#include "platform/TempFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <initializer_list>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <thread>
#include <utility>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString shown(const QByteArray& name) { return QDir::toNativeSeparators(QFile::decodeName(name)); }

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

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the name still names the file open as `fd`.
bool namesOpenFile(const QByteArray& name, int fd)
{
    struct stat byName {}, open {};
    return ::lstat(name.constData(), &byName) == 0 && ::fstat(fd, &open) == 0 && sameFile(byName, open);
}

bool sameOpenFile(int a, int b)
{
    struct stat first {}, second {};
    return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && sameFile(first, second);
}

// How long a save waits for another save of the same file, or a reader for
// a save that is still writing.
constexpr auto kLockWait = std::chrono::seconds(5);

// Takes the exclusive lock (flock) on `fd`, or the shared one; with `wait`,
// waits for another holder for a few seconds. False, with errno set, when it
// was not had.
bool lockDescriptor(int fd, bool wait, int kind = LOCK_EX)
{
    const auto until = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        if (::flock(fd, kind | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK || !wait || std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// ---- The save's own files ---------------------------------------------------
//
// A save's files are named ".<tag>.<random>.<kind>": the tag is 12
// hexadecimal digits of a hash, the random part 6 letters or digits, and the
// kind "new" (the new content), "old" (a second name of the old file, kept
// until the new one has taken its place) or "undo" (the old content of a file
// that is written in place, kept until the file holds the new content whole).
// The names do not grow with the file's name, so that every name the file
// system takes can be saved, and no user or other program gives its files
// such names. The tag of a save by a rename is taken from the file's name;
// that of a save in place from the file's whole path, so that the saves of
// two files of one name in two folders, which may both keep their files in
// the user's temporary folder, never meet.
//
// A save holds a lock (flock) on each of its files from the moment the file
// exists until it has been renamed or removed, and checks that it has it.
// A file of these names that belongs to the user and whose lock another save
// can take was left by a save that was stopped (a kill, a power cut): that
// save removes it, while it holds the lock itself and after it has seen that
// the name still names the file it locked, so that no interleaving of two
// saves, in one program or two, removes a running save's file. An "undo"
// file is never removed that way: its content is written back first
// (restoreInterruptedSave), as a database rolls back a journal it finds.

constexpr int kTagLength = 12;
constexpr int kRandomLength = 6;
constexpr char kRandomLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

QByteArray tagOf(const QByteArray& key)
{
    return QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(kTagLength);
}

bool isRandomPart(const QByteArray& part)
{
    if (part.size() != kRandomLength)
        return false;
    for (const char c : part)
        if (c == '\0' || !std::strchr(kRandomLetters, c))
            return false;
    return true;
}

QByteArray ownName(const QByteArray& place, const QByteArray& tag, const char* kind)
{
    QByteArray random(kRandomLength, 'a');
    for (char& c : random)
        c = kRandomLetters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kRandomLetters - 1))];
    return place + "/." + tag + '.' + random + '.' + kind;
}

// One of the save's names in a folder: which kind of file, and whether it is
// a database engine's journal of that file ("-journal" after its name).
struct OwnEntry {
    QByteArray name;   // the entry as found
    QByteArray file;   // the save's file itself (the name without "-journal")
    QByteArray kind;
    bool engineJournal = false;
};

bool parseOwnName(const QByteArray& entry, const QByteArray& tag, OwnEntry* out)
{
    QByteArray name = entry;
    const bool journal = name.endsWith("-journal");
    if (journal)
        name.chop(8);
    const QByteArray lead = '.' + tag + '.';
    if (!name.startsWith(lead))
        return false;
    const QByteArray rest = name.mid(lead.size());
    if (rest.size() < kRandomLength + 2 || rest.at(kRandomLength) != '.' || !isRandomPart(rest.left(kRandomLength)))
        return false;
    const QByteArray kind = rest.mid(kRandomLength + 1);
    if (kind != "new" && kind != "old" && kind != "undo")
        return false;
    *out = {entry, name, kind, journal};
    return true;
}

// The save's names with these tags in the folder, read in one pass.
std::vector<OwnEntry> ownEntries(const QByteArray& place, std::initializer_list<QByteArray> tags)
{
    std::vector<OwnEntry> found;
    DIR* dir = ::opendir(place.constData());
    if (!dir)
        return found;
    while (const dirent* entry = ::readdir(dir)) {
        OwnEntry own;
        for (const QByteArray& tag : tags)
            if (parseOwnName(QByteArray(entry->d_name), tag, &own)) {
                found.push_back(own);
                break;
            }
    }
    ::closedir(dir);
    return found;
}

// A descriptor that holds the save's lock on the file `name`, or -1 with
// errno set: EWOULDBLOCK while another holds it, ENOENT when the name no
// longer names the file locked (or, given `fd`, the file open as `fd`).
// With `wait` a lock another holds is waited for a few seconds.
int takeLock(const QByteArray& name, int fd, bool wait = false)
{
    int lock = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (lock < 0 && errno == EACCES && fd >= 0)
        lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);   // a file whose mode lets no one read it
    if (lock < 0)
        return -1;
    if (!lockDescriptor(lock, wait)) {
        const int error = errno;
        ::close(lock);
        errno = error;
        return -1;
    }
    if (!namesOpenFile(name, lock) || (fd >= 0 && !sameOpenFile(fd, lock))) {
        ::close(lock);
        errno = ENOENT;
        return -1;
    }
    return lock;
}

// One of the save's own files, and the descriptor that holds its lock.
class OwnFile {
public:
    OwnFile() = default;
    ~OwnFile() { release(); }
    OwnFile(const OwnFile&) = delete;
    OwnFile& operator=(const OwnFile&) = delete;

    const QByteArray& name() const { return name_; }
    bool has() const { return !name_.isEmpty(); }
    int lock() const { return lock_; }
    void hold(const QByteArray& name, int lock)
    {
        release();
        name_ = name;
        lock_ = lock;
    }
    // The name was given away (renamed) or is gone: the lock goes too.
    void forget()
    {
        release();
        name_.clear();
    }
    // Removes the file while the lock is still held. A removal that fails
    // is said in the cause of `failed`, when there is one.
    void remove(FileWriteFailure* failed)
    {
        if (!name_.isEmpty() && ::unlink(name_.constData()) != 0 && errno != ENOENT && failed)
            failed->cause += QStringLiteral("; the file %1, which the save made, could not be removed: %2")
                                 .arg(shown(name_), systemText(errno));
        forget();
    }

private:
    void release()
    {
        if (lock_ >= 0)
            ::close(lock_);
        lock_ = -1;
    }

    QByteArray name_;
    int lock_ = -1;
};

// Makes a new file of the save's names in `place`, open for reading and
// writing, and takes its lock: its descriptor, or -errno.
int makeOwn(const QByteArray& place, const QByteArray& tag, const char* kind, mode_t mode, OwnFile& own)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = ownName(place, tag, kind);
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -errno;
        }
        const int lock = takeLock(name, fd);
        if (lock >= 0) {
            own.hold(name, lock);
            return fd;
        }
        const int error = errno;
        // Another save's clean-up took the file in the moment before its
        // lock was taken, and removes it: a file of another name. A lock
        // that could not be taken for another cause is a failure, and the
        // file, still this save's alone, goes.
        const bool takenByAnother = error == EWOULDBLOCK || error == ENOENT;
        if (!takenByAnother && namesOpenFile(name, fd))
            ::unlink(name.constData());
        ::close(fd);
        if (!takenByAnother)
            return -error;
    }
    return -EEXIST;
}

// Removes one of the save's files that a stopped save left: a file of this
// user whose lock no running save holds, removed while this holds the lock;
// a database engine's journal of it goes with it.
void removeIfAbandoned(const QByteArray& path)
{
    const int lock = takeLock(path, -1);
    if (lock < 0)
        return;
    struct stat st {};
    if (::fstat(lock, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
        const QByteArray journal = path + "-journal";
        struct stat js {};
        if (::lstat(journal.constData(), &js) == 0 && S_ISREG(js.st_mode) && js.st_uid == ::geteuid())
            ::unlink(journal.constData());
        ::unlink(path.constData());
    }
    ::close(lock);
}

// Removes what saves with these tags that were stopped left in the folder,
// but for the undo copies, which are written back instead.
void removeLeftovers(const QByteArray& place, std::initializer_list<QByteArray> tags)
{
    const std::vector<OwnEntry> found = ownEntries(place, tags);
    for (const OwnEntry& own : found)
        if (!own.engineJournal && own.kind != "undo")
            removeIfAbandoned(place + '/' + own.name);
    // A journal whose file is gone is locked and removed on its own.
    for (const OwnEntry& own : found) {
        struct stat st {};
        if (own.engineJournal && own.kind != "undo" && ::lstat((place + '/' + own.file).constData(), &st) != 0
            && errno == ENOENT)
            removeIfAbandoned(place + '/' + own.name);
    }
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

// Reads `length` bytes of `from` from `offset` on, each through `use`: 0,
// or the errno of the read or of `use` that failed.
template <class Use>
int readRange(int from, qint64 offset, qint64 length, Use&& use)
{
    std::vector<char> buffer(1 << 16);
    qint64 at = 0;
    while (at < length) {
        const ssize_t n = ::pread(from, buffer.data(), static_cast<size_t>(std::min<qint64>(buffer.size(), length - at)),
                                  offset + at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;   // the file ended before its length
        if (const int error = use(buffer.data(), static_cast<qint64>(n)))
            return error;
        at += n;
    }
    return 0;
}

// `to` holds exactly the `length` bytes of `from` from `offset` on, on the
// disk: 0, or the errno of the step that failed.
int copyWhole(int from, qint64 offset, int to, qint64 length)
{
    if (::lseek(to, 0, SEEK_SET) != 0)
        return errno;
    if (const int error = readRange(from, offset, length, [to](const char* data, qint64 n) { return writeAll(to, data, n); }))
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

// ---- The undo copy of a file written in place --------------------------------
//
// A header that names the file (its whole path, its device and inode) and
// the length of its old content; the old content; and a last line with the
// content's SHA-1, which says that the copy is whole. The copy is synced,
// and its folder, before the file is touched, so that a copy that is not
// whole belongs to a save that never touched the file.

constexpr char kUndoMark[] = "summarystats interrupted save 1\n";

QByteArray undoHeader(const QByteArray& target, const struct stat& st)
{
    return QByteArray(kUndoMark) + "path " + target.toHex() + "\ndevice "
        + QByteArray::number(static_cast<qulonglong>(st.st_dev)) + "\ninode "
        + QByteArray::number(static_cast<qulonglong>(st.st_ino)) + "\nlength "
        + QByteArray::number(static_cast<qlonglong>(st.st_size)) + "\n\n";
}

struct UndoCopy {
    QByteArray target;
    qulonglong device = 0;
    qulonglong inode = 0;
    qint64 length = 0;   // of the old content
    qint64 offset = 0;   // where it starts in the copy
};

// Reads an undo copy: true when it is whole, its header, all of the old
// content and the last line whose hash matches it.
bool readUndoCopy(int fd, UndoCopy* undo)
{
    QByteArray head(20000, '\0');
    const ssize_t n = ::pread(fd, head.data(), static_cast<size_t>(head.size()), 0);
    if (n <= 0)
        return false;
    head.truncate(static_cast<qsizetype>(n));
    const qsizetype end = head.indexOf("\n\n");
    if (!head.startsWith(kUndoMark) || end < 0)
        return false;
    bool ok = true;
    for (const QByteArray& line : head.mid(sizeof kUndoMark - 1, end - qsizetype(sizeof kUndoMark - 1)).split('\n')) {
        const qsizetype space = line.indexOf(' ');
        const QByteArray key = line.left(space), value = line.mid(space + 1);
        bool read = space > 0;
        if (key == "path")
            undo->target = QByteArray::fromHex(value);
        else if (key == "device")
            undo->device = value.toULongLong(&read);
        else if (key == "inode")
            undo->inode = value.toULongLong(&read);
        else if (key == "length")
            undo->length = value.toLongLong(&read);
        ok = ok && read;
    }
    undo->offset = end + 2;
    if (!ok || undo->target.isEmpty() || undo->length < 0)
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (readRange(fd, undo->offset, undo->length, [&hash](const char* data, qint64 size) {
            hash.addData(QByteArrayView(data, size));
            return 0;
        }) != 0)
        return false;
    const QByteArray last = "sha1 " + hash.result().toHex() + '\n';
    QByteArray tail(last.size() + 1, '\0');
    const ssize_t t = ::pread(fd, tail.data(), static_cast<size_t>(tail.size()), undo->offset + undo->length);
    return t == last.size() && tail.left(last.size()) == last;
}

// What became of an undo copy that was looked at.
enum class Undone { Nothing, Restored, Failed };

QString interruptedCause(const QString& cause, const QByteArray& kept)
{
    return QStringLiteral("a save of it was cut off before it was done, and its content from before that save could "
                          "not be written back (%1); that content is kept in %2")
        .arg(cause, shown(kept));
}

// Writes the old content of the undo copy `undoPath` back into `target`
// (whose status is `st`) when the copy is whole, belongs to that file and
// no running save holds it; a copy that is not whole (its save never
// touched the file) is removed.
Undone undoOne(const QByteArray& place, const QByteArray& undoPath, const QByteArray& target, const struct stat& st,
               FileWriteFailure* failed)
{
    const int lock = takeLock(undoPath, -1, true);
    if (lock < 0)
        return Undone::Nothing;
    struct stat own {};
    UndoCopy undo;
    Undone result = Undone::Nothing;
    if (::fstat(lock, &own) != 0 || !S_ISREG(own.st_mode) || own.st_uid != ::geteuid()) {
        // Not this user's: left alone.
    } else if (!readUndoCopy(lock, &undo)) {
        ::unlink(undoPath.constData());
    } else if (undo.target == target && undo.device == static_cast<qulonglong>(st.st_dev)
               && undo.inode == static_cast<qulonglong>(st.st_ino)) {
        int error = 0;
        const int file = ::open(target.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (file < 0) {
            error = errno;
        } else {
            if (!lockDescriptor(file, true))
                error = errno;
            if (error == 0)
                error = copyWhole(lock, undo.offset, file, undo.length);
            if (::close(file) != 0 && error == 0)
                error = errno;
        }
        if (error == 0) {
            ::unlink(undoPath.constData());
            syncFolder(place);
            result = Undone::Restored;
        } else {
            *failed = {QFile::decodeName(target), error, interruptedCause(systemText(error), undoPath)};
            result = Undone::Failed;
        }
    }
    // A copy of another file (one that now has another inode, a copy made
    // through another name) stays: it may be the only copy of its content.
    ::close(lock);
    return result;
}

// Tells the person, once the event that is running is over (so that no
// lock is held while the message is read), that a file was written back.
void tellRestored(const QByteArray& target)
{
    const QString text = QStringLiteral("A save of the file %1 was cut off before it was done. The content the file "
                                        "had before that save has been written back.")
                             .arg(shown(target));
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app, [text] { msgBox(text, MsgButtons::OK, MsgIcon::Exclamation); }, Qt::QueuedConnection);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Looks for what in-place saves of `target` that were cut off left, beside
// it and in the user's temporary folder, and writes the old content back.
std::optional<FileWriteFailure> restoreAt(const QByteArray& target)
{
    struct stat st {};
    if (::stat(target.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const QByteArray tag = tagOf(target);
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
    std::vector<QByteArray> places{folder};
    const QByteArray temp = QFile::encodeName(userTempFolderPath());
    if (temp != folder)
        places.push_back(temp);
    bool restored = false;
    for (const QByteArray& place : places) {
        for (const OwnEntry& own : ownEntries(place, {tag})) {
            if (own.kind != "undo" || own.engineJournal)
                continue;
            FileWriteFailure failed;
            const Undone done = undoOne(place, place + '/' + own.name, target, st, &failed);
            if (done == Undone::Failed)
                return failed;
            restored = restored || done == Undone::Restored;
        }
    }
    if (restored)
        tellRestored(target);
    return std::nullopt;
}

// The file a save of `path` writes: the path made absolute and, where links
// are followed, the file a link names (a link to nothing: the file it would
// make).
QByteArray targetOf(const QString& path, bool followLinks)
{
    const QFileInfo named(path);
    QString real = named.absoluteFilePath();
    if (followLinks && named.isSymLink()) {
        const QString canonical = named.canonicalFilePath();
        real = canonical.isEmpty() ? named.symLinkTarget() : canonical;
    }
    return QFile::encodeName(QFileInfo(real).absoluteFilePath());
}

// The save of a file whose place a new file cannot take. The new content is
// written into a new file; then, while this save holds the file's own lock
// (so that a second save of it by the programs waits), the file's old
// content is copied into an undo copy, which is synced with its folder
// before the file is touched; then the new content is written over the
// file, which keeps its inode and so everything the system keeps with it.
// The undo copy is removed only once the file holds the new content whole on
// the disk. Any failure on the way writes the old content back; a save cut
// off by a kill or a power cut is undone by the next open or save of the
// file (restoreInterruptedSave).
std::optional<FileWriteFailure> saveInPlace(const QString& path, const QByteArray& target, const QByteArray& folder,
                                            const FileContentWriter& content)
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
    }
    const QByteArray tag = tagOf(target);
    // What stopped saves in place left beside the file went with the save's
    // clean-up of the folder; those in the temporary folder go here.
    if (place != folder)
        removeLeftovers(place, {tag});

    OwnFile fresh, undo;
    int freshFd = -1, undoFd = -1, file = -1;
    const auto closeAll = [&] {
        for (int* fd : {&freshFd, &undoFd, &file})
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
    };
    const auto abandon = [&](int error) {
        closeAll();
        FileWriteFailure failed = failure(path, error);
        fresh.remove(&failed);
        undo.remove(&failed);
        return failed;
    };

    freshFd = makeOwn(place, tag, "new", 0600, fresh);
    if (freshFd < 0)
        return abandon(-freshFd);
    if (const int error = writeContent(content, freshFd, fresh.name(), [&] { abandon(0); }))
        return abandon(error);
    // Closed with its result checked; read from then on through the
    // descriptor that holds its lock.
    if (::close(std::exchange(freshFd, -1)) != 0)
        return abandon(errno);
    const qint64 freshLength = lengthOf(fresh.lock());
    if (freshLength < 0)
        return abandon(errno);

    file = ::open(target.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0)
        return abandon(errno);
    if (!lockDescriptor(file, true)) {
        if (errno != EWOULDBLOCK)
            return abandon(errno);
        FileWriteFailure failed = abandon(EWOULDBLOCK);
        failed.cause = QStringLiteral("another copy of the programs is saving it");
        return failed;
    }
    struct stat old {};
    if (::fstat(file, &old) != 0)
        return abandon(errno);
    const qint64 oldLength = static_cast<qint64>(old.st_size);

    undoFd = makeOwn(place, tag, "undo", 0600, undo);
    if (undoFd < 0)
        return abandon(-undoFd);
    const QByteArray header = undoHeader(target, old);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    int error = writeAll(undoFd, header.constData(), header.size());
    if (error == 0)
        error = readRange(file, 0, oldLength, [&](const char* data, qint64 n) {
            hash.addData(QByteArrayView(data, n));
            return writeAll(undoFd, data, n);
        });
    if (error == 0) {
        const QByteArray last = "sha1 " + hash.result().toHex() + '\n';
        error = writeAll(undoFd, last.constData(), last.size());
    }
    if (error == 0)
        error = syncFile(undoFd);
    if (error == 0 && ::close(std::exchange(undoFd, -1)) != 0)
        error = errno;
    if (error == 0)
        error = syncFolder(place);
    if (error != 0)
        return abandon(error);

    // From here on the file itself changes.
    bool undoGone = false;
    error = copyWhole(fresh.lock(), 0, file, freshLength);
    if (error == 0) {
        const int closed = ::close(file);
        file = -1;
        if (closed != 0)
            error = errno;
    }
    if (error == 0) {
        // The file holds the new content whole on the disk: the undo copy
        // goes, and its folder is synced so that the copy does not come back
        // after a power cut and undo the save.
        if (::unlink(undo.name().constData()) != 0) {
            error = errno;
        } else {
            undoGone = true;
            error = syncFolder(place);
        }
    }
    if (error == 0) {
        closeAll();
        undo.forget();
        // The save is done: a new file that stays is no failure of it, and
        // the next save of the file removes it.
        fresh.remove(nullptr);
        return std::nullopt;
    }

    // The old content goes back from the undo copy.
    if (file < 0) {
        file = ::open(target.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (file >= 0 && !lockDescriptor(file, true)) {
            ::close(file);
            file = -1;
        }
    }
    int restored = file < 0 ? errno : copyWhole(undo.lock(), header.size(), file, oldLength);
    if (file >= 0) {
        const int closed = ::close(file);
        file = -1;
        if (restored == 0 && closed != 0)
            restored = errno;
    }
    if (restored == 0) {
        if (undoGone)
            undo.forget();
        return abandon(error);
    }
    closeAll();
    FileWriteFailure failed = failure(path, error);
    if (undoGone)
        failed.cause += QStringLiteral("; its old content could not be written back (%1)").arg(systemText(restored));
    else
        failed.cause += QStringLiteral("; its old content could not be written back (%1) and is kept in %2; the "
                                       "next open or save of the file writes it back")
                            .arg(systemText(restored), shown(undo.name()));
    // The undo copy stays with its lock let go, for that next open or save.
    undo.forget();
    fresh.remove(&failed);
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
    // A save of the programs holds the file's lock while it writes into it
    // (or while it puts a new file in its place): the read waits for it, a
    // few seconds at the most, so as never to take a file half written for
    // the whole.
    if (!lockDescriptor(fd, true, LOCK_SH) || ::fstat(fd, &st) != 0)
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
    // A save of the file cut off while it wrote the file in place is undone
    // first; a file that could not be given its old content back is left.
    if (restoreInterruptedSave(path))
        return WholeRead::Unreadable;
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

std::optional<FileWriteFailure> restoreInterruptedSave(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    if (auto failed = restoreAt(targetOf(path, true))) {
        failed->path = path;
        return failed;
    }
    return std::nullopt;
}

void removeStoppedSaves(const QString& path)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(QFile::decodeName(targetOf(path, false)));
    removeLeftovers(QFile::encodeName(info.absolutePath()), {tagOf(QFile::encodeName(info.fileName()))});
}

std::optional<FileWriteFailure> replaceFile(const QString& path, const FileContentWriter& content,
                                            const FileReplaceOptions& options)
{
    if (path.isEmpty())
        return FileWriteFailure{path, ENOENT, QStringLiteral("no file name was given")};
    const QByteArray target = targetOf(path, options.mode == FileReplaceMode::Replace);
    const QFileInfo info(QFile::decodeName(target));
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray name = QFile::encodeName(info.fileName());
    const QByteArray tag = tagOf(name);

    // A save of the file that was cut off while it wrote the file in place
    // is undone first; then what stopped saves of it left beside it goes
    // (those by a rename, tagged by its name, and those in place, by its
    // path), before the file is looked at, so that a second name they left
    // is not counted as one of its links.
    if (auto failed = restoreAt(target)) {
        failed->path = path;
        return failed;
    }
    removeLeftovers(folder, {tag, tagOf(target)});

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
    if (exists && options.mode == FileReplaceMode::Replace && S_ISREG(old.st_mode) && !renameKeepsTheFile(folder, old))
        return saveInPlace(path, target, folder, content);

    const bool keepsMode = exists && S_ISREG(old.st_mode) && options.permissions < 0;
    const mode_t mode = options.permissions >= 0 ? static_cast<mode_t>(options.permissions)
                        : keepsMode              ? (old.st_mode & 07777)
                                                 : 0666;

    OwnFile temp;
    int fd = makeOwn(folder, tag, "new", mode, temp);
    if (fd < 0)
        return failure(path, -fd);
    const auto abandon = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        FileWriteFailure failed = failure(path, error);
        temp.remove(&failed);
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
            if (failed.cause != systemText(failed.error))
                return failed;
            return saveInPlace(path, target, folder, content);
        }
    }
    if ((keepsMode || options.permissions >= 0) && ::fchmod(fd, mode) != 0)
        return abandon(errno);

    int error = writeContent(content, fd, temp.name(), [&] { abandon(0); });
    if (error != 0)
        return abandon(error);
    if ((error = syncFile(fd)) != 0)
        return abandon(error);
    // The file is closed (its result checked); its lock stays held until its
    // name has been given away.
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return abandon(errno);

    if (options.mode == FileReplaceMode::CreateNew) {
        if ((error = linkNew(temp.name(), target)) != 0)
            return abandon(error);
        // A second name that stays is no failure of the save: the next save
        // of the file removes it.
        temp.remove(nullptr);
        if ((error = syncFolder(folder)) != 0) {
            // The new name may not last: the file is taken back.
            FileWriteFailure failed = failure(path, error);
            if (::unlink(target.constData()) != 0 && errno != ENOENT)
                failed.cause += QStringLiteral("; the file %1, which the save made, could not be removed: %2")
                                    .arg(shown(target), systemText(errno));
            return failed;
        }
        return std::nullopt;
    }

    // The old file keeps a second name, held as the save's own, until the
    // new one is known to have taken its place, so that a folder that cannot
    // be synced gives it back. Where the second name cannot be had (no hard
    // links, a file no one may read) the save goes on without it.
    OwnFile backup;
    for (int attempt = 0; exists && attempt < 100 && !backup.has(); ++attempt) {
        const QByteArray second = ownName(folder, tag, "old");
        if (::linkat(AT_FDCWD, target.constData(), AT_FDCWD, second.constData(), 0) != 0) {
            error = errno;
            // A name taken, or a file that another save replaced in the very
            // moment of the link (the system then finds the file it looked up
            // without names): another try.
            if (error == EEXIST || error == ENOENT)
                continue;
            if (linkUnsupported(error))
                break;
            return abandon(error);
        }
        // A lock is taken on a file, whatever its name: where another save
        // holds the file itself (a second name of it, or the file written in
        // place), the second name is kept without a lock of its own, as is
        // the second name of a link replaced itself. A name that went was
        // taken by another save's clean-up: another name.
        const int lock = takeLock(second, -1);
        if (lock >= 0 || errno == EWOULDBLOCK || errno == ELOOP) {
            backup.hold(second, lock);
        } else if (errno != ENOENT) {
            ::unlink(second.constData());
            break;
        }
    }
    // The rename replaces a link of that name itself, not the file it names.
    if (::rename(temp.name().constData(), target.constData()) != 0) {
        error = errno;
        FileWriteFailure failed = abandon(error);
        backup.remove(&failed);
        return failed;
    }
    temp.forget();
    if (options.syncFolder && (error = syncFolder(folder)) != 0) {
        FileWriteFailure failed = failure(path, error);
        if (backup.has()) {
            if (::rename(backup.name().constData(), target.constData()) != 0)
                failed.cause += QStringLiteral("; the old file could not be given back (%1) and is kept as %2")
                                    .arg(systemText(errno), shown(backup.name()));
            backup.forget();
            syncFolder(folder);
            return failed;
        }
        if (!exists) {
            if (::unlink(target.constData()) != 0 && errno != ENOENT)
                failed.cause += QStringLiteral("; the file %1, which the save made, could not be removed: %2")
                                    .arg(shown(target), systemText(errno));
            return failed;
        }
        // Without a second name the old file cannot be given back: the new
        // one, synced whole, is in its place, which is what the save was to
        // do; only the folder's record of the change may not last.
        return std::nullopt;
    }
    // Once the save is done a second name that stays is no failure of it:
    // the next save of the file removes it.
    backup.remove(nullptr);
    return std::nullopt;
}

std::optional<FileWriteFailure> replaceFile(const QString& path, const QByteArray& bytes,
                                            const FileReplaceOptions& options)
{
    return replaceFile(
        path, [&bytes](int fd, const QString&) { return writeAll(fd, bytes.constData(), bytes.size()); }, options);
}

} // namespace platform
