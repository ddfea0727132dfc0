#pragma once
// Game-wide signals: fire-and-subscribe channels on top of a reactive subject.
// Signal<> carries nothing (listeners see Rx::Unit), Signal<T> one value, and
// Signal<T1, T2> a NonAllocTuple of both. Delivery is synchronous, on the
// firing thread, in subscription order.
#include "core/signals/NonAllocTuple.h"
#include "engine/rx/Subject.h"

namespace SignalsFramework {

namespace Detail {
template <typename... Ts> struct PayloadOf;
template <> struct PayloadOf<> { using Type = Rx::Unit; };
template <typename T> struct PayloadOf<T> { using Type = T; };
template <typename T1, typename T2> struct PayloadOf<T1, T2> { using Type = NonAllocTuple<T1, T2>; };
} // namespace Detail

template <typename... Ts>
class Signal final : public Rx::IObservable<typename Detail::PayloadOf<Ts...>::Type> {
    static_assert(sizeof...(Ts) <= 2, "a signal carries at most two values");

public:
    using Payload = typename Detail::PayloadOf<Ts...>::Type;
    using Callback = typename Rx::IObservable<Payload>::Callback;

    // Delivers nothing but the fact (Signal<>).
    void Fire() const requires(sizeof...(Ts) == 0) { _signalStream.OnNext(Rx::Unit{}); }
    // Delivers one value (Signal<T>).
    template <typename U>
    requires(sizeof...(Ts) == 1) void Fire(const U& data) const { _signalStream.OnNext(data); }
    // Delivers both values packed as X1 and X2 (Signal<T1, T2>).
    template <typename U1, typename U2>
    requires(sizeof...(Ts) == 2) void Fire(const U1& data, const U2& data2) const {
        _signalStream.OnNext(Payload{data, data2});
    }

    Rx::Observable<Payload> AsObservable() const override { return _signalStream.AsObservable(); }
    std::size_t SubscriberCount() const { return _signalStream.SubscriberCount(); }

protected:
    Rx::Subscription SubscribeCore(Callback onNext) const override {
        return _signalStream.Subscribe(std::move(onNext));
    }

private:
    Rx::Subject<Payload> _signalStream;
};

} // namespace SignalsFramework
