#pragma once
// The breadcrumb path a harvester leaves behind its trail anchor: trucks are
// laid along it at fixed arc lengths, and it is trimmed to what they need.
#include <glm/vec3.hpp>

#include <cstddef>
#include <span>
#include <vector>

namespace Harvesters {

class TruckChain {
public:
    // Oldest first; the newest point (at the trail anchor) last.
    std::span<const glm::vec3> Points() const { return std::span<const glm::vec3>(_points).subspan(_first); }
    void AddNextPoint(const glm::vec3& point);
    void Clear() {
        _points.clear();
        _lengths.clear();
        _first = 0;
        _plannedCut.Due = false;
    }
    // Room for a path of points points. The store holds twice as many: trimmed points stay
    // in front of the path until it reaches the end of the store, so a trim moves nothing.
    void Reserve(std::size_t points) {
        _points.reserve(2 * points);
        _lengths.reserve(2 * points);
    }

    // Walks back from the newest point and drops one point at each cumulative
    // distance (d0, d0 + d1, ...); a path shorter than the total yields fewer points.
    void GetTruckPositions(std::span<const float> trailDistances, std::vector<glm::vec3>& resultPoints) {
        Walk(trailDistances, resultPoints, nullptr);
    }
    // The same, and in the same walk finds where TrimToLength(trimLength) would cut the path:
    // TrimAsPlanned then cuts there, as TrimToLength would have (nothing may be added between).
    // Both running sums are taken exactly as apart, but side by side instead of in turn.
    void GetTruckPositions(std::span<const float> trailDistances, std::vector<glm::vec3>& resultPoints,
                           float trimLength) {
        Walk(trailDistances, resultPoints, &trimLength);
    }
    void TrimAsPlanned();
    // Keeps only the newest stretch of arc length totalLength (a shorter path is left as it is).
    void TrimToLength(float totalLength);

private:
    // Moves the path to the front of the store.
    void Compact();
    void Walk(std::span<const float> trailDistances, std::vector<glm::vec3>& resultPoints,
              const float* trimLength);
    // Cuts segment i (left: what the trim's running sum had there, at most 0); the older points go.
    void CutAt(std::size_t i, float left);

    // The path is _points[_first..]; what lies before was trimmed.
    std::vector<glm::vec3> _points;
    // _lengths[i]: distance from point i to point i + 1, kept beside the points
    // so the walks along the path each frame take no square roots.
    std::vector<float> _lengths;
    std::size_t _first = 0;
    // Where the last walk found its trim would cut.
    struct PlannedCut {
        std::size_t Index = 0;
        float Left = 0.0f;
        bool Due = false;
    } _plannedCut;
};

} // namespace Harvesters
