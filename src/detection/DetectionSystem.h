#pragma once
// Base of every detection system: each one removes duplicate hits. Box systems and circle systems
// derive from the two bases beside this one, which place them in the detector group.
#include "detection/DetectionHitTests.h"
#include "engine/ecs/SystemBase.h"

namespace Detection::Systems {

class DetectionSystem : public ECS::SystemBase {
    ECS_ABSTRACT_SYSTEM(DetectionSystem, ECS::SystemBase, "Detection.Systems.DetectionSystem");

    // Removes hits equal in all fields to another one; the order afterwards is unspecified.
    template <class THits> static void EnsureUniqueHitsOnly(THits& hits) {
        DetectionHitTests::EnsureUniqueHitsOnly(hits);
    }

protected:
    DetectionSystem() = default;
};

} // namespace Detection::Systems
