/*
 * Reads effects.json into an EffectsContent and throws a ContentError at the first value that
 * fails a check. Load() reads the named emitters first, because the harvest, wreck and gift
 * sections refer to them by name through EmitterRef(). ReadEmitter() builds one emitter from the
 * smaller readers for ranges, gradients, curves and shapes. A key that is absent leaves the
 * default of the settings struct in place.
 */
#include "progress/EffectsContent.h"

#include "progress/ContentNode.h"

#include <glm/trigonometric.hpp>

#include <algorithm>

namespace Progress {

namespace {

using Engine::Particles::FloatRange;
using Engine::Particles::ParticleSystemSettings;
using Engine::Particles::ShapeKind;

// Size() already fails on a value that is not a list, so the count test sees lists only.
glm::vec3 Vec3(const ContentNode& n) {
    if (n.Size() != 3) n.Fail("expected 3 numbers, found " + n.Shown());
    return {n.At(0).Float(), n.At(1).Float(), n.At(2).Float()};
}

// A number (both ends the same) or [min, max] with min <= max.
FloatRange Range(const ContentNode& parent, const char* key, FloatRange fallback, float scale = 1.0f) {
    // The fallback is returned without scaling, so it must already be in the scaled unit (radians
    // for the two angle keys).
    if (!parent.Has(key)) return fallback;
    const ContentNode n = parent.Required(key);
    FloatRange r;
    if (n.Value().is_number()) {
        // A single number such as 2 gives the range 2 to 2.
        r.Min = r.Max = n.Float();
    } else {
        if (n.Size() != 2) n.Fail("expected a number or [min, max], found " + n.Shown());
        r = {n.At(0).Float(), n.At(1).Float()};
        // Equal ends pass. The order is tested before scaling, so scale must not be negative or
        // the ends would swap.
        if (r.Min > r.Max) n.Fail("min above max: " + n.Shown());
    }
    // With the degree scale, [0, 180] becomes 0 to about 3.14.
    return {r.Min * scale, r.Max * scale};
}

// Testing Min is enough, because Range() refuses a Min above Max. The fallback must itself be
// non-negative: with the key absent, Required() would report it as missing.
FloatRange NonNegative(const ContentNode& parent, const char* key, FloatRange fallback) {
    const FloatRange r = Range(parent, key, fallback);
    if (r.Min < 0.0f) parent.Required(key).Fail("must not be negative: " + parent.Required(key).Shown());
    return r;
}

// ["#RRGGBB", ...] evenly spread, or [[t, "#RRGGBBAA"], ...].
Engine::Particles::ColorGradient Gradient(const ContentNode& n) {
    n.ExpectArray();
    if (n.Size() == 0) n.Fail("a gradient needs at least 1 colour, found " + n.Shown());
    // The first entry decides the form for the whole list. A pair after a leading colour fails in
    // Color(), and a bare colour after a leading pair fails in Size().
    if (n.At(0).Value().is_string()) {
        std::vector<glm::vec4> colours;
        for (std::size_t i = 0; i < n.Size(); ++i)
            colours.push_back(n.At(i).Color());
        return Engine::Particles::ColorGradient::FromColors(colours);
    }
    std::vector<Engine::Particles::ColorGradient::Key> keys;
    for (std::size_t i = 0; i < n.Size(); ++i) {
        const ContentNode k = n.At(i);
        if (k.Size() != 2) k.Fail("expected [time, colour], found " + k.Shown());
        const float t = k.At(0).Float();
        // Both ends are allowed. Failing on the element rather than the pair makes the path end in
        // [0], the time.
        if (t < 0.0f || t > 1.0f) k.At(0).Fail("time must be in [0, 1], found " + k.At(0).Shown());
        keys.push_back({t, k.At(1).Color()});
    }
    return Engine::Particles::ColorGradient(std::move(keys));
}

// Takes the same [time, value] pairs as a gradient, but has no short form without times. Time is
// limited to [0, 1]; the value may be any number a float can hold, including a negative one.
Engine::Particles::Curve ReadCurve(const ContentNode& n) {
    n.ExpectArray();
    if (n.Size() == 0) n.Fail("a curve needs at least 1 key, found " + n.Shown());
    std::vector<Engine::Particles::Curve::Key> keys;
    for (std::size_t i = 0; i < n.Size(); ++i) {
        const ContentNode k = n.At(i);
        if (k.Size() != 2) k.Fail("expected [time, value], found " + k.Shown());
        const float t = k.At(0).Float();
        if (t < 0.0f || t > 1.0f) k.At(0).Fail("time must be in [0, 1], found " + k.At(0).Shown());
        keys.push_back({t, k.At(1).Float()});
    }
    return Engine::Particles::Curve(std::move(keys));
}

// Only "type" is required; other absent keys keep what shape already holds. The sizes are checked
// whatever the type is, so a negative radius fails for a box too.
void ReadShape(const ContentNode& n, Engine::Particles::EmitterShape& shape) {
    n.OnlyKeys({"type", "radius", "angle", "box", "position", "rotation"});
    const ContentNode type = n.Required("type");
    const std::string t = type.String();
    if (t == "point")
        shape.Kind = ShapeKind::Point;
    else if (t == "sphere")
        shape.Kind = ShapeKind::Sphere;
    else if (t == "cone")
        shape.Kind = ShapeKind::Cone;
    else if (t == "box")
        shape.Kind = ShapeKind::Box;
    else if (t == "mesh")
        shape.Kind = ShapeKind::Mesh;
    else
        type.Fail("unknown shape (expected point, sphere, cone, box or mesh): " + type.Shown());
    shape.Radius = n.Float("radius", shape.Radius);
    if (shape.Radius < 0.0f)
        n.Required("radius").Fail("must not be negative: " + n.Required("radius").Shown());
    shape.Angle = n.Float("angle", shape.Angle);
    if (shape.Angle < 0.0f || shape.Angle >= 90.0f)
        n.Required("angle").Fail("must be in [0, 90), found " + n.Required("angle").Shown());
    if (n.Has("box")) shape.BoxSize = Vec3(n.Required("box"));
    if (n.Has("position")) shape.Position = Vec3(n.Required("position"));
    if (n.Has("rotation")) {
        // The file gives Euler angles in degrees around x, y and z, while glm::quat takes radians:
        // [90, 0, 0] is a quarter turn around x.
        const glm::vec3 e = glm::radians(Vec3(n.Required("rotation")));
        shape.Rotation = glm::quat(e);
    }
}

// Starts from default settings and overwrites what the file gives. Checks run on the resulting
// value but report through Required(key), so each default must pass its own check; otherwise an
// absent key would be reported as missing.
ParticleSystemSettings ReadEmitter(const ContentNode& n) {
    n.ExpectObject();
    n.OnlyKeys({"duration",     "looping", "playOnEnable", "rate",         "bursts",
                "lifetime",     "speed",   "size",         "rotation",     "angularVelocity",
                "gravity",      "drag",    "color",        "randomColors", "colorOverLife",
                "sizeOverLife", "space",   "shape",        "maxParticles", "seed"});
    ParticleSystemSettings s;
    s.Duration = n.Float("duration", s.Duration);
    if (s.Duration <= 0.0f)
        n.Required("duration").Fail("must be above 0, found " + n.Required("duration").Shown());
    s.Looping = n.Bool("looping", s.Looping);
    s.PlayOnEnable = n.Bool("playOnEnable", s.PlayOnEnable);
    s.RateOverTime = n.Float("rate", s.RateOverTime);
    if (s.RateOverTime < 0.0f) n.Required("rate").Fail("must not be negative: " + n.Required("rate").Shown());
    if (n.Has("bursts")) {
        const ContentNode bursts = n.Required("bursts");
        bursts.ExpectArray();
        for (std::size_t i = 0; i < bursts.Size(); ++i) {
            const ContentNode b = bursts.At(i);
            if (b.Size() != 2) b.Fail("expected [time, count], found " + b.Shown());
            const float time = b.At(0).Float();
            const int count = b.At(1).Int();
            // Zero is valid for both. The error names the whole pair, since either number may be
            // the cause.
            if (time < 0.0f || count < 0) b.Fail("time and count must not be negative: " + b.Shown());
            s.Bursts.push_back({time, count});
        }
    }
    s.StartLifetime = Range(n, "lifetime", s.StartLifetime);
    // Min is the lower end, so this keeps the whole range above 0.
    if (s.StartLifetime.Min <= 0.0f)
        n.Required("lifetime").Fail("must be above 0, found " + n.Required("lifetime").Shown());
    s.StartSpeed = Range(n, "speed", s.StartSpeed);
    s.StartSize = NonNegative(n, "size", s.StartSize);
    // Both angle keys are written in degrees and stored in radians.
    s.StartRotation = Range(n, "rotation", s.StartRotation, glm::radians(1.0f));
    s.AngularVelocity = Range(n, "angularVelocity", s.AngularVelocity, glm::radians(1.0f));
    if (n.Has("gravity")) s.Gravity = Vec3(n.Required("gravity"));
    s.Drag = n.Float("drag", s.Drag);
    if (s.Drag < 0.0f) n.Required("drag").Fail("must not be negative: " + n.Required("drag").Shown());
    // Tested before either key is applied, so a file giving both fails instead of one silently
    // winning.
    if (n.Has("color") && n.Has("randomColors"))
        n.Required("randomColors").Fail("give either color or randomColors, not both");
    if (n.Has("color")) s.StartColor = n.Required("color").Color();
    if (n.Has("randomColors")) {
        // The mode changes only here; a plain "color" sets StartColor and leaves the default mode.
        s.ColorMode = Engine::Particles::StartColorMode::RandomFromGradient;
        s.StartGradient = Gradient(n.Required("randomColors"));
    }
    if (n.Has("colorOverLife")) s.ColorOverLife = Gradient(n.Required("colorOverLife"));
    if (n.Has("sizeOverLife")) s.SizeOverLife = ReadCurve(n.Required("sizeOverLife"));
    // An absent key and "world" both leave Space at its default; only "local" assigns it.
    const std::string space = n.String("space", "world");
    if (space == "local")
        s.Space = Engine::Particles::SimulationSpace::Local;
    else if (space != "world")
        n.Required("space").Fail("expected world or local, found " + n.Required("space").Shown());
    if (n.Has("shape")) ReadShape(n.Required("shape"), s.Shape);
    s.MaxParticles = n.Int("maxParticles", s.MaxParticles);
    if (s.MaxParticles < 1 || s.MaxParticles > 10000)
        n.Required("maxParticles")
            .Fail("must be from 1 to 10000, found " + n.Required("maxParticles").Shown());
    // Read as Long() because a 32-bit unsigned seed can exceed the int range: 4000000000 would
    // fail in Int().
    s.Seed = static_cast<std::uint32_t>(n.Long("seed", s.Seed));
    return s;
}

// An emitter name that must be one of the file's emitters.
std::string EmitterRef(const ContentNode& n, const EffectsContent& out) {
    const std::string name = n.Id();
    // Looks in out, so the Emitters map must be filled before any section that calls this.
    if (!out.Emitter(name)) n.Fail("no emitter of that name: " + n.Shown());
    return name;
}

} // namespace

// The pointer refers to the map's own entry. std::map does not move its entries, so it stays valid
// when others are added, until this one is removed or the map is destroyed.
const Engine::Particles::ParticleSystemSettings* EffectsContent::Emitter(const std::string& name) const {
    const auto it = Emitters.find(name);
    return it == Emitters.end() ? nullptr : &it->second;
}

// The lists are appended to and absent sections leave out unchanged, so out should start newly
// constructed. A throw leaves it partly filled.
void EffectsContent::Load(const std::filesystem::path& assetsDir, const std::vector<std::string>& cropIds,
                          EffectsContent& out) {
    const std::string file = (assetsDir / File).string();
    const nlohmann::json doc = ContentNode::ParseFile(file);
    // The nodes below point into doc, which therefore has to stay in scope for the whole function.
    const ContentNode root(doc, file);
    root.ExpectObject();
    root.OnlyKeys({"emitters", "harvest", "wreck", "giftBurst", "invincibilityBlink", "engineAnimation"});

    const ContentNode emitters = root.Required("emitters");
    emitters.ExpectObject();
    // Each node is built by hand with its path, so a bad rate in an emitter called "dust" is
    // reported at emitters.dust.rate.
    for (const auto& [name, value] : emitters.Value().items())
        out.Emitters[name] = ReadEmitter(ContentNode(value, root.File(), "emitters." + name));

    if (root.Has("harvest")) {
        const ContentNode harvest = root.Required("harvest");
        harvest.ExpectArray();
        for (std::size_t i = 0; i < harvest.Size(); ++i) {
            const ContentNode e = harvest.At(i);
            e.OnlyKeys({"crop", "emitter"});
            const ContentNode crop = e.Required("crop");
            const std::string id = crop.Id();
            // The error is raised on the crop node, so its path leads to the name, e.g.
            // harvest[2].crop.
            if (std::find(cropIds.begin(), cropIds.end(), id) == cropIds.end())
                crop.Fail("not a plant kind of plants.json: " + crop.Shown());
            out.HarvestEmitters.emplace_back(id, EmitterRef(e.Required("emitter"), out));
        }
    }
    if (root.Has("wreck")) {
        const ContentNode wreck = root.Required("wreck");
        wreck.ExpectArray();
        for (std::size_t i = 0; i < wreck.Size(); ++i) {
            const ContentNode e = wreck.At(i);
            e.OnlyKeys({"emitter", "skinColors", "wheels"});
            // Braced initialisers are evaluated left to right, so an unknown emitter is reported
            // before a wrong flag.
            out.Wreck.push_back({EmitterRef(e.Required("emitter"), out), e.Bool("skinColors", false),
                                 e.Bool("wheels", false)});
        }
    }
    if (root.Has("giftBurst")) {
        const ContentNode g = root.Required("giftBurst");
        g.OnlyKeys({"emitters", "position"});
        const ContentNode list = g.Required("emitters");
        list.ExpectArray();
        for (std::size_t i = 0; i < list.Size(); ++i)
            out.GiftBurst.push_back(EmitterRef(list.At(i), out));
        if (g.Has("position")) out.GiftBurstPosition = Vec3(g.Required("position"));
    }
    if (root.Has("invincibilityBlink")) {
        const ContentNode b = root.Required("invincibilityBlink");
        b.OnlyKeys({"cycles", "minAlpha", "maxAlpha"});
        out.Blink.Cycles = b.Int("cycles", out.Blink.Cycles);
        if (out.Blink.Cycles < 1)
            b.Required("cycles").Fail("must be at least 1, found " + b.Required("cycles").Shown());
        out.Blink.MinAlpha = b.Float("minAlpha", out.Blink.MinAlpha);
        out.Blink.MaxAlpha = b.Float("maxAlpha", out.Blink.MaxAlpha);
        // Only keys present in the file are tested, as the defaults 0.3 and 1 are already in
        // range. Has() comes first, so the 0.0f fallbacks are never used.
        for (const char* key : {"minAlpha", "maxAlpha"})
            if (b.Has(key) && (b.Float(key, 0.0f) < 0.0f || b.Float(key, 0.0f) > 1.0f))
                b.Required(key).Fail("must be in [0, 1], found " + b.Required(key).Shown());
    }
    if (root.Has("engineAnimation")) {
        const ContentNode a = root.Required("engineAnimation");
        a.OnlyKeys({"power", "period", "yPos", "partPosition"});
        out.EngineBob.Power = a.Float("power", out.EngineBob.Power);
        out.EngineBob.Period = a.Float("period", out.EngineBob.Period);
        // EngineAnimation::Advance() divides by its period and does nothing when that is 0 or
        // less, so such a value is refused here.
        if (out.EngineBob.Period <= 0.0f)
            a.Required("period").Fail("must be above 0, found " + a.Required("period").Shown());
        if (a.Has("yPos")) out.EngineBob.YPos = ReadCurve(a.Required("yPos"));
        if (a.Has("partPosition")) out.EngineBob.PartPosition = Vec3(a.Required("partPosition"));
    }
}

} // namespace Progress
