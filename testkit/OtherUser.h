#pragma once
// A step of a test run as another user, as people share a machine: in a
// child process that takes the user's id, group and supplementary groups
// (which only root may take, so these tests run in full where the suite runs
// as root, as CI does) and ends with the step's result. The users need no
// names: the system checks numbers only.
#include "testkit/ChildProcess.h"

#include <sys/types.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <vector>

namespace testkit {

struct TestUser {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;   // supplementary groups
};

// Two users who share the group `sharedGroup`, and one who shares nothing.
constexpr gid_t sharedGroup = 54320;
inline TestUser firstUser() { return {54321, 54321, {sharedGroup}}; }
inline TestUser secondUser() { return {54322, 54322, {sharedGroup}}; }
inline TestUser outsider() { return {54329, 54329, {}}; }

// Whether this test program may act as other users.
inline bool canActAsOtherUsers() { return ::geteuid() == 0; }

// Runs `step` as the user in a child process, with the umask given, and
// returns what it returns (0 to 255), or -1 when the child could not become
// the user or ended otherwise. A test program that is not root runs it only
// as its own user.
inline int runAsUser(const TestUser& user, mode_t umask, const std::function<int()>& step)
{
    const int status = childStatus([&] {
        const bool become = ::geteuid() == 0;
        if (become
            && (::setgroups(user.groups.size(), user.groups.data()) != 0 || ::setgid(user.gid) != 0
                || ::setuid(user.uid) != 0))
            return 254;
        if (!become && user.uid != ::geteuid())
            return 254;
        ::umask(umask);
        return step();
    });
    if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) == 254)
        return -1;
    return WEXITSTATUS(status);
}

} // namespace testkit
