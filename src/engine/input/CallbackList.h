#pragma once
// A list of callbacks with removal by handle, called in the order they were
// added. Callbacks added or removed while the list is being called take effect
// from the next call.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

template <typename... Args>
class CallbackList {
public:
    using Handle = std::uint64_t;

    // Adds fn; the handle (never 0) removes it again.
    Handle Add(std::function<void(Args...)> fn) {
        const Handle h = ++_last;
        _entries.push_back({h, std::move(fn), true});
        return h;
    }
    void Remove(Handle h) {
        for (auto& e : _entries)
            if (e.Id == h) e.Live = false;
        if (_depth == 0) Compact();
    }
    void Invoke(Args... args) {
        ++_depth;
        const std::size_t n = _entries.size();
        for (std::size_t i = 0; i < n; ++i)
            if (_entries[i].Live) _entries[i].Fn(args...);
        --_depth;
        if (_depth == 0) Compact();
    }
    bool Empty() const { return _entries.empty(); }

private:
    struct Entry {
        Handle Id;
        std::function<void(Args...)> Fn;
        bool Live;
    };
    void Compact() {
        std::erase_if(_entries, [](const Entry& e) { return !e.Live; });
    }
    std::vector<Entry> _entries;
    Handle _last = 0;
    int _depth = 0;
};

} // namespace Engine
