#pragma once
// The panel of plants the next field requires: one row per requirement (as
// many as there are rows), each with the user's saved count of that kind.
#include "engine/scene/Behaviour.h"

#include <glm/vec4.hpp>

#include <vector>

namespace Engine {
class Image;
class Text;
} // namespace Engine
namespace Progress {
class LevelData;
class LevelsSettings;
class PlantData;
} // namespace Progress

namespace UI::MainMenu {

class PlantItemUI;

class UnlockNextFieldUI : public Engine::Behaviour {
public:
    // ---- designer fields
    std::vector<PlantItemUI*> plantItems;
    std::vector<Engine::Image*> imagesForColorize;
    std::vector<Engine::Text*> outlineTextForColorize;
    Progress::LevelsSettings* _levelsSettings = nullptr;

    // Fills the rows for field (1-based) and hides the rows it does not need.
    void Init(int field, Progress::LevelsSettings& levels);
    // The active row of kind counts up by amount (capped at the field's requirement);
    // nothing when the field does not require the kind.
    void SetupPlantCount(int field, const Progress::PlantData& kind, int amount, float collectTime,
                         float delay);
    // The active row showing kind, or null.
    PlantItemUI* GetPlantPanelTransform(const Progress::PlantData& kind) const;
    void Colorize(const glm::vec4& color);
};

} // namespace UI::MainMenu
