/*
 * Carries a booster from pick-up to activation by way of short-lived request entities. A pick-up
 * may record a request in the begin-frame buffer; a later update reads it back through queries,
 * asks the booster's definition whether it can be used and applies it to the target. The
 * components on a request decide its path: ControlledByUser alone means act at once, DurationData
 * means wait for Expired_Tag, and a request with neither countdown nor tag is due for destruction.
 * No booster activates until SetBoosterLookup has been called, and hub signals switch the system
 * on and off and clear its state.
 */
#include "boosters/BoosterTrackingSystem.h"

#include "boosters/BoosterBaseData.h"
#include "boosters/BoosterDataList.h"
#include "boosters/BoosterReactions.h"
#include "boosters/components/BoosterData.h"
#include "boosters/components/DurationData.h"
#include "boosters/components/Expired_Tag.h"
#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/app/Random.h"
#include "engine/ecs/ComponentType.h"
#include "engine/ecs/World.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/components/ControlledByUser.h"
#include "world/AfterSimulationEntityCommandBufferSystem.h"
#include "world/BeginFrameEntityCommandBufferSystem.h"

namespace Boosters::Systems {

using Components::BoosterActivationRequest;
using Components::DurationData;
using Components::Expired_Tag;
using Harvesters::ControlledByUser;

namespace {
// Requests of one frame before the scratch lists grow.
constexpr std::size_t RequestsReserved = 16;
} // namespace

void BoosterTrackingSystem::OnCreate() {
    _beginFrameECBSystem = GetWorld().GetOrCreateSystem<EntitiesExt::BeginFrameEntityCommandBufferSystem>();
    _ecbSystem = GetWorld().GetOrCreateSystem<EntitiesExt::AfterSimulationEntityCommandBufferSystem>();
    _requestActivationArchetype =
        GetEntityManager().CreateArchetype({ECS::ComponentType::Of<BoosterActivationRequest>()});
    // Matches fresh user requests, which are created without a countdown, as well as rival
    // requests whose DurationData and Expired_Tag have both been removed.
    _nonDurationRequestQuery = GetEntityQuery(ECS::EntityQueryBuilder()
                                                  .WithAllRO<BoosterActivationRequest>()
                                                  .WithNone<DurationData, Expired_Tag>());
    _allRequestsQuery = GetEntityQuery(ECS::EntityQueryBuilder().WithAllRO<BoosterActivationRequest>());
    _userRequestQuery =
        GetEntityQuery(ECS::EntityQueryBuilder().WithAllRO<BoosterActivationRequest, ControlledByUser>());
    _aiRequestQuery = GetEntityQuery(ECS::EntityQueryBuilder()
                                         .WithAllRO<BoosterActivationRequest, Expired_Tag>()
                                         .WithNone<ControlledByUser>());
    _reactionsQuery = GetEntityQuery(ECS::EntityQueryBuilder().WithAllRO<BoosterReactions>());
    _activeReactions.reserve(RequestsReserved);
    _entities.reserve(RequestsReserved);
    _requests.reserve(RequestsReserved);

    using Core::Hub;
    _subs.push_back(Hub::Cleanup.Subscribe([this] { ResetToInitialState(); }));
    // An explosion ends the harvester's life, so its mark is dropped and it may schedule a booster
    // again.
    _subs.push_back(Hub::HarvesterExploded.Subscribe([this](Harvesters::HarvesterMachine* h) {
        if (h != nullptr) _usedBoostersOnce.Remove(h->Entity());
    }));
    _subs.push_back(Hub::GameplayEntered.Subscribe([this](Core::GameState) { Enabled = true; }));
    _subs.push_back(Hub::GameplayExited.Subscribe([this] { Enabled = false; }));
    _subs.push_back(Hub::GameOver.Subscribe([this](const Core::GameOverData&) { CleanupAllRequests(); }));
    Enabled = false;
}

void BoosterTrackingSystem::OnDestroy() {
    for (Rx::Subscription& sub : _subs)
        sub.Dispose();
    _subs.clear();
}

// ------------------------------------------------------------------ requests

void BoosterTrackingSystem::ProcessPickupFor(ECS::Entity harvester, BoosterPickup* pickup,
                                             const Components::BoosterData& data, bool isControlledByUser) {
    if (!isControlledByUser) {
        GenerateAIActivationRequest(harvester, data);
        return;
    }
    _uiData.Id = data.Id;
    Core::Hub::UpdateBoosterUI.OnNext(&_uiData);
    if (data.AdsBased) {
        // The advert offer decides; accepted, it asks for the activation with the bonus.
        Core::Hub::AdsBoosterPickedUp.OnNext(Core::BoosterAdsPickupData{pickup});
        return;
    }
    GenerateUserActivationRequest(harvester, data.Id, false);
}

// The added component picks the path: a user request is handled in the first update that sees it,
// while a rival's DurationData keeps it out of the destruction query until the delay has run. The
// delay is ignored for the user.
void BoosterTrackingSystem::CreateRequest(const BoosterActivationRequest& request, bool user, float delay) {
    ECS::EntityCommandBuffer& ecb = _beginFrameECBSystem->ECB();
    const ECS::Entity e = ecb.CreateEntity(_requestActivationArchetype);
    ecb.SetComponent(e, request);
    if (user)
        ecb.AddComponent<ControlledByUser>(e);
    else
        ecb.AddComponent(e, DurationData{delay});
}

void BoosterTrackingSystem::GenerateUserActivationRequest(ECS::Entity harvester, const BoosterId& id,
                                                          bool applyAdsBonus) {
    BoosterActivationRequest request;
    request.Target = harvester;
    request.BoosterId = id;
    request.ApplyAdsBonus = applyAdsBonus;
    CreateRequest(request, true, 0.0f);
}

// The roll passes when it is at most AIUsageChance: with a chance of 0.3, a roll of 0.25 goes on
// and one of 0.45 returns. Zero is tested apart because a roll of exactly 0 would otherwise pass
// it.
void BoosterTrackingSystem::GenerateAIActivationRequest(ECS::Entity harvester,
                                                        const Components::BoosterData& data) {
    // One scheduled use per life; the pick-up is spent all the same.
    if (_usedBoostersOnce.Contains(harvester)) return;
    // A failed roll leaves the rival free to try with its next pick-up.
    if (data.AIUsageChance <= 0.0f || data.AIUsageChance < Engine::Random::Value01()) return;
    const float delay = Engine::Random::Range(data.AIUsageDelayMin, data.AIUsageDelayMax);
    BoosterActivationRequest request;
    request.Target = harvester;
    request.BoosterId = data.Id;
    request.ApplyAdsBonus = false;
    CreateRequest(request, false, delay);
    // Marked when scheduled, not when activated, so further pick-ups during the delay cannot queue
    // a second use.
    _usedBoostersOnce.Add(harvester);
}

// ------------------------------------------------------------------ activation

BoosterReactions* BoosterTrackingSystem::ReactionsOf(ECS::Entity harvester) const {
    // A request can outlive its target while a rival's delay runs, so existence is checked before
    // the component.
    ECS::EntityManager& em = GetEntityManager();
    if (!em.Exists(harvester) || !em.HasComponent<BoosterReactions>(harvester)) return nullptr;
    return em.GetComponentObject<BoosterReactions>(harvester);
}

// With an unknown id, or before a lookup is set, data is null and the result false. A true result
// means data is non-null, which the callers rely on when they dereference it.
bool BoosterTrackingSystem::CanActivateBooster(const BoosterId& id, const BoosterReactions& reactions,
                                               BoosterBaseData*& data, bool& shouldRefresh) const {
    shouldRefresh = false;
    data = _boosterLookup ? _boosterLookup->Find(id) : nullptr;
    if (data == nullptr) return false;
    return data->CanBeUsed(reactions, shouldRefresh);
}

void BoosterTrackingSystem::ActivateBoosterFor(ECS::Entity harvester, BoosterBaseData& data,
                                               bool shouldRefresh, bool applyAdsBonus) {
    BoosterReactions* reactions = ReactionsOf(harvester);
    if (reactions == nullptr) return;
    for (const BoosterBaseData* kind : data.IncompatibleWith())
        if (kind != nullptr) reactions->RemoveAllBoostersOf(*kind);
    if (shouldRefresh)
        data.RefreshBooster(reactions->Entity(), applyAdsBonus);
    else
        data.ActivateBoosterFor(reactions->Entity(), applyAdsBonus);
    // Refreshes are recorded as well as new activations; without a current loop the recorded time
    // is 0.
    const Engine::AppLoop* loop = Engine::AppLoop::Current();
    reactions->RecordActivation(data.Id(), loop ? loop->Time().GameTime : 0.0);
}

void BoosterTrackingSystem::CleanupAllRequests() {
    _allRequestsQuery.ToEntityArray(_entities);
    if (_entities.empty()) return;
    ECS::EntityCommandBuffer& ecb = _ecbSystem->CreateCommandBuffer();
    for (ECS::Entity e : _entities)
        ecb.DestroyEntity(e);
    _entities.clear();
}

void BoosterTrackingSystem::ResetToInitialState() {
    _usedBoostersOnce.Clear();
    CleanupAllRequests();
}

// ------------------------------------------------------------------ update

void BoosterTrackingSystem::CollectReactions() {
    // The list holds raw pointers it does not own, so it is rebuilt from the query rather than
    // carried over between updates.
    _activeReactions.clear();
    _reactionsQuery.ForEach([this](BoosterReactions* reactions) {
        if (reactions != nullptr) _activeReactions.push_back(reactions);
    });
}

void BoosterTrackingSystem::RunUserRequests() {
    _requests.clear();
    _userRequestQuery.ForEach([this](const BoosterActivationRequest& r) { _requests.push_back(r); });
    // Requests run one after another, so each check sees the boosters that earlier requests of the
    // same update added or removed.
    for (const BoosterActivationRequest& request : _requests) {
        BoosterReactions* reactions = ReactionsOf(request.Target);
        BoosterBaseData* data = nullptr;
        bool refresh = false;
        // One that cannot be activated is destroyed with the others: the booster is lost.
        if (reactions == nullptr || !CanActivateBooster(request.BoosterId, *reactions, data, refresh))
            continue;
        // Sent again because another pick-up, such as an advert one, may have changed the shown
        // booster since this request was made.
        _uiData.Id = request.BoosterId;
        Core::Hub::UpdateBoosterUI.OnNext(&_uiData);
        ActivateBoosterFor(request.Target, *data, refresh, request.ApplyAdsBonus);
        Core::Hub::BoosterUsedByPlayer.OnNext(Rx::Unit{});
    }
    _requests.clear();
}

// _entities and _requests are filled in step, so index i stands for the same request in both.
void BoosterTrackingSystem::RunAIRequests() {
    _requests.clear();
    _entities.clear();
    _aiRequestQuery.ForEach([this](ECS::Entity e, const BoosterActivationRequest& r) {
        _entities.push_back(e);
        _requests.push_back(r);
    });
    ECS::EntityCommandBuffer* ecb = nullptr;
    for (std::size_t i = 0; i < _requests.size(); ++i) {
        const BoosterActivationRequest& request = _requests[i];
        BoosterReactions* reactions = ReactionsOf(request.Target);
        BoosterBaseData* data = nullptr;
        bool refresh = false;
        // A refused use stays until its countdown is cleaned up, then goes with the handled ones.
        if (reactions == nullptr || !CanActivateBooster(request.BoosterId, *reactions, data, refresh))
            continue;
        ActivateBoosterFor(request.Target, *data, refresh, false);
        // Scheduling has already set this mark, but an explosion during the delay clears it;
        // adding it again makes the late use count for the new life.
        _usedBoostersOnce.Add(request.Target);
        if (ecb == nullptr) ecb = &_ecbSystem->CreateCommandBuffer();
        ecb->DestroyEntity(_entities[i]);
    }
    _requests.clear();
    _entities.clear();
}

void BoosterTrackingSystem::OnUpdate() {
    Dependency.Complete();
    // Destruction is only recorded here, so the user requests this query finds are still there for
    // RunUserRequests below. A pick-up in frame 10 gives a request in frame 11, which is marked
    // for destruction and acted on in that same update, and is gone by frame 12 whether or not it
    // activated.
    _nonDurationRequestQuery.ToEntityArray(_entities);
    if (!_entities.empty()) {
        ECS::EntityCommandBuffer& ecb = _ecbSystem->CreateCommandBuffer();
        for (ECS::Entity e : _entities)
            ecb.DestroyEntity(e);
    }
    _entities.clear();
    CollectReactions();
    RunUserRequests();
    RunAIRequests();
}

} // namespace Boosters::Systems
