// The plant index against a packed boost R-tree on the same points: bulk build, and reel-sized box
// queries (8 x 3 units at random positions and yaws, enclosed and enlarged by the index's radius
// margin exactly as detection asks). Fields are planted like a dense crop: one plant per square unit
// on a jittered grid, side sqrt(N), inserted in shuffled order.
//
// The whole detection frame (detector group plus collected-plant processing with 16 moving
// harvesters) is measured by BM_DetectionFrame next to these once the detection systems run on the
// entity world; it belongs in this program so its figures come from the same run.
#include "field/HarvestableQuadTree.h"
#include "field/OBB2DData.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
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
    for (const Element& e : f.Elements) f.Values.push_back({RPoint(e.Pos.x, e.Pos.y), RPayload{e.Radius, e.Value}});
    const float side = static_cast<float>(columns);
    for (int q = 0; q < QueryCount; ++q) {
        const Field::OBB2DData reel({unit(rng) * side, unit(rng) * side}, {4.0f, 1.5f}, unit(rng) * 360.0f);
        f.ReelBoxes.push_back(reel.ToEncapsulatedAABB());
    }
    return f;
}

// Runs one query per iteration over the field's boxes in turn; query(i) returns its hit count.
template <class Query>
void RunQueries(benchmark::State& state, Query query) {
    std::size_t found = 0, q = 0;
    for (auto _ : state) found += query(q++ & (QueryCount - 1));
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
    for (const Field::AABB2D& b : f.ReelBoxes) boxes.push_back(ToRBox(sized.EnlargedQueryBox(b)));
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

BENCHMARK(BM_LookupBuild)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtreeBuild)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupQuery)->Arg(100000)->Arg(1000000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_RtreeQuery)->Arg(100000)->Arg(1000000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_BruteForceQuery)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
