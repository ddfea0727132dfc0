#pragma once
// The scene-object templates that show skins on their own: one SkinObject
// template per harvester model the skins name (named after the model), one
// SkinModel template per drone model (likewise), and the kinds behind them
// ("SkinObject", "SkinModel", "SkinAccessory", each built from {"model": name}).
#include <glm/vec3.hpp>

#include <functional>

namespace Engine {
class MeshRenderer;
class ModelLibrary;
class SceneObject;
class TemplateRegistry;
} // namespace Engine

namespace Progress {

class SkinGroupList;

struct SkinTemplates {
    static constexpr const char* SkinObjectKind = "SkinObject";
    static constexpr const char* SkinModelKind = "SkinModel";
    static constexpr const char* SkinAccessoryKind = "SkinAccessory";

    // How a harvester model sits on a harvester: its scale and where the first truck hooks on.
    struct Placement {
        float ModelScale = 1.0f;
        glm::vec3 TrailAnchor{0.0f};
        // Fits a skin object built here with what the layers above add to a body (its engine
        // part); none: the bare model.
        std::function<void(Engine::SceneObject& skin, Engine::MeshRenderer& body)> EquipBody;
    };

    // Registers the kinds (once) and the templates of every skin of skins; a name
    // that is already a template is left as it is. The models must outlive the templates.
    static void Register(Engine::TemplateRegistry& templates, const Engine::ModelLibrary& models,
                         const SkinGroupList& skins, Placement placement);
};

} // namespace Progress
