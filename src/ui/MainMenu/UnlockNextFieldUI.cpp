/*
 * Pairs a level's plant requirements with a fixed set of rows by position, and later finds a row
 * again by the kind it shows. Init comes first: SetupPlantCount reaches its row through
 * GetPlantPanelTransform, which skips inactive rows.
 */
#include "ui/MainMenu/UnlockNextFieldUI.h"

#include "ui/MainMenu/PlantItemUI.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/GameData.h"
#include "progress/LevelData.h"
#include "progress/LevelsSettings.h"

namespace UI::MainMenu {

void UnlockNextFieldUI::Init(int field, Progress::LevelsSettings& levels) {
    const Progress::LevelData* level = levels.GetLevelDataAt(field);
    // A field without level data has zero requirements, which hides all the rows.
    const std::size_t needs = level ? level->UnlockPlants().size() : 0;
    for (std::size_t i = 0; i < plantItems.size(); ++i) {
        PlantItemUI* row = plantItems[i];
        if (!row) continue;
        // With 2 requirements and 4 rows, rows 0 and 1 are filled while 2 and 3 get null and are
        // hidden. Requirements past the last row are not shown.
        const Progress::UnlockPlantInfo* need = i < needs ? &level->UnlockPlants()[i] : nullptr;
        if (!need || !need->PlantData) {
            row->StopCounting();
            row->Object().SetActive(false);
            continue;
        }
        row->Object().SetActive(true);
        row->Init(*need->PlantData, Progress::GameData::GetHarvestedPlantCount(*need->PlantData),
                  need->count);
    }
}

void UnlockNextFieldUI::SetupPlantCount(int field, const Progress::PlantData& kind, int amount,
                                        float collectTime, float delay) {
    const Progress::LevelData* level = _levelsSettings ? _levelsSettings->GetLevelDataAt(field) : nullptr;
    if (!level) return;
    for (const Progress::UnlockPlantInfo& need : level->UnlockPlants()) {
        // Kinds are compared by address, so the caller must pass the same PlantData object the
        // level data points to.
        if (need.PlantData != &kind) continue;
        if (PlantItemUI* row = GetPlantPanelTransform(kind))
            row->SetupPlantCount(amount, need.count, collectTime, delay);
        return;
    }
}

PlantItemUI* UnlockNextFieldUI::GetPlantPanelTransform(const Progress::PlantData& kind) const {
    for (PlantItemUI* row : plantItems)
        if (row && row->Object().ActiveSelf() && row->PlantType() == &kind) return row;
    return nullptr;
}

void UnlockNextFieldUI::Colorize(const glm::vec4& color) {
    for (Engine::Image* i : imagesForColorize)
        if (i) i->Color = color;
    for (Engine::Text* t : outlineTextForColorize)
        if (t) t->OutlineColor = color;
}

} // namespace UI::MainMenu
