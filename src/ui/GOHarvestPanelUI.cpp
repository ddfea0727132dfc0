/*
 * Shows what a match earned in a fixed set of ready-made rows: Init hides them, then switches on
 * one per plant kind, and Colorize sets the outlines of hidden rows too.
 */
#include "ui/GOHarvestPanelUI.h"

#include "ui/GOPlantItemUI.h"
#include "ui/PlantIconUI.h"

#include "core/PlantCounts.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "progress/Locale.h"
#include "progress/PlantData.h"

#include <string>

namespace UI {

void GOHarvestPanelUI::Init(const Core::PlantCounts* earned) {
    for (GOPlantItemUI* row : plantItems)
        if (row) row->Object().SetActive(false);
    if (earned == nullptr || earned->Empty()) return;
    std::size_t next = 0;
    for (const Core::PlantCounts::Entry& e : earned->Entries()) {
        if (next >= plantItems.size()) break;
        // Skipped before a row is taken, so an entry without a plant leaves no gap. With four rows
        // and five kinds, the fifth is dropped by the check above.
        if (e.Plant == nullptr) continue;
        GOPlantItemUI* row = plantItems[next++];
        if (!row) continue;
        row->Object().SetActive(true);
        if (row->plantIcon) row->plantIcon->SetIcon(e.Plant->UIIcon());
        if (row->earnedCountText)
            row->earnedCountText->SetText(Progress::Locale::FormatText(Progress::Locale::GetLocal(_countKey),
                                                                       {std::to_string(e.Count)}));
    }
}

void GOHarvestPanelUI::Colorize(const glm::vec4& color) {
    for (GOPlantItemUI* row : plantItems)
        if (row)
            for (Engine::Text* t : row->outlineTextForColorize)
                if (t) t->OutlineColor = color;
}

} // namespace UI
