#pragma once
// A set over the same insertion-ordered open addressing as HashMap.
#include "engine/ecs/HashMap.h"

namespace ECS {

template <class K, class H = KeyHash<K>> class HashSet {
public:
    explicit HashSet(int capacity = 0) : _map(capacity) {}
    // Returns whether the key was new.
    bool Add(const K& key) { return _map.TryAdd(key, Unit{}); }
    bool Contains(const K& key) const { return _map.ContainsKey(key); }
    bool Remove(const K& key) { return _map.Remove(key); }
    int Count() const { return _map.Count(); }
    bool IsEmpty() const { return _map.IsEmpty(); }
    void Clear() { _map.Clear(); }
    // fn(key) in insertion order (disturbed only by Remove).
    template <class Fn> void ForEach(Fn&& fn) const {
        for (const auto& e : _map)
            fn(e.Key);
    }

private:
    struct Unit {};
    HashMap<K, Unit, H> _map;
};

} // namespace ECS
