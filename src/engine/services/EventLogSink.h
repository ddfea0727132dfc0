#pragma once
// What one outside analytics service receives, kept as JSON lines in a file of
// the data folder: {"time": UTC ISO-8601, "session": this run's id, "event":
// name, "props": {...}}. With an uploader attached every line also goes to the
// collector. A file that cannot be written loses the local record only (one
// warning), never the game.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class EventUploader;

class EventLogSink {
public:
    EventLogSink(std::filesystem::path file, std::string session, EventUploader* uploader = nullptr);

    void Append(std::string_view event, const nlohmann::ordered_json& props);

    const std::filesystem::path& File() const { return _file; }
    std::size_t EventsWritten() const { return _written; }

    // A fresh random session id (16 hex digits).
    static std::string NewSessionId();
    // Now as "YYYY-MM-DDTHH:MM:SS.mmmZ".
    static std::string UtcNow();

private:
    std::filesystem::path _file;
    std::string _session;
    EventUploader* _uploader;
    std::size_t _written = 0;
    bool _warned = false;
};

} // namespace Engine
