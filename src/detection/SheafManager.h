#pragma once
// Keeps track of the sheaves of a match: hands out sheaves from the pool of a plant kind's sheaf
// template, answers which sheaves lie near a point, and gives them all back between matches.
#include "engine/scene/Behaviour.h"
#include "engine/scene/BehaviourRef.h"

#include <glm/vec3.hpp>

#include <vector>

namespace Engine {
class Transform;
}
namespace Progress {
class PlantData;
}

namespace HarvestResources {

class Sheaf;

class SheafManager : public Engine::Behaviour {
public:
    // The first manager created; null when there is none.
    static SheafManager* Instance() { return s_instance; }

    // A sheaf of kind, taken from the pool of the kind's sheaf template and listed here. Throws
    // Engine::TemplateError when the kind names no sheaf template the scene knows.
    Sheaf& SpawnSheaf(const Progress::PlantData& kind);
    // Room for sheaves spawns before the next Reset (a sheaf spawned again is listed again).
    void Reserve(std::size_t sheaves) { _spawnedSheaf.reserve(sheaves); }
    // Gives every listed sheaf back (those still out), then forgets them all.
    void Reset();
    // Appends (without clearing) the transform of every listed sheaf still on the field within
    // maxDistance of position (inclusive), in list order.
    void GetNearestSheaf(std::vector<Engine::Transform*>& buffer, const glm::vec3& position,
                         float maxDistance) const;

    // Every sheaf spawned since the last Reset, collected ones too; destroyed ones read as null.
    const std::vector<Engine::BehaviourRef<Sheaf>>& SpawnedSheaves() const { return _spawnedSheaf; }

    // Tests only: forgets the instance.
    static void ResetForTests() { s_instance = nullptr; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<Engine::BehaviourRef<Sheaf>> _spawnedSheaf;
    static inline SheafManager* s_instance = nullptr;
};

} // namespace HarvestResources
