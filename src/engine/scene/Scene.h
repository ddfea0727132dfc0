#pragma once
// Owns the scene objects and drives their behaviours from the app loop:
// pending Starts then Update in FramePhase::Update, LateUpdate in
// FramePhase::Late, deferred destruction at the very end of the frame.
//
// Section index: objects (create, destroy, resolve) - lifecycle (live list,
// passes) - hierarchy bookkeeping for Transform and SceneObject.
#include "engine/app/AppLoop.h"
#include "engine/scene/ObjectId.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRegistry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class ObjectPooler;

class Scene {
public:
    explicit Scene(AppLoop& loop);
    // Destroys every object (OnDisable, OnDestroy) and unhooks from the loop.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // ---- objects
    // A new empty object, active, at the root or under parent.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Builds the named template (see Templates()) under parent.
    SceneObject& Instantiate(std::string_view templateName, SceneObject* parent = nullptr);
    // Destroys obj and its descendants at the end of the frame; until then
    // they keep working. Safe inside any callback; repeated calls are ignored.
    void Destroy(SceneObject& obj);
    // Destroys at once. Never from inside a callback of obj or its descendants.
    void DestroyImmediate(SceneObject& obj);
    // Runs the deferred destructions now (the loop does it at the end of each frame).
    void FlushDestroyed();
    // The object behind id, or nullptr once it was destroyed.
    SceneObject* Resolve(ObjectId id) const;
    // Root objects in creation (or re-rooting) order.
    const std::vector<SceneObject*>& Roots() const { return _roots; }
    // Root by name, or a path "root/child/..."; nullptr when absent.
    SceneObject* Find(std::string_view path) const;
    std::size_t ObjectCount() const { return _objectCount; }

    TemplateRegistry& Templates() { return _templates; }
    // The scene's object pool (pooler name "Pooler").
    ObjectPooler& Pooler() { return *_pooler; }
    AppLoop& Loop() const { return _loop; }

    // Runs the Start pass then the Update pass (the loop calls it in FramePhase::Update).
    void RunUpdate();
    // Runs the LateUpdate pass (the loop calls it in FramePhase::Late).
    void RunLateUpdate();

private:
    friend class SceneObject;
    friend class Transform;
    friend class Behaviour;

    class PassScope;
    struct Slot {
        std::unique_ptr<SceneObject> object;
        std::uint32_t generation = 1;
    };

    // lifecycle
    void RefreshBehaviour(Behaviour& b);
    void RefreshHierarchy(SceneObject& obj);
    void AddLive(Behaviour& b);
    void RemoveLive(Behaviour& b);
    void CompactLive();
    // Keeps room in the live list for every behaviour there is, so switching
    // objects on (a pooled instance commissioned) never grows it.
    void OnBehaviourAttached();
    // hierarchy
    void OnParentChanged(SceneObject& obj, Transform* oldParent);
    void MarkDestroying(SceneObject& obj);
    void DestroyNow(SceneObject& obj);
    void CallDestroyCallbacks(SceneObject& obj);
    void Release(SceneObject& obj);

    AppLoop& _loop;
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _freeSlots;
    std::vector<SceneObject*> _roots;
    std::size_t _objectCount = 0;

    // Behaviours enabled and active in the hierarchy, in order of enabling.
    // Removals during a pass leave nullptr, compacted after the pass.
    std::vector<Behaviour*> _live;
    // Beside each live slot, the passes that need not call it (SkipUpdate, SkipLateUpdate): those
    // the behaviour's type leaves to the default. The passes read these bytes, not the behaviour.
    std::vector<std::uint8_t> _liveSkips;
    static constexpr std::uint8_t SkipUpdate = 1, SkipLateUpdate = 2;
    std::size_t _liveTombstones = 0;
    std::size_t _behaviourCount = 0; // attached and not yet released
    std::size_t _unstarted = 0;
    int _passDepth = 0;

    std::vector<ObjectId> _destroyQueue;
    TemplateRegistry _templates;
    std::unique_ptr<ObjectPooler> _pooler;
    PhaseHandlerId _updateHandler = 0, _lateHandler = 0, _endOfFrameHandler = 0;
};

} // namespace Engine
