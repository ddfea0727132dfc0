#pragma once
// Implemented by behaviours that want to hear when a collider of their object
// starts or stops touching another one. Calls come after the physics step
// (FramePhase::FixedTriggers), never from inside it, so a listener may
// enable, disable, create or destroy colliders freely.
namespace Engine::Physics {

class Collider;

class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;
    // `own` (a collider of the listener's object) began touching `other`.
    virtual void OnTriggerEnter(Collider& own, Collider& other) {}
    // `own` stopped touching `other`, also when either was disabled; a touch
    // that ends because a collider was destroyed is not reported.
    virtual void OnTriggerExit(Collider& own, Collider& other) {}
};

} // namespace Engine::Physics
