#pragma once
// The skin screen as the designers laid it out: on the interface canvas a
// header with the title and the close button, the band over the 3-D strip
// (dragged to slide it) with the two arrows, and a footer with the group's
// name, its boost plate and the select button; the skin button on the main
// menu; and the 3-D strip itself: stands on their own render layer, drawn
// by the skin-preview camera into the band's viewport.
#include "ui/SkinScreen/BoostDescriptionPlate.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace Engine {
class ModelLibrary;
class Scene;
class SceneObject;
} // namespace Engine
namespace Progress {
class LevelsSettings;
class SkinGroupList;
} // namespace Progress

namespace UI::SkinScreens {

class HarvesterPreview;
class SkinScreen;

class SkinScreenBuild {
public:
    static constexpr const char* ScreenName = "SkinScreen";
    static constexpr const char* OpenButtonName = "Skins";
    static constexpr const char* CellTemplate = "SkinPreviewCell";
    static constexpr const char* StandModel = "skin_stand";
    // The render layer of the strip: only the skin-preview camera draws it.
    static constexpr int PreviewLayer = 7;
    // The strip's viewport: the band between the header and the footer (0..1, bottom left origin).
    static constexpr float ViewportBottom = 0.30f;
    static constexpr float ViewportTop = 0.88f;

    struct Content {
        Progress::SkinGroupList* Skins = nullptr;
        Progress::LevelsSettings* Levels = nullptr;
        // None: cells have no models (tools without a model library).
        const Engine::ModelLibrary* Models = nullptr;
        // The body's colour slot, and the reel's place and scales on a harvester.
        std::string ColorSlot;
        glm::vec3 ReelPosition{0.0f, 0.0f, 3.0f};
        glm::vec3 SmallReel{1.0f};
        glm::vec3 BigReel{1.5f};
        // The main menu's elements that hide while the screen is open.
        std::vector<Engine::SceneObject*> MenuElements;
    };

    struct Built {
        SkinScreen* Screen = nullptr;
        HarvesterPreview* Strip = nullptr;
    };

    // Builds the screen's canvas part under canvas (drawn where it is put), its
    // open button under menuView, its logic under behaviours, its world in the scene.
    static Built Build(Engine::Scene& scene, Engine::SceneObject& canvas, Engine::SceneObject& menuView,
                       Engine::SceneObject& behaviours, const Content& content);

    // A boost plate under parent: a badge with the percentage and the description beside it,
    // placed at position from anchor (0..1 of the parent). The skin screen's footer and the
    // main menu show one each.
    static BoostDescriptionPlate BoostPlate(Engine::Scene& scene, Engine::SceneObject& parent,
                                            glm::vec2 anchor, glm::vec2 position);
};

} // namespace UI::SkinScreens
