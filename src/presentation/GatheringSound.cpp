#include "presentation/GatheringSound.h"

#include "engine/audio/AudioSystem.h"
#include "presentation/SFXSettings.h"
#include "presentation/SoundSystem.h"
#include "progress/PlantData.h"

namespace Presentation {

GatheringSound::GatheringSound(const SFXSettings& settings, Engine::Transform* at,
                               Harvesters::IHarvestFeedback* effects, Engine::AudioSystem* audio)
    : _settings(settings), _at(at), _effects(effects),
      _audio(audio ? audio : Engine::AudioSystem::Current()) {
    if (_audio) _player = _audio->Reserve();
}

GatheringSound::~GatheringSound() {
    if (_audio && _player) _audio->Release(*_player);
}

void GatheringSound::PlayPlantParticles(const glm::vec3& position, const Progress::PlantData& kind) {
    if (_effects) _effects->PlayPlantParticles(position, kind);
}

void GatheringSound::PlaySheafParticles(const glm::vec3& position, const Progress::PlantData& kind) {
    if (_effects) _effects->PlaySheafParticles(position, kind);
}

bool GatheringSound::IsGatheringSoundFree() const {
    return _player && _player->IsAvailable();
}

void GatheringSound::PlayGatheringSound(const Progress::PlantData& kind) {
    if (!_player) return;
    const Engine::AudioEvent* e = _settings.FindEvent(kind.GatherSound());
    if (!e) return;
    _audio->SetupAndPlay(*_player, *e);
    if (_at) _player->AttachTo(*_at);
    _player->AddPitchModifier(SoundSystem::GetPitchAdjustmentFor(&kind));
}

void GatheringSound::StopGatheringSound() {
    if (_player) _player->Stop();
}

} // namespace Presentation
