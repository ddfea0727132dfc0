#pragma once
// The job system: a thin layer over oneTBB. A job is a callable that runs after
// the jobs it depends on. Jobs read and write component data but never change
// the world's structure: that goes through command buffers, and the entity
// manager refuses it from inside a job.
//
// Contents: JobBody (the stored callable), JobState (a job's slot),
// JobScheduler (slots, errors, the parallel loops), Jobs:: (the calls systems use).
//
// How the work is spread (measured on whole matches: handing every job to a
// worker cost more in wake-ups and spinning than it saved):
// - A job runs at once, on the thread that schedules it (the main thread; jobs
//   cannot schedule jobs). Every job it depends on was scheduled before it and
//   has therefore run already, so ordering holds without a queue.
// - Only the parallel loops inside jobs (ParallelFor, query ScheduleParallel)
//   use other threads, and only as many as the loop has parts of at least its
//   grain size; a loop with one part runs on the calling thread. Workers that
//   are not needed are never woken, and idle ones sleep in TBB.
// - Results never depend on the split: each index is handled on its own.
#include "engine/ecs/JobHandle.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>

namespace ECS {

struct Chunk;

// A type-erased callable stored inline (heap only for very large captures), so
// scheduling a job allocates nothing once the scheduler's slots are warm.
class JobBody {
public:
    static constexpr std::size_t InlineBytes = 256;
    JobBody() = default;
    JobBody(const JobBody&) = delete;
    JobBody& operator=(const JobBody&) = delete;
    ~JobBody() { Reset(); }

    template <class F> void Set(F&& fn) {
        using D = std::decay_t<F>;
        Reset();
        if constexpr (sizeof(D) <= InlineBytes && alignof(D) <= 16) {
            _target = new (_storage) D(std::forward<F>(fn));
            _destroy = [](void* p, bool) { static_cast<D*>(p)->~D(); };
        } else {
            _target = new D(std::forward<F>(fn));
            _destroy = [](void* p, bool) { delete static_cast<D*>(p); };
        }
        _invoke = [](void* p) { (*static_cast<D*>(p))(); };
    }
    void operator()() {
        if (_invoke) _invoke(_target);
    }
    void Reset() {
        if (_destroy) _destroy(_target, true);
        _invoke = nullptr;
        _destroy = nullptr;
        _target = nullptr;
    }

private:
    alignas(16) std::byte _storage[InlineBytes];
    void* _target = nullptr;
    void (*_invoke)(void*) = nullptr;
    void (*_destroy)(void*, bool) = nullptr;
};

// One chunk of a query job, with the query-wide index of its first entity.
struct JobChunk {
    Chunk* Target;
    int FirstEntityIndex;
};

// The exception of a failed job, shared by the jobs that depended on it, and
// whether a waiter has received it yet.
struct JobError {
    std::exception_ptr Exception;
    std::atomic<bool> Delivered{false};
};

// Scheduler-owned state of one job; recycled once the job has run, unless it
// holds an error no waiter has received yet.
struct JobState {
    JobBody Body;
    std::atomic<bool> Finished{true};
    std::uint32_t Generation = 1;
    // Set when the job or a job it depended on threw.
    std::shared_ptr<JobError> Error;
    // Chunk list of a query job, gathered on the main thread at schedule time.
    std::vector<JobChunk> Chunks;
};

class JobScheduler {
public:
    static JobScheduler& Instance();
    ~JobScheduler();

    // Runs fn after every job in dependsOn has finished.
    template <class F> JobHandle Schedule(F&& fn, std::span<const JobHandle> dependsOn);
    template <class F> JobHandle Schedule(F&& fn, JobHandle dependsOn = {}) {
        return Schedule(std::forward<F>(fn), std::span<const JobHandle>(&dependsOn, 1));
    }
    // A fresh job slot whose body the caller sets before Submit; for query jobs
    // that keep their chunk list in the slot.
    JobState* Acquire();
    JobHandle Submit(JobState* state, std::span<const JobHandle> dependsOn);

    // Waits for every scheduled job; main thread only. Rethrows the first job
    // error no waiter has received yet (any further ones are logged).
    void CompleteAll();
    // Waits for one job and rethrows its error (see JobHandle::Complete).
    void Complete(JobHandle handle);
    // Whether the handle's job has not run yet, or failed and its waiter has
    // not received the error.
    static bool NeedsWait(JobHandle handle);
    bool HasPending() const { return AnyJobsInFlight(); }
    // Cheap check for any thread: false means no job is running or waiting to run.
    static bool AnyJobsInFlight() { return s_inFlight.load(std::memory_order_acquire) != 0; }

    // Caps the threads that run jobs (the main thread included); 0 = TBB's default.
    void SetWorkerCount(int count);
    int WorkerCount() const { return _workers; }

    // body(begin, end) over [0, count) in parts of at least grain items, on as
    // many threads as there are parts (at most WorkerCount()); the calling
    // thread works on a part too. Called from job bodies.
    template <class F> void ParallelRange(int count, int grain, const F& body);

    // True on a thread while it runs a job body.
    static bool InJob();

private:
    JobScheduler();
    void Run(JobState* state);
    void Recycle(JobState* state);
    // The arena of the given concurrency (2..WorkerCount()), created on first use.
    tbb::task_arena& Arena(int concurrency);

    std::unique_ptr<tbb::global_control> _control;
    int _workers = 1;
    std::vector<std::unique_ptr<tbb::task_arena>> _arenas; // index: concurrency
    std::vector<std::unique_ptr<JobState>> _all;
    std::vector<JobState*> _free;
    // Finished jobs holding an error no waiter has received yet.
    std::vector<JobState*> _failed;
    static inline std::atomic<int> s_inFlight{0};
};

// Marks the current thread as running job code for the scope's lifetime.
class InJobScope {
public:
    InJobScope();
    ~InJobScope();
    InJobScope(const InJobScope&) = delete;
    InJobScope& operator=(const InJobScope&) = delete;

private:
    bool _previous;
};

namespace Jobs {
// A single-threaded job.
template <class F> JobHandle Schedule(F&& fn, JobHandle dependsOn = {}) {
    return JobScheduler::Instance().Schedule(std::forward<F>(fn), dependsOn);
}
// fn(i) for every i in [0, count), in parts of at least grain indices spread
// over the workers (one part: on the calling thread). grain is the number of
// indices worth waking a worker for; each index is handled independently, so
// results do not depend on how the range is split.
template <class F> JobHandle ParallelFor(int count, int grain, F&& fn, JobHandle dependsOn = {}) {
    return JobScheduler::Instance().Schedule(
        [count, grain, fn = std::forward<F>(fn)] {
            // Workers share fn, so it is called as const: the body keeps no state of its own.
            JobScheduler::Instance().ParallelRange(count, grain, [&fn](int begin, int end) {
                for (int i = begin; i != end; ++i)
                    fn(i);
            });
        },
        dependsOn);
}
inline void CompleteAll() {
    JobScheduler::Instance().CompleteAll();
}
inline void SetWorkerCount(int count) {
    JobScheduler::Instance().SetWorkerCount(count);
}
inline int WorkerCount() {
    return JobScheduler::Instance().WorkerCount();
}
inline bool InJob() {
    return JobScheduler::InJob();
}
} // namespace Jobs

template <class F> JobHandle JobScheduler::Schedule(F&& fn, std::span<const JobHandle> dependsOn) {
    JobState* state = Acquire();
    state->Body.Set(std::forward<F>(fn));
    return Submit(state, dependsOn);
}

template <class F> void JobScheduler::ParallelRange(int count, int grain, const F& body) {
    if (count <= 0) return;
    const int parts = count / std::max(grain, 1);
    const int threads = std::min(parts, _workers);
    if (threads <= 1) {
        body(0, count);
        return;
    }
    // A few tasks per thread balance a thread that was slow to join, while
    // each still has at least grain indices.
    const int tasks = std::min(parts, threads * 4);
    Arena(threads).execute([&] {
        tbb::parallel_for(
            tbb::blocked_range<int>(0, tasks, 1),
            [&](const tbb::blocked_range<int>& r) {
                InJobScope scope;
                for (int t = r.begin(); t != r.end(); ++t) {
                    const auto begin = static_cast<int>(static_cast<std::int64_t>(count) * t / tasks);
                    const auto end = static_cast<int>(static_cast<std::int64_t>(count) * (t + 1) / tasks);
                    body(begin, end);
                }
            },
            tbb::simple_partitioner());
    });
}

} // namespace ECS
