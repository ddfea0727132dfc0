#pragma once
// Turns collected pick-ups into active boosters. A pick-up the user collects
// becomes a request entity handled on the next frame (an advert-bonus one waits
// for the offer panel); a rival decides by chance whether to use what it
// collected, waits a random delay, and uses at most one booster per life.
// Enabled only while gameplay runs.
//
// Each update, in order: destroy the requests already handled (every request
// without a countdown or tag), gather every harvester's BoosterReactions,
// activate the user's requests, then try the rivals' requests whose delay ran out.
#include "boosters/BoosterId.h"
#include "boosters/BoosterSystemGroup.h"
#include "boosters/BoosterUIData.h"
#include "boosters/components/BoosterActivationRequest.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/HashSet.h"
#include "engine/ecs/SystemBase.h"
#include "engine/rx/Subscription.h"

#include <functional>
#include <vector>

namespace EntitiesExt {
class AfterSimulationEntityCommandBufferSystem;
class BeginFrameEntityCommandBufferSystem;
} // namespace EntitiesExt

namespace Boosters {

class BoosterBaseData;
class BoosterDataList;
class BoosterPickup;
class BoosterReactions;

namespace Components {
struct BoosterData;
}

namespace Systems {

class BoosterTrackingSystem : public ECS::SystemBase {
    ECS_SYSTEM(BoosterTrackingSystem, ECS::SystemBase, "Boosters.Systems.BoosterTrackingSystem");
    ECS_PLACEMENT(ECS::InGroup<BoosterSystemGroup>());

public:
    BoosterTrackingSystem() { AlwaysUpdate = true; }

    // A pick-up collected by harvester (called by the pick-up system for each contact).
    void ProcessPickupFor(ECS::Entity harvester, BoosterPickup* pickup, const Components::BoosterData& data,
                          bool isControlledByUser);
    // A user request, acted on in the next frame (also the advert offer's accept, with the bonus).
    void GenerateUserActivationRequest(ECS::Entity harvester, const BoosterId& id, bool applyAdsBonus);
    // A rival's use by chance after a random delay; nothing when it already scheduled one this life.
    void GenerateAIActivationRequest(ECS::Entity harvester, const Components::BoosterData& data);
    // False when id is unknown; otherwise the definition's CanBeUsed.
    bool CanActivateBooster(const BoosterId& id, const BoosterReactions& reactions, BoosterBaseData*& data,
                            bool& shouldRefresh) const;
    // Removes the incompatible kinds, then refreshes or activates data on harvester.
    void ActivateBoosterFor(ECS::Entity harvester, BoosterBaseData& data, bool shouldRefresh,
                            bool applyAdsBonus);

    // Every harvester's reactions, in entity query order, rebuilt each update.
    const std::vector<BoosterReactions*>& AllActiveReactions() const { return _activeReactions; }
    // Destroys every request entity (game over: pending rival uses never fire).
    void CleanupAllRequests();
    void ResetToInitialState();
    void SetBoosterLookup(const BoosterDataList& list) { _boosterLookup = &list; }
    // Rivals that scheduled a use in their current life.
    bool HasUsedBoosterThisLife(ECS::Entity harvester) const { return _usedBoostersOnce.Contains(harvester); }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void CollectReactions();
    void RunUserRequests();
    void RunAIRequests();
    BoosterReactions* ReactionsOf(ECS::Entity harvester) const;
    void CreateRequest(const Components::BoosterActivationRequest& request, bool user, float delay);

    EntitiesExt::BeginFrameEntityCommandBufferSystem* _beginFrameECBSystem = nullptr;
    EntitiesExt::AfterSimulationEntityCommandBufferSystem* _ecbSystem = nullptr;
    // Room for every rival of the largest roster (four times a level's rivals), so a match that
    // sees many rivals schedule their one booster never grows it mid-play.
    static constexpr int UsedOnceReserved = 64;
    ECS::HashSet<ECS::Entity> _usedBoostersOnce{UsedOnceReserved};
    std::vector<BoosterReactions*> _activeReactions;
    std::vector<Rx::Subscription> _subs;
    const BoosterDataList* _boosterLookup = nullptr;
    ECS::EntityQuery _nonDurationRequestQuery;
    ECS::EntityQuery _allRequestsQuery;
    ECS::EntityQuery _userRequestQuery;
    ECS::EntityQuery _aiRequestQuery;
    ECS::EntityQuery _reactionsQuery;
    ECS::EntityArchetype _requestActivationArchetype;
    // Requests of this update, collected before any activation changes the world.
    std::vector<ECS::Entity> _entities;
    std::vector<Components::BoosterActivationRequest> _requests;
    BoosterUIData _uiData;
};

} // namespace Systems
} // namespace Boosters
