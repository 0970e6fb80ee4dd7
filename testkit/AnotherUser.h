#pragma once
// A test that needs a second user on the machine, also when the tests run as
// root.
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace testkit {

// For the length of a scope the calling thread is another user ("nobody"),
// real and effective, without root's groups, as a colleague on the same
// machine is: when the tests run as root, what that user may not do is
// refused here too. The raw calls change this thread only (the C library's
// wrappers change every thread), and keep root as the saved user to come
// back to. Run as an ordinary user, the tests are another user already, and
// nothing changes.
class AsAnotherUser {
public:
    AsAnotherUser()
    {
        if (::geteuid() != 0)
            return;
        const passwd* nobody = ::getpwnam("nobody");
        const uid_t uid = nobody ? nobody->pw_uid : 65534;
        const gid_t gid = nobody ? nobody->pw_gid : 65534;
        groups_.resize(std::size_t(std::max(0, ::getgroups(0, nullptr))));
        groups_.resize(std::size_t(std::max(0, ::getgroups(int(groups_.size()), groups_.data()))));
        root_ = true;
        EXPECT_TRUE(::syscall(SYS_setgroups, 0, nullptr) == 0 && ::syscall(SYS_setresgid, gid, gid, 0) == 0 &&
                    ::syscall(SYS_setresuid, uid, uid, 0) == 0)
            << "the thread could not become another user";
    }
    ~AsAnotherUser()
    {
        if (!root_)
            return;
        EXPECT_EQ(::syscall(SYS_setresuid, 0, 0, 0), 0);
        EXPECT_EQ(::syscall(SYS_setresgid, 0, 0, 0), 0);
        EXPECT_EQ(::syscall(SYS_setgroups, groups_.size(), groups_.data()), 0);
        // A change of user made the process undumpable, which also gives
        // its /proc files to root; root again, it is as it was.
        ::prctl(PR_SET_DUMPABLE, 1);
    }
    AsAnotherUser(const AsAnotherUser&) = delete;
    AsAnotherUser& operator=(const AsAnotherUser&) = delete;

private:
    std::vector<gid_t> groups_;   // root's
    bool root_ = false;   // the thread was root, and is root again at the end
};

} // namespace testkit
