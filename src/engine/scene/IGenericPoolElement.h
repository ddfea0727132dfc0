#pragma once
// What a pooled behaviour implements. The pooler keeps the bookkeeping fields;
// the element says whether it may go back (IsAvailable), how it goes into
// play (Commission: usually activating its object) and how it leaves play
// (Decommission: usually deactivating its object, then ReturnToPool()).
#include <cstdint>

namespace Engine {

class ObjectPooler;

class IGenericPoolElement {
public:
    virtual ~IGenericPoolElement() = default;

    // Index of the pool (one per template) the element belongs to; -1 outside any pool.
    int PoolRef = -1;
    // Taken from its pool and not given back yet.
    bool IsCommissioned = false;
    // Taken with AutoPool: the pooler gives it back by itself once IsAvailable().
    bool UsesAutoPool = false;

    // Whether the element may be given back now (the auto-return check asks).
    virtual bool IsAvailable() const = 0;
    virtual void Commission() = 0;
    virtual void Decommission() = 0;

    // Gives this element back to its pool; nothing when it is not out of one.
    void ReturnToPool();
    // Destruction hook: the pool forgets this element. The scene calls it for
    // every pooled behaviour it destroys; calling it again does nothing.
    void RemoveFromPool();
    // The pooler that made this element, or nullptr.
    ObjectPooler* Pooler() const { return _pooler; }

private:
    friend class ObjectPooler;
    ObjectPooler* _pooler = nullptr;
    std::uint32_t _poolSlot = 0;
};

} // namespace Engine
