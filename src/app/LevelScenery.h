#pragma once
// The visible ground and fence of a generated level: a ground slab under the
// fenced area and one wall model per collider of the level's layout, added as
// children of the level's world object (so they go with it). Plants are drawn
// by the instanced renderer; this is the rest of the level's look.
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {
class Model;
class ModelLibrary;
class SceneObject;
} // namespace Engine
namespace Field {
class FieldContent;
class FieldLayout;
} // namespace Field
namespace Progress {
class LevelData;
}

namespace App {

class LevelScenery : public Engine::Behaviour {
public:
    // Names of the models used.
    static constexpr const char* GroundModel = "ground"; // the soil under the crop
    static constexpr const char* WallModel = "wall";
    // The land outside the fence, and how far it reaches beyond it on every side.
    static constexpr const char* SurroundingsModel = "surroundings";
    static constexpr float SurroundingsMargin = 80.0f;

    LevelScenery(const Engine::ModelLibrary& models, const Field::FieldContent& fields)
        : _models(models), _fields(fields) {}

    // Adds ground and walls of layout under world.
    void Build(Engine::SceneObject& world, const Field::FieldLayout& layout) const;
    // Paints the ground under world in the colour the current mode shows:
    // colour-blind safe mode's dark soil, or the model's own colour.
    static void ColourGround(Engine::SceneObject& world);
    static constexpr const char* GroundName = "Scenery_Ground";

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void AddSlab(Engine::SceneObject& world, const Engine::Model& model, const char* name,
                 const glm::vec3& centre, const glm::vec2& size) const;
    void OnLevelGenerated(const Progress::LevelData* level);

    const Engine::ModelLibrary& _models;
    const Field::FieldContent& _fields;
    Rx::CompositeDisposable _ltt;
};

} // namespace App
