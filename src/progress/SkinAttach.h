#pragma once
// How the pooled skin pieces hang under what carries them: local position
// offset, no rotation, unit scale.
#include "engine/scene/Transform.h"

#include <glm/vec3.hpp>

namespace Progress {

inline void AttachSkinPiece(Engine::Transform& piece, Engine::Transform& parent,
                            const glm::vec3& offset = {}) {
    piece.SetParent(&parent, false);
    piece.SetLocalPosition(offset);
    piece.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    piece.SetLocalScale(glm::vec3(1.0f));
}

} // namespace Progress
