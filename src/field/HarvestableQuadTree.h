#pragma once
// A point quadtree whose elements also carry a radius: the spatial index over plants and sheaves.
//
// Sections: element and node records; the tree (create, clear and bulk insert, range query).
//
// Layout. The tree subdivides a square box around the element positions. A bulk insert sorts the
// elements once by a counting sort on a key made of the cell at the maximum depth (Morton order,
// so every node of any depth is one contiguous range) followed by a horizontal band inside that
// cell. Each non-empty (cell, band) bucket becomes a run sorted by x. A node becomes a leaf when it
// holds at most the maximum elements per leaf or reaches the maximum depth; a leaf is a list of runs,
// and a grid over the cells of the maximum depth names the leaf of each cell.
// Nodes and runs keep the exact bounding box of their element positions, so a query copies every
// node or run that lies inside the query box without testing its elements and skips every one that
// lies outside. A small query box walks the grid cells under it; a large one descends from the root.
// Inside a run that the box covers in y, binary search finds the x range to copy; a short run that
// the box cuts in y is tested element by element.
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
template <class T> struct QuadElement {
    glm::vec2 Pos{0.0f};
    float Radius = 0.0f;
    T Value{};
};

template <class T> class HarvestableQuadTree {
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
    // 44 bytes
    struct Node {
        glm::vec2 Min, Max;             // exact box of the positions below the node
        std::uint32_t Begin, End;       // element range below the node
        std::uint32_t RunBegin, RunEnd; // leaves only
        std::uint32_t FirstChild;       // children are contiguous; ChildCount 0 marks a leaf
        std::uint16_t ChildCount;
        std::uint16_t Depth;
        std::uint16_t CellX, CellY; // first cell at the maximum depth that the node covers
    };
    static_assert(sizeof(Run) == 24 && sizeof(Node) == 44);
    static constexpr std::uint32_t NoLeaf = 0xFFFFFFFFu;
    // A query touching more cells than this descends from the root instead of walking the grid.
    static constexpr std::uint32_t GridQueryCellLimit = 64;

    template <class V> void GrowStorage(std::vector<V>& v, std::size_t count) {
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
    // The cell at the maximum depth of a coordinate; elements and queries use the same float
    // steps, which are monotone, so an element inside a query box lies in the query's cell range.
    std::uint32_t CellXOf(float x) const { return Cell((x - _origin.x) * _scaleX, 1u << _maxDepth); }
    std::uint32_t FineYOf(float y) const {
        return Cell((y - _origin.y) * _scaleY, (1u << _maxDepth) << _bandBits);
    }
    void VisitLeaf(const Node& node, glm::vec2 lo, glm::vec2 hi, std::vector<Element>& results) const;
    void Descend(glm::vec2 lo, glm::vec2 hi, std::vector<Element>& results) const;

    bool _created = false;
    int _maxDepth = 0;
    int _maxElementsPerLeaf = 1;
    AABB2D _bounds;
    float _maxRadius = 0.0f;
    std::int32_t _count = 0;
    int _bandBits = 0;
    glm::vec2 _origin{0.0f}; // lower corner of the finite positions
    float _scaleX = 0.0f;    // cells per unit along x
    float _scaleY = 0.0f;    // bands per unit along y

    std::vector<Element> _elements; // finite positions, in key order
    std::vector<Run> _runs;
    std::vector<Node> _nodes;             // [0] is the root when any finite element exists
    std::vector<std::uint32_t> _leafGrid; // per cell at the maximum depth, row by row: its leaf
    std::vector<Element> _outliers;       // non-finite positions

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
        throw std::invalid_argument("HarvestableQuadTree: initial capacity " +
                                    std::to_string(initialCapacity) + " must not be negative");
    _created = true;
    _maxDepth = maxDepth;
    _maxElementsPerLeaf = maxElementsPerLeaf;
    const auto capacity = static_cast<std::size_t>(initialCapacity);
    _elements.reserve(capacity);
    _keys.reserve(capacity);
}

template <class T> void HarvestableQuadTree<T>::Dispose() {
    *this = HarvestableQuadTree{};
}

template <class T> std::uint32_t HarvestableQuadTree<T>::Morton(std::uint32_t x, std::uint32_t y) {
    auto spread = [](std::uint32_t v) {
        v &= 0xFFu;
        v = (v | (v << 4)) & 0x0F0Fu;
        v = (v | (v << 2)) & 0x3333u;
        v = (v | (v << 1)) & 0x5555u;
        return v;
    };
    return spread(x) | (spread(y) << 1);
}

template <class T> void HarvestableQuadTree<T>::ClearAndBulkInsert(std::span<const Element> elements) {
    if (!_created) throw std::logic_error("HarvestableQuadTree: bulk insert into a tree that is not created");
    _elements.clear();
    _runs.clear();
    _nodes.clear();
    _leafGrid.clear();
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
    _origin = plo;
    _scaleX = static_cast<float>(cells) / side;
    _scaleY = static_cast<float>(cells * bands) / side;
    const std::uint32_t keyCount = cells * cells * bands;

    _offsets.assign(keyCount + 1, 0);
    _keys.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 p = elements[i].Pos;
        if (!(std::isfinite(p.x) && std::isfinite(p.y))) {
            _keys[i] = keyCount; // marks an outlier
            continue;
        }
        const std::uint32_t cx = CellXOf(p.x);
        const std::uint32_t fy = FineYOf(p.y);
        const std::uint32_t key = (Morton(cx, fy >> _bandBits) << _bandBits) | (fy & (bands - 1));
        _keys[i] = key;
        ++_offsets[key + 1];
    }
    for (std::uint32_t k = 0; k < keyCount; ++k)
        _offsets[k + 1] += _offsets[k];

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
                for (; hole > first && moving.Pos.x < (hole - 1)->Pos.x; --hole)
                    *hole = *(hole - 1);
                *hole = moving;
            }
        } else {
            std::sort(first, last, byX);
        }
        Run run{first->Pos, first->Pos, begin, end};
        for (std::uint32_t i = begin; i < end; ++i) {
            const glm::vec2 p = _elements[i].Pos;
            run.Min = glm::min(run.Min, p);
            run.Max = glm::max(run.Max, p);
        }
        _runs.push_back(run);
        _runKeys.push_back(k);
        begin = end;
    }

    _leafGrid.assign(static_cast<std::size_t>(cells) * cells, NoLeaf);
    _nodes.resize(1);
    BuildNode(0, 0, 0);
}

template <class T>
void HarvestableQuadTree<T>::BuildNode(std::uint32_t slot, int depth, std::uint32_t prefix) {
    // The node covers the keys [prefix << shift, (prefix + 1) << shift) and holds at least one run.
    const int shift = 2 * (_maxDepth - depth) + _bandBits;
    const auto runAt = [this](std::uint32_t key) {
        return static_cast<std::uint32_t>(std::lower_bound(_runKeys.begin(), _runKeys.end(), key) -
                                          _runKeys.begin());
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
    // The prefix interleaves the node's cell coordinates at its own depth.
    std::uint32_t cx = 0, cy = 0;
    for (int bit = 0; bit < depth; ++bit) {
        cx |= ((prefix >> (2 * bit)) & 1u) << bit;
        cy |= ((prefix >> (2 * bit + 1)) & 1u) << bit;
    }
    const int below = _maxDepth - depth;
    node.Depth = static_cast<std::uint16_t>(depth);
    node.CellX = static_cast<std::uint16_t>(cx << below);
    node.CellY = static_cast<std::uint16_t>(cy << below);
    if (node.End - node.Begin <= static_cast<std::uint32_t>(_maxElementsPerLeaf) || depth == _maxDepth) {
        _nodes[slot] = node;
        const std::uint32_t cells = 1u << _maxDepth, span = 1u << below;
        for (std::uint32_t y = node.CellY; y < node.CellY + span; ++y)
            std::fill_n(_leafGrid.begin() + y * cells + node.CellX, span, slot);
        return;
    }
    // Children that hold anything get slots side by side at the end, then are filled in turn.
    std::uint32_t childPrefixes[4];
    std::uint32_t childCount = 0;
    for (std::uint32_t q = 0; q < 4; ++q) {
        const std::uint32_t child = (prefix << 2) | q;
        if (runAt(child << (shift - 2)) < runAt((child + 1) << (shift - 2)))
            childPrefixes[childCount++] = child;
    }
    node.FirstChild = static_cast<std::uint32_t>(_nodes.size());
    node.ChildCount = static_cast<std::uint16_t>(childCount);
    _nodes[slot] = node;
    _nodes.resize(_nodes.size() + childCount);
    for (std::uint32_t c = 0; c < childCount; ++c)
        BuildNode(node.FirstChild + c, depth + 1, childPrefixes[c]);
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

    const std::uint32_t cx0 = CellXOf(lo.x), cx1 = CellXOf(hi.x);
    const std::uint32_t cy0 = FineYOf(lo.y) >> _bandBits, cy1 = FineYOf(hi.y) >> _bandBits;
    if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > GridQueryCellLimit) {
        Descend(lo, hi, results);
        return;
    }
    // Small boxes go straight to the leaves under them. A leaf above the maximum depth covers a
    // block of cells and is visited from the first of its cells inside the range only.
    const std::uint32_t cells = 1u << _maxDepth;
    for (std::uint32_t cy = cy0; cy <= cy1; ++cy) {
        for (std::uint32_t cx = cx0; cx <= cx1; ++cx) {
            const std::uint32_t leaf = _leafGrid[cy * cells + cx];
            if (leaf == NoLeaf) continue;
            const Node& node = _nodes[leaf];
            if (node.Depth != _maxDepth && (cx != std::max<std::uint32_t>(node.CellX, cx0) ||
                                            cy != std::max<std::uint32_t>(node.CellY, cy0)))
                continue;
            VisitLeaf(node, lo, hi, results);
        }
    }
}

template <class T>
void HarvestableQuadTree<T>::Descend(glm::vec2 lo, glm::vec2 hi, std::vector<Element>& results) const {
    std::uint32_t stack[4 * (MaxSupportedDepth + 1)];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = _nodes[stack[--top]];
        if (node.ChildCount == 0) {
            VisitLeaf(node, lo, hi, results);
            continue;
        }
        if (node.Max.x < lo.x || node.Min.x > hi.x || node.Max.y < lo.y || node.Min.y > hi.y) continue;
        if (lo.x <= node.Min.x && node.Max.x <= hi.x && lo.y <= node.Min.y && node.Max.y <= hi.y) {
            AppendRange(results, node.Begin, node.End);
            continue;
        }
        for (std::uint32_t c = 0; c < node.ChildCount; ++c)
            stack[top++] = node.FirstChild + c;
    }
}

template <class T>
void HarvestableQuadTree<T>::VisitLeaf(const Node& node, glm::vec2 lo, glm::vec2 hi,
                                       std::vector<Element>& results) const {
    if (node.Max.x < lo.x || node.Min.x > hi.x || node.Max.y < lo.y || node.Min.y > hi.y) return;
    if (lo.x <= node.Min.x && node.Max.x <= hi.x && lo.y <= node.Min.y && node.Max.y <= hi.y) {
        AppendRange(results, node.Begin, node.End);
        return;
    }
    for (std::uint32_t r = node.RunBegin; r < node.RunEnd; ++r) {
        const Run& run = _runs[r];
        if (run.Max.x < lo.x || run.Min.x > hi.x || run.Max.y < lo.y || run.Min.y > hi.y) continue;
        const bool insideY = lo.y <= run.Min.y && run.Max.y <= hi.y;
        std::uint32_t first = run.Begin;
        std::uint32_t last = run.End;
        if (last - first <= 32 && !insideY) {
            // Short runs: one pass over both coordinates beats two searches.
            for (std::uint32_t i = first; i < last; ++i) {
                const glm::vec2 p = _elements[i].Pos;
                if ((p.x >= lo.x) & (p.x <= hi.x) & (p.y >= lo.y) & (p.y <= hi.y))
                    results.push_back(_elements[i]);
            }
            continue;
        }
        if (run.Min.x < lo.x)
            first = static_cast<std::uint32_t>(
                std::lower_bound(_elements.begin() + first, _elements.begin() + last, lo.x,
                                 [](const Element& e, float x) { return e.Pos.x < x; }) -
                _elements.begin());
        if (run.Max.x > hi.x)
            last = static_cast<std::uint32_t>(
                std::upper_bound(_elements.begin() + first, _elements.begin() + last, hi.x,
                                 [](float x, const Element& e) { return x < e.Pos.x; }) -
                _elements.begin());
        if (insideY) {
            AppendRange(results, first, last);
            continue;
        }
        for (std::uint32_t i = first; i < last; ++i) {
            const float y = _elements[i].Pos.y;
            if (y >= lo.y && y <= hi.y) results.push_back(_elements[i]);
        }
    }
}

} // namespace Field
