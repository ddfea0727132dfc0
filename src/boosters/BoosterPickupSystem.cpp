/*
 * Decides each frame which pick-ups are collected and which run out. The two detection passes only
 * append to _queue, and OnHit then works through it in order, so box hits take precedence over
 * circle hits on the same pick-up. Expiry runs last and skips whatever was just collected.
 * Prolonging goes through the next-frame command buffer, while collecting and expiring are calls
 * on the pick-up itself. CheckBoosterOverlap stands apart from the update and answers placement
 * questions on request.
 */
#include "boosters/BoosterPickupSystem.h"

#include "boosters/BoosterPickup.h"
#include "boosters/BoosterTrackingSystem.h"
#include "boosters/components/BoosterAdsUIActive.h"
#include "boosters/components/BoosterData.h"
#include "boosters/components/DurationData.h"
#include "boosters/components/Expired_Tag.h"
#include "core/signals/Hub.h"
#include "detection/BoosterUser.h"
#include "detection/DetectionBox2DData.h"
#include "detection/DetectionCircleData.h"
#include "detection/HarvesterReference.h"
#include "engine/ecs/EntityCommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/World.h"
#include "field/components/RadiusData.h"
#include "harvesters/PlayerHarvester.h"
#include "harvesters/components/ControlledByUser.h"
#include "world/NextFrameEntityCommandBufferSystem.h"
#include "world/hybrid_transformations/Position.h"
#include "world/hybrid_transformations/Position2D.h"

#include <glm/geometric.hpp>

namespace Boosters::Systems {

using Components::BoosterAdsUIActive;
using Components::BoosterData;
using Components::DurationData;
using Components::Expired_Tag;
using Detection::Components::BoosterUser;
using Detection::Components::DetectionBox2DData;
using Detection::Components::DetectionCircleData;
using Detection::Components::HarvesterReference;
using Field::RadiusData;
using HybridTransformations::Position2D;

namespace {

// Left squared to spare a square root; callers must compare it with a squared reach.
float SqrDistance(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return glm::dot(d, d);
}

} // namespace

void BoosterPickupSystem::SetProlongationSettings(float duration, float distance) {
    _prolongDuration = duration;
    _prolongDistance = distance;
}

// The limit itself counts as near: with distance 20, an offset of (12, 16) gives 144 + 256 = 400,
// equal to 20 * 20. Squaring drops the sign, so distance must not be negative.
bool BoosterPickupSystem::PlayerIsNearby(glm::vec2 user, glm::vec2 pickup, float distance) {
    return SqrDistance(user, pickup) <= distance * distance;
}

void BoosterPickupSystem::OnCreate() {
    // Registration comes before the queries below that name BoosterPickup.
    BoosterPickup::RegisterComponents();
    _trackingSystem = GetWorld().GetOrCreateSystem<BoosterTrackingSystem>();
    _ecbSystem = GetWorld().GetOrCreateSystem<EntitiesExt::NextFrameEntityCommandBufferSystem>();
    _boxDetectors = GetEntityQuery(
        ECS::EntityQueryBuilder().WithAllRO<DetectionBox2DData, BoosterUser, HarvesterReference>());
    _circleDetectors = GetEntityQuery(
        ECS::EntityQueryBuilder().WithAllRO<DetectionCircleData, BoosterUser, HarvesterReference>());
    _pickups = GetEntityQuery(
        ECS::EntityQueryBuilder().WithAllRO<BoosterPickup, BoosterData, Position2D, RadiusData>());
    // Unlike _pickups this does not ask for BoosterPickup, so an entity counts as occupying its
    // spot by its data, position and radius alone.
    _placedPickups =
        GetEntityQuery(ECS::EntityQueryBuilder().WithAllRO<BoosterData, Position2D, RadiusData>());
    _expiredPickups =
        GetEntityQuery(ECS::EntityQueryBuilder().WithAllRO<BoosterPickup, Position2D, Expired_Tag>());
    _advertOffers = GetEntityQuery(ECS::EntityQueryBuilder().WithAllRO<BoosterAdsUIActive>());
    _users = GetEntityQuery(
        ECS::EntityQueryBuilder().WithAllRO<Harvesters::PlayerHarvester, HybridTransformations::Position>());
    _queue.reserve(4);
}

// With radius 2.5 the reach is 4 * 6.25 = 25, so a pick-up offset by (3, 4) still crowds the
// point. ForEach visits every pick-up even after a match; the || merely skips the remaining
// distance tests.
bool BoosterPickupSystem::CheckBoosterOverlap(glm::vec2 point, float radius) {
    const float reach = 4.0f * radius * radius; // (2r)^2
    bool crowded = false;
    _placedPickups.ForEach([&](const Position2D& p, const RadiusData&) {
        crowded = crowded || SqrDistance(p.Value, point) <= reach;
    });
    return crowded;
}

void BoosterPickupSystem::OnUpdate() {
    // Cleared at the start and not after use, so LastHits can be read until the next update.
    _queue.clear();
    DetectBoxHits();
    DetectCircleHits();
    // Hits go on only after both passes: tracking and the pick-ups record structural changes.
    bool advertOfferOpen = !_advertOffers.IsEmpty();
    // The flag is read once per frame and passed by reference, so that one hit can close the way
    // for advert hits later in the queue.
    for (const BoosterPickupHit& hit : _queue)
        OnHit(hit, advertOfferOpen);
    ExpireProlongBoosters(UserPosition());
}

void BoosterPickupSystem::DetectBoxHits() {
    ECS::EntityManager& em = GetEntityManager();
    _pickups.ForEach(
        [&](BoosterPickup* pickup, const BoosterData& data, const Position2D& p, const RadiusData& r) {
            // A collected pick-up can still be matched by the query, so its own flag decides.
            if (pickup == nullptr || pickup->PickedUp()) return;
            const float reach = r.Value * r.Value;
            _boxDetectors.ForEach(
                [&](ECS::DynamicBuffer<DetectionBox2DData> boxes, const HarvesterReference& ref) {
                    // The detector may refer to a harvester entity that no longer exists, so
                    // existence is tested before the component. Such a hit is still queued, as not
                    // the user's.
                    const bool user =
                        em.Exists(ref.Value) && em.HasComponent<Harvesters::ControlledByUser>(ref.Value);
                    // There is no break: a pick-up touched by two boxes is queued twice, and OnHit
                    // drops the second entry once the first has taken it.
                    for (const DetectionBox2DData& box : boxes)
                        if (box.OBB.SqrDistToPoint(p.Value) <= reach)
                            _queue.push_back({ref.Value, user, data, pickup});
                });
        });
}

void BoosterPickupSystem::DetectCircleHits() {
    ECS::EntityManager& em = GetEntityManager();
    _pickups.ForEach(
        [&](BoosterPickup* pickup, const BoosterData& data, const Position2D& p, const RadiusData& r) {
            if (pickup == nullptr || pickup->PickedUp()) return;
            _circleDetectors.ForEach(
                [&](ECS::DynamicBuffer<DetectionCircleData> circles, const HarvesterReference& ref) {
                    const bool user =
                        em.Exists(ref.Value) && em.HasComponent<Harvesters::ControlledByUser>(ref.Value);
                    for (const DetectionCircleData& circle : circles) {
                        // Touching circles count: radii 1.5 and 2 give a reach of 3.5, compared as
                        // 12.25.
                        const float reach = r.Value + circle.Radius;
                        if (SqrDistance(circle.Position(), p.Value) <= reach * reach)
                            _queue.push_back({ref.Value, user, data, pickup});
                    }
                });
        });
}

void BoosterPickupSystem::OnHit(const BoosterPickupHit& hit, bool& advertOfferOpen) {
    // Taken by an earlier hit of this frame: the pick-up is gone, nothing more is credited.
    if (hit.Pickup->PickedUp()) return;
    // An advert offer is on screen: the user's advert pick-up waits on the field.
    if (hit.BoosterData.AdsBased && hit.IsControlledByUser && advertOfferOpen) return;
    // Tracking runs before Pickup(), so it receives the pick-up while it is not yet marked as
    // taken.
    if (_trackingSystem)
        _trackingSystem->ProcessPickupFor(hit.Harvester, hit.Pickup, hit.BoosterData, hit.IsControlledByUser);
    hit.Pickup->Pickup();
    if (!hit.IsControlledByUser) return;
    // The offer query is not read again this frame, so the flag stands in for it. If the user
    // touches two advert pick-ups at once, the first is taken and the second stays uncollected, to
    // be tested again next frame.
    if (hit.BoosterData.AdsBased) advertOfferOpen = true;
    Core::Hub::BoosterPickedUpByPlayer.OnNext(Rx::Unit{});
}

// The first match wins. With none, FarAway makes the distance test fail for pick-ups at ordinary
// field positions, so they expire without a special case.
glm::vec2 BoosterPickupSystem::UserPosition() {
    glm::vec2 user = FarAway;
    bool found = false;
    _users.ForEach([&](const HybridTransformations::Position& p) {
        if (found) return;
        found = true;
        user = p.To2D();
    });
    return user;
}

void BoosterPickupSystem::ExpireProlongBoosters(glm::vec2 user) {
    if (_expiredPickups.IsEmpty()) return;
    ECS::EntityManager& em = GetEntityManager();
    ECS::EntityCommandBuffer& ecb = _ecbSystem->CreateCommandBuffer();
    _expiring.clear();
    _expiredPickups.ForEach([&](ECS::Entity e, BoosterPickup* pickup, const Position2D& p) {
        if (pickup == nullptr || pickup->PickedUp()) return;
        if (!PlayerIsNearby(user, p.Value, _prolongDistance)) {
            // Collected now and expired after the walk, so that Expire cannot disturb the query
            // being iterated.
            _expiring.push_back(pickup);
            return;
        }
        // The duration component may or may not still be there, and setting needs it present, so
        // the two cases are recorded differently.
        if (em.HasComponent<DurationData>(e))
            ecb.SetComponent(e, DurationData{_prolongDuration});
        else
            ecb.AddComponent(e, DurationData{_prolongDuration});
        // Recorded in the same buffer as the new duration, so the pick-up loses its expired state
        // together with gaining time. Nothing counts the extensions: one that expires again near
        // the user is prolonged again.
        ecb.RemoveComponent<Expired_Tag>(e);
    });
    for (BoosterPickup* pickup : _expiring)
        pickup->Expire();
}

} // namespace Boosters::Systems
