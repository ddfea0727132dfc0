#pragma once
// Calls scheduled on game time: once after a delay, or repeatedly. The app
// loop runs the due ones at the start of FramePhase::Timers, so they follow
// the engine's clock (and its time scale), not the game's pause multiplier.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// Handle of one delayed call (slot and generation); 0 is never valid, and a
// handle of a finished call never matches a later one.
using DelayedCallId = std::uint64_t;

class DelayedCalls {
public:
    using Fn = std::function<void()>;

    // Calls fn once, at the first frame whose game time is at least now + seconds.
    DelayedCallId After(double seconds, Fn fn);
    // Calls fn every period seconds of game time, the first time after
    // firstDelay (negative: one period). A frame longer than the period runs
    // the missed calls in that frame, so the count follows game time.
    DelayedCallId Every(double period, Fn fn, double firstDelay = -1.0);
    // Stops a pending call; true when it was pending. Safe from inside any call.
    bool Cancel(DelayedCallId id);
    bool IsPending(DelayedCallId id) const;
    std::size_t PendingCount() const { return _pending; }

    // The game time new delays count from; the loop sets it every frame.
    void SetNow(double gameTime) { _now = gameTime; }
    double Now() const { return _now; }
    // Runs the calls due at gameTime, in order of due time, then of
    // scheduling. Calls scheduled while running wait for the next Run.
    void Run(double gameTime);
    // Drops every pending call without running it.
    void Clear();

private:
    struct Node {
        Fn fn;
        double due = 0.0;
        double period = 0.0; // 0: once
        std::uint64_t seq = 0;
        std::uint32_t generation = 1;
        bool pending = false;
    };
    Node* Lookup(DelayedCallId id) const;
    DelayedCallId Schedule(double due, double period, Fn fn);
    void Release(std::uint32_t index);

    // Boxed so a running call stays put while others are scheduled.
    std::vector<std::unique_ptr<Node>> _nodes;
    std::vector<std::uint32_t> _active; // indices of pending nodes, in scheduling order
    std::vector<std::uint32_t> _free;
    std::uint64_t _nextSeq = 0;
    std::size_t _pending = 0;
    double _now = 0.0;
    bool _running = false;
};

} // namespace Engine
