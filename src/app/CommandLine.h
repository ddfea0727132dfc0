#pragma once
// The options of the cropchain command line.
#include <cstdint>
#include <optional>
#include <string>

namespace App {

struct CommandLine {
    bool Headless = false;
    bool PrintWorld = false;
    std::optional<std::string> Level;
    std::optional<std::uint64_t> Seed;
    std::optional<double> Duration;
    std::optional<std::uint64_t> Frames;
    double Fps = 60.0;
    bool Autopilot = false;
    std::optional<std::string> ResultJson;
    std::optional<std::string> Screenshot;
    std::optional<std::string> DataDir;
    std::string AssetsDir;
    bool Log = false;
};

// Parses argv. On --help or a bad option prints the message and returns the
// exit code to stop with; otherwise returns nothing and fills out.
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out);

} // namespace App
