/*
 * Decides which archetypes a query matches and answers counting, emptiness and entity-list
 * requests from them. Each request first brings the shared match list up to date, then applies the
 * handle's own shared component filter, except where the filter is deliberately ignored. The match
 * list is changed without a lock, so evaluation belongs to the main thread.
 */
#include "engine/ecs/EntityQuery.h"

#include "engine/ecs/EntityManager.h"

namespace ECS {

namespace {
// Compares the type index alone, so read-only and writable entries count alike.
bool Mentions(const std::vector<ComponentType>& list, TypeIndex t) {
    for (const ComponentType& c : list)
        if (c.Index == t) return true;
    return false;
}
void RequireMainThread() {
    if (JobScheduler::InJob())
        throw std::logic_error("queries are evaluated on the main thread, not inside jobs");
}
} // namespace

bool QueryData::Matches(const Archetype& a) const {
    for (const ComponentType& c : Desc.All)
        if (!a.Has(c.Index)) return false;
    for (const ComponentType& c : Desc.None)
        if (a.Has(c.Index)) return false;
    // An empty Any list sets no condition; otherwise one hit is enough.
    if (!Desc.Any.empty()) {
        bool any = false;
        for (const ComponentType& c : Desc.Any)
            any = any || a.Has(c.Index);
        if (!any) return false;
    }
    // Naming the Disabled tag in All or Any also lets disabled entities in, without the option.
    if (a.HasDisabled && Desc.Options != EntityQueryOptions::IncludeDisabled) {
        const TypeIndex disabled = TypeRegistry::Instance().DisabledType();
        if (!Mentions(Desc.All, disabled) && !Mentions(Desc.Any, disabled)) return false;
    }
    return true;
}

// Resumes at ArchetypesSeen, so each archetype is tested once; this needs the manager's list to
// grow only at its end.
void QueryData::Refresh() {
    const auto& archetypes = Manager->Archetypes();
    for (; ArchetypesSeen < archetypes.size(); ++ArchetypesSeen)
        if (Matches(*archetypes[ArchetypesSeen])) Matching.push_back(archetypes[ArchetypesSeen].get());
}

int EntityQuery::CalculateEntityCount() const {
    RequireMainThread();
    _data->Refresh();
    const ChunkFilter filter = ResolveFilter();
    int n = 0;
    if (filter.Type == InvalidTypeIndex) {
        // Unfiltered: each archetype keeps its own total, so the chunks need no visit.
        for (const Archetype* a : _data->Matching)
            n += a->EntityTotal;
        return n;
    }
    // A filter value found in no chunk resolves to -1, giving a count of 0.
    for (const Archetype* a : _data->Matching)
        for (const Chunk* c : a->Chunks)
            if (filter.Passes(*a, *c)) n += c->Count;
    return n;
}

bool EntityQuery::IsEmpty() const {
    RequireMainThread();
    _data->Refresh();
    const ChunkFilter filter = ResolveFilter();
    for (const Archetype* a : _data->Matching)
        for (const Chunk* c : a->Chunks)
            if (filter.Passes(*a, *c)) return false; // chunks are never empty
    return true;
}

bool EntityQuery::IsEmptyIgnoreFilter() const {
    RequireMainThread();
    _data->Refresh();
    for (const Archetype* a : _data->Matching)
        if (!a->Chunks.empty()) return false;
    return true;
}

// The list is a copy, so callers can make structural changes while walking it, once the iteration
// here has ended.
void EntityQuery::ToEntityArray(std::vector<Entity>& out) const {
    out.clear();
    ForEachChunk([&](ArchetypeChunk chunk, int) {
        auto entities = chunk.GetEntities();
        out.insert(out.end(), entities.begin(), entities.end());
    });
}

} // namespace ECS
