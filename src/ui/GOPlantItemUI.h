#pragma once
// One row of a result screen's harvest panel: a plant kind's icon and how
// many of it the match earned ("x12").
#include "engine/scene/Behaviour.h"

#include <vector>

namespace Engine {
class Text;
}

namespace UI {

class PlantIconUI;

class GOPlantItemUI : public Engine::Behaviour {
public:
    PlantIconUI* plantIcon = nullptr;
    Engine::Text* earnedCountText = nullptr;
    // Texts whose outline takes the screen's colour.
    std::vector<Engine::Text*> outlineTextForColorize;
};

} // namespace UI
