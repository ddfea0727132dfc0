#pragma once
// The players' side of the game scene and what steers and frames them: the
// harvester, truck, sheaf and rival templates, the rivals' tree, the user's
// harvester, the skins, the rival pool and spawner with the name list, the sheaf manager,
// touch input and steering with the direction arrow, and the cameras. Built
// once with the scene; everything lives as long as the application.
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/ObjectId.h"
#include "harvesters/HarvesterDesign.h"
#include "harvesters/PlayerNames.h"
#include "presentation/CameraSettings.h"

#include <filesystem>
#include <memory>

namespace Boosters {
class BoosterContent;
}
namespace Core {
class GameFlow;
}
namespace Engine {
struct AudioEvent;
class ModelLibrary;
class Scene;
} // namespace Engine
namespace Harvesters {
class AIPlayersManager;
class GamePlayControl;
class HarvesterMachine;
class HarvesterSpawner;
} // namespace Harvesters
namespace Presentation {
class CameraController;
}
namespace Progress {
class GameContent;
}
namespace AI {
class TreeLibrary;
}

namespace App {

class BoosterPickupScene;

class MatchScene {
public:
    // The template the rival pool builds its rivals from: a rival harvester with its tree.
    static constexpr const char* ThinkingRival = "ThinkingRival";
    // A rival harvester with its presentation effects.
    static constexpr const char* EffectsRival = "EffectsRival";
    // Where the harvester design lives under the assets folder.
    static constexpr const char* HarvesterDesignFile = "harvesters/harvester.json";

    // Reads the designer data (harvester design, rival names, rival tree,
    // camera settings). A broken file throws Progress::ContentError or
    // Engine::BT::TreeLoadError naming the file, the key and the value.
    // Every skin's models are checked against the model library here.
    MatchScene(const std::filesystem::path& assetsDir, Progress::GameContent& content,
               const Engine::ModelLibrary& models);
    ~MatchScene();
    MatchScene(const MatchScene&) = delete;
    MatchScene& operator=(const MatchScene&) = delete;

    // The cameras to drive; null ids: headless stand-ins are made.
    struct Cameras {
        Engine::ObjectId Game;
        Engine::ObjectId Interface;
    };
    // The booster content the scene builds its booster templates and pools from (none: no
    // booster templates; harvesters still carry their BoosterReactions). Before Build.
    void UseBoosters(Boosters::BoosterContent* boosters) { _boosters = boosters; }
    // The engine loop every harvester plays (none: silent engines). Set before Build.
    void UseEngineSound(const Engine::AudioEvent* loop) { _engineLoop = loop; }
    // Registers the templates and builds the objects in scene, then hands the
    // user's harvester and the roster's reader to the game flow.
    void Build(Engine::Scene& scene, const Core::GameFlow& flow, Cameras cameras = {});
    // The user's harvester steered by the rivals' tree through the same course requests.
    void EnableAutopilot();

    Harvesters::HarvesterMachine* User() const { return _user; }
    Harvesters::HarvesterSpawner* Spawner() const { return _spawner; }
    Presentation::CameraController* Camera() const { return _camera; }
    const AI::TreeLibrary& Trees() const { return *_trees; }
    // The pick-ups and their spawner; null without booster content.
    BoosterPickupScene* Pickups() const { return _pickups.get(); }
    const Harvesters::HarvesterDesign& Design() const { return _design; }

private:
    // Throws Progress::ContentError for a skin whose model is missing or tints another slot.
    void CheckSkinModels() const;

    Progress::GameContent& _content;
    const Engine::ModelLibrary& _models;
    std::filesystem::path _assetsDir;
    Boosters::BoosterContent* _boosters = nullptr;
    const Engine::AudioEvent* _engineLoop = nullptr;
    Harvesters::HarvesterDesign _design;
    Harvesters::PlayerNames _names;
    std::unique_ptr<AI::TreeLibrary> _trees;
    Presentation::CameraSettings _cameraSettings;
    Harvesters::HarvesterMachine* _user = nullptr;
    Harvesters::HarvesterSpawner* _spawner = nullptr;
    Presentation::CameraController* _camera = nullptr;
    std::unique_ptr<BoosterPickupScene> _pickups;
    Rx::CompositeDisposable _subscriptions;
};

} // namespace App
