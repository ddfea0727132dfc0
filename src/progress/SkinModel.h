#pragma once
// A skin's companion drone model: pooled, hung under whatever carries it at
// an offset.
#include "engine/scene/Behaviour.h"
#include "engine/scene/IGenericPoolElement.h"

#include <glm/vec3.hpp>

namespace Engine {
class Transform;
}

namespace Progress {

class SkinModel : public Engine::Behaviour, public Engine::IGenericPoolElement {
public:
    // Parents it under parent at local position offset, no rotation, unit scale.
    void AttachTo(Engine::Transform& parent, const glm::vec3& offset);

    bool IsAvailable() const override { return false; }
    void Commission() override;
    void Decommission() override;
};

} // namespace Progress
