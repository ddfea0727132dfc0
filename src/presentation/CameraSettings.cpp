/*
 * Reads camera values from JSON, checks them and copies them into the camera components. LoadFile
 * starts from a default-constructed CameraSettings and replaces what the file provides, section by
 * section, so a missing section or key keeps its default. Range checks run during loading, and the
 * ApplyTo overloads copy without checking again. Settings filled in by other means must therefore
 * already respect the same limits.
 */
#include "presentation/CameraSettings.h"

#include "presentation/CameraController.h"
#include "presentation/SkinCamera.h"
#include "presentation/UICamera.h"
#include "progress/ContentNode.h"

#include <cmath>

namespace Presentation {

namespace {

using Progress::ContentNode;

float FieldOfView(const ContentNode& parent, const char* key, float fallback) {
    if (!parent.Has(key)) return fallback;
    const ContentNode n = parent.Required(key);
    const float v = n.Float();
    // Both ends are excluded. Writing the test as a negated range also rejects NaN, for which
    // every comparison is false.
    if (!(v > 0.0f && v < 180.0f)) n.Fail("a field of view must lie between 0 and 180 degrees");
    return v;
}

// Checks only the shape; limits on the components are left to the caller.
glm::vec3 Vector(const ContentNode& n) {
    n.ExpectArray();
    if (n.Size() != 3) n.Fail("expected [x, y, z]");
    return {n.At(0).Float(), n.At(1).Float(), n.At(2).Float()};
}

float Zoom(const ContentNode& parent, const char* key, float fallback) {
    if (!parent.Has(key)) return fallback;
    const ContentNode n = parent.Required(key);
    const float v = n.Float();
    // Unlike a field of view, both ends are allowed, matching the 0 to 1 range the default curves
    // span.
    if (!(v >= 0.0f && v <= 1.0f)) n.Fail("a zoom lies between 0 and 1");
    return v;
}

} // namespace

CameraSettings CameraSettings::LoadFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    const nlohmann::json doc = ContentNode::ParseFile(name);
    const ContentNode root(doc, name);
    root.ExpectObject();
    root.OnlyKeys({"comment", "follow", "skinCamera", "uiCamera"});
    CameraSettings s;
    if (root.Has("follow")) {
        const ContentNode f = root.Required("follow");
        f.ExpectObject();
        f.OnlyKeys({"comment", "sheafLimitForZoom", "zoomSpeed", "minZoom", "maxZoom", "distanceCurve",
                    "heightCurve", "behindDirectionVector", "inGameFOV", "inMenuFOV"});
        s.SheafLimitForZoom = f.Int("sheafLimitForZoom", s.SheafLimitForZoom);
        // The default is positive, so a negative value can only have come from the file and
        // Required finds the key to report.
        if (s.SheafLimitForZoom < 0) f.Required("sheafLimitForZoom").Fail("cannot be negative");
        s.ZoomSpeed = f.Float("zoomSpeed", s.ZoomSpeed);
        // A smooth zoom moves by speed times frame time, so at 0 it would never reach its target.
        if (!(s.ZoomSpeed > 0.0f)) f.Required("zoomSpeed").Fail("must be above 0");
        s.MinZoom = Zoom(f, "minZoom", s.MinZoom);
        s.MaxZoom = Zoom(f, "maxZoom", s.MaxZoom);
        // Compared after both are read, so defaults take part: a file giving only minZoom 0.9
        // fails against the default maximum of 0.8. The camera's clamp depends on this order.
        if (s.MinZoom > s.MaxZoom) f.Required("minZoom").Fail("must not exceed maxZoom");
        if (f.Has("distanceCurve")) s.DistanceCurve = CameraCurve::FromContent(f.Required("distanceCurve"));
        if (f.Has("heightCurve")) s.HeightCurve = CameraCurve::FromContent(f.Required("heightCurve"));
        if (f.Has("behindDirectionVector")) {
            const ContentNode b = f.Required("behindDirectionVector");
            s.BehindDirectionVector = Vector(b);
            const glm::vec3 v = s.BehindDirectionVector;
            // The camera multiplies this vector by the distance. A zero vector would cancel the
            // distance and leave the camera straight above its target. Length is otherwise free
            // and scales the distance.
            if (!(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) ||
                (v.x == 0 && v.y == 0 && v.z == 0))
                b.Fail("expected a non-zero direction");
        }
        s.InGameFOV = FieldOfView(f, "inGameFOV", s.InGameFOV);
        s.InMenuFOV = FieldOfView(f, "inMenuFOV", s.InMenuFOV);
    }
    if (root.Has("skinCamera")) {
        const ContentNode k = root.Required("skinCamera");
        k.ExpectObject();
        k.OnlyKeys({"comment", "skinFOV", "mainMenuFOV", "duration"});
        s.SkinFOV = FieldOfView(k, "skinFOV", s.SkinFOV);
        s.SkinMainMenuFOV = FieldOfView(k, "mainMenuFOV", s.SkinMainMenuFOV);
        s.SkinDuration = k.Float("duration", s.SkinDuration);
        // Zero is allowed and makes the skin camera jump to its target.
        if (!(s.SkinDuration >= 0.0f)) k.Required("duration").Fail("cannot be negative");
    }
    if (root.Has("uiCamera")) {
        const ContentNode u = root.Required("uiCamera");
        u.ExpectObject();
        u.OnlyKeys({"comment", "inGameFov", "mainMenuFov"});
        s.UIInGameFov = FieldOfView(u, "inGameFov", s.UIInGameFov);
        s.UIMainMenuFov = FieldOfView(u, "mainMenuFov", s.UIMainMenuFov);
    }
    return s;
}

// Copies the values without re-evaluating the curves. The camera's cached distance and height
// change only when it next applies them, which Awake does, so this belongs before Awake. The
// machine and the tracked object are not part of the settings and must be assigned separately.
void CameraSettings::ApplyTo(CameraController& c) const {
    c.sheafLimitForZoom = SheafLimitForZoom;
    c.zoomSpeed = ZoomSpeed;
    c.minZoom = MinZoom;
    c.maxZoom = MaxZoom;
    c.distanceCurve = DistanceCurve;
    c.heightCurve = HeightCurve;
    c.behindDirectionVector = BehindDirectionVector;
    c._inGameFOV = InGameFOV;
    c._inMenuFOV = InMenuFOV;
}

// The two fields of view are read when the skin screen opens or closes, so new values count from
// the next signal, while the duration is read on each frame of a running interpolation.
void CameraSettings::ApplyTo(SkinCamera& c) const {
    c._skinFOV = SkinFOV;
    c._mainMenuFOV = SkinMainMenuFOV;
    c._duration = SkinDuration;
}

void CameraSettings::ApplyTo(UICamera& c) const {
    c._inGameFov = UIInGameFov;
    c._mainMenuFov = UIMainMenuFov;
}

} // namespace Presentation
