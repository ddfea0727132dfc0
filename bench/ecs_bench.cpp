// Entity world costs against plain arrays doing the same work: query iteration,
// batch creation, and command buffer playback. Each runtime figure has its peer
// in this program, so the ratio comes from one run; a console run prints them.
#include "engine/ecs/EntityCommandBuffer.h"
#include "engine/ecs/EntityManager.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <glm/vec2.hpp>

#include <vector>

namespace {

// 8 bytes
struct BenchPosition2D {
    ECS_COMPONENT("Bench.Position2D");
    glm::vec2 Value{0.0f};
};
// 4 bytes
struct BenchRadius {
    ECS_COMPONENT("Bench.Radius");
    float Value = 0.0f;
};
// 4 bytes
struct BenchCost {
    ECS_COMPONENT("Bench.Cost");
    int Value = 0;
};

// ---------------------------------------------------------------- iteration

void BM_QueryIterate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ECS::EntityManager em;
    std::vector<ECS::Entity> entities(static_cast<std::size_t>(n));
    em.CreateEntities(em.CreateArchetype<BenchPosition2D, BenchRadius, BenchCost>(), entities);
    // Radii repeat every 100 entities, from 0 to 0.099, so entity 250 gets 0.050. BM_RawLoop fills
    // its radii by the same formula, and the two must stay alike for the ratio to compare equal
    // work.
    for (int i = 0; i < n; ++i)
        em.SetComponentData(entities[static_cast<std::size_t>(i)],
                            BenchRadius{0.001f * static_cast<float>(i % 100)});
    // BenchCost is part of the archetype but not of the query, so the loop passes over a component
    // it doesn't need, as BM_RawLoop does with its costs array.
    ECS::EntityQuery query =
        em.CreateEntityQuery(ECS::EntityQueryBuilder().WithAll<BenchPosition2D, const BenchRadius>());
    for (auto _ : state) {
        query.ForEach([](BenchPosition2D& p, const BenchRadius& r) {
            p.Value.x += r.Value;
            p.Value.y -= r.Value;
        });
        // Makes the compiler treat the written positions as observed, so the stores can't be
        // dropped or merged across iterations.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
// The argument becomes part of the benchmark's name, BM_QueryIterate/1000000, which main repeats
// in its pair. If only one of them changes, the lookup by name finds no times and the ratio line
// is silently left out.
BENCHMARK(BM_QueryIterate)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_RawLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<glm::vec2> positions(static_cast<std::size_t>(n), glm::vec2(0.0f));
    std::vector<float> radii(static_cast<std::size_t>(n));
    std::vector<int> costs(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i)
        radii[static_cast<std::size_t>(i)] = 0.001f * static_cast<float>(i % 100);
    // Nothing reads the costs, so this keeps the compiler from discarding the array.
    benchmark::DoNotOptimize(costs.data());
    for (auto _ : state) {
        glm::vec2* p = positions.data();
        const float* r = radii.data();
        for (int i = 0; i < n; ++i) {
            p[i].x += r[i];
            p[i].y -= r[i];
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RawLoop)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- creation

void BM_CreateBatch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ECS::EntityManager em;
    const ECS::EntityArchetype archetype = em.CreateArchetype<BenchPosition2D, BenchRadius, BenchCost>();
    std::vector<ECS::Entity> entities(static_cast<std::size_t>(n));
    // Every entity in this world has a BenchPosition2D, so this query selects the whole batch for
    // the destruction below.
    ECS::EntityQuery all = em.CreateEntityQuery({ECS::ComponentType::Of<BenchPosition2D>()});
    for (auto _ : state) {
        em.CreateEntities(archetype, entities);
        // The lambda gets the index within the batch: entity 3 starts at (3, 1). BM_RawFill writes
        // the same values.
        em.SetComponentData<BenchPosition2D>(
            entities, [](int i) { return BenchPosition2D{glm::vec2(static_cast<float>(i), 1.0f)}; });
        em.SetComponentData<BenchRadius>(entities, [](int) { return BenchRadius{0.5f}; });
        benchmark::ClobberMemory();
        // Destruction is left out of the measured time, but it has to happen in each iteration, or
        // the world would grow by n entities every time round.
        state.PauseTiming();
        em.DestroyEntity(all);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CreateBatch)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_RawFill(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // The vectors live outside the loop and clear() keeps their capacity, so only the first
    // iteration pays for growing them; later ones measure plain appends.
    std::vector<glm::vec2> positions;
    std::vector<float> radii;
    std::vector<int> costs;
    std::vector<std::uint64_t> ids;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            ids.push_back(static_cast<std::uint64_t>(i));
            positions.push_back(glm::vec2(static_cast<float>(i), 1.0f));
            radii.push_back(0.5f);
            costs.push_back(0);
        }
        benchmark::ClobberMemory();
        state.PauseTiming();
        ids.clear();
        positions.clear();
        radii.clear();
        costs.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RawFill)->Arg(100000)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- command buffers

void BM_CommandBufferPlayback(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ECS::EntityManager em;
    std::vector<ECS::Entity> entities(static_cast<std::size_t>(n));
    em.CreateEntities(em.CreateArchetype<BenchPosition2D, BenchRadius, BenchCost>(), entities);
    ECS::EntityCommandBuffer ecb;
    for (auto _ : state) {
        // Recording and playback are both timed, so the ratio to BM_DirectSet covers the full
        // price of deferring n writes.
        for (int i = 0; i < n; ++i)
            ecb.SetComponent(entities[static_cast<std::size_t>(i)], BenchRadius{static_cast<float>(i)});
        ecb.Playback(em);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CommandBufferPlayback)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_DirectSet(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ECS::EntityManager em;
    std::vector<ECS::Entity> entities(static_cast<std::size_t>(n));
    em.CreateEntities(em.CreateArchetype<BenchPosition2D, BenchRadius, BenchCost>(), entities);
    for (auto _ : state) {
        // The same values go to the same kind of entities as in BM_CommandBufferPlayback, only
        // without the buffer in between.
        for (int i = 0; i < n; ++i)
            em.SetComponentData(entities[static_cast<std::size_t>(i)], BenchRadius{static_cast<float>(i)});
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DirectSet)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Only the first pair has a goal: 1250 us against 1000 us gives 1.250 and prints "met", while
    // 1400 us gives 1.400 and "MISSED". A goal of 0.0 prints the ratio with a dash and no verdict.
    return BenchSupport::RunWithRatios(argc, argv,
                                       {{"BM_QueryIterate/1000000", "BM_RawLoop/1000000", 1.3},
                                        {"BM_CreateBatch/100000", "BM_RawFill/100000", 0.0},
                                        {"BM_CommandBufferPlayback/100000", "BM_DirectSet/100000", 0.0}});
}
