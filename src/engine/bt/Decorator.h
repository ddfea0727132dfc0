#pragma once
// Base of nodes with exactly one child that change how it runs or what it
// reports. A decorator ranks like its child under a priority selector.
#include "engine/bt/Task.h"

#include <memory>

namespace Engine::BT {

class Decorator : public Task {
public:
    // Sets the one child; the decorator owns it.
    Task& SetChild(std::unique_ptr<Task> child);
    template <class T, class... Args> T& Set(Args&&... args) {
        return static_cast<T&>(SetChild(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Task* Child() const { return _child.get(); }

    std::size_t ChildCount() const override { return _child ? 1 : 0; }
    Task* ChildAt(std::size_t index) const override { return _child.get(); }
    std::size_t MaxChildren() const override { return 1; }
    float GetPriority() const override { return _child ? _child->GetPriority() : 0.0f; }

protected:
    void AbortChildren() override {
        if (_child) _child->Abort();
    }
    std::unique_ptr<Task> _child;
};

} // namespace Engine::BT
