#pragma once
// The engine's log. Off until switched on (a command-line flag or a setting);
// when on, lines go to spdlog's default logger. Tests can also capture the
// lines through a sink.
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

    // Switches output on or off; off is the state at start. Also gates code
    // that writes to spdlog's default logger directly.
    static void Enable(bool on);
    static bool IsEnabled() { return s_enabled; }

    template <class... A> static void Info(spdlog::format_string_t<A...> fmt, A&&... args) {
        if (s_enabled) Write(LogLevel::Info, fmt::format(fmt, std::forward<A>(args)...));
    }
    template <class... A> static void Warn(spdlog::format_string_t<A...> fmt, A&&... args) {
        if (s_enabled) Write(LogLevel::Warn, fmt::format(fmt, std::forward<A>(args)...));
    }
    template <class... A> static void Error(spdlog::format_string_t<A...> fmt, A&&... args) {
        if (s_enabled) Write(LogLevel::Error, fmt::format(fmt, std::forward<A>(args)...));
    }
    // Writes a line that is already formatted (no braces are interpreted).
    static void Write(LogLevel level, std::string_view text);

    // Also hands every written line to sink (empty: none). For tests.
    static void SetTestSink(Sink sink);
    // Output off, no sink.
    static void ResetForTests();

private:
    static inline bool s_enabled = false;
};

} // namespace Engine
