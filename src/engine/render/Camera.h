#pragma once
// A perspective camera. It looks along its local +z with +y up and +x to the
// right (left-handed, like the game's ground plane: course 0 is +z, 90 is +x),
// draws the layers of its culling mask into its viewport, in Depth order.
#include "engine/render/Frustum.h"
#include "engine/render/RenderLayer.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace Engine {

enum class CameraClear : std::uint8_t { SolidColor, DepthOnly, Nothing };

// Part of the back buffer, in 0..1 with the origin at the bottom left.
struct ViewportRect {
    float X = 0.0f, Y = 0.0f, Width = 1.0f, Height = 1.0f;
};

// A ray from a camera; Direction is unit length.
struct Ray {
    glm::vec3 Origin{0.0f};
    glm::vec3 Direction{0.0f, 0.0f, 1.0f};
};

class Camera {
public:
    explicit Camera(std::string name = "Camera") : Name(std::move(name)) {}

    std::string Name;
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float FieldOfView = 60.0f; // vertical, degrees
    float NearClip = 0.3f;
    float FarClip = 1000.0f;
    // Width over height of the viewport in pixels; the renderer refreshes it every
    // frame from the back buffer, headless code may set it.
    float Aspect = 540.0f / 960.0f;
    ViewportRect Viewport;
    LayerMask CullingMask = RenderLayer::Everything;
    CameraClear Clear = CameraClear::SolidColor;
    glm::vec4 ClearColor{0.45f, 0.62f, 0.80f, 1.0f};
    float Depth = 0.0f; // lower draws first
    bool Enabled = true;
    // The first enabled camera (by Depth) with this set decides where the shadow map is fitted.
    bool RenderShadows = true;
    float ShadowDistance = 60.0f;

    glm::vec3 Forward() const;
    glm::vec3 Up() const;
    glm::vec3 Right() const;
    // Turns the camera to look at target with world up as the up hint.
    void LookAt(const glm::vec3& target, const glm::vec3& up = {0.0f, 1.0f, 0.0f});

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }
    Frustum ViewFrustum() const { return Frustum::FromViewProjection(ViewProjection()); }
    // Pixel rectangle (x, y from the bottom left, width, height) inside a back buffer.
    glm::ivec4 PixelRect(int backBufferWidth, int backBufferHeight) const;

    // World point to viewport coordinates: x, y in 0..1 from the bottom left,
    // z the distance in front of the camera (negative behind it).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // The ray through a viewport point (0..1, bottom left origin).
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
};

} // namespace Engine
