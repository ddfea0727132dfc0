/*
 * Ties a log watcher to the object's lifetime: the logging thread updates the count and first line
 * under the mutex both readers take.
 */
#include "engine/app/LogErrorRecorder.h"

#include "engine/app/Log.h"

namespace Engine {

LogErrorRecorder::LogErrorRecorder() {
    _watcher = Log::AddErrorWatcher([this](std::string_view line) {
        std::lock_guard<std::mutex> lock(_mutex);
        // Testing the old count, not the text, keeps an empty first line from being replaced.
        if (_count++ == 0) _first.assign(line);
    });
}

LogErrorRecorder::~LogErrorRecorder() {
    Log::RemoveErrorWatcher(_watcher);
}

std::size_t LogErrorRecorder::Count() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _count;
}

std::string LogErrorRecorder::First() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _first;
}

} // namespace Engine
