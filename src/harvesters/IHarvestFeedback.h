#pragma once
// Effects of gathering that the presentation layer plays (cut-crop particles,
// the user's gathering sound). A harvester without one plays nothing, as in
// headless runs.
#include <glm/vec3.hpp>

namespace Progress {
class PlantData;
}

namespace Harvesters {

class IHarvestFeedback {
public:
    virtual ~IHarvestFeedback() = default;
    // Cut-crop particles for one plant at a world point.
    virtual void PlayPlantParticles(const glm::vec3& position, const Progress::PlantData& kind) = 0;
    // Particles of a sheaf picked up at a world point.
    virtual void PlaySheafParticles(const glm::vec3& position, const Progress::PlantData& kind) = 0;
    // The user's gathering sound: whether its audio object is free to play again.
    virtual bool IsGatheringSoundFree() const = 0;
    // Plays the kind's gather sound with the sound system's per-crop pitch adjustment.
    virtual void PlayGatheringSound(const Progress::PlantData& kind) = 0;
    virtual void StopGatheringSound() = 0;
};

} // namespace Harvesters
