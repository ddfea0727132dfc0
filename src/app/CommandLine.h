#pragma once
// The options of the cropchain command line, their checks, and the error a
// command line that cannot be run is reported with (exit code 2).
#include <cstdint>
#include <optional>
#include <stdexcept>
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
    // --fps was given: a windowed run then also steps a virtual clock, one 1/Fps per frame,
    // so what it shows depends on the frame count alone, not on how fast the machine draws.
    bool FixedFrameRate = false;
    bool Autopilot = false;
    std::optional<std::string> ResultJson;
    std::optional<std::string> Screenshot;
    std::optional<std::string> DataDir;
    std::string AssetsDir;
    bool Log = false;
    // Exit with code 4 when any error was logged or a per-frame exception caught.
    bool Strict = false;
    // What every advert of the house-ads service does: fill, nofill, fail-display, close-early, click.
    std::optional<std::string> Ads;
    // The culture whose locale table is shown (en-US, ru-RU, uk-UA).
    std::optional<std::string> Culture;
    // Write the visible screens and widgets as JSON at the end of the run.
    std::optional<std::string> DumpUi;
    // Render the run's whole mix to this WAV file (OpenAL Soft's loopback device, on the game's clock).
    std::optional<std::string> AudioWav;
    // Replay timed input from this JSON-lines file.
    std::optional<std::string> InputScript;

    // Test hooks left out of --help (docs/test-hooks.md):
    // save as a focus loss would, every this many frames (0: never).
    std::uint64_t SaveEvery = 0;
    // Append one JSON line per save that reached the disk to this file.
    std::optional<std::string> SaveReport;
    // Read the data folder's saved game, print what it holds as one JSON line and exit.
    bool CheckSave = false;
    // A headless autopilot run plays this many matches one after another, back
    // through the end screens to the main menu each time.
    std::uint64_t Matches = 1;
    // Append one JSON line of memory and frame-time figures per match to this file.
    std::optional<std::string> MatchStats;
    // A windowed run writes one JSON object of its frame count, seconds, frame rate and mean
    // draw calls and triangles per frame to this file at its end.
    std::optional<std::string> FrameReport;
    // A windowed run draws as fast as it can: no pacing to the game's frame-rate cap.
    bool Uncapped = false;
};

// A command line that parses but cannot be run (a data folder that is a file,
// an output that cannot be written, ...). what() names the option and the value.
class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses argv. On --help prints the help and returns 0; on a bad option or a
// combination that cannot be run prints one line naming the option and the
// value and returns 2; otherwise returns nothing and fills out.
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out);

// What makes parsed options impossible to run, as one line naming the option;
// nothing when they can run. Looks at the options only, not at the disk.
std::optional<std::string> CommandLineProblem(const CommandLine& options);

// Checks that file can be written (created when missing, removed again if the
// check created it); throws CommandLineError naming option and path when not.
void CheckWritableOutput(const std::string& option, const std::string& file);

} // namespace App
