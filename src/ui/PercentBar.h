#pragma once
// The collision result's bar: the user's share of the field against the best
// share the user ever had on it.
#include "engine/scene/Behaviour.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace UI {

class PercentBar : public Engine::Behaviour {
public:
    // ---- designer fields
    Engine::Image* valueImage = nullptr; // filled with share / 100
    Engine::Text* _bestText = nullptr;
    std::string _bestKey = "best";
    Engine::Text* valueText = nullptr;
    std::vector<Engine::Text*> outlineTextForColorize;
    std::vector<Engine::Image*> imagesForColorize;

    // share and best in percent: the fill, the share's text, and "Best" with the best's text.
    void Init(float share, float best);
    void Colorize(const glm::vec4& color);
};

} // namespace UI
