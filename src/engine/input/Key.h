#pragma once
#include <cstdint>

namespace Engine {

// The keys the game and the interface react to. A gamepad's buttons arrive
// as keys too: A as Enter, B and Back as Back, the d-pad as the arrows.
enum class Key : std::uint8_t {
    F1, // debug options panel
    Escape,
    Back, // the phone's back button
    Backspace,
    Delete,
    Enter,
    Left,
    Right,
    Home,
    End,
    Up,
    Down,
    Space,
    W, // W, A, S and D steer as the arrow keys do
    A,
    S,
    D,
    Count
};

} // namespace Engine
