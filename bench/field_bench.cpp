// The plant index against a packed boost R-tree on the same points: bulk build, and reel-sized box
// queries (8 x 3 units at random positions and yaws, enclosed and enlarged by the index's radius
// margin exactly as detection asks). Fields are planted like a dense crop: one plant per square unit
// on a jittered grid, side sqrt(N), inserted in shuffled order.
//
// BM_DetectionFrame: one frame of the detector group plus the collected-plants step (and the
// playback that destroys what was collected) on an entity world with that many plants and 16
// harvesters, each with a reel and an inclinator, driving over fresh crop. Its goal is a ratio
// between the two sizes: the frame should cost what its hits cost, whatever the field's size.
#include "detection/ClearDetectionHitBuffer2DSystem.h"
#include "detection/DetectionBox2DData.h"
#include "detection/DetectionCircleData.h"
#include "detection/DetectionHit2D.h"
#include "detection/DetectionSystems.h"
#include "detection/DetectorSystemGroup.h"
#include "detection/FilterEntryExitHits2DSystem.h"
#include "detection/HarvestableBox2DDetectionSystem.h"
#include "detection/HarvestableCircleDetectionSystem.h"
#include "detection/HarvestableDetector_Tag.h"
#include "detection/HarvesterReference.h"
#include "detection/IHarvestGatherer.h"
#include "detection/ProcessCollectedPlantsSystem.h"
#include "engine/ecs/BeginSimulationEntityCommandBufferSystem.h"
#include "engine/ecs/World.h"
#include "field/DynamicBoxHarvestableLookupSystem.h"
#include "field/FieldSystems.h"
#include "field/HarvestableQuadTree.h"
#include "field/OBB2DData.h"
#include "field/StaticHarvestableLookupSystem.h"
#include "field/components/HarvestableData.h"
#include "field/components/RadiusData.h"
#include "field/components/RebuildHarvestableRequest.h"
#include "progress/AllAssetsRegistry.h"
#include "progress/AssetLookup.h"
#include "progress/PlantData.h"
#include "world/AfterSimulationEntityCommandBufferSystem.h"
#include "world/hybrid_transformations/Position2D.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

struct PlantId {
    std::int32_t Index = 0;
    std::int32_t Version = 0;
};
using Tree = Field::HarvestableQuadTree<PlantId>;
using Element = Tree::Element;

using RPoint = bg::model::point<float, 2, bg::cs::cartesian>;
using RBox = bg::model::box<RPoint>;
// The same 20 bytes per plant as the index's element: position, radius, id.
struct RPayload {
    float Radius;
    PlantId Id;
};
using RValue = std::pair<RPoint, RPayload>;
using RTree = bgi::rtree<RValue, bgi::rstar<16>>;

constexpr int QueryCount = 4096;

struct PlantField {
    std::vector<Element> Elements;
    std::vector<RValue> Values;
    std::vector<Field::AABB2D> ReelBoxes; // enclosing boxes of the reels, before the radius margin
};

const PlantField& FieldOf(int count) {
    static std::map<int, PlantField> fields;
    auto it = fields.find(count);
    if (it != fields.end()) return it->second;
    PlantField& f = fields[count];
    std::mt19937 rng(20240601u + static_cast<unsigned>(count));
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f), radius(0.25f, 0.35f), unit(0.0f, 1.0f);
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        const glm::vec2 p{static_cast<float>(i % columns) + 0.5f + jitter(rng),
                          static_cast<float>(i / columns) + 0.5f + jitter(rng)};
        f.Elements.push_back(Element{p, radius(rng), PlantId{i + 1, 1}});
    }
    std::shuffle(f.Elements.begin(), f.Elements.end(), rng);
    for (const Element& e : f.Elements)
        f.Values.push_back({RPoint(e.Pos.x, e.Pos.y), RPayload{e.Radius, e.Value}});
    const float side = static_cast<float>(columns);
    for (int q = 0; q < QueryCount; ++q) {
        const Field::OBB2DData reel({unit(rng) * side, unit(rng) * side}, {4.0f, 1.5f}, unit(rng) * 360.0f);
        f.ReelBoxes.push_back(reel.ToEncapsulatedAABB());
    }
    return f;
}

// Runs one query per iteration over the field's boxes in turn; query(i) returns its hit count.
template <class Query> void RunQueries(benchmark::State& state, Query query) {
    std::size_t found = 0, q = 0;
    for (auto _ : state)
        found += query(q++ & (QueryCount - 1));
    state.counters["hits_per_query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

RBox ToRBox(const Field::AABB2D& box) {
    const glm::vec2 lo = box.Min(), hi = box.Max();
    return RBox(RPoint(lo.x, lo.y), RPoint(hi.x, hi.y));
}

void BM_LookupBuild(benchmark::State& state) {
    const PlantField& f = FieldOf(static_cast<int>(state.range(0)));
    Tree tree(6, 16, 6144);
    for (auto _ : state) {
        tree.ClearAndBulkInsert(f.Elements);
        benchmark::DoNotOptimize(tree.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RtreeBuild(benchmark::State& state) {
    const PlantField& f = FieldOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto* tree = new RTree(f.Values.begin(), f.Values.end()); // packing construction
        benchmark::DoNotOptimize(tree->size());
        state.PauseTiming();
        delete tree;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LookupQuery(benchmark::State& state) {
    const PlantField& f = FieldOf(static_cast<int>(state.range(0)));
    Tree tree(6, 16, 6144);
    tree.ClearAndBulkInsert(f.Elements);
    std::vector<Element> results;
    results.reserve(1024);
    RunQueries(state, [&](std::size_t i) {
        tree.RangeQuery(f.ReelBoxes[i], results);
        benchmark::DoNotOptimize(results.data());
        return results.size();
    });
}

void BM_RtreeQuery(benchmark::State& state) {
    const PlantField& f = FieldOf(static_cast<int>(state.range(0)));
    const RTree rtree(f.Values.begin(), f.Values.end());
    // The index's own margin, so both answer for the same enlarged boxes.
    Tree sized(6, 16, 6144);
    sized.ClearAndBulkInsert(f.Elements);
    std::vector<RBox> boxes;
    for (const Field::AABB2D& b : f.ReelBoxes)
        boxes.push_back(ToRBox(sized.EnlargedQueryBox(b)));
    std::vector<RValue> results;
    results.reserve(1024);
    // Both must do the same work: the same hits for every box.
    std::vector<Element> ours;
    for (int i = 0; i < QueryCount; ++i) {
        results.clear();
        rtree.query(bgi::intersects(boxes[i]), std::back_inserter(results));
        sized.RangeQuery(f.ReelBoxes[i], ours);
        if (results.size() != ours.size()) {
            state.SkipWithError("the R-tree and the index disagree on a box");
            return;
        }
    }
    RunQueries(state, [&](std::size_t i) {
        results.clear();
        rtree.query(bgi::intersects(boxes[i]), std::back_inserter(results));
        benchmark::DoNotOptimize(results.data());
        return results.size();
    });
}

void BM_BruteForceQuery(benchmark::State& state) {
    const PlantField& f = FieldOf(static_cast<int>(state.range(0)));
    Tree sized(6, 16, 6144);
    sized.ClearAndBulkInsert(f.Elements);
    std::vector<Element> results;
    results.reserve(1024);
    RunQueries(state, [&](std::size_t i) {
        results.clear();
        const Field::AABB2D box = sized.EnlargedQueryBox(f.ReelBoxes[i]);
        for (const Element& e : f.Elements)
            if (box.Contains(e.Pos)) results.push_back(e);
        benchmark::DoNotOptimize(results.data());
        return results.size();
    });
}

// ---- the detection frame

// A harvester that only adds up what it is handed.
struct TallyHarvester : HarvestResources::IHarvestGatherer {
    std::int64_t Value = 0;
    std::int64_t Plants = 0;
    void GatherHarvestable(const Progress::PlantData*, std::int64_t cropValue) override {
        Value += cropValue;
    }
    void GatherPlant(const glm::vec2&, const Progress::PlantData*) override { ++Plants; }
    void GatherSheaf(const glm::vec2&, const Progress::PlantData*) override {}
    void CheckLevelUp() override {}
};

// The world of one detection frame: the lookups, the detector group in its order, the
// collected-plants step and the playback that ends the frame, over the same field as above.
class DetectionFrameWorld {
public:
    static constexpr int Harvesters = 16;
    static constexpr int Frames = 1500;          // iterations of every BM_DetectionFrame run
    static constexpr float Step = 19.0f / 60.0f; // a harvester's move per frame
    static constexpr float LaneWidth = 8.0f;     // the reel's width

    explicit DetectionFrameWorld(int count) : _world("detection bench") {
        using namespace Detection::Components;
        Field::RegisterFieldComponents();
        Detection::RegisterDetectionComponents();
        _wheat._plantCost = 1;
        _assets.Items = {&_wheat};
        _lookup = std::make_unique<Progress::AssetLookup>(_assets);

        ECS::EntityManager& em = _world.GetEntityManager();
        auto* group = _world.GetOrCreateSystem<Detection::DetectorSystemGroup>();
        group->AddSystemToUpdateList(
            _world.GetOrCreateSystem<Detection::Systems::ClearDetectionHitBuffer2DSystem>());
        group->AddSystemToUpdateList(
            _world.GetOrCreateSystem<Detection::Systems::HarvestableBox2DDetectionSystem>());
        group->AddSystemToUpdateList(
            _world.GetOrCreateSystem<Detection::Systems::HarvestableCircleDetectionSystem>());
        group->AddSystemToUpdateList(
            _world.GetOrCreateSystem<Detection::Systems::FilterEntryExitHits2DSystem>());
        group->SortSystems();
        _group = group;
        _collect = _world.GetOrCreateSystem<HarvestResources::ProcessCollectedPlantsSystem>();
        _endOfFrame = _world.GetOrCreateSystem<EntitiesExt::AfterSimulationEntityCommandBufferSystem>();

        // The field of the lookup benchmarks, as plant entities, indexed once.
        const PlantField& f = FieldOf(count);
        _side = std::ceil(std::sqrt(static_cast<float>(count)));
        const ECS::EntityArchetype plant =
            em.CreateArchetype<Field::HarvestableData, HybridTransformations::Position2D,
                               Field::RadiusData>();
        std::vector<ECS::Entity> plants(f.Elements.size());
        em.CreateEntities(plant, plants);
        em.SetComponentData<HybridTransformations::Position2D>(plants, [&](int i) {
            return HybridTransformations::Position2D{f.Elements[static_cast<std::size_t>(i)].Pos};
        });
        em.SetComponentData<Field::RadiusData>(
            plants, [&](int i) { return Field::RadiusData{f.Elements[static_cast<std::size_t>(i)].Radius}; });
        em.AddComponent<Field::RebuildHarvestableRequest>(em.CreateEntity());
        auto* staticLookup = _world.GetOrCreateSystem<Field::Systems::StaticHarvestableLookupSystem>();
        _world.GetOrCreateSystem<Field::Systems::DynamicBoxHarvestableLookupSystem>();
        staticLookup->Update();
        staticLookup->DependencyHandle.Complete();
        _world.GetOrCreateSystem<ECS::BeginSimulationEntityCommandBufferSystem>()->Update();

        // Each harvester: a reel that collects, an inclinator circle that does not.
        for (int h = 0; h < Harvesters; ++h) {
            const ECS::Entity machine = em.CreateEntity();
            em.AddComponentObject<HarvestResources::IHarvestGatherer>(machine, &_tallies[h]);
            const ECS::Entity reel = em.CreateEntity();
            em.AddComponent<HarvestableDetector_Tag>(reel);
            em.AddBuffer<DetectionBox2DData>(reel);
            em.AddBuffer<DetectionHit2D>(reel);
            em.AddComponentData(reel, HarvesterReference{machine});
            const ECS::Entity inclinator = em.CreateEntity();
            em.AddComponent<HarvestableDetector_Tag>(inclinator);
            em.AddBuffer<DetectionCircleData>(inclinator);
            em.AddBuffer<DetectionHit2D>(inclinator);
            em.AddBuffer<EntryDetectionHit2D>(inclinator);
            em.AddBuffer<ExitDetectionHit2D>(inclinator);
            _reels.push_back(reel);
            _inclinators.push_back(inclinator);
        }
    }

    // One frame: the harvesters move on, then detection and collection run and the collected
    // plants are destroyed. Returns the plants collected.
    std::int64_t Frame() {
        using namespace Detection::Components;
        ECS::EntityManager& em = _world.GetEntityManager();
        for (int h = 0; h < Harvesters; ++h) {
            const glm::vec2 at = Position(h, _frame);
            // The reel across the way ahead, the inclinator around the machine.
            auto boxes = em.GetBuffer<DetectionBox2DData>(_reels[static_cast<std::size_t>(h)]);
            boxes.Clear();
            boxes.Add(
                DetectionBox2DData::FromMarker({at.x + 2.0f, 0.0f, at.y}, {3.0f, 1.0f, LaneWidth}, 0.0f));
            auto circles = em.GetBuffer<DetectionCircleData>(_inclinators[static_cast<std::size_t>(h)]);
            circles.Clear();
            circles.Add(DetectionCircleData::Make(at, 5.0f));
        }
        ++_frame;
        std::int64_t before = 0, after = 0;
        for (const TallyHarvester& t : _tallies)
            before += t.Plants;
        _group->Update();
        _collect->Update();
        _endOfFrame->Update();
        ECS::Jobs::CompleteAll();
        for (const TallyHarvester& t : _tallies)
            after += t.Plants;
        return after - before;
    }

private:
    // Harvester h drives along +x in lane h, then in lane h + 16, and so on: within Frames frames
    // no two harvesters and no two passes share crop, at either field size.
    glm::vec2 Position(int h, int frame) const {
        const float usable = _side - 10.0f;
        const float travelled = 5.0f + Step * static_cast<float>(frame);
        const int pass = static_cast<int>(travelled / usable);
        const float x = 5.0f + std::fmod(travelled, usable);
        const float lane = static_cast<float>(h + pass * Harvesters);
        return {x, LaneWidth * (lane + 0.5f)};
    }

    ECS::World _world;
    Progress::PlantData _wheat{"wheat"};
    Progress::AllAssetsRegistry _assets;
    std::unique_ptr<Progress::AssetLookup> _lookup;
    ECS::SystemBase* _group = nullptr;
    ECS::SystemBase* _collect = nullptr;
    ECS::SystemBase* _endOfFrame = nullptr;
    TallyHarvester _tallies[Harvesters];
    std::vector<ECS::Entity> _reels, _inclinators;
    float _side = 0.0f;
    int _frame = 0;
};

void BM_DetectionFrame(benchmark::State& state) {
    DetectionFrameWorld world(static_cast<int>(state.range(0)));
    world.Frame(); // warm: buffers and job slots reach their working sizes
    std::int64_t collected = 0;
    for (auto _ : state)
        collected += world.Frame();
    state.counters["collected_per_frame"] =
        static_cast<double>(collected) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_LookupBuild)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtreeBuild)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupQuery)->Arg(100000)->Arg(1000000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_RtreeQuery)->Arg(100000)->Arg(1000000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_BruteForceQuery)->Arg(100000)->Unit(benchmark::kMicrosecond);
// A fixed number of frames, so both sizes drive over as much fresh crop as they collect.
BENCHMARK(BM_DetectionFrame)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(DetectionFrameWorld::Frames)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
