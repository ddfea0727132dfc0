#include "engine/scene/Scene.h"

#include "engine/scene/IGenericPoolElement.h"
#include "engine/scene/ObjectPooler.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Engine {

Scene::Scene(AppLoop& loop) : _loop(loop), _pooler(std::make_unique<ObjectPooler>(*this, "Pooler")) {
    _updateHandler = loop.AddHandler(FramePhase::Update, [this] { RunUpdate(); });
    _lateHandler = loop.AddHandler(FramePhase::Late, [this] { RunLateUpdate(); });
    // Last thing of the frame, after render and audio have seen the objects.
    _endOfFrameHandler = loop.AddHandler(
        FramePhase::Audio, [this] { FlushDestroyed(); }, std::numeric_limits<int>::max());
}

Scene::~Scene() {
    _loop.RemoveHandler(_updateHandler);
    _loop.RemoveHandler(_lateHandler);
    _loop.RemoveHandler(_endOfFrameHandler);
    while (!_roots.empty())
        DestroyImmediate(*_roots.back());
    _pooler.reset();
}

// ================================================================ objects

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    if (parent && &parent->GetScene() != this)
        throw std::invalid_argument("Scene::CreateObject: parent '" + parent->Name() +
                                    "' is in another scene");
    std::uint32_t index;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    slot.object = std::make_unique<SceneObject>(*this, ObjectId{index + 1, slot.generation}, std::move(name));
    SceneObject& obj = *slot.object;
    ++_objectCount;
    if (parent) {
        obj._transform._parent = &parent->_transform;
        parent->_transform._children.push_back(&obj._transform);
        obj._transform.MarkDirty();
    } else {
        _roots.push_back(&obj);
    }
    obj._activeInHierarchy = !parent || parent->_activeInHierarchy;
    return obj;
}

SceneObject& Scene::Instantiate(std::string_view templateName, SceneObject* parent) {
    return _templates.Instantiate(templateName, *this, parent);
}

SceneObject* Scene::Resolve(ObjectId id) const {
    if (id.Index == 0 || id.Index > _slots.size()) return nullptr;
    const Slot& slot = _slots[id.Index - 1];
    return slot.generation == id.Generation ? slot.object.get() : nullptr;
}

SceneObject* Scene::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (SceneObject* r : _roots) {
        if (r->Name() != rootName) continue;
        if (slash == std::string_view::npos) return r;
        if (SceneObject* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::MarkDestroying(SceneObject& obj) {
    obj._destroying = true;
    for (Transform* c : obj._transform._children)
        MarkDestroying(c->Object());
}

void Scene::Destroy(SceneObject& obj) {
    if (&obj.GetScene() != this)
        throw std::invalid_argument("Scene::Destroy: '" + obj.Name() + "' is in another scene");
    if (obj._destroying) return;
    MarkDestroying(obj);
    _destroyQueue.push_back(obj.Id());
}

void Scene::DestroyImmediate(SceneObject& obj) {
    if (&obj.GetScene() != this)
        throw std::invalid_argument("Scene::DestroyImmediate: '" + obj.Name() + "' is in another scene");
    DestroyNow(obj);
}

void Scene::FlushDestroyed() {
    // Destroy calls made by OnDestroy land at the end and are handled here too.
    for (std::size_t i = 0; i < _destroyQueue.size(); ++i) {
        const ObjectId id = _destroyQueue[i];
        if (SceneObject* obj = Resolve(id)) DestroyNow(*obj);
    }
    _destroyQueue.clear();
}

// Disable the whole subtree, then give every behaviour its OnDestroy, then
// free it: by the time any memory goes, no callback of it can still run.
void Scene::DestroyNow(SceneObject& obj) {
    const ObjectId id = obj.Id();
    MarkDestroying(obj);
    CallDestroyCallbacks(obj);
    if (SceneObject* still = Resolve(id)) Release(*still);
}

void Scene::CallDestroyCallbacks(SceneObject& obj) {
    for (std::size_t i = 0; i < obj._components.size(); ++i) {
        Behaviour& b = *obj._components[i];
        if (b._destroyed) continue;
        b._destroyed = true;
        RefreshBehaviour(b); // OnDisable when it was live
    }
    for (std::size_t i = 0; i < obj._transform._children.size(); ++i)
        CallDestroyCallbacks(obj._transform._children[i]->Object());
}

void Scene::Release(SceneObject& obj) {
    for (std::size_t i = 0; i < obj._components.size(); ++i) {
        Behaviour& b = *obj._components[i];
        if (!b._destroyed) { // added after the disable pass
            b._destroyed = true;
            RefreshBehaviour(b);
        }
    }
    _behaviourCount -= std::min(_behaviourCount, obj._components.size());
    for (std::size_t i = 0; i < obj._components.size(); ++i) {
        Behaviour& b = *obj._components[i];
        // The pool must never hand out an object that is gone.
        if (auto* element = dynamic_cast<IGenericPoolElement*>(&b)) element->RemoveFromPool();
        if (b._awoken) {
            b._awoken = false; // OnDestroy once, even if it destroys again
            b.OnDestroy();
        }
    }
    // Parents hear OnDestroy before their children (in sibling order); memory
    // goes children first.
    while (!obj._transform._children.empty())
        Release(obj._transform._children.front()->Object());

    if (Transform* parent = obj._transform._parent) {
        auto& siblings = parent->_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &obj._transform));
    } else {
        _roots.erase(std::find(_roots.begin(), _roots.end(), &obj));
    }
    const std::uint32_t index = obj._id.Index - 1;
    std::unique_ptr<SceneObject> dead = std::move(_slots[index].object);
    ++_slots[index].generation;
    _freeSlots.push_back(index);
    --_objectCount;
    dead.reset(); // behaviour destructors may create objects: the slot table is consistent by now
}

// ================================================================ lifecycle

void Scene::RefreshBehaviour(Behaviour& b) {
    SceneObject& o = *b._object;
    if (!b._awoken && !b._destroyed && o._activeInHierarchy) {
        b._awoken = true;
        b.Awake();
    }
    // Awake may have changed the state already (and enabled it through a nested refresh).
    const bool want = b._enabled && !b._destroyed && o._activeInHierarchy;
    if (want == b._live) return;
    b._live = want;
    if (want) {
        AddLive(b);
        if (!b._started) ++_unstarted;
        b.OnEnable();
    } else {
        RemoveLive(b);
        if (!b._started) --_unstarted;
        b.OnDisable();
    }
}

void Scene::RefreshHierarchy(SceneObject& obj) {
    Transform* parent = obj._transform._parent;
    const bool active = obj._activeSelf && (!parent || parent->Object()._activeInHierarchy);
    if (active == obj._activeInHierarchy) return;
    obj._activeInHierarchy = active;
    // By index: callbacks may add components or children as we go.
    for (std::size_t i = 0; i < obj._components.size(); ++i)
        RefreshBehaviour(*obj._components[i]);
    for (std::size_t i = 0; i < obj._transform._children.size(); ++i)
        RefreshHierarchy(obj._transform._children[i]->Object());
}

void Scene::OnBehaviourAttached() {
    ++_behaviourCount;
    // Outside the passes tombstones are compacted before they pass half the
    // list (plus a small margin), so twice the behaviours is enough there.
    const std::size_t want = 2 * _behaviourCount + 64;
    if (_live.capacity() < want) {
        _live.reserve(std::max(want, _live.capacity() + _live.capacity() / 2));
        _liveSkips.reserve(_live.capacity());
    }
}

void Scene::AddLive(Behaviour& b) {
    b._liveIndex = _live.size();
    _live.push_back(&b);
    _liveSkips.push_back(static_cast<std::uint8_t>((b._keepsNoUpdate ? SkipUpdate : 0) |
                                                   (b._keepsNoLateUpdate ? SkipLateUpdate : 0)));
}

void Scene::RemoveLive(Behaviour& b) {
    _live[b._liveIndex] = nullptr;
    _liveSkips[b._liveIndex] = SkipUpdate | SkipLateUpdate;
    ++_liveTombstones;
    // Outside the passes, keep the list from filling with holes.
    if (_passDepth == 0 && _liveTombstones > 32 && _liveTombstones * 2 > _live.size()) CompactLive();
}

void Scene::CompactLive() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < _live.size(); ++i) {
        Behaviour* b = _live[i];
        if (!b) continue;
        b->_liveIndex = out;
        _liveSkips[out] = _liveSkips[i];
        _live[out++] = b;
    }
    _live.resize(out);
    _liveSkips.resize(out);
    _liveTombstones = 0;
}

// Holes left by behaviours disabled during a pass are closed once the
// outermost pass is over; indices stay stable while any pass runs.
class Scene::PassScope {
public:
    explicit PassScope(Scene& scene) : _s(scene) {
        if (_s._passDepth++ == 0 && _s._liveTombstones > 0) _s.CompactLive();
    }
    ~PassScope() {
        if (--_s._passDepth == 0 && _s._liveTombstones > 0) _s.CompactLive();
    }

private:
    Scene& _s;
};

void Scene::RunUpdate() {
    PassScope pass(*this);

    // Starts first; one enabled by another's Start is started in this frame too.
    if (_unstarted > 0) {
        for (std::size_t i = 0; i < _live.size(); ++i) {
            Behaviour* b = _live[i];
            if (!b || b->_started) continue;
            b->_started = true;
            --_unstarted;
            b->Start();
        }
    }
    const std::size_t count = _live.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_liveSkips[i] & SkipUpdate) continue;
        Behaviour* b = _live[i];
        if (!b || !b->_started) continue;
        b->Update();
        if (_live[i] == b && b->_keepsNoUpdate) _liveSkips[i] |= SkipUpdate;
    }
}

void Scene::RunLateUpdate() {
    PassScope pass(*this);
    const std::size_t count = _live.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_liveSkips[i] & SkipLateUpdate) continue;
        Behaviour* b = _live[i];
        if (!b || !b->_started) continue;
        b->LateUpdate();
        if (_live[i] == b && b->_keepsNoLateUpdate) _liveSkips[i] |= SkipLateUpdate;
    }
}

// ================================================================ hierarchy

void Scene::OnParentChanged(SceneObject& obj, Transform* oldParent) {
    if (!oldParent) _roots.erase(std::find(_roots.begin(), _roots.end(), &obj));
    if (!obj._transform._parent) _roots.push_back(&obj);
    // Moving under a destroyed parent means going with it.
    if (obj._transform._parent && obj._transform._parent->Object()._destroying) MarkDestroying(obj);
    RefreshHierarchy(obj);
}

} // namespace Engine
