#pragma once
// The top-level states of the game, and the record sent on each change.
#include <cstdint>

namespace Core {

enum class GameState : std::int32_t {
    MainMenu = 0,
    GamePrepare = 1,
    GamePlay = 2,
    GameOver = 3,
    RateUs = 4,
    Revive = 5,
};

// Sent on every change of the top-level state.
struct StateChange {
    GameState newGameState = GameState::MainMenu;
    GameState lastGameState = GameState::MainMenu;
};

const char* ToString(GameState state);

} // namespace Core
