#pragma once
// Base of nodes that arrange several children (sequence, selectors).
#include "engine/bt/SharedVariable.h"
#include "engine/bt/Task.h"

#include <cmath>
#include <memory>
#include <vector>

namespace Engine::BT {

class Composite : public Task {
public:
    // Appends a child; the composite owns it.
    Task& AddChild(std::unique_ptr<Task> child);
    template <class T, class... Args> T& Add(Args&&... args) {
        return static_cast<T&>(AddChild(std::make_unique<T>(std::forward<Args>(args)...)));
    }

    std::size_t ChildCount() const override { return _children.size(); }
    Task* ChildAt(std::size_t index) const override { return _children[index].get(); }
    std::size_t MaxChildren() const override { return static_cast<std::size_t>(-1); }

    // Reactive composites re-check conditions each tick while a child runs
    // (what they re-check is up to each kind).
    void SetReactive(bool on) { _reactive.SetValue(on); }
    bool Reactive() const { return _reactive.Value(); }

    // An explicit rank under a priority selector; without one, the first
    // child's, so a sequence guarded by a ranked condition takes its rank.
    void SetPriority(float p) { _priority.SetValue(p); }
    float GetPriority() const override;

    // "reactive" (bool), "priority" (float).
    void DeclareParameters(ParameterList& params) override;

protected:
    explicit Composite(bool reactiveByDefault) : _reactive(reactiveByDefault) {}
    void AbortChildren() override;

    std::vector<std::unique_ptr<Task>> _children;

private:
    SharedVariable<bool> _reactive;
    SharedVariable<float> _priority{std::nanf("")};
};

} // namespace Engine::BT
