#pragma once
// Which hits started and which ended: the entry list holds the latest detection's hits, the exit
// list the hits of the detection before it whose entity is no longer hit.
#include "detection/DetectionHit2D.h"
#include "detection/HitBuffer.h"

#include <algorithm>
#include <span>
#include <vector>

namespace Detection {

struct EntryExitHits {
    // One detector's step after this frame's detection. scratch is the caller's, reused across
    // calls so a warm frame allocates nothing; only whether an entity is hit at all matters.
    template <class TEntries, class TExits>
    static void Filter(std::span<const Components::DetectionHit2D> hits, TEntries& entries, TExits& exits,
                       std::vector<ECS::Entity>& scratch) {
        BufferClear(exits);
        scratch.clear();
        for (const auto& hit : hits)
            scratch.push_back(hit.Entity);
        std::sort(scratch.begin(), scratch.end());
        for (const auto& entry : BufferView(entries)) {
            if (!std::binary_search(scratch.begin(), scratch.end(), entry.Data.Entity))
                BufferAdd(exits, Components::ToExitHit(entry.Data));
        }
        BufferClear(entries);
        for (const auto& hit : hits)
            BufferAdd(entries, Components::ToEntryHit(hit));
        // The next exits are at most these entries: room for them now, while the entries grow,
        // so a frame in which many leave at once (harvested plants dropped from the plant index)
        // needs none.
        BufferReserve(exits, BufferView(entries).size());
    }
};

} // namespace Detection
