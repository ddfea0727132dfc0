/*
 * Opens a collection circle for a few frames and then shuts it, while the booster itself stays
 * attached. StartSweep sets the frame counter and registers for updates, OnSystemUpdate counts
 * down, and StopSweep closes the circle and unregisters.
 */
#include "boosters/kinds/ReaperBooster.h"

#include "boosters/BoosterEffect.h"
#include "core/UpdateSystemExt.h"
#include "detection/HarvestCollector.h"

#include <glm/vec3.hpp>

namespace Boosters {

void ReaperBooster::StartSweep(ECS::Entity harvester, float radius) {
    if (_collector) {
        _collector->SetGatheringRadius(radius);
        _collector->SetActive(true);
        _collector->SetHarvesterReference(harvester);
    }
    // Only rings attached before this call are scaled; a radius of 25 gives (25, 1, 25).
    for (const EffectLease& lease : VFXObjects)
        if (BoosterEffect* ring = lease.Get()) ring->SetShownScale(glm::vec3(radius, 1.0f, radius));
    _framesToWait = FramesToWait;
    if (!_updating) {
        _updating = true;
        Core::UpdateSystemExt::StartUpdate(this);
    }
}

void ReaperBooster::OnSystemUpdate(float) {
    // From 2, the first update leaves 1 and the second reaches 0 and ends the sweep.
    if (--_framesToWait <= 0) StopSweep();
}

void ReaperBooster::StopSweep() {
    _framesToWait = 0;
    if (_collector) _collector->SetActive(false);
    if (_updating) {
        _updating = false;
        Core::UpdateSystemExt::StopUpdate(this);
    }
}

void ReaperBooster::Remove(bool forced) {
    if (forced) DropEffects();
    Decommission();
}

void ReaperBooster::Decommission() {
    // Covers a removal in mid-sweep, so that no live circle or update registration outlasts the
    // use.
    StopSweep();
    BoosterLogicBase::Decommission();
}

void ReaperBooster::OnDisable() {
    if (_updating) {
        _updating = false;
        Core::UpdateSystemExt::StopUpdate(this);
    }
}

} // namespace Boosters
