/*
 * Picks a sheaf for a rival to go for and keeps the choice in a selection record that other tasks
 * can share. An update gathers the sheaves around the running harvester, sorts them into a high
 * and a low priority view sector and selects the nearest of the better group. While the record
 * holds a selection, the search is skipped.
 */
#include "ai/CanSeeSheaf.h"

#include "detection/SheafManager.h"
#include "engine/scene/Transform.h"
#include "harvesters/HarvesterMachine.h"
#include "util/VectorExt.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>

namespace AI {

using Engine::BT::TaskStatus;
using Util::VectorExt;

void CanSeeSheaf::DeclareTaskParameters(Engine::BT::ParameterList& params) {
    params.Add("TaskPriority", TaskPriority);
    params.Add("HighPriorityFOV", HighPriorityFOV);
    params.Add("LowProprityFOV", LowProprityFOV);
    params.Add("HighPriorityRange", HighPriorityRange);
    params.Add("LowPriorityRange", LowPriorityRange);
    params.AddShared("SelectedSheaf", SelectedSheaf);
}

void CanSeeSheaf::OnAwake() {
    SharedRecord(SelectedSheaf, _ownSelection);
}

// True when d lies on or between the two borders and within range. A range of zero, below zero or
// NaN switches the sector off.
bool CanSeeSheaf::InSector(const glm::vec3& left, const glm::vec3& right, float range, const glm::vec3& d,
                           const glm::vec3& up) {
    if (!(range > 0.0f) || glm::length(d) > range) return false;
    return VectorExt::SignedAngle(left, d, up) >= 0.0f && VectorExt::SignedAngle(right, d, up) <= 0.0f;
}

Engine::Transform* CanSeeSheaf::ChooseTarget(const glm::vec3& position, const glm::vec3& forward,
                                             const glm::vec3& up,
                                             const std::vector<Engine::Transform*>& candidates) const {
    // The borders turn about the vertical, the sector tests about the harvester's up.
    auto border = [&](float degrees) { return VectorExt::RotateAboutUp(forward, degrees); };
    const float highHalf = HighPriorityFOV.Value() * 0.5f;
    const float lowHalf = LowProprityFOV.Value() * 0.5f;
    const glm::vec3 highLeft = border(-highHalf), highRight = border(highHalf);
    const glm::vec3 lowLeft = border(-lowHalf), lowRight = border(lowHalf);
    const float highRange = HighPriorityRange.Value();
    const float lowRange = LowPriorityRange.Value();

    Engine::Transform* bestHigh = nullptr;
    Engine::Transform* bestLow = nullptr;
    float bestHighSq = std::numeric_limits<float>::max();
    float bestLowSq = std::numeric_limits<float>::max();
    for (Engine::Transform* sheaf : candidates) {
        const glm::vec3 d = sheaf->Position() - position;
        const float sq = glm::dot(d, d);
        // Each field of view is tested as two halves that meet at forward, because a signed angle
        // wraps at 180 degrees. With a field of 270, a sheaf 100 degrees to the right is 235 from
        // the left border, which would read as -125 and fail; from forward it is 100 and passes. A
        // sheaf beyond the high range may still count as low priority.
        if (InSector(highLeft, forward, highRange, d, up) || InSector(forward, highRight, highRange, d, up)) {
            if (sq < bestHighSq) {
                bestHighSq = sq;
                bestHigh = sheaf;
            }
        } else if (InSector(lowLeft, forward, lowRange, d, up) ||
                   InSector(forward, lowRight, lowRange, d, up)) {
            if (sq < bestLowSq) {
                bestLowSq = sq;
                bestLow = sheaf;
            }
        }
    }
    // Priority goes before distance: a high sheaf 9 units away beats a low one at 2.
    return bestHigh ? bestHigh : bestLow;
}

TaskStatus CanSeeSheaf::OnUpdate() {
    Harvesters::HarvesterMachine* h = Harvester();
    HarvestResources::SheafManager* sheaves = HarvestResources::SheafManager::Instance();
    if (h == nullptr || !h->IsRunning() || sheaves == nullptr) return TaskStatus::Failure;
    SheafSelection& selection = SharedRecord(SelectedSheaf, _ownSelection);
    // An existing selection succeeds without a new check of range or angle.
    if (selection.HasSelection()) return TaskStatus::Success;

    const Engine::Transform& own = h->MachineTransform();
    const glm::vec3 position = own.Position();
    _nearby.clear();
    // The larger range is used so that neither sector misses a candidate; ChooseTarget then
    // applies each sector's own limit.
    sheaves->GetNearestSheaf(_nearby, position,
                             std::max(HighPriorityRange.Value(), LowPriorityRange.Value()));
    if (_nearby.empty()) return TaskStatus::Failure;
    Engine::Transform* target = ChooseTarget(position, h->Forward(), own.Up(), _nearby);
    if (target == nullptr) return TaskStatus::Failure;
    selection.Select(*target);
    return TaskStatus::Success;
}

} // namespace AI
