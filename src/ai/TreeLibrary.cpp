/*
 * Keeps one parsed tree document and builds a separate tree from it for each rival. Loading
 * registers the task kinds, stores the document and then builds a trial tree, in that order,
 * because CreateTree reads both members. The template registered here attaches a ticker to each
 * new harvester and gives it a tree of its own, so rivals share the document but no task state.
 */
#include "ai/TreeLibrary.h"

#include "ai/CanSeeSheaf.h"
#include "ai/ChaseSheaf.h"
#include "ai/HarvestHitBounds.h"
#include "ai/HarvestTurnAction.h"
#include "ai/HarvesterIdle.h"
#include "ai/HarvesterIsRunning.h"
#include "ai/MayCollide.h"
#include "ai/SelectDroppedSheaf.h"
#include "ai/TreeTicker.h"
#include "engine/bt/TreeLoader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRegistry.h"

namespace AI {

// FromDocument calls this before it builds its first tree, so a new task kind used by the designer
// data must be added here.
void RegisterTasks(Engine::BT::TaskRegistry& registry) {
    registry.Register<HarvesterIsRunning>("HarvesterIsRunning");
    registry.Register<MayCollide>("MayCollide");
    registry.Register<HarvestTurnAction>("HarvestTurnAction");
    registry.Register<CanSeeSheaf>("CanSeeSheaf");
    registry.Register<ChaseSheaf>("ChaseSheaf");
    registry.Register<HarvesterIdle>("HarvesterIdle");
    registry.Register<HarvestHitBounds>("HarvestHitBounds");
    registry.Register<SelectDroppedSheaf>("SelectDroppedSheaf");
}

std::unique_ptr<TreeLibrary> TreeLibrary::LoadFile(const std::filesystem::path& file) {
    return FromDocument(Engine::BT::TreeLoader::ReadFile(file), file.string());
}

std::unique_ptr<TreeLibrary> TreeLibrary::FromDocument(nlohmann::json document, std::string source) {
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<TreeLibrary> library(new TreeLibrary());
    RegisterTasks(library->_registry);
    library->_document = std::move(document);
    library->_source = std::move(source);
    // Build one tree now, so broken content stops the start-up instead of a match.
    library->CreateTree();
    return library;
}

std::unique_ptr<Engine::BT::BehaviourTree> TreeLibrary::CreateTree() const {
    return Engine::BT::TreeLoader(_registry).Load(_document, _source);
}

void TreeLibrary::RegisterRivalTemplate(Engine::TemplateRegistry& templates, const std::string& name,
                                        const std::string& harvesterTemplate) const {
    // The factory keeps the bare this pointer but its own copy of the harvester template's name,
    // so only the library has to stay alive.
    templates.Register(name,
                       [this, harvesterTemplate](Engine::Scene& scene, const nlohmann::json&,
                                                 Engine::SceneObject* parent) -> Engine::SceneObject& {
                           Engine::SceneObject& rival = scene.Instantiate(harvesterTemplate, parent);
                           AI::TreeTicker& ticker = rival.AddComponent<TreeTicker>();
                           ticker._behaviorManager = this;
                           // Installing the tree here means that TreeTicker::Start finds one and
                           // does not build a second.
                           ticker.SetBehavior(CreateTree());
                           return rival;
                       });
}

} // namespace AI
