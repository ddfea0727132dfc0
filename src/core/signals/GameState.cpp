/*
 * Turns a game state into its enumerator's name, returned as a string literal that callers must
 * not free.
 */
#include "core/signals/GameState.h"

namespace Core {

const char* ToString(GameState state) {
    switch (state) {
    case GameState::MainMenu:
        return "MainMenu";
    case GameState::GamePrepare:
        return "GamePrepare";
    case GameState::GamePlay:
        return "GamePlay";
    case GameState::GameOver:
        return "GameOver";
    case GameState::RateUs:
        return "RateUs";
    case GameState::Revive:
        return "Revive";
    }
    // Reached by values outside the enumerators, such as 6 cast to GameState.
    return "Unknown";
}

} // namespace Core
