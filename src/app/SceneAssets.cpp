#include "app/SceneAssets.h"

#include "field/FieldContent.h"
#include "field/PlayField.h"
#include "field/Prop.h"
#include "progress/ContentError.h"

namespace App {

SceneAssets::SceneAssets(const std::filesystem::path& assetsDir, const Progress::GameContent& content) {
    try {
        _models.LoadDirectory(assetsDir / ModelsFolder);
    } catch (const Engine::ModelError& e) {
        // A broken model is bad content like any other: the game refuses to start, naming the file.
        std::string problem = e.what();
        const std::string prefix = e.File + ": " + (e.Key.empty() ? "" : e.Key + ": ");
        if (problem.rfind(prefix, 0) == 0) problem.erase(0, prefix.size());
        throw Progress::ContentError(e.File, e.Key, problem);
    }
    _fields = Field::FieldContent::Load(assetsDir, content, &_plantModels);
}

SceneAssets::~SceneAssets() = default;

void SceneAssets::RegisterTemplates(Engine::TemplateRegistry& templates) const {
    Field::PlayField::RegisterTemplates(templates, *_fields);
    Field::Prop::RegisterTemplateKind(templates, _models);
}

} // namespace App
