#pragma once
// A hash map holding any number of values per key; the values of a key come
// back in the order they were added. Clear keeps all storage.
#include "engine/ecs/HashMap.h"

#include <cstdint>
#include <vector>

namespace ECS {

template <class K, class V, class H = KeyHash<K>> class MultiHashMap {
public:
    explicit MultiHashMap(int capacity = 0) : _keys(capacity) {
        _values.reserve(static_cast<std::size_t>(capacity > 0 ? capacity : 0));
    }

    // Room for values values under keys keys before Add allocates.
    void Reserve(int values, int keys) {
        _keys.Reserve(keys);
        if (values > 0) _values.reserve(static_cast<std::size_t>(values));
    }

    void Add(const K& key, const V& value) {
        const std::int32_t index = static_cast<std::int32_t>(_values.size());
        _values.push_back(Node{value, -1});
        if (Chain* c = _keys.Find(key)) {
            _values[static_cast<std::size_t>(c->Last)].Next = index;
            c->Last = index;
            ++c->Count;
        } else {
            _keys.Set(key, Chain{index, index, 1});
        }
    }
    // fn(value) for each value of the key, in insertion order.
    template <class Fn> void ForEachValue(const K& key, Fn&& fn) const {
        const Chain* c = _keys.Find(key);
        for (std::int32_t i = c ? c->First : -1; i >= 0; i = _values[static_cast<std::size_t>(i)].Next)
            fn(_values[static_cast<std::size_t>(i)].Value);
    }
    int CountValuesForKey(const K& key) const {
        const Chain* c = _keys.Find(key);
        return c ? c->Count : 0;
    }
    bool ContainsKey(const K& key) const { return _keys.ContainsKey(key); }
    // Forgets the key's values (their storage is reused after Clear).
    bool Remove(const K& key) { return _keys.Remove(key); }
    // fn(key) for each key, in order of first insertion.
    template <class Fn> void ForEachKey(Fn&& fn) const {
        for (const auto& e : _keys)
            fn(e.Key);
    }
    int KeyCount() const { return _keys.Count(); }
    void Clear() {
        _keys.Clear();
        _values.clear();
    }

private:
    struct Chain {
        std::int32_t First, Last, Count;
    };
    struct Node {
        V Value;
        std::int32_t Next;
    };
    HashMap<K, Chain, H> _keys;
    std::vector<Node> _values;
};

} // namespace ECS
