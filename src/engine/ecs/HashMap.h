#pragma once
// Unmanaged hash containers for systems and jobs: open addressing over a dense,
// insertion-ordered entry array, so iteration order follows the order of
// insertion (never addresses), and Clear keeps all storage for the next frame.
// Removal moves the last entry into the hole. Not thread-safe for writers.
#include "engine/ecs/Entity.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace ECS {

// Spreads a std::hash value over all bits (std::hash of integers is the identity).
template <class K> struct KeyHash {
    std::uint64_t operator()(const K& key) const {
        std::uint64_t x = static_cast<std::uint64_t>(std::hash<K>{}(key));
        x ^= x >> 30;
        x *= 0xbf58476d1ce4e5b9ULL;
        x ^= x >> 27;
        x *= 0x94d049bb133111ebULL;
        x ^= x >> 31;
        return x;
    }
};
template <> struct KeyHash<Entity> {
    std::uint64_t operator()(Entity e) const { return HashEntity(e); }
};

template <class K, class V, class H = KeyHash<K>> class HashMap {
public:
    struct Entry {
        K Key;
        V Value;
    };

    explicit HashMap(int capacity = 0) { Reserve(capacity); }

    int Count() const { return static_cast<int>(_entries.size()); }
    bool IsEmpty() const { return _entries.empty(); }
    // Makes room for capacity entries without rehashing.
    void Reserve(int capacity) {
        if (capacity <= 0) return;
        _entries.reserve(static_cast<std::size_t>(capacity));
        std::size_t slots = 8;
        while (slots * 3 < static_cast<std::size_t>(capacity) * 4 + 4)
            slots *= 2;
        if (slots > _slots.size()) Rehash(slots);
    }
    void Clear() {
        _entries.clear();
        std::fill(_slots.begin(), _slots.end(), Empty);
        _used = 0;
    }

    // Adds when the key is absent; returns whether it did.
    bool TryAdd(const K& key, const V& value) {
        if (Find(key) != nullptr) return false;
        Insert(key, value);
        return true;
    }
    // Adds or replaces.
    void Set(const K& key, const V& value) {
        if (V* v = Find(key))
            *v = value;
        else
            Insert(key, value);
    }
    V& operator[](const K& key) {
        if (V* v = Find(key)) return *v;
        return Insert(key, V{});
    }
    V* Find(const K& key) {
        const std::int32_t slot = SlotOf(key);
        return slot < 0 ? nullptr
                        : &_entries[static_cast<std::size_t>(_slots[static_cast<std::size_t>(slot)])].Value;
    }
    const V* Find(const K& key) const { return const_cast<HashMap*>(this)->Find(key); }
    bool ContainsKey(const K& key) const { return SlotOf(key) >= 0; }
    bool TryGetValue(const K& key, V& out) const {
        const V* v = Find(key);
        if (v == nullptr) return false;
        out = *v;
        return true;
    }
    bool Remove(const K& key) {
        const std::int32_t slot = SlotOf(key);
        if (slot < 0) return false;
        const std::int32_t index = _slots[static_cast<std::size_t>(slot)];
        _slots[static_cast<std::size_t>(slot)] = Deleted;
        const std::int32_t last = static_cast<std::int32_t>(_entries.size()) - 1;
        if (index != last) {
            _slots[static_cast<std::size_t>(SlotOf(_entries[static_cast<std::size_t>(last)].Key))] = index;
            _entries[static_cast<std::size_t>(index)] = std::move(_entries[static_cast<std::size_t>(last)]);
        }
        _entries.pop_back();
        return true;
    }

    // Entries in insertion order (disturbed only by Remove).
    const std::vector<Entry>& Entries() const { return _entries; }
    typename std::vector<Entry>::iterator begin() { return _entries.begin(); }
    typename std::vector<Entry>::iterator end() { return _entries.end(); }
    typename std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return _entries.end(); }

private:
    static constexpr std::int32_t Empty = -1;
    static constexpr std::int32_t Deleted = -2;

    std::int32_t SlotOf(const K& key) const {
        if (_slots.empty()) return -1;
        const std::size_t mask = _slots.size() - 1;
        for (std::size_t i = H{}(key)&mask;; i = (i + 1) & mask) {
            const std::int32_t s = _slots[i];
            if (s == Empty) return -1;
            if (s >= 0 && _entries[static_cast<std::size_t>(s)].Key == key)
                return static_cast<std::int32_t>(i);
        }
    }
    V& Insert(const K& key, const V& value) {
        if ((_used + 1) * 4 > _slots.size() * 3) {
            // Grow while live entries would fill more than half; else just drop deleted markers.
            std::size_t slots = std::max<std::size_t>(8, _slots.size());
            while ((_entries.size() + 1) * 2 > slots)
                slots *= 2;
            Rehash(slots);
        }
        const std::size_t mask = _slots.size() - 1;
        std::size_t i = H{}(key)&mask;
        while (_slots[i] >= 0)
            i = (i + 1) & mask;
        if (_slots[i] == Empty) ++_used;
        _slots[i] = static_cast<std::int32_t>(_entries.size());
        _entries.push_back(Entry{key, value});
        return _entries.back().Value;
    }
    void Rehash(std::size_t slots) {
        _slots.assign(slots, Empty);
        const std::size_t mask = slots - 1;
        for (std::size_t e = 0; e < _entries.size(); ++e) {
            std::size_t i = H{}(_entries[e].Key) & mask;
            while (_slots[i] != Empty)
                i = (i + 1) & mask;
            _slots[i] = static_cast<std::int32_t>(e);
        }
        _used = _entries.size();
    }

    std::vector<Entry> _entries;
    std::vector<std::int32_t> _slots; // power of two; entry index, Empty or Deleted
    std::size_t _used = 0;            // slots not Empty
};

} // namespace ECS
