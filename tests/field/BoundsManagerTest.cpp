// Arena bounds: the container's strict limits, obstacles' push-out and corner squares, the order in
// which corrections combine, nearest walls per side, and the side summary.
#include "field/BoundsManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using Field::BoundsManager;
using Field::Box3D;
using Field::CloseWalls;
using Field::EWallSide;
using Field::EZoneType;
using Field::ZoneInfo;

ZoneInfo Zone(const char* name, EZoneType type, bool outer, int top, int right, int bottom, int left) {
    ZoneInfo z;
    z.m_ZoneName = name;
    z.m_ZoneType = type;
    z.m_OuterWalls = outer;
    z.m_TopWall = top;
    z.m_RightWall = right;
    z.m_BottomWall = bottom;
    z.m_LeftWall = left;
    return z;
}

// A fence whose inner faces are x = +-50 and z = +-50; a block covering x 10..20, z 10..20 (one
// collider for all four sides); a block covering x 40..50, z -2..2 against the right fence; and an
// unknown zone over the centre that must never matter.
BoundsManager Arena() {
    std::vector<Box3D> colliders{
        {{0, 0, 51}, {104, 2, 2}},  // 0 top fence
        {{51, 0, 0}, {2, 2, 104}},  // 1 right fence
        {{0, 0, -51}, {104, 2, 2}}, // 2 bottom fence
        {{-51, 0, 0}, {2, 2, 104}}, // 3 left fence
        {{15, 0, 15}, {10, 2, 10}}, // 4 block
        {{45, 0, 0}, {10, 2, 4}},   // 5 block at the fence
        {{0, 0, 0}, {4, 2, 4}},     // 6 under the unknown zone
    };
    std::vector<ZoneInfo> zones{
        Zone("unknown", EZoneType::Unknown, false, 6, 6, 6, 6),
        Zone("block", EZoneType::Walls, false, 4, 4, 4, 4),
        Zone("fence", EZoneType::Container, true, 0, 1, 2, 3),
        Zone("block at fence", EZoneType::Walls, false, 5, 5, 5, 5),
    };
    return BoundsManager(std::move(colliders), std::move(zones));
}

TEST(BoundsManagerTest, SideBoxesKeepTheFacesThatLookIntoThePlayableArea) {
    BoundsManager arena = Arena();
    arena.RecalculateBounds();
    const ZoneInfo& fence = arena.Zones()[2];
    EXPECT_EQ(fence.Bounds().TopBound->Center, glm::vec3(0, 0, 50));
    EXPECT_EQ(fence.Bounds().TopBound->Size, glm::vec3(104, 2, 0));
    EXPECT_EQ(fence.Bounds().RightBound->Center.x, 50.0f);
    EXPECT_EQ(fence.Bounds().BottomBound->Center.z, -50.0f);
    EXPECT_EQ(fence.Bounds().LeftBound->Center.x, -50.0f);
    const ZoneInfo& block = arena.Zones()[1];
    EXPECT_EQ(block.m_Walls, std::vector<int>{4});
    EXPECT_EQ(block.Bounds().TopBound->Center.z, 20.0f);
    EXPECT_EQ(block.Bounds().RightBound->Center.x, 20.0f);
    EXPECT_EQ(block.Bounds().BottomBound->Center.z, 10.0f);
    EXPECT_EQ(block.Bounds().LeftBound->Center.x, 10.0f);
    EXPECT_EQ(block.Bounds().AllBounds.size(), 4u);
    EXPECT_TRUE(arena.Zones()[0].Bounds().AllBounds.empty());
}

TEST(BoundsManagerTest, CheckPointInBoundsCases) {
    struct Case {
        const char* what;
        glm::vec3 position;
        bool inside;
        glm::vec3 fixed;
    };
    const float inf = INFINITY;
    const Case cases[] = {
        {"exactly at right x - r (strict test)", {49, 3, 30}, true, {inf, inf, inf}},
        {"a little further right", {49.5f, 3, 30}, false, {49, 3, 30}},
        {"right and bottom at once", {49.5f, 3, -49.5f}, false, {49, 3, -49}},
        {"left and bottom at once", {-49.5f, 3, -49.5f}, false, {-49, 3, -49}},
        {"top", {0, 3, 49.5f}, false, {0, 3, 49}},
        {"in the block's z band near its top face", {15, 3, 20.5f}, false, {15, 3, 21}},
        {"in the block's x band near its right face", {20.5f, 3, 15}, false, {21, 3, 15}},
        {"near its bottom face", {15, 3, 9.5f}, false, {15, 3, 9}},
        {"corner square of the keep-out rectangle", {20.5f, 3, 20.5f}, true, {inf, inf, inf}},
        {"block pushes toward the fence, the fence wins", {49.4f, 3, 0}, false, {49, 3, -3}},
        {"inside the unknown zone's walls", {0, 3, 0}, true, {inf, inf, inf}},
    };
    BoundsManager arena = Arena();
    for (const Case& c : cases) {
        glm::vec3 fixed{0.0f};
        EXPECT_EQ(arena.CheckPointInBounds(c.position, 1.0f, fixed), c.inside) << c.what;
        EXPECT_EQ(fixed, c.fixed) << c.what;
    }
    EXPECT_TRUE(arena.m_HasBounds);
}

TEST(BoundsManagerTest, NearestWallsCases) {
    struct Case {
        const char* what;
        glm::vec3 position;
        std::optional<glm::vec3> left, right, forward, backward;
        EWallSide summary;
    };
    const auto none = std::nullopt;
    const Case cases[] = {
        {"middle of the field", {-30, 0, -30}, none, none, none, none, EWallSide::Unknown},
        {"at the right fence", {49.5f, 0, 30}, none, glm::vec3{50, 0, 30}, none, none, EWallSide::Right},
        {"top-left corner",
         {-49.5f, 0, 49.5f},
         glm::vec3{-50, 0, 49.5f},
         none,
         glm::vec3{-49.5f, 0, 50},
         none,
         EWallSide::TopLeft},
        {"above the block: its top face is behind",
         {15, 0, 20.5f},
         none,
         none,
         none,
         glm::vec3{15, 0, 20},
         EWallSide::Bottom},
        {"right of the block: its right face is on the left",
         {20.5f, 0, 15},
         glm::vec3{20, 0, 15},
         none,
         none,
         none,
         EWallSide::Left},
        {"below the block", {15, 0, 9.5f}, none, none, glm::vec3{15, 0, 10}, none, EWallSide::Top},
    };
    BoundsManager arena = Arena();
    std::optional<CloseWalls> walls;
    for (const Case& c : cases) {
        arena.GetNearestWalls(walls, c.position, 1.0f);
        ASSERT_TRUE(walls.has_value());
        EXPECT_EQ(walls->LeftWall, c.left) << c.what;
        EXPECT_EQ(walls->RightWall, c.right) << c.what;
        EXPECT_EQ(walls->ForwardWall, c.forward) << c.what;
        EXPECT_EQ(walls->BackwardWall, c.backward) << c.what;
        EXPECT_EQ(walls->ToEWallSide(), c.summary) << c.what;
    }
}

TEST(BoundsManagerTest, EqualDistancesKeepTheFirstOfferedWall) {
    // The fence's right face (x = 50) is offered first; a block whose left face is as far on the
    // other side (x = 49) offers its face to the same side.
    auto manager = [](float blockLeft) {
        std::vector<Box3D> colliders{{{51, 0, 0}, {2, 2, 104}}, {{blockLeft + 6, 0, 0}, {12, 2, 10}}};
        return BoundsManager(colliders, {Zone("fence", EZoneType::Container, true, -1, 0, -1, -1),
                                         Zone("block", EZoneType::Walls, false, -1, -1, -1, 1)});
    };
    std::optional<CloseWalls> walls;
    BoundsManager tie = manager(49.0f);
    tie.GetNearestWalls(walls, {49.5f, 0, 0}, 1.0f);
    EXPECT_EQ(walls->RightWall, glm::vec3(50, 0, 0));
    BoundsManager nearer = manager(49.25f);
    nearer.GetNearestWalls(walls, {49.5f, 0, 0}, 1.0f);
    EXPECT_EQ(walls->RightWall, glm::vec3(49.25f, 0, 0));
}

TEST(BoundsManagerTest, ABandOfWallsOnOneAxisPushesOnlyAcrossThatAxis) {
    // Left and right walls only: a vertical band. Nothing can push along z, so a harvester inside
    // leaves through the nearer side face instead of being sent to infinity.
    std::vector<Box3D> colliders{
        {{0, 0, 0}, {200, 2, 200}}, {{9, 0, 0}, {2, 2, 50}}, {{21, 0, 0}, {2, 2, 50}}};
    BoundsManager band(colliders, {Zone("fence", EZoneType::Container, true, -1, -1, -1, -1),
                                   Zone("band", EZoneType::Walls, false, -1, 2, -1, 1)});
    glm::vec3 fixed;
    EXPECT_FALSE(band.CheckPointInBounds({12, 0, 5}, 1.0f, fixed));
    EXPECT_EQ(fixed, glm::vec3(7, 0, 5));
}

TEST(BoundsManagerTest, ContentWithoutAnOuterZoneOrWithAMissingWallIsRejected) {
    const std::vector<Box3D> colliders{{{0, 0, 0}, {1, 1, 1}}};
    EXPECT_THROW(BoundsManager(colliders, {Zone("a", EZoneType::Container, false, 0, 0, 0, 0)}),
                 std::invalid_argument);
    try {
        BoundsManager(colliders, {Zone("fence", EZoneType::Container, true, 0, 7, 0, 0)});
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "zone \"fence\": m_RightWall = 7 is not one of the 1 wall colliders");
    }
}

TEST(CloseWallsTest, ToEWallSideCoversEveryCombination) {
    // Bits: left, forward, right, backward.
    const EWallSide expected[16] = {
        EWallSide::Unknown,  // none
        EWallSide::Bottom,   // B
        EWallSide::Right,    // R
        EWallSide::BtmRight, // R B
        EWallSide::Top,      // F
        EWallSide::Top,      // F B
        EWallSide::TopRight, // F R
        EWallSide::TopRight, // F R B
        EWallSide::Left,     // L
        EWallSide::BtmLeft,  // L B
        EWallSide::Left,     // L R (no forward or backward)
        EWallSide::BtmLeft,  // L R B
        EWallSide::TopLeft,  // L F
        EWallSide::TopLeft,  // L F B
        EWallSide::TopLeft,  // L F R
        EWallSide::TopLeft,  // all
    };
    for (int bits = 0; bits < 16; ++bits) {
        CloseWalls w;
        if (bits & 8) w.LeftWall = glm::vec3{0.0f};
        if (bits & 4) w.ForwardWall = glm::vec3{0.0f};
        if (bits & 2) w.RightWall = glm::vec3{0.0f};
        if (bits & 1) w.BackwardWall = glm::vec3{0.0f};
        EXPECT_EQ(w.ToEWallSide(), expected[bits]) << bits;
        EXPECT_EQ(w.HasAny(), bits != 0);
    }
}

} // namespace
