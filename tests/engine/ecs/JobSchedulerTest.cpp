#include "engine/ecs/JobScheduler.h"
#include "TestComponents.h"
#include "engine/ecs/EntityManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <stdexcept>
#include <vector>

using namespace ECS;
using namespace EcsTest;

namespace {

class JobSchedulerTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { Jobs::SetWorkerCount(GetParam()); }
    void TearDown() override { Jobs::SetWorkerCount(0); }
};

TEST_P(JobSchedulerTest, DependenciesRunInOrder) {
    std::vector<int> log;
    std::atomic<int> parallelSum{0};
    const JobHandle a = Jobs::Schedule([&] { log.push_back(1); });
    const JobHandle b = Jobs::ParallelFor(
        1000, 16, [&](int i) { parallelSum += i; }, a);
    const JobHandle c = Jobs::Schedule([&] { log.push_back(parallelSum.load() == 499500 ? 2 : -2); }, b);
    const JobHandle d = Jobs::Schedule([&] { log.push_back(3); }, JobHandle::CombineDependencies(a, c));
    d.Complete();
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(a.IsCompleted());
    EXPECT_TRUE(JobHandle().IsCompleted());
}

TEST_P(JobSchedulerTest, QueryJobsCoverEveryEntityOnceWhateverTheSplit) {
    EntityManager em;
    std::vector<Entity> es(10000);
    em.CreateEntities(em.CreateArchetype<Position, Velocity>(), es);
    EntityQuery q = em.CreateEntityQuery(EntityQueryBuilder().WithAll<Position, const Velocity>());
    JobHandle h = q.Schedule([](int index, Velocity& v) { v.X = static_cast<float>(index); });
    h = q.ScheduleParallel([](Position& p, const Velocity& v) { p.X += v.X + 1.0f; }, h);
    h.Complete();
    std::vector<Position> values;
    q.ToComponentDataArray(values);
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(values[i].X, static_cast<float>(i) + 1.0f);
}

TEST_P(JobSchedulerTest, JobsCannotChangeStructureAndErrorsReachTheWaiter) {
    EntityManager em;
    const Entity e = em.CreateEntity({ComponentType::Of<Position>()});
    JobHandle h = Jobs::Schedule([&] { em.AddComponent<Health>(e); });
    EXPECT_THROW(h.Complete(), std::logic_error);
    EXPECT_FALSE(em.HasComponent<Health>(e));
    // Reading through a lookup is what jobs do instead.
    const ComponentLookup<Position> lookup = em.GetComponentLookup<Position>(true);
    bool had = false;
    Jobs::Schedule([&] { had = lookup.HasComponent(e) && !lookup.HasComponent(Entity{999, 1}); }).Complete();
    EXPECT_TRUE(had);
}

TEST_P(JobSchedulerTest, MainThreadAccessWaitsForRunningJobs) {
    EntityManager em;
    const Entity e = em.CreateEntity({ComponentType::Of<Health>()});
    const ComponentLookup<Health> health = em.GetComponentLookup<Health>();
    Jobs::Schedule([health, e] {
        for (int i = 0; i < 1000; ++i)
            ++health[e].Value;
    });
    EXPECT_EQ(em.GetComponentData<Health>(e).Value, 1100);
}

INSTANTIATE_TEST_SUITE_P(Workers, JobSchedulerTest, ::testing::Values(1, 4));

} // namespace
