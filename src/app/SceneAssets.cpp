#include "app/SceneAssets.h"

#include "boosters/BoosterContent.h"
#include "field/FieldContent.h"
#include "field/PlayField.h"
#include "field/Prop.h"
#include "progress/GameContent.h"

namespace App {

SceneAssets::SceneAssets(const std::filesystem::path& assetsDir, const Progress::GameContent& content) {
    // A broken model is bad content like any other: ModelError is a data error naming the file.
    _models.LoadDirectory(assetsDir / ModelsFolder);
    _fields = Field::FieldContent::Load(assetsDir, content, &_plantModels);
    _boosters = Boosters::BoosterContent::Load(assetsDir, content.Levels.Levels());
}

SceneAssets::~SceneAssets() = default;

void SceneAssets::RegisterTemplates(Engine::TemplateRegistry& templates) const {
    Field::PlayField::RegisterTemplates(templates, *_fields);
    Field::Prop::RegisterTemplateKind(templates, _models);
}

} // namespace App
