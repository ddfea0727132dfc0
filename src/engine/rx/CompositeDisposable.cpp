#include "engine/rx/CompositeDisposable.h"

#include <algorithm>

namespace Rx {

CompositeDisposable::CompositeDisposable(CompositeDisposable&& other) noexcept
    : _items(std::move(other._items)), _disposed(other._disposed) {
    other._items.clear();
}

CompositeDisposable& CompositeDisposable::operator=(CompositeDisposable&& other) noexcept {
    if (this != &other) {
        Dispose();
        _items = std::move(other._items);
        _disposed = other._disposed;
        other._items.clear();
    }
    return *this;
}

void CompositeDisposable::Add(Subscription s) {
    if (_disposed) {
        s.Dispose();
        return;
    }
    // A long-lived bag collecting one-shot subscriptions (First(), timers)
    // would grow forever: drop the handles that ended before growing.
    if (_items.size() == _items.capacity() && !_items.empty()) {
        _items.erase(
            std::remove_if(_items.begin(), _items.end(), [](const Subscription& x) { return !x.IsActive(); }),
            _items.end());
    }
    _items.push_back(std::move(s));
}

void CompositeDisposable::Clear() {
    // Swap out first: disposing may run code that adds to this bag again.
    std::vector<Subscription> items;
    items.swap(_items);
    for (auto& s : items)
        s.Dispose();
    if (_items.empty()) {
        items.clear();
        _items.swap(items); // keep the capacity
    }
}

void CompositeDisposable::Dispose() {
    _disposed = true;
    Clear();
}

} // namespace Rx
