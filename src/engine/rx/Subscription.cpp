#include "engine/rx/Subscription.h"

#include "engine/rx/CompositeDisposable.h"

namespace Rx {

namespace {

// Target of FromAction: one action, run at the first Dispose.
class ActionTarget final : public Detail::IDisposeTarget {
public:
    explicit ActionTarget(std::function<void()> action) : _action(std::move(action)) {}
    void Unsubscribe(std::uint64_t) override {
        if (!_action) return;
        auto action = std::move(_action);
        _action = nullptr;
        action();
    }
    bool IsSubscribed(std::uint64_t) const override { return static_cast<bool>(_action); }

private:
    std::function<void()> _action;
};

} // namespace

Subscription::Subscription(Subscription&& other) noexcept
    : _target(std::move(other._target)), _owner(std::move(other._owner)), _id(other._id) {
    other._target.reset();
    other._id = 0;
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        _target = std::move(other._target);
        _owner = std::move(other._owner);
        _id = other._id;
        other._target.reset();
        other._id = 0;
    }
    return *this;
}

Subscription Subscription::FromAction(std::function<void()> action) {
    // The handle owns the target: nothing else would keep the action alive.
    auto target = std::make_shared<ActionTarget>(std::move(action));
    Subscription s;
    s._owner = target;
    s._target = target;
    s._id = 1;
    return s;
}

void Subscription::Dispose() {
    // Keep the target alive for the call: a callback freed by the unsubscribe
    // may own the source itself.
    if (auto target = _target.lock()) target->Unsubscribe(_id);
    _target.reset();
    _owner.reset();
    _id = 0;
}

bool Subscription::IsActive() const {
    auto target = _target.lock();
    return target && target->IsSubscribed(_id);
}

Subscription Subscription::Alias() const {
    Subscription s;
    s._target = _target;
    s._owner = _owner;
    s._id = _id;
    return s;
}

void Subscription::AddTo(CompositeDisposable& bag) {
    bag.Add(std::move(*this));
}

} // namespace Rx
