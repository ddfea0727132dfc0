#pragma once
#include <cstdint>

namespace Engine {

// The keys the game and the interface react to.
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
    Count
};

} // namespace Engine
