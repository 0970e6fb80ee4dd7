// The C library's write calls, taken over for the whole test program (see
// FaultInjection.h). The definitions below come before the C library's in
// the dynamic linker's search, for the program itself and for every shared
// library it loads (Qt, its SQL drivers, SQLite): faultcalls.list exports
// them from the test program. Each passes its call on to the next
// definition (the C library's, or a sanitizer's in a sanitizer build).
#undef _FORTIFY_SOURCE
#undef _FILE_OFFSET_BITS
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include "testkit/FaultInjection.h"
#include "testkit/ChildProcess.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <csignal>
#include <mutex>
#include <string>
#include <vector>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Replaces the C library's write-side calls with definitions that, while a FaultInjection is
// armed, count each call of a planned kind on a file under one folder and fail it, lose it or kill
// the process at a chosen count. All shared state lives in the one Armed record that armed()
// returns. The constructor fills that record and then sets on with release order. Each wrapper
// checks on, asks pathUnder, fdUnder or nameUnder whether its file is under the folder, and lets
// failThis decide. A call that is not failed goes to the next definition, found once through NEXT;
// sweepFaults and runKilledAt arm one plan per run.
struct Armed {
    std::atomic<bool> on{false};
    unsigned calls = 0;
    int failAt = 0;
    int error = 0;
    bool sticky = false;
    bool kill = false;
    bool lose = false;
    char under[PATH_MAX] = {};
    size_t underLength = 0;
    std::atomic<int> counted{0};
    std::atomic<bool> fired{false};
    std::mutex firstMutex;
    std::string first;
    bool log = false;
    std::vector<std::string> logged;   // under firstMutex
};

// One record for the whole process, made on first use by whichever wrapper or test calls first.
Armed& armed()
{
    static Armed a;
    return a;
}

template <class F>
F next(const char* name)
{
    // RTLD_NEXT finds the definition after this one in the search order; without one the call has
    // nowhere to go, so the program stops.
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) {
        std::fprintf(stderr, "fault injection: no next definition of %s\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(f);
}

// The static local makes each wrapper look up its next definition once, on its first call;
// decltype of the library's own declaration gives the pointer its exact type.
#define NEXT(name) static const auto real = next<decltype(&::name)>(#name)

// The last file found under the folder, for the log of counted calls.
thread_local char lastUnder[PATH_MAX];

// A match needs the folder as prefix and then the end of the name, a '/' or a space: with the
// folder /tmp/a, "/tmp/a" and "/tmp/a/db" match and "/tmp/ab" does not. The matched name is kept
// in lastUnder for failThis's log.
bool pathUnder(const char* path)
{
    const Armed& a = armed();
    if (!path || std::strncmp(path, a.under, a.underLength) != 0)
        return false;
    // In bounds: strncmp matched underLength characters, so the name is at least that long.
    const char c = path[a.underLength];
    if (c != '\0' && c != '/' && c != ' ')
        return false;
    std::snprintf(lastUnder, sizeof lastUnder, "%s", path);
    return true;
}

// A descriptor counts by the name its /proc/self/fd link gives; a negative or unreadable
// descriptor is never under the folder.
bool fdUnder(int fd)
{
    if (fd < 0)
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    // readlink adds no terminator, so one byte is kept free for the '\0' added below.
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    target[n] = '\0';
    return pathUnder(target);
}

// The absolute form of a name given relative to a folder's descriptor
// (AT_FDCWD: the working folder), without resolving links in its last part.
bool absoluteName(int dirfd, const char* path, char* out)
{
    if (!path)
        return false;
    if (path[0] == '/') {
        std::snprintf(out, PATH_MAX, "%s", path);
        return true;
    }
    char dir[PATH_MAX];
    // AT_FDCWD means the working folder, read with getcwd; any other descriptor's folder comes
    // from its /proc link.
    if (dirfd == AT_FDCWD) {
        if (!::getcwd(dir, sizeof dir))
            return false;
    } else {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
        const ssize_t n = ::readlink(link, dir, sizeof dir - 1);
        if (n <= 0)
            return false;
        dir[n] = '\0';
    }
    // Example: a dirfd open on /data and the name "x.db" give "/data/x.db"; a joined name that
    // does not fit PATH_MAX is refused, not cut short.
    const int length = std::snprintf(out, PATH_MAX, "%s/%s", dir, path);
    return length > 0 && length < PATH_MAX;
}

bool nameUnder(int dirfd, const char* path)
{
    char full[PATH_MAX];
    return absoluteName(dirfd, path, full) && pathUnder(full);
}

// Counts a call of the given kind when it concerns the armed folder; true
// when this call is to fail, with errno set.
bool failThis(testkit::FaultCall kind, const char* function, bool concernsFolder)
{
    Armed& a = armed();
    // Nothing is counted unless the file is under the folder and the kind is in the plan's mask,
    // so other calls leave the numbering alone.
    if (!concernsFolder || !(a.calls & kind))
        return false;
    // fetch_add returns the old value, so the first counted call is numbered 1, as failAt counts.
    const int n = a.counted.fetch_add(1) + 1;
    // lastUnder holds the name the folder test just matched, because concernsFolder was worked out
    // before this call.
    if (a.log) {
        std::lock_guard<std::mutex> lock(a.firstMutex);
        a.logged.push_back(std::string(function) + ' ' + lastUnder);
    }
    // Example: with failAt 3, calls 1 and 2 pass, 3 fails, and 4 onward pass again unless the plan
    // is sticky, when they fail too; failAt 0 never fails, so the plan only counts.
    const bool fail = a.failAt > 0 && (n == a.failAt || (a.sticky && n > a.failAt));
    if (!fail)
        return false;
    // The kill comes before anything is recorded; the process ends at once.
    if (a.kill)
        ::raise(SIGKILL);
    // exchange returns the old value, so only the first failing call writes first.
    if (!a.fired.exchange(true)) {
        std::lock_guard<std::mutex> lock(a.firstMutex);
        a.first = function;
    }
    // A lost write reports success: errno stays as it was.
    if (!(a.lose && kind == testkit::FaultWrite))
        errno = a.error;
    return true;
}

// Acquire pairs with the constructor's release store, so a true result also shows every field set
// before it.
bool on() { return armed().on.load(std::memory_order_acquire); }

bool fdFails(testkit::FaultCall kind, const char* function, int fd)
{
    // on() is tested first, so no /proc lookup happens while nothing is armed.
    return on() && failThis(kind, function, fdUnder(fd));
}

// A create counts only where it would make a new file, as a full disk
// refuses only those; an open of an existing file for writing counts as
// such an open.
bool createFails(const char* function, int dirfd, const char* path, int flags)
{
    if (!on())
        return false;
    // O_TMPFILE is compared whole because its value shares bits with O_DIRECTORY. O_CREAT makes a
    // file only when faccessat finds no entry of that name, the entry itself checked without
    // following a link. Example: O_CREAT|O_WRONLY on an existing database counts as FaultOpen, and
    // only when the plan names that kind.
    const bool makes = (flags & O_TMPFILE) == O_TMPFILE
        || ((flags & O_CREAT) && ::faccessat(dirfd, path, F_OK, AT_SYMLINK_NOFOLLOW) != 0);
    if (makes)
        return failThis(testkit::FaultCreate, function, nameUnder(dirfd, path));
    return (flags & O_ACCMODE) != O_RDONLY && (armed().calls & testkit::FaultOpen)
        && failThis(testkit::FaultOpen, function, nameUnder(dirfd, path));
}

// Calls of the kinds a plan must name are looked at only when it does.
bool named(testkit::FaultCall kind) { return on() && (armed().calls & kind); }

// Modes starting "w" or "a" may create a file; "r" modes never do, so they skip createFails.
bool createsFile(const char* mode) { return mode && (mode[0] == 'w' || mode[0] == 'a'); }

// Whether a write call chosen to fail is lost instead: it reports success.
bool lost() { return armed().lose; }

// A lost vector write reports every byte of every buffer as written.
size_t total(const struct iovec* iov, int count)
{
    size_t n = 0;
    for (int i = 0; i < count; ++i)
        n += iov[i].iov_len;
    return n;
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t n)
{
    NEXT(write);
    // A failed write returns -1 with errno set by failThis; a lost one returns n as if all of it
    // were written, and the next write is never called.
    if (fdFails(testkit::FaultWrite, "write", fd))
        return lost() ? ssize_t(n) : -1;
    return real(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t offset)
{
    NEXT(pwrite);
    if (fdFails(testkit::FaultWrite, "pwrite", fd))
        return lost() ? ssize_t(n) : -1;
    return real(fd, buf, n, offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t offset)
{
    NEXT(pwrite64);
    if (fdFails(testkit::FaultWrite, "pwrite64", fd))
        return lost() ? ssize_t(n) : -1;
    return real(fd, buf, n, offset);
}

ssize_t writev(int fd, const struct iovec* iov, int count)
{
    NEXT(writev);
    if (fdFails(testkit::FaultWrite, "writev", fd))
        return lost() ? ssize_t(total(iov, count)) : -1;
    return real(fd, iov, count);
}

ssize_t pwritev(int fd, const struct iovec* iov, int count, off_t offset)
{
    NEXT(pwritev);
    if (fdFails(testkit::FaultWrite, "pwritev", fd))
        return lost() ? ssize_t(total(iov, count)) : -1;
    return real(fd, iov, count, offset);
}

ssize_t pwritev64(int fd, const struct iovec* iov, int count, off64_t offset)
{
    NEXT(pwritev64);
    if (fdFails(testkit::FaultWrite, "pwritev64", fd))
        return lost() ? ssize_t(total(iov, count)) : -1;
    return real(fd, iov, count, offset);
}

int fallocate(int fd, int mode, off_t offset, off_t length)
{
    NEXT(fallocate);
    // Lost, the space request reports success and nothing is reserved.
    if (fdFails(testkit::FaultWrite, "fallocate", fd))
        return lost() ? 0 : -1;
    return real(fd, mode, offset, length);
}

int fallocate64(int fd, int mode, off64_t offset, off64_t length)
{
    NEXT(fallocate64);
    if (fdFails(testkit::FaultWrite, "fallocate64", fd))
        return lost() ? 0 : -1;
    return real(fd, mode, offset, length);
}

// posix_fallocate reports its error as its result, not in errno.
int posix_fallocate(int fd, off_t offset, off_t length)
{
    NEXT(posix_fallocate);
    if (fdFails(testkit::FaultWrite, "posix_fallocate", fd))
        return lost() ? 0 : errno;
    return real(fd, offset, length);
}

int posix_fallocate64(int fd, off64_t offset, off64_t length)
{
    NEXT(posix_fallocate64);
    if (fdFails(testkit::FaultWrite, "posix_fallocate64", fd))
        return lost() ? 0 : errno;
    return real(fd, offset, length);
}

int fsync(int fd)
{
    NEXT(fsync);
    // lose covers FaultWrite only, so a chosen sync call always fails with the plan's errno.
    if (fdFails(testkit::FaultSync, "fsync", fd))
        return -1;
    return real(fd);
}

int fdatasync(int fd)
{
    NEXT(fdatasync);
    if (fdFails(testkit::FaultSync, "fdatasync", fd))
        return -1;
    return real(fd);
}

int syncfs(int fd)
{
    NEXT(syncfs);
    if (fdFails(testkit::FaultSync, "syncfs", fd))
        return -1;
    return real(fd);
}

int ftruncate(int fd, off_t length)
{
    NEXT(ftruncate);
    if (fdFails(testkit::FaultTruncate, "ftruncate", fd))
        return -1;
    return real(fd, length);
}

int ftruncate64(int fd, off64_t length)
{
    NEXT(ftruncate64);
    if (fdFails(testkit::FaultTruncate, "ftruncate64", fd))
        return -1;
    return real(fd, length);
}

int truncate(const char* path, off_t length)
{
    NEXT(truncate);
    // truncate names its file, so it is matched by name against the working folder, not by
    // descriptor.
    if (on() && failThis(testkit::FaultTruncate, "truncate", nameUnder(AT_FDCWD, path)))
        return -1;
    return real(path, length);
}

int rename(const char* from, const char* to)
{
    NEXT(rename);
    // Either name under the folder counts, so moving a file into or out of it counts too.
    if (on() && failThis(testkit::FaultRename, "rename",
                         nameUnder(AT_FDCWD, from) || nameUnder(AT_FDCWD, to)))
        return -1;
    return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    NEXT(renameat);
    if (on() && failThis(testkit::FaultRename, "renameat", nameUnder(fromDir, from) || nameUnder(toDir, to)))
        return -1;
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
{
    NEXT(renameat2);
    if (on() && failThis(testkit::FaultRename, "renameat2", nameUnder(fromDir, from) || nameUnder(toDir, to)))
        return -1;
    return real(fromDir, from, toDir, to, flags);
}

int link(const char* from, const char* to)
{
    NEXT(link);
    // Only the new name is tested; the existing one may lie anywhere.
    if (on() && failThis(testkit::FaultLink, "link", nameUnder(AT_FDCWD, to)))
        return -1;
    return real(from, to);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    NEXT(linkat);
    if (on() && failThis(testkit::FaultLink, "linkat", nameUnder(toDir, to)))
        return -1;
    return real(fromDir, from, toDir, to, flags);
}

int mkdir(const char* path, mode_t mode)
{
    NEXT(mkdir);
    if (on() && failThis(testkit::FaultCreate, "mkdir", nameUnder(AT_FDCWD, path)))
        return -1;
    return real(path, mode);
}

int mkdirat(int dirfd, const char* path, mode_t mode)
{
    NEXT(mkdirat);
    if (on() && failThis(testkit::FaultCreate, "mkdirat", nameUnder(dirfd, path)))
        return -1;
    return real(dirfd, path, mode);
}

static mode_t modeOf(int flags, va_list args)
{
    // The mode argument is there only when the flags may create a file, so it is read only then
    // and is 0 otherwise.
    return ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

int open(const char* path, int flags, ...)
{
    NEXT(open);
    va_list args;
    va_start(args, flags);
    // The mode is taken before the check so the same value goes on to the real open.
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    if (createFails("open", AT_FDCWD, path, flags))
        return -1;
    return real(path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    NEXT(open64);
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    if (createFails("open64", AT_FDCWD, path, flags))
        return -1;
    return real(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...)
{
    NEXT(openat);
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    if (createFails("openat", dirfd, path, flags))
        return -1;
    return real(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...)
{
    NEXT(openat64);
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    if (createFails("openat64", dirfd, path, flags))
        return -1;
    return real(dirfd, path, flags, mode);
}

int creat(const char* path, mode_t mode)
{
    NEXT(creat);
    // creat behaves as open with these flags, so it counts by the same rule.
    if (createFails("creat", AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC))
        return -1;
    return real(path, mode);
}

int creat64(const char* path, mode_t mode)
{
    NEXT(creat64);
    if (createFails("creat64", AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC))
        return -1;
    return real(path, mode);
}

int mkstemp(char* templ)
{
    NEXT(mkstemp);
    // The folder part of the template decides the match, so the file need not exist yet.
    if (on() && failThis(testkit::FaultCreate, "mkstemp", nameUnder(AT_FDCWD, templ)))
        return -1;
    return real(templ);
}

int mkostemp(char* templ, int flags)
{
    NEXT(mkostemp);
    if (on() && failThis(testkit::FaultCreate, "mkostemp", nameUnder(AT_FDCWD, templ)))
        return -1;
    return real(templ, flags);
}

FILE* fopen(const char* path, const char* mode)
{
    NEXT(fopen);
    // fopen counts as O_CREAT|O_WRONLY: "w" or "a" on a missing file counts as FaultCreate, and on
    // an existing one as FaultOpen when the plan names it.
    if (createsFile(mode) && createFails("fopen", AT_FDCWD, path, O_CREAT | O_WRONLY))
        return nullptr;
    return real(path, mode);
}

FILE* fopen64(const char* path, const char* mode)
{
    NEXT(fopen64);
    if (createsFile(mode) && createFails("fopen64", AT_FDCWD, path, O_CREAT | O_WRONLY))
        return nullptr;
    return real(path, mode);
}

// A failed close still closes: the descriptor is gone whatever it reports.
int close(int fd)
{
    NEXT(close);
    if (named(testkit::FaultClose)) {
        // Reached only when the plan names FaultClose; F_GETFL gives the access mode, and a
        // read-only descriptor never counts.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0 && (flags & O_ACCMODE) != O_RDONLY && failThis(testkit::FaultClose, "close", fdUnder(fd))) {
            // The real close may change errno, so the plan's error is saved before it and restored
            // after.
            const int saved = errno;
            real(fd);
            errno = saved;
            return -1;
        }
    }
    return real(fd);
}

ssize_t read(int fd, void* buf, size_t n)
{
    NEXT(read);
    // lose covers FaultWrite only, so a chosen read always fails with the plan's errno.
    if (named(testkit::FaultRead) && failThis(testkit::FaultRead, "read", fdUnder(fd)))
        return -1;
    return real(fd, buf, n);
}

ssize_t pread(int fd, void* buf, size_t n, off_t offset)
{
    NEXT(pread);
    if (named(testkit::FaultRead) && failThis(testkit::FaultRead, "pread", fdUnder(fd)))
        return -1;
    return real(fd, buf, n, offset);
}

ssize_t pread64(int fd, void* buf, size_t n, off64_t offset)
{
    NEXT(pread64);
    if (named(testkit::FaultRead) && failThis(testkit::FaultRead, "pread64", fdUnder(fd)))
        return -1;
    return real(fd, buf, n, offset);
}

int unlink(const char* path)
{
    NEXT(unlink);
    if (named(testkit::FaultUnlink) && failThis(testkit::FaultUnlink, "unlink", nameUnder(AT_FDCWD, path)))
        return -1;
    return real(path);
}

int unlinkat(int dirfd, const char* path, int flags)
{
    NEXT(unlinkat);
    if (named(testkit::FaultUnlink) && failThis(testkit::FaultUnlink, "unlinkat", nameUnder(dirfd, path)))
        return -1;
    return real(dirfd, path, flags);
}

int remove(const char* path)
{
    NEXT(remove);
    if (named(testkit::FaultUnlink) && failThis(testkit::FaultUnlink, "remove", nameUnder(AT_FDCWD, path)))
        return -1;
    return real(path);
}

size_t fwrite(const void* buf, size_t size, size_t count, FILE* stream)
{
    NEXT(fwrite);
    // fileno gives the stream's descriptor, so fwrite is tested as write is; lost, it reports all
    // count items written, and failed, none.
    if (fdFails(testkit::FaultWrite, "fwrite", ::fileno(stream)))
        return lost() ? count : 0;
    return real(buf, size, count, stream);
}

int fputs(const char* text, FILE* stream)
{
    NEXT(fputs);
    // fputs reports success as any non-negative value, so 1 stands for success.
    if (fdFails(testkit::FaultWrite, "fputs", ::fileno(stream)))
        return lost() ? 1 : EOF;
    return real(text, stream);
}

int fflush(FILE* stream)
{
    NEXT(fflush);
    // A null stream asks for every stream to be flushed and goes on untested.
    if (stream && fdFails(testkit::FaultWrite, "fflush", ::fileno(stream))) {
        if (!lost())
            return EOF;
        // What the stream holds is dropped, never written.
        ::__fpurge(stream);
        return 0;
    }
    return real(stream);
}

// A failed close still closes: the stream is gone whatever it reports. A
// lost one drops what the stream holds and reports success.
int fclose(FILE* stream)
{
    NEXT(fclose);
    const bool fail = stream && fdFails(testkit::FaultWrite, "fclose", ::fileno(stream));
    if (fail && lost()) {
        ::__fpurge(stream);
        real(stream);
        return 0;
    }
    // When fail is set, errno already holds the plan's error; the real fclose runs either way so
    // the stream is freed, and the saved errno is restored over what it left.
    const int saved = errno;
    const int result = real(stream);
    if (fail) {
        errno = saved;
        return EOF;
    }
    return result;
}

} // extern "C"

namespace testkit {

FaultInjection::FaultInjection(const FaultPlan& plan)
{
    Armed& a = armed();
    // There is only one record, so a second arming fails the test here and changes nothing in it.
    if (a.on.load()) {
        ADD_FAILURE() << "a fault injection is already armed";
        return;
    }
    char resolved[PATH_MAX];
    // realpath resolves links and relative parts, so the folder has the form of /proc link targets
    // and absolute names; a missing folder fails the test and nothing is armed.
    if (plan.under.empty() || !::realpath(plan.under.c_str(), resolved)) {
        ADD_FAILURE() << "fault injection: no such folder: '" << plan.under << "'";
        return;
    }
    std::snprintf(a.under, sizeof a.under, "%s", resolved);
    a.underLength = std::strlen(a.under);
    // Trailing slashes are cut, keeping "/" itself, so pathUnder's next-character test sees where
    // the folder ends: "/tmp/a/" becomes "/tmp/a".
    while (a.underLength > 1 && a.under[a.underLength - 1] == '/')
        a.under[--a.underLength] = '\0';
    a.calls = plan.calls;
    a.failAt = plan.failAt;
    a.error = plan.error;
    a.sticky = plan.sticky;
    a.kill = plan.kill;
    a.log = plan.log;
    a.lose = plan.lose;
    // The counters are reset before on is set, so no call under the new plan sees the last plan's
    // count.
    a.counted = 0;
    a.fired = false;
    {
        std::lock_guard<std::mutex> lock(a.firstMutex);
        a.first.clear();
        a.logged.clear();
    }
    // Release: every field written above is visible to any thread whose on() then sees true.
    a.on.store(true, std::memory_order_release);
}

// Once on is false, every wrapper passes its call straight to the next definition.
FaultInjection::~FaultInjection() { armed().on.store(false, std::memory_order_release); }

int FaultInjection::counted() const { return armed().counted.load(); }

bool FaultInjection::fired() const { return armed().fired.load(); }

std::string FaultInjection::firedCall() const
{
    Armed& a = armed();
    std::lock_guard<std::mutex> lock(a.firstMutex);
    return a.first;
}

// Returned by value under the lock, so the caller's copy stays fixed while calls go on being
// logged.
std::vector<std::string> FaultInjection::calls() const
{
    Armed& a = armed();
    std::lock_guard<std::mutex> lock(a.firstMutex);
    return a.logged;
}

int sweepFaults(FaultPlan plan, const std::function<void()>& setup, const std::function<void()>& operation,
                const std::function<void(int n, bool fired)>& check, int maxRuns)
{
    // Example: an operation that makes three counted calls fails at call 1, 2 and 3 in runs 1 to
    // 3; run 4 reaches no fourth call, check sees fired false, and 3 is returned.
    for (int n = 1; n <= maxRuns; ++n) {
        if (setup)
            setup();
        bool fired = false;
        {
            // plan is the function's own copy, so setting failAt each run leaves the caller's plan
            // as it was.
            plan.failAt = n;
            // The injection lives only in this block, so check and the next setup run unarmed.
            FaultInjection injection(plan);
            operation();
            fired = injection.fired();
            if (std::getenv("FAULT_TRACE"))
                std::fprintf(stderr, "fault run %d: %s failed\n", n, fired ? injection.firedCall().c_str() : "nothing");
        }
        check(n, fired);
        if (!fired)
            return n - 1;
    }
    ADD_FAILURE() << "the operation still reached a failing call after " << maxRuns << " runs";
    return maxRuns;
}

int runKilledAt(FaultPlan plan, int n, const std::function<int()>& step)
{
    plan.failAt = n;
    plan.kill = true;
    // The plan is armed inside the child, so the kill ends the child only; an exception thrown by
    // the step becomes exit status 1.
    const int status = childStatus([&] {
        FaultInjection faults(plan);
        try {
            return step();
        } catch (...) {
            return 1;
        }
    });
    // Death by SIGKILL means call n was reached and gives -1; a normal exit gives the step's
    // result; -1 from childStatus or any other end fails the test.
    if (status >= 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return -1;
    if (status >= 0 && WIFEXITED(status))
        return WEXITSTATUS(status);
    ADD_FAILURE() << "the child running the step ended otherwise than by its kill or its end";
    return -2;
}

std::string faultText(int error)
{
    char buffer[256];
    // With _GNU_SOURCE defined this is the GNU strerror_r, which returns a pointer to the text,
    // not always into buffer, so its result is returned rather than buffer.
    return ::strerror_r(error, buffer, sizeof buffer);
}

} // namespace testkit
