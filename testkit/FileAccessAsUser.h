#pragma once
// For the length of a scope, the calling thread meets file permissions as an
// ordinary user does, also when the tests run as root: root's overrides of
// read, write and search permission (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH)
// leave the thread's effective set and come back when the scope ends. Only
// what the thread does itself is affected (capabilities are per thread).

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace testkit {

class FileAccessAsUser {
public:
    FileAccessAsUser()
    {
        if (!get(saved_))
            return;
        __user_cap_data_struct lowered[_LINUX_CAPABILITY_U32S_3];
        for (int i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i)
            lowered[i] = saved_[i];
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            lowered[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
        lowered_ = set(lowered);
        EXPECT_TRUE(lowered_) << "the thread's file-permission overrides could not be set aside";
    }
    ~FileAccessAsUser()
    {
        if (lowered_) {
            EXPECT_TRUE(set(saved_)) << "the thread's capabilities could not be restored";
        }
    }
    FileAccessAsUser(const FileAccessAsUser&) = delete;
    FileAccessAsUser& operator=(const FileAccessAsUser&) = delete;

private:
    static bool get(__user_cap_data_struct* data)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &header, data) == 0;
    }
    static bool set(__user_cap_data_struct* data)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    __user_cap_data_struct saved_[_LINUX_CAPABILITY_U32S_3]{};
    bool lowered_ = false;
};

}   // namespace testkit
