#include "engine/app/DelayedCalls.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

namespace {
// Game time is a sum of float frame deltas: allow for their rounding so a
// 0.5 s delay at 1/60 s frames fires on frame 30, not 31.
constexpr double kDueTolerance = 1e-6;

DelayedCallId MakeId(std::uint32_t index, std::uint32_t generation) {
    return (static_cast<std::uint64_t>(generation) << 32) | (index + 1u);
}
} // namespace

DelayedCallId DelayedCalls::After(double seconds, Fn fn) {
    return Schedule(_now + std::max(0.0, seconds), 0.0, std::move(fn));
}

DelayedCallId DelayedCalls::Every(double period, Fn fn, double firstDelay) {
    if (!(period > 0.0)) throw std::invalid_argument("DelayedCalls::Every: period must be above 0 seconds");
    return Schedule(_now + (firstDelay < 0.0 ? period : firstDelay), period, std::move(fn));
}

DelayedCallId DelayedCalls::Schedule(double due, double period, Fn fn) {
    if (!fn) throw std::invalid_argument("DelayedCalls: empty callback");
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_nodes.size());
        _nodes.push_back(std::make_unique<Node>());
    }
    Node& n = *_nodes[index];
    n.fn = std::move(fn);
    n.due = due;
    n.period = period;
    n.seq = _nextSeq++;
    n.pending = true;
    _active.push_back(index);
    ++_pending;
    return MakeId(index, n.generation);
}

DelayedCalls::Node* DelayedCalls::Lookup(DelayedCallId id) const {
    const std::uint64_t low = id & 0xffffffffu;
    if (low == 0 || low > _nodes.size()) return nullptr;
    Node* n = _nodes[low - 1].get();
    return (n->generation == static_cast<std::uint32_t>(id >> 32) && n->pending) ? n : nullptr;
}

bool DelayedCalls::IsPending(DelayedCallId id) const {
    return Lookup(id) != nullptr;
}

bool DelayedCalls::Cancel(DelayedCallId id) {
    Node* n = Lookup(id);
    if (!n) return false;
    n->pending = false;
    --_pending;
    if (!_running) {
        const auto index = static_cast<std::uint32_t>((id & 0xffffffffu) - 1);
        _active.erase(std::find(_active.begin(), _active.end(), index));
        Release(index);
    }
    return true;
}

void DelayedCalls::Release(std::uint32_t index) {
    Node& n = *_nodes[index];
    ++n.generation;
    // Move out first: the callback's captures may schedule or cancel calls.
    Fn dead = std::move(n.fn);
    n.fn = nullptr;
    _free.push_back(index);
}

void DelayedCalls::Run(double gameTime) {
    if (_running) throw std::logic_error("DelayedCalls::Run called from inside a delayed call");
    _now = gameTime;
    const std::uint64_t limitSeq = _nextSeq;
    struct Running {
        DelayedCalls& c;
        explicit Running(DelayedCalls& calls) : c(calls) { c._running = true; }
        ~Running() {
            // Drop what finished or was cancelled during the run, keeping
            // order. Still marked running: a released callback's captures may
            // schedule (appended, kept) or cancel (only marked) calls.
            std::size_t out = 0;
            for (std::size_t i = 0; i < c._active.size(); ++i) {
                const std::uint32_t index = c._active[i];
                if (c._nodes[index]->pending)
                    c._active[out++] = index;
                else
                    c.Release(index);
            }
            c._active.resize(out);
            c._running = false;
        }
    } running(*this);

    for (;;) {
        // The earliest due call scheduled before this run; few calls are
        // pending at a time, so a scan beats keeping a heap ordered.
        Node* next = nullptr;
        for (std::uint32_t index : _active) {
            Node* n = _nodes[index].get();
            if (!n->pending || n->seq >= limitSeq || n->due > gameTime + kDueTolerance) continue;
            if (!next || n->due < next->due || (n->due == next->due && n->seq < next->seq)) next = n;
        }
        if (!next) break;
        if (next->period > 0.0) {
            next->due += next->period;
        } else {
            next->pending = false;
            --_pending;
        }
        next->fn();
    }
}

void DelayedCalls::Clear() {
    for (std::uint32_t index : _active)
        _nodes[index]->pending = false;
    _pending = 0;
    if (_running) return; // released when the run ends
    // Released callbacks may schedule new calls: those land in a fresh list.
    std::vector<std::uint32_t> old;
    old.swap(_active);
    _running = true;
    for (std::uint32_t index : old)
        Release(index);
    _running = false;
}

} // namespace Engine
