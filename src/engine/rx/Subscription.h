#pragma once
// Handle of one subscription. Disposing it unsubscribes; destroying it does
// NOT: a handle may be dropped on purpose for a listener that lives as long as
// the program. Tie a subscription to a lifetime with AddTo(bag).
#include <cstdint>
#include <functional>
#include <memory>

namespace Rx {

class CompositeDisposable;

namespace Detail {

// Something a subscription is registered at (a subject's listener list, a
// timer queue). Invariant for every target: an id disposed while the target
// is delivering must not be called again, and its callback must stay alive
// until that delivery has returned.
class IDisposeTarget {
public:
    virtual ~IDisposeTarget() = default;
    virtual void Unsubscribe(std::uint64_t id) = 0;
    virtual bool IsSubscribed(std::uint64_t id) const = 0;
};

} // namespace Detail

class Subscription {
public:
    // An empty handle: disposing it does nothing, IsActive() is false.
    Subscription() = default;
    Subscription(std::weak_ptr<Detail::IDisposeTarget> target, std::uint64_t id)
        : _target(std::move(target)), _id(id) {}

    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept;
    // Overwriting a handle does not dispose the subscription it held.
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription() = default;

    // A subscription that runs action once when disposed.
    static Subscription FromAction(std::function<void()> action);

    // Unsubscribes; safe to call more than once, after the source is gone,
    // and from inside the subscription's own callback.
    void Dispose();
    // True while the subscription is still registered at a live source.
    bool IsActive() const;
    // Moves this handle into bag, which disposes it with the bag.
    void AddTo(CompositeDisposable& bag);
    // A second handle on the same subscription (for code that must end it
    // from inside its own callback).
    Subscription Alias() const;

private:
    std::weak_ptr<Detail::IDisposeTarget> _target;
    // Set only for FromAction handles, which own their target.
    std::shared_ptr<Detail::IDisposeTarget> _owner;
    std::uint64_t _id = 0;
};

} // namespace Rx
