#pragma once
// What a harvester wears: its body model, colour, wheel flag and skin id.
// Until skins are designer assets of their own every harvester wears the
// designer default look of its template.
#include <glm/vec4.hpp>

#include <string>

namespace Harvesters {

struct SkinLook {
    // Skin id (SkinIdData on the entity).
    std::string Id;
    // Model of the body, by model-library name.
    std::string Model;
    // Tint shared by body, reel and trucks ("_Color").
    glm::vec4 Color{1.0f};
    // Whether the break-apart model shows wheel debris.
    bool HasWheels = true;
};

} // namespace Harvesters
