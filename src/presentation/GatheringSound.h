#pragma once
// The user's gathering sound: each crop's gatherSound event on one player of its
// own, at the crop's pitch offset, started again whenever the last one has ended.
// The particle calls go on to the effects the harvester had before (if any).
#include "harvesters/IHarvestFeedback.h"

namespace Engine {
class AudioObject;
class AudioSystem;
class Transform;
} // namespace Engine

namespace Presentation {

class SFXSettings;

class GatheringSound : public Harvesters::IHarvestFeedback {
public:
    GatheringSound(const SFXSettings& settings, Engine::Transform* at, Harvesters::IHarvestFeedback* effects,
                   Engine::AudioSystem* audio = nullptr);
    ~GatheringSound() override;
    GatheringSound(const GatheringSound&) = delete;
    GatheringSound& operator=(const GatheringSound&) = delete;

    void PlayPlantParticles(const glm::vec3& position, const Progress::PlantData& kind) override;
    void PlaySheafParticles(const glm::vec3& position, const Progress::PlantData& kind) override;
    bool IsGatheringSoundFree() const override;
    void PlayGatheringSound(const Progress::PlantData& kind) override;
    void StopGatheringSound() override;

    Engine::AudioObject* Player() const { return _player; }

private:
    const SFXSettings& _settings;
    Engine::Transform* _at;
    Harvesters::IHarvestFeedback* _effects;
    Engine::AudioSystem* _audio;
    Engine::AudioObject* _player = nullptr;
};

} // namespace Presentation
