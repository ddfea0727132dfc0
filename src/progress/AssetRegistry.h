#pragma once
// A registry of identified assets. Items are not owned: the loaded content
// keeps them alive. InitializeLookup() numbers them: item i gets resource id i,
// the form in which entities refer to a settings asset (stable for one build).
#include "progress/IdentifiedAsset.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Progress {

template <class T> class AssetRegistry {
public:
    // Designer-set list, in registry order.
    std::vector<T*> Items;
    std::unordered_map<int, T*> ResourceIdLookup;
    std::unordered_map<std::string, T*> Lookup;

    // Rebuilds both maps from Items; a later item with the same id wins in
    // Lookup, while both keep their own resource ids.
    void InitializeLookup() {
        Lookup.clear();
        ResourceIdLookup.clear();
        for (int i = 0; i < static_cast<int>(Items.size()); ++i) {
            T* item = Items[static_cast<std::size_t>(i)];
            if (!item) continue;
            item->SetResourceId(i);
            Lookup[item->Id()] = item;
            ResourceIdLookup[i] = item;
        }
    }

    // The item with this id, or nullptr.
    T* GetItem(const std::string& id) const {
        auto it = Lookup.find(id);
        return it == Lookup.end() ? nullptr : it->second;
    }
    bool TryGetItem(const std::string& id, T*& out) const {
        out = GetItem(id);
        return out != nullptr;
    }
    bool TryGetItem(int resourceId, T*& out) const {
        auto it = ResourceIdLookup.find(resourceId);
        out = it == ResourceIdLookup.end() ? nullptr : it->second;
        return out != nullptr;
    }
};

} // namespace Progress
