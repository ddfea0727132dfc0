#include "harvesters/TruckChain.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Harvesters {

void TruckChain::AddNextPoint(const glm::vec3& point) {
    _plannedCut.Due = false;
    if (_first > 0 && (_points.size() == _points.capacity() || _lengths.size() == _lengths.capacity()))
        Compact();
    if (_points.size() > _first) _lengths.push_back(glm::distance(_points.back(), point));
    _points.push_back(point);
}

void TruckChain::Compact() {
    _points.erase(_points.begin(), _points.begin() + static_cast<std::ptrdiff_t>(_first));
    _lengths.erase(_lengths.begin(),
                   _lengths.begin() + static_cast<std::ptrdiff_t>(std::min(_first, _lengths.size())));
    _first = 0;
}

// Segment s joins point s + 1 (newer) to point s. The walk goes from the newest segment back;
// each distance is laid from where the last one ended.
void TruckChain::Walk(std::span<const float> trailDistances, std::vector<glm::vec3>& resultPoints,
                      const float* trimLength) {
    resultPoints.clear();
    _plannedCut.Due = false;
    if (_points.size() < _first + 2) return; // no segment: nobody placed, nothing cut
    std::size_t next = 0;
    bool placing = !trailDistances.empty();
    float carry = 0.0f;
    float remaining = placing ? carry + trailDistances[0] : 0.0f;
    bool trimming = trimLength != nullptr;
    float left = trimming ? *trimLength : 0.0f;
    for (std::size_t s = _points.size() - 1; s-- > _first && (placing || trimming);) {
        const float length = _lengths[s];
        if (placing) {
            const glm::vec3 p = _points[s + 1];
            while (remaining <= length) {
                // A zero-length segment can only be taken with remaining 0: the point itself.
                const glm::vec3 q = _points[s];
                const glm::vec3 dir = length > 0.0f ? (q - p) / length : glm::vec3(0.0f);
                resultPoints.push_back(p + dir * remaining);
                carry = remaining;
                if (++next == trailDistances.size()) {
                    placing = false;
                    break;
                }
                remaining = carry + trailDistances[next];
            }
            if (placing) remaining -= length;
        }
        if (trimming) {
            left -= length;
            if (left <= 0.0f) {
                _plannedCut = {s, left, true};
                trimming = false;
            }
        }
    }
}

void TruckChain::TrimAsPlanned() {
    if (!_plannedCut.Due) return;
    _plannedCut.Due = false;
    CutAt(_plannedCut.Index, _plannedCut.Left);
}

void TruckChain::TrimToLength(float totalLength) {
    _plannedCut.Due = false;
    float left = totalLength;
    const int first = static_cast<int>(_first);
    for (int i = static_cast<int>(_points.size()) - 2; i >= first; --i) {
        left -= _lengths[static_cast<std::size_t>(i)];
        if (left <= 0.0f) {
            CutAt(static_cast<std::size_t>(i), left);
            return;
        }
    }
}

void TruckChain::CutAt(std::size_t i, float left) {
    // The cut point takes the place of the segment's older end; what is older goes.
    const glm::vec3 p = _points[i + 1];
    const glm::vec3 q = _points[i];
    const float length = _lengths[i];
    const glm::vec3 dir = length > 0.0f ? (q - p) / length : glm::vec3(0.0f);
    const glm::vec3 cut = p + dir * (length + left);
    _points[i] = cut;
    _lengths[i] = glm::distance(cut, p);
    _first = i;
}

} // namespace Harvesters
