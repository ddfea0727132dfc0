#pragma once
// A handle to a scheduled job. Handles are small values; once the job has run
// and the scheduler has recycled its slot, the handle simply reads as completed.
#include <cstdint>
#include <span>

namespace ECS {

struct JobState;

class JobHandle {
public:
    JobHandle() = default;

    // Waits until the job has run. Rethrows the exception the job threw, or one
    // thrown by a job it depended on, to the first waiter only; errors of other
    // jobs are left for their own waiters.
    void Complete() const;
    bool IsCompleted() const;

    // A handle that completes when all the given ones have.
    static JobHandle CombineDependencies(JobHandle a, JobHandle b);
    static JobHandle CombineDependencies(JobHandle a, JobHandle b, JobHandle c);
    static JobHandle CombineDependencies(std::span<const JobHandle> handles);
    static void CompleteAll(std::span<const JobHandle> handles);

private:
    friend class JobScheduler;
    JobHandle(JobState* state, std::uint32_t generation) : _state(state), _generation(generation) {}
    JobState* _state = nullptr;
    std::uint32_t _generation = 0;
};

} // namespace ECS
