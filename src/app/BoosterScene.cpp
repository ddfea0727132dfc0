#include "app/BoosterScene.h"

#include "boosters/BoosterBaseData.h"
#include "boosters/BoosterContent.h"
#include "boosters/BoosterEffect.h"
#include "boosters/BoosterLogicBase.h"
#include "boosters/BoosterReactions.h"
#include "boosters/BoosterTemplates.h"
#include "boosters/BoosterTrackingSystem.h"
#include "boosters/kinds/FreezeBoosterData.h"
#include "engine/ecs/World.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRegistry.h"

namespace App {

void BoosterScene::RegisterEquippedRival(Engine::TemplateRegistry& templates, const std::string& baseRival) {
    if (templates.Has(EquippedRival)) return;
    templates.Register(EquippedRival,
                       [baseRival](Engine::Scene& scene, const nlohmann::json&,
                                   Engine::SceneObject* parent) -> Engine::SceneObject& {
                           Engine::SceneObject& rival = scene.Instantiate(baseRival, parent);
                           Boosters::BoosterReactions::Equip(rival);
                           return rival;
                       });
}

void BoosterScene::Build(Engine::Scene& scene, const Engine::ModelLibrary& models,
                         const std::filesystem::path& assetsDir, Boosters::BoosterContent& content,
                         std::size_t maxHarvesters) {
    Engine::TemplateRegistry& templates = scene.Templates();
    const std::vector<std::string> boosterTemplates =
        Boosters::BoosterTemplates::Register(templates, models, assetsDir);

    // Every booster template is built now: a bad one stops the start, and play takes from warm pools.
    Engine::ObjectPooler& pooler = scene.Pooler();
    const auto reserve = [&](const std::string& name, std::size_t count) {
        if (templates.KindOf(name) == "BoosterEffect")
            pooler.Reserve<Boosters::BoosterEffect>(name, count);
        else
            pooler.Reserve<Boosters::BoosterLogicBase>(name, count);
    };
    for (const std::string& name : boosterTemplates)
        reserve(name, PooledPerTemplate);
    // A freeze puts its behaviour and its ice on every harvester at once.
    for (const Boosters::BoosterBaseData* booster : content.Catalogue().Boosters())
        if (const auto* freeze = dynamic_cast<const Boosters::FreezeBoosterData*>(booster)) {
            reserve(freeze->_boosterPrefab, maxHarvesters);
            if (!freeze->_freezeVfxPrefab.empty()) reserve(freeze->_freezeVfxPrefab, maxHarvesters);
        }

    if (ECS::World* world = ECS::World::DefaultGameObjectInjectionWorld)
        if (auto* tracking = world->GetExistingSystem<Boosters::Systems::BoosterTrackingSystem>())
            tracking->SetBoosterLookup(content.Catalogue());
}

} // namespace App
