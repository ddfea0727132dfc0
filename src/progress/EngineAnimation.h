#pragma once
// The bobbing of a skin's engine part while the engine runs: each frame the
// part's local height is its rest height plus _yPos(phase) x _power, the phase
// running through _period seconds and wrapping. Stopping keeps the phase, so
// starting again carries on where it left off; disabled and re-enabled while
// playing, it resumes.
#include "engine/particles/ParticleCurve.h"
#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

namespace Engine {
class Transform;
}

namespace Progress {

class EngineAnimation : public Engine::Behaviour {
public:
    // ---- designer fields
    Engine::Transform* _target = nullptr;
    glm::vec3 _initialLocalPos{0.0f};
    Engine::Particles::Curve _yPos = Engine::Particles::Curve::Linear(0.0f, 1.0f);
    float _power = 0.15f;
    float _period = 1.0f;

    Engine::Transform* Target() const { return _target; }

    // Nothing without a target; otherwise plays on from the stored phase.
    void StartAnim();
    void StopAnim() { _playingAnim = false; }
    bool IsPlaying() const { return _playingAnim; }
    // Seconds into the current period.
    float Elapsed() const { return _acc; }

    // One step of dt seconds (the per-frame update calls it while playing).
    void Advance(float dt);

protected:
    void Update() override;

private:
    float _acc = 0.0f;
    bool _playingAnim = false;
};

} // namespace Progress
