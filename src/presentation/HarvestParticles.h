#pragma once
// The burst of cut crop at a harvester's reel: one emitter per crop kind, fired
// for every plant mown and every sheaf picked up, flying off along the root's
// up direction. A crop without an emitter shows nothing. The gathering sound
// calls are handed on to the sound feedback, when there is one.
#include "harvesters/IHarvestFeedback.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Behaviour.h"

#include <map>
#include <vector>

namespace Engine {
class Transform;
namespace Particles {
class ParticleObject;
}
} // namespace Engine
namespace Progress {
class PlantData;
}

namespace Presentation {

class HarvestParticles : public Engine::Behaviour, public Harvesters::IHarvestFeedback {
public:
    // One crop kind and its emitter.
    struct PlantSettings {
        const Progress::PlantData* PlantData = nullptr;
        Engine::Particles::ParticleSystem* Emitter = nullptr;
    };

    // ---- designer fields
    // Its up direction is the particles' initial velocity.
    Engine::Transform* m_Root = nullptr;
    std::vector<PlantSettings> m_PlantEmitters;
    // The gathering sound; nullptr: silent.
    Harvesters::IHarvestFeedback* _soundFeedback = nullptr;
    // The crop emitters as one effect (nullptr: none): cleared when the harvester is switched
    // off, so a harvester taken from its pool again brings no chaff of its last life along.
    Engine::Particles::ParticleObject* _effect = nullptr;

    // Rebuilds the crop lookup from m_PlantEmitters (a later entry for a crop wins).
    void BuildLookup();
    // The emitter of a crop, or nullptr.
    Engine::Particles::ParticleSystem* EmitterOf(const Progress::PlantData& data) const;

    void OnHarvest(const Progress::PlantData& data, const glm::vec3& position, bool isSheaf);

    void PlayPlantParticles(const glm::vec3& position, const Progress::PlantData& kind) override {
        OnHarvest(kind, position, false);
    }
    void PlaySheafParticles(const glm::vec3& position, const Progress::PlantData& kind) override {
        OnHarvest(kind, position, true);
    }
    bool IsGatheringSoundFree() const override {
        return _soundFeedback && _soundFeedback->IsGatheringSoundFree();
    }
    void PlayGatheringSound(const Progress::PlantData& kind) override {
        if (_soundFeedback) _soundFeedback->PlayGatheringSound(kind);
    }
    void StopGatheringSound() override {
        if (_soundFeedback) _soundFeedback->StopGatheringSound();
    }

protected:
    void Awake() override { BuildLookup(); }
    void OnDisable() override;

private:
    Engine::Particles::EmitParams _emitArgs;
    std::map<const Progress::PlantData*, Engine::Particles::ParticleSystem*> _lookup;
};

} // namespace Presentation
