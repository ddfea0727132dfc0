#pragma once
// A directional light with its ambient term. The game keeps two (match and
// menu) and enables the one its state needs; the renderer shades with up to two
// enabled lights and takes the shadow from the first that casts one.
#include <glm/vec3.hpp>

#include <string>

namespace Engine {

class Light {
public:
    explicit Light(std::string name = "Light") : Name(std::move(name)) {}

    std::string Name;
    // Direction the light travels (from the light towards the scene).
    glm::vec3 Direction{0.3f, -1.0f, 0.5f};
    glm::vec3 Color{1.0f, 0.97f, 0.9f};
    float Intensity = 1.0f;
    // Light that reaches every surface regardless of direction.
    glm::vec3 Ambient{0.42f, 0.45f, 0.5f};
    bool CastShadows = true;
    bool Enabled = true;
};

} // namespace Engine
