/*
 * Recycles scene objects per template: a slot table records the instances built, and each pool
 * keeps a stack of its idle slots and a count of those in use. Take pops an idle slot or builds
 * one, then commissions it. ReturnToPool puts the slot back, called by the element itself or by
 * the fixed-step check that retires auto-pooled elements once they are available. Destruction goes
 * through RemoveFromPool, which frees the slot for a later build. Callbacks may re-enter the
 * pooler and grow its vectors, so slots are looked up again by index after one has run.
 */
#include "engine/scene/ObjectPooler.h"

#include "engine/app/Log.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace Engine {

namespace {
// The check interval is a sum of float fixed deltas; allow for their rounding.
constexpr double kIntervalTolerance = 1e-6;
} // namespace

void IGenericPoolElement::ReturnToPool() {
    if (_pooler) _pooler->ReturnToPool(*this);
}

void IGenericPoolElement::RemoveFromPool() {
    if (_pooler) _pooler->RemoveFromPool(*this);
}

ObjectPooler::ObjectPooler(Scene& scene, std::string name) : _scene(scene), _name(std::move(name)) {
    _fixedHandler = scene.Loop().AddHandler(FramePhase::FixedRoutines, [this] { OnFixedStep(); });
}

ObjectPooler::~ObjectPooler() {
    _scene.Loop().RemoveHandler(_fixedHandler);
    for (auto& e : _elements) {
        if (!e.element) continue;
        // Elements that outlive the pooler must not call back into it; with a null pooler their
        // ReturnToPool and RemoveFromPool do nothing.
        e.element->_pooler = nullptr;
        e.element->PoolRef = -1;
    }
}

// Pools are keyed by template name alone, so an idle instance built for one behaviour type can
// meet a request for another; the failed cast ends here.
void ObjectPooler::ThrowWrongType(std::string_view templateName) const {
    throw TemplateError("pool of template '" + std::string(templateName) +
                        "': its instances are of another pooled type than the one asked for");
}

// Pools are only ever appended, so an index stays valid as PoolRef for the pooler's whole life.
// The template is checked on first use only, before anything is recorded.
int ObjectPooler::PoolFor(std::string_view templateName) {
    const auto found = _poolIndex.find(templateName);
    if (found != _poolIndex.end()) return found->second;
    if (!_scene.Templates().Has(templateName))
        throw TemplateError("pool: unknown template '" + std::string(templateName) + "'");
    const int pool = static_cast<int>(_pools.size());
    _pools.push_back(PoolData{std::string(templateName), {}, 0});
    _poolIndex.emplace(std::string(templateName), pool);
    return pool;
}

// The slot comes back neither in use nor idle. The caller must make it one or the other at once,
// because RemoveFromPool expects a slot that is not in use to be in the idle list.
std::uint32_t ObjectPooler::Build(std::string_view templateName, int pool, Finder find) {
    SceneObject& root = _scene.Instantiate(templateName);
    IGenericPoolElement* element = find(root);
    if (!element) {
        _scene.Destroy(root);
        throw TemplateError("pool of template '" + std::string(templateName) +
                            "': its root object has no behaviour of the pooled type");
    }
    // Parked before _pooler is set, so an OnDisable that calls ReturnToPool has no effect yet.
    root.SetActive(false);
    std::uint32_t slot;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_elements.size());
        _elements.emplace_back();
    }
    _elements[slot] = Element{element, root.Id(), pool, false};
    element->_pooler = this;
    element->_poolSlot = slot;
    element->PoolRef = pool;
    return slot;
}

IGenericPoolElement& ObjectPooler::Take(std::string_view templateName, bool autoPool, Finder find) {
    const int pool = PoolFor(templateName);
    std::uint32_t slot;
    if (!_pools[pool].idle.empty()) {
        // The most recently returned instance is reused first.
        slot = _pools[pool].idle.back();
        _pools[pool].idle.pop_back();
    } else {
        slot = Build(templateName, pool, find);
    }

    Element& e = _elements[slot];
    // The bookkeeping is complete before Commission runs, so an element that returns itself from
    // there is handled normally. Afterwards only the reference to the behaviour is used, since e
    // may dangle once _elements has grown.
    e.inUse = true;
    ++_pools[pool].inUse;
    IGenericPoolElement& element = *e.element;
    element.UsesAutoPool = autoPool;
    element.IsCommissioned = true;
    element.Commission();
    return element;
}

void ObjectPooler::Reserve(std::string_view templateName, std::size_t count, Finder find, PrepareCall prepare,
                           void* prepareArg) {
    const int pool = PoolFor(templateName);
    // count is a total, not an addition: with 3 in use and 2 idle, a count of 10 builds 5.
    const std::size_t have = _pools[pool].inUse + _pools[pool].idle.size();
    if (count <= have) return;
    const std::size_t more = count - have;
    _elements.reserve(_elements.size() + more);
    // Every instance may come back at once, and all of this pooler's may be
    // freed by DestroyUnused: both lists get room for them up front.
    _pools[pool].idle.reserve(count);
    _freeSlots.reserve(_elements.capacity());
    for (std::size_t i = 0; i < more; ++i) {
        const std::uint32_t slot = Build(templateName, pool, find);
        _pools[pool].idle.push_back(slot);
        if (prepare) prepare(prepareArg, *_elements[slot].element);
    }
}

void ObjectPooler::ReturnToPool(IGenericPoolElement& element) {
    if (element._pooler != this) return;
    Element& e = _elements[element._poolSlot];
    // A second return is ignored; otherwise the slot would be listed idle twice and handed to two
    // users.
    if (!e.inUse) return;
    e.inUse = false;
    --_pools[e.pool].inUse;
    element.IsCommissioned = false;
    _pools[e.pool].idle.push_back(element._poolSlot);
}

void ObjectPooler::RemoveFromPool(IGenericPoolElement& element) {
    if (element._pooler != this) return;
    const std::uint32_t slot = element._poolSlot;
    Element& e = _elements[slot];
    PoolData& pool = _pools[e.pool];
    if (e.inUse) {
        --pool.inUse;
    } else {
        pool.idle.erase(std::find(pool.idle.begin(), pool.idle.end(), slot));
    }
    // Cleared only after e.pool and e.inUse have served to take the slot out of its pool.
    e = Element{};
    _freeSlots.push_back(slot);
    element._pooler = nullptr;
    element.PoolRef = -1;
    element.IsCommissioned = false;
}

void ObjectPooler::OnFixedStep() {
    _sinceCheck += _scene.Loop().Time().FixedDeltaTime;
    // A delta of 0.02 held as a float sums to about 4.9999999 after 250 steps; without the
    // tolerance a 5 second check would slip to step 251.
    if (_sinceCheck + kIntervalTolerance < MoveBackToPoolEachX) return;
    // The remainder is dropped, so the interval rounds up to whole steps: 0.05 with steps of 0.02
    // checks at every third step.
    _sinceCheck = 0.0;
    CheckAutoPooled();
}

void ObjectPooler::CheckAutoPooled() {
    // By index and slot count at the start: decommissioning may take or build
    // elements; new ones wait for the next check.
    const std::size_t count = _elements.size();
    for (std::size_t slot = 0; slot < count; ++slot) {
        IGenericPoolElement* element = _elements[slot].element;
        // Read afresh for each slot, because an earlier Decommission may have returned or removed
        // this element.
        if (!element || !_elements[slot].inUse || !element->UsesAutoPool) continue;
        // Caught per element: one that throws before being returned stays in use and is asked
        // again at the next check.
        try {
            if (!element->IsAvailable()) continue;
            element->Decommission();
            // An element that left out the return still goes back.
            if (_elements[slot].element == element && _elements[slot].inUse) ReturnToPool(*element);
        } catch (const std::exception& ex) {
            Log::Write(LogLevel::Error,
                       "AutoPooler(" + _name + "):: Internal object error thrown: " + ex.what());
        } catch (...) {
            Log::Write(LogLevel::Error,
                       "AutoPooler(" + _name + "):: Internal object error thrown: unknown error");
        }
    }
}

// Unlike the periodic check, this does not ask IsAvailable, and an exception from Decommission
// reaches the caller, leaving later slots unvisited.
void ObjectPooler::ForceReturn(bool autoOnly) {
    const std::size_t count = _elements.size();
    for (std::size_t slot = 0; slot < count; ++slot) {
        IGenericPoolElement* element = _elements[slot].element;
        if (!element || !_elements[slot].inUse || (autoOnly && !element->UsesAutoPool)) continue;
        element->Decommission();
        // Decommission may already have returned the element or removed it from its slot;
        // comparing the pointer first avoids touching one that is no longer there.
        if (_elements[slot].element == element && _elements[slot].inUse) ReturnToPool(*element);
    }
}

void ObjectPooler::ForceReturnAutoPooled() {
    ForceReturn(true);
}

void ObjectPooler::ForceReturnAll() {
    ForceReturn(false);
}

void ObjectPooler::DestroyUnused() {
    for (auto& pool : _pools) {
        while (!pool.idle.empty()) {
            const std::uint32_t slot = pool.idle.back();
            Element& e = _elements[slot];
            // Copied first, since RemoveFromPool resets the slot's entry. That call also shortens
            // the idle list, which ends the loop, and makes the scene's own RemoveFromPool call at
            // destruction a no-op.
            const ObjectId object = e.object;
            RemoveFromPool(*e.element);
            if (SceneObject* obj = _scene.Resolve(object)) _scene.Destroy(*obj);
        }
    }
}

// Looks up without creating a pool, unlike PoolFor, so the counts by name report 0 for a template
// never pooled.
int ObjectPooler::PoolIndexOf(std::string_view templateName) const {
    const auto it = _poolIndex.find(templateName);
    return it == _poolIndex.end() ? -1 : it->second;
}

std::size_t ObjectPooler::InUseCount() const {
    std::size_t n = 0;
    for (const auto& p : _pools)
        n += p.inUse;
    return n;
}

std::size_t ObjectPooler::IdleCount() const {
    std::size_t n = 0;
    for (const auto& p : _pools)
        n += p.idle.size();
    return n;
}

std::size_t ObjectPooler::InUseCount(std::string_view templateName) const {
    const int i = PoolIndexOf(templateName);
    return i < 0 ? 0 : _pools[i].inUse;
}

std::size_t ObjectPooler::IdleCount(std::string_view templateName) const {
    const int i = PoolIndexOf(templateName);
    return i < 0 ? 0 : _pools[i].idle.size();
}

} // namespace Engine
