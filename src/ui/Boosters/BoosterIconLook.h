#pragma once
// What an icon name of the booster definitions (uiIcon, adsBoosterUIIcon)
// shows in the HUD: a glyph of the icon font the pick-ups use, and its colour.
#include <glm/vec4.hpp>

#include <functional>
#include <string>

namespace UI {

struct BoosterIconLook {
    std::string Glyph; // UTF-8 of the glyph's code point
    glm::vec4 Color{1.0f};
};

// The look of an icon name (an empty glyph for a name it does not know).
using BoosterIconLookup = std::function<BoosterIconLook(const std::string& iconName)>;

} // namespace UI
