/*
 * Looks up the crop's emitter and fires one burst from it at the harvest position. The emit
 * arguments are kept between bursts: BuildLookup sets the fixed flags, and OnHarvest fills in
 * position and rotation each time.
 */
#include "presentation/HarvestParticles.h"

#include "engine/particles/ParticleObject.h"
#include "engine/scene/Transform.h"
#include "progress/PlantData.h"

namespace Presentation {

void HarvestParticles::BuildLookup() {
    // Starts afresh, so crops removed from the list lose their emitter. Must run again after
    // m_PlantEmitters changes.
    _lookup.clear();
    for (const PlantSettings& s : m_PlantEmitters)
        if (s.PlantData) _lookup[s.PlantData] = s.Emitter;
    _emitArgs = {};
    _emitArgs.HasPosition = true;
    // The shape turned with the root: its axis (+y) is the root's up direction.
    _emitArgs.HasRotation = true;
}

Engine::Particles::ParticleSystem* HarvestParticles::EmitterOf(const Progress::PlantData& data) const {
    const auto it = _lookup.find(&data);
    return it == _lookup.end() ? nullptr : it->second;
}

void HarvestParticles::OnDisable() {
    if (_effect) _effect->Clear();
}

void HarvestParticles::OnHarvest(const Progress::PlantData& data, const glm::vec3& position, bool isSheaf) {
    Engine::Particles::ParticleSystem* emitter = EmitterOf(data);
    if (!emitter) return;
    _emitArgs.Position = position;
    // Without a root the identity rotation leaves the shape's axis pointing straight up.
    _emitArgs.Rotation = m_Root ? m_Root->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    emitter->Emit(_emitArgs, isSheaf ? data.SheafParticleQuantity() : data.PlantParticleQuantity());
}

} // namespace Presentation
