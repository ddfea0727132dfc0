#pragma once
// Keeps a skin's engine part seated on whatever body model the skin wears: when
// the body's mesh changes, the part moves onto the top of the body at its spot
// (its rest pose for the bob) and hides on a body with nothing there.
#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {
class Mesh;
class MeshRenderer;
class SceneObject;
} // namespace Engine
namespace Progress {
class EngineAnimation;
}

namespace Presentation {

class EnginePartSeat : public Engine::Behaviour {
public:
    // ---- designer fields
    Engine::MeshRenderer* _body = nullptr;
    Engine::SceneObject* _part = nullptr;
    Progress::EngineAnimation* _animation = nullptr;
    // Where on the body the part sits, seen from above (model x, z).
    glm::vec2 _spot{0.0f, -0.8f};

    // The highest point of mesh straight above or below spot, or false when nothing is there.
    static bool SeatOn(const Engine::Mesh& mesh, const glm::vec2& spot, glm::vec3& seat);

protected:
    void LateUpdate() override;

private:
    const Engine::Mesh* _seatedOn = nullptr;
};

} // namespace Presentation
