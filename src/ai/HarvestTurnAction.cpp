/*
 * Turns the dangers of the last scan into one escape course. The offsets from the dangerous parts
 * are summed into a flat direction, ten rays are cast around the full circle from it, and each ray
 * lands in one of three lists by what it met. The best ray of the preferred non-empty list becomes
 * the new course. MayCollide has to fill the same CollisionData earlier in the tick, or this acts
 * on old dangers.
 */
#include "ai/HarvestTurnAction.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "harvesters/HarvesterMachine.h"
#include "util/VectorExt.h"
#include "world/ComponentLookup.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace AI {

using Engine::BT::TaskStatus;

void HarvestTurnAction::DeclareTaskParameters(Engine::BT::ParameterList& params) {
    params.Add("ReflectDistanceCheck", ReflectDistanceCheck);
    params.Add("ReflectMask", ReflectMask);
    params.Add("DelayBetweenTurning", DelayBetweenTurning);
    params.AddShared("Collisions", Collisions);
}

void HarvestTurnAction::OnAwake() {
    SharedRecord(Collisions, _ownCollisions);
}

void HarvestTurnAction::ProbeList::SortByDot() {
    // Insertion sort: stable, allocation-free, and ten items at most.
    for (int i = 1; i < Count; ++i) {
        const Probe p = Items[static_cast<std::size_t>(i)];
        int j = i;
        // The strict comparison is what keeps equal items in ray order.
        while (j > 0 && Items[static_cast<std::size_t>(j - 1)].Dot < p.Dot) {
            Items[static_cast<std::size_t>(j)] = Items[static_cast<std::size_t>(j - 1)];
            --j;
        }
        Items[static_cast<std::size_t>(j)] = p;
    }
}

TaskStatus HarvestTurnAction::OnUpdate() {
    Harvesters::HarvesterMachine* h = Harvester();
    if (h == nullptr || !h->IsRunning()) return TaskStatus::Failure;
    const double now = GameTime();
    // With a delay of 0.5 and a swerve at 10.0, ticks up to and including 10.5 succeed without
    // looking at the dangers. The initial minus infinity lets the first swerve through.
    if (DelayBetweenTurning.Value() >= now - _lastTurnTime) return TaskStatus::Success;
    const CollisionData* data = Collisions.Value();
    if (data == nullptr || data->DangerCollisionCount <= 0) return TaskStatus::Failure;

    const glm::vec3 origin = h->MachineTransform().Position() + glm::vec3(0.0f, 0.5f, 0.0f);
    glm::vec3 away(0.0f);
    // The count can exceed the array, so it is capped; entries that were never written are null
    // and are skipped.
    const int stored = std::min(CollisionData::MAX_COLLISION_COUNT, data->DangerCollisionCount);
    for (int i = 0; i < stored; ++i)
        if (const Engine::Transform* t = data->DangerCollisions[static_cast<std::size_t>(i)])
            away += origin - t->Position();
    // Away in the ground plane: the probes' lift above the parts must not tilt the escape course.
    away.y = 0.0f;
    // Dangers at equal distances on opposite sides cancel out and end up here as length zero.
    const float len = glm::length(away);
    // Stamped before the length test, so holding the course starts the pause as well.
    _lastTurnTime = now;
    // A danger exactly at our centre gives no way out: hold the course.
    if (!(len > 1e-6f)) return TaskStatus::Running;
    // Unit length makes each probe's Dot the cosine of its angle to the escape direction: 1 for
    // the first ray, about 0.81 for the second.
    away /= len;

    const Engine::Physics::PhysicsWorld& physics =
        Engine::Physics::PhysicsWorld::Of(h->Object().GetScene().Loop());
    const auto mask = static_cast<Engine::Physics::LayerMask>(ReflectMask.Value());
    const float reach = ReflectDistanceCheck.Value();
    _free.Clear();
    _walls.Clear();
    _parts.Clear();
    glm::vec3 dir = away;
    for (int i = 0; i < RayCount; ++i) {
        const Probe probe{dir, glm::dot(dir, away)};
        const auto hit = physics.Raycast(origin, dir, reach, mask);
        if (!hit)
            _free.Add(probe);
        else if (EntitiesExt::ComponentLookup::GetPhysRef<Harvesters::TruckPart>(*hit) != nullptr)
            _parts.Add(probe);
        else
            _walls.Add(probe);
        dir = Util::VectorExt::RotateAboutUp(dir, RayStepDegrees);
    }
    // Every ray went into exactly one list, so if the first two are empty the third holds all ten
    // and Items[0] is valid.
    ProbeList& chosen = _free.Count > 0 ? _free : (_walls.Count > 0 ? _walls : _parts);
    chosen.SortByDot();
    h->TurnTo(chosen.Items[0].Direction);
    return TaskStatus::Running;
}

} // namespace AI
