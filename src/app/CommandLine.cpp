#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

namespace App {

std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out) {
    CLI::App cli{"Cropchain: harvest the field, grow your trail of trucks, outlast the rivals."};
    cli.add_flag("--headless", out.Headless, "Run without a window on a virtual clock");
    cli.add_flag("--print-world", out.PrintWorld, "Print the entity world's system tree and exit");
    cli.add_option("--level", out.Level, "Start a match on this level id at once");
    cli.add_option("--seed", out.Seed, "Seed of the shared random generator");
    cli.add_option("--duration", out.Duration, "Stop after this many game seconds")
        ->check(CLI::PositiveNumber);
    cli.add_option("--frames", out.Frames, "Stop after this many frames");
    cli.add_option("--fps", out.Fps, "Frame rate of headless runs")->check(CLI::Range(1.0, 1000.0));
    cli.add_flag("--autopilot", out.Autopilot, "The user's harvester is driven by the rival behaviour");
    cli.add_option("--result-json", out.ResultJson,
                   "Write the match result as JSON to PATH, or - for stdout");
    cli.add_option("--screenshot", out.Screenshot, "Write a PNG of the last frame to PATH");
    cli.add_option("--data-dir", out.DataDir, "Folder of the saved game and preferences");
    cli.add_option("--assets", out.AssetsDir, "Folder of the designer data")->check(CLI::ExistingDirectory);
    cli.add_flag("--log", out.Log, "Switch logging on");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    return std::nullopt;
}

} // namespace App
