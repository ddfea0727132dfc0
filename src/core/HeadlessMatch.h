#pragma once
// One match without a window: once the main menu is up, the level is chosen
// and the game started the way the play button does it, then frames run until
// the game time reaches the duration, the match reaches GameOver, or a quit is
// requested.
#include "engine/app/DelayedCalls.h"

#include <cstdint>
#include <string>

namespace Engine {
class AppLoop;
}
namespace Progress {
class LevelsSettings;
}

namespace Core {

class GameManager;
class IngameManager;

class HeadlessMatch {
public:
    enum class Outcome { DurationReached, GameOver, QuitRequested, FrameLimitReached };

    // Seconds the play button waits between choosing the level and starting.
    static constexpr double PlayButtonDelay = 0.5;

    HeadlessMatch(Engine::AppLoop& loop, GameManager& manager, IngameManager& ingame);
    ~HeadlessMatch();
    HeadlessMatch(const HeadlessMatch&) = delete;
    HeadlessMatch& operator=(const HeadlessMatch&) = delete;

    // Whether levelId names a level of levels (a headless run refuses others).
    static bool IsKnownLevel(Progress::LevelsSettings& levels, const std::string& levelId);

    // Plays levelId. durationSeconds <= 0: no time limit; maxFrames 0: no frame limit.
    Outcome Run(const std::string& levelId, double durationSeconds, std::uint64_t maxFrames = 0);
    // Whether the game was started (StartGame called).
    bool Started() const { return _started; }

private:
    void PressPlay(const std::string& levelId);

    Engine::AppLoop& _loop;
    GameManager& _manager;
    IngameManager& _ingame;
    Engine::DelayedCallId _startCall = 0;
    bool _pressed = false;
    bool _started = false;
};

const char* ToString(HeadlessMatch::Outcome outcome);

} // namespace Core
