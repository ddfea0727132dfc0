#pragma once
// Why a match ended: the payload of the game-over channel.
#include <cstdint>

namespace Core {

enum class GameOverReason : std::int32_t { Undefined = 0, Collision = 1, Timeout = 2 };

// 4 bytes
struct GameOverData {
    GameOverReason Reason = GameOverReason::Undefined;
};

} // namespace Core
