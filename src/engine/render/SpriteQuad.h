#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

// One camera-facing quad: it stays parallel to the view plane of whichever camera
// draws it. Offset shifts the quad within that plane (laying out glyphs of a
// floating label around one anchor). 64 bytes.
struct SpriteQuad {
    glm::vec3 Center{0.0f};
    float Rotation = 0.0f;                    // radians, counter-clockwise on screen
    glm::vec2 Size{1.0f};                     // world units
    glm::vec2 Offset{0.0f};                   // world units along camera right / up
    glm::vec4 UvRect{0.0f, 0.0f, 1.0f, 1.0f}; // u0, v0, u1, v1
    glm::vec4 Color{1.0f};
};

} // namespace Engine
