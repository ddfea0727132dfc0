#include "app/BoosterScene.h"

#include "boosters/BoosterBaseData.h"
#include "boosters/BoosterContent.h"
#include "boosters/BoosterEffect.h"
#include "boosters/BoosterLogicBase.h"
#include "boosters/BoosterReactions.h"
#include "boosters/BoosterTemplates.h"
#include "boosters/BoosterTrackingSystem.h"
#include "core/signals/Hub.h"
#include "engine/ecs/BufferBlockCache.h"
#include "engine/ecs/World.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "progress/LevelData.h"
#include "world/BeginFrameEntityCommandBufferSystem.h"

#include <memory>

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

void BoosterScene::Prepare(Engine::Scene& scene, const std::vector<std::string>& boosterTemplates,
                           std::size_t harvesters) {
    // The reaper's sweep, and reels widened by the mega reel, fill hit buffers far past their room
    // in the chunk; blocks kept for them now are taken in play instead of allocated there. Large
    // sweeps are short and rare: a couple of the largest blocks serve them.
    constexpr std::size_t KiB = 1024;
    for (std::size_t bytes = 8 * KiB; bytes <= 512 * KiB; bytes *= 2)
        ECS::Detail::ReserveBufferBlocks(bytes, bytes <= 32 * KiB ? harvesters : 2);
    // Each booster's collection circle moves with it and rewrites its shape every frame.
    if (ECS::World* world = ECS::World::DefaultGameObjectInjectionWorld)
        if (auto* ecb = world->GetExistingSystem<EntitiesExt::BeginFrameEntityCommandBufferSystem>())
            ecb->ReserveRecordedBuffers(32 + 8 * harvesters, 64);

    const Engine::TemplateRegistry& templates = scene.Templates();
    Engine::ObjectPooler& pooler = scene.Pooler();
    // Every harvester may carry one of each kind at once (a freeze puts one on all of them);
    // effects and the shield stay out a little longer, fading, so they get twice as many.
    for (const std::string& name : boosterTemplates) {
        const std::string& kind = templates.KindOf(name);
        if (kind == "BoosterEffect")
            pooler.Reserve<Boosters::BoosterEffect>(name, 2 * harvesters);
        else
            pooler.Reserve<Boosters::BoosterLogicBase>(name, kind == "InvulnerabilityBooster" ? 2 * harvesters
                                                                                              : harvesters);
    }
}

void BoosterScene::Build(Engine::Scene& scene, const Engine::ModelLibrary& models,
                         const std::filesystem::path& assetsDir, Boosters::BoosterContent& content,
                         std::size_t maxHarvesters, Rx::CompositeDisposable& lifetime) {
    auto boosterTemplates = std::make_shared<const std::vector<std::string>>(
        Boosters::BoosterTemplates::Register(scene.Templates(), models, assetsDir));
    // Every booster template is built now, so a bad one stops the start.
    Prepare(scene, *boosterTemplates, maxHarvesters);
    // The menu's cleanup destroys idle pooled objects: each field prepares the pools again,
    // before play, so play takes its boosters from warm pools.
    Core::Hub::LevelGenerated
        .Subscribe([&scene, boosterTemplates](const Progress::LevelData* level) {
            if (level) Prepare(scene, *boosterTemplates, static_cast<std::size_t>(level->BotsCount()) + 1);
        })
        .AddTo(lifetime);

    if (ECS::World* world = ECS::World::DefaultGameObjectInjectionWorld)
        if (auto* tracking = world->GetExistingSystem<Boosters::Systems::BoosterTrackingSystem>())
            tracking->SetBoosterLookup(content.Catalogue());
}

} // namespace App
