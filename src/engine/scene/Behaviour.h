#pragma once
// Base of every component with engine callbacks. The scene drives them:
//   Awake       once, when the object is first active in the hierarchy
//   OnEnable    each time it becomes enabled and active in the hierarchy
//   Start       once, before its first Update (all pending Starts run first)
//   Update      every frame while enabled (FramePhase::Update)
//   LateUpdate  every frame while enabled (FramePhase::Late)
//   OnDisable   each time it stops being enabled and active, and before destruction
//   OnDestroy   once, when its object is destroyed (only if it was awoken)
// A behaviour enabled during the Update pass is started and updated from the
// next frame on. Exceptions thrown by callbacks propagate to the caller.
#include <cstddef>
#include <cstdint>

namespace Engine {

class SceneObject;
class Scene;
class Transform;

class Behaviour {
public:
    Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;
    virtual ~Behaviour() = default;

    SceneObject& Object() const { return *_object; }
    Transform& GetTransform() const;
    Scene& GetScene() const;

    bool Enabled() const { return _enabled; }
    // Switching a behaviour off calls OnDisable (when it was live) and stops its callbacks.
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy: it receives callbacks.
    bool IsActiveAndEnabled() const { return _live; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults do nothing, and say so: the scene stops calling a behaviour whose type keeps them.
    virtual void Update() { _keepsNoUpdate = true; }
    virtual void LateUpdate() { _keepsNoLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Scene;
    friend class SceneObject;
    SceneObject* _object = nullptr;
    std::size_t _liveIndex = 0; // slot in the scene's live list while _live
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _live = false;
    bool _destroyed = false;
    // Set by the default Update and LateUpdate the first time they run.
    bool _keepsNoUpdate = false;
    bool _keepsNoLateUpdate = false;
};

} // namespace Engine
