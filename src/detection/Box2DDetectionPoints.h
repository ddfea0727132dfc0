#pragma once
// Writes a detector's boxes from marker transforms: each marker stands for one box with its world
// centre, half its world scale on x and z, and its world yaw.
#include "detection/DetectionShapeProducer.h"

#include <vector>

namespace Engine {
class Transform;
}

namespace Detection {

class Box2DDetectionPoints : public DetectionShapeProducer {
public:
    std::vector<Engine::Transform*> _detectionPoints;

    void InsertDetectionPoints() override;
};

} // namespace Detection
