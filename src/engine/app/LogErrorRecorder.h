#pragma once
// Counts the error lines logged while it lives, with output on or off, and
// keeps the first: how a --strict run and the tests notice errors nobody
// would otherwise see. Several recorders may live at once; each sees every line.
#include <cstddef>
#include <mutex>
#include <string>

namespace Engine {

class LogErrorRecorder {
public:
    LogErrorRecorder();
    ~LogErrorRecorder();
    LogErrorRecorder(const LogErrorRecorder&) = delete;
    LogErrorRecorder& operator=(const LogErrorRecorder&) = delete;

    std::size_t Count() const;
    // The first error line; empty while there is none.
    std::string First() const;

private:
    mutable std::mutex _mutex;
    std::size_t _count = 0;
    std::string _first;
    int _watcher = 0;
};

} // namespace Engine
