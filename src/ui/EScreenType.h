#pragma once
// The full screens the screen manager switches between. There is no value 1.
#include <cstdint>

namespace UI {

enum class EScreenType : std::int32_t {
    MainMenuScreen = 0,
    GamePlayHUD = 2,
    WaitingScreen = 3,
    LoadingScreen = 4,
    ReviveScreen = 5,
};

// The type's name as tools and tests see it ("GamePlayHUD").
const char* ToString(EScreenType type);

} // namespace UI
