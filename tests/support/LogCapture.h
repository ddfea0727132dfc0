#pragma once
// Routes spdlog's default logger into memory for the lifetime of the fixture,
// so a test can check which errors were logged. Header-only: the test program
// brings spdlog through the module it links.
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace TestSupport {

class LogCapture {
public:
    LogCapture() : _previous(spdlog::default_logger()) {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(_stream);
        sink->set_pattern("%l|%v");
        auto logger = std::make_shared<spdlog::logger>("capture", sink);
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Logged lines of the given level ("error", "warning", ...), texts only.
    std::vector<std::string> Lines(const std::string& level) const {
        std::vector<std::string> out;
        std::istringstream in(_stream.str());
        std::string line;
        const std::string prefix = level + "|";
        while (std::getline(in, line))
            if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
        return out;
    }
    std::vector<std::string> Errors() const { return Lines("error"); }
    std::vector<std::string> Warnings() const { return Lines("warning"); }
    // Everything logged, as written (a multi-line entry keeps its lines).
    std::string Text() const { return _stream.str(); }

private:
    std::ostringstream _stream;
    std::shared_ptr<spdlog::logger> _previous;
};

} // namespace TestSupport
