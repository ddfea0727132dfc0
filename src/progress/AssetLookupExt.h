#pragma once
// Typed access to the running AssetLookup, e.g. from a resource id stored on an
// entity back to its PlantData.
#include "progress/AssetLookup.h"

#include <string>

namespace Progress {

class AssetLookupExt {
public:
    static AssetLookup* Instance() { return s_instance; }
    static void SetInstance(AssetLookup* lookup) { s_instance = lookup; }
    // Tests only: forgets the registered lookup.
    static void ResetForTests() { s_instance = nullptr; }

    // The asset as T, or nullptr when absent, of another type, or no lookup runs.
    template <class T> static T* GetAsset(int resourceId) {
        return s_instance ? dynamic_cast<T*>(s_instance->GetItem(resourceId)) : nullptr;
    }
    template <class T> static T* GetAsset(const std::string& id) {
        return s_instance ? dynamic_cast<T*>(s_instance->GetItem(id)) : nullptr;
    }
    template <class T> static bool TryGetAsset(int resourceId, T*& out) {
        out = GetAsset<T>(resourceId);
        return out != nullptr;
    }
    template <class T> static bool TryGetAsset(const std::string& id, T*& out) {
        out = GetAsset<T>(id);
        return out != nullptr;
    }

private:
    static inline AssetLookup* s_instance = nullptr;
};

} // namespace Progress
