// balance: plays seeded matches on every level, with the autopilot in the
// user's seat and with no input at all, and reports the designer targets.
//
//   balance [--matches N] [--levels a,b] [--first-seed S] [--duration S] [--jobs J]
//           [--out DIR] [--assets DIR] [--no-plot] [--copy-pictures DIR]
//
// Each match runs in a child process of its own (this program again, with the
// internal play-match command), single-threaded, at most --jobs at once. The
// records go to DIR/records.jsonl, the summary to standard output and to
// DIR/summary.txt / summary.json, and plot.py draws DIR/index.html from them.
#include "BalanceSummary.h"
#include "MatchPool.h"
#include "MatchRecorder.h"
#include "ProgressBar.h"

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/app/DataError.h"
#include "engine/app/LogErrorRecorder.h"
#include "engine/services/AtomicFile.h"
#include "progress/GameContent.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The pictures worth keeping beside the docs, in the order they are copied.
const char* const DocPictures[] = {"survival.png", "first-death.png", "places.png"};

// A file that cannot be opened gives an empty string, not an error, so callers see a missing log
// as no text and a missing record as a parse failure.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The last line a failed match wrote (its own account of what went wrong), shortened.
std::string LastLine(const fs::path& log) {
    std::istringstream lines(ReadAll(log));
    std::string last;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) last = line;
    constexpr std::size_t Longest = 300;
    return last.size() > Longest ? last.substr(0, Longest) + "..." : last;
}

// Linux's /proc/self/exe links to the running program, so children start the same binary whatever
// the working directory or argv[0]. The error_code overload turns a failed lookup into an empty
// path, which RunAll tests for.
fs::path SelfPath() {
    std::error_code error;
    const fs::path p = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : p;
}

std::string SeedText(std::uint64_t seed) {
    return std::to_string(seed);
}

// Options of the normal run; each initial value holds when its option is not given. Jobs == 0
// therefore means one match per available processor, and cannot be typed, since the option accepts
// 1 to 1024. Duration 0 plays until the game is over.
struct RunOptions {
    int Matches = 20;
    std::vector<std::string> Levels;
    std::uint64_t FirstSeed = 1;
    double Duration = 0.0;
    int Jobs = 0;
    std::string Out = "balance-report";
    std::string Assets;
    bool NoPlot = false;
    std::string CopyPictures;
    std::string PlotScript = CROPCHAIN_BALANCE_PLOT;
};

// One match, held to the game's --strict rule: a match that logged an error
// or caught a per-frame exception gives no record and exits 4.
int PlayOne(const Balance::MatchSpec& spec, const std::string& recordPath) {
    try {
        Engine::LogErrorRecorder errors;
        const nlohmann::ordered_json record = Balance::PlayAndRecord(spec);
        // Checked before the write, so a match with logged errors leaves no record.json, even when
        // PlayAndRecord itself returned normally.
        if (errors.Count() > 0) {
            std::cerr << "balance: " << errors.Count()
                      << " error(s) logged in the match, the first: " << errors.First() << "\n";
            return 4;
        }
        std::string error;
        if (!Engine::WriteFileAtomically(recordPath, record.dump() + "\n", error)) {
            std::cerr << "balance: cannot write the match record: " << error << "\n";
            return 1;
        }
        return 0;
    } catch (const Engine::DataError& e) {
        std::cerr << "balance: bad game content: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "balance: match " << spec.Level << " seed " << spec.Seed << ": " << e.what() << "\n";
        return 1;
    }
}

// Checks content and level ids first, then builds one child job per level, mode and seed, collects
// the records as children finish, and writes the report files before drawing. Returns 2 for bad
// content or an unknown level, 1 when a later checked step or at least one match failed, else 0.
// Failed matches do not stop the run: they stay in the records with an error key.
int RunAll(const RunOptions& o) {
    App::CommandLine paths;
    paths.AssetsDir = o.Assets;
    // Resolved once and made absolute, then passed to every child, so all matches read the same
    // folder that the level ids and the limit come from.
    const fs::path assets = fs::absolute(App::GameApp::ResolveAssetsDir(paths));
    std::vector<std::string> known;
    // Set below from the game's own times: a RoundTime of 120 and a ReviveTimeout of 10 would give
    // 2 * 130 + 30 = 290 game seconds.
    double limit = 0.0;
    try {
        // Loading here reports bad content once, before a child starts, instead of once per match.
        const auto content = Progress::GameContent::Load(assets);
        for (const auto& l : content->Levels.Levels())
            known.push_back(l.LevelId());
        // Twice the round and the revive offer's time: a match still going then never ends.
        limit = 2.0 * (content->Config.RoundTime + content->Config.Global.ReviveTimeout) + 30.0;
    } catch (const Engine::DataError& e) {
        std::cerr << "balance: bad game content: " << e.what() << "\n";
        return 2;
    }
    std::vector<std::string> levels = o.Levels.empty() ? known : o.Levels;
    for (const std::string& l : levels)
        if (std::find(known.begin(), known.end(), l) == known.end()) {
            std::string list;
            for (const std::string& k : known)
                list += (list.empty() ? "" : ", ") + k;
            std::cerr << "balance: --levels: unknown level id '" << l << "' (levels: " << list << ")\n";
            return 2;
        }

    const fs::path self = SelfPath();
    if (self.empty()) {
        std::cerr << "balance: cannot find this program's own path to start matches\n";
        return 1;
    }
    const fs::path out = fs::absolute(o.Out);
    const fs::path work = out / "matches";
    std::error_code error;
    fs::create_directories(work, error);
    if (error) {
        std::cerr << "balance: cannot create " << work.string() << ": " << error.message() << "\n";
        return 1;
    }

    // What the callback needs to find a match's files and to name it in a failure record.
    // entries[i] describes jobs[i], so the two lists must be filled in step.
    struct Entry {
        std::string Level;
        std::uint64_t Seed;
        bool Autopilot;
        fs::path Dir;
    };
    std::vector<Entry> entries;
    std::vector<Balance::ChildJob> jobs;
    for (const std::string& level : levels)
        for (const bool autopilot : {true, false})
            for (int i = 0; i < o.Matches; ++i) {
                // Both modes and every level use the same seeds: --first-seed 5 with three matches
                // gives 5, 6 and 7 each time, so autopilot and no-input matches can be compared
                // seed by seed.
                const std::uint64_t seed = o.FirstSeed + static_cast<std::uint64_t>(i);
                const std::string name = level + "-" + Balance::ModeName(autopilot) + "-" + SeedText(seed);
                const fs::path dir = work / name;
                fs::create_directories(dir, error);
                Balance::ChildJob job;
                // Must agree with the play-match options declared in main. Numbers travel as text,
                // and the first element is the program to start.
                job.Args = {self.string(), "play-match",
                            "--level",     level,
                            "--seed",      SeedText(seed),
                            "--assets",    assets.string(),
                            "--data-dir",  (dir / "data").string(),
                            "--record",    (dir / "record.json").string()};
                if (autopilot) job.Args.push_back("--autopilot");
                // Passed even with a duration, though by MatchSpec's rule it matters only to
                // matches that play until the game is over.
                job.Args.push_back("--limit");
                job.Args.push_back(std::to_string(limit));
                if (o.Duration > 0.0) {
                    job.Args.push_back("--duration");
                    job.Args.push_back(std::to_string(o.Duration));
                }
                job.Log = dir / "log.txt";
                jobs.push_back(std::move(job));
                entries.push_back({level, seed, autopilot, dir});
            }

    // Never more children than there are matches: --jobs 8 with one level and two seeds gives
    // min(8, 4) = 4.
    const int parallel =
        std::min<int>(o.Jobs > 0 ? o.Jobs : Balance::AvailableProcessors(), static_cast<int>(jobs.size()));
    std::cerr << "balance: " << jobs.size() << " matches (" << levels.size()
              << (levels.size() == 1 ? " level x " : " levels x ") << o.Matches
              << (o.Matches == 1 ? " seed" : " seeds") << " x autopilot / no input), " << parallel
              << " at a time\n";
    Balance::ProgressBar bar(std::cerr, jobs.size(), isatty(STDERR_FILENO) == 1);
    // Sized up front so that each record goes to its job's index: the file order stays level,
    // mode, seed whatever order the children finish in.
    std::vector<nlohmann::ordered_json> records(jobs.size());
    std::size_t done = 0, failed = 0;
    bar.Update(0, 0);
    // Changes the counters, the records, the bar and the shared error without a lock, so calls
    // must not overlap.
    Balance::RunAll(jobs, parallel, [&](std::size_t index, const Balance::ChildOutcome& outcome) {
        const Entry& e = entries[index];
        nlohmann::ordered_json record;
        std::string problem;
        if (outcome.Succeeded()) {
            // A child can exit well and still leave no readable record; that counts as a failed
            // match instead of ending the whole run.
            try {
                record = nlohmann::ordered_json::parse(ReadAll(e.Dir / "record.json"));
            } catch (const std::exception& ex) {
                problem = std::string("its record does not parse: ") + ex.what();
            }
        } else {
            problem = outcome.Describe();
            // The bare outcome tells little about the cause. PlayOne prints its reason just before
            // it returns, so that is the line found here when the child got that far.
            if (const std::string said = LastLine(e.Dir / "log.txt"); !said.empty()) problem += ": " + said;
        }
        if (problem.empty()) {
            // Only failed matches keep their folder, so the log named in the failure record is
            // still there afterwards.
            fs::remove_all(e.Dir, error);
        } else {
            ++failed;
            record = {{"level", e.Level},
                      {"seed", e.Seed},
                      {"mode", Balance::ModeName(e.Autopilot)},
                      {"error", problem},
                      {"log", (e.Dir / "log.txt").string()}};
        }
        records[index] = std::move(record);
        bar.Update(++done, failed);
    });
    bar.Finish();
    fs::remove(work, error); // only when every match went well and left it empty

    // One record per line: dump() escapes line breaks inside strings, so an error message cannot
    // split a record.
    std::string lines;
    for (const auto& r : records)
        lines += r.dump() + "\n";
    const Balance::Summary summary = Balance::Summarize(records, levels);
    const std::string text = summary.Format();
    nlohmann::ordered_json summaryJson = summary.ToJson();
    summaryJson["run"] = {{"matchesPerLevel", o.Matches},
                          {"firstSeed", o.FirstSeed},
                          {"duration", o.Duration},
                          {"levels", levels}};
    // The files are written before the summary is printed or drawn, as the plot script is given
    // records.jsonl and summary.json by path.
    std::string writeError;
    for (const auto& [name, contents] : {std::pair<std::string, std::string>{"records.jsonl", lines},
                                         {"summary.txt", text},
                                         {"summary.json", summaryJson.dump(2) + "\n"}})
        if (!Engine::WriteFileAtomically(out / name, contents, writeError)) {
            std::cerr << "balance: cannot write " << (out / name).string() << ": " << writeError << "\n";
            return 1;
        }
    std::cout << text << std::flush;
    for (const auto& r : records)
        if (r.contains("error"))
            std::cerr << "balance: match " << r["level"].get<std::string>() << " "
                      << r["mode"].get<std::string>() << " seed " << r["seed"]
                      << " failed: " << r["error"].get<std::string>() << "; log "
                      << r["log"].get<std::string>() << "\n";

    int code = failed > 0 ? 1 : 0;
    if (!o.NoPlot) {
        Balance::ChildJob plot;
        // Debian's interpreter, where matplotlib is installed, before any other on the path.
        const bool debian = fs::exists("/usr/bin/python3");
        plot.Args = {debian ? "/usr/bin/python3" : "/usr/bin/env"};
        if (!debian) plot.Args.push_back("python3");
        plot.Args.insert(plot.Args.end(),
                         {o.PlotScript, "--records", (out / "records.jsonl").string(), "--summary",
                          (out / "summary.json").string(), "--out", out.string()});
        plot.Log = out / "plot-log.txt";
        const auto outcome = Balance::RunAll({plot}, 1, nullptr).front();
        // A failed drawing loses no match data, which is already on disk, and plot-log.txt is
        // kept; after a success it is removed.
        if (!outcome.Succeeded()) {
            std::cerr << "balance: the report could not be drawn (" << outcome.Describe() << "):\n"
                      << ReadAll(plot.Log);
            return 1;
        }
        fs::remove(plot.Log, error);
        std::cerr << "balance: report in " << (out / "index.html").string() << "\n";
        // Reached only after a successful drawing, so --no-plot also turns copying off.
        if (!o.CopyPictures.empty()) {
            fs::create_directories(o.CopyPictures, error);
            for (const char* picture : DocPictures) {
                fs::copy_file(out / picture, fs::path(o.CopyPictures) / picture,
                              fs::copy_options::overwrite_existing, error);
                if (error) {
                    std::cerr << "balance: cannot copy " << picture << " to " << o.CopyPictures << ": "
                              << error.message() << "\n";
                    return 1;
                }
            }
        }
    }
    return code;
}

} // namespace

// Declares both command lines, parses once, then either plays a single match or runs the whole
// set. The parser holds references to o, spec and recordPath, so they must live until parse
// returns.
int main(int argc, char** argv) {
    CLI::App cli{"Plays seeded matches on every level and reports the balancing targets", "balance"};
    RunOptions o;
    cli.add_option("--matches", o.Matches, "Seeded matches per level and mode")->check(CLI::Range(1, 100000));
    cli.add_option("--levels", o.Levels, "Level ids to play (default: every level)")->delimiter(',');
    cli.add_option("--first-seed", o.FirstSeed, "Seed of the first match; the others follow");
    cli.add_option("--duration", o.Duration, "Game seconds per match (default: until the game is over)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--jobs", o.Jobs, "Matches at once (default: the processors available)")
        ->check(CLI::Range(1, 1024));
    cli.add_option("--out", o.Out, "Folder of the records and the report")->capture_default_str();
    cli.add_option("--assets", o.Assets, "Folder of the designer data (default: the one built with)");
    cli.add_flag("--no-plot", o.NoPlot, "Write records and summary only");
    cli.add_option("--copy-pictures", o.CopyPictures,
                   "Also copy survival, first-death and places pictures here");
    cli.add_option("--plot-script", o.PlotScript, "The report script")->capture_default_str();

    // Internal: one match in this process, its record written to --record.
    Balance::MatchSpec spec;
    std::string recordPath;
    // Its required options are demanded only when play-match is given, so a normal run need not
    // name a level or record file.
    CLI::App* play =
        cli.add_subcommand("play-match", "Plays one match and writes its record (used by balance)");
    play->add_option("--level", spec.Level)->required();
    play->add_option("--seed", spec.Seed)->required();
    play->add_flag("--autopilot", spec.Autopilot);
    play->add_option("--duration", spec.Duration)->check(CLI::NonNegativeNumber);
    play->add_option("--limit", spec.Limit)->check(CLI::PositiveNumber);
    play->add_option("--assets", spec.AssetsDir)->required();
    play->add_option("--data-dir", spec.DataDir)->required();
    play->add_option("--record", recordPath)->required();
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit prints the help or the error message and gives 0 for --help; a nonzero code becomes
        // 2, which RunAll also returns for bad content.
        const int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    // True when play-match was on the command line; this is how the children started by RunAll
    // avoid starting matches of their own.
    if (*play) return PlayOne(spec, recordPath);
    return RunAll(o);
}
