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
    case LogLevel::Info: spdlog::info("{}", text); break;
    case LogLevel::Warn: spdlog::warn("{}", text); break;
    case LogLevel::Error: spdlog::error("{}", text); break;
    }
    if (auto& sink = TestSink()) sink(level, text);
}

void Log::SetTestSink(Sink sink) { TestSink() = std::move(sink); }

void Log::ResetForTests() {
    s_enabled = false;
    TestSink() = nullptr;
}

} // namespace Engine
