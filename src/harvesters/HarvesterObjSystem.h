#pragma once
// The registry of running harvesters and commissioned trucks, in a fixed
// order (registration order, disturbed only by removals), so that what rivals
// see near them does not depend on object addresses.
#include "engine/app/IdentitySet.h"

#include <glm/vec3.hpp>

#include <vector>

namespace Harvesters {

class TruckPart;

class HarvesterObjSystem {
public:
    // Program load, before the first scene: Cleanup() on every Hub.Cleanup.
    static void Init();
    // Forgets every part.
    static void Cleanup();
    static void AddObject(TruckPart* part);
    static void RemoveObject(TruckPart* part);
    // Appends every part whose squared distance to testPos is at most distance².
    static void FindClosestNear(const glm::vec3& testPos, float distance, std::vector<TruckPart*>& buffer);

    static const Engine::IdentitySet<TruckPart>& Parts() { return s_parts; }
    // Tests only: forgets the parts and the cleanup subscription.
    static void ResetForTests();

private:
    static inline Engine::IdentitySet<TruckPart> s_parts;
    static inline bool s_initialized = false;
};

} // namespace Harvesters
