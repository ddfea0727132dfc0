#include "engine/app/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Engine {

namespace {

// Hands error lines to the watchers; spdlog serialises the calls with the sink's mutex.
class ErrorWatchSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    int Add(Log::ErrorWatcher watcher) {
        std::lock_guard<std::mutex> lock(mutex_);
        _watchers.emplace_back(++_lastId, std::move(watcher));
        return _lastId;
    }
    void Remove(int id) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::erase_if(_watchers, [id](const auto& w) { return w.first == id; });
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (msg.level < spdlog::level::err) return;
        for (const auto& [id, watcher] : _watchers)
            watcher({msg.payload.data(), msg.payload.size()});
    }
    void flush_() override {}

private:
    std::vector<std::pair<int, Log::ErrorWatcher>> _watchers;
    int _lastId = 0;
};

// The engine's logger: standard error (level follows Enable) and the error watcher.
struct EngineLogger {
    std::shared_ptr<spdlog::sinks::stderr_sink_mt> Output = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    std::shared_ptr<ErrorWatchSink> Watch = std::make_shared<ErrorWatchSink>();
    std::shared_ptr<spdlog::logger> Logger;

    EngineLogger() {
        Watch->set_level(spdlog::level::err);
        Logger = std::make_shared<spdlog::logger>("cropchain", spdlog::sinks_init_list{Output, Watch});
        spdlog::set_default_logger(Logger);
        SetOutput(false);
    }
    // Errors always pass the logger, so the watcher sees them with output off.
    void SetOutput(bool on) {
        Output->set_level(on ? spdlog::level::trace : spdlog::level::off);
        Logger->set_level(on ? spdlog::level::trace : spdlog::level::err);
    }
};

EngineLogger& TheLogger() {
    static EngineLogger logger;
    return logger;
}

Log::Sink& TestSink() {
    static Log::Sink sink;
    return sink;
}

} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    TheLogger();
    switch (level) {
    case LogLevel::Info:
        if (s_enabled) spdlog::info("{}", text);
        break;
    case LogLevel::Warn:
        if (s_enabled) spdlog::warn("{}", text);
        break;
    case LogLevel::Error:
        spdlog::error("{}", text);
        break;
    }
    if (!s_enabled) return;
    if (auto& sink = TestSink()) sink(level, text);
}

void Log::Enable(bool on) {
    s_enabled = on;
    EngineLogger& engine = TheLogger();
    if (spdlog::default_logger() == engine.Logger) {
        engine.SetOutput(on);
    } else {
        // A logger a test put in place: it gets everything or nothing, as before.
        spdlog::default_logger()->set_level(on ? spdlog::level::trace : spdlog::level::off);
    }
}

int Log::AddErrorWatcher(ErrorWatcher watcher) {
    return TheLogger().Watch->Add(std::move(watcher));
}

void Log::RemoveErrorWatcher(int id) {
    TheLogger().Watch->Remove(id);
}

void Log::SetTestSink(Sink sink) {
    TestSink() = std::move(sink);
}

void Log::ResetForTests() {
    s_enabled = false;
    EngineLogger& engine = TheLogger();
    spdlog::set_default_logger(engine.Logger);
    // Tests still show what code writes straight to spdlog, as they always did.
    engine.Output->set_level(spdlog::level::info);
    engine.Logger->set_level(spdlog::level::info);
    TestSink() = nullptr;
}

} // namespace Engine
