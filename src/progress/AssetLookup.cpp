/*
 * Builds the registry's maps and then publishes itself for typed lookups, in that order, so a
 * lookup through the published pointer finds a filled registry. The registry is held by reference
 * and must outlive this object; the destructor leaves a newer lookup's registration alone.
 */
#include "progress/AssetLookup.h"

#include "progress/AssetLookupExt.h"

namespace Progress {

AssetLookup::AssetLookup(AllAssetsRegistry& registry) : _registry(registry) {
    _registry.InitializeLookup();
    AssetLookupExt::SetInstance(this);
}

AssetLookup::~AssetLookup() {
    if (AssetLookupExt::Instance() == this) AssetLookupExt::SetInstance(nullptr);
}

IdentifiedAsset* AssetLookup::GetItem(int resourceId) const {
    IdentifiedAsset* out = nullptr;
    _registry.TryGetItem(resourceId, out);
    return out;
}

} // namespace Progress
