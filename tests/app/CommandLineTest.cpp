// The command line: what parses, what is refused before anything starts (exit
// 2, one line naming the option and the value), and --help.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// Runs App::ParseCommandLine in process and checks what comes back: exit code, filled options and
// error text. Parse builds the arguments as main would get them, captures both output streams
// round the call and returns a Parsed. An empty exitCode means the run may start; a value is the
// code to leave with, 2 for a refusal and 0 for help.
struct Parsed {
    std::optional<int> exitCode;
    App::CommandLine options;
    std::string errors;
};

// Takes the arguments by value because argv needs writable char pointers into strings that outlive
// the call. Callers pass the options alone: {"--help"} reaches the parser with argc 2.
Parsed Parse(std::vector<std::string> args) {
    // Goes in before the pointers are taken: inserting later could move the strings and leave argv
    // dangling.
    args.insert(args.begin(), "cropchain");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    Parsed p;
    // GoogleTest allows one capture per stream at a time, so both are ended below before the next
    // Parse; the standard output text is dropped.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    p.exitCode = App::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), p.options);
    p.errors = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    return p;
}

// Each case pairs a line with a piece of its message. The piece may stop early, so --fps 0 and
// --fps -5 can share one text.
TEST(CommandLineTest, RefusedLinesExitTwoWithOneLineNamingTheOption) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--headless", "--frames", "10", "--seed", "-1"},
         "--seed: must be a whole number of 0 or more, got '-1'"},
        {{"--headless", "--frames", "-5"}, "--frames: must be a whole number"},
        {{"--headless", "--frames", "2.5"}, "--frames: must be a whole number"},
        {{"--headless", "--duration", "-5"}, "--duration: must be a number of seconds above 0, got '-5'"},
        {{"--headless", "--duration", "0"}, "--duration: must be a number of seconds above 0"},
        {{"--headless", "--duration", "nan"}, "--duration: must be a number of seconds above 0"},
        {{"--headless", "--frames", "3", "--fps", "0"}, "--fps: must be a frame rate from 1 to 1000"},
        {{"--headless", "--frames", "3", "--fps", "-5"}, "--fps: must be a frame rate from 1 to 1000"},
        {{"--headless"}, "--headless needs something that ends the run"},
        {{"--headless", "--seed", "3"}, "--headless needs something that ends the run"},
        {{"--headless", "--level", "meadow", "--screenshot", "s.png"}, "--screenshot s.png: a headless run"},
        {{"--data-dir", ""}, "--data-dir: the folder name is empty"},
        {{"--frames", "3", "--no-such-option"}, "not expected: --no-such-option"},
        {{"--headless", "--autopilot", "--matches", "0"}, "--matches: must be 1 or more"},
        {{"--headless", "--level", "meadow", "--matches", "3"}, "--matches needs a headless autopilot run"},
        {{"--autopilot", "--matches", "3"}, "--matches needs a headless autopilot run"},
        {{"--headless", "--autopilot", "--save-every", "-1"}, "--save-every: must be a whole number"},
        {{"--headless", "--autopilot", "--save-report", ""}, "--save-report: the file name is empty"},
        {{"--level", "meadow", "--frame-report", ""}, "--frame-report: the file name is empty"},
        {{"--headless", "--level", "meadow", "--frame-report", "f.json"},
         "--frame-report: a headless run draws"},
        {{"--headless", "--level", "meadow", "--uncapped"}, "--uncapped: a headless run draws"},
    };
    for (const auto& [args, says] : cases) {
        SCOPED_TRACE(args.back());
        const Parsed p = Parse(args);
        // An empty optional is unequal to 2, so a line wrongly accepted fails here too.
        EXPECT_EQ(p.exitCode, 2);
        EXPECT_EQ(p.errors.rfind("cropchain: ", 0), 0u) << p.errors;
        EXPECT_NE(p.errors.find(says), std::string::npos) << p.errors;
        // A second message or a usage text after the error would raise the count above 1.
        EXPECT_EQ(std::count(p.errors.begin(), p.errors.end(), '\n'), 1) << p.errors;
    }
}

// The first list spells out its type so that the loop can deduce the element type for the bare
// braces after it. The last one, {}, is a start with no options at all.
TEST(CommandLineTest, RunsThatEndParseWithTheirValues) {
    // Each of these ends by itself: a limit, or a match played to its game over.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--headless", "--frames", "0"},
                                                 {"--headless", "--duration", "0.5"},
                                                 {"--headless", "--level", "meadow"},
                                                 {"--headless", "--autopilot"},
                                                 {"--headless", "--result-json", "-"},
                                                 {"--headless", "--print-world"},
                                                 {"--check-save", "--data-dir", "d"},
                                                 {"--headless", "--autopilot", "--matches", "3"},
                                                 {}}) {
        const Parsed p = Parse(args);
        EXPECT_FALSE(p.exitCode.has_value()) << p.errors;
    }
    const Parsed p = Parse({"--headless", "--strict", "--seed", "18446744073709551615", "--frames", "7",
                            "--fps", "30", "--duration", "1.5", "--log"});
    ASSERT_FALSE(p.exitCode.has_value()) << p.errors;
    EXPECT_TRUE(p.options.Strict);
    EXPECT_TRUE(p.options.Log);
    // This is 2^64 - 1, the largest unsigned 64-bit value; parsing through a signed or floating
    // type would lose it.
    EXPECT_EQ(p.options.Seed, 18446744073709551615ull);
    EXPECT_EQ(p.options.Frames, 7u);
    EXPECT_EQ(p.options.Fps, 30.0);
    EXPECT_TRUE(p.options.FixedFrameRate);
    EXPECT_EQ(p.options.Duration, 1.5);
    // Without --fps a window keeps the real clock.
    EXPECT_FALSE(Parse({"--frames", "7"}).options.FixedFrameRate);
}

TEST(CommandLineTest, HelpExitsZero) {
    // Zero is not the same as empty here: an empty code would let the run start.
    EXPECT_EQ(Parse({"--help"}).exitCode, 0);
}

} // namespace
