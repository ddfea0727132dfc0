/*
 * Expands a short recipe into a complete field layout: fence and block walls, zones, tile origins,
 * harvester starts and booster areas. ExpandFieldRecipe checks the sizes and blocks first, because
 * the later steps measure against them. Walls are added before anything refers to them, since
 * zones name colliders by their index. Tiles, starts and booster areas then each test themselves
 * against the same block list, and a value that breaks a rule is reported through Fail on a recipe
 * node. Plan positions are glm::vec2 values whose y is the world's z.
 */
#include "FieldRecipe.h"

#include "engine/app/Random.h"
#include "field/FieldContentReads.h"
#include "progress/ContentNode.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace FieldGen {

using Field::AABB2D;
using Field::FieldLayout;
using Field::WallCollider;
using Field::ZoneLayout;
using Progress::ContentNode;

namespace {

// Keeps harvester starts clear of the blocks by about one harvester length.
constexpr float SpawnClearance = 4.0f;
// Smallest half size of a booster area left beside a block; thinner strips are dropped.
constexpr float MinBoosterExtent = 1.0f;

// Center and Size are in plan units with Size the full width and depth, while AABB2D takes half
// sizes, hence the halving in Box.
struct Block {
    glm::vec2 Center;
    glm::vec2 Size;
    AABB2D Box() const { return AABB2D{Center, Size * 0.5f}; }
};

// Results are used as divisors and to size the group list, so zero and negative counts must be
// stopped here.
int PositiveInt(const ContentNode& node) {
    const int v = node.Int();
    if (v < 1) node.Fail("must be 1 or more, found " + node.Shown());
    return v;
}

// The test is written as a negated "more than" so that a NaN, for which every comparison is false,
// would be refused too.
float PositiveFloat(const ContentNode& node) {
    const float v = node.Float();
    if (!(v > 0.0f)) node.Fail("must be more than 0, found " + node.Shown());
    return v;
}

// The parts of area outside keepOut: up to four strips (left and right at full
// height, below and above between them), each kept when both its half sizes
// reach MinBoosterExtent.
void SubtractBox(const AABB2D& area, const AABB2D& keepOut, std::vector<AABB2D>& out) {
    // An area clear of keepOut passes through whole, without the MinBoosterExtent test that cut
    // pieces must meet.
    if (!area.Intersects(keepOut)) {
        out.push_back(area);
        return;
    }
    const glm::vec2 lo = area.Min(), hi = area.Max();
    // Clamping keepOut to the area keeps strips from turning inside out. If keepOut reaches past
    // the left edge, klo.x equals lo.x, so the left strip has no width and is dropped below.
    const glm::vec2 klo = glm::max(keepOut.Min(), lo), khi = glm::min(keepOut.Max(), hi);
    // With an area from -10 to 10 on both axes and keepOut from -2 to 2, the left strip has half
    // sizes 4 by 10 and the lower one 2 by 4. The strips share edges but do not overlap.
    const AABB2D pieces[] = {AABB2D::FromMinMax(lo, {klo.x, hi.y}), AABB2D::FromMinMax({khi.x, lo.y}, hi),
                             AABB2D::FromMinMax({klo.x, lo.y}, {khi.x, klo.y}),
                             AABB2D::FromMinMax({klo.x, khi.y}, {khi.x, hi.y})};
    for (const AABB2D& p : pieces)
        if (p.Extents.x >= MinBoosterExtent && p.Extents.y >= MinBoosterExtent) out.push_back(p);
}

// Two harvesters driving straight ahead from their spots for run units each
// must stay clearance apart all the way: no start puts two on a collision course.
void CheckStartCourses(const std::vector<Field::HarvesterSpawnDot>& spots, float run, float clearance,
                       const ContentNode& node) {
    // Yaw 0 points along +z and yaw 180 along -z. The vector has length 1, so the t used below is
    // also the distance each harvester has driven.
    const auto ahead = [](float yaw) {
        return glm::vec2(std::sin(glm::radians(yaw)), std::cos(glm::radians(yaw)));
    };
    for (std::size_t i = 0; i < spots.size(); ++i) {
        for (std::size_t j = i + 1; j < spots.size(); ++j) {
            const glm::vec2 offset(spots[j].Position.x - spots[i].Position.x,
                                   spots[j].Position.z - spots[i].Position.z);
            // Movement of spot j as seen from spot i. Equal yaws give zero, so the pair's starting
            // distance is then the nearest they get.
            const glm::vec2 closing = ahead(spots[j].Yaw) - ahead(spots[i].Yaw);
            const float w2 = glm::dot(closing, closing);
            // Finds where the gap is smallest, held to the stretch from 0 to run. For offset (3,
            // 30) with yaws 0 and 180, closing is about (0, -2) and t is 60 / 4 = 15, leaving a
            // gap of 3, which fails a clearance of 10.
            const float t = w2 > 0.0f ? std::clamp(-glm::dot(offset, closing) / w2, 0.0f, run) : 0.0f;
            const float nearest = glm::length(offset + closing * t);
            if (nearest < clearance)
                node.Fail("spawn points " + std::to_string(i) + " and " + std::to_string(j) +
                          " come within " + std::to_string(nearest) +
                          " of each other driving straight ahead (spawnClearance " +
                          std::to_string(clearance) + ")");
        }
    }
}

} // namespace

// The tile turns are the only random part, and they are drawn after seeding from the recipe, so
// the layout depends on nothing but the arguments and the generator's algorithm.
FieldLayout ExpandFieldRecipe(const std::string& name, const nlohmann::json& recipe,
                              const std::string& file) {
    const ContentNode r(recipe, file, "authoring");
    r.OnlyKeys({"seed", "size", "tileSize", "groupGrid", "wallThickness", "wallHeight", "obstacles",
                "spawnGrid", "spawnMargin", "spawnRun", "spawnClearance", "boosterMargin"});
    const ContentNode sizeNode = r.Required("size");
    const glm::vec2 size = Field::ReadVec2(sizeNode);
    if (!(size.x > 0.0f && size.y > 0.0f))
        sizeNode.Fail("sizes must be more than 0, found " + sizeNode.Shown());
    const float tile = PositiveFloat(r.Required("tileSize"));
    const ContentNode gridNode = r.Required("groupGrid");
    if (gridNode.Size() != 2) gridNode.Fail("expected [columns, rows], found " + gridNode.Shown());
    const int cols = PositiveInt(gridNode.At(0));
    const int rows = PositiveInt(gridNode.At(1));
    const float thickness = r.Has("wallThickness") ? PositiveFloat(r.Required("wallThickness")) : 2.0f;
    const float height = r.Has("wallHeight") ? PositiveFloat(r.Required("wallHeight")) : 2.0f;
    // A margin too large for the groups is noticed only when the booster areas are built at the
    // end.
    const float margin = r.Float("boosterMargin", 4.0f);
    const std::int64_t seed = r.Long("seed", 1);
    const glm::vec2 half = size * 0.5f;

    std::vector<Block> blocks;
    if (r.Has("obstacles")) {
        const ContentNode list = r.Required("obstacles");
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const ContentNode o = list.At(i);
            o.OnlyKeys({"center", "size"});
            Block b{Field::ReadVec2(o.Required("center")), Field::ReadVec2(o.Required("size"))};
            const AABB2D box = b.Box();
            // A block may touch the field's edge, as only crossing it is refused.
            if (!(b.Size.x > 0.0f && b.Size.y > 0.0f) || box.Min().x < -half.x || box.Min().y < -half.y ||
                box.Max().x > half.x || box.Max().y > half.y)
                o.Fail("a block must have a size and lie inside the field");
            blocks.push_back(b);
        }
    }

    FieldLayout out;
    out.Name = name;
    // The recipe travels with the layout because fieldgen only regenerates files that have an
    // "authoring" block.
    out.Authoring = recipe;

    // Walls: the fence first (its zone is the outer one), then one collider and zone per block.
    const float wallY = height * 0.5f;
    // The fence stands outside the playable size with its inner face on the edge. For a width of
    // 100 and a thickness of 2, the side walls are centred at 51 and span 50 to 52, and this wall
    // is 104 long so that the corners close.
    out.Colliders.push_back(
        {"WallTop", {0.0f, wallY, half.y + thickness * 0.5f}, {size.x + 2 * thickness, height, thickness}});
    out.Colliders.push_back(
        {"WallRight", {half.x + thickness * 0.5f, wallY, 0.0f}, {thickness, height, size.y + 2 * thickness}});
    out.Colliders.push_back({"WallBottom",
                             {0.0f, wallY, -half.y - thickness * 0.5f},
                             {size.x + 2 * thickness, height, thickness}});
    out.Colliders.push_back(
        {"WallLeft", {-half.x - thickness * 0.5f, wallY, 0.0f}, {thickness, height, size.y + 2 * thickness}});
    // The numbers 0 to 3 are the positions of the four walls just added, so their order must not
    // change without changing this line.
    out.Zones.push_back({"Fence", true, ZoneLayout::Container, 0, 1, 2, 3});
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const std::string blockName = "Block" + std::to_string(i + 1);
        // Taken before the push, this is the index the block's collider is about to get, 4 for the
        // first block. One box serves as all four sides of the zone.
        const int index = static_cast<int>(out.Colliders.size());
        out.Colliders.push_back({blockName,
                                 {blocks[i].Center.x, wallY, blocks[i].Center.y},
                                 {blocks[i].Size.x, height, blocks[i].Size.y}});
        out.Zones.push_back({blockName, false, ZoneLayout::Walls, index, index, index, index});
    }

    // Tile origins on a grid centred in the field; a tile that would overlap a block is left out.
    const int nx = static_cast<int>(std::floor(size.x / tile));
    const int nz = static_cast<int>(std::floor(size.y / tile));
    // Besides giving each group at least one tile row and column before blocks are considered,
    // this rules out nx or nz being 0, which would break the divisions in the tile loop.
    if (nx < cols || nz < rows) gridNode.Fail("more groups than tile rows or columns fit in the field");
    // Groups are stored row by row. The tile loop below finds them with the same row * cols + col.
    out.groupsPlantsSpawnDots.resize(static_cast<std::size_t>(cols * rows));
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            out.groupsPlantsSpawnDots[static_cast<std::size_t>(row * cols + col)]._autoAssignFrom =
                "Group_" + std::to_string(row + 1) + "_" + std::to_string(col + 1);
    // Seeding belongs right before the tile loop, where the draws are made.
    Engine::Random::InitState(static_cast<std::uint64_t>(seed));
    // Centre of the first tile. A width of 35 with tiles of 10 fits three, centred at -10, 0 and
    // 10, and the spare 5 is split between the two edges.
    const glm::vec2 first(-static_cast<float>(nx) * tile * 0.5f + tile * 0.5f,
                          -static_cast<float>(nz) * tile * 0.5f + tile * 0.5f);
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < nz; ++j) {
            const glm::vec2 c(first.x + tile * static_cast<float>(i), first.y + tile * static_cast<float>(j));
            const AABB2D cell{c, glm::vec2(tile * 0.5f)};
            bool blocked = false;
            for (const Block& b : blocks)
                blocked = blocked || cell.Intersects(b.Box());
            // Skipping comes before the random draw, so adding or moving a block can also change
            // the turns of tiles visited later.
            if (blocked) continue;
            // Integer division spreads the tiles over the groups as evenly as it can: 10 tile
            // columns in 3 groups give 4, 3 and 3. The result stays below cols because i is below
            // nx.
            const int col = i * cols / nx;
            const int row = j * rows / nz;
            // A quarter turn per tile at random hides the repeat of the tile's jitter pattern.
            const float angle = 90.0f * static_cast<float>(Engine::Random::Range(0, 4));
            out.groupsPlantsSpawnDots[static_cast<std::size_t>(row * cols + col)].spawnDots.push_back(
                {{c.x, 0.0f, c.y}, angle});
        }
    }

    // Harvester starts on a staggered grid of lanes along z: the columns drive
    // alternately towards +z and -z, each column's spots half a row off its
    // neighbours', so no two harvesters start side by side or towards each other.
    const ContentNode gridSpots = r.Required("spawnGrid");
    if (gridSpots.Size() != 2) gridSpots.Fail("expected [columns, rows], found " + gridSpots.Shown());
    const int spawnCols = PositiveInt(gridSpots.At(0));
    const int spawnRows = PositiveInt(gridSpots.At(1));
    const float spawnMargin = r.Float("spawnMargin", 10.0f);
    if (!(spawnMargin > 0.0f && spawnMargin < std::min(half.x, half.y)))
        r.Required("spawnMargin")
            .Fail("must lie between 0 and half the field, found " + r.Required("spawnMargin").Shown());
    // A single column would divide by 0 here without the max; its x is set to the centre below
    // instead.
    const float colStep = (size.x - 2.0f * spawnMargin) / static_cast<float>(std::max(1, spawnCols - 1));
    // Shifted columns end half a step later than the others, so the depth holds rows - 0.5 steps.
    // With a depth of 100, a margin of 10 and 4 rows, the step is 80 / 3.5, about 22.9, and the
    // last shifted spot lands on z = 40, right at the margin.
    const float rowStep = (size.y - 2.0f * spawnMargin) / (static_cast<float>(spawnRows) - 0.5f);
    for (int col = 0; col < spawnCols; ++col) {
        const bool up = col % 2 == 0;
        const float x = spawnCols == 1 ? 0.0f : -half.x + spawnMargin + colStep * static_cast<float>(col);
        for (int row = 0; row < spawnRows; ++row) {
            const float z = -half.y + spawnMargin + rowStep * (static_cast<float>(row) + (up ? 0.0f : 0.5f));
            const glm::vec2 p(x, z);
            for (const Block& b : blocks) {
                // This fixed distance is between starts and blocks; the recipe's spawnClearance is
                // a separate one, between harvesters.
                const AABB2D keepOut{b.Center, b.Size * 0.5f + glm::vec2(SpawnClearance)};
                if (keepOut.Contains(p))
                    gridSpots.Fail("spawn point (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                                   ") lies within " + std::to_string(SpawnClearance) +
                                   " of a block; move the block or change spawnGrid or spawnMargin");
            }
            out.harvesterSpawnDots.push_back({{p.x, 0.0f, p.y}, up ? 0.0f : 180.0f});
        }
    }
    // Spots within a column share a yaw and keep their distance, so rowStep itself must reach
    // spawnClearance when there are several rows.
    CheckStartCourses(out.harvesterSpawnDots, r.Float("spawnRun", 40.0f), r.Float("spawnClearance", 10.0f),
                      gridSpots);

    // One booster area per plant group, inset from the group's borders, with the
    // blocks (and margin around them) cut out, so no pick-up lands in a wall.
    const glm::vec2 cellSize(size.x / static_cast<float>(cols), size.y / static_cast<float>(rows));
    std::vector<AABB2D> pieces, rest;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const glm::vec2 c(-half.x + cellSize.x * (static_cast<float>(col) + 0.5f),
                              -half.y + cellSize.y * (static_cast<float>(row) + 0.5f));
            // Groups here are equal parts of the whole field, not of the tile grid, so their
            // borders need not follow tile edges.
            const glm::vec2 extents = cellSize * 0.5f - glm::vec2(margin);
            if (!(extents.x > 0.0f && extents.y > 0.0f))
                r.Fail("boosterMargin leaves no booster area inside a group");
            // Starts from the whole inset group and cuts the blocks out one after another. Each
            // block is applied to every piece the earlier ones left.
            pieces.assign(1, AABB2D{c, extents});
            for (const Block& b : blocks) {
                rest.clear();
                const AABB2D keepOut{b.Center, b.Size * 0.5f + glm::vec2(margin)};
                for (const AABB2D& piece : pieces)
                    SubtractBox(piece, keepOut, rest);
                // The remaining pieces become the input for the next block, and both vectors keep
                // their storage for reuse.
                pieces.swap(rest);
            }
            // A group wholly covered by blocks adds no area, and that is not treated as an error.
            out._boosterBounds.insert(out._boosterBounds.end(), pieces.begin(), pieces.end());
        }
    }
    return out;
}

} // namespace FieldGen
