#pragma once
// Puts the game-flow managers into a scene the way the game scene holds them:
// one object carrying GameManager, IngameManager, Matchmaker and PauseSystem with their
// designer fields set before they wake, a parent object for level worlds, and
// the menu cleanup pointed at the scene's object pool.
#include "core/Matchmaker.h"
#include "engine/scene/ObjectId.h"

namespace Engine {
class Scene;
}
namespace Progress {
class LevelsSettings;
}

namespace Core {

class GameManager;
class IngameManager;
class PauseSystem;

struct GameFlowSettings {
    // The level list; must outlive the scene.
    Progress::LevelsSettings* Levels = nullptr;
    // Leave the engine's log output as it is (the command line switched it on).
    bool KeepLogOutput = false;
    // How the leaderboard reads the roster's records.
    PlayerScoreReader Players;
    // Light objects of the match and of the menus (null: none).
    Engine::ObjectId IngameLight;
    Engine::ObjectId UILight;
};

class GameFlow {
public:
    static constexpr const char* ObjectName = "GameFlow";
    static constexpr const char* PlayFieldRootName = "PlayFieldRoot";

    // Builds the managers in scene. The default entity world, when there is
    // one, must already exist (the cleanup system is wired to the scene's pool).
    static GameFlow Create(Engine::Scene& scene, const GameFlowSettings& settings);

    GameManager* Manager = nullptr;
    IngameManager* Ingame = nullptr;
    Core::Matchmaker* Leaderboard = nullptr;
    PauseSystem* Pause = nullptr;
};

} // namespace Core
