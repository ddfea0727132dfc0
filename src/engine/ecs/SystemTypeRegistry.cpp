/*
 * Stores each system type entry once in a deque and answers lookups by id through a map and by
 * name through a scan in registration order, both using pointers into that deque.
 */
#include "engine/ecs/SystemTypeRegistry.h"

#include <cstdio>
#include <stdexcept>

namespace ECS {

SystemTypeRegistry& SystemTypeRegistry::Instance() {
    static SystemTypeRegistry registry;
    return registry;
}

const SystemTypeInfo& SystemTypeRegistry::Add(SystemTypeInfo info) {
    if (info.Id == nullptr) throw std::invalid_argument("system type entry \"" + info.Name + "\" has no id");
    // A repeated id yields the first entry and drops the new info.
    if (const SystemTypeInfo* existing = Find(info.Id)) return *existing;
    _infos.push_back(std::move(info));
    // Growing a deque at its end leaves earlier elements in place, so stored pointers, Base links
    // included, stay valid.
    const SystemTypeInfo* stored = &_infos.back();
    _order.push_back(stored);
    _byId.emplace(stored->Id, stored);
    return *stored;
}

void SystemTypeRegistry::ClearForTests() {
    _byId.clear();
    _order.clear();
    _infos.clear();
}

const SystemTypeInfo* SystemTypeRegistry::Find(SystemTypeId id) const {
    auto it = _byId.find(id);
    return it == _byId.end() ? nullptr : it->second;
}

const SystemTypeInfo* SystemTypeRegistry::FindByName(std::string_view name) const {
    // Add does not check names for duplicates; the earliest registered wins.
    for (const SystemTypeInfo* info : _order)
        if (info->Name == name) return info;
    return nullptr;
}

std::string SystemTypeRegistry::NameOf(SystemTypeId id) const {
    if (const SystemTypeInfo* info = Find(id)) return info->Name;
    char text[48];
    std::snprintf(text, sizeof text, "<unregistered system type %p>", id);
    return text;
}

} // namespace ECS
