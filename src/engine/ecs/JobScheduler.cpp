#include "engine/ecs/JobScheduler.h"

#include <stdexcept>

#include <tbb/global_control.h>
#include <tbb/task_group.h>

namespace ECS {

namespace {
thread_local bool t_inJob = false;
}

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

JobScheduler::JobScheduler() : _group(std::make_unique<tbb::task_group>()) {}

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

JobState* JobScheduler::Acquire() {
    if (t_inJob) throw std::logic_error("jobs cannot schedule jobs");
    JobState* state;
    if (_free.empty()) {
        _all.push_back(std::make_unique<JobState>());
        state = _all.back().get();
        state->Successors.reserve(8);
    } else {
        state = _free.back();
        _free.pop_back();
    }
    state->Finished.store(false, std::memory_order_relaxed);
    state->Chunks.clear();
    _inUse.push_back(state);
    s_slotsInUse.store(static_cast<int>(_inUse.size()), std::memory_order_release);
    return state;
}

JobHandle JobScheduler::Submit(JobState* state, std::span<const JobHandle> dependsOn) {
    // One guard count keeps the job from starting while its dependencies are linked.
    state->Pending.store(1, std::memory_order_relaxed);
    for (const JobHandle& dep : dependsOn) {
        JobState* d = dep._state;
        if (d == nullptr || d->Generation != dep._generation) continue;
        std::lock_guard lock(d->Lock);
        if (d->Finished.load(std::memory_order_acquire)) continue;
        d->Successors.push_back(state);
        state->Pending.fetch_add(1, std::memory_order_relaxed);
    }
    const JobHandle handle(state, state->Generation);
    if (state->Pending.fetch_sub(1, std::memory_order_acq_rel) == 1) Enqueue(state);
    return handle;
}

void JobScheduler::Enqueue(JobState* state) {
    _group->run([this, state] { Run(state); });
}

void JobScheduler::Run(JobState* state) {
    {
        InJobScope scope;
        try {
            state->Body();
        } catch (...) {
            RecordError(std::current_exception());
        }
        state->Body.Reset();
    }
    std::lock_guard lock(state->Lock);
    state->Finished.store(true, std::memory_order_release);
    for (JobState* next : state->Successors)
        if (next->Pending.fetch_sub(1, std::memory_order_acq_rel) == 1) Enqueue(next);
    state->Successors.clear();
}

void JobScheduler::RecordError(std::exception_ptr error) {
    std::lock_guard lock(_errorLock);
    if (!_error) _error = std::move(error);
}

void JobScheduler::CompleteAll() {
    if (t_inJob) throw std::logic_error("a job cannot wait for jobs");
    if (_inUse.empty()) return;
    _group->wait();
    for (JobState* state : _inUse) {
        ++state->Generation;
        state->Successors.clear();
        state->Finished.store(true, std::memory_order_relaxed);
        _free.push_back(state);
    }
    _inUse.clear();
    s_slotsInUse.store(0, std::memory_order_release);
    std::exception_ptr error;
    {
        std::lock_guard lock(_errorLock);
        std::swap(error, _error);
    }
    if (error) std::rethrow_exception(error);
}

void JobScheduler::SetWorkerCount(int count) {
    CompleteAll();
    _control.reset();
    if (count > 0)
        _control = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism,
                                                         static_cast<std::size_t>(count));
}

int JobScheduler::WorkerCount() const {
    return static_cast<int>(tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism));
}

// ---------------------------------------------------------------- JobHandle

void JobHandle::Complete() const {
    if (IsCompleted()) return;
    JobScheduler::Instance().CompleteAll();
}

bool JobHandle::IsCompleted() const {
    return _state == nullptr || _state->Generation != _generation ||
           _state->Finished.load(std::memory_order_acquire);
}

JobHandle JobHandle::CombineDependencies(std::span<const JobHandle> handles) {
    const JobHandle* pending = nullptr;
    int count = 0;
    for (const JobHandle& h : handles)
        if (!h.IsCompleted()) {
            pending = &h;
            ++count;
        }
    if (count == 0) return {};
    if (count == 1) return *pending;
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
    for (const JobHandle& h : handles)
        h.Complete();
}

} // namespace ECS
