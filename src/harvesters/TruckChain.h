#pragma once
// The breadcrumb path a harvester leaves behind its trail anchor: trucks are
// laid along it at fixed arc lengths, and it is trimmed to what they need.
#include <glm/vec3.hpp>

#include <span>
#include <vector>

namespace Harvesters {

class TruckChain {
public:
    // Oldest first; the newest point (at the trail anchor) last.
    const std::vector<glm::vec3>& Points() const { return _points; }
    void AddNextPoint(const glm::vec3& point);
    void Clear() {
        _points.clear();
        _lengths.clear();
    }
    // Room for a path of points points (and the scratch list the layout and trim use).
    void Reserve(std::size_t points) {
        _points.reserve(points);
        _lengths.reserve(points);
        _buffer.reserve(points);
    }

    // Walks back from the newest point and drops one point at each cumulative
    // distance (d0, d0 + d1, ...); a path shorter than the total yields fewer points.
    void GetTruckPositions(std::span<const float> trailDistances, std::vector<glm::vec3>& resultPoints);
    // Keeps only the newest stretch of arc length totalLength (a shorter path is left as it is).
    void TrimToLength(float totalLength);

private:
    std::vector<glm::vec3> _points;
    // _lengths[i]: distance from point i to point i + 1, kept beside the points
    // so the walks along the path each frame take no square roots.
    std::vector<float> _lengths;
    std::vector<glm::vec3> _buffer;
};

} // namespace Harvesters
