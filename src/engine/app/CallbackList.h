#pragma once
// A small ordered list of listeners for the engine's rare notifications
// (focus, pause, quality changes). The reactive layer builds streams on it;
// app code cannot use those streams because it sits below them.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// Handle of one listener; 0 is never a valid handle.
using ListenerId = std::uint64_t;

template <class... Args> class CallbackList {
public:
    using Fn = std::function<void(Args...)>;

    // Adds fn after the existing listeners; one added during Invoke hears the next one.
    ListenerId Add(Fn fn) {
        _entries.push_back(std::make_shared<Entry>(Entry{std::move(fn), _nextId, true}));
        return _nextId++;
    }
    // Removes a listener; one removed during Invoke is not called afterwards.
    void Remove(ListenerId id) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if ((*it)->id != id) continue;
            (*it)->alive = false;
            _entries.erase(it);
            return;
        }
    }
    // Calls every listener in order. Copies the list: these events are rare,
    // and the copy keeps a listener alive while it removes itself.
    void Invoke(Args... args) const {
        const auto snapshot = _entries;
        for (const auto& e : snapshot)
            if (e->alive) e->fn(args...);
    }
    std::size_t Count() const { return _entries.size(); }
    void Clear() {
        for (auto& e : _entries)
            e->alive = false;
        _entries.clear();
    }

private:
    struct Entry {
        Fn fn;
        ListenerId id;
        bool alive;
    };
    std::vector<std::shared_ptr<Entry>> _entries;
    ListenerId _nextId = 1;
};

} // namespace Engine
