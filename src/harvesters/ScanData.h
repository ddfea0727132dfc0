#pragma once
// The wall-scan geometry of a harvester: how far it keeps its centre from the
// arena walls, how far around it walls count as near, and how far ahead the
// wall look-ahead reaches.
#include <cmath>
#include <limits>

namespace Engine {
class Transform;
}

namespace Harvesters {

struct ScanData {
    // Body radius: the arena clamp keeps the centre this far inside.
    float _bodyRadius = 3.0f;
    // Walls within this radius count as near.
    float _wallsScanRadius = 5.0f;
    // Reach of the forward wall look-ahead.
    float _maxScanDistance = 16.0f;
    // Smallest turn the look-ahead may settle on, degrees; derived by OnValidate.
    float _minScanAngle = std::numeric_limits<float>::quiet_NaN();

    // Parent of the four scan points; kept aligned with the world axes.
    Engine::Transform* Root = nullptr;
    Engine::Transform* LftScanPoint = nullptr;
    Engine::Transform* FwdScanPoint = nullptr;
    Engine::Transform* RhtScanPoint = nullptr;
    Engine::Transform* BckScanPoint = nullptr;

    // The look-ahead can run: a positive reach and all four points set.
    bool IsValid() const {
        return _maxScanDistance > 0.0f && LftScanPoint && FwdScanPoint && RhtScanPoint && BckScanPoint;
    }
    // Turns Root to the yaw y (degrees); the harvester passes minus its course.
    void SetRotation(float y);
    // Recomputes the derived angle; run after the designer values change.
    void OnValidate() { _minScanAngle = MinScanAngleFor(_bodyRadius, _maxScanDistance); }
    // atan(bodyRadius / maxScanDistance) in degrees (factor 57.29578).
    static float MinScanAngleFor(float bodyRadius, float maxScanDistance) {
        return std::atan(bodyRadius / maxScanDistance) * 57.29578f;
    }
};

} // namespace Harvesters
