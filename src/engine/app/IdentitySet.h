#pragma once
// A set of object pointers compared by identity, iterated in a deterministic
// order (insertion order, disturbed only by swap-removal — never by address
// values). Membership is an open-addressing lookup; once the set has grown to
// its working size, insert and erase allocate nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

template <class T> class IdentitySet {
public:
    // Adds p; false when it was already in the set.
    bool Insert(T* p) {
        if (!p || Contains(p)) return false;
        if ((_items.size() + 1) * 2 > _slots.size()) Rehash(_slots.empty() ? 16 : _slots.size() * 2);
        _items.push_back(p);
        Place(p, static_cast<std::uint32_t>(_items.size() - 1));
        return true;
    }

    // Removes p; false when it was not in the set. The last item takes p's place.
    bool Erase(T* p) {
        if (_slots.empty() || !p) return false;
        std::size_t s = Probe(p);
        if (_slots[s].key != p) return false;
        const std::uint32_t idx = _slots[s].index;
        RemoveSlot(s);
        const std::uint32_t last = static_cast<std::uint32_t>(_items.size() - 1);
        if (idx != last) {
            T* moved = _items[last];
            _items[idx] = moved;
            _slots[Probe(moved)].index = idx;
        }
        _items.pop_back();
        return true;
    }

    bool Contains(const T* p) const { return !_slots.empty() && p && _slots[Probe(p)].key == p; }

    // Room for count items, so inserting up to that many allocates nothing.
    void Reserve(std::size_t count) {
        _items.reserve(count);
        std::size_t size = _slots.empty() ? 16 : _slots.size();
        while (count * 2 > size)
            size *= 2;
        if (size > _slots.size()) Rehash(size);
    }

    // Empties the set and keeps its storage.
    void Clear() {
        for (auto& s : _slots)
            s = Slot{};
        _items.clear();
    }

    std::size_t Size() const { return _items.size(); }
    bool Empty() const { return _items.empty(); }
    T* operator[](std::size_t i) const { return _items[i]; }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

private:
    struct Slot {
        const T* key = nullptr;
        std::uint32_t index = 0;
    };

    static std::size_t HashOf(const T* p) {
        auto x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        return static_cast<std::size_t>(x);
    }
    // The slot holding p, or the empty slot where p would go.
    std::size_t Probe(const T* p) const {
        const std::size_t mask = _slots.size() - 1;
        std::size_t s = HashOf(p) & mask;
        while (_slots[s].key && _slots[s].key != p)
            s = (s + 1) & mask;
        return s;
    }
    void Place(const T* p, std::uint32_t index) {
        std::size_t s = Probe(p);
        _slots[s] = Slot{p, index};
    }
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    void RemoveSlot(std::size_t hole) {
        const std::size_t mask = _slots.size() - 1;
        std::size_t next = (hole + 1) & mask;
        while (_slots[next].key) {
            const std::size_t home = HashOf(_slots[next].key) & mask;
            // Move next into the hole when its home is not strictly between hole and next.
            const bool between = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
            if (!between) {
                _slots[hole] = _slots[next];
                hole = next;
            }
            next = (next + 1) & mask;
        }
        _slots[hole] = Slot{};
    }
    void Rehash(std::size_t size) {
        _slots.assign(size, Slot{});
        for (std::uint32_t i = 0; i < _items.size(); ++i)
            Place(_items[i], i);
    }

    std::vector<T*> _items;
    std::vector<Slot> _slots; // power-of-two size, at most half full
};

} // namespace Engine
