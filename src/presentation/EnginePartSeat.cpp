/*
 * Each late update compares the body's current mesh with the last one handled, and only a change
 * does any work. SeatOn then searches the new mesh's triangles for the highest surface at the
 * spot, and the result places or hides the part.
 */
#include "presentation/EnginePartSeat.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "progress/EngineAnimation.h"

#include <cmath>

namespace Presentation {

bool EnginePartSeat::SeatOn(const Engine::Mesh& mesh, const glm::vec2& spot, glm::vec3& seat) {
    // A ray straight down through the spot: the highest triangle it meets.
    const auto& v = mesh.Data().Vertices;
    const auto& idx = mesh.Data().Indices;
    bool found = false;
    float top = 0.0f;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::vec3& a = v[idx[i]].Position;
        const glm::vec3& b = v[idx[i + 1]].Position;
        const glm::vec3& c = v[idx[i + 2]].Position;
        // Weights of the spot within the triangle, seen in x and z. With corners (0,0), (1,0),
        // (0,1) and spot (0.25,0.25), d is 1 and the weights are 0.5, 0.25, 0.25; corner heights
        // 1, 2, 4 give y = 2.
        const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        if (std::abs(d) < 1e-8f) continue; // seen edge-on from above
        const float wa = ((b.z - c.z) * (spot.x - c.x) + (c.x - b.x) * (spot.y - c.z)) / d;
        const float wb = ((c.z - a.z) * (spot.x - c.x) + (a.x - c.x) * (spot.y - c.z)) / d;
        const float wc = 1.0f - wa - wb;
        // Slightly below zero, so rounding cannot lose a spot on an edge.
        constexpr float eps = -1e-5f;
        if (wa < eps || wb < eps || wc < eps) continue;
        const float y = wa * a.y + wb * b.y + wc * c.y;
        if (!found || y > top) top = y;
        found = true;
    }
    if (!found) return false;
    seat = {spot.x, top, spot.y};
    return true;
}

void EnginePartSeat::LateUpdate() {
    const Engine::Mesh* mesh = _body ? _body->GetMesh() : nullptr;
    if (mesh == _seatedOn || !_part) return;
    // Stored before the search, so a body without a seat is not searched again every frame.
    _seatedOn = mesh;
    glm::vec3 seat;
    const bool seated = mesh && SeatOn(*mesh, _spot, seat);
    _part->SetActive(seated);
    if (!seated) return;
    // The block's underside (0.11 below its centre) rests on the seat.
    seat.y += 0.11f;
    _part->GetTransform().SetLocalPosition(seat);
    if (_animation) _animation->_initialLocalPos = seat;
}

} // namespace Presentation
