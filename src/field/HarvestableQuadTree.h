#pragma once
// A point quadtree whose elements also carry a radius: the spatial index over plants and sheaves.
//
// Sections: element and node records; the tree (create, clear and bulk insert, range query).
//
// Layout. The tree is a quadtree stored as nested grids. The top level is a grid over the box of
// the finite element positions, with cells about square and a quarter of a leaf's worth of elements
// per cell on an even field, and at most 2^maxDepth cells along a side (the resolution a quadtree of
// that depth would reach). The elements are sorted by cell in one counting sort, so every cell is
// one contiguous range. A cell holding at most the maximum elements per leaf is a leaf; a fuller
// one gets a nested grid over the exact box of its own positions, shaped by its own count alone
// (at most 2^8 cells a side). The index therefore follows the crop wherever it stands: one
// far-away plant, patches with empty land between them or a long strip leave coarse, crowded cells
// at the top, and one nested grid each makes them as fine as an even field's. Were the nested grids
// held to the top's side limit too, a crowded cell would get cells of almost a leaf each, and half
// of those a third level: a query would follow one more dependent load for most of its cells.
// Positions that are all equal form one leaf however many there are. A maximum depth of 0 makes
// every cell a leaf.
// A cell is only where its range of elements begins and which nested grid it has, 8 bytes, so the
// cells under a query box take few cache lines; a cell ends where the next one begins. The mapping
// of positions to cells is monotone, so a cell strictly inside the query's range of columns and of
// rows holds only elements inside the query box: a query copies the whole inner run of every row
// in one piece (nested cells included) without testing it, tests the elements of the leaves on the
// border of its range, and goes into the nested grid of every border cell that has one. It only
// looks at the cells under the query box: no level is walked from a root.
// Elements with a non-finite position sit apart and are tested one by one.
#include "field/AABB2D.h"

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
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
    // A grid of more than 256 x 256 cells would cost more to sort into than it saves.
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
    // Drops every element dead(element) holds for; the others keep their order, cells and grids,
    // so a query visits what it visited before less the dropped ones, in the same order. Bounds,
    // MaxRadius (and so the query margin) keep their values from the last bulk insert: the grids'
    // boxes still enclose what is left. Returns how many were dropped; allocates nothing.
    template <class Dead> std::size_t RemoveWhere(Dead&& dead);

    // Clears results, then appends every element whose position lies in the box grown by
    // QueryMaxRadiusBoost x MaxRadius on both half extents, edges included; order unspecified.
    // Read-only: any number of threads may query at once while nobody inserts.
    void RangeQuery(const AABB2D& box, std::vector<Element>& results) const;
    // fn(element) for the elements RangeQuery would list, in the same order, without a list: a
    // query over a large area (the reaper's sweep) needs no room for thousands of candidates.
    template <class Fn> void ForEachInRange(const AABB2D& box, Fn&& fn) const;

    // The box a query really tests: half extents grown by the radius margin.
    AABB2D EnlargedQueryBox(const AABB2D& box) const {
        const float boost = QueryMaxRadiusBoost * _maxRadius;
        return AABB2D{box.Center, box.Extents + glm::vec2{boost, boost}};
    }

    // Frees all storage; the tree is no longer created.
    void Dispose();

private:
    // 8 bytes
    struct Cell {
        std::uint32_t Begin;  // first element; the cell ends where the next cell of its grid begins
        std::uint32_t Nested; // index of its nested grid in _grids, NoGrid for a leaf
    };
    static_assert(sizeof(Cell) == 8);
    // One grid: cells over the exact box of its positions, row by row, and one closing cell whose
    // Begin ends the last one. Positions map to cells in double so that the box of any finite floats
    // fits; the steps are monotone, so an element inside a query box lies in the query's cell range.
    // 48 bytes
    struct Grid {
        double ScaleX = 0.0, ScaleY = 0.0; // cells per unit
        glm::vec2 Min{0.0f}, Max{0.0f};    // exact box of the grid's positions
        std::uint32_t Columns = 1, Rows = 1;
        std::uint32_t FirstCell = 0;

        // Build and queries both map positions through here, so they map them alike.
        static Grid Over(glm::vec2 lo, glm::vec2 hi, std::uint32_t columns, std::uint32_t rows,
                         std::uint32_t firstCell) {
            const double w = double(hi.x) - double(lo.x), h = double(hi.y) - double(lo.y);
            return Grid{
                w > 0.0 ? columns / w : 0.0, h > 0.0 ? rows / h : 0.0, lo, hi, columns, rows, firstCell};
        }
        std::uint32_t Column(float x) const { return Clamp((double(x) - double(Min.x)) * ScaleX, Columns); }
        std::uint32_t Row(float y) const { return Clamp((double(y) - double(Min.y)) * ScaleY, Rows); }
        std::uint32_t Key(glm::vec2 p) const { return Row(p.y) * Columns + Column(p.x); }
        static std::uint32_t Clamp(double t, std::uint32_t count) {
            // NaN and negatives go to cell 0; the comparisons keep the cast defined.
            if (!(t >= 0.0)) return 0;
            if (t >= static_cast<double>(count)) return count - 1;
            return std::min(static_cast<std::uint32_t>(t), count - 1);
        }
    };
    static_assert(sizeof(Grid) == 48);
    static constexpr std::uint32_t NoGrid = 0xFFFFFFFFu;
    // Cells a grid has per leaf's worth of its elements.
    static constexpr double CellsPerLeaf = 4.0;
    // Side limit of a nested grid; its count alone shapes it below that.
    static constexpr double NestedSideCap = static_cast<double>(1u << MaxSupportedDepth);

    template <class V> void GrowStorage(std::vector<V>& v, std::size_t count) {
        if (count > v.capacity()) v.reserve(std::max<std::size_t>(2 * v.capacity(), count));
    }
    // Columns and rows of a grid over [lo, hi] for count elements, at most sideCap along a side.
    void Shape(glm::vec2 lo, glm::vec2 hi, std::size_t count, double sideCap, std::uint32_t& columns,
               std::uint32_t& rows) const;
    // Counting sort of the finite positions of source[0, n) into _elements from base on, by cell of
    // grid _grids[g], whose cells are appended. Then nests grids in the cells that need them.
    void BuildGrid(std::uint32_t g, const Element* source, std::size_t n, std::uint32_t base);
    // Where a query's elements go: a list (RangeQuery), which takes whole runs in one copy and the
    // border cells' elements without branches, or a function (ForEachInRange).
    struct ListSink;
    template <class Fn> struct FnSink;
    template <class Sink> void Visit(const Grid& grid, glm::vec2 lo, glm::vec2 hi, Sink& sink) const;
    template <class Sink> void Query(const AABB2D& box, Sink& sink) const;

    bool _created = false;
    int _maxDepth = 0;
    int _maxElementsPerLeaf = 1;
    AABB2D _bounds;
    float _maxRadius = 0.0f;
    std::int32_t _count = 0;

    std::vector<Element> _elements; // finite positions, sorted by cell grid by grid
    std::vector<Cell> _cells;       // the cells of every grid, each grid's together
    std::vector<Grid> _grids;       // the top grid first, when any finite element exists
    std::vector<Element> _outliers; // non-finite positions

    // Build scratch, kept between rebuilds.
    std::vector<std::uint32_t> _keys;
    std::vector<std::uint32_t> _offsets;
    std::vector<Element> _scratch;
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
    _scratch.reserve(capacity);
    // Rebuilds every frame (the dynamic lookup) reuse the grids' cells: room for the cells of
    // capacity elements with their nested grids, so a rebuild never grows them in play.
    const auto cells = static_cast<std::size_t>(2.0 * CellsPerLeaf * static_cast<double>(capacity) /
                                                static_cast<double>(maxElementsPerLeaf)) +
                       64;
    _cells.reserve(cells);
    _offsets.reserve(cells);
    // A nested grid for every cell of more than a leaf: fewer than a leaf's worth of elements each.
    _grids.reserve(2 * capacity / static_cast<std::size_t>(maxElementsPerLeaf) + 8);
}

template <class T> void HarvestableQuadTree<T>::Dispose() {
    *this = HarvestableQuadTree{};
}

template <class T>
void HarvestableQuadTree<T>::Shape(glm::vec2 lo, glm::vec2 hi, std::size_t count, double sideCap,
                                   std::uint32_t& columns, std::uint32_t& rows) const {
    // About CellsPerLeaf cells for a leaf's worth of elements, cells about square, at most sideCap
    // along a side. Along the longer side a grid for more than a leaf's worth always has two cells
    // at least (sideCap is 2 or more wherever cells nest), so the first and the last position on
    // that side fall into different cells and every nested grid holds fewer elements than the cell
    // it sits in: nesting ends.
    const double w = double(hi.x) - double(lo.x), h = double(hi.y) - double(lo.y);
    const double cap = sideCap;
    const double target =
        std::max(1.0, std::ceil(CellsPerLeaf * static_cast<double>(count) / _maxElementsPerLeaf));
    const double shortSide = std::min(w, h), longSide = std::max(w, h);
    double along = 1.0, across = 1.0;
    if (longSide > 0.0) {
        // The side of a square cell; a capped long side makes the cells longer, and the short side
        // then gets as many cells as keep them square.
        double cell = shortSide > 0.0 ? std::sqrt(shortSide * longSide / target) : longSide / target;
        cell = std::max(cell, longSide / cap);
        along = std::clamp(std::ceil(longSide / cell), 1.0, cap);
        across = std::clamp(std::ceil(shortSide / cell), 1.0, cap);
    }
    columns = static_cast<std::uint32_t>(w >= h ? along : across);
    rows = static_cast<std::uint32_t>(w >= h ? across : along);
}

template <class T> void HarvestableQuadTree<T>::ClearAndBulkInsert(std::span<const Element> elements) {
    if (!_created) throw std::logic_error("HarvestableQuadTree: bulk insert into a tree that is not created");
    _elements.clear();
    _cells.clear();
    _grids.clear();
    _outliers.clear();
    _bounds = AABB2D{};
    _maxRadius = 0.0f;
    _count = static_cast<std::int32_t>(elements.size());
    const std::size_t n = elements.size();
    if (n == 0) return;

    // Bounds as promised: every element's circle, then square with a margin of 1. The grids use
    // boxes around the finite positions alone, which stay finite whatever the radii are.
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
    // A nested grid holds at most all finite elements; sized here so that no rebuild of at most
    // this many elements allocates for it, whatever their layout.
    GrowStorage(_scratch, finite);
    if (finite == 0) {
        _outliers.assign(elements.begin(), elements.end());
        return;
    }
    for (const Element& e : elements)
        if (!(std::isfinite(e.Pos.x) && std::isfinite(e.Pos.y))) _outliers.push_back(e);

    _elements.resize(finite);
    std::uint32_t columns = 1, rows = 1;
    Shape(plo, phi, finite, static_cast<double>(1u << _maxDepth), columns, rows);
    _grids.push_back(Grid::Over(plo, phi, columns, rows, 0));
    BuildGrid(0, elements.data(), n, 0);
}

template <class T> template <class Dead> std::size_t HarvestableQuadTree<T>::RemoveWhere(Dead&& dead) {
    const auto outliers = static_cast<std::size_t>(
        std::erase_if(_outliers, [&dead](const Element& e) { return static_cast<bool>(dead(e)); }));
    // Where each element moves: its count of kept elements before it. A cell begins where its
    // first kept element now is; the closing cells at the end get the new length.
    const auto finite = static_cast<std::uint32_t>(_elements.size());
    _keys.resize(finite);
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < finite; ++i) {
        _keys[i] = kept;
        if (!dead(_elements[i])) _elements[kept++] = _elements[i];
    }
    for (Cell& cell : _cells)
        cell.Begin = cell.Begin < finite ? _keys[cell.Begin] : kept;
    _elements.resize(kept);
    const std::size_t removed = outliers + (finite - kept);
    _count -= static_cast<std::int32_t>(removed);
    return removed;
}

template <class T>
void HarvestableQuadTree<T>::BuildGrid(std::uint32_t g, const Element* source, std::size_t n,
                                       std::uint32_t base) {
    // The grid's cells, and its closing cell, are the last ones.
    const Grid grid = _grids[g];
    const std::uint32_t cellCount = grid.Columns * grid.Rows;
    const std::uint32_t firstCell = grid.FirstCell;
    _cells.resize(firstCell + cellCount + 1);

    _offsets.assign(cellCount, 0);
    _keys.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 p = source[i].Pos;
        const std::uint32_t key = std::isfinite(p.x) && std::isfinite(p.y) ? grid.Key(p) : cellCount;
        _keys[i] = key;
        if (key != cellCount) ++_offsets[key];
    }
    std::uint32_t at = base;
    for (std::uint32_t k = 0; k < cellCount; ++k) {
        _cells[firstCell + k] = Cell{at, NoGrid};
        const std::uint32_t count = _offsets[k];
        _offsets[k] = at; // from here on where the next element of the cell goes
        at += count;
    }
    _cells[firstCell + cellCount] = Cell{at, NoGrid};
    // Stable scatter.
    for (std::size_t i = 0; i < n; ++i)
        if (_keys[i] != cellCount) _elements[_offsets[_keys[i]]++] = source[i];

    if (_maxDepth == 0) return;
    // Nested grids for the cells that hold more than a leaf, one after the other, so that
    // everything under a cell lies together.
    for (std::uint32_t k = 0; k < cellCount; ++k) {
        const std::uint32_t c = firstCell + k;
        const std::uint32_t begin = _cells[c].Begin, end = _cells[c + 1].Begin;
        if (end - begin <= static_cast<std::uint32_t>(_maxElementsPerLeaf)) continue;
        glm::vec2 lo = _elements[begin].Pos, hi = lo;
        for (std::uint32_t i = begin + 1; i < end; ++i) {
            lo = glm::min(lo, _elements[i].Pos);
            hi = glm::max(hi, _elements[i].Pos);
        }
        // Equal positions cannot be told apart: they stay one leaf.
        if (lo == hi) continue;
        std::uint32_t columns = 1, rows = 1;
        Shape(lo, hi, end - begin, NestedSideCap, columns, rows);
        const auto nested = static_cast<std::uint32_t>(_grids.size());
        _cells[c].Nested = nested;
        _grids.push_back(Grid::Over(lo, hi, columns, rows, static_cast<std::uint32_t>(_cells.size())));
        _scratch.assign(_elements.begin() + begin, _elements.begin() + end);
        BuildGrid(nested, _scratch.data(), end - begin, begin);
    }
}

template <class T> struct HarvestableQuadTree<T>::ListSink {
    const std::vector<Element>& Elements;
    std::vector<Element>& Results;

    void Append(std::uint32_t begin, std::uint32_t end) {
        Results.insert(Results.end(), Elements.begin() + begin, Elements.begin() + end);
    }
    // About half of a border cell's elements are inside, which no branch predictor guesses: every
    // element is written and the end moves on only past those inside.
    void Test(std::uint32_t begin, std::uint32_t end, glm::vec2 lo, glm::vec2 hi) {
        if (begin == end) return;
        const std::size_t at = Results.size();
        Results.resize(at + (end - begin));
        Element* const first = Results.data() + at;
        Element* out = first;
        for (std::uint32_t e = begin; e < end; ++e) {
            const Element& element = Elements[e];
            const glm::vec2 p = element.Pos;
            *out = element;
            out += (p.x >= lo.x) & (p.x <= hi.x) & (p.y >= lo.y) & (p.y <= hi.y);
        }
        Results.resize(at + static_cast<std::size_t>(out - first));
    }
    void Outlier(const Element& e) { Results.push_back(e); }
};

template <class T> template <class Fn> struct HarvestableQuadTree<T>::FnSink {
    const std::vector<Element>& Elements;
    Fn& F;

    void Append(std::uint32_t begin, std::uint32_t end) {
        for (std::uint32_t e = begin; e < end; ++e)
            F(Elements[e]);
    }
    void Test(std::uint32_t begin, std::uint32_t end, glm::vec2 lo, glm::vec2 hi) {
        for (std::uint32_t e = begin; e < end; ++e) {
            const glm::vec2 p = Elements[e].Pos;
            if ((p.x >= lo.x) & (p.x <= hi.x) & (p.y >= lo.y) & (p.y <= hi.y)) F(Elements[e]);
        }
    }
    void Outlier(const Element& e) { F(e); }
};

template <class T>
void HarvestableQuadTree<T>::RangeQuery(const AABB2D& box, std::vector<Element>& results) const {
    results.clear();
    ListSink sink{_elements, results};
    Query(box, sink);
}

template <class T>
template <class Fn>
void HarvestableQuadTree<T>::ForEachInRange(const AABB2D& box, Fn&& fn) const {
    FnSink<std::remove_reference_t<Fn>> sink{_elements, fn};
    Query(box, sink);
}

template <class T>
template <class Sink>
void HarvestableQuadTree<T>::Query(const AABB2D& box, Sink& sink) const {
    if (_count == 0) return;
    const AABB2D enlarged = EnlargedQueryBox(box);
    const glm::vec2 lo = enlarged.Min();
    const glm::vec2 hi = enlarged.Max();
    for (const Element& e : _outliers)
        if (enlarged.Contains(e.Pos)) sink.Outlier(e);
    // A NaN or inverted box contains nothing; the tests below assume an ordered box.
    if (!(lo.x <= hi.x && lo.y <= hi.y) || _grids.empty()) return;
    Visit(_grids.front(), lo, hi, sink);
}

template <class T>
template <class Sink>
void HarvestableQuadTree<T>::Visit(const Grid& grid, glm::vec2 lo, glm::vec2 hi, Sink& sink) const {
    if (grid.Max.x < lo.x || grid.Min.x > hi.x || grid.Max.y < lo.y || grid.Min.y > hi.y) return;
    const Cell* cells = _cells.data() + grid.FirstCell;
    if (lo.x <= grid.Min.x && grid.Max.x <= hi.x && lo.y <= grid.Min.y && grid.Max.y <= hi.y) {
        sink.Append(cells[0].Begin, cells[grid.Columns * grid.Rows].Begin);
        return;
    }
    const std::uint32_t c0 = grid.Column(lo.x), c1 = grid.Column(hi.x);
    const std::uint32_t r0 = grid.Row(lo.y), r1 = grid.Row(hi.y);
    // Runs of leaves on the border are tested in one loop each; a nested cell breaks the run.
    const auto border = [&](const Cell* row, std::uint32_t from, std::uint32_t to) {
        std::uint32_t run = row[from].Begin;
        for (std::uint32_t c = from; c <= to; ++c) {
            if (row[c].Nested == NoGrid) continue;
            sink.Test(run, row[c].Begin, lo, hi);
            Visit(_grids[row[c].Nested], lo, hi, sink);
            run = row[c + 1].Begin;
        }
        sink.Test(run, row[to + 1].Begin, lo, hi);
    };
    for (std::uint32_t r = r0; r <= r1; ++r) {
        const Cell* row = cells + r * grid.Columns;
        if (r == r0 || r == r1 || c1 - c0 < 2) {
            border(row, c0, c1);
            continue;
        }
        // Columns c0 + 1 .. c1 - 1 of an inner row lie inside the box, whatever they hold.
        border(row, c0, c0);
        sink.Append(row[c0 + 1].Begin, row[c1].Begin);
        border(row, c1, c1);
    }
}

} // namespace Field
