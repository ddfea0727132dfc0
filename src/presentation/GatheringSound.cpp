/*
 * Reserves one player per distinct event up front and holds them until destruction, so playing is
 * a lookup from crop to event to player. One at a time is the caller's part: IsGatheringSoundFree
 * reports whether all players are idle, and PlayGatheringSound does not check it.
 */
#include "presentation/GatheringSound.h"

#include "engine/audio/AudioSystem.h"
#include "presentation/SFXSettings.h"
#include "presentation/SoundSystem.h"
#include "progress/PlantData.h"

namespace Presentation {

GatheringSound::GatheringSound(const SFXSettings& settings, const std::vector<std::string>& gatherSounds,
                               Engine::Transform* at, Harvesters::IHarvestFeedback* effects,
                               Engine::AudioSystem* audio)
    : _settings(settings), _at(at), _effects(effects),
      _audio(audio ? audio : Engine::AudioSystem::Current()) {
    // Without an audio system the list stays empty, so the later methods find no player and never
    // reach the null pointer.
    if (!_audio) return;
    for (const std::string& name : gatherSounds) {
        const Engine::AudioEvent* e = _settings.FindEvent(name);
        // Crops sharing an event share its player; reserving again would hold a second one that
        // PlayerOf could never return.
        if (!e || PlayerOf(e)) continue;
        if (Engine::AudioObject* player = _audio->Reserve(e)) _players.emplace_back(e, player);
    }
}

GatheringSound::~GatheringSound() {
    for (auto& [event, player] : _players)
        _audio->Release(*player);
}

Engine::AudioObject* GatheringSound::PlayerOf(const Engine::AudioEvent* event) const {
    for (const auto& [e, player] : _players)
        if (e == event) return player;
    return nullptr;
}

void GatheringSound::PlayPlantParticles(const glm::vec3& position, const Progress::PlantData& kind) {
    if (_effects) _effects->PlayPlantParticles(position, kind);
}

void GatheringSound::PlaySheafParticles(const glm::vec3& position, const Progress::PlantData& kind) {
    if (_effects) _effects->PlaySheafParticles(position, kind);
}

bool GatheringSound::IsGatheringSoundFree() const {
    for (const auto& [e, player] : _players)
        if (!player->IsAvailable()) return false;
    // With no players at all the answer is false, as nothing could be played.
    return !_players.empty();
}

void GatheringSound::PlayGatheringSound(const Progress::PlantData& kind) {
    const Engine::AudioEvent* e = _settings.FindEvent(kind.GatherSound());
    Engine::AudioObject* player = PlayerOf(e);
    // Also covers an unknown event: null is never stored as a key, so e is valid below.
    if (!player) return;
    _audio->SetupAndPlay(*player, *e);
    if (_at) player->AttachTo(*_at);
    player->AddPitchModifier(SoundSystem::GetPitchAdjustmentFor(&kind));
}

void GatheringSound::StopGatheringSound() {
    for (auto& [e, player] : _players)
        player->Stop();
}

} // namespace Presentation
