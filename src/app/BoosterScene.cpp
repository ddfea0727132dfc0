#include "app/BoosterScene.h"

#include "presentation/EngineSound.h"

#include "boosters/BoosterBaseData.h"
#include "boosters/BoosterContent.h"
#include "boosters/BoosterEffect.h"
#include "boosters/BoosterGroupData.h"
#include "boosters/BoosterLogicBase.h"
#include "boosters/BoosterReactions.h"
#include "boosters/BoosterSettings.h"
#include "boosters/BoosterTemplates.h"
#include "boosters/BoosterTrackingSystem.h"
#include "core/ResourcesSystem.h"
#include "core/signals/Hub.h"
#include "detection/DetectionBox2DData.h"
#include "detection/DetectionCircleData.h"
#include "detection/HarvestCollector.h"
#include "detection/ProcessCollectedPlantsSystem.h"
#include "engine/ecs/BufferBlockCache.h"
#include "engine/ecs/World.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "progress/LevelData.h"
#include "world/BeginFrameEntityCommandBufferSystem.h"

#include <algorithm>
#include <memory>

namespace App {

void BoosterScene::RegisterEquippedRival(Engine::TemplateRegistry& templates, const std::string& baseRival,
                                         const Engine::AudioEvent* engineLoop) {
    if (templates.Has(EquippedRival)) return;
    templates.Register(EquippedRival,
                       [baseRival, engineLoop](Engine::Scene& scene, const nlohmann::json&,
                                               Engine::SceneObject* parent) -> Engine::SceneObject& {
                           Engine::SceneObject& rival = scene.Instantiate(baseRival, parent);
                           Boosters::BoosterReactions::Equip(rival);
                           Presentation::EngineSound::Equip(rival, engineLoop);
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
    // Each booster's collection circle, and each reel's box, moves with it and rewrites its shape
    // every frame: a recorded buffer of one shape each.
    constexpr std::size_t ShapeBytes = std::max(sizeof(Detection::Components::DetectionBox2DData),
                                                sizeof(Detection::Components::DetectionCircleData));
    if (ECS::World* world = ECS::World::DefaultGameObjectInjectionWorld)
        if (auto* ecb = world->GetExistingSystem<EntitiesExt::BeginFrameEntityCommandBufferSystem>())
            ecb->ReserveRecordedBuffers(32 + 8 * harvesters, ShapeBytes);

    const Engine::TemplateRegistry& templates = scene.Templates();
    Engine::ObjectPooler& pooler = scene.Pooler();
    // Every harvester may carry one of each kind at once (a freeze puts one on all of them);
    // effects and the shield stay out a little longer, fading, so they get twice as many.
    // A booster's collection circle is switched off until the booster opens it: the layouts its
    // entity takes then are made now, with the first instance.
    std::vector<HarvestResources::HarvestCollector*> collectors;
    const auto prepareLayouts = [&collectors](Boosters::BoosterLogicBase& booster) {
        booster.Object().GetComponentsInChildren(collectors, true);
        for (const HarvestResources::HarvestCollector* collector : collectors)
            collector->PrepareLayouts();
        collectors.clear();
    };
    for (const std::string& name : boosterTemplates) {
        const std::string& kind = templates.KindOf(name);
        if (kind == "BoosterEffect")
            pooler.Reserve<Boosters::BoosterEffect>(name, 2 * harvesters);
        else
            pooler.Reserve<Boosters::BoosterLogicBase>(
                name, kind == "InvulnerabilityBooster" ? 2 * harvesters : harvesters,
                [&prepareLayouts](Boosters::BoosterLogicBase& booster) { prepareLayouts(booster); });
    }
}

void BoosterScene::ReserveForSweeps(const Boosters::BoosterContent& content, const Progress::LevelData& level,
                                    std::size_t harvesters) {
    ECS::World* world = ECS::World::DefaultGameObjectInjectionWorld;
    auto* process =
        world ? world->GetExistingSystem<HarvestResources::ProcessCollectedPlantsSystem>() : nullptr;
    if (process == nullptr) return;
    // A reaper's sweep can take, in one frame, as many plants as stand on the field (a large
    // share of them on a small field): when the level offers one, the frame's hit lists get room
    // for every plant placed.
    bool offersReaper = false;
    for (const Progress::BoosterGroupSettings& setting : level.BoosterSettings())
        if (const Boosters::BoosterGroupData* group = content.FindGroup(setting.BoosterGroup))
            for (const Boosters::BoosterSettings& offered : group->AvailableBoosters())
                offersReaper = offersReaper || (offered.Booster && offered.Booster->KindName() == "reaper");
    const std::int64_t plants = offersReaper ? Core::ResourcesSystem::TotalPlantCount() : 0;
    process->ReserveCollected(static_cast<std::size_t>(std::max<std::int64_t>(plants, 0)), harvesters);
}

void BoosterScene::Build(Engine::Scene& scene, const Engine::ModelLibrary& models,
                         const std::filesystem::path& assetsDir, Boosters::BoosterContent& content,
                         std::size_t maxHarvesters, Rx::CompositeDisposable& lifetime,
                         const Progress::EffectsContent* effects) {
    auto boosterTemplates = std::make_shared<const std::vector<std::string>>(
        Boosters::BoosterTemplates::Register(scene.Templates(), models, assetsDir, effects));
    // Every booster template is built now, so a bad one stops the start.
    Prepare(scene, *boosterTemplates, maxHarvesters);
    // The menu's cleanup destroys idle pooled objects: each field prepares the pools again,
    // before play, so play takes its boosters from warm pools.
    Core::Hub::LevelGenerated
        .Subscribe([&scene, &content, boosterTemplates](const Progress::LevelData* level) {
            if (!level) return;
            const std::size_t harvesters = static_cast<std::size_t>(level->BotsCount()) + 1;
            Prepare(scene, *boosterTemplates, harvesters);
            ReserveForSweeps(content, *level, harvesters);
        })
        .AddTo(lifetime);

    if (ECS::World* world = ECS::World::DefaultGameObjectInjectionWorld)
        if (auto* tracking = world->GetExistingSystem<Boosters::Systems::BoosterTrackingSystem>())
            tracking->SetBoosterLookup(content.Catalogue());
}

} // namespace App
