/*
 * Derives the view and projection from a camera's pose and lens, and maps points between world,
 * viewport and pixel space. WorldToViewportPoint and ViewportPointToRay go opposite ways through
 * the same ViewProjection, so both rely on its left-handed axes and -1..1 clip depth.
 */
#include "engine/render/Camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace Engine {

glm::vec3 Camera::Forward() const {
    return Rotation * glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 Camera::Up() const {
    return Rotation * glm::vec3(0.0f, 1.0f, 0.0f);
}
glm::vec3 Camera::Right() const {
    return Rotation * glm::vec3(1.0f, 0.0f, 0.0f);
}

void Camera::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 dir = target - Position;
    // A target within about 1e-6 units gives no direction, so the rotation is kept.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 hint = up;
    // Within about 0.8 degrees of the hint the cross product nearly vanishes. With +z as the
    // substitute, looking straight down puts world +z at the top of the picture.
    if (std::abs(glm::dot(dir, glm::normalize(hint))) > 0.9999f) hint = glm::vec3(0.0f, 0.0f, 1.0f);
    // Left-handed basis: right = up x forward.
    const glm::vec3 right = glm::normalize(glm::cross(hint, dir));
    const glm::vec3 realUp = glm::cross(dir, right);
    // The columns are the images of local x, y and z, matching Right, Up and Forward.
    Rotation = glm::quat_cast(glm::mat3(right, realUp, dir));
}

glm::mat4 Camera::ViewMatrix() const {
    return glm::lookAtLH(Position, Position + Forward(), Up());
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect > 0.0f ? Aspect : 1.0f;
    return glm::perspectiveLH_NO(glm::radians(FieldOfView), aspect, NearClip, FarClip);
}

// Rounds edges, not sizes, so neighbouring viewports meet without gap or overlap. At width 5, two
// halves get 3 and 2 pixels; rounding each width would give 3 and 3.
glm::ivec4 Camera::PixelRect(int w, int h) const {
    const int x = static_cast<int>(std::lround(Viewport.X * w));
    const int y = static_cast<int>(std::lround(Viewport.Y * h));
    const int x1 = static_cast<int>(std::lround((Viewport.X + Viewport.Width) * w));
    const int y1 = static_cast<int>(std::lround((Viewport.Y + Viewport.Height) * h));
    return {x, y, std::max(0, x1 - x), std::max(0, y1 - y)};
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 clip = ViewProjection() * glm::vec4(world, 1.0f);
    const float depth = glm::dot(world - Position, Forward());
    // A point in the camera's own plane has no projection; the viewport centre is returned instead
    // of dividing by zero. Behind the camera w is negative and x, y come out mirrored, so callers
    // need to check z.
    if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, depth};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth};
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::mat4 inv = glm::inverse(ViewProjection());
    const glm::vec2 ndc = viewport * 2.0f - 1.0f;
    // Unprojects the point on the near and far planes, so the ray starts on the near plane, not at
    // Position.
    glm::vec4 nearP = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farP = inv * glm::vec4(ndc, 1.0f, 1.0f);
    nearP /= nearP.w;
    farP /= farP.w;
    return {glm::vec3(nearP), glm::normalize(glm::vec3(farP - nearP))};
}

} // namespace Engine
