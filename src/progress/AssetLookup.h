#pragma once
// Makes the registry of all assets reachable at run time: initialises it when
// created and registers itself with AssetLookupExt.
#include "progress/AllAssetsRegistry.h"

namespace Progress {

class AssetLookup {
public:
    explicit AssetLookup(AllAssetsRegistry& registry);
    ~AssetLookup();
    AssetLookup(const AssetLookup&) = delete;
    AssetLookup& operator=(const AssetLookup&) = delete;

    IdentifiedAsset* GetItem(const std::string& id) const { return _registry.GetItem(id); }
    IdentifiedAsset* GetItem(int resourceId) const;
    bool TryGetObject(const std::string& id, IdentifiedAsset*& out) const {
        return _registry.TryGetItem(id, out);
    }
    bool TryGetObject(int resourceId, IdentifiedAsset*& out) const {
        return _registry.TryGetItem(resourceId, out);
    }

    const AllAssetsRegistry& Registry() const { return _registry; }

private:
    AllAssetsRegistry& _registry;
};

} // namespace Progress
