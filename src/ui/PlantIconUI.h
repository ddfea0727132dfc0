#pragma once
// A plant kind's picture, drawn from shapes: a head (ear, cob, flower,
// pumpkin or cabbage) on a stalk with a leaf, over a round backdrop. The
// plant kinds name their picture by its icon id ("icon_wheat"); an id the
// game does not know shows a plain green sprout.
#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <string_view>

namespace Engine {
class Image;
}

namespace UI {

class PlantIconUI : public Engine::Behaviour {
public:
    // How one icon id is drawn (sizes as fractions of the icon's width).
    struct Look {
        glm::vec2 Head{0.3f, 0.5f};
        glm::vec4 HeadColor{1.0f};
        glm::vec2 Core{0.0f};
        glm::vec4 CoreColor{1.0f};
        float Stalk = 0.4f;
        glm::vec4 StalkColor{1.0f};
        glm::vec4 LeafColor{1.0f};
    };

    // ---- designer fields: the shapes the look is applied to
    Engine::Image* _head = nullptr;
    Engine::Image* _core = nullptr;
    Engine::Image* _stalk = nullptr;
    Engine::Image* _leaf = nullptr;

    // Shows the icon with this id.
    void SetIcon(std::string_view iconId);
    const std::string& Icon() const { return _icon; }

    // The look of an icon id; known is false for an id the game does not know.
    static const Look& LookFor(std::string_view iconId, bool* known = nullptr);

private:
    std::string _icon;
};

} // namespace UI
