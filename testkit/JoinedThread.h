#pragma once
// A thread for tests that is joined whenever the test leaves its scope: by
// a failed ASSERT's return or by an exception as much as at its end. A
// std::thread still joinable when destroyed ends the whole test program
// (std::terminate), so that the tests after it never run and no failure
// names the test. An exception thrown in the thread is reported as a
// failure of the test rather than ending the program.
#include <exception>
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
    }

private:
    std::string error_;
    std::thread thread_;
};

} // namespace testkit
