/*
 * Runs jobs as child processes and gathers how each one ended. RunAll fills the free places by
 * calling Start, waits for any child to end, stores its result under the job's index, and repeats
 * until no job is waiting or running. A map from process id to job index links each finished child
 * to its outcome. Everything happens on the calling thread, so a slow callback also delays the
 * next start.
 */
#include "MatchPool.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Balance {

std::string ChildOutcome::Describe() const {
    // Checked first, because the signal and exit code mean nothing for a child that never ran.
    if (!Started) return Problem;
    if (Signal != 0) return "killed by signal " + std::to_string(Signal) + " (" + strsignal(Signal) + ")";
    return "exit code " + std::to_string(ExitCode);
}

namespace {

// Starts one job; the child's output goes to its log file.
ChildOutcome Start(const ChildJob& job, pid_t& pid) {
    ChildOutcome outcome;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, job.Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The actions run in order, so standard output is already the log here. Sharing its descriptor
    // gives both streams one file position, and neither overwrites the other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    // The pointers borrow the job's own strings, which must stay unchanged until posix_spawn
    // returns.
    for (const std::string& a : job.Args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Returns the error number itself, so the message below is built from that value and not from
    // errno.
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        outcome.Problem = "cannot start " + job.Args[0] + ": " + std::strerror(error);
        return outcome;
    }
    outcome.Started = true;
    return outcome;
}

} // namespace

std::vector<ChildOutcome> RunAll(const std::vector<ChildJob>& jobs, int maxParallel,
                                 const std::function<void(std::size_t, const ChildOutcome&)>& onDone) {
    std::vector<ChildOutcome> outcomes(jobs.size());
    std::map<pid_t, std::size_t> running;
    std::size_t next = 0;
    const std::size_t limit = static_cast<std::size_t>(maxParallel < 1 ? 1 : maxParallel);
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && running.size() < limit) {
            pid_t pid = 0;
            outcomes[next] = Start(jobs[next], pid);
            // A job that cannot start takes up no place and is reported at once, so the loop goes
            // on to the next job.
            if (outcomes[next].Started)
                running.emplace(pid, next);
            else if (onDone)
                onDone(next, outcomes[next]);
            ++next;
        }
        // Reached only when the last jobs all failed to start; the outer condition then ends the
        // loop.
        if (running.empty()) continue;
        int status = 0;
        // Waits for any child of this process, so one that was started elsewhere can turn up here
        // and is ignored below.
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) {
            if (errno == EINTR) continue;
            break; // no children left to wait for
        }
        const auto it = running.find(pid);
        if (it == running.end()) continue;
        ChildOutcome& o = outcomes[it->second];
        // Only one of the two applies: a child ended by a signal keeps its exit code of -1.
        if (WIFEXITED(status)) o.ExitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) o.Signal = WTERMSIG(status);
        // Copied before the erase makes the iterator invalid. The outcome reference stays good
        // because it points into the vector.
        const std::size_t index = it->second;
        running.erase(it);
        if (onDone) onDone(index, o);
    }
    return outcomes;
}

int AvailableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
    // Used when the affinity mask cannot be read or is empty; counts the processors that are
    // online.
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

} // namespace Balance
