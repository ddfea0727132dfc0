/*
 * Passes a drop to the replacement spawner if one is set, and otherwise to the sheaf manager.
 */
#include "harvesters/SheafDrop.h"

#include "detection/Sheaf.h"
#include "detection/SheafManager.h"

namespace Harvesters {

void SheafDrop::Drop(const Progress::PlantData& kind, const glm::vec3& position, const glm::quat& rotation,
                     std::int64_t value) {
    // The spawner is not owned, so it must be unset before it is destroyed.
    if (s_spawner) {
        s_spawner->SpawnSheaf(kind, position, rotation, value);
        return;
    }
    if (HarvestResources::SheafManager* manager = HarvestResources::SheafManager::Instance())
        manager->SpawnSheaf(kind).Initialize(position, rotation, value);
}

} // namespace Harvesters
