#pragma once
// A harvester's engine loop: while the match runs and the harvester drives, its
// own player keeps the loop going (starting it again whenever it has ended), at
// the loop's pitch plus an extra pitch the speed booster raises.
#include "core/IUpdatable.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace Engine {
class AudioObject;
class AudioSystem;
class SceneObject;
struct AudioEvent;
} // namespace Engine
namespace Harvesters {
class HarvesterMachine;
}

namespace Presentation {

class EngineSound : public Engine::Behaviour, public Core::IUpdatable {
public:
    // ---- designer fields
    Harvesters::HarvesterMachine* _harvester = nullptr;
    const Engine::AudioEvent* _engineSound = nullptr;
    // The players; AudioSystem::Current() when not set.
    Engine::AudioSystem* _audio = nullptr;

    // Gives a harvester's object its engine sound (once); nullptr when it has no machine.
    static EngineSound* Equip(Engine::SceneObject& harvester, const Engine::AudioEvent* loop);
    // The engine sound of the user's harvester, or nullptr.
    static EngineSound* OfUser();

    float ExtraPitch() const { return _extraPitch; }
    // Takes the old extra pitch off the playing loop and puts the new one on.
    void SetExtraPitch(float pitch);
    void StartEngineSFX();
    void StopEngineSFX();
    // The harvester's own player (nullptr when the pool had none to spare).
    Engine::AudioObject* EngineAO() const { return _engineAO; }

    void OnSystemUpdate(float deltaTime) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::AudioSystem* Audio() const;
    void Init();

    Engine::AudioObject* _engineAO = nullptr;
    Rx::CompositeDisposable _ltt;
    float _extraPitch = 0.0f;
    bool _updating = false;
    bool _subscribed = false;

    static inline std::vector<EngineSound*> s_live;
};

} // namespace Presentation
