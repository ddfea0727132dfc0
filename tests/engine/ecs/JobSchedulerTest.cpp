/*
 * Exercises the job scheduler through its handles, running each test with a worker count of 1 and
 * of 4. Jobs are scheduled with earlier handles as dependencies and then waited for, and the tests
 * look at order, at loop and query coverage, and at which waiter receives an exception. The last
 * tests add an EntityManager, to see what a job may do to entities and when the main thread has to
 * wait.
 */
#include "engine/ecs/JobScheduler.h"
#include "TestComponents.h"
#include "engine/ecs/EntityManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

using namespace ECS;
using namespace EcsTest;

namespace {

class JobSchedulerTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { Jobs::SetWorkerCount(GetParam()); }
    // The worker count is shared by the whole process, so it is set to 0 rather than left at this
    // test's parameter.
    void TearDown() override { Jobs::SetWorkerCount(0); }
};

TEST_P(JobSchedulerTest, DependenciesRunInOrder) {
    std::vector<int> log;
    std::atomic<int> parallelSum{0};
    // log has no lock. Each job that appends to it depends on the one before, c through b, so the
    // appends never overlap.
    const JobHandle a = Jobs::Schedule([&] { log.push_back(1); });
    const JobHandle b = Jobs::ParallelFor(
        1000, 16, [&](int i) { parallelSum += i; }, a);
    // 0 + 1 + ... + 999 is 499500. If c started before the whole loop had finished, the sum would
    // be lower and -2 would be logged.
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
    // Grains from one chunk per part to a single part for the whole query.
    for (const int grain : {1, 700, 5000, 1000000}) {
        JobHandle h = q.Schedule([](int index, Velocity& v) { v.X = static_cast<float>(index); });
        h = q.ScheduleParallel([](Position& p, const Velocity& v) { p.X += v.X + 1.0f; }, h, grain);
        h.Complete();
    }
    std::vector<Position> values;
    q.ToComponentDataArray(values);
    // Each of the four passes adds index + 1, so entity 0 ends at 4 and entity 9999 at 40000, all
    // exact in a float. An entity skipped or repeated in one pass would miss its value.
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(values[i].X, 4.0f * (static_cast<float>(i) + 1.0f)) << "entity " << i;
}

TEST_P(JobSchedulerTest, ParallelForCallsEveryIndexOnceForAnyGrain) {
    struct Case {
        int Count;
        int Grain;
    };
    // Covers an empty loop, a grain above the count, a grain of 0 and counts that leave a
    // remainder: 4097 is 64 parts of 64 plus one index.
    const Case cases[] = {{0, 1},    {1, 1},      {7, 100},   {100, 0},
                          {1000, 1}, {1000, 333}, {4097, 64}, {100000, 1000}};
    for (const Case& c : cases) {
        std::vector<std::atomic<int>> calls(static_cast<std::size_t>(c.Count));
        Jobs::ParallelFor(c.Count, c.Grain, [&calls](int i) {
            ++calls[static_cast<std::size_t>(i)];
        }).Complete();
        int wrong = 0;
        for (const auto& n : calls)
            wrong += n.load() != 1;
        EXPECT_EQ(wrong, 0) << c.Count << " indices, grain " << c.Grain;
    }
}

// Each error reaches a waiter of the job that threw (or of a job that depended
// on it), once, and never the waiter of an unrelated job.
TEST_P(JobSchedulerTest, ErrorsReachOnlyTheWaitersOfTheirOwnJob) {
    const auto fail = [](const char* what) { return [what] { throw std::runtime_error(what); }; };
    const auto message = [](const JobHandle& h) -> std::string {
        try {
            h.Complete();
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    };

    const JobHandle failed = Jobs::Schedule(fail("first"));
    const JobHandle unrelated = Jobs::Schedule([] {});
    EXPECT_EQ(message(unrelated), "");
    EXPECT_EQ(message(failed), "first") << "a finished job still hands its error to its waiter";
    EXPECT_EQ(message(failed), "") << "once";

    const JobHandle cause = Jobs::Schedule(fail("cause"));
    const JobHandle after = Jobs::Schedule([] {}, cause);
    const JobHandle combined = JobHandle::CombineDependencies(Jobs::Schedule([] {}), after);
    EXPECT_EQ(message(combined), "cause") << "through a dependency and a combined handle";
    // The combined handle has already delivered this error, so the job that threw has none left.
    EXPECT_EQ(message(cause), "");

    // A loop part that throws on a worker fails the loop's job.
    const JobHandle loop = Jobs::ParallelFor(1000, 10, [](int i) {
        if (i == 777) throw std::runtime_error("part");
    });
    EXPECT_EQ(message(loop), "part");

    // Nobody waits for this one: waiting for every job reports it, once.
    Jobs::Schedule(fail("orphan"));
    // The wait for an unrelated job must not pick up the orphan's error.
    EXPECT_EQ(message(Jobs::Schedule([] {})), "");
    try {
        Jobs::CompleteAll();
        ADD_FAILURE() << "the orphaned error was lost";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "orphan");
    }
    EXPECT_NO_THROW(Jobs::CompleteAll());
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
    // No handle was kept above, so this read itself has to wait for the job. Health starts at 100
    // and the job adds 1000.
    EXPECT_EQ(em.GetComponentData<Health>(e).Value, 1100);
}

INSTANTIATE_TEST_SUITE_P(Workers, JobSchedulerTest, ::testing::Values(1, 4));

} // namespace
