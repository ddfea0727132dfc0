#pragma once
// A weighted random choice over a small set of elements (booster groups, the
// boosters of a match). Each element is stored under a running key: in
// insertion order the keys are w1, w1+w2, ..., w1+...+wn, and the total weight
// equals the largest key (0 when empty). A draw takes r uniformly from
// [0, total] and returns the first element whose key is >= r, so a draw that
// lands exactly on a key returns that key's element.
//
// Weights must be positive and an element is stored once: Add refuses a
// weight <= 0 (or not a number) and an element already present, since either
// would break the uniqueness of the keys. Draws go through the engine's shared
// generator (main thread only) and allocate nothing.
#include "engine/app/Random.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace Util {

template <class T> class ProbabilityTable {
public:
    // One entry in key order: the running key and the element.
    struct Entry {
        float Key = 0.0f;
        T Element{};
    };

    // Adds element with weight chance; false (and nothing changes) when the
    // weight is not positive or the element is already in the table.
    bool Add(float chance, const T& element) {
        if (!(chance > 0.0f) || !std::isfinite(chance) || Contains(element)) return false;
        _sumWeight += chance;
        _weights.push_back(chance);
        _entries.push_back(Entry{_sumWeight, element});
        return true;
    }

    // A weighted draw; the empty value T{} when the table is empty.
    T RollRandom() const {
        if (_entries.empty()) return T{};
        return Pick(Engine::Random::Range(0.0f, _sumWeight));
    }

    // The element a draw of r (in [0, total]) returns; T{} when no key reaches r.
    T Pick(float r) const {
        for (const Entry& e : _entries)
            if (e.Key >= r) return e.Element;
        return T{};
    }

    // Removes the element (when present) and rebuilds the keys of the ones
    // after it, so every remaining element keeps its weight and its order.
    void RemoveElement(const T& element) {
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            if (!(_entries[i].Element == element)) continue;
            _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
            _weights.erase(_weights.begin() + static_cast<std::ptrdiff_t>(i));
            float running = i == 0 ? 0.0f : _entries[i - 1].Key;
            for (std::size_t j = i; j < _entries.size(); ++j) {
                running += _weights[j];
                _entries[j].Key = running;
            }
            _sumWeight = _entries.empty() ? 0.0f : _entries.back().Key;
            return;
        }
    }

    void Clear() {
        _entries.clear();
        _weights.clear();
        _sumWeight = 0.0f;
    }

    // Sizes the table for count elements, so adding that many allocates nothing.
    void Reserve(std::size_t count) {
        _entries.reserve(count);
        _weights.reserve(count);
    }

    bool Contains(const T& element) const {
        for (const Entry& e : _entries)
            if (e.Element == element) return true;
        return false;
    }
    // The running key of element; -1 when absent.
    float KeyOf(const T& element) const {
        for (const Entry& e : _entries)
            if (e.Element == element) return e.Key;
        return -1.0f;
    }

    int Count() const { return static_cast<int>(_entries.size()); }
    bool IsEmpty() const { return _entries.empty(); }
    float SumWeight() const { return _sumWeight; }

    // (key, element) pairs in ascending key order.
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

private:
    std::vector<Entry> _entries; // ascending keys
    std::vector<float> _weights; // the weight of each entry, same order
    float _sumWeight = 0.0f;
};

} // namespace Util
