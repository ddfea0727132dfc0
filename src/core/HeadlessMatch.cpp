/*
 * Runs the application loop frame by frame until a stop condition holds, testing the conditions
 * before every frame. When the main menu is first seen, the level is chosen and the start is
 * queued as a delayed call on the same loop, so it can only fire while Run keeps running frames.
 */
#include "core/HeadlessMatch.h"

#include "core/GameManager.h"
#include "core/IngameManager.h"
#include "engine/app/AppLoop.h"
#include "progress/LevelsSettings.h"

namespace Core {

HeadlessMatch::HeadlessMatch(Engine::AppLoop& loop, GameManager& manager, IngameManager& ingame)
    : _loop(loop), _manager(manager), _ingame(ingame) {}

HeadlessMatch::~HeadlessMatch() {
    // The pending call captures this, so it must not outlive the object; 0 means none is pending.
    if (_startCall != 0) _loop.Delayed().Cancel(_startCall);
}

bool HeadlessMatch::IsKnownLevel(Progress::LevelsSettings& levels, const std::string& levelId) {
    return !levelId.empty() && levels.GetLevelData(levelId) != nullptr;
}

void HeadlessMatch::PressPlay(const std::string& levelId) {
    _pressed = true;
    // Must be set before StartGame, because IngameManager builds the level from this id on
    // GamePrepare.
    _ingame.CurrentLevelId = levelId;
    _startCall = _loop.Delayed().After(PlayButtonDelay, [this] {
        _startCall = 0;
        _started = true;
        _manager.StartGame();
    });
}

HeadlessMatch::Outcome HeadlessMatch::Run(const std::string& levelId, double durationSeconds,
                                          std::uint64_t maxFrames) {
    const std::uint64_t firstFrame = _loop.Time().FrameCount;
    for (;;) {
        if (_loop.QuitRequested()) return Outcome::QuitRequested;
        // Without _started, a GameOver left from before this match would end the run at once.
        if (_started && _manager.CurrentState() == GameState::GameOver) return Outcome::GameOver;
        // A small tolerance: game time is a sum of float frame times.
        if (durationSeconds > 0.0 && _loop.Time().GameTime + 1e-9 >= durationSeconds)
            return Outcome::DurationReached;
        // Counted from the start of Run: entered at frame 100 with maxFrames 50, it stops at 150.
        if (maxFrames != 0 && _loop.Time().FrameCount - firstFrame >= maxFrames)
            return Outcome::FrameLimitReached;
        // _pressed keeps the frames of the start delay, still in the menu, from pressing again.
        if (!_pressed && _manager.CurrentState() == GameState::MainMenu) PressPlay(levelId);
        _loop.RunFrame();
    }
}

const char* ToString(HeadlessMatch::Outcome outcome) {
    switch (outcome) {
    case HeadlessMatch::Outcome::DurationReached:
        return "duration reached";
    case HeadlessMatch::Outcome::GameOver:
        return "game over";
    case HeadlessMatch::Outcome::QuitRequested:
        return "quit requested";
    case HeadlessMatch::Outcome::FrameLimitReached:
        return "frame limit reached";
    }
    return "unknown";
}

} // namespace Core
