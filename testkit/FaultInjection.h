#pragma once
// Write faults on demand, as a full disk or a failing device gives them.
//
// A test program that uses this kit takes over the C library's write calls
// (write, pwrite, writev, fsync, fdatasync, rename, link, open with O_CREAT,
// ftruncate, the stdio writers and a few more; on demand close, open for
// writing, read and unlink too) for the whole process: Qt's
// files, SQLite's files and journals and the program's own writes all pass
// through it. While a FaultInjection is alive, every such call on a file
// under its folder is counted, and the call numbered failAt fails with the
// chosen errno (and every later one too when the plan is sticky), without
// touching the file; when the plan loses writes, a write call numbered so
// reports success instead and the file never sees it. Calls on other files,
// and every call while no injection is alive, go straight to the C library.
//
// sweepFaults() does what SQLite's own I/O-error tests do: it runs one
// operation again and again, failing its 1st counted call, then its 2nd,
// and so on until a run completes without reaching the failing call, and
// checks the outcome after every run. With FAULT_TRACE set in the
// environment it names the call failed in each run on the error output.
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace testkit {

enum FaultCall : unsigned {
    FaultWrite = 1u << 0,    // write, pwrite, writev, pwritev, fallocate, fwrite, fputs, fflush, fclose
    FaultSync = 1u << 1,     // fsync, fdatasync, syncfs
    FaultRename = 1u << 2,   // rename, renameat, renameat2 (either name under the folder)
    FaultLink = 1u << 3,     // link, linkat (the new name under the folder)
    FaultCreate = 1u << 4,   // open/openat/creat/fopen that may create a file, mkstemp, mkdir
    FaultTruncate = 1u << 5, // ftruncate, truncate
    FaultAll = (1u << 6) - 1,
    // Counted only by a plan that names them:
    FaultClose = 1u << 6,    // close of a descriptor open for writing (it is closed all the same)
    FaultOpen = 1u << 7,     // open/openat/fopen of an existing file for writing
    FaultRead = 1u << 8,     // read, pread
    FaultUnlink = 1u << 9,   // unlink, unlinkat, remove
};

struct FaultPlan {
    std::string under;          // only calls on files in this folder (or below) count; must not be empty
    unsigned calls = FaultAll;  // which kinds of call count
    int failAt = 0;             // the counted call that fails, from 1; 0 counts without failing
    int error = ENOSPC;         // errno of a failed call
    bool sticky = false;        // every counted call from failAt on fails (a disk that stays full)
    bool kill = false;          // the call numbered failAt ends the process at once (SIGKILL) instead
    bool log = false;           // keeps each counted call as "<function> <file>", in order (calls())
    bool lose = false;          // a failed write call reports success and writes nothing instead, as a
                                // device that loses a write does (fflush and fclose drop what the stream
                                // holds); calls of the other kinds fail as usual
};

// Arms the plan for its lifetime. At most one is alive at a time.
class FaultInjection {
public:
    explicit FaultInjection(const FaultPlan& plan);
    ~FaultInjection();
    FaultInjection(const FaultInjection&) = delete;
    FaultInjection& operator=(const FaultInjection&) = delete;

    int counted() const;       // calls counted so far
    bool fired() const;        // a call has been failed
    std::string firedCall() const; // the function that was failed first, e.g. "fdatasync", or ""
    std::vector<std::string> calls() const; // with plan.log: the counted calls so far
};

// For n = 1, 2, ...: setup(), then operation() with the plan's nth counted
// call failing, then check(n, fired). Ends after the first run in which no
// call was failed (the operation completed; check sees fired == false then,
// so that it can assert the successful outcome too) and returns the number
// of failing runs. A run that never completes within maxRuns fails the test.
// setup and check run with no injection alive.
int sweepFaults(FaultPlan plan, const std::function<void()>& setup,
                const std::function<void()>& operation,
                const std::function<void(int n, bool fired)>& check, int maxRuns = 4000);

// Runs `step` in a child process with the plan armed so that its call
// numbered `n` ends the child at once (SIGKILL), as a kill or a power cut
// ends a program: -1 when the child was killed so, otherwise what `step`
// returned (0 to 255; 1 for a step that threw), the step having gone
// through without reaching that call. A child that ended in any other way
// fails the test (-2).
int runKilledAt(FaultPlan plan, int n, const std::function<int()>& step);

// The name of an errno as a message would give it: strerror's text.
std::string faultText(int error);

} // namespace testkit
