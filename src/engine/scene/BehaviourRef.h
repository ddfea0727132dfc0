#pragma once
// A reference to a behaviour on another object that notices when that object
// is destroyed: Get() is nullptr from then on. A pooled object keeps its
// identity while it is reused. The reference must not outlive the scene.
#include "engine/scene/Scene.h"

namespace Engine {

template <class T> class BehaviourRef {
public:
    BehaviourRef() = default;
    BehaviourRef(T* behaviour)
        : _ptr(behaviour), _id(behaviour ? behaviour->Object().Id() : ObjectId{}),
          _scene(behaviour ? &behaviour->GetScene() : nullptr) {}

    T* Get() const { return (_ptr && _scene->Resolve(_id)) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return _id; }
    void Reset() { *this = BehaviourRef(); }

private:
    T* _ptr = nullptr;
    ObjectId _id;
    Scene* _scene = nullptr;
};

} // namespace Engine
