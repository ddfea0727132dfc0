#pragma once
// The boosters' side of the game scene: the booster templates and their pools,
// the catalogue handed to booster tracking, and the BoosterReactions every
// harvester (the user's and each rival's) carries. Harvester templates know
// nothing of boosters; the harvesters are equipped here, where they are made.
#include <filesystem>
#include <string>
#include <vector>

namespace Boosters {
class BoosterContent;
}
namespace Progress {
class LevelData;
}
namespace Rx {
class CompositeDisposable;
}
namespace Engine {
struct AudioEvent;
class ModelLibrary;
class Scene;
class SceneObject;
class TemplateRegistry;
} // namespace Engine

namespace Progress {
class EffectsContent;
}

namespace App {

class BoosterScene {
public:
    // The rival harvester template with its BoosterReactions.
    static constexpr const char* EquippedRival = "BoosterRivalHarvester";
    // Registers the booster templates (assets/boosters/templates.json), builds their pools for
    // maxHarvesters harvesters (a broken template fails here, at start-up, with
    // Engine::TemplateError), prepares them again for each generated field (the subscription
    // lives in lifetime) and hands the catalogue to booster tracking.
    static void Build(Engine::Scene& scene, const Engine::ModelLibrary& models,
                      const std::filesystem::path& assetsDir, Boosters::BoosterContent& content,
                      std::size_t maxHarvesters, Rx::CompositeDisposable& lifetime,
                      const Progress::EffectsContent* effects = nullptr);
    // Idle instances of the booster templates, enough for every one of harvesters to carry one of
    // each kind at once, so a match takes them without building any.
    static void Prepare(Engine::Scene& scene, const std::vector<std::string>& boosterTemplates,
                        std::size_t harvesters);
    // Room in the frame's hit lists for the largest harvest the level's boosters can make at once.
    static void ReserveForSweeps(const Boosters::BoosterContent& content, const Progress::LevelData& level,
                                 std::size_t harvesters);
    // The template EquippedRival: baseRival with its BoosterReactions and its engine sound (engineLoop).
    static void RegisterEquippedRival(Engine::TemplateRegistry& templates, const std::string& baseRival,
                                      const Engine::AudioEvent* engineLoop = nullptr);
};

} // namespace App
