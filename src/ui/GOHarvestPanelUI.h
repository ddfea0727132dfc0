#pragma once
// The plants a match earned, one row per plant kind in the order they were
// first gathered, as many kinds as there are rows.
#include "engine/scene/Behaviour.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace Core {
class PlantCounts;
}

namespace UI {

class GOPlantItemUI;

class GOHarvestPanelUI : public Engine::Behaviour {
public:
    std::vector<GOPlantItemUI*> plantItems;
    // Locale key of a row's count, {0} the number ("x12").
    std::string _countKey = "plantCount";

    // Hides every row, then fills one per earned plant kind (none: nothing earned).
    void Init(const Core::PlantCounts* earned);
    // Outline colour of every row's listed texts.
    void Colorize(const glm::vec4& color);
};

} // namespace UI
