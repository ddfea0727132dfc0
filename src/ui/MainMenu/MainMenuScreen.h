#pragma once
// The main menu as the designers laid it out: the carousel world (a strip of
// fields on their own render layer, drawn by the menu camera while the menu
// shows, with the menu harvester), and on the interface canvas the name
// field, the settings drop-down, the best-share bar, the next-field panel,
// the two advert offers, the play button, the flying plant icons, the input
// blocker and the question asked before quitting.
#include <glm/vec3.hpp>

#include <string>

namespace Engine {
class CameraComponent;
class Canvas;
class ModelLibrary;
class Scene;
class SceneObject;
} // namespace Engine
namespace Progress {
class EffectsContent;
class LevelsSettings;
class SkinGroupList;
} // namespace Progress

namespace UI::MainMenu {

class MainMenuUI;

// What the menu is built from.
struct MainMenuContent {
    // The fields, in order (must outlive the scene).
    Progress::LevelsSettings* Levels = nullptr;
    // Field, plant and gift models; none: the carousel has no models (headless tools).
    const Engine::ModelLibrary* Models = nullptr;
    // The match camera, which must not draw the menu's layer.
    Engine::CameraComponent* GameCamera = nullptr;
    // Where the reel sits on a harvester and its scale for a small and a bigger start.
    glm::vec3 ReelPosition{0.0f, 0.0f, 3.0f};
    glm::vec3 SmallReel{4.5f, 1.5f, 1.5f};
    glm::vec3 BigReel{7.5f, 1.7f, 1.7f};
    // The skin groups the skin screen shows (none: no skin screen), and the harvester body's
    // colour slot a variant's colour goes on.
    Progress::SkinGroupList* Skins = nullptr;
    std::string ColorSlot;
    // Particle effects (the gift's burst, the engine part of skin previews); none: no particles.
    const Progress::EffectsContent* Effects = nullptr;
};

class MainMenuScreen {
public:
    static constexpr const char* ScreenName = "MainMenu";
    // The render layer of the carousel world: only the menu camera draws it.
    static constexpr int MenuLayer = 6;
    // Rows of the next-field panel.
    static constexpr int PlantRows = 3;
    // Models the carousel draws with.
    static constexpr const char* FieldModel = "menu_field";
    static constexpr const char* GiftModel = "gift_box";
    static constexpr const char* BurstModel = "gift_burst";
    // The pooled particle effect of a gift bursting open.
    static constexpr const char* GiftBurstTemplate = "GiftBurstFX";

    // Builds the menu: its canvas part under canvas (drawn where it is put among
    // the screens), its logic under behaviours, its world and camera in the scene.
    static MainMenuUI& Build(Engine::Scene& scene, Engine::SceneObject& canvas,
                             Engine::SceneObject& behaviours, Engine::Canvas& canvasComponent,
                             const MainMenuContent& content);
    // The start-up's progress bar on the loading overlay (its view loadingView), with what drives it.
    static void BuildStartUpLoading(Engine::Scene& scene, Engine::SceneObject& loadingView,
                                    Engine::SceneObject& behaviours, MainMenuUI& menu);
};

} // namespace UI::MainMenu
