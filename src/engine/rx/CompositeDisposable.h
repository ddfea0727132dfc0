#pragma once
// A lifetime bag: holds subscriptions and disposes them all together, at
// Dispose() or when the bag is destroyed.
#include "engine/rx/Subscription.h"

#include <cstddef>
#include <vector>

namespace Rx {

class CompositeDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    CompositeDisposable(CompositeDisposable&& other) noexcept;
    CompositeDisposable& operator=(CompositeDisposable&& other) noexcept;
    ~CompositeDisposable() { Dispose(); }

    // Keeps s until the bag ends; a bag already disposed disposes s at once.
    void Add(Subscription s);
    // Disposes every held subscription; the bag stays usable.
    void Clear();
    // Disposes every held subscription; later additions are disposed at once.
    void Dispose();
    bool IsDisposed() const { return _disposed; }
    // Handles held, including ones whose subscription already ended by itself.
    std::size_t Count() const { return _items.size(); }

private:
    std::vector<Subscription> _items;
    bool _disposed = false;
};

} // namespace Rx
