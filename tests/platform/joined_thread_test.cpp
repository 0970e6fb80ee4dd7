// The test kit's thread: a wait for its signal ends in a failure, not a hang,
// when the thread throws or ends before it signals or does not signal in
// time.
#include "testkit/JoinedThread.h"

#include <gtest/gtest-spi.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>

using namespace std::chrono_literals;

TEST(JoinedThread, AWaitForASignalEndsWhateverTheThreadDoes)
{
    {
        std::promise<void> signal;
        std::future<void> ready = signal.get_future();
        testkit::JoinedThread thread([&signal] { signal.set_value(); });
        EXPECT_TRUE(thread.waitFor(ready, 30s));
    }
    // Thrown before the signal: the thread's error fails the test at once,
    // once.
    {
        std::promise<void> signal;
        std::future<void> ready = signal.get_future();
        const auto started = std::chrono::steady_clock::now();
        bool signalled = true;
        EXPECT_NONFATAL_FAILURE(
            {
                testkit::JoinedThread thread([&signal] {
                    throw std::runtime_error("no lock to take");
                    signal.set_value();
                });
                signalled = thread.waitFor(ready, 30s, "the lock");
            },
            "the thread ended before it gave the lock; it threw: no lock to take");
        EXPECT_FALSE(signalled);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    }
    // Ended without a signal.
    {
        std::promise<void> signal;
        std::future<void> ready = signal.get_future();
        bool signalled = true;
        EXPECT_NONFATAL_FAILURE(
            {
                testkit::JoinedThread thread([] {});
                signalled = thread.waitFor(ready, 30s);
            },
            "the thread ended before it gave its signal");
        EXPECT_FALSE(signalled);
    }
    // Still busy at the deadline: a failure, and the thread joined when it
    // ends.
    {
        std::promise<void> signal;
        std::future<void> ready = signal.get_future();
        std::atomic<bool> go{false};
        bool signalled = true;
        EXPECT_NONFATAL_FAILURE(
            {
                testkit::JoinedThread thread([&go] {
                    while (!go)
                        std::this_thread::sleep_for(1ms);
                });
                signalled = thread.waitFor(ready, 100ms);
                go = true;
            },
            "the thread did not give its signal within 100 ms");
        EXPECT_FALSE(signalled);
    }
}
