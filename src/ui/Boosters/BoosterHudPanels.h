#pragma once
// The booster panels as the designers laid them out in the HUD: the column of
// active-booster icons at the top right, and the advert offer cards at the
// bottom, above the banner once it has loaded. Icons are glyphs of the icon
// font the pick-ups use, drawn from the canvas's own atlas (the HUD stays one
// texture).
#include <glm/vec2.hpp>

namespace Boosters {
class BoosterDataList;
struct BoosterPickupDesign;
} // namespace Boosters
namespace Engine {
class Scene;
class SceneObject;
} // namespace Engine

namespace UI {

class BoosterAdsPanel;
class BoosterPanel;

struct BoosterPanelsContent {
    // The booster catalogue (the icons' order) and the pick-up design (each icon name's glyph and colour).
    const Boosters::BoosterDataList* Catalogue = nullptr;
    const Boosters::BoosterPickupDesign* Design = nullptr;
    // The canvas font's selection holding the icon font.
    int IconSelection = 0;
};

class BoosterHudPanels {
public:
    // One slot of the icon column, and the step from one slot to the next (canvas units).
    static constexpr float SlotSize = 132.0f;
    static constexpr float SlotStep = 150.0f;
    // Where the cards stand (their centre above the bottom edge) without and with a banner.
    static constexpr float CardsNoBanner = 240.0f;
    static constexpr float CardsWithBanner = 420.0f;

    // Builds both panels: their views at the top of hudView's draw order, their behaviours on
    // new children of behaviours.
    static BoosterHudPanels Build(Engine::Scene& scene, Engine::SceneObject& hudView,
                                  Engine::SceneObject& behaviours, const BoosterPanelsContent& content);

    BoosterPanel* Icons = nullptr;
    BoosterAdsPanel* Offers = nullptr;
};

} // namespace UI
