#pragma once
// Parallel jobs with one task per detector entity: a harvester's reel and its inclinators often
// share a chunk, so spreading whole chunks over the workers would leave most of them idle.
#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/JobScheduler.h"

#include <vector>

namespace Detection {

struct PerDetectorJobs {
    // fn(entity) for every entity of query, spread over the workers in parts of at least grain
    // detectors (the caller's measured number worth waking a worker for), after dependsOn. list
    // holds the entities until the job has run; the caller keeps it and must not touch it before then.
    // Nothing here waits for running jobs: the list is filled by a job of its own (no structural
    // change can happen while jobs are in flight, so the count taken now is the count then).
    template <class Fn>
    static ECS::JobHandle Schedule(const ECS::EntityQuery& query, std::vector<ECS::Entity>& list, Fn fn,
                                   ECS::JobHandle dependsOn, int grain) {
        const int count = query.CalculateEntityCount();
        list.resize(static_cast<std::size_t>(count));
        ECS::Entity* out = list.data();
        const ECS::JobHandle gather =
            query.Schedule([out](ECS::Entity e, int index) { out[index] = e; }, dependsOn);
        return ECS::Jobs::ParallelFor(
            count, grain, [out, fn](int i) { fn(out[i]); }, gather);
    }
};

} // namespace Detection
