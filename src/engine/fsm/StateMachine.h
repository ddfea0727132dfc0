#pragma once
// A state machine over an enum that calls per-state methods: the state's
// enter method when it is entered, its update method once per frame while it
// is current, its exit method when it is left. A change runs, in this order:
// the old state's exit, the new state's enter, then the Changed listeners
// with (from, to). Changing to the current state leaves and re-enters it.
// A change asked for while a change is running waits until that one has been
// reported, then runs (in the order asked).
#include "engine/app/AppLoop.h"
#include "engine/app/CallbackList.h"

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace Engine {

// One reported change; From is empty for the first state entered.
template <class TState> struct StateTransition {
    std::optional<TState> From;
    TState To;
};

template <class TState> class StateMachine {
    static_assert(std::is_enum_v<TState>, "StateMachine runs over an enum of states");

public:
    using Callback = std::function<void()>;
    using Transition = StateTransition<TState>;

    StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;
    ~StateMachine() { Detach(); }

    // Sets the methods of one state; any of them may be empty.
    void Configure(TState state, Callback enter, Callback update = {}, Callback exit = {}) {
        _states[state] = Methods{std::move(enter), std::move(update), std::move(exit)};
    }
    // Configure with member functions of owner (nullptr for a missing one),
    // e.g. Bind(this, GameState::GamePlay, &GameManager::GamePlay_Enter,
    //           &GameManager::GamePlay_Update, &GameManager::GamePlay_Exit).
    template <class Owner>
    void Bind(Owner* owner, TState state, void (Owner::*enter)(), void (Owner::*update)() = nullptr,
              void (Owner::*exit)() = nullptr) {
        auto wrap = [owner](void (Owner::*m)()) -> Callback {
            return m ? Callback([owner, m] { (owner->*m)(); }) : Callback{};
        };
        Configure(state, wrap(enter), wrap(update), wrap(exit));
    }

    // Leaves the current state (if any) and enters next.
    void ChangeState(TState next) {
        _queued.push_back(next);
        if (_changing) return;
        _changing = true;
        struct Done {
            StateMachine& m;
            ~Done() {
                m._changing = false;
                m._queued.clear();
            }
        } done{*this};
        // By index: listeners may ask for further changes while we go.
        for (std::size_t i = 0; i < _queued.size(); ++i)
            RunChange(_queued[i]);
    }

    // Calls the current state's update method (the per-frame callback).
    void Update() {
        if (!_current) return;
        const auto it = _states.find(*_current);
        if (it != _states.end() && it->second.update) it->second.update();
    }
    // Calls Update from the loop's FramePhase::Update at the given priority
    // until Detach() or destruction.
    void AttachTo(AppLoop& loop, int priority = 0) {
        Detach();
        _loop = &loop;
        _handler = loop.AddHandler(
            FramePhase::Update, [this] { Update(); }, priority);
    }
    void Detach() {
        if (_loop) _loop->RemoveHandler(_handler);
        _loop = nullptr;
        _handler = 0;
    }

    // The current state; empty before the first change.
    std::optional<TState> State() const { return _current; }
    // The state before the last change; empty until a second state was entered.
    std::optional<TState> LastState() const { return _last; }
    bool IsInTransition() const { return _changing; }
    // Listeners of every change, called after the new state's enter method.
    CallbackList<const Transition&>& Changed() { return _changed; }

private:
    struct Methods {
        Callback enter, update, exit;
    };

    void RunChange(TState next) {
        if (_current) {
            const auto it = _states.find(*_current);
            if (it != _states.end() && it->second.exit) it->second.exit();
        }
        const Transition t{_current, next};
        _last = _current;
        _current = next;
        const auto it = _states.find(next);
        if (it != _states.end() && it->second.enter) it->second.enter();
        _changed.Invoke(t);
    }

    std::map<TState, Methods> _states;
    std::optional<TState> _current, _last;
    std::vector<TState> _queued;
    bool _changing = false;
    CallbackList<const Transition&> _changed;
    AppLoop* _loop = nullptr;
    PhaseHandlerId _handler = 0;
};

} // namespace Engine
