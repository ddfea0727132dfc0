#pragma once
// A synchronous subject: OnNext delivers to every current subscriber, in
// subscription order, before it returns.
//
// Delivery rules: a subscription made during a delivery receives values from
// the next OnNext on (including an OnNext nested in the current delivery); a
// subscriber disposed during a delivery is not called afterwards; an exception
// thrown by a subscriber propagates out of OnNext and skips the subscribers
// after it. OnNext allocates nothing: subscribers live in a list sorted by
// subscription id; disposals during a delivery leave tombstones that are
// compacted when the outermost delivery returns.
#include "engine/rx/Observable.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace Rx {

template <class T> class Subject final : public IObservable<T> {
public:
    using Callback = typename IObservable<T>::Callback;

    Subject() : _state(std::make_shared<State>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    Subject(Subject&&) noexcept = default;
    Subject& operator=(Subject&&) noexcept = default;

    // Delivers value to every current subscriber.
    void OnNext(const T& value) const;
    // OnNext for Unit subjects.
    void OnNext() const requires std::is_same_v<T, Unit> { OnNext(Unit{}); }

    // Subscribers currently registered (not counting ones disposed mid-delivery).
    std::size_t SubscriberCount() const { return _state ? _state->nodes.size() - _state->tombstones : 0; }
    bool HasObservers() const { return SubscriberCount() > 0; }

    // A view that stays safe after the subject is gone (it then delivers nothing).
    Observable<T> AsObservable() const override;

protected:
    Subscription SubscribeCore(Callback onNext) const override { return Add(_state, std::move(onNext)); }

private:
    struct Node {
        Callback fn;
        std::uint64_t id;
        bool alive;
    };

    struct State final : Detail::IDisposeTarget {
        // Sorted by id, which is the subscription order. Nodes are boxed so a
        // callback being run stays put while the list grows under it.
        std::vector<std::unique_ptr<Node>> nodes;
        std::uint64_t nextId = 1;
        int depth = 0;
        std::size_t tombstones = 0;

        // Index of the live subscriber id, or nodes.size().
        std::size_t Find(std::uint64_t id) const {
            auto it =
                std::lower_bound(nodes.begin(), nodes.end(), id,
                                 [](const std::unique_ptr<Node>& n, std::uint64_t x) { return n->id < x; });
            if (it == nodes.end() || (*it)->id != id || !(*it)->alive) return nodes.size();
            return static_cast<std::size_t>(it - nodes.begin());
        }
        void Unsubscribe(std::uint64_t id) override {
            const std::size_t i = Find(id);
            if (i == nodes.size()) return;
            if (depth > 0) {
                nodes[i]->alive = false;
                ++tombstones;
            } else {
                // Free the callback after the list is consistent again: its
                // captures may dispose other subscriptions of this subject.
                std::unique_ptr<Node> dead = std::move(nodes[i]);
                nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        bool IsSubscribed(std::uint64_t id) const override { return Find(id) != nodes.size(); }
        void Compact() {
            std::vector<std::unique_ptr<Node>> dead;
            auto keep = std::stable_partition(nodes.begin(), nodes.end(),
                                              [](const std::unique_ptr<Node>& n) { return n->alive; });
            dead.assign(std::make_move_iterator(keep), std::make_move_iterator(nodes.end()));
            nodes.erase(keep, nodes.end());
            tombstones = 0;
        }
    };

    static Subscription Add(const std::shared_ptr<State>& state, Callback fn) {
        if (!state || !fn) return {};
        const std::uint64_t id = state->nextId++;
        state->nodes.push_back(std::make_unique<Node>(Node{std::move(fn), id, true}));
        return Subscription(std::weak_ptr<Detail::IDisposeTarget>(state), id);
    }

    std::shared_ptr<State> _state;
};

template <class T> void Subject<T>::OnNext(const T& value) const {
    if (!_state) return;
    // A subscriber may destroy the subject; its list lives until we return.
    std::shared_ptr<State> keep = _state;
    State& s = *keep;
    const std::size_t count = s.nodes.size();
    struct Depth {
        State& s;
        explicit Depth(State& st) : s(st) { ++s.depth; }
        ~Depth() {
            if (--s.depth == 0 && s.tombstones > 0) s.Compact();
        }
    } depth(s);
    for (std::size_t i = 0; i < count; ++i) {
        Node* node = s.nodes[i].get();
        if (node->alive) node->fn(value);
    }
}

template <class T> Observable<T> Subject<T>::AsObservable() const {
    std::weak_ptr<State> weak = _state;
    return Observable<T>([weak](Callback cb) { return Add(weak.lock(), std::move(cb)); });
}

} // namespace Rx
