#pragma once
// A point quadtree whose elements also carry a radius: the spatial index over plants and sheaves.
//
// Sections: element and node records; the tree (create, clear and bulk insert, range query).
//
// Layout. The tree subdivides a square box around the element positions. A bulk insert sorts the
// elements once by a counting sort on a key made of the cell at the maximum depth (Morton order,
// so every node of any depth is one contiguous range) followed by a horizontal band inside that
// cell. Each non-empty (cell, band) bucket becomes a run sorted by x. A node becomes a leaf when it
// holds at most the maximum elements per leaf or reaches the maximum depth; a leaf is a list of runs.
// Nodes and runs keep the exact bounding box of their element positions, so a query copies every
// node or run that lies inside the query box without testing its elements, skips every one that lies
// outside, and inside a partly covered run finds its x range by binary search and tests only y.
// Elements with a non-finite position sit apart and are tested one by one.
#include "field/AABB2D.h"

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Field {

// One indexed thing: its ground-plane position, its radius and what it stands for.
template <class T>
struct QuadElement {
    glm::vec2 Pos{0.0f};
    float Radius = 0.0f;
    T Value{};
};

template <class T>
class HarvestableQuadTree {
public:
    using Element = QuadElement<T>;

    // The query box grows by this share of the largest element radius on every side.
    static constexpr float QueryMaxRadiusBoost = 0.7f;
    // Deeper trees would need keys wider than the counting sort handles well.
    static constexpr int MaxSupportedDepth = 8;

    // A tree that is not created: it holds nothing and answers nothing.
    HarvestableQuadTree() = default;
    // An empty tree; throws std::invalid_argument for a depth outside 0..8, a leaf size below 1
    // or a negative capacity.
    HarvestableQuadTree(int maxDepth, int maxElementsPerLeaf, int initialCapacity);

    bool IsCreated() const { return _created; }
    // Square box around every element's circle plus a margin of 1; zero when empty.
    AABB2D Bounds() const { return _bounds; }
    // Largest element radius (NaN radii ignored), zero when empty.
    float MaxRadius() const { return _maxRadius; }
    std::int32_t Count() const { return _count; }
    int MaxDepth() const { return _maxDepth; }
    int MaxElementsPerLeaf() const { return _maxElementsPerLeaf; }

    // Replaces the whole content by the given elements.
    void ClearAndBulkInsert(std::span<const Element> elements);

    // Clears results, then appends every element whose position lies in the box grown by
    // QueryMaxRadiusBoost x MaxRadius on both half extents, edges included; order unspecified.
    // Read-only: any number of threads may query at once while nobody inserts.
    void RangeQuery(const AABB2D& box, std::vector<Element>& results) const;

    // The box a query really tests: half extents grown by the radius margin.
    AABB2D EnlargedQueryBox(const AABB2D& box) const {
        const float boost = QueryMaxRadiusBoost * _maxRadius;
        return AABB2D{box.Center, box.Extents + glm::vec2{boost, boost}};
    }

    // Frees all storage; the tree is no longer created.
    void Dispose();

private:
    // 24 bytes
    struct Run {
        glm::vec2 Min, Max;       // exact box of the positions in the run
        std::uint32_t Begin, End; // element range, sorted by x
    };
    // 36 bytes
    struct Node {
        glm::vec2 Min, Max;             // exact box of the positions below the node
        std::uint32_t Begin, End;       // element range below the node
        std::uint32_t RunBegin, RunEnd; // leaves only
        std::uint32_t FirstChild;       // children are contiguous; ChildCount 0 marks a leaf
        std::uint32_t ChildCount;
    };

    template <class V>
    void GrowStorage(std::vector<V>& v, std::size_t count) {
        if (count > v.capacity()) v.reserve(std::max<std::size_t>(2 * v.capacity(), count));
    }
    void BuildNode(std::uint32_t slot, int depth, std::uint32_t prefix);
    static std::uint32_t Morton(std::uint32_t x, std::uint32_t y);
    static std::uint32_t Cell(float t, std::uint32_t cellCount) {
        // NaN and negatives go to cell 0; the comparisons keep the float-to-int cast defined.
        if (!(t >= 0.0f)) return 0;
        if (t >= static_cast<float>(cellCount)) return cellCount - 1;
        return std::min(static_cast<std::uint32_t>(t), cellCount - 1);
    }
    void AppendRange(std::vector<Element>& results, std::uint32_t begin, std::uint32_t end) const {
        results.insert(results.end(), _elements.begin() + begin, _elements.begin() + end);
    }

    bool _created = false;
    int _maxDepth = 0;
    int _maxElementsPerLeaf = 1;
    AABB2D _bounds;
    float _maxRadius = 0.0f;
    std::int32_t _count = 0;
    int _bandBits = 0;

    std::vector<Element> _elements; // finite positions, in key order
    std::vector<float> _xs, _ys;    // their coordinates, for the searches
    std::vector<Run> _runs;
    std::vector<Node> _nodes;       // [0] is the root when any finite element exists
    std::vector<Element> _outliers; // non-finite positions

    // Build scratch, kept between rebuilds.
    std::vector<std::uint32_t> _keys;
    std::vector<std::uint32_t> _offsets;
    std::vector<std::uint32_t> _runKeys;
};

// ---------------------------------------------------------------------------------------------

template <class T>
HarvestableQuadTree<T>::HarvestableQuadTree(int maxDepth, int maxElementsPerLeaf, int initialCapacity) {
    if (maxDepth < 0 || maxDepth > MaxSupportedDepth)
        throw std::invalid_argument("HarvestableQuadTree: maximum depth " + std::to_string(maxDepth) +
                                    " is outside 0.." + std::to_string(MaxSupportedDepth));
    if (maxElementsPerLeaf < 1)
        throw std::invalid_argument("HarvestableQuadTree: maximum elements per leaf " +
                                    std::to_string(maxElementsPerLeaf) + " must be at least 1");
    if (initialCapacity < 0)
        throw std::invalid_argument("HarvestableQuadTree: initial capacity " + std::to_string(initialCapacity) +
                                    " must not be negative");
    _created = true;
    _maxDepth = maxDepth;
    _maxElementsPerLeaf = maxElementsPerLeaf;
    const auto capacity = static_cast<std::size_t>(initialCapacity);
    _elements.reserve(capacity);
    _xs.reserve(capacity);
    _ys.reserve(capacity);
    _keys.reserve(capacity);
}

template <class T>
void HarvestableQuadTree<T>::Dispose() {
    *this = HarvestableQuadTree{};
}

template <class T>
std::uint32_t HarvestableQuadTree<T>::Morton(std::uint32_t x, std::uint32_t y) {
    auto spread = [](std::uint32_t v) {
        v &= 0xFFu;
        v = (v | (v << 4)) & 0x0F0Fu;
        v = (v | (v << 2)) & 0x3333u;
        v = (v | (v << 1)) & 0x5555u;
        return v;
    };
    return spread(x) | (spread(y) << 1);
}

template <class T>
void HarvestableQuadTree<T>::ClearAndBulkInsert(std::span<const Element> elements) {
    if (!_created) throw std::logic_error("HarvestableQuadTree: bulk insert into a tree that is not created");
    _elements.clear();
    _xs.clear();
    _ys.clear();
    _runs.clear();
    _nodes.clear();
    _outliers.clear();
    _bounds = AABB2D{};
    _maxRadius = 0.0f;
    _count = static_cast<std::int32_t>(elements.size());
    const std::size_t n = elements.size();
    if (n == 0) return;

    // Bounds as promised: every element's circle, then square with a margin of 1. The cells use a
    // box around the finite positions alone, which stays finite whatever the radii are.
    glm::vec2 lo = elements[0].Pos, hi = elements[0].Pos;
    const float inf = std::numeric_limits<float>::infinity();
    glm::vec2 plo{inf, inf}, phi{-inf, -inf};
    std::size_t finite = 0;
    for (const Element& e : elements) {
        const float r = e.Radius;
        if (r > _maxRadius) _maxRadius = r;
        const glm::vec2 a = e.Pos - glm::vec2{r, r};
        const glm::vec2 b = e.Pos + glm::vec2{r, r};
        // Each point may grow either side: a negative radius swaps the roles of a and b.
        for (const glm::vec2& p : {a, b}) {
            if (p.x < lo.x) lo.x = p.x;
            if (p.y < lo.y) lo.y = p.y;
            if (p.x > hi.x) hi.x = p.x;
            if (p.y > hi.y) hi.y = p.y;
        }
        if (std::isfinite(e.Pos.x) && std::isfinite(e.Pos.y)) {
            ++finite;
            plo = glm::min(plo, e.Pos);
            phi = glm::max(phi, e.Pos);
        }
    }
    _bounds.SetMinMax(lo, hi);
    const float half = std::max(_bounds.Extents.x, _bounds.Extents.y) + 1.0f;
    _bounds.Extents = glm::vec2{half, half};

    GrowStorage(_elements, finite);
    GrowStorage(_xs, finite);
    GrowStorage(_ys, finite);
    GrowStorage(_keys, n);
    if (finite == 0) {
        _outliers.assign(elements.begin(), elements.end());
        return;
    }

    // Keys: Morton cell at the maximum depth, then the band inside the cell. Bands are chosen so a
    // run holds about a leaf's worth of elements on an even field.
    const std::uint32_t cells = 1u << _maxDepth;
    const double perCell = static_cast<double>(finite) / (static_cast<double>(cells) * cells);
    const int bandCap = std::min(4, 16 - 2 * _maxDepth);
    _bandBits = 0;
    const double perRun = perCell / _maxElementsPerLeaf;
    if (perRun > 1.0) _bandBits = std::min(bandCap, static_cast<int>(std::ceil(std::log2(perRun))));
    const std::uint32_t bands = 1u << _bandBits;
    const float side = std::max({phi.x - plo.x, phi.y - plo.y, std::numeric_limits<float>::min()});
    const float scaleX = static_cast<float>(cells) / side;
    const float scaleY = static_cast<float>(cells * bands) / side;
    const std::uint32_t keyCount = cells * cells * bands;

    _offsets.assign(keyCount + 1, 0);
    _keys.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 p = elements[i].Pos;
        if (!(std::isfinite(p.x) && std::isfinite(p.y))) {
            _keys[i] = keyCount; // marks an outlier
            continue;
        }
        const std::uint32_t cx = Cell((p.x - plo.x) * scaleX, cells);
        const std::uint32_t fy = Cell((p.y - plo.y) * scaleY, cells * bands);
        const std::uint32_t key = (Morton(cx, fy >> _bandBits) << _bandBits) | (fy & (bands - 1));
        _keys[i] = key;
        ++_offsets[key + 1];
    }
    for (std::uint32_t k = 0; k < keyCount; ++k) _offsets[k + 1] += _offsets[k];

    // Scatter in input order (stable), keeping the outliers apart.
    _elements.resize(finite);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t key = _keys[i];
        if (key == keyCount) {
            _outliers.push_back(elements[i]);
            continue;
        }
        _elements[_offsets[key]++] = elements[i];
    }
    // _offsets[k] now holds the end of bucket k, which is the begin of bucket k + 1.

    // Runs: sort every bucket by x and take its exact box.
    _xs.resize(finite);
    _ys.resize(finite);
    _runKeys.clear();
    std::uint32_t begin = 0;
    for (std::uint32_t k = 0; k < keyCount; ++k) {
        const std::uint32_t end = _offsets[k];
        if (end == begin) continue;
        Element* first = _elements.data() + begin;
        Element* last = _elements.data() + end;
        auto byX = [](const Element& a, const Element& b) { return a.Pos.x < b.Pos.x; };
        if (end - begin <= 32) {
            for (Element* it = first + 1; it < last; ++it) {
                Element moving = *it;
                Element* hole = it;
                for (; hole > first && moving.Pos.x < (hole - 1)->Pos.x; --hole) *hole = *(hole - 1);
                *hole = moving;
            }
        } else {
            std::sort(first, last, byX);
        }
        Run run{first->Pos, first->Pos, begin, end};
        for (std::uint32_t i = begin; i < end; ++i) {
            const glm::vec2 p = _elements[i].Pos;
            _xs[i] = p.x;
            _ys[i] = p.y;
            run.Min = glm::min(run.Min, p);
            run.Max = glm::max(run.Max, p);
        }
        _runs.push_back(run);
        _runKeys.push_back(k);
        begin = end;
    }

    _nodes.resize(1);
    BuildNode(0, 0, 0);
}

template <class T>
void HarvestableQuadTree<T>::BuildNode(std::uint32_t slot, int depth, std::uint32_t prefix) {
    // The node covers the keys [prefix << shift, (prefix + 1) << shift) and holds at least one run.
    const int shift = 2 * (_maxDepth - depth) + _bandBits;
    const auto runAt = [this](std::uint32_t key) {
        return static_cast<std::uint32_t>(std::lower_bound(_runKeys.begin(), _runKeys.end(), key) - _runKeys.begin());
    };
    Node node{};
    node.RunBegin = runAt(prefix << shift);
    node.RunEnd = runAt((prefix + 1) << shift);
    node.Begin = _runs[node.RunBegin].Begin;
    node.End = _runs[node.RunEnd - 1].End;
    node.Min = _runs[node.RunBegin].Min;
    node.Max = _runs[node.RunBegin].Max;
    for (std::uint32_t r = node.RunBegin + 1; r < node.RunEnd; ++r) {
        node.Min = glm::min(node.Min, _runs[r].Min);
        node.Max = glm::max(node.Max, _runs[r].Max);
    }
    if (node.End - node.Begin <= static_cast<std::uint32_t>(_maxElementsPerLeaf) || depth == _maxDepth) {
        _nodes[slot] = node;
        return;
    }
    // Children that hold anything get slots side by side at the end, then are filled in turn.
    std::uint32_t childPrefixes[4];
    std::uint32_t childCount = 0;
    for (std::uint32_t q = 0; q < 4; ++q) {
        const std::uint32_t child = (prefix << 2) | q;
        if (runAt(child << (shift - 2)) < runAt((child + 1) << (shift - 2))) childPrefixes[childCount++] = child;
    }
    node.FirstChild = static_cast<std::uint32_t>(_nodes.size());
    node.ChildCount = childCount;
    _nodes[slot] = node;
    _nodes.resize(_nodes.size() + childCount);
    for (std::uint32_t c = 0; c < childCount; ++c) BuildNode(node.FirstChild + c, depth + 1, childPrefixes[c]);
}

template <class T>
void HarvestableQuadTree<T>::RangeQuery(const AABB2D& box, std::vector<Element>& results) const {
    results.clear();
    if (_count == 0) return;
    const AABB2D enlarged = EnlargedQueryBox(box);
    const glm::vec2 lo = enlarged.Min();
    const glm::vec2 hi = enlarged.Max();
    for (const Element& e : _outliers)
        if (enlarged.Contains(e.Pos)) results.push_back(e);
    // A NaN or inverted box contains nothing; the tests below assume an ordered box.
    if (!(lo.x <= hi.x && lo.y <= hi.y) || _nodes.empty()) return;

    std::uint32_t stack[4 * (MaxSupportedDepth + 1)];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = _nodes[stack[--top]];
        if (node.Max.x < lo.x || node.Min.x > hi.x || node.Max.y < lo.y || node.Min.y > hi.y) continue;
        if (lo.x <= node.Min.x && node.Max.x <= hi.x && lo.y <= node.Min.y && node.Max.y <= hi.y) {
            AppendRange(results, node.Begin, node.End);
            continue;
        }
        if (node.ChildCount > 0) {
            for (std::uint32_t c = 0; c < node.ChildCount; ++c) stack[top++] = node.FirstChild + c;
            continue;
        }
        for (std::uint32_t r = node.RunBegin; r < node.RunEnd; ++r) {
            const Run& run = _runs[r];
            if (run.Max.x < lo.x || run.Min.x > hi.x || run.Max.y < lo.y || run.Min.y > hi.y) continue;
            std::uint32_t first = run.Begin;
            std::uint32_t last = run.End;
            if (run.Min.x < lo.x)
                first = static_cast<std::uint32_t>(std::lower_bound(_xs.data() + first, _xs.data() + last, lo.x) -
                                                   _xs.data());
            if (run.Max.x > hi.x)
                last = static_cast<std::uint32_t>(std::upper_bound(_xs.data() + first, _xs.data() + last, hi.x) -
                                                  _xs.data());
            if (lo.y <= run.Min.y && run.Max.y <= hi.y) {
                AppendRange(results, first, last);
                continue;
            }
            for (std::uint32_t i = first; i < last; ++i) {
                const float y = _ys[i];
                if (y >= lo.y && y <= hi.y) results.push_back(_elements[i]);
            }
        }
    }
}

} // namespace Field
