#pragma once
// Observables: anything values can be subscribed to, and the few operators the
// game chains on them (Where, Select, Skip, Take, First).
//
// An operator chain refers to its root source: subscribe while that source
// lives (a Subject root is tracked weakly and yields an empty subscription
// once gone). Operators allocate when subscribed, never per value.
#include "engine/rx/Subscription.h"
#include "engine/rx/Unit.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Rx {

template <class T> class Observable;

// Interface of every source of values of type T (subjects, signals, operators).
template <class T> class IObservable {
public:
    using ValueType = T;
    using Callback = std::function<void(const T&)>;

    virtual ~IObservable() = default;

    // Calls onNext for every later value until the returned handle is disposed.
    Subscription Subscribe(Callback onNext) const { return SubscribeCore(std::move(onNext)); }
    // Same, for listeners that ignore the value (Unit streams mostly).
    template <class F>
    requires(std::invocable<F&> && !std::invocable<F&, const T&>) Subscription Subscribe(F onNext)
    const {
        return SubscribeCore([f = std::move(onNext)](const T&) mutable { f(); });
    }

    // A copyable view of this source to build chains on.
    virtual Observable<T> AsObservable() const;

    // Passes on the values for which pred is true.
    Observable<T> Where(std::function<bool(const T&)> pred) const;
    // Passes on f(value).
    template <class F> Observable<std::decay_t<std::invoke_result_t<F&, const T&>>> Select(F f) const;
    // Drops the first n values.
    Observable<T> Skip(std::size_t n) const;
    // Passes on the first n values, then ends its subscription by itself.
    Observable<T> Take(std::size_t n) const;
    // Take(1).
    Observable<T> First() const { return Take(1); }

protected:
    virtual Subscription SubscribeCore(Callback onNext) const = 0;
};

// A source defined by its subscribe function; what operators return.
template <class T> class Observable final : public IObservable<T> {
public:
    using Callback = typename IObservable<T>::Callback;
    using SubscribeFn = std::function<Subscription(Callback)>;

    // A source that never delivers.
    Observable() = default;
    explicit Observable(SubscribeFn subscribe) : _subscribe(std::move(subscribe)) {}

    Observable<T> AsObservable() const override { return *this; }

protected:
    Subscription SubscribeCore(Callback onNext) const override {
        return _subscribe ? _subscribe(std::move(onNext)) : Subscription{};
    }

private:
    SubscribeFn _subscribe;
};

template <class T> Observable<T> IObservable<T>::AsObservable() const {
    const IObservable<T>* self = this;
    return Observable<T>([self](Callback cb) { return self->SubscribeCore(std::move(cb)); });
}

template <class T> Observable<T> IObservable<T>::Where(std::function<bool(const T&)> pred) const {
    return Observable<T>([up = AsObservable(), pred = std::move(pred)](Callback cb) {
        return up.Subscribe([pred, cb = std::move(cb)](const T& v) {
            if (pred(v)) cb(v);
        });
    });
}

template <class T>
template <class F>
Observable<std::decay_t<std::invoke_result_t<F&, const T&>>> IObservable<T>::Select(F f) const {
    using U = std::decay_t<std::invoke_result_t<F&, const T&>>;
    return Observable<U>([up = AsObservable(), f = std::move(f)](typename IObservable<U>::Callback cb) {
        return up.Subscribe([f, cb = std::move(cb)](const T& v) mutable { cb(f(v)); });
    });
}

template <class T> Observable<T> IObservable<T>::Skip(std::size_t n) const {
    return Observable<T>([up = AsObservable(), n](Callback cb) {
        return up.Subscribe([left = n, cb = std::move(cb)](const T& v) mutable {
            if (left > 0) {
                --left;
                return;
            }
            cb(v);
        });
    });
}

template <class T> Observable<T> IObservable<T>::Take(std::size_t n) const {
    return Observable<T>([up = AsObservable(), n](Callback cb) -> Subscription {
        if (n == 0) return {};
        // The upstream handle is needed inside the callback to end it.
        struct State {
            std::size_t left;
            Subscription upstream;
        };
        auto state = std::make_shared<State>(State{n, {}});
        Subscription s = up.Subscribe([state, cb = std::move(cb)](const T& v) {
            if (state->left == 0) return;
            // End before delivering, so a throwing or re-entrant listener
            // still sees at most n values.
            if (--state->left == 0) state->upstream.Dispose();
            cb(v);
        });
        // Hand the caller a second handle on the same upstream subscription.
        state->upstream = s.Alias();
        return s;
    });
}

} // namespace Rx
