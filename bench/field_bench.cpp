// The plant index against a packed boost R-tree on the same points: bulk build, and reel-sized box
// queries (8 x 3 units at random yaws, enclosed and enlarged by the index's radius margin exactly as
// detection asks). Every figure comes for four shapes of field, one plant per square unit on a
// jittered grid, inserted in shuffled order:
//   crop     a square field, side sqrt(N); queries anywhere on it
//   outlier  the same field and one plant sixteen field sides away on both axes
//   patches  24 square patches of crop scattered over a square eight field sides wide
//   strip    a field 256 times as long as it is wide
// Queries on the skewed fields are centred near random plants, so they land on crop.
//
// BM_DetectionFrame: one frame of the detector group plus the collected-plants step (and the
// playback that destroys what was collected) on an entity world with that many plants and 16
// harvesters, each with a reel and an inclinator, driving over fresh crop. Its goal is a ratio
// between the two sizes: the frame should cost what its hits cost, whatever the field's size.
//
// The ratios of the index to the R-tree are printed at the end of a console run.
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

#include "RatioReporter.h"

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
#include <string>
#include <utility>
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

enum class Shape { Crop, Outlier, Patches, Strip };
constexpr Shape AllShapes[] = {Shape::Crop, Shape::Outlier, Shape::Patches, Shape::Strip};
constexpr int Sizes[] = {100000, 1000000};

const char* NameOf(Shape shape) {
    switch (shape) {
    case Shape::Crop:
        return "crop";
    case Shape::Outlier:
        return "outlier";
    case Shape::Patches:
        return "patches";
    case Shape::Strip:
        return "strip";
    }
    return "?";
}

struct PlantField {
    std::vector<Element> Elements;
    std::vector<RValue> Values;
    std::vector<Field::AABB2D> ReelBoxes; // enclosing boxes of the reels, before the radius margin
};

const PlantField& FieldOf(int count, Shape shape = Shape::Crop) {
    static std::map<std::pair<int, Shape>, PlantField> fields;
    auto it = fields.find({count, shape});
    if (it != fields.end()) return it->second;
    PlantField& f = fields[{count, shape}];
    std::mt19937 rng(20240601u + static_cast<unsigned>(count) + 7919u * static_cast<unsigned>(shape));
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f), radius(0.25f, 0.35f), unit(0.0f, 1.0f);
    // Plants [first, first + n) on a jittered grid of the given columns with its corner at origin.
    auto plant = [&](int first, int n, int columns, glm::vec2 origin) {
        for (int i = 0; i < n; ++i) {
            const glm::vec2 p{static_cast<float>(i % columns) + 0.5f + jitter(rng),
                              static_cast<float>(i / columns) + 0.5f + jitter(rng)};
            f.Elements.push_back(Element{origin + p, radius(rng), PlantId{first + i + 1, 1}});
        }
    };
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const float side = static_cast<float>(columns);
    switch (shape) {
    case Shape::Crop:
        plant(0, count, columns, {0.0f, 0.0f});
        break;
    case Shape::Outlier:
        plant(0, count - 1, columns, {0.0f, 0.0f});
        f.Elements.push_back(Element{{16.0f * side, 16.0f * side}, 0.3f, PlantId{count, 1}});
        break;
    case Shape::Patches: {
        constexpr int Patches = 24;
        for (int p = 0, first = 0; p < Patches; ++p) {
            const int n = count / Patches + (p < count % Patches ? 1 : 0);
            const int patchColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
            plant(first, n, patchColumns, {unit(rng) * 7.0f * side, unit(rng) * 7.0f * side});
            first += n;
        }
        break;
    }
    case Shape::Strip:
        plant(0, count, static_cast<int>(std::ceil(std::sqrt(256.0 * static_cast<double>(count)))),
              {0.0f, 0.0f});
        break;
    }
    std::shuffle(f.Elements.begin(), f.Elements.end(), rng);
    for (const Element& e : f.Elements)
        f.Values.push_back({RPoint(e.Pos.x, e.Pos.y), RPayload{e.Radius, e.Value}});
    std::uniform_int_distribution<std::size_t> pick(0, f.Elements.size() - 1);
    for (int q = 0; q < QueryCount; ++q) {
        const glm::vec2 at = shape == Shape::Crop ? glm::vec2{unit(rng) * side, unit(rng) * side}
                                                  : f.Elements[pick(rng)].Pos +
                                                        4.0f * glm::vec2{unit(rng) - 0.5f, unit(rng) - 0.5f};
        const Field::OBB2DData reel(at, {4.0f, 1.5f}, unit(rng) * 360.0f);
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

void BM_LookupBuild(benchmark::State& state, int count, Shape shape) {
    const PlantField& f = FieldOf(count, shape);
    Tree tree(6, 16, 6144);
    for (auto _ : state) {
        tree.ClearAndBulkInsert(f.Elements);
        benchmark::DoNotOptimize(tree.Count());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_RtreeBuild(benchmark::State& state, int count, Shape shape) {
    const PlantField& f = FieldOf(count, shape);
    for (auto _ : state) {
        auto* tree = new RTree(f.Values.begin(), f.Values.end()); // packing construction
        benchmark::DoNotOptimize(tree->size());
        state.PauseTiming();
        delete tree;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_LookupQuery(benchmark::State& state, int count, Shape shape) {
    const PlantField& f = FieldOf(count, shape);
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

void BM_RtreeQuery(benchmark::State& state, int count, Shape shape) {
    const PlantField& f = FieldOf(count, shape);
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

BENCHMARK(BM_BruteForceQuery)->Arg(100000)->Unit(benchmark::kMicrosecond);
// A fixed number of frames, so both sizes drive over as much fresh crop as they collect.
BENCHMARK(BM_DetectionFrame)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(DetectionFrameWorld::Frames)
    ->Unit(benchmark::kMicrosecond);

// BM_<What>/<shape>/<size> for the index and its peer; the goals: queries no slower than the
// R-tree's, builds in at most half its time, on every shape.
std::vector<BenchSupport::RatioPair> RegisterLookupBenchmarks() {
    using Fn = void (*)(benchmark::State&, int, Shape);
    const std::pair<const char*, Fn> builds[] = {{"BM_LookupBuild", BM_LookupBuild},
                                                 {"BM_RtreeBuild", BM_RtreeBuild}};
    const std::pair<const char*, Fn> queries[] = {{"BM_LookupQuery", BM_LookupQuery},
                                                  {"BM_RtreeQuery", BM_RtreeQuery}};
    std::vector<BenchSupport::RatioPair> pairs;
    for (const Shape shape : AllShapes)
        for (const int count : Sizes) {
            const std::string suffix = std::string("/") + NameOf(shape) + "/" + std::to_string(count);
            for (const auto& [name, fn] : builds)
                benchmark::RegisterBenchmark((name + suffix).c_str(), fn, count, shape)
                    ->Unit(benchmark::kMillisecond);
            for (const auto& [name, fn] : queries)
                benchmark::RegisterBenchmark((name + suffix).c_str(), fn, count, shape)
                    ->Unit(benchmark::kNanosecond);
            pairs.push_back({"BM_LookupBuild" + suffix, "BM_RtreeBuild" + suffix, 0.5});
            pairs.push_back({"BM_LookupQuery" + suffix, "BM_RtreeQuery" + suffix, 1.0});
        }
    return pairs;
}

} // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunWithRatios(argc, argv, RegisterLookupBenchmarks());
}
