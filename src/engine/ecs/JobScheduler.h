#pragma once
// The job system: a thin layer over oneTBB. A job is a callable scheduled after
// the jobs it depends on; it runs on a TBB worker (or on the main thread while
// the main thread waits, which is all that happens with one worker). Jobs read
// and write component data but never change the world's structure: that goes
// through command buffers, and the entity manager refuses it from inside a job.
#include "engine/ecs/JobHandle.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/task_group.h>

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

// Scheduler-owned state of one job; recycled after the job has run and been waited on.
struct JobState {
    JobBody Body;
    std::atomic<int> Pending{0};
    std::atomic<bool> Finished{true};
    std::mutex Lock;
    std::vector<JobState*> Successors;
    std::uint32_t Generation = 1;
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

    // Waits for every scheduled job and recycles their slots; main thread only.
    void CompleteAll();
    bool HasPending() const { return !_inUse.empty(); }
    // Cheap check for any thread: false means no job slot is in use.
    static bool AnyJobsInFlight() { return s_slotsInUse.load(std::memory_order_acquire) != 0; }

    // Caps the threads that run jobs (the main thread included); 0 = TBB's default.
    void SetWorkerCount(int count);
    int WorkerCount() const;

    // True on a thread while it runs a job body.
    static bool InJob();

private:
    JobScheduler();
    void Run(JobState* state);
    void Enqueue(JobState* state);
    void RecordError(std::exception_ptr error);

    std::unique_ptr<tbb::task_group> _group;
    std::unique_ptr<tbb::global_control> _control;
    std::vector<std::unique_ptr<JobState>> _all;
    std::vector<JobState*> _free;
    std::vector<JobState*> _inUse;
    static inline std::atomic<int> s_slotsInUse{0};
    std::mutex _errorLock;
    std::exception_ptr _error;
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
// fn(i) for every i in [0, count), split into batches over the workers. Each index
// is handled independently, so results do not depend on how the range is split.
template <class F> JobHandle ParallelFor(int count, int batchSize, F&& fn, JobHandle dependsOn = {}) {
    const int grain = batchSize > 0 ? batchSize : 1;
    return JobScheduler::Instance().Schedule(
        [count, grain, fn = std::forward<F>(fn)] {
            // Workers share fn, so it is called as const: the body keeps no state of its own.
            if (count <= grain) {
                for (int i = 0; i < count; ++i)
                    fn(i);
                return;
            }
            tbb::parallel_for(tbb::blocked_range<int>(0, count, grain),
                              [&fn](const tbb::blocked_range<int>& r) {
                                  InJobScope scope;
                                  for (int i = r.begin(); i != r.end(); ++i)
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

} // namespace ECS
