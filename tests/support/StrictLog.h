#pragma once
// What --strict is to a run of the program, for a test in this process: while
// it lives, every error line logged (with output on or off, from any thread, a
// caught per-frame exception included) is recorded, and the test fails when the
// fixture ends - or at Check() - naming how many and the first. Lines routed
// into a LogCapture while one is in place are that capture's, not seen here.
//
// A test that provokes an error on purpose (a broken file, a server that
// answers 500, an object that throws) says so first with ExpectError: only the
// lines holding that text pass, and the next Check() fails when none of them
// (or not the stated number) was logged.
#include "engine/app/Log.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TestSupport {

class StrictLog {
public:
    StrictLog() : _watcher(Engine::Log::AddErrorWatcher([this](std::string_view line) { Record(line); })) {}
    ~StrictLog() {
        Engine::Log::RemoveErrorWatcher(_watcher);
        Check();
    }
    StrictLog(const StrictLog&) = delete;
    StrictLog& operator=(const StrictLog&) = delete;

    // Lets the error lines that contain part through until the next Check(),
    // which fails the test unless at least one was logged.
    void ExpectError(std::string part) { Expect(std::move(part), std::nullopt); }
    // The same, with exactly that many such lines.
    void ExpectError(std::string part, std::size_t times) { Expect(std::move(part), times); }

    // Fails the running test for the unexpected errors logged since the last
    // check and for every expected error that did not come as stated; the
    // expectations end here.
    void Check() {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_unexpected > 0)
            ADD_FAILURE() << _unexpected << " error(s) logged, the first: " << _firstUnexpected;
        for (const Expected& e : _expected) {
            if (e.Times ? e.Seen == *e.Times : e.Seen > 0) continue;
            if (e.Times)
                ADD_FAILURE() << "expected exactly " << *e.Times << " error line(s) containing \"" << e.Part
                              << "\"; " << e.Seen << " logged";
            else
                ADD_FAILURE() << "expected an error line containing \"" << e.Part << "\"; none was logged";
        }
        _unexpected = 0;
        _firstUnexpected.clear();
        _expected.clear();
    }

private:
    struct Expected {
        std::string Part;
        std::optional<std::size_t> Times;
        std::size_t Seen = 0;
    };

    void Expect(std::string part, std::optional<std::size_t> times) {
        std::lock_guard<std::mutex> lock(_mutex);
        _expected.push_back({std::move(part), times, 0});
    }
    // Called by the log from whichever thread logs the line.
    void Record(std::string_view line) {
        std::lock_guard<std::mutex> lock(_mutex);
        for (Expected& e : _expected)
            if (line.find(e.Part) != std::string_view::npos) {
                ++e.Seen;
                return;
            }
        if (_unexpected++ == 0) _firstUnexpected.assign(line);
    }

    std::mutex _mutex;
    std::vector<Expected> _expected;
    std::size_t _unexpected = 0;
    std::string _firstUnexpected;
    int _watcher = 0;
};

} // namespace TestSupport
