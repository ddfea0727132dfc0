#include "engine/app/Log.h"

namespace Engine {

namespace {
Log::Sink& TestSink() {
    static Log::Sink sink;
    return sink;
}
} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    if (!s_enabled) return;
    switch (level) {
    case LogLevel::Info:
        spdlog::info("{}", text);
        break;
    case LogLevel::Warn:
        spdlog::warn("{}", text);
        break;
    case LogLevel::Error:
        spdlog::error("{}", text);
        break;
    }
    if (auto& sink = TestSink()) sink(level, text);
}

void Log::Enable(bool on) {
    s_enabled = on;
    spdlog::default_logger()->set_level(on ? spdlog::level::trace : spdlog::level::off);
}

void Log::SetTestSink(Sink sink) {
    TestSink() = std::move(sink);
}

void Log::ResetForTests() {
    s_enabled = false;
    spdlog::default_logger()->set_level(spdlog::level::info);
    TestSink() = nullptr;
}

} // namespace Engine
