#pragma once
// Writes a detector's circles from marker transforms: each marker stands for one circle at its
// world position (x, z) with its world scale x as the radius.
#include "detection/DetectionShapeProducer.h"

#include <vector>

namespace Engine {
class Transform;
}

namespace Detection {

class CircleDetectionPoints : public DetectionShapeProducer {
public:
    std::vector<Engine::Transform*> _points;

    const std::vector<Engine::Transform*>& Points() const { return _points; }
    void InsertDetectionPoints() override;
};

} // namespace Detection
