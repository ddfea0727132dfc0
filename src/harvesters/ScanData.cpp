/*
 * Sets the scan points' parent to a local yaw, if there is one.
 */
#include "harvesters/ScanData.h"

#include "engine/scene/Transform.h"

namespace Harvesters {

void ScanData::SetRotation(float y) {
    if (Root) Root->SetLocalRotation(Engine::Transform::YawRotation(y));
}

} // namespace Harvesters
