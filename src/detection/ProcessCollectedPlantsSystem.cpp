/*
 * Works in two passes, so that the detection data is read before harvester code runs. The first
 * pass files each hit that still has HarvestableData in _plantHits or _sheafHits, under the
 * collector's harvester, and records the entity's destruction. The second hands the filed hits one
 * by one to the gatherer found on that harvester's entity. The maps and the gatherer list are
 * members reused between frames, so OnUpdate empties each before filling it.
 */
#include "detection/ProcessCollectedPlantsSystem.h"

#include "core/signals/Hub.h"
#include "detection/DetectionHit2D.h"
#include "detection/HarvesterReference.h"
#include "detection/IHarvestGatherer.h"
#include "detection/Sheaf.h"
#include "detection/SheafData.h"
#include "engine/app/Log.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/World.h"
#include "field/components/HarvestableData.h"
#include "progress/AssetLookupExt.h"
#include "progress/PlantData.h"
#include "world/AfterSimulationEntityCommandBufferSystem.h"

namespace HarvestResources {

using Detection::Components::DetectionHit2D;
using Detection::Components::HarvesterReference;

namespace {

// A hit's kind; an id that names no plant is a content error, reported and skipped.
const Progress::PlantData* KindOf(std::int32_t resourceId) {
    Progress::PlantData* kind = nullptr;
    if (!Progress::AssetLookupExt::TryGetAsset(resourceId, kind))
        Engine::Log::Error("ProcessCollectedPlantsSystem: resource id {} names no plant kind", resourceId);
    return kind;
}

} // namespace

void ProcessCollectedPlantsSystem::OnCreate() {
    _ecbSystem = GetWorld().GetOrCreateSystem<EntitiesExt::AfterSimulationEntityCommandBufferSystem>();
    _collectors = GetEntityQuery(ECS::EntityQueryBuilder().WithAllRO<DetectionHit2D, HarvesterReference>());
    _harvesters = GetEntityQuery(ECS::EntityQueryBuilder().WithAllRO<IHarvestGatherer>());
}

// The sheaf map gets room for its keys but none for values, so the first sheaves collected may
// still allocate.
void ProcessCollectedPlantsSystem::ReserveCollected(std::size_t plants, std::size_t harvesters) {
    const int keys = static_cast<int>(harvesters);
    _plantHits.Reserve(static_cast<int>(plants), keys);
    _sheafHits.Reserve(0, keys);
    _gatherers.reserve(harvesters);
}

void ProcessCollectedPlantsSystem::OnUpdate() {
    ECS::EntityManager& em = GetEntityManager();
    ECS::EntityCommandBuffer& ecb = _ecbSystem->CreateCommandBuffer();
    _plantHits.Clear();
    _sheafHits.Clear();
    // The jobs this system depends on must finish before the main thread reads the hit buffers and
    // the lookups.
    Dependency.Complete();
    const ECS::ComponentLookup<Field::HarvestableData> harvestables =
        em.GetComponentLookup<Field::HarvestableData>(true);
    const ECS::ComponentLookup<SheafData> sheaves = em.GetComponentLookup<SheafData>(true);

    _collectors.ForEach([&](ECS::DynamicBuffer<DetectionHit2D> hits, const HarvesterReference& harvester) {
        // Destruction is only recorded below, so an entity that a second collector lists in the
        // same frame still passes the lookup and is filed again there.
        for (const DetectionHit2D& hit : hits) {
            // Plants harvested earlier, stale index entries, sheaves already gone.
            Field::HarvestableData harvestable;
            if (!harvestables.TryGetComponent(hit.Entity, harvestable)) continue;
            SheafData sheaf;
            // Sheaves carry HarvestableData too, so SheafData is what tells them apart. A plant is
            // filed with value 0 because its worth is read from its kind in the second pass.
            if (sheaves.TryGetComponent(hit.Entity, sheaf))
                _sheafHits.Add(harvester.Value,
                               {hit.Entity, harvestable.PlantDataResourceId, hit.HitAtPos, sheaf.Value});
            else
                _plantHits.Add(harvester.Value,
                               {hit.Entity, harvestable.PlantDataResourceId, hit.HitAtPos, 0});
            // A second destruction of the same entity in this playback does nothing.
            ecb.DestroyEntity(hit.Entity);
        }
    });
    if (_plantHits.KeyCount() == 0 && _sheafHits.KeyCount() == 0) return;

    // The harvesters are called outside the iteration: what they do may change the world.
    _gatherers.clear();
    _harvesters.ForEach(
        [&](ECS::Entity e, IHarvestGatherer* gatherer) { _gatherers.emplace_back(e, gatherer); });
    // Hits filed under an entity without a gatherer are not handed to anyone, though their
    // entities are still destroyed.
    for (const auto& entry : _gatherers) {
        // Named copies, not structured bindings: the lambdas below capture them,
        // which clang accepts only from version 16.
        const auto entity = entry.first;
        auto* const gatherer = entry.second;
        if (gatherer == nullptr) continue;
        if (_plantHits.ContainsKey(entity)) {
            // Plants costing 3 and 5 reach the gatherer as two bookings, while the hub gets the
            // single sum 8. Sheaf values do not enter this total.
            std::int64_t total = 0;
            _plantHits.ForEachValue(entity, [&](const HarvestableHitData& hit) {
                const Progress::PlantData* kind = KindOf(hit.DataResourceId);
                if (kind == nullptr) return;
                const std::int64_t value = kind->PlantCost();
                total += value;
                gatherer->GatherHarvestable(kind, value);
                gatherer->GatherPlant(hit.HitPos, kind);
            });
            Core::Hub::TrackTotalPlantsGatheredCost.OnNext(total);
            gatherer->CheckLevelUp();
        }
        if (_sheafHits.ContainsKey(entity)) {
            _sheafHits.ForEachValue(entity, [&](const HarvestableHitData& hit) {
                const Progress::PlantData* kind = KindOf(hit.DataResourceId);
                if (kind == nullptr) return;
                gatherer->GatherHarvestable(kind, hit.CropValue);
                gatherer->GatherSheaf(hit.HitPos, kind);
                // The entity's destruction is still waiting for playback, so its behaviour can be
                // fetched and given back to the pool. If two harvesters share a sheaf, both book
                // its value and the second Decommission does nothing.
                if (em.HasComponent<Sheaf>(hit.Entity))
                    if (Sheaf* sheaf = em.GetComponentObject<Sheaf>(hit.Entity)) sheaf->Decommission();
            });
            gatherer->CheckLevelUp();
        }
    }
}

} // namespace HarvestResources
