#pragma once
// Where spilled harvest goes: trucks and dead harvesters drop sheaves through
// here. The match's sheaf manager is the spawner in play; tests may put a
// recorder in its place.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace Progress {
class PlantData;
}

namespace Harvesters {

class ISheafSpawner {
public:
    virtual ~ISheafSpawner() = default;
    // One sheaf of kind holding value, at position with rotation.
    virtual void SpawnSheaf(const Progress::PlantData& kind, const glm::vec3& position,
                            const glm::quat& rotation, std::int64_t value) = 0;
};

class SheafDrop {
public:
    // Drops a sheaf through the current spawner, else through the match's sheaf
    // manager; nothing when neither exists.
    static void Drop(const Progress::PlantData& kind, const glm::vec3& position, const glm::quat& rotation,
                     std::int64_t value);
    // Replaces the spawner (nullptr: back to the sheaf manager of the match).
    static void SetSpawner(ISheafSpawner* spawner) { s_spawner = spawner; }
    static ISheafSpawner* Spawner() { return s_spawner; }

private:
    static inline ISheafSpawner* s_spawner = nullptr;
};

} // namespace Harvesters
