#pragma once
// The user's gathering sound: each crop's gatherSound event at the crop's pitch
// offset, one at a time, started again whenever the last one has ended. Each event
// keeps a player of its own, so its voice never changes clip in play.
// The particle calls go on to the effects the harvester had before (if any).
#include "harvesters/IHarvestFeedback.h"

#include <string>
#include <utility>
#include <vector>

namespace Engine {
struct AudioEvent;
class AudioObject;
class AudioSystem;
class Transform;
} // namespace Engine

namespace Presentation {

class SFXSettings;

class GatheringSound : public Harvesters::IHarvestFeedback {
public:
    // gatherSounds: the events' names (the plants' gatherSound).
    GatheringSound(const SFXSettings& settings, const std::vector<std::string>& gatherSounds,
                   Engine::Transform* at, Harvesters::IHarvestFeedback* effects,
                   Engine::AudioSystem* audio = nullptr);
    ~GatheringSound() override;
    GatheringSound(const GatheringSound&) = delete;
    GatheringSound& operator=(const GatheringSound&) = delete;

    void PlayPlantParticles(const glm::vec3& position, const Progress::PlantData& kind) override;
    void PlaySheafParticles(const glm::vec3& position, const Progress::PlantData& kind) override;
    bool IsGatheringSoundFree() const override;
    void PlayGatheringSound(const Progress::PlantData& kind) override;
    void StopGatheringSound() override;

    // The player of an event's sound, or nullptr.
    Engine::AudioObject* PlayerOf(const Engine::AudioEvent* event) const;

private:
    const SFXSettings& _settings;
    Engine::Transform* _at;
    Harvesters::IHarvestFeedback* _effects;
    Engine::AudioSystem* _audio;
    std::vector<std::pair<const Engine::AudioEvent*, Engine::AudioObject*>> _players;
};

} // namespace Presentation
