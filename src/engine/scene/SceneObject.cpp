/*
 * Changes to an object's own flag or component list are stored here first and then handed to the
 * scene to apply, while parent and path lookups go through the transforms.
 */
#include "engine/scene/SceneObject.h"

#include "engine/scene/Scene.h"

namespace Engine {

SceneObject::SceneObject(Scene& scene, ObjectId id, std::string name)
    : _scene(scene), _id(id), _name(std::move(name)), _transform(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    _scene.RefreshHierarchy(*this);
}

SceneObject* SceneObject::Parent() const {
    Transform* p = _transform.Parent();
    return p ? &p->Object() : nullptr;
}

SceneObject* SceneObject::Find(std::string_view path) const {
    Transform* t = _transform.Find(path);
    return t ? &t->Object() : nullptr;
}

void SceneObject::Attach(std::unique_ptr<Behaviour> behaviour) {
    behaviour->_object = this;
    _components.push_back(std::move(behaviour));
    _scene.OnBehaviourAttached();
    // behaviour was moved from above, so the component is reached through the list.
    _scene.RefreshBehaviour(*_components.back());
}

} // namespace Engine
