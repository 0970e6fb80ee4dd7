#pragma once
// A thread for tests that is joined whenever the test leaves its scope: by
// a failed ASSERT's return or by an exception as much as at its end. A
// std::thread still joinable when destroyed ends the whole test program
// (std::terminate), so that the tests after it never run and no failure
// names the test. An exception thrown in the thread is reported as a
// failure of the test rather than ending the program.
//
// A test that waits for the thread to signal it (a promise the thread sets)
// waits through waitFor, with a deadline: a thread that throws or ends
// before it signals, or does not signal in time, fails the test at once
// instead of leaving it waiting for ever.
#include <atomic>
#include <chrono>
#include <exception>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <gtest/gtest.h>

namespace testkit {

class JoinedThread {
public:
    template <class F>
    explicit JoinedThread(F&& body)
        : thread_([this, body = std::forward<F>(body)]() mutable {
              try {
                  body();
              } catch (const std::exception& e) {
                  error_ = e.what();
              } catch (...) {
                  error_ = "an exception of unknown type";
              }
              ended_ = true;
          })
    {
    }
    ~JoinedThread() { join(); }
    JoinedThread(const JoinedThread&) = delete;
    JoinedThread& operator=(const JoinedThread&) = delete;

    void join()
    {
        if (!thread_.joinable())
            return;
        thread_.join();
        if (!error_.empty())
            ADD_FAILURE() << "the thread threw: " << error_;
        error_.clear();
    }

    // Waits until `signal` (the future of a promise the thread sets) is
    // ready: true then. A thread that ends without setting it (because it
    // threw, say) or a signal not there within `deadline` is a failure of
    // the test, and false, so that the test can stop with ASSERT_TRUE. A
    // thread that never ends still holds the test at its join.
    [[nodiscard]] bool waitFor(std::future<void>& signal,
                               std::chrono::milliseconds deadline = std::chrono::seconds(30),
                               const char* what = "its signal")
    {
        const auto until = std::chrono::steady_clock::now() + deadline;
        for (;;) {
            if (signal.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready) {
                signal.get();
                return true;
            }
            if (ended_) {
                if (signal.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
                    signal.get();
                    return true;
                }
                thread_.join();
                ADD_FAILURE() << "the thread ended before it gave " << what
                              << (error_.empty() ? std::string() : "; it threw: " + error_);
                error_.clear();
                return false;
            }
            if (std::chrono::steady_clock::now() >= until) {
                ADD_FAILURE() << "the thread did not give " << what << " within " << deadline.count() << " ms";
                return false;
            }
        }
    }

private:
    std::string error_;
    std::atomic<bool> ended_{false};
    std::thread thread_;
};

} // namespace testkit
