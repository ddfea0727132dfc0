#pragma once
// What --strict is to a run of the program, for a test in this process: while
// it lives, every error line logged (with output on or off, a caught per-frame
// exception included) is recorded, and the test fails when the fixture ends -
// or at Check() - naming how many and the first. Lines routed into a
// LogCapture while one is in place are that capture's, not seen here.
#include "engine/app/LogErrorRecorder.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace TestSupport {

class StrictLog {
public:
    StrictLog() = default;
    ~StrictLog() { Check(); }
    StrictLog(const StrictLog&) = delete;
    StrictLog& operator=(const StrictLog&) = delete;

    // Fails the running test for the errors logged since the last check.
    void Check() {
        const std::size_t count = _errors.Count();
        if (count == _reported) return;
        ADD_FAILURE() << (count - _reported) << " error(s) logged, the first: " << _errors.First();
        _reported = count;
    }

private:
    Engine::LogErrorRecorder _errors;
    std::size_t _reported = 0;
};

} // namespace TestSupport
