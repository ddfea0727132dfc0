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
// Cells keep the exact bounding box of their positions, so a query copies every cell that lies
// inside the query box without testing its elements, skips every one that lies outside, tests the
// elements of the leaves it cuts and goes into the nested grid of every other cell it cuts. It only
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
    // 32 bytes
    struct Cell {
        glm::vec2 Min, Max;          // exact box of the positions in the cell; Min > Max when empty
        std::uint32_t Begin, End;    // element range
        std::uint32_t FirstCell;     // of the nested grid over Min..Max of a cell that is no leaf
        std::uint16_t Columns, Rows; // of that grid
    };
    static_assert(sizeof(Cell) == 32);
    // One grid: cells over a box, row by row. Positions map to cells in double so that the box of
    // any finite floats fits; the steps are monotone, so an element inside a query box lies in the
    // query's cell range.
    struct Grid {
        double OriginX = 0.0, OriginY = 0.0;
        double ScaleX = 0.0, ScaleY = 0.0; // cells per unit
        std::uint32_t Columns = 1, Rows = 1;
        std::uint32_t FirstCell = 0;

        // Build and queries both make a grid through here, so they map positions alike.
        static Grid Over(glm::vec2 lo, glm::vec2 hi, std::uint32_t columns, std::uint32_t rows,
                         std::uint32_t firstCell) {
            const double w = double(hi.x) - double(lo.x), h = double(hi.y) - double(lo.y);
            return Grid{lo.x, lo.y,     w > 0.0 ? columns / w : 0.0, h > 0.0 ? rows / h : 0.0, columns,
                        rows, firstCell};
        }
        static Grid Nested(const Cell& cell) {
            return Over(cell.Min, cell.Max, cell.Columns, cell.Rows, cell.FirstCell);
        }

        std::uint32_t Column(float x) const { return Clamp((double(x) - OriginX) * ScaleX, Columns); }
        std::uint32_t Row(float y) const { return Clamp((double(y) - OriginY) * ScaleY, Rows); }
        std::uint32_t Key(glm::vec2 p) const { return Row(p.y) * Columns + Column(p.x); }
        static std::uint32_t Clamp(double t, std::uint32_t count) {
            // NaN and negatives go to cell 0; the comparisons keep the cast defined.
            if (!(t >= 0.0)) return 0;
            if (t >= static_cast<double>(count)) return count - 1;
            return std::min(static_cast<std::uint32_t>(t), count - 1);
        }
    };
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
    // the grid. Then fills the grid's cells, nesting as needed.
    void BuildGrid(const Grid& grid, const Element* source, std::size_t n, std::uint32_t base);
    template <class Fn> void Visit(const Grid& grid, glm::vec2 lo, glm::vec2 hi, Fn& fn) const;

    bool _created = false;
    int _maxDepth = 0;
    int _maxElementsPerLeaf = 1;
    AABB2D _bounds;
    float _maxRadius = 0.0f;
    std::int32_t _count = 0;

    Grid _top; // the top level, when any finite element exists

    std::vector<Element> _elements; // finite positions, sorted by cell grid by grid
    std::vector<Cell> _cells;       // the cells of every grid, each grid's together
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
    _top = Grid::Over(plo, phi, columns, rows, 0);
    BuildGrid(_top, elements.data(), n, 0);
}

template <class T>
void HarvestableQuadTree<T>::BuildGrid(const Grid& grid, const Element* source, std::size_t n,
                                       std::uint32_t base) {
    // The grid's cells are the last ones.
    const std::uint32_t cellCount = grid.Columns * grid.Rows;
    const std::uint32_t firstCell = grid.FirstCell;
    _cells.resize(firstCell + cellCount);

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
        Cell& cell = _cells[firstCell + k];
        cell.Begin = cell.End = at;
        cell.FirstCell = NoGrid;
        at += _offsets[k];
    }
    // Stable scatter; End walks from Begin to the end of the cell.
    for (std::size_t i = 0; i < n; ++i)
        if (_keys[i] != cellCount) _elements[_cells[firstCell + _keys[i]].End++] = source[i];

    // Boxes, and nested grids for the cells that hold more than a leaf, at once so that everything
    // under a cell lies together.
    for (std::uint32_t k = 0; k < cellCount; ++k) {
        const std::uint32_t c = firstCell + k;
        const std::uint32_t begin = _cells[c].Begin, end = _cells[c].End;
        if (begin == end) {
            _cells[c].Min = glm::vec2{std::numeric_limits<float>::infinity()};
            _cells[c].Max = glm::vec2{-std::numeric_limits<float>::infinity()};
            continue;
        }
        glm::vec2 lo = _elements[begin].Pos, hi = lo;
        for (std::uint32_t i = begin + 1; i < end; ++i) {
            lo = glm::min(lo, _elements[i].Pos);
            hi = glm::max(hi, _elements[i].Pos);
        }
        _cells[c].Min = lo;
        _cells[c].Max = hi;
        // Equal positions cannot be told apart: they stay one leaf.
        if (end - begin <= static_cast<std::uint32_t>(_maxElementsPerLeaf) || lo == hi || _maxDepth == 0)
            continue;
        std::uint32_t columns = 1, rows = 1;
        Shape(lo, hi, end - begin, NestedSideCap, columns, rows);
        _cells[c].FirstCell = static_cast<std::uint32_t>(_cells.size());
        _cells[c].Columns = static_cast<std::uint16_t>(columns);
        _cells[c].Rows = static_cast<std::uint16_t>(rows);
        _scratch.assign(_elements.begin() + begin, _elements.begin() + end);
        BuildGrid(Grid::Nested(_cells[c]), _scratch.data(), end - begin, begin);
    }
}

template <class T>
void HarvestableQuadTree<T>::RangeQuery(const AABB2D& box, std::vector<Element>& results) const {
    results.clear();
    ForEachInRange(box, [&results](const Element& e) { results.push_back(e); });
}

template <class T>
template <class Fn>
void HarvestableQuadTree<T>::ForEachInRange(const AABB2D& box, Fn&& fn) const {
    if (_count == 0) return;
    const AABB2D enlarged = EnlargedQueryBox(box);
    const glm::vec2 lo = enlarged.Min();
    const glm::vec2 hi = enlarged.Max();
    for (const Element& e : _outliers)
        if (enlarged.Contains(e.Pos)) fn(e);
    // A NaN or inverted box contains nothing; the tests below assume an ordered box.
    if (!(lo.x <= hi.x && lo.y <= hi.y) || _cells.empty()) return;
    Visit(_top, lo, hi, fn);
}

template <class T>
template <class Fn>
void HarvestableQuadTree<T>::Visit(const Grid& grid, glm::vec2 lo, glm::vec2 hi, Fn& fn) const {
    const std::uint32_t c0 = grid.Column(lo.x), c1 = grid.Column(hi.x);
    const std::uint32_t r0 = grid.Row(lo.y), r1 = grid.Row(hi.y);
    for (std::uint32_t r = r0; r <= r1; ++r) {
        const Cell* row = _cells.data() + grid.FirstCell + r * grid.Columns;
        for (std::uint32_t c = c0; c <= c1; ++c) {
            const Cell& cell = row[c];
            if (cell.Begin == cell.End || cell.Max.x < lo.x || cell.Min.x > hi.x || cell.Max.y < lo.y ||
                cell.Min.y > hi.y)
                continue;
            if (lo.x <= cell.Min.x && cell.Max.x <= hi.x && lo.y <= cell.Min.y && cell.Max.y <= hi.y) {
                for (std::uint32_t e = cell.Begin; e < cell.End; ++e)
                    fn(_elements[e]);
            } else if (cell.FirstCell != NoGrid) {
                Visit(Grid::Nested(cell), lo, hi, fn);
            } else {
                for (std::uint32_t e = cell.Begin; e < cell.End; ++e) {
                    const glm::vec2 p = _elements[e].Pos;
                    if ((p.x >= lo.x) & (p.x <= hi.x) & (p.y >= lo.y) & (p.y <= hi.y)) fn(_elements[e]);
                }
            }
        }
    }
}

} // namespace Field
