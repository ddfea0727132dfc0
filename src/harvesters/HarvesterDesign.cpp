/*
 * Builds a HarvesterDesign from designer data. Parse starts from the struct's defaults and hands
 * each section to its own reader, which first rejects unknown keys and then overwrites fields with
 * the values given. The harvester, reel and explosion sections must be present; layers, truck,
 * truckModel and cargoProps may be left out. A bad value ends the whole read through Fail, so a
 * caller gets a complete design or an error. Load parses the file and passes its name along for
 * those errors.
 */
#include "harvesters/HarvesterDesign.h"

#include "field/ArenaWalls.h"
#include "field/FieldContentReads.h"
#include "progress/ContentNode.h"

#include <cmath>
#include <string>

namespace Harvesters {

namespace {

using Progress::ContentNode;

// Puts no sign check on the components, since positions and offsets may be zero or negative. Sizes
// and scales go through PositiveVec3 instead.
glm::vec3 Vec3(const ContentNode& node, const char* key, glm::vec3 fallback) {
    return node.Has(key) ? Field::ReadVec3(node.Required(key)) : fallback;
}

glm::vec3 PositiveVec3(const ContentNode& node, const char* key, glm::vec3 fallback) {
    if (!node.Has(key)) return fallback;
    const ContentNode v = node.Required(key);
    const glm::vec3 r = Field::ReadVec3(v);
    // The test is written as a negated "all above 0" so that a NaN component fails too, because
    // every comparison with NaN is false. For example (1, 0, 2) is refused because of its y.
    if (!(r.x > 0.0f && r.y > 0.0f && r.z > 0.0f)) v.Fail("every size must be above 0, found " + v.Shown());
    return r;
}

int Layer(const ContentNode& v) {
    const int layer = v.Int();
    // Checked before the number reaches MaskOf, which turns it into a mask bit. The upper bound is
    // exclusive.
    if (layer < 0 || layer >= Engine::Physics::LayerCount) v.Fail("a layer is 0 to 31, found " + v.Shown());
    return layer;
}

// A list in the data replaces the fallback mask instead of adding to it: with fallback layer 10,
// the list [12] gives layer 12 alone. Repeated layers do no harm because the bits are ORed. An
// empty list gives no layers, which ReadLayers then rejects for lacking the wall layer.
Engine::Physics::LayerMask LayerList(const ContentNode& node, const char* key,
                                     Engine::Physics::LayerMask fallback) {
    if (!node.Has(key)) return fallback;
    const ContentNode list = node.Required(key);
    list.ExpectArray();
    Engine::Physics::LayerMask mask = Engine::Physics::NoLayers;
    for (std::size_t i = 0; i < list.Size(); ++i)
        mask |= Engine::Physics::MaskOf(Layer(list.At(i)));
    return mask;
}

std::string Text(const ContentNode& node, const char* key, const std::string& fallback) {
    return node.Has(key) ? node.Required(key).Id() : fallback;
}

void ReadLayers(const ContentNode& n, HarvesterDesign::Layers& out) {
    n.OnlyKeys({"harvester", "truck", "obstacles", "walls"});
    if (n.Has("harvester")) out.Harvester = Layer(n.Required("harvester"));
    if (n.Has("truck")) out.Truck = Layer(n.Required("truck"));
    // Compared after both reads, so a default counts as well. Data that sets only truck to 8
    // fails, because the harvester layer is still its default 8.
    if (out.Harvester == out.Truck) n.Fail("harvesters and trucks need layers of their own");
    out.Obstacles = LayerList(n, "obstacles", out.Obstacles);
    out.Walls = LayerList(n, "walls", out.Walls);
    // The field builds its wall bodies on one fixed layer; casts that miss it would never see a wall.
    if (!Engine::Physics::Contains(out.Walls, Field::ArenaWalls::WallLayer) ||
        !Engine::Physics::Contains(out.Obstacles, Field::ArenaWalls::WallLayer))
        n.Fail("walls and obstacles must include the arena walls layer " +
               std::to_string(Field::ArenaWalls::WallLayer));
}

void ReadBody(const ContentNode& n, HarvesterDesign::Body& out) {
    n.OnlyKeys({"model", "modelScale", "colorSlot", "defaultColor", "skinId", "hasWheels", "speed",
                "bodyRadius", "wallsScanRadius", "maxScanDistance", "colliderRadius", "trailAnchor",
                "firstTrailOffset", "trailEndPredictionDist", "extraTrailLength", "reviveRayTestDist",
                "leftOverSheafSpreadDistance", "reviveInvincibilityDuration", "extraTurningSpeed"});
    out.Model = Text(n, "model", out.Model);
    out.ModelScale = Field::ReadPositive(n, "modelScale", out.ModelScale);
    out.ColorSlot = n.String("colorSlot", out.ColorSlot);
    // Must follow the read of the model name above, so that the default look wears the body model
    // the data chose.
    out.DefaultLook.Model = out.Model;
    // The skin id and the wheels flag fall back to the literals given here, not to values already
    // in the look. The colour keeps the look's own default when its key is missing.
    out.DefaultLook.Id = n.String("skinId", "default");
    if (n.Has("defaultColor")) out.DefaultLook.Color = n.Required("defaultColor").Color();
    out.DefaultLook.HasWheels = n.Bool("hasWheels", true);
    out.Speed = Field::ReadPositive(n, "speed", out.Speed);
    out.BodyRadius = Field::ReadPositive(n, "bodyRadius", out.BodyRadius);
    out.WallsScanRadius = Field::ReadPositive(n, "wallsScanRadius", out.WallsScanRadius);
    out.MaxScanDistance = Field::ReadNonNegative(n, "maxScanDistance", out.MaxScanDistance);
    out.ColliderRadius = Field::ReadPositive(n, "colliderRadius", out.ColliderRadius);
    out.TrailAnchor = Vec3(n, "trailAnchor", out.TrailAnchor);
    // Distances that may be switched off, such as this one, accept 0; radii, speeds and scales
    // must be above it.
    out.FirstTrailOffset = Field::ReadNonNegative(n, "firstTrailOffset", out.FirstTrailOffset);
    out.TrailEndPredictionDist = Field::ReadPositive(n, "trailEndPredictionDist", out.TrailEndPredictionDist);
    out.ExtraTrailLength = Field::ReadNonNegative(n, "extraTrailLength", out.ExtraTrailLength);
    out.ReviveRayTestDist = Field::ReadPositive(n, "reviveRayTestDist", out.ReviveRayTestDist);
    out.LeftOverSheafSpreadDistance =
        Field::ReadNonNegative(n, "leftOverSheafSpreadDistance", out.LeftOverSheafSpreadDistance);
    out.ReviveInvincibilityDuration =
        Field::ReadNonNegative(n, "reviveInvincibilityDuration", out.ReviveInvincibilityDuration);
    out.ExtraTurningSpeed = Field::ReadPositive(n, "extraTurningSpeed", out.ExtraTurningSpeed);
}

void ReadReel(const ContentNode& n, HarvesterDesign::Reel& out) {
    n.OnlyKeys({"model", "position", "animDuration", "collectorBox", "levels"});
    out.Model = Text(n, "model", out.Model);
    out.Position = Vec3(n, "position", out.Position);
    out.AnimDuration = Field::ReadPositive(n, "animDuration", out.AnimDuration);
    // The box may be left out whole or in part: giving only a size keeps the default position, and
    // the other way round.
    if (n.Has("collectorBox")) {
        const ContentNode box = n.Required("collectorBox");
        box.OnlyKeys({"position", "size"});
        out.CollectorBoxPosition = Vec3(box, "position", out.CollectorBoxPosition);
        out.CollectorBoxSize = PositiveVec3(box, "size", out.CollectorBoxSize);
    }
    // Required although a layout has defaults of its own, so the design cannot end up with an
    // empty level list.
    const ContentNode levels = n.Required("levels");
    levels.ExpectArray();
    // Every level of a harvester needs a layout: the reel cannot size itself otherwise.
    if (levels.Size() != 4)
        levels.Fail("needs one layout for each of the 4 levels, found " + std::to_string(levels.Size()));
    // Rebuilt from empty in file order, so index 0 holds level 1 and index 3 holds level 4.
    // Reordering the entries in the data changes which level they belong to.
    out.Levels.clear();
    for (std::size_t i = 0; i < levels.Size(); ++i) {
        const ContentNode level = levels.At(i);
        level.OnlyKeys({"position", "scale"});
        // An entry without keys is valid and means position (0, 0, 0) at scale (1, 1, 1).
        out.Levels.push_back(
            {Vec3(level, "position", glm::vec3(0.0f)), PositiveVec3(level, "scale", glm::vec3(1.0f))});
    }
}

void ReadExplosion(const ContentNode& n, HarvesterDesign::Explosion& out) {
    n.OnlyKeys({"model", "epicenter", "partMass", "parts"});
    out.Model = Text(n, "model", out.Model);
    out.Epicenter = Vec3(n, "epicenter", out.Epicenter);
    out.PartMass = Field::ReadPositive(n, "partMass", out.PartMass);
    // The list comes from the data alone; there are no default parts to fall back on, which is why
    // the key is required and may not be empty.
    out.Parts.clear();
    const ContentNode parts = n.Required("parts");
    parts.ExpectArray();
    if (parts.Size() == 0) parts.Fail("a break-apart model needs at least one part");
    for (std::size_t i = 0; i < parts.Size(); ++i)
        out.Parts.push_back(Field::ReadVec3(parts.At(i)));
}

void ReadTruck(const ContentNode& n, HarvesterDesign::Truck& out) {
    n.OnlyKeys({"length", "colliderSize", "punch", "scaleDuration", "scaleCurve", "shrinkDuration"});
    out.Length = Field::ReadPositive(n, "length", out.Length);
    out.ColliderSize = PositiveVec3(n, "colliderSize", out.ColliderSize);
    // Only the duration must be above 0 here. Elasticity and target scale accept 0, and a missing
    // key keeps its own default.
    if (n.Has("punch")) {
        const ContentNode punch = n.Required("punch");
        punch.OnlyKeys({"duration", "elasticity", "toScale"});
        out.PunchDuration = Field::ReadPositive(punch, "duration", out.PunchDuration);
        out.PunchElasticity = Field::ReadNonNegative(punch, "elasticity", out.PunchElasticity);
        out.PunchToScale = Field::ReadNonNegative(punch, "toScale", out.PunchToScale);
    }
    out.ScaleDuration = Field::ReadPositive(n, "scaleDuration", out.ScaleDuration);
    if (n.Has("scaleCurve")) {
        const ContentNode curve = n.Required("scaleCurve");
        // The parser writes straight into the design. An unknown name ends in Fail, so whatever
        // the field holds then is never returned; a missing key leaves InOutBounce.
        if (!Engine::Tweening::TryParseEase(curve.String(), out.ScaleCurve))
            curve.Fail("no easing curve named " + curve.Shown());
    }
    out.ShrinkDuration = Field::ReadPositive(n, "shrinkDuration", out.ShrinkDuration);
}

void ReadTruckModel(const ContentNode& n, HarvesterDesign::TruckModel& out) {
    n.OnlyKeys({"model", "modelScale", "colorSlot", "offset", "propPoints", "initialVerticalOffset",
                "verticalOffsetPerPoint"});
    out.Model = Text(n, "model", out.Model);
    out.ModelScale = Field::ReadPositive(n, "modelScale", out.ModelScale);
    out.ColorSlot = n.String("colorSlot", out.ColorSlot);
    out.Offset = Vec3(n, "offset", out.Offset);
    // Unlike the explosion parts, prop points may be missing or empty, and both give an empty
    // list.
    out.PropPoints.clear();
    if (n.Has("propPoints")) {
        const ContentNode points = n.Required("propPoints");
        points.ExpectArray();
        for (std::size_t i = 0; i < points.Size(); ++i)
            out.PropPoints.push_back(Field::ReadVec3(points.At(i)));
    }
    // The two vertical offsets are read as plain floats with no sign check, so 0 and negative
    // values pass.
    out.InitialVerticalOffset = n.Float("initialVerticalOffset", out.InitialVerticalOffset);
    out.VerticalOffsetPerPoint = n.Float("verticalOffsetPerPoint", out.VerticalOffsetPerPoint);
}

} // namespace

// Each optional section is guarded by Has, and skipping it leaves that part of the design at its
// defaults. A new section needs its key in the list below as well as a reader, or data that uses
// it is rejected as unknown.
HarvesterDesign HarvesterDesign::Parse(const ContentNode& root) {
    root.ExpectObject();
    root.OnlyKeys({"layers", "harvester", "reel", "explosion", "truck", "truckModel", "cargoProps"});
    HarvesterDesign d;
    if (root.Has("layers")) ReadLayers(root.Required("layers"), d.PhysicsLayers);
    ReadBody(root.Required("harvester"), d.Harvester);
    ReadReel(root.Required("reel"), d.HarvesterReel);
    ReadExplosion(root.Required("explosion"), d.Wreck);
    if (root.Has("truck")) ReadTruck(root.Required("truck"), d.TruckPart);
    if (root.Has("truckModel")) ReadTruckModel(root.Required("truckModel"), d.TruckBody);
    if (root.Has("cargoProps")) {
        const ContentNode props = root.Required("cargoProps");
        props.ExpectObject();
        // Kept as raw JSON. Only its being an object is checked here, so mistakes inside a single
        // prop are not reported by this parse.
        d.CargoProps = props.Value();
    }
    return d;
}

HarvesterDesign HarvesterDesign::Load(const std::string& file) {
    // The document stays a named local so that it lives until Parse is done. The design holds its
    // own values, including the cargo JSON, and does not depend on it afterwards.
    const nlohmann::json doc = ContentNode::ParseFile(file);
    return Parse(ContentNode(doc, file));
}

} // namespace Harvesters
