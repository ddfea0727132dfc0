#pragma once
// The visible ground and fence of a generated level: a ground slab under the
// fenced area and one wall model per collider of the level's layout, added as
// children of the level's world object (so they go with it). Plants are drawn
// by the instanced renderer; this is the rest of the level's look.
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"

namespace Engine {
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
    static constexpr const char* GroundModel = "ground";
    static constexpr const char* WallModel = "wall";

    LevelScenery(const Engine::ModelLibrary& models, const Field::FieldContent& fields)
        : _models(models), _fields(fields) {}

    // Adds ground and walls of layout under world.
    void Build(Engine::SceneObject& world, const Field::FieldLayout& layout) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLevelGenerated(const Progress::LevelData* level);

    const Engine::ModelLibrary& _models;
    const Field::FieldContent& _fields;
    Rx::CompositeDisposable _ltt;
};

} // namespace App
