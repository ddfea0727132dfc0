/*
 * Runs jobs at submission: Acquire takes a pooled state, the caller fills in its body, and Submit
 * executes it on the calling thread before returning a handle. Dependencies have therefore already
 * run, and waiting comes down to collecting errors. A job without an error gives its slot back at
 * once, while a failed one stays in the failed list until its exception has been received. Handles
 * pair a state pointer with a generation number, so one that outlives its job is recognised as
 * stale.
 */
#include "engine/ecs/JobScheduler.h"

#include <spdlog/spdlog.h>
#include <stdexcept>
#include <string>

namespace ECS {

namespace {
thread_local bool t_inJob = false;

// The message of a job error, for the log.
const char* Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        // The copy outlives the catch block, so the returned pointer stays good until the next
        // call on the same thread.
        thread_local std::string text;
        text = e.what();
        return text.c_str();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}
} // namespace

// Saves the old flag instead of assuming false, so that leaving a nested scope does not mark the
// thread as outside a job while an outer one still runs.
InJobScope::InJobScope() : _previous(t_inJob) {
    t_inJob = true;
}
InJobScope::~InJobScope() {
    t_inJob = _previous;
}

JobScheduler& JobScheduler::Instance() {
    static JobScheduler scheduler;
    return scheduler;
}

JobScheduler::JobScheduler() {
    SetWorkerCount(0);
}

JobScheduler::~JobScheduler() {
    try {
        CompleteAll();
    } catch (...) {
        // A job error nobody waited for; nothing is left to report it to at exit.
    }
}

bool JobScheduler::InJob() {
    return t_inJob;
}

// States return to a pool instead of being deleted, so a stale handle can still read its slot's
// generation. The in-flight count raised here is lowered again in Run, so an acquired state has to
// be submitted.
JobState* JobScheduler::Acquire() {
    if (t_inJob) throw std::logic_error("jobs cannot schedule jobs");
    JobState* state;
    if (_free.empty()) {
        _all.push_back(std::make_unique<JobState>());
        state = _all.back().get();
    } else {
        state = _free.back();
        _free.pop_back();
    }
    state->Finished.store(false, std::memory_order_relaxed);
    state->Chunks.clear();
    s_inFlight.fetch_add(1, std::memory_order_acq_rel);
    return state;
}

JobHandle JobScheduler::Submit(JobState* state, std::span<const JobHandle> dependsOn) {
    // Every dependency was scheduled earlier on this thread and has run; a
    // failed one hands its error on, so the waiter of this job hears of it.
    for (const JobHandle& dep : dependsOn) {
        if (!NeedsWait(dep)) continue;
        // The error object is shared, and with it the Delivered flag: if B depends on a failed A,
        // whichever of the two is waited for first throws and the other returns quietly. Errors of
        // further failed dependencies stay with their own handles.
        state->Error = dep._state->Error;
        break;
    }
    // Taken before Run, which may recycle the state and raise its generation from, say, 5 to 6; a
    // handle made afterwards would match the slot's next job.
    const JobHandle handle(state, state->Generation);
    Run(state);
    return handle;
}

void JobScheduler::Run(JobState* state) {
    {
        InJobScope scope;
        try {
            // The body runs even when a dependency has failed.
            state->Body();
        } catch (...) {
            if (state->Error) {
                // A consequence of the dependency's failure, which its waiter receives.
                spdlog::error("A job failed after a job it depended on had failed: {}",
                              Describe(std::current_exception()));
            } else {
                state->Error = std::make_shared<JobError>();
                state->Error->Exception = std::current_exception();
            }
        }
        // Destroys the callable and its captures before the job reads as finished, and inside the
        // scope, so their destructors still count as job code.
        state->Body.Reset();
    }
    state->Finished.store(true, std::memory_order_release);
    s_inFlight.fetch_sub(1, std::memory_order_acq_rel);
    // A failed state keeps its generation, so its handle still finds the error.
    if (state->Error)
        _failed.push_back(state);
    else
        Recycle(state);
}

void JobScheduler::Recycle(JobState* state) {
    // Handles of the job's generation read as completed from now on.
    ++state->Generation;
    state->Error.reset();
    _free.push_back(state);
}

// True while a handle has something to deliver: an unfinished job or an error nobody has received.
// Null and recycled handles have nothing.
bool JobScheduler::NeedsWait(JobHandle handle) {
    const JobState* state = handle._state;
    if (state == nullptr || state->Generation != handle._generation) return false;
    if (!state->Finished.load(std::memory_order_acquire)) return true;
    return state->Error && !state->Error->Delivered.load(std::memory_order_acquire);
}

void JobScheduler::Complete(JobHandle handle) {
    JobState* state = handle._state;
    if (state == nullptr || state->Generation != handle._generation) return;
    if (!state->Finished.load(std::memory_order_acquire))
        throw std::logic_error("a job cannot wait for jobs"); // only a running job is unfinished
    if (!state->Error || state->Error->Delivered.exchange(true, std::memory_order_acq_rel)) return;
    // Copied first, because the sweep below recycles this state too and drops its error.
    const std::exception_ptr error = state->Error->Exception;
    // Slots whose errors have all been received go back to the pool.
    std::erase_if(_failed, [this](JobState* s) {
        if (!s->Error->Delivered.load(std::memory_order_acquire)) return false;
        Recycle(s);
        return true;
    });
    std::rethrow_exception(error);
}

void JobScheduler::CompleteAll() {
    if (t_inJob) throw std::logic_error("a job cannot wait for jobs");
    if (_failed.empty()) return;
    std::exception_ptr first;
    for (JobState* state : _failed) {
        // Dependent jobs can share one error, which is reported once.
        if (state->Error->Delivered.exchange(true, std::memory_order_acq_rel)) continue;
        if (!first)
            first = state->Error->Exception;
        else
            spdlog::error("A job failed while another job's error was being reported: {}",
                          Describe(state->Error->Exception));
    }
    // Cleanup comes before the rethrow, which would otherwise leave delivered errors in the list.
    for (JobState* state : _failed)
        Recycle(state);
    _failed.clear();
    if (first) std::rethrow_exception(first);
}

void JobScheduler::SetWorkerCount(int count) {
    if (t_inJob) throw std::logic_error("a job cannot change the worker count");
    // Arenas belong to the old limit, and the table is sized again from _workers on the next Arena
    // call. A count of 0 or less leaves the limit to TBB.
    _arenas.clear();
    _control.reset();
    if (count > 0)
        _control = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism,
                                                         static_cast<std::size_t>(count));
    _workers = std::max(
        1, static_cast<int>(tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism)));
}

// Arenas are created on first use and indexed by concurrency, which must not exceed _workers: with
// 8 workers the table has 9 entries, 0 to 8.
tbb::task_arena& JobScheduler::Arena(int concurrency) {
    if (_arenas.size() <= static_cast<std::size_t>(concurrency))
        _arenas.resize(static_cast<std::size_t>(_workers) + 1);
    std::unique_ptr<tbb::task_arena>& arena = _arenas[static_cast<std::size_t>(concurrency)];
    if (!arena) {
        arena = std::make_unique<tbb::task_arena>(concurrency);
        arena->initialize();
    }
    return *arena;
}

// ---------------------------------------------------------------- JobHandle

void JobHandle::Complete() const {
    JobScheduler::Instance().Complete(*this);
}

bool JobHandle::IsCompleted() const {
    return _state == nullptr || _state->Generation != _generation ||
           _state->Finished.load(std::memory_order_acquire);
}

JobHandle JobHandle::CombineDependencies(std::span<const JobHandle> handles) {
    // A failed job still counts: its error travels with the combined handle.
    const JobHandle* pending = nullptr;
    int count = 0;
    for (const JobHandle& h : handles)
        if (JobScheduler::NeedsWait(h)) {
            pending = &h;
            ++count;
        }
    if (count == 0) return {};
    if (count == 1) return *pending;
    // The empty job picks up the first undelivered error through Submit; the others stay with
    // their own handles.
    return JobScheduler::Instance().Schedule([] {}, handles);
}

JobHandle JobHandle::CombineDependencies(JobHandle a, JobHandle b) {
    const JobHandle hs[] = {a, b};
    return CombineDependencies(std::span<const JobHandle>(hs));
}

JobHandle JobHandle::CombineDependencies(JobHandle a, JobHandle b, JobHandle c) {
    const JobHandle hs[] = {a, b, c};
    return CombineDependencies(std::span<const JobHandle>(hs));
}

void JobHandle::CompleteAll(std::span<const JobHandle> handles) {
    // A throwing handle ends the loop, so later ones keep errors of their own.
    for (const JobHandle& h : handles)
        h.Complete();
}

} // namespace ECS
