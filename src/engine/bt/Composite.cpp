/*
 * Owns an ordered list of children, passes aborts on to all of them and can take its rank from the
 * first.
 */
#include "engine/bt/Composite.h"

#include "engine/bt/BehaviourTree.h"
#include "engine/bt/ParameterList.h"

namespace Engine::BT {

Task& Composite::AddChild(std::unique_ptr<Task> child) {
    _children.push_back(std::move(child));
    return *_children.back();
}

float Composite::GetPriority() const {
    float p = _priority.Value();
    // NaN means no explicit rank, which leaves 0 usable as one. The first child may itself be a
    // composite that asks its own first child.
    if (!std::isnan(p)) return p;
    return _children.empty() ? 0.0f : _children.front()->GetPriority();
}

void Composite::DeclareParameters(ParameterList& params) {
    params.Add("reactive", _reactive);
    params.Add("priority", _priority);
}

void Composite::AbortChildren() {
    for (auto& c : _children)
        c->Abort();
}

} // namespace Engine::BT
