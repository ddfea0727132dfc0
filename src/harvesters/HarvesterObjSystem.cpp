/*
 * Holds one static set of truck parts, filled and emptied by the parts' users and searched with a
 * linear scan for whatever lies near a point.
 */
#include "harvesters/HarvesterObjSystem.h"

#include "core/signals/Hub.h"
#include "harvesters/TruckPart.h"

#include <glm/geometric.hpp>

namespace Harvesters {

void HarvesterObjSystem::Init() {
    // A second subscription would only run Cleanup() twice per signal, so later calls stop here.
    if (s_initialized) return;
    s_initialized = true;
    // Lives as long as the program: the handle is dropped on purpose.
    Core::Hub::Cleanup.Subscribe([] { Cleanup(); });
}

void HarvesterObjSystem::Cleanup() {
    s_parts.Clear();
}

void HarvesterObjSystem::AddObject(TruckPart* part) {
    s_parts.Insert(part);
}

void HarvesterObjSystem::RemoveObject(TruckPart* part) {
    s_parts.Erase(part);
}

void HarvesterObjSystem::FindClosestNear(const glm::vec3& testPos, float distance,
                                         std::vector<TruckPart*>& buffer) {
    // Squares are compared, so no root is needed: with distance 5, a part 3 and 4 units off on two
    // axes gives 25 <= 25 and counts.
    const float sqr = distance * distance;
    for (TruckPart* part : s_parts) {
        const glm::vec3 d = part->Position() - testPos;
        if (glm::dot(d, d) <= sqr) buffer.push_back(part);
    }
}

void HarvesterObjSystem::ResetForTests() {
    s_parts.Clear();
    s_initialized = false;
}

} // namespace Harvesters
