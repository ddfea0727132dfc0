#pragma once
// Reports Success whenever its child finishes, whatever the child's result.
#include "engine/bt/Decorator.h"

namespace Engine::BT {

class Succeeder : public Decorator {
public:
    TaskStatus OnUpdate() override;
};

} // namespace Engine::BT
