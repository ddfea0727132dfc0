#pragma once
// Lets an entity follow another entity's Position. All sources are read
// before any follower is written, so a chain of followers copies the previous
// frame's values, never a half-updated one.
#include "engine/ecs/SystemBase.h"

namespace HybridTransformations {

class CopyTransformationFromSystem : public ECS::SystemBase {
    ECS_SYSTEM(CopyTransformationFromSystem, ECS::SystemBase,
               "HybridTransformations.CopyTransformationFromSystem");

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ECS::EntityQuery _followers;
    ECS::EntityQuery _writers;
};

} // namespace HybridTransformations
