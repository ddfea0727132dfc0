#pragma once
// Reports Success for its child's Failure and the other way round.
#include "engine/bt/Decorator.h"

namespace Engine::BT {

class Inverter : public Decorator {
public:
    TaskStatus OnUpdate() override;
    bool IsGuard() const override { return _child && _child->IsGuard(); }
    TaskStatus EvaluateGuard() override;
};

} // namespace Engine::BT
