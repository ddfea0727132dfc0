#pragma once
// The designer values of the game camera, its skin-screen zoom and the
// interface camera, read from one file (assets/camera/camera.json) and handed
// to the behaviours before they wake.
#include "presentation/CameraCurve.h"

#include <glm/vec3.hpp>

#include <filesystem>

namespace Presentation {

class CameraController;
class SkinCamera;
class UICamera;

struct CameraSettings {
    // The designer file, relative to the assets folder.
    static constexpr const char* DefaultFile = "camera/camera.json";

    int SheafLimitForZoom = 20;
    float ZoomSpeed = 0.5f;
    float MinZoom = 0.3f;
    float MaxZoom = 0.8f;
    CameraCurve DistanceCurve = CameraCurve::Linear(20.0f, 40.0f);
    CameraCurve HeightCurve = CameraCurve::Linear(30.0f, 60.0f);
    glm::vec3 BehindDirectionVector{0.0f, 0.0f, -1.0f};
    float InGameFOV = 36.0f;
    float InMenuFOV = 60.0f;
    float SkinFOV = 24.0f;
    float SkinMainMenuFOV = 60.0f;
    float SkinDuration = 1.0f;
    float UIInGameFov = 36.0f;
    float UIMainMenuFov = 60.0f;

    // Reads the file; every error names the file, the key path and the value
    // (Progress::ContentError). Absent keys keep the defaults above.
    static CameraSettings LoadFile(const std::filesystem::path& file);

    void ApplyTo(CameraController& camera) const;
    void ApplyTo(SkinCamera& camera) const;
    void ApplyTo(UICamera& camera) const;
};

} // namespace Presentation
