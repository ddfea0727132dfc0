#pragma once
// The booster pick-ups' side of the game scene: the pick-up look and the
// spawner's numbers from assets/boosters/pickups.json, the pick-up template and
// its warm pool, the spawner object, and the debug options that put a pick-up
// of any booster next to the user's harvester or activate one on it.
#include "boosters/BoosterPickup.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Boosters {
class BoosterBaseData;
class BoosterContent;
class BoosterSpawner;
} // namespace Boosters
namespace Engine {
class FontAtlas;
class Scene;
class Transform;
} // namespace Engine
namespace Harvesters {
class HarvesterMachine;
}

namespace App {

class BoosterPickupScene {
public:
    // The pick-up template of the scene.
    static constexpr const char* PickupTemplate = "BoosterPickup";
    // Idle pick-ups built at start-up: more than a match keeps on the field at once.
    static constexpr std::size_t PooledPickups = 12;
    // Where the debug option puts a pick-up: this far to the right of the user's harvester and ahead of it.
    static constexpr float DebugSideOffset = 5.0f;
    static constexpr float DebugAheadOffset = 8.0f;

    // Reads the design; a broken file (or a booster sprite without an icon) throws Progress::ContentError.
    BoosterPickupScene(const std::filesystem::path& assetsDir, Boosters::BoosterContent& content);
    ~BoosterPickupScene();
    BoosterPickupScene(const BoosterPickupScene&) = delete;
    BoosterPickupScene& operator=(const BoosterPickupScene&) = delete;

    // Registers the template, warms its pool and builds the spawner. camera: the
    // camera whose look the pick-ups face; user: the user's harvester (debug options).
    void Build(Engine::Scene& scene, Engine::Transform* camera, Harvesters::HarvesterMachine* user);
    // Icons are drawn from the icon selection of atlas (windowed runs). Throws
    // Progress::ContentError when the font lacks a glyph the design names.
    void SetIconAtlas(Engine::FontAtlas* atlas, int selection);
    // Adds "Spawn <id>", "Spawn advert <id>" and "Activate <id>" for every booster through addButton.
    void AddDebugOptions(const std::function<void(std::string, std::function<void()>)>& addButton);

    // A pick-up of booster beside the user's harvester (nothing when there is no user or spawner).
    void SpawnNextToUser(const Boosters::BoosterBaseData& booster, bool adsBased);
    // The booster on the user's harvester from the next frame on, as if collected.
    void ActivateOnUser(const Boosters::BoosterBaseData& booster);

    Boosters::BoosterSpawner* Spawner() const { return _spawner; }
    const Boosters::BoosterPickupLook& Look() const { return _look; }

private:
    Boosters::BoosterContent& _content;
    Boosters::BoosterPickupLook _look;
    Boosters::BoosterSpawner* _spawner = nullptr;
    Harvesters::HarvesterMachine* _user = nullptr;
};

} // namespace App
