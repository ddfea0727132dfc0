#pragma once
// The engine's log. Output is off until switched on (a command-line flag or a
// setting); when on, lines go to standard error through spdlog's default
// logger, so standard output stays free for results. Errors are seen even with
// output off: error watchers (the --strict run, the tests) are handed every
// error line, whether written here or straight to spdlog's default logger.
// Tests can also capture the written lines through a sink.
#include <spdlog/spdlog.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {

enum class LogLevel { Info, Warn, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    // Called with the text of every error line, from the thread that logs it
    // (calls are serialised).
    using ErrorWatcher = std::function<void(std::string_view)>;

    // Switches output on or off; off is the state at start. Also gates code
    // that writes to spdlog's default logger directly. Makes the engine's
    // logger spdlog's default when it is not.
    static void Enable(bool on);
    static bool IsEnabled() { return s_enabled; }

    template <class... A> static void Info(spdlog::format_string_t<A...> fmt, A&&... args) {
        if (s_enabled) Write(LogLevel::Info, fmt::format(fmt, std::forward<A>(args)...));
    }
    template <class... A> static void Warn(spdlog::format_string_t<A...> fmt, A&&... args) {
        if (s_enabled) Write(LogLevel::Warn, fmt::format(fmt, std::forward<A>(args)...));
    }
    // Errors are formatted even with output off: the error watcher sees them.
    template <class... A> static void Error(spdlog::format_string_t<A...> fmt, A&&... args) {
        Write(LogLevel::Error, fmt::format(fmt, std::forward<A>(args)...));
    }
    // Writes a line that is already formatted (no braces are interpreted).
    static void Write(LogLevel level, std::string_view text);

    // Adds a watcher of error lines; every watcher sees every line. Returns
    // the id RemoveErrorWatcher takes.
    static int AddErrorWatcher(ErrorWatcher watcher);
    static void RemoveErrorWatcher(int id);

    // Also hands every line written while output is on to sink (empty: none). For tests.
    static void SetTestSink(Sink sink);
    // Output off, no sink; error watchers stay.
    static void ResetForTests();

private:
    static inline bool s_enabled = false;
};

} // namespace Engine
