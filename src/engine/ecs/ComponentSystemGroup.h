#pragma once
// A group is a system that updates the systems it holds, in sorted order.
// Sorting: members flagged first, then unflagged ones, then those flagged last;
// within each set a topological sort by the before/after constraints between
// siblings; among members ready at the same moment, the shorter fully qualified
// name goes first, equal lengths in character order. Subgroups sort recursively.
// A constraint naming a type that is not a sibling is ignored with a warning.
#include "engine/ecs/SystemBase.h"

#include <vector>

namespace ECS {

class ComponentSystemGroup : public SystemBase {
    ECS_SYSTEM_NO_AUTO_CREATE(ComponentSystemGroup, SystemBase, "ECS.ComponentSystemGroup");

    ComponentSystemGroup();

    // Adds a member (sorted on the next update or SortSystems call); ignored when already a member.
    void AddSystemToUpdateList(SystemBase* system);
    void RemoveSystemFromUpdateList(SystemBase* system);
    // Members in update order (sorted when no addition is pending).
    const std::vector<SystemBase*>& Systems() const { return _systems; }
    // Sorts this group and, recursively, its subgroups.
    void SortSystems();

protected:
    void OnUpdate() override;

private:
    std::vector<SystemBase*> _systems;
    bool _sortPending = false;
    bool _updating = false;
    bool _removalPending = false;
};

} // namespace ECS
