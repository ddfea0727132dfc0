#pragma once
// Runs a list of commands as child processes, at most a given number at once,
// each with its standard output and error sent to its own log file, and tells
// the caller as each one ends.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Balance {

struct ChildJob {
    std::vector<std::string> Args; // Args[0] is the program's path
    std::filesystem::path Log;
};

struct ChildOutcome {
    bool Started = false;
    int ExitCode = -1;   // when it exited
    int Signal = 0;      // when a signal ended it
    std::string Problem; // why it could not be started

    bool Succeeded() const { return Started && Signal == 0 && ExitCode == 0; }
    // "exit code 3", "killed by signal 11 (Segmentation fault)", or the start problem.
    std::string Describe() const;
};

// Runs every job and returns their outcomes in job order. onDone(index, outcome)
// is called on this thread as each job ends. maxParallel < 1 counts as 1.
std::vector<ChildOutcome> RunAll(const std::vector<ChildJob>& jobs, int maxParallel,
                                 const std::function<void(std::size_t, const ChildOutcome&)>& onDone);

// The processors this process may run on (its affinity mask), at least 1.
int AvailableProcessors();

} // namespace Balance
