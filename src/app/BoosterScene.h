#pragma once
// The boosters' side of the game scene: the booster templates and their pools,
// the catalogue handed to booster tracking, and the BoosterReactions every
// harvester (the user's and each rival's) carries. Harvester templates know
// nothing of boosters; the harvesters are equipped here, where they are made.
#include <filesystem>
#include <string>

namespace Boosters {
class BoosterContent;
}
namespace Engine {
class ModelLibrary;
class Scene;
class SceneObject;
class TemplateRegistry;
} // namespace Engine

namespace App {

class BoosterScene {
public:
    // The rival harvester template with its BoosterReactions.
    static constexpr const char* EquippedRival = "BoosterRivalHarvester";
    // Idle instances of each booster template made at start-up: enough for one of each on every
    // harvester of the largest field, so a match takes them without building any.
    static constexpr std::size_t PooledPerTemplate = 2;

    // Registers the booster templates (assets/boosters/templates.json), builds their pools (a
    // broken template fails here, at start-up, with Engine::TemplateError) and hands the catalogue
    // to booster tracking. maxHarvesters sizes the pools of what a freeze puts on every harvester.
    static void Build(Engine::Scene& scene, const Engine::ModelLibrary& models,
                      const std::filesystem::path& assetsDir, Boosters::BoosterContent& content,
                      std::size_t maxHarvesters);
    // The template EquippedRival: baseRival with its BoosterReactions.
    static void RegisterEquippedRival(Engine::TemplateRegistry& templates, const std::string& baseRival);
};

} // namespace App
