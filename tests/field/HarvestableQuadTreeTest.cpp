// The harvestable quadtree: creation rules, bounds and radius bookkeeping, the radius margin of
// queries, and exact agreement with a brute-force scan over many shapes of content.
#include "field/HarvestableQuadTree.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// The payload of the test elements. Index identifies an element when results are compared; Make
// sets Version to 1 throughout and no comparison reads it.
struct Id {
    std::int32_t Index = 0;
    std::int32_t Version = 0;
};
using Tree = Field::HarvestableQuadTree<Id>;
using Element = Tree::Element;
using Field::AABB2D;

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float QuietNaN = std::numeric_limits<float>::quiet_NaN();

Element Make(float x, float y, float radius, int index) {
    return Element{{x, y}, radius, Id{index, 1}};
}

// Sorting makes comparisons independent of the order in which the tree visits its cells.
// Duplicates stay in the list, so an element returned twice still fails a test.
std::vector<int> Indices(const std::vector<Element>& elements) {
    std::vector<int> out;
    for (const Element& e : elements)
        out.push_back(e.Value.Index);
    std::sort(out.begin(), out.end());
    return out;
}

// The set a query must return, straight from its definition.
std::vector<int> BruteForce(const std::vector<Element>& all, float maxRadius, const AABB2D& box) {
    // The margin comes from the largest radius of the whole content, not from the element being
    // tested: with 0.3 as the largest, the box grows by 0.21 on each side, for smaller plants too.
    const float grow = 0.7f * maxRadius;
    const AABB2D enlarged{box.Center, box.Extents + glm::vec2{grow, grow}};
    std::vector<int> out;
    for (const Element& e : all)
        if (enlarged.Contains(e.Pos)) out.push_back(e.Value.Index);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(HarvestableQuadTreeTest, CreationRejectsBadParameters) {
    // The first argument may run from 0 to 8, the second starts at 1 and the third at 0. These
    // four calls step just outside those limits.
    EXPECT_THROW(Tree(9, 16, 10), std::invalid_argument);
    EXPECT_THROW(Tree(-1, 16, 10), std::invalid_argument);
    EXPECT_THROW(Tree(6, 0, 10), std::invalid_argument);
    EXPECT_THROW(Tree(6, 16, -1), std::invalid_argument);
    EXPECT_NO_THROW(Tree(8, 1, 0));
    const Tree notCreated;
    EXPECT_FALSE(notCreated.IsCreated());
    // The vector starts with an element in it, so a query on a tree that was never created has to
    // clear the results, not merely add nothing.
    std::vector<Element> results{Make(0, 0, 0, 1)};
    notCreated.RangeQuery(AABB2D{{0, 0}, {10, 10}}, results);
    EXPECT_TRUE(results.empty());
}

TEST(HarvestableQuadTreeTest, BoundsAreSquareWithAMarginAndNaNRadiiAreIgnored) {
    Tree tree(6, 16, 16);
    const std::vector<Element> elements{Make(0, 0, 0.5f, 1), Make(10, 2, QuietNaN, 2), Make(4, -1, 1.0f, 3)};
    tree.ClearAndBulkInsert(elements);
    EXPECT_EQ(tree.Count(), 3);
    EXPECT_EQ(tree.MaxRadius(), 1.0f);
    // Circles span x -0.5..5 and y -2..0.5: the NaN radius makes both corner points of its element
    // NaN, so that element grows nothing. Half extents 2.75 and 1.25 become 2.75 + 1 on both axes.
    EXPECT_EQ(tree.Bounds().Center, glm::vec2(2.25f, -0.75f));
    EXPECT_EQ(tree.Bounds().Extents, glm::vec2(3.75f, 3.75f));
    // The element still is in the tree.
    std::vector<Element> found;
    // The bounds end at x = 6, so this element at x = 10 lies outside them. A query must not
    // dismiss a box just because it misses the bounds.
    tree.RangeQuery(AABB2D{{10, 2}, {0, 0}}, found);
    EXPECT_EQ(Indices(found), std::vector<int>{2});

    tree.ClearAndBulkInsert({});
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_EQ(tree.MaxRadius(), 0.0f);
    EXPECT_EQ(tree.Bounds(), AABB2D{});
    std::vector<Element> results;
    tree.RangeQuery(AABB2D{{0, 0}, {100, 100}}, results);
    EXPECT_TRUE(results.empty());
}

TEST(HarvestableQuadTreeTest, QueryMarginIsSevenTenthsOfTheLargestRadius) {
    // Plants of radius 0.3 to the right of a box whose right edge is x = 1: the margin is 0.21.
    Tree tree(6, 16, 16);
    // With the margin of 0.21 the grown box ends at 1.21 on each side: 1.2 is inside to the right
    // and above, 1.25 is outside to the right and below, and (0.5, 0.5) needs no margin.
    std::vector<Element> elements{Make(1.2f, 0.0f, 0.3f, 1), Make(1.25f, 0.0f, 0.3f, 2),
                                  Make(0.0f, 1.2f, 0.3f, 3), Make(0.0f, -1.25f, 0.3f, 4),
                                  Make(0.5f, 0.5f, 0.3f, 5)};
    for (int i = 0; i < 40; ++i)
        elements.push_back(Make(50.0f + i, 50.0f, 0.3f, 100 + i)); // force a real tree
    tree.ClearAndBulkInsert(elements);
    std::vector<Element> results;
    tree.RangeQuery(AABB2D{{0, 0}, {1, 1}}, results);
    EXPECT_EQ(Indices(results), (std::vector<int>{1, 3, 5}));
    // The vector still holds the three elements found before, so an empty answer also shows that a
    // query with no hits clears it.
    tree.RangeQuery(AABB2D{{-500, -500}, {10, 10}}, results);
    EXPECT_TRUE(results.empty());
}

TEST(HarvestableQuadTreeTest, RebuildReplacesTheContent) {
    // The third argument is far below the hundred elements inserted next: it does not limit how
    // many the tree can hold.
    Tree tree(6, 16, 4);
    std::vector<Element> first, second;
    for (int i = 0; i < 100; ++i)
        first.push_back(Make(float(i), 0.0f, 0.1f, i));
    for (int i = 0; i < 10; ++i)
        second.push_back(Make(float(i), 5.0f, 2.0f, 1000 + i));
    tree.ClearAndBulkInsert(first);
    tree.ClearAndBulkInsert(second);
    EXPECT_EQ(tree.Count(), 10);
    EXPECT_EQ(tree.MaxRadius(), 2.0f);
    std::vector<Element> results;
    // The box spans y from -8 to 12 and so covers the rows of both sets, at y = 0 and y = 5.
    // Anything left over from the first set would raise the count above 10.
    tree.RangeQuery(AABB2D{{50, 2}, {100, 10}}, results);
    EXPECT_EQ(results.size(), 10u);
    EXPECT_EQ(results.front().Value.Index / 1000, 1);
}

struct Dataset {
    const char* name;
    std::vector<Element> elements;
};

std::vector<Dataset> MakeDatasets() {
    // A local generator with a fixed seed gives each call the same datasets. They draw from it in
    // turn, so adding or resizing one in the middle changes the random content of those after it.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Dataset> sets;
    auto add = [&](const char* name, int count, auto position, auto radius) {
        Dataset d{name, {}};
        for (int i = 0; i < count; ++i) {
            const glm::vec2 p = position(i);
            d.elements.push_back(Make(p.x, p.y, radius(i), i));
        }
        sets.push_back(std::move(d));
    };
    auto plantRadius = [&](int) { return 0.25f + 0.1f * unit(rng); };
    add(
        "single", 1,
        [](int) {
            return glm::vec2{3, 4};
        },
        plantRadius);
    add(
        "crop 20k", 20000,
        [&](int i) {
            return glm::vec2{float(i % 141) + 0.3f * unit(rng), float(i / 141) + 0.3f * unit(rng)};
        },
        plantRadius);
    // Whole coordinates and zero radii leave the margin at 0, so elements can lie exactly on a
    // query's edge and show whether the tree treats borders as Contains does.
    add(
        "integer grid", 4096,
        [](int i) {
            return glm::vec2{float(i % 64), float(i / 64)};
        },
        [](int) { return 0.0f; });
    add(
        "clusters", 5000,
        [&](int i) {
            // The centres are at x = 0, 400 and 800. The third cluster is only 0.001 wide, and
            // near 800 floats are about 0.00006 apart, so many of its elements share a position
            // and cannot be split apart.
            const float cx = (i % 3) * 400.0f, s = (i % 3 == 2) ? 0.001f : 2.0f;
            return glm::vec2{cx + s * unit(rng), cx * 0.5f + s * unit(rng)};
        },
        plantRadius);
    add(
        "one far outlier", 3000,
        [&](int i) {
            // The outlier stretches the square bounds to about ten million units. Halving that
            // side eight times still gives cells some 39,000 wide, far larger than the 20 units
            // that hold the other 2,999 elements.
            return i == 0 ? glm::vec2{1e7f, -1e7f} : glm::vec2{unit(rng) * 20, unit(rng) * 20};
        },
        plantRadius);
    add(
        "long strip", 6000,
        [&](int i) {
            return glm::vec2{float(i % 3000) + 0.3f * unit(rng), float(i / 3000) + 0.3f * unit(rng)};
        },
        plantRadius);
    // Clusters inside clusters, each a thousand times smaller: grids nest many times over.
    add(
        "nested clusters", 3000,
        [&](int i) {
            // The scale runs from 1 down to 1e-12. Floats near 5 are about 5e-7 apart, so the two
            // smallest scales vanish in the addition and those elements land exactly on (5, -3).
            const float scale = std::pow(1e-3f, float(i % 5));
            return glm::vec2{5.0f + scale * unit(rng), -3.0f + scale * unit(rng)};
        },
        plantRadius);
    add(
        "same point", 200,
        [](int) {
            return glm::vec2{-7, 7};
        },
        plantRadius);
    add(
        "non-finite", 1000,
        [&](int i) {
            // Index 0 passes all three tests and takes the first, NaN. It also has a NaN radius,
            // so one element combines both cases.
            if (i % 97 == 0) return glm::vec2{QuietNaN, 1.0f};
            if (i % 89 == 0) return glm::vec2{Inf, 2.0f};
            if (i % 83 == 0) return glm::vec2{3.0f, -Inf};
            return glm::vec2{unit(rng) * 30, unit(rng) * 30};
        },
        [&](int i) { return i % 7 == 0 ? QuietNaN : 0.5f * unit(rng); });
    add(
        "huge coordinates", 500,
        [&](int) {
            // Coordinates reach 3e38 either way, close to the float limit of about 3.4e38. The
            // distance between two opposite ones can overflow to infinity, which arithmetic on the
            // bounds has to survive.
            return glm::vec2{(unit(rng) - 0.5f) * 6.0f * 1e38f, (unit(rng) - 0.5f) * 6.0f * 1e38f};
        },
        plantRadius);
    return sets;
}

std::vector<AABB2D> MakeQueries(const std::vector<Element>& elements, std::mt19937& rng) {
    std::vector<AABB2D> boxes;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Needs at least one element: with none, size() - 1 would wrap around to a huge index.
    std::uniform_int_distribution<std::size_t> pick(0, elements.size() - 1);
    for (int i = 0; i < 300; ++i) {
        const glm::vec2 at = elements[pick(rng)].Pos;
        const glm::vec2 half{unit(rng) * 6, unit(rng) * 6};
        boxes.push_back(AABB2D{at + glm::vec2{unit(rng) - 0.5f, unit(rng) - 0.5f} * 4.0f, half});
        // Edges exactly on element coordinates (exact when radii are zero and coordinates integral).
        boxes.push_back(AABB2D{glm::floor(at) + glm::vec2{0.5f, 0.0f}, {1.5f, 2.0f}});
        // Wide enough to hold whole cells, nested grids among them, with a border all round.
        if (i % 6 == 0) boxes.push_back(AABB2D{at, half * 8.0f});
    }
    boxes.push_back(AABB2D{{0, 0}, {Inf, Inf}});
    boxes.push_back(AABB2D{{0, 0}, {1e30f, 1e30f}});
    boxes.push_back(AABB2D{{QuietNaN, 0}, {5, 5}});
    // The largest radius in the datasets is at most 0.5, which gives a margin of 0.35, so these
    // extents stay negative even after the box has grown.
    boxes.push_back(AABB2D{{0, 0}, {-5, -5}});
    // A box without any extent: what it finds beyond its own centre comes from the margin alone.
    boxes.push_back(AABB2D{elements[0].Pos, {0, 0}});
    return boxes;
}

TEST(HarvestableQuadTreeTest, QueriesReturnExactlyTheBruteForceSet) {
    std::mt19937 rng(99);
    std::vector<Element> results;
    std::vector<int> visited;
    for (const Dataset& d : MakeDatasets()) {
        float maxRadius = 0.0f;
        for (const Element& e : d.elements)
            if (e.Radius > maxRadius) maxRadius = e.Radius;
        const std::vector<AABB2D> queries = MakeQueries(d.elements, rng);
        // The pairs cover a tree with no depth to split into, the deepest one accepted with
        // single-element leaves, and two in between. The answer must not depend on them.
        for (const auto& [depth, leaf] :
             {std::pair{6, 16}, std::pair{0, 16}, std::pair{8, 1}, std::pair{3, 4}}) {
            Tree tree(depth, leaf, 64);
            tree.ClearAndBulkInsert(d.elements);
            ASSERT_EQ(tree.Count(), static_cast<int>(d.elements.size()));
            ASSERT_EQ(tree.MaxRadius(), maxRadius) << d.name;
            for (const AABB2D& q : queries) {
                tree.RangeQuery(q, results);
                ASSERT_EQ(Indices(results), BruteForce(d.elements, maxRadius, q))
                    << d.name << " depth " << depth << " leaf " << leaf << " box " << q.Center.x << ","
                    << q.Center.y << " +- " << q.Extents.x << "," << q.Extents.y;
                // The visiting form walks the same elements in the same order.
                visited.clear();
                // Against the brute-force set the order is free, but the two query forms are
                // compared unsorted, position by position.
                tree.ForEachInRange(q, [&visited](const Element& e) { visited.push_back(e.Value.Index); });
                ASSERT_EQ(visited.size(), results.size()) << d.name;
                for (std::size_t i = 0; i < visited.size(); ++i)
                    ASSERT_EQ(visited[i], results[i].Value.Index) << d.name;
            }
        }
    }
}

// Dropping elements leaves every query the brute-force set of the rest, in the order it had among
// the full results, with the margin of the full tree; dropping all leaves nothing to find.
TEST(HarvestableQuadTreeTest, RemovedElementsLeaveTheRestInTheirOrder) {
    std::mt19937 rng(7);
    std::vector<Element> before, after;
    for (const Dataset& d : MakeDatasets()) {
        float maxRadius = 0.0f;
        for (const Element& e : d.elements)
            if (e.Radius > maxRadius) maxRadius = e.Radius;
        const std::vector<AABB2D> queries = MakeQueries(d.elements, rng);
        std::vector<Element> rest;
        // Multiples of three go. The "single" dataset holds only index 0, so there this first
        // removal already empties the tree, while its largest radius must remain.
        for (const Element& e : d.elements)
            if (e.Value.Index % 3 != 0) rest.push_back(e);
        for (const auto& [depth, leaf] : {std::pair{6, 16}, std::pair{8, 1}, std::pair{0, 16}}) {
            // The full tree never loses an element. Its answers, filtered by the same rule, give
            // the order that the survivors must keep.
            Tree full(depth, leaf, 64), tree(depth, leaf, 64);
            full.ClearAndBulkInsert(d.elements);
            tree.ClearAndBulkInsert(d.elements);
            const auto removed = tree.RemoveWhere([](const Element& e) { return e.Value.Index % 3 == 0; });
            ASSERT_EQ(removed, d.elements.size() - rest.size()) << d.name;
            ASSERT_EQ(tree.Count(), static_cast<int>(rest.size()));
            ASSERT_EQ(tree.MaxRadius(), maxRadius);
            for (const AABB2D& q : queries) {
                full.RangeQuery(q, before);
                tree.RangeQuery(q, after);
                ASSERT_EQ(Indices(after), BruteForce(rest, maxRadius, q)) << d.name << " depth " << depth;
                std::erase_if(before, [](const Element& e) { return e.Value.Index % 3 == 0; });
                ASSERT_EQ(after.size(), before.size());
                for (std::size_t i = 0; i < after.size(); ++i)
                    ASSERT_EQ(after[i].Value.Index, before[i].Value.Index) << d.name;
            }
            tree.RemoveWhere([](const Element&) { return true; });
            EXPECT_EQ(tree.Count(), 0);
            tree.RangeQuery(AABB2D{{0, 0}, {Inf, Inf}}, after);
            EXPECT_TRUE(after.empty()) << d.name;
        }
    }
}

TEST(HarvestableQuadTreeTest, WarmRebuildsAndQueriesAllocateNothing) {
    // The sheaf index is rebuilt every frame: once warm, neither rebuilding nor querying may allocate.
    Tree tree(6, 16, 6144);
    std::vector<Element> elements;
    for (int i = 0; i < 10000; ++i)
        elements.push_back(Make(float(i % 100), float(i / 100), 0.3f, i));
    // Going from 10,000 elements to 300 and back shows that a smaller rebuild keeps the storage;
    // had it been released, the larger rebuild would have to allocate again.
    const std::span<const Element> fewer(elements.data(), 300);
    tree.ClearAndBulkInsert(elements);
    std::vector<Element> results;
    // Room for all elements is reserved before counting starts, so growth of the caller's own
    // vector is not charged to the tree.
    results.reserve(elements.size());
    const TestSupport::AllocationScope scope;
    tree.ClearAndBulkInsert(fewer);
    tree.ClearAndBulkInsert(elements);
    for (int i = 0; i < 100; ++i)
        tree.RangeQuery(AABB2D{{float(i), 50}, {4, 1.5f}}, results);
    tree.RangeQuery(AABB2D{{50, 50}, {500, 500}}, results); // the descent path
    tree.RemoveWhere([](const Element& e) { return e.Value.Index % 2 == 0; });
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(results.size(), elements.size());
    EXPECT_EQ(tree.Count(), 5000);
}

} // namespace
