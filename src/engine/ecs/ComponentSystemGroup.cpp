/*
 * Keeps a group's members in a list, orders them on demand and updates them one after another.
 * Adding a member only marks the order as stale; the next OnUpdate, or a direct SortSystems call,
 * rebuilds it from the members' placements. The list can change while a pass walks it: additions
 * go to the end, and removals leave a null that is cleared when the pass is over.
 */
#include "engine/ecs/ComponentSystemGroup.h"

#include "engine/ecs/SystemTypeRegistry.h"

#include <algorithm>
#include <spdlog/spdlog.h>
#include <stdexcept>
#include <string>

namespace ECS {

ComponentSystemGroup::ComponentSystemGroup() {
    AlwaysUpdate = true;
}

void ComponentSystemGroup::AddSystemToUpdateList(SystemBase* system) {
    if (system == nullptr || system == this) return;
    if (std::find(_systems.begin(), _systems.end(), system) != _systems.end()) return;
    _systems.push_back(system);
    _sortPending = true;
}

void ComponentSystemGroup::RemoveSystemFromUpdateList(SystemBase* system) {
    auto it = std::find(_systems.begin(), _systems.end(), system);
    if (it == _systems.end()) return;
    // Erasing mid-pass would shift the later members down and make the index loop skip one: with
    // member 2 running and removed, member 3 would become 2 while the loop goes on to 3.
    if (_updating) {
        *it = nullptr; // compacted after the update pass
        _removalPending = true;
    } else {
        _systems.erase(it);
    }
}

void ComponentSystemGroup::OnUpdate() {
    if (_sortPending) SortSystems();
    _updating = true;
    // The cleanup sits in a destructor so that it also runs when a member's Update throws;
    // otherwise _updating would stay set and later removals would only leave nulls.
    struct Done {
        ComponentSystemGroup& G;
        ~Done() {
            G._updating = false;
            if (G._removalPending) {
                G._systems.erase(std::remove(G._systems.begin(), G._systems.end(), nullptr),
                                 G._systems.end());
                G._removalPending = false;
            }
        }
    } done{*this};
    // Index loop: members added during the pass are appended and run in this pass too.
    for (std::size_t i = 0; i < _systems.size(); ++i)
        if (SystemBase* s = _systems[i]) s->Update();
}

namespace {

struct Node {
    SystemBase* System;
    const SystemTypeInfo* Info;
    const SystemPlacement* Placement;
    int Set; // 0 first, 1 unflagged, 2 last
};

// Length counts before letters: "Game.Zoo" with 8 characters goes before "Game.Audio" with 10.
bool ReadsEarlier(const Node& a, const Node& b) {
    const std::string& x = a.Info->Name;
    const std::string& y = b.Info->Name;
    if (x.size() != y.size()) return x.size() < y.size();
    return x < y;
}

} // namespace

// Turns the constraints into a graph and repeatedly takes the best member with nothing left to
// wait for. _systems is replaced only after that, so a cycle among the members throws with the old
// order still in place.
void ComponentSystemGroup::SortSystems() {
    _sortPending = false;
    const SystemTypeRegistry& registry = SystemTypeRegistry::Instance();
    std::vector<Node> nodes;
    nodes.reserve(_systems.size());
    for (SystemBase* s : _systems) {
        if (s == nullptr) continue;
        const SystemPlacement* p = s->GetTypeInfo().EffectivePlacement();
        int set = 1;
        if (p != nullptr && p->OrderFirst)
            set = 0;
        else if (p != nullptr && p->OrderLast)
            set = 2;
        if (p != nullptr && p->OrderFirst && p->OrderLast)
            spdlog::warn("{} asks to run both first and last in {}; running it first", s->Name(), Name());
        nodes.push_back(Node{s, &s->GetTypeInfo(), p, set});
    }
    const std::size_t n = nodes.size();
    auto indexOf = [&](SystemTypeId id) -> int {
        for (std::size_t i = 0; i < n; ++i)
            if (nodes[i].Info->Id == id) return static_cast<int>(i);
        return -1;
    };
    // edges[i] holds the members that must come after member i.
    std::vector<std::vector<int>> edges(n);
    std::vector<int> incoming(n, 0);
    auto constrain = [&](std::size_t self, SystemTypeId target, bool selfBefore) {
        const int other = indexOf(target);
        const char* kind = selfBefore ? "before" : "after";
        if (other < 0) {
            spdlog::warn("Ignoring the constraint of {} to update {} {}: it is not a member of {}",
                         nodes[self].Info->Name, kind, registry.NameOf(target), Name());
            return;
        }
        if (static_cast<std::size_t>(other) == self) return;
        const int a = selfBefore ? static_cast<int>(self) : other; // a runs before b
        const int b = selfBefore ? other : static_cast<int>(self);
        // Sets are emitted whole, one after another, so a constraint across sets never becomes an
        // edge. An edge from a later set into an earlier one would keep its target waiting and be
        // reported as a cycle.
        if (nodes[static_cast<std::size_t>(a)].Set != nodes[static_cast<std::size_t>(b)].Set) {
            if (nodes[static_cast<std::size_t>(a)].Set > nodes[static_cast<std::size_t>(b)].Set)
                spdlog::warn("Ignoring the constraint of {} to update {} {} in {}: their first/last flags "
                             "order them the other way",
                             nodes[self].Info->Name, kind, registry.NameOf(target), Name());
            return; // already satisfied by the set order
        }
        // The same pair may be added twice, as when A names B in Before and B names A in After;
        // incoming[B] is then 2 and drops by 2 when A is placed.
        edges[static_cast<std::size_t>(a)].push_back(b);
        ++incoming[static_cast<std::size_t>(b)];
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (nodes[i].Placement == nullptr) continue;
        for (SystemTypeId t : nodes[i].Placement->Before)
            constrain(i, t, true);
        for (SystemTypeId t : nodes[i].Placement->After)
            constrain(i, t, false);
    }
    std::vector<SystemBase*> sorted;
    sorted.reserve(n);
    std::vector<bool> placed(n, false);
    for (int set = 0; set < 3; ++set) {
        for (;;) {
            int best = -1;
            for (std::size_t i = 0; i < n; ++i) {
                if (placed[i] || nodes[i].Set != set || incoming[i] != 0) continue;
                if (best < 0 || ReadsEarlier(nodes[i], nodes[static_cast<std::size_t>(best)]))
                    best = static_cast<int>(i);
            }
            if (best < 0) break;
            placed[static_cast<std::size_t>(best)] = true;
            sorted.push_back(nodes[static_cast<std::size_t>(best)].System);
            for (int next : edges[static_cast<std::size_t>(best)])
                --incoming[static_cast<std::size_t>(next)];
        }
        // Members of this set still unplaced are on a cycle or wait behind one, so the message can
        // name both.
        std::string cycle;
        for (std::size_t i = 0; i < n; ++i)
            if (!placed[i] && nodes[i].Set == set) cycle += (cycle.empty() ? "" : ", ") + nodes[i].Info->Name;
        if (!cycle.empty())
            throw std::logic_error("circular update order in " + std::string(Name()) + " among: " + cycle);
    }
    _systems = std::move(sorted);
    // Subgroups are sorted whether or not they have an addition pending. The cast relies on
    // IsGroup being true only for ComponentSystemGroup types.
    for (SystemBase* s : _systems)
        if (s->IsGroup()) static_cast<ComponentSystemGroup*>(s)->SortSystems();
}

} // namespace ECS
