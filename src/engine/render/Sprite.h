#pragma once
#include <glm/vec4.hpp>

namespace Engine {

class Texture;

// A picture: a rectangle (u0, v0, u1, v1; v0 is the top) of a texture.
// No texture means plain white, tinted by whoever draws it. 24 bytes.
struct Sprite {
    const Texture* SourceTexture = nullptr;
    glm::vec4 UvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace Engine
