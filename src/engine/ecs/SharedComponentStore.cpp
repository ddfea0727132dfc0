/*
 * Keeps one table per component type, with a slot's bytes, hash, reference count and live flag
 * held in parallel vectors under the same index. FindOrAdd turns a value into an index, reusing an
 * equal live slot, then a freed one, before growing. It takes no reference itself, so callers pair
 * AddRef and Release around the index they keep.
 */
#include "engine/ecs/SharedComponentStore.h"

#include <cstring>
#include <stdexcept>

namespace ECS {

SharedComponentStore::Table& SharedComponentStore::TableFor(TypeIndex type) {
    if (static_cast<std::size_t>(type) >= _tables.size()) _tables.resize(static_cast<std::size_t>(type) + 1);
    Table& t = _tables[static_cast<std::size_t>(type)];
    // An empty Live marks a table not yet set up, including those resize created for lower type
    // indices. Seeding the default here gives it index 0 before anything else can take it.
    if (t.Live.empty()) {
        const TypeInfo& info = TypeRegistry::Instance().Get(type);
        t.Size = info.ValueSize;
        t.Values.assign(info.DefaultValue.begin(), info.DefaultValue.end());
        t.Hashes.push_back(info.Hash(info.DefaultValue.empty() ? nullptr : info.DefaultValue.data()));
        t.RefCounts.push_back(1); // the default value never goes away
        t.Live.push_back(true);
    }
    return t;
}

int SharedComponentStore::Find(TypeIndex type, const void* value) const {
    if (static_cast<std::size_t>(type) >= _tables.size()) return -1;
    const Table& t = _tables[static_cast<std::size_t>(type)];
    if (t.Live.empty()) return -1;
    const TypeInfo& info = TypeRegistry::Instance().Get(type);
    const std::uint64_t h = info.Hash(value);
    for (std::size_t i = 0; i < t.Live.size(); ++i)
        if (t.Live[i] && t.Hashes[i] == h && info.Equals(t.Values.data() + i * t.Size, value))
            return static_cast<int>(i);
    return -1;
}

int SharedComponentStore::FindOrAdd(TypeIndex type, const void* value) {
    // This must precede Find, which returns -1 for a table without its default; the reference
    // holds because Find never resizes _tables.
    Table& t = TableFor(type);
    if (int found = Find(type, value); found >= 0) return found;
    const TypeInfo& info = TypeRegistry::Instance().Get(type);
    int index;
    if (!t.FreeSlots.empty()) {
        index = t.FreeSlots.back();
        t.FreeSlots.pop_back();
    } else {
        index = static_cast<int>(t.Live.size());
        t.Values.resize(t.Values.size() + t.Size);
        t.Hashes.push_back(0);
        t.RefCounts.push_back(0);
        t.Live.push_back(false);
    }
    const auto i = static_cast<std::size_t>(index);
    if (t.Size > 0) std::memcpy(t.Values.data() + i * t.Size, value, t.Size);
    t.Hashes[i] = info.Hash(value);
    // The count starts at zero, yet the slot is live; only a Release that brings the count back to
    // zero frees it.
    t.RefCounts[i] = 0;
    t.Live[i] = true;
    return index;
}

void SharedComponentStore::AddRef(TypeIndex type, int index) {
    ++TableFor(type).RefCounts[static_cast<std::size_t>(index)];
}

void SharedComponentStore::Release(TypeIndex type, int index) {
    Table& t = TableFor(type);
    const auto i = static_cast<std::size_t>(index);
    if (--t.RefCounts[i] == 0 && index != 0) {
        // Bytes and hash stay behind; clearing Live is what makes Find skip them.
        t.Live[i] = false;
        t.FreeSlots.push_back(index);
    }
}

const void* SharedComponentStore::Get(TypeIndex type, int index) const {
    const Table& t = _tables.at(static_cast<std::size_t>(type));
    // With Size 12, index 3 starts at byte 36. The pointer goes stale if adding a value
    // reallocates Values.
    return t.Values.data() + static_cast<std::size_t>(index) * t.Size;
}

int SharedComponentStore::LiveCount(TypeIndex type) const {
    if (static_cast<std::size_t>(type) >= _tables.size()) return 0;
    int n = 0;
    for (bool live : _tables[static_cast<std::size_t>(type)].Live)
        n += live ? 1 : 0;
    return n;
}

} // namespace ECS
