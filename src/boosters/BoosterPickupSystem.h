#pragma once
// Collection and expiry of booster pick-ups, each frame in the booster group:
//   1. box pass: every pick-up against every box of the collecting detectors
//      (DetectionBox2DData, BoosterUser, HarvesterReference): a box within the
//      pick-up's radius is a hit;
//   2. circle pass: the same for circle detectors (a hit when the circles overlap);
//   3. the hits in that order go to booster tracking and remove their pick-up;
//      the user's advert pick-up is left on the field while an advert offer is
//      open (BoosterAdsUIActive), and the first one taken in a frame opens one;
//   4. expiry: an expired pick-up (Expired_Tag) within the prolongation distance
//      of the user's harvester gets more time (next-frame buffer); any other expires.
// A pick-up is removed at its first hit; later hits on it in the same frame are
// not credited (Pickup ignores them, and tracking is not called for them).
#include "boosters/BoosterPickupHit.h"
#include "boosters/BoosterSystemGroup.h"
#include "detection/DetectionSystem.h"
#include "engine/ecs/EntityQuery.h"

#include <glm/vec2.hpp>

#include <vector>

namespace EntitiesExt {
class NextFrameEntityCommandBufferSystem;
}

namespace Boosters::Systems {

class BoosterTrackingSystem;

class BoosterPickupSystem : public Detection::Systems::DetectionSystem {
    ECS_SYSTEM(BoosterPickupSystem, Detection::Systems::DetectionSystem,
               "Boosters.Systems.BoosterPickupSystem");
    ECS_PLACEMENT(ECS::InGroup<BoosterSystemGroup>());

public:
    // Where the user is taken to be when there is no user's harvester: beyond any prolongation.
    static constexpr glm::vec2 FarAway{100000.0f, 100000.0f};

    // Seconds given to an expired pick-up near the user, and how near (world units).
    void SetProlongationSettings(float duration, float distance);
    float ProlongDuration() const { return _prolongDuration; }
    float ProlongDistance() const { return _prolongDistance; }
    // Room for pickups pick-ups on the field at once (the spawner's bound), so expiring them all in
    // one frame allocates nothing.
    void ReservePickups(std::size_t pickups) { _expiring.reserve(pickups); }

    // True when a pick-up lies within 2 radius of point (its own radius is not used); now, on the main
    // thread.
    bool CheckBoosterOverlap(glm::vec2 point, float radius);
    // True when the squared distance from user to pickup is at most distance squared.
    static bool PlayerIsNearby(glm::vec2 user, glm::vec2 pickup, float distance);

    // The hits of the latest update, in the order they were handed on (tests, debugging).
    const std::vector<BoosterPickupHit>& LastHits() const { return _queue; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void DetectBoxHits();
    void DetectCircleHits();
    void OnHit(const BoosterPickupHit& hit, bool& advertOfferOpen);
    glm::vec2 UserPosition();
    void ExpireProlongBoosters(glm::vec2 user);

    ECS::EntityQuery _boxDetectors;
    ECS::EntityQuery _circleDetectors;
    ECS::EntityQuery _pickups;
    ECS::EntityQuery _placedPickups;
    ECS::EntityQuery _expiredPickups;
    ECS::EntityQuery _advertOffers;
    ECS::EntityQuery _users;
    BoosterTrackingSystem* _trackingSystem = nullptr;
    EntitiesExt::NextFrameEntityCommandBufferSystem* _ecbSystem = nullptr;
    std::vector<BoosterPickupHit> _queue;
    std::vector<BoosterPickup*> _expiring;
    float _prolongDuration = 3.0f;
    float _prolongDistance = 20.0f;
};

} // namespace Boosters::Systems
