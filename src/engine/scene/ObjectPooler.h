#pragma once
// Pools of scene objects, one per template. Pool<T>(template) hands out an
// idle instance (building one when none is idle) and commissions it;
// AutoPool<T> does the same for an instance the pooler takes back by itself:
// every MoveBackToPoolEachX seconds, counted in fixed steps, each auto-pooled
// element in use whose IsAvailable() is true is decommissioned and returned.
// A fresh instance is built active (Awake, OnEnable), parked inactive, then
// commissioned, so Commission always meets an awoken element.
#include "engine/app/AppLoop.h"
#include "engine/scene/IGenericPoolElement.h"
#include "engine/scene/ObjectId.h"
#include "engine/scene/SceneObject.h"

#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class Scene;

class ObjectPooler {
public:
    ObjectPooler(Scene& scene, std::string name);
    ~ObjectPooler();
    ObjectPooler(const ObjectPooler&) = delete;
    ObjectPooler& operator=(const ObjectPooler&) = delete;

    const std::string& Name() const { return _name; }

    // Takes an instance of templateName for use; T is the pooled behaviour on
    // the template's root object. Throws TemplateError for an unknown template
    // or a root without T.
    template <class T> T& Pool(std::string_view templateName) {
        return Cast<T>(Take(templateName, false, &FindOn<T>), templateName);
    }
    // The same, for an instance given back by the auto-return check.
    template <class T> T& AutoPool(std::string_view templateName) {
        return Cast<T>(Take(templateName, true, &FindOn<T>), templateName);
    }

    // Builds idle instances of templateName until at least count of them exist
    // (in use and idle together), and sizes the pool's bookkeeping for count,
    // so taking that many later builds nothing and allocates nothing here.
    // prepare, when given, is called on each instance built, after it is parked:
    // the place to size what its first use would otherwise grow. Throws
    // TemplateError as Pool does.
    template <class T> void Reserve(std::string_view templateName, std::size_t count) {
        Reserve(templateName, count, &FindOn<T>, nullptr, nullptr);
    }
    template <class T, class Prepare>
    void Reserve(std::string_view templateName, std::size_t count, Prepare&& prepare) {
        auto call = [](void* f, IGenericPoolElement& e) { (*static_cast<Prepare*>(f))(dynamic_cast<T&>(e)); };
        Reserve(templateName, count, &FindOn<T>, call, &prepare);
    }

    // Gives an element back: idle and reusable. Elements call it at the end of
    // Decommission; an element not out of this pooler is ignored.
    void ReturnToPool(IGenericPoolElement& element);
    // Forgets an element whose object is being destroyed.
    void RemoveFromPool(IGenericPoolElement& element);
    // Decommissions every auto-pooled element in use (the match cleanup), or
    // every element in use at all; whatever Decommission left out goes back too.
    void ForceReturnAutoPooled();
    void ForceReturnAll();
    // Destroys the idle instances (their objects go at the end of the frame).
    void DestroyUnused();
    // The auto-return check, now. An error of one element is logged as
    // "AutoPooler(<name>):: Internal object error thrown: <message>" and the
    // check goes on with the next.
    void CheckAutoPooled();

    // Seconds of fixed steps between two auto-return checks (<= 0: every step).
    float MoveBackToPoolEachX = 5.0f;

    // PoolRef of a template, -1 when nothing was pooled from it yet.
    int PoolIndexOf(std::string_view templateName) const;
    std::size_t InUseCount() const;
    std::size_t IdleCount() const;
    std::size_t InUseCount(std::string_view templateName) const;
    std::size_t IdleCount(std::string_view templateName) const;

private:
    using Finder = IGenericPoolElement* (*)(SceneObject&);
    template <class T> static IGenericPoolElement* FindOn(SceneObject& root) {
        static_assert(std::is_base_of_v<Behaviour, T> && std::is_base_of_v<IGenericPoolElement, T>,
                      "a pooled type is a Behaviour implementing IGenericPoolElement");
        return root.GetComponent<T>();
    }
    template <class T> T& Cast(IGenericPoolElement& e, std::string_view templateName) {
        if (auto* t = dynamic_cast<T*>(&e)) return *t;
        ThrowWrongType(templateName);
    }
    [[noreturn]] void ThrowWrongType(std::string_view templateName) const;
    IGenericPoolElement& Take(std::string_view templateName, bool autoPool, Finder find);
    using PrepareCall = void (*)(void*, IGenericPoolElement&);
    void Reserve(std::string_view templateName, std::size_t count, Finder find, PrepareCall prepare,
                 void* prepareArg);
    int PoolFor(std::string_view templateName);
    // Instantiates templateName and parks the instance inactive in a free slot (not yet idle).
    std::uint32_t Build(std::string_view templateName, int pool, Finder find);
    void ForceReturn(bool autoOnly);
    void OnFixedStep();

    struct Element {
        IGenericPoolElement* element = nullptr; // nullptr: free slot
        ObjectId object;
        int pool = -1;
        bool inUse = false;
    };
    struct PoolData {
        std::string templateName;
        std::vector<std::uint32_t> idle; // element slots, most recently returned last
        std::size_t inUse = 0;
    };

    Scene& _scene;
    std::string _name;
    std::vector<Element> _elements; // slot order = order of creation: the check's order
    std::vector<std::uint32_t> _freeSlots;
    std::vector<PoolData> _pools;
    std::map<std::string, int, std::less<>> _poolIndex;
    double _sinceCheck = 0.0;
    PhaseHandlerId _fixedHandler = 0;
};

} // namespace Engine
