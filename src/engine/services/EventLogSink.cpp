/*
 * Turns an event into one JSON line, appends it to a local file and then hands the same text to
 * the uploader, if there is one. The two outputs are independent: a failed file write does not
 * stop the upload. Append takes no lock, so calls on one sink must not overlap.
 */
#include "engine/services/EventLogSink.h"

#include "engine/app/Log.h"
#include "engine/services/EventUploader.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

namespace Engine {

EventLogSink::EventLogSink(std::filesystem::path file, std::string session, EventUploader* uploader)
    : _file(std::move(file)), _session(std::move(session)), _uploader(uploader) {}

std::string EventLogSink::NewSessionId() {
    std::random_device device;
    // Two 32-bit draws fill the upper and lower halves, so the id prints as exactly 16 digits plus
    // the terminator.
    std::uint64_t id = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(id));
    return text;
}

std::string EventLogSink::UtcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    // Taken from the same now as seconds, so both parts agree: 1700000000123 ms gives 123.
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[80]; // room for any value the int fields can hold, so the format can never truncate
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

void EventLogSink::Append(std::string_view event, const nlohmann::ordered_json& props) {
    nlohmann::ordered_json line;
    line["time"] = UtcNow();
    line["session"] = _session;
    line["event"] = event;
    line["props"] = props.is_null() ? nlohmann::ordered_json::object() : props;
    // Invalid UTF-8 is replaced instead of making dump throw, and indent -1 keeps the record on
    // one line.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);

    std::error_code ec;
    std::filesystem::create_directories(_file.parent_path(), ec);
    std::FILE* out = std::fopen(_file.c_str(), "ab");
    bool ok =
        out && std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fputc('\n', out) != EOF;
    // Buffered bytes may reach the disk only here, so a full disk can first show up in fclose.
    if (out && std::fclose(out) != 0) ok = false;
    if (ok)
        ++_written;
    else if (!_warned) {
        _warned = true;
        Log::Warn("analytics: cannot write {}; its events are not kept locally", _file.string());
    }
    if (_uploader) _uploader->Enqueue(std::move(text));
}

} // namespace Engine
