#pragma once
// A file that cannot be read while a step of a test runs, in the two ways a
// user meets it: every read of it fails (a failing device: EIO), or the
// user may write it but not read it (mode 0200, met as an ordinary user
// also when the tests run as root).
#include "testkit/FaultInjection.h"
#include "testkit/FileAccessAsUser.h"

#include <QFile>
#include <QFileInfo>
#include <functional>

#include <gtest/gtest.h>

namespace testkit {

enum class Unreadable { ReadFails, WriteOnly };

inline const char* unreadableText(Unreadable how)
{
    return how == Unreadable::ReadFails ? "a read that fails" : "a file the user may write but not read";
}

// Runs `step` while the file at `path` cannot be read as `how` says.
inline void whileUnreadable(const QString& path, Unreadable how, const std::function<void()>& step)
{
    if (how == Unreadable::ReadFails) {
        FaultPlan plan;
        plan.under = QFileInfo(path).absolutePath().toStdString();
        plan.calls = FaultRead;
        plan.failAt = 1;
        plan.error = EIO;
        plan.sticky = true;
        FaultInjection faults(plan);
        step();
        EXPECT_TRUE(faults.fired()) << "the file was never read";
        return;
    }
    const QFileDevice::Permissions was = QFile::permissions(path);
    ASSERT_TRUE(QFile::setPermissions(path, QFile::WriteOwner));
    {
        FileAccessAsUser user;
        step();
    }
    EXPECT_TRUE(QFile::setPermissions(path, was));
}

} // namespace testkit
