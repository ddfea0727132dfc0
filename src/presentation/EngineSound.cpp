/*
 * Keeps a reserved player looping by polling: while enabled, the component is registered for
 * system updates, and an update starts the loop again once the player is available. Init can run
 * from both Awake and Equip, and does each part of the setup once. Live instances are listed from
 * Awake to OnDestroy, which is how OfUser finds the player's harvester.
 */
#include "presentation/EngineSound.h"

#include "core/GameManager.h"
#include "core/UpdateSystemExt.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/SceneObject.h"
#include "harvesters/HarvesterMachine.h"

#include <algorithm>

namespace Presentation {

EngineSound* EngineSound::Equip(Engine::SceneObject& harvester, const Engine::AudioEvent* loop) {
    // An object already equipped keeps its first loop; the one passed here is ignored.
    if (EngineSound* existing = harvester.GetComponent<EngineSound>()) return existing;
    auto* machine = harvester.GetComponent<Harvesters::HarvesterMachine>();
    if (!machine) return nullptr;
    auto& sound = harvester.AddComponent<EngineSound>();
    sound._harvester = machine;
    sound._engineSound = loop;
    sound.Init();
    return &sound;
}

EngineSound* EngineSound::OfUser() {
    for (EngineSound* s : s_live)
        if (s->_harvester && s->_harvester->IsPlayer()) return s;
    return nullptr;
}

Engine::AudioSystem* EngineSound::Audio() const {
    return _audio ? _audio : Engine::AudioSystem::Current();
}

void EngineSound::Awake() {
    s_live.push_back(this);
    Init();
}

void EngineSound::Init() {
    // Equip sets the fields after the behaviour woke on an active object: whichever comes last sets up.
    if (!_engineAO && _engineSound)
        if (Engine::AudioSystem* audio = Audio()) _engineAO = audio->Reserve(_engineSound);
    if (_harvester && !_subscribed) {
        _subscribed = true;
        // Cuts the loop at once when the harvester stops; the update alone would only refrain from
        // restarting it. The lambda holds this, so OnDestroy disposes the subscription.
        _ltt.Add(_harvester->OnStop().Subscribe([this](Rx::Unit) {
            if (_engineAO) _engineAO->Stop();
        }));
    }
}

void EngineSound::OnEnable() {
    StartEngineSFX();
}

void EngineSound::OnDisable() {
    StopEngineSFX();
    // Leaving the updates only prevents a restart, so the current sound is stopped too.
    if (_engineAO) _engineAO->Stop();
}

void EngineSound::OnDestroy() {
    _ltt.Dispose();
    if (_engineAO)
        if (Engine::AudioSystem* audio = Audio()) audio->Release(*_engineAO);
    _engineAO = nullptr;
    s_live.erase(std::remove(s_live.begin(), s_live.end(), this), s_live.end());
}

void EngineSound::StartEngineSFX() {
    if (_updating) return;
    _updating = true;
    Core::UpdateSystemExt::StartUpdate(this);
}

void EngineSound::StopEngineSFX() {
    if (!_updating) return;
    _updating = false;
    Core::UpdateSystemExt::StopUpdate(this);
}

void EngineSound::SetExtraPitch(float pitch) {
    if (_engineAO && _engineAO->IsPlaying()) {
        // Modifiers add up, so the old one is cancelled first: going from 0.2 to 0.5 adds -0.2,
        // then 0.5. On a silent player the value is only stored, and the next start applies it.
        _engineAO->AddPitchModifier(-_extraPitch);
        _engineAO->AddPitchModifier(pitch);
    }
    _extraPitch = pitch;
}

void EngineSound::OnSystemUpdate(float) {
    if (!_engineAO || !_engineSound || !_harvester) return;
    if (!Core::GameManager::MatchRunning() || !_harvester->IsRunning() || !_engineAO->IsAvailable()) return;
    Engine::AudioSystem* audio = Audio();
    if (!audio) return;
    audio->SetupAndPlay(*_engineAO, *_engineSound);
    _engineAO->AttachTo(_harvester->MachineTransform());
    _engineAO->AddPitchModifier(_extraPitch);
}

} // namespace Presentation
