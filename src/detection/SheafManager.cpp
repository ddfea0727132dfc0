#include "detection/SheafManager.h"

#include "detection/Sheaf.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/scene/Transform.h"
#include "progress/PlantData.h"

#include <glm/geometric.hpp>

namespace HarvestResources {

void SheafManager::Awake() {
    if (s_instance == nullptr) s_instance = this;
}

void SheafManager::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

Sheaf& SheafManager::SpawnSheaf(const Progress::PlantData& kind) {
    if (kind.SheafPrefab().empty())
        throw Engine::TemplateError("SpawnSheaf: plant \"" + kind.Id() + "\" names no sheafPrefab");
    Sheaf& sheaf = GetScene().Pooler().Pool<Sheaf>(kind.SheafPrefab());
    sheaf.SetPlantData(&kind);
    _spawnedSheaf.emplace_back(&sheaf);
    return sheaf;
}

void SheafManager::Reset() {
    // A sheaf listed twice (spawned again after being collected) is decommissioned once: the
    // second call finds it no longer commissioned.
    for (const Engine::BehaviourRef<Sheaf>& ref : _spawnedSheaf)
        if (Sheaf* sheaf = ref.Get()) sheaf->Decommission();
    _spawnedSheaf.clear();
}

void SheafManager::GetNearestSheaf(std::vector<Engine::Transform*>& buffer, const glm::vec3& position,
                                   float maxDistance) const {
    for (const Engine::BehaviourRef<Sheaf>& ref : _spawnedSheaf) {
        Sheaf* sheaf = ref.Get();
        // A collected sheaf stays listed until Reset but is no longer on the field.
        if (sheaf == nullptr || !sheaf->IsCommissioned) continue;
        if (glm::distance(sheaf->Position(), position) <= maxDistance) buffer.push_back(&sheaf->Transform());
    }
}

} // namespace HarvestResources
