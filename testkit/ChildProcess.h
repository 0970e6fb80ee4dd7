#pragma once
// A step of a test run in a child process of its own, which ends with the
// step's result: for what must not touch the test program itself (another
// user's ids, a kill at a chosen call).
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>

namespace testkit {

// Runs `step` in a child process that ends with its result (0 to 255) and
// waits for it: the child's wait status, or -1 when no child could be made
// or waited for.
inline int childStatus(const std::function<int()>& step)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const int result = step();
        std::fflush(nullptr);
        ::_exit(result & 0xff);
    }
    int status = 0;
    pid_t waited = -1;
    do
        waited = ::waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    return waited == child ? status : -1;
}

} // namespace testkit
