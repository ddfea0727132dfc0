/*
 * Filters the parts near the rival down to the dangerous ones and publishes them in the shared
 * CollisionData. A part must pass the distance and sector tests, then be either very close or on a
 * crossing course. OnStart prepares the up axis and half sector that OnUpdate relies on, so
 * changes to ScanSector take effect at the next start. Finding a danger also clears the shared
 * sheaf selection, which leaves ChaseSheaf nothing to steer by.
 */
#include "ai/MayCollide.h"

#include "engine/scene/Transform.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/HarvesterObjSystem.h"
#include "util/VectorExt.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace AI {

using Engine::BT::TaskStatus;
using Util::VectorExt;

void MayCollide::DeclareTaskParameters(Engine::BT::ParameterList& params) {
    params.Add("Priority", Priority);
    params.Add("HarmlessDistance", HarmlessDistance);
    params.Add("UnconditionalDistance", UnconditionalDistance);
    params.Add("HarmlessAngle", HarmlessAngle);
    params.Add("ScanDistance", ScanDistance);
    params.Add("ScanSector", ScanSector);
    params.Add("DetectorSize", DetectorSize);
    params.Add("DetectorOffset", DetectorOffset);
    params.Add("CollisionMask", CollisionMask);
    params.Add("EnableDebug", EnableDebug);
    params.AddShared("Collisions", Collisions);
    params.AddShared("SelectedSheaf", SelectedSheaf);
}

void MayCollide::OnAwake() {
    SharedRecord(Collisions, _ownCollisions);
    SharedRecord(SelectedSheaf, _ownSelection);
}

void MayCollide::OnStart() {
    if (Harvesters::HarvesterMachine* h = Harvester()) _up = h->MachineTransform().Up();
    // The default 210 gives 105 degrees to either side; the absolute value keeps the range test
    // valid for a negative width.
    _halfSector = std::fabs(ScanSector.Value() * 0.5f);
}

TaskStatus MayCollide::OnUpdate() {
    Harvesters::HarvesterMachine* h = Harvester();
    if (h == nullptr || !h->IsRunning()) return TaskStatus::Failure;
    CollisionData& data = SharedRecord(Collisions, _ownCollisions);

    const Engine::Transform& own = h->MachineTransform();
    const glm::vec3 p = own.Position();
    const glm::vec3 f = h->Forward();
    data.AllCollisions.clear();
    // The offset turns with the harvester and moves only the scan centre; the distances and
    // bearings below are measured from the harvester's own position.
    const glm::vec3 centre = p + own.Rotation() * DetectorOffset.Value();
    Harvesters::HarvesterObjSystem::FindClosestNear(centre, ScanDistance.Value(), data.AllCollisions);
    data.AllCollisionCount = static_cast<int>(data.AllCollisions.size());
    // Reset before the early return, so an empty scan leaves no old danger for the swerve.
    data.DangerCollisionCount = 0;
    if (data.AllCollisionCount == 0) return TaskStatus::Failure;

    const float harmless = HarmlessDistance.Value();
    const float harmlessSq = harmless * harmless;
    // Compared with squared lengths, so the factor scales the square: HarmlessDistance 10 and
    // factor 0.25 give 25, a radius of 5 units.
    const float unconditionalSq = harmlessSq * UnconditionalDistance.Value();
    const float harmlessAngle = HarmlessAngle.Value();
    for (Harvesters::TruckPart* part : data.AllCollisions) {
        // The rival is no danger to itself, though it would be at distance zero.
        if (part == h) continue;
        Engine::Transform& t = part->CachedTransform();
        const glm::vec3 v = t.Position() - p;
        const float s = glm::dot(v, v);
        if (s > harmlessSq) continue;
        const float bearing = VectorExt::SignedAngle(f, v, _up);
        if (bearing < -_halfSector || bearing > _halfSector) continue;
        _fromLeft = bearing < 0.0f;
        // With HarmlessAngle 30, a part at bearing -40 crosses at course difference 60, but not at
        // -60 or 20.
        _courseAngle = VectorExt::SignedAngle(f, t.Forward(), _up);
        // A part on our left heading clockwise of us (or on our right heading
        // counter-clockwise) is turning into our path.
        const bool crossing = std::fabs(_courseAngle) > harmlessAngle &&
                              (_fromLeft ? _courseAngle > 0.0f : _courseAngle < 0.0f);
        if (!(s <= unconditionalSq || crossing)) continue;
        // The count goes on past the array's end, so readers must cap it before indexing.
        const int previous = data.DangerCollisionCount++;
        if (data.DangerCollisionCount < CollisionData::MAX_COLLISION_COUNT)
            data.DangerCollisions[previous] = &t;
    }
    if (data.DangerCollisionCount == 0) return TaskStatus::Failure;
    SharedRecord(SelectedSheaf, _ownSelection).Clear();
    return TaskStatus::Success;
}

} // namespace AI
