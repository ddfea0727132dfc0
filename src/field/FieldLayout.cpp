/*
 * Turns a field layout document into a FieldLayout, checking it on the way, and turns a layout
 * back into JSON. Load parses a file and hands it to FromJson, which fills one FieldLayout in
 * stages: the play field first, then the wall colliders and the zones that refer to them, then a
 * check of booster areas against walls that needs both. Zones name their walls in the document but
 * hold indices into Colliders in memory, so colliders must be read before zones, and ToJson maps
 * the indices back to names. A failed check leaves by exception, so callers do not receive a
 * half-filled layout.
 */
#include "field/FieldLayout.h"

#include "field/FieldContentReads.h"

#include <stdexcept>

namespace Field {

using nlohmann::json;
using Progress::ContentNode;

namespace {

// Inverse of ParseZoneType for ToJson. A value outside the named ones is written as "Unknown", so
// a type of 7 would come back as -1 after a round trip.
const char* ZoneTypeName(std::int32_t type) {
    switch (type) {
    case ZoneLayout::Container:
        return "Container";
    case ZoneLayout::Walls:
        return "Walls";
    default:
        return "Unknown";
    }
}

// Matches the exact spelling, case included. Fail has to leave by exception here, as there is no
// value to return after it.
std::int32_t ParseZoneType(const ContentNode& node) {
    const std::string name = node.String();
    if (name == "Container") return ZoneLayout::Container;
    if (name == "Walls") return ZoneLayout::Walls;
    if (name == "Unknown") return ZoneLayout::Unknown;
    node.Fail("expected \"Container\", \"Walls\" or \"Unknown\", found " + node.Shown());
}

// Appends to the lists of out, which must start empty. The groups list must be present but may be
// empty; a group's dots and the booster areas may be left out.
void ReadPlayField(const ContentNode& pf, FieldLayout& out) {
    pf.OnlyKeys({"groupsPlantsSpawnDots", "harvesterSpawnDots", "boosterBounds"});

    const ContentNode groups = pf.Required("groupsPlantsSpawnDots");
    for (std::size_t g = 0; g < groups.Size(); ++g) {
        const ContentNode group = groups.At(g);
        group.OnlyKeys({"autoAssignFrom", "spawnDots"});
        GroupPlantsSpawnDots record;
        record._autoAssignFrom = group.String("autoAssignFrom", "");
        if (group.Has("spawnDots")) {
            const ContentNode dots = group.Required("spawnDots");
            record.spawnDots.reserve(dots.Size());
            for (std::size_t d = 0; d < dots.Size(); ++d) {
                const ContentNode dot = dots.At(d);
                dot.OnlyKeys({"spawnDot", "angle"});
                record.spawnDots.push_back({ReadVec3(dot.Required("spawnDot")), dot.Float("angle", 0.0f)});
            }
        }
        // A group without dots is stored too, so a group's index here equals its index in the
        // document.
        out.groupsPlantsSpawnDots.push_back(std::move(record));
    }

    const ContentNode spawns = pf.Required("harvesterSpawnDots");
    // The spawner draws one of these for every harvester; a field without any cannot start a match.
    if (spawns.Size() == 0) spawns.Fail("a field needs at least one harvester spawn point");
    for (std::size_t i = 0; i < spawns.Size(); ++i) {
        const ContentNode spawn = spawns.At(i);
        spawn.OnlyKeys({"position", "yaw"});
        out.harvesterSpawnDots.push_back({ReadVec3(spawn.Required("position")), spawn.Float("yaw", 0.0f)});
    }

    // One record per entry, in document order: CheckBoosterAreas relies on area i belonging to
    // node i.
    if (pf.Has("boosterBounds")) {
        const ContentNode boxes = pf.Required("boosterBounds");
        for (std::size_t i = 0; i < boxes.Size(); ++i) {
            const ContentNode box = boxes.At(i);
            box.OnlyKeys({"center", "extents"});
            AABB2D record;
            record.Center = ReadVec2(box.Required("center"));
            const ContentNode extents = box.Required("extents");
            record.Extents = ReadVec2(extents);
            // Extents are half sizes: center [10, 5] with extents [2, 1] covers 8..12 by 4..6.
            // Zero passes.
            if (record.Extents.x < 0.0f || record.Extents.y < 0.0f)
                extents.Fail("half extents must not be negative: " + extents.Shown());
            out._boosterBounds.push_back(record);
        }
    }
}

// Resolves a zone's side from a collider name to its index. A missing key and an explicit null
// both mean no wall and give -1, while a name that matches nothing is an error. The collider list
// must be complete before the first call.
int ColliderIndex(const ContentNode& zone, const char* key, const std::vector<WallCollider>& colliders) {
    if (!zone.Has(key) || zone.Required(key).Value().is_null()) return -1;
    const ContentNode side = zone.Required(key);
    const std::string name = side.String();
    for (std::size_t i = 0; i < colliders.size(); ++i)
        if (colliders[i].Name == name) return static_cast<int>(i);
    side.Fail("no collider named " + side.Shown() + " in BoundsManager.allColliders");
}

void ReadBounds(const ContentNode& bm, FieldLayout& out) {
    bm.OnlyKeys({"allColliders", "boundZones"});

    const ContentNode colliders = bm.Required("allColliders");
    for (std::size_t i = 0; i < colliders.Size(); ++i) {
        const ContentNode collider = colliders.At(i);
        collider.OnlyKeys({"name", "center", "size"});
        WallCollider record;
        const ContentNode name = collider.Required("name");
        record.Name = name.Id();
        // Zones refer to colliders by name and ColliderIndex stops at the first match, so a second
        // collider of the same name could not be reached. The record is not in the list yet and
        // cannot match itself.
        for (const WallCollider& other : out.Colliders)
            if (other.Name == record.Name) name.Fail("collider name used twice: " + name.Shown());
        record.Center = ReadVec3(collider.Required("center"));
        const ContentNode size = collider.Required("size");
        record.Size = ReadVec3(size);
        // A negative size would swap Min and Max: center 0 with size -2 gives Min 1 and Max -1.
        // Zero is accepted.
        if (record.Size.x < 0.0f || record.Size.y < 0.0f || record.Size.z < 0.0f)
            size.Fail("sizes must not be negative: " + size.Shown());
        out.Colliders.push_back(std::move(record));
    }

    const ContentNode zones = bm.Required("boundZones");
    bool hasOuter = false;
    for (std::size_t i = 0; i < zones.Size(); ++i) {
        const ContentNode zone = zones.At(i);
        zone.OnlyKeys(
            {"zoneName", "outerWalls", "zoneType", "topWall", "rightWall", "bottomWall", "leftWall"});
        ZoneLayout record;
        record.m_ZoneName = zone.String("zoneName", "");
        record.m_OuterWalls = zone.Bool("outerWalls", false);
        if (zone.Has("zoneType")) record.m_ZoneType = ParseZoneType(zone.Required("zoneType"));
        // The indices hold only while Colliders keeps its order; reordering or erasing entries
        // later would point sides at other walls.
        record.m_TopWall = ColliderIndex(zone, "topWall", out.Colliders);
        record.m_RightWall = ColliderIndex(zone, "rightWall", out.Colliders);
        record.m_BottomWall = ColliderIndex(zone, "bottomWall", out.Colliders);
        record.m_LeftWall = ColliderIndex(zone, "leftWall", out.Colliders);
        hasOuter = hasOuter || record.m_OuterWalls;
        out.Zones.push_back(std::move(record));
    }
    // The arena's queries assume an outer fence; without one a harvester could leave the field.
    if (!hasOuter) zones.Fail("no zone is marked \"outerWalls\": true");
}

// A pick-up placed inside a wall could never be reached, and one beyond the fence
// would lie outside the arena: every booster area must clear every wall collider
// and have its centre inside the outer fence.
void CheckBoosterAreas(const ContentNode& areas, const FieldLayout& layout) {
    // Needs the zones already read: OuterZone throws when none is marked, which ReadBounds has
    // ruled out by now.
    const ZoneLayout& outer = layout.OuterZone();
    // Null for a side without a wall; the fence test below then leaves that side open.
    const auto wall = [&](int index) -> const WallCollider* {
        return index < 0 ? nullptr : &layout.Colliders[static_cast<std::size_t>(index)];
    };
    for (std::size_t i = 0; i < layout._boosterBounds.size(); ++i) {
        const AABB2D& area = layout._boosterBounds[i];
        const ContentNode node = areas.At(i);
        for (const WallCollider& c : layout.Colliders) {
            // The wall seen from above: world z becomes the 2D y, height is ignored and full sizes
            // are halved. Center (10, 0, 4) with size (2, 3, 6) gives center (10, 4) and half
            // extents (1, 3), so x 9..11 and z 1..7.
            const AABB2D footprint{{c.Center.x, c.Center.z}, {c.Size.x * 0.5f, c.Size.z * 0.5f}};
            if (area.Intersects(footprint))
                node.Fail("the booster area overlaps wall collider \"" + c.Name + "\": " + node.Shown());
        }
        // The centre is compared with the inner faces of the fence. A left wall at x -20 of width
        // 2 has its inner face at -19, so a centre at -19.5 fails and one at exactly -19 passes.
        const glm::vec2 p = area.Center;
        const WallCollider* left = wall(outer.m_LeftWall);
        const WallCollider* right = wall(outer.m_RightWall);
        const WallCollider* bottom = wall(outer.m_BottomWall);
        const WallCollider* top = wall(outer.m_TopWall);
        if ((left && p.x < left->Max().x) || (right && p.x > right->Min().x) ||
            (bottom && p.y < bottom->Max().z) || (top && p.y > top->Min().z))
            node.Fail("the booster area lies outside the outer walls: " + node.Shown());
    }
}

} // namespace

FieldLayout FieldLayout::Load(const std::string& path) {
    return FromJson(ContentNode::ParseFile(path), path);
}

FieldLayout FieldLayout::FromJson(const json& doc, const std::string& file) {
    const ContentNode root(doc, file);
    root.OnlyKeys({"name", "authoring", "PlayField", "BoundsManager"});
    FieldLayout out;
    out.File = file;
    out.Name = root.Required("name").Id();
    // Kept as it stands, without checks; when the key is absent it stays null and ToJson leaves it
    // out.
    if (root.Has("authoring")) out.Authoring = root.Required("authoring").Value();
    const ContentNode playField = root.Required("PlayField");
    ReadPlayField(playField, out);
    ReadBounds(root.Required("BoundsManager"), out);
    // Runs last because it needs the areas, the colliders and the outer zone together. The key is
    // optional, so it may only be required once an area has been read.
    if (!out._boosterBounds.empty()) CheckBoosterAreas(playField.Required("boosterBounds"), out);
    return out;
}

nlohmann::ordered_json FieldLayout::ToJson() const {
    using json = nlohmann::ordered_json;
    // Each list starts as an explicit array, since a default json value is null and an empty list
    // would be written as null instead of [].
    json groups = json::array();
    for (const GroupPlantsSpawnDots& g : groupsPlantsSpawnDots) {
        json dots = json::array();
        for (const PlantsSpawnDot& d : g.spawnDots)
            dots.push_back({{"spawnDot", WriteVec(d.spawnDot)}, {"angle", Tidy(d.angle)}});
        groups.push_back({{"autoAssignFrom", g._autoAssignFrom}, {"spawnDots", std::move(dots)}});
    }
    json spawns = json::array();
    for (const HarvesterSpawnDot& s : harvesterSpawnDots)
        spawns.push_back({{"position", WriteVec(s.Position)}, {"yaw", Tidy(s.Yaw)}});
    json boosters = json::array();
    for (const AABB2D& b : _boosterBounds)
        boosters.push_back({{"center", WriteVec(b.Center)}, {"extents", WriteVec(b.Extents)}});
    json colliders = json::array();
    for (const WallCollider& c : Colliders)
        colliders.push_back({{"name", c.Name}, {"center", WriteVec(c.Center)}, {"size", WriteVec(c.Size)}});
    json zones = json::array();
    for (const ZoneLayout& z : Zones) {
        json zone = {{"zoneName", z.m_ZoneName},
                     {"outerWalls", z.m_OuterWalls},
                     {"zoneType", ZoneTypeName(z.m_ZoneType)}};
        // A side without a wall gets no key, which ColliderIndex reads back as -1. An index past
        // the end of Colliders throws std::out_of_range.
        const auto side = [&](const char* key, int index) {
            if (index >= 0) zone[key] = Colliders.at(static_cast<std::size_t>(index)).Name;
        };
        side("topWall", z.m_TopWall);
        side("rightWall", z.m_RightWall);
        side("bottomWall", z.m_BottomWall);
        side("leftWall", z.m_LeftWall);
        zones.push_back(std::move(zone));
    }
    // The double braces matter: a list of pairs that start with a string becomes an object,
    // whereas a single pair of braces would make a two-element array. Keys are written in the
    // order they are added here.
    json doc = {{"name", Name}};
    if (!Authoring.is_null()) doc["authoring"] = Authoring;
    doc["PlayField"] = {{"groupsPlantsSpawnDots", std::move(groups)},
                        {"harvesterSpawnDots", std::move(spawns)},
                        {"boosterBounds", std::move(boosters)}};
    doc["BoundsManager"] = {{"allColliders", std::move(colliders)}, {"boundZones", std::move(zones)}};
    return doc;
}

int FieldLayout::DotCount() const {
    int n = 0;
    for (const GroupPlantsSpawnDots& g : groupsPlantsSpawnDots)
        n += static_cast<int>(g.spawnDots.size());
    return n;
}

// Returns a reference into Zones, valid until that list changes. Several zones may be marked as
// outer; the first in order wins.
const ZoneLayout& FieldLayout::OuterZone() const {
    for (const ZoneLayout& z : Zones)
        if (z.m_OuterWalls) return z;
    throw std::logic_error("field layout " + Name + " has no outer zone");
}

} // namespace Field
