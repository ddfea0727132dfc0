#pragma once
// The models and field content a running game builds its scene from: the
// procedural model library (assets/models), the plant model source over it,
// and the field layouts and tiles of every level, checked at load. Registers
// the level world templates (and the prop kind) with a scene, so the match
// lifecycle can build and generate a level's field. Also the booster designer
// data, checked against the levels.
#include "engine/render/ModelLibrary.h"
#include "field/PlantModelLibrarySource.h"

#include <filesystem>
#include <memory>

namespace Boosters {
class BoosterContent;
}
namespace Engine {
class TemplateRegistry;
}
namespace Field {
class FieldContent;
}
namespace Progress {
class GameContent;
}

namespace App {

class SceneAssets {
public:
    // Throws Engine::DataError naming the file for broken field data or a broken model.
    SceneAssets(const std::filesystem::path& assetsDir, const Progress::GameContent& content);
    ~SceneAssets();
    SceneAssets(const SceneAssets&) = delete;
    SceneAssets& operator=(const SceneAssets&) = delete;

    // The level world templates (one per field layout) and the "Prop" kind.
    void RegisterTemplates(Engine::TemplateRegistry& templates) const;

    const Engine::ModelLibrary& Models() const { return _models; }
    const Field::FieldContent& Fields() const { return *_fields; }
    // The booster catalogue and groups (assets/boosters).
    Boosters::BoosterContent& Boosters() const { return *_boosters; }

    // Folder of the model files under the assets folder.
    static constexpr const char* ModelsFolder = "models";

private:
    Engine::ModelLibrary _models;
    Field::PlantModelLibrarySource _plantModels{_models};
    std::unique_ptr<Field::FieldContent> _fields;
    std::unique_ptr<Boosters::BoosterContent> _boosters;
};

} // namespace App
