/*
 * Keeps the static instance on the newest record: both constructors claim it, and destroying that
 * record clears it without bringing back an earlier one.
 */
#include "progress/GameConfig.h"

namespace Progress {

GameConfig::GameConfig() {
    s_instance = this;
}

// A field added to the record must be added to this list by hand, or copies will silently hold its
// default.
GameConfig::GameConfig(const GameConfig& other)
    : RoundTime(other.RoundTime), HapticResponse(other.HapticResponse), Harvest(other.Harvest),
      Controls(other.Controls), DeathSettings(other.DeathSettings), Global(other.Global) {
    s_instance = this;
}

GameConfig::~GameConfig() {
    // A destroyed record must not stay reachable.
    if (s_instance == this) s_instance = nullptr;
}

} // namespace Progress
