#include "harvesters/TruckChain.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Harvesters {

void TruckChain::AddNextPoint(const glm::vec3& point) {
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

void TruckChain::GetTruckPositions(std::span<const float> trailDistances,
                                   std::vector<glm::vec3>& resultPoints) {
    resultPoints.clear();
    const int first = static_cast<int>(_first);
    int j = static_cast<int>(_points.size()) - 1;
    float carry = 0.0f;
    for (const float d : trailDistances) {
        if (j < first + 1) continue;
        float remaining = carry + d;
        for (;;) {
            const glm::vec3 p = _points[static_cast<std::size_t>(j)];
            const glm::vec3 q = _points[static_cast<std::size_t>(j - 1)];
            const float length = _lengths[static_cast<std::size_t>(j - 1)];
            if (remaining <= length) {
                // A zero-length segment can only be taken with remaining 0: the point itself.
                const glm::vec3 dir = length > 0.0f ? (q - p) / length : glm::vec3(0.0f);
                resultPoints.push_back(p + dir * remaining);
                carry = remaining;
                break;
            }
            remaining -= length;
            if (j > first + 1) {
                --j;
            } else {
                j = first;
                break;
            }
        }
    }
}

void TruckChain::TrimToLength(float totalLength) {
    float left = totalLength;
    const int first = static_cast<int>(_first);
    for (int i = static_cast<int>(_points.size()) - 2; i >= first; --i) {
        const float length = _lengths[static_cast<std::size_t>(i)];
        left -= length;
        if (left <= 0.0f) {
            // The cut point takes the place of the segment's older end; what is older goes.
            const glm::vec3 p = _points[static_cast<std::size_t>(i + 1)];
            const glm::vec3 q = _points[static_cast<std::size_t>(i)];
            const glm::vec3 dir = length > 0.0f ? (q - p) / length : glm::vec3(0.0f);
            const glm::vec3 cut = p + dir * (length + left);
            _points[static_cast<std::size_t>(i)] = cut;
            _lengths[static_cast<std::size_t>(i)] = glm::distance(cut, p);
            _first = static_cast<std::size_t>(i);
            return;
        }
    }
}

} // namespace Harvesters
