#pragma once
// A node of the scene: name, active flag, transform (with the parent/child
// hierarchy) and components. Objects are created and destroyed only through
// their Scene, which owns them; hold an ObjectId (or a BehaviourRef) where
// code may outlive the object.
#include "engine/scene/Behaviour.h"
#include "engine/scene/ObjectId.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class Scene;

class SceneObject {
public:
    SceneObject(Scene& scene, ObjectId id, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    ObjectId Id() const { return _id; }
    Scene& GetScene() const { return _scene; }
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    // Own flag; the object is active in the hierarchy when it and all its ancestors are.
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Enables or disables the behaviours of this object and its descendants accordingly.
    void SetActive(bool active);
    // Destruction was requested (it happens at the end of the frame).
    bool IsDestroying() const { return _destroying; }

    // Adds a component; on an object active in the hierarchy its Awake and
    // OnEnable run before this returns.
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    // The first component of type T (or derived), or nullptr.
    template <class T> T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // The first T on this object or below it, depth first; inactive objects
    // are searched only when includeInactive.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    // Appends every T on this object and below it, depth first.
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Behaviour>>& Components() const { return _components; }

    // Hierarchy shortcuts over the transforms.
    SceneObject* Parent() const;
    std::size_t ChildCount() const { return _transform.ChildCount(); }
    SceneObject& Child(std::size_t index) const { return _transform.GetChild(index).Object(); }
    // Child by name or path "a/b"; nullptr when absent.
    SceneObject* Find(std::string_view path) const;

private:
    friend class Scene;
    friend class Transform;
    void Attach(std::unique_ptr<Behaviour> behaviour);

    Scene& _scene;
    ObjectId _id;
    std::string _name;
    Transform _transform;
    std::vector<std::unique_ptr<Behaviour>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = false; // set by the scene once the object is placed
    bool _destroying = false;
};

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (std::size_t i = 0; i < ChildCount(); ++i)
        if (T* t = Child(i).GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (std::size_t i = 0; i < ChildCount(); ++i)
        Child(i).GetComponentsInChildren<T>(out, includeInactive);
}

} // namespace Engine
