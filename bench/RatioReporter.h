#pragma once
// The console report plus one line per declared pair at the end: the subject's time over its
// peer's, both measured in the same run, so the figure a goal is stated in is printed rather than
// worked out by hand. With repetitions the ratio is of the medians of the repetitions.
//
// A main calls RunWithRatios(argc, argv, pairs). Any --benchmark_format other than console keeps
// the library's own reporter (and prints no ratios); --benchmark_out files are written as usual.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace BenchSupport {

// Subject and peer by full benchmark name; the goal is the largest acceptable ratio (none when 0).
struct RatioPair {
    std::string Subject;
    std::string Peer;
    double Goal = 0.0;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(std::vector<RatioPair> pairs, OutputOptions options)
        : ConsoleReporter(options), _pairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                _seconds[run.run_name.str()].push_back(run.GetAdjustedRealTime() /
                                                       benchmark::GetTimeUnitMultiplier(run.time_unit));
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        bool header = false;
        for (const RatioPair& pair : _pairs) {
            const double subject = Median(pair.Subject), peer = Median(pair.Peer);
            if (!(subject > 0.0) || !(peer > 0.0)) continue; // filtered out or failed
            if (!header) std::printf("\n%-44s %-44s %7s %6s\n", "ratio of", "to", "ratio", "goal");
            header = true;
            const double ratio = subject / peer;
            if (pair.Goal > 0.0)
                std::printf("%-44s %-44s %7.3f %6.2f %s\n", pair.Subject.c_str(), pair.Peer.c_str(), ratio,
                            pair.Goal, ratio <= pair.Goal ? "met" : "MISSED");
            else
                std::printf("%-44s %-44s %7.3f %6s\n", pair.Subject.c_str(), pair.Peer.c_str(), ratio, "-");
        }
        std::fflush(stdout);
    }

private:
    double Median(const std::string& name) {
        auto it = _seconds.find(name);
        if (it == _seconds.end() || it->second.empty()) return 0.0;
        std::vector<double>& v = it->second;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    }

    std::vector<RatioPair> _pairs;
    std::map<std::string, std::vector<double>> _seconds;
};

// Initialises the library, runs the registered benchmarks and prints the ratios.
inline int RunWithRatios(int argc, char** argv, std::vector<RatioPair> pairs) {
    // The flags the library's own console reporter would honour.
    bool console = true, tabular = false;
    int color = -1; // unset: colour on a terminal only
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--benchmark_format=", 0) == 0 && arg != "--benchmark_format=console") console = false;
        if (arg.rfind("--benchmark_color=", 0) == 0) {
            const std::string v = arg.substr(18);
            color = v == "auto" ? -1 : (v == "true" || v == "yes" || v == "1") ? 1 : 0;
        }
        if (arg == "--benchmark_counters_tabular" || arg == "--benchmark_counters_tabular=true")
            tabular = true;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (console) {
        const bool useColor = color == 1 || (color == -1 && isatty(fileno(stdout)));
        const auto options = static_cast<benchmark::ConsoleReporter::OutputOptions>(
            (useColor ? benchmark::ConsoleReporter::OO_Color : 0) |
            (tabular ? benchmark::ConsoleReporter::OO_Tabular : 0));
        RatioReporter reporter(std::move(pairs), options);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchSupport
