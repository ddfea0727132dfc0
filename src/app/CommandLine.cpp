/*
 * Turns argv into a CommandLine in three stages: CLI11 parses and checks single options, the
 * hidden counts are converted by hand, and CommandLineProblem judges the combination. A returned
 * number is the exit code to stop with, while an empty result means the run may go on and out is
 * ready to use. CheckWritableOutput stands apart from parsing: it touches the disk and reports by
 * throwing.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <tuple>

namespace App {

namespace {

// "0", "12", ...: no sign, no fraction (a negative count would wrap round to a huge one).
const CLI::Validator WholeNumber(
    [](std::string& text) -> std::string {
        // Only the characters are checked, not the size: "-1", "+3" and "1.5" fail, but a string
        // of thirty digits passes, so whoever converts the text must still catch overflow.
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
            return "must be a whole number of 0 or more, got '" + text + "'";
        return {};
    },
    "WHOLE");

// A finite number in [low, high]; above low only when lowIncluded is false.
CLI::Validator NumberIn(double low, double high, bool lowIncluded, const std::string& what) {
    // Captures by value, because what may refer to a temporary that is gone by the time the
    // validator runs during parsing.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            char* end = nullptr;
            // strtod sets errno on a range error but does not clear it on success, so an old value
            // would reject a good number.
            errno = 0;
            const double v = std::strtod(text.c_str(), &end);
            // The whole text must be used up: for "30x" strtod stops after two of the three
            // characters, so the number is refused.
            const bool parsed = !text.empty() && end == text.c_str() + text.size() && errno == 0;
            // strtod also reads "nan", which would slip through the range tests since every
            // comparison with it is false; isfinite stops it. With lowIncluded false, a duration
            // of 0 fails on 0 <= 0; with it true, a frame rate of 1 passes.
            if (!parsed || !std::isfinite(v) || v > high || (lowIncluded ? v < low : v <= low))
                return "must be " + what + ", got '" + text + "'";
            return {};
        },
        "NUMBER");
}

} // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out) {
    CLI::App cli{"Cropchain: harvest the field, grow your trail of trucks, outlast the rivals."};
    cli.set_version_flag("--version", std::string("cropchain ") + CROPCHAIN_VERSION,
                         "Print the version and exit");
    // The exit codes listed here are a promise to users, so keep the text in step with the values
    // returned, such as the 2 used below.
    cli.footer("With no options the game opens its window on the main menu. Progress is saved in the\n"
               "per-user data folder (or --data-dir); designer data come from --assets, else the\n"
               "assets installed beside the program (../share/cropchain), else /usr/share/cropchain.\n"
               "\n"
               "Exit status: 0 done; 1 no display to open the window on, or an output could not be\n"
               "written; 2 bad command line or bad designer data (the file, key path and value are\n"
               "named); 3 the progress could not be saved; 4 --strict saw an error logged.");
    // The options are bound straight to the fields of out, so one that is not given leaves its
    // field at the value the caller passed in.
    cli.add_flag("--headless", out.Headless, "Run without a window on a virtual clock");
    cli.add_flag("--print-world", out.PrintWorld, "Print the entity world's system tree and exit");
    cli.add_option("--level", out.Level, "Start a match on this level id at once");
    cli.add_option("--seed", out.Seed, "Seed of the shared random generator")->check(WholeNumber);
    cli.add_option("--duration", out.Duration, "Stop after this many game seconds")
        ->check(NumberIn(0.0, 1e9, false, "a number of seconds above 0"));
    cli.add_option("--frames", out.Frames, "Stop after this many frames")->check(WholeNumber);
    // Kept so that, after parsing, a given --fps can be told from the default of 60.
    CLI::Option* fps =
        cli.add_option("--fps", out.Fps,
                       "Frame rate of the virtual clock (headless runs, or a window when given)")
            ->check(NumberIn(1.0, 1000.0, true, "a frame rate from 1 to 1000"));
    cli.add_flag("--autopilot", out.Autopilot, "The user's harvester is driven by the rival behaviour");
    cli.add_option("--result-json", out.ResultJson,
                   "Write the match result as JSON to PATH, or - for stdout");
    cli.add_option("--screenshot", out.Screenshot, "Write a PNG of the last frame to PATH");
    cli.add_option("--data-dir", out.DataDir, "Folder of the saved game and preferences");
    cli.add_option("--assets", out.AssetsDir, "Folder of the designer data")->check(CLI::ExistingDirectory);
    cli.add_flag("--log", out.Log, "Switch logging on (to standard error)");
    cli.add_flag("--strict", out.Strict,
                 "Exit with code 4 when any error was logged or a per-frame exception caught");
    cli.add_option("--ads", out.Ads,
                   "What every advert does: fill, nofill, fail-display, close-early or click")
        ->check(CLI::IsMember({"fill", "nofill", "fail-display", "close-early", "click"}));
    cli.add_option("--culture", out.Culture, "Show the texts of this culture (en-US, ru-RU, uk-UA)");
    cli.add_option("--dump-ui", out.DumpUi,
                   "Write the visible screens and widgets as JSON to PATH at the end");
    cli.add_option(
        "--audio-wav", out.AudioWav,
        "Render the whole mix of the run to a 16-bit stereo WAV file at PATH, on the game's clock");
    cli.add_option("--input", out.InputScript,
                   "Replay timed taps, pointer moves and keys from a JSON-lines FILE");
    // Test hooks: kept out of --help, described in docs/test-hooks.md. CLI11 leaves the
    // name of a hidden option out of its messages, so their numbers are checked below.
    std::optional<std::string> saveEvery, matches;
    cli.add_option("--save-every", saveEvery)->group("");
    cli.add_option("--save-report", out.SaveReport)->group("");
    cli.add_flag("--check-save", out.CheckSave)->group("");
    cli.add_option("--matches", matches)->group("");
    cli.add_option("--match-stats", out.MatchStats)->group("");
    cli.add_option("--frame-report", out.FrameReport)->group("");
    cli.add_flag("--uncapped", out.Uncapped)->group("");
    try {
        // CLI11 throws for --help and --version as well as for mistakes, so the handler has to
        // separate success from failure by the exit code.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and friends: their text on standard output, exit 0.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return cli.exit(e);
        std::string message = e.what();
        // One line, whatever CLI11 put in its message.
        for (char& c : message)
            if (c == '\n') c = ' ';
        std::cerr << "cropchain: " << message << " (see --help)\n";
        return 2;
    }
    // Each tuple pairs an option's name with its raw text and its target field, so both hidden
    // counts share the same checks and messages.
    for (auto [name, text, value] : {std::tuple{"--save-every", &saveEvery, &out.SaveEvery},
                                     std::tuple{"--matches", &matches, &out.Matches}}) {
        // Not given: the target keeps its default, 0 for SaveEvery and 1 for Matches.
        if (!*text) continue;
        std::string checked = **text;
        if (std::string problem = WholeNumber(checked); !problem.empty()) {
            std::cerr << "cropchain: " << name << ": " << problem << " (see --help)\n";
            return 2;
        }
        // On overflow strtoull returns the largest value and tells of it only through errno, so
        // errno is cleared first. 18446744073709551616, one past the 64-bit range, passes the
        // digit check and is caught here.
        errno = 0;
        *value = std::strtoull(checked.c_str(), nullptr, 10);
        if (errno == ERANGE) {
            std::cerr << "cropchain: " << name << ": " << checked << " is too large (see --help)\n";
            return 2;
        }
    }
    // Goes by presence, not value: --fps 60 counts as given although it equals the default.
    out.FixedFrameRate = fps->count() > 0;
    // Runs last because it reads the converted Matches value, which is not in out until the loop
    // above is done.
    if (auto problem = CommandLineProblem(out)) {
        std::cerr << "cropchain: " << *problem << " (see --help)\n";
        return 2;
    }
    return std::nullopt;
}

// The first rule broken is the one reported, so the order of the tests decides which message a
// command line with several problems gets.
std::optional<std::string> CommandLineProblem(const CommandLine& o) {
    // These two modes print and exit without playing, so the rules about runs below do not apply
    // to them.
    if (o.PrintWorld || o.CheckSave) return std::nullopt;
    if (o.Matches == 0) return std::string("--matches: must be 1 or more");
    // The default of 1 passes without either flag; from 2 upwards both are required, and lacking
    // just one is enough to be refused.
    if (o.Matches > 1 && !(o.Headless && o.Autopilot))
        return std::string("--matches needs a headless autopilot run (--headless --autopilot)");
    if (o.SaveReport && o.SaveReport->empty()) return std::string("--save-report: the file name is empty");
    if (o.MatchStats && o.MatchStats->empty()) return std::string("--match-stats: the file name is empty");
    if (o.FrameReport && o.FrameReport->empty()) return std::string("--frame-report: the file name is empty");
    // When both options are given, the message names --frame-report.
    if (o.Headless && (o.FrameReport || o.Uncapped))
        return std::string(o.FrameReport ? "--frame-report" : "--uncapped") +
               ": a headless run draws no frames to count";
    // A headless run has nobody to close a window: something must end it. A
    // match (--level, --autopilot or --result-json) ends at its game over.
    if (o.Headless && !o.Level && !o.Frames && !o.Duration && !o.Autopilot && !o.ResultJson)
        return "--headless needs something that ends the run: --level, --frames or --duration";
    // Tested ahead of the empty-name check, so a headless run gets this message even when the file
    // name is empty.
    if (o.Headless && o.Screenshot)
        return "--screenshot " + *o.Screenshot + ": a headless run draws no frames to take it from";
    if (o.DataDir && o.DataDir->empty()) return std::string("--data-dir: the folder name is empty");
    if (o.Screenshot && o.Screenshot->empty()) return std::string("--screenshot: the file name is empty");
    if (o.ResultJson && o.ResultJson->empty()) return std::string("--result-json: the file name is empty");
    if (o.AudioWav && o.AudioWav->empty()) return std::string("--audio-wav: the file name is empty");
    return std::nullopt;
}

void CheckWritableOutput(const std::string& option, const std::string& file) {
    std::error_code ec;
    // Must be read before the file is opened, since opening creates it and the answer would then
    // always be yes.
    const bool existed = std::filesystem::exists(file, ec);
    if (existed && std::filesystem::is_directory(file, ec))
        throw CommandLineError(option + " " + file + ": is a folder, not a file");
    // Opened for appending: an existing file keeps its contents until it is written.
    std::FILE* f = std::fopen(file.c_str(), "ab");
    // fopen creates the file but not its folders, so a path into a missing folder fails here, at
    // the check, rather than when the output is written.
    if (f == nullptr)
        throw CommandLineError(option + " " + file + ": cannot be written: " + std::strerror(errno));
    std::fclose(f);
    // Removes only what the check itself created; a file that was there before stays, even if it
    // is empty.
    if (!existed) std::filesystem::remove(file, ec);
}

} // namespace App
