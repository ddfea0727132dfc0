#pragma once
// The interface of the game scene as the designers laid it out: one canvas
// holding, bottom to top, the match HUD (clock, share bar, leaderboard,
// floating labels, level-up pop-ups, countdown message), the end-of-match
// screens and the pause overlay, the waiting and loading overlays and the
// start-up splash cover; and, outside the canvas, the always-active behaviours
// that drive them with the screen manager. Everything is one texture (the glyph atlas with its solid block)
// and unclipped, so the canvas draws in one call.
#include "ui/EndScreens.h"

#include "engine/scene/ObjectId.h"

namespace Engine {
class CameraComponent;
class Canvas;
class FontAtlas;
class Scene;
class SceneObject;
} // namespace Engine

namespace UI::MainMenu {
class MainMenuUI;
struct MainMenuContent;
} // namespace UI::MainMenu

namespace UI {

class BoosterAdsPanel;
class BoosterPanel;
struct BoosterPanelsContent;
class GamePlayUI;
class OSDManager;
class RankerManager;
class UIManager;

class GameScreens {
public:
    static constexpr const char* CanvasName = "UICanvas";
    // Plates the leaderboard has: one for every harvester a match may hold.
    static constexpr int PlateCount = 8;
    // Drawn above the joystick overlay.
    static constexpr int CanvasSortingOrder = 1;

    // Builds the interface in scene. font: the glyph atlas texts are drawn
    // and measured with (none: texts keep their content but draw nothing);
    // gameCamera: what labels and pop-ups are placed by.
    // menu: what the main menu is built from (none: no main menu); boosters: what the
    // HUD's booster panels show (none: no booster panels).
    static GameScreens Build(Engine::Scene& scene, Engine::FontAtlas* font,
                             Engine::CameraComponent* gameCamera,
                             const MainMenu::MainMenuContent* menu = nullptr,
                             const BoosterPanelsContent* boosters = nullptr);

    Engine::Canvas* Canvas = nullptr;
    UIManager* Manager = nullptr;
    GamePlayUI* Hud = nullptr;
    RankerManager* Ranker = nullptr;
    OSDManager* Labels = nullptr;
    MainMenu::MainMenuUI* Menu = nullptr;
    // The active-booster icons and the advert offer cards of the HUD.
    BoosterPanel* BoosterIcons = nullptr;
    BoosterAdsPanel* BoosterOffers = nullptr;
    // The revive offer, the result screens, the rate-us prompt and the pause overlay.
    EndScreens End;
};

} // namespace UI
