#include "harvesters/MatchPools.h"

#include "core/ResourcesSystem.h"
#include "detection/Sheaf.h"
#include "detection/SheafManager.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/ShaderProperty.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/tween/TweenManager.h"
#include "field/Prop.h"
#include "harvesters/AIPlayersManager.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/HarvesterTemplates.h"
#include "harvesters/TruckTrail.h"
#include "harvesters/TruckTrailModel.h"
#include "progress/GameConfig.h"
#include "progress/LevelData.h"
#include "progress/PlantData.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Harvesters {

namespace {
// Items of the longest sequence a harvester plays (its wreck's parts and their fades).
constexpr std::size_t SequenceItems = 8;
} // namespace

MatchPools::Sizes MatchPools::For(int rivals, std::int64_t fieldValue, std::int64_t amountPerTruck) {
    Sizes s;
    s.Rivals = static_cast<std::size_t>(std::max(rivals, 0));
    const std::size_t harvesters = s.Rivals + 1;
    const std::int64_t loads =
        amountPerTruck > 0 ? (std::max<std::int64_t>(fieldValue, 0) + amountPerTruck - 1) / amountPerTruck
                           : 0;
    s.Trucks = static_cast<std::size_t>(loads) + harvesters;
    s.SheavesPerKind = s.Trucks + 2 * harvesters;
    return s;
}

MatchPools::Sizes MatchPools::Prepare(Engine::Scene& scene, const Progress::LevelData& level,
                                      HarvesterMachine& user, const AIPlayersManager* rivals) {
    const Progress::GameConfig* config = Progress::GameConfig::Instance();
    const std::int64_t amount =
        config ? config->Harvest.AmountPerTruck : Progress::GameConfig::HarvestSettings{}.AmountPerTruck;
    const Sizes sizes = For(level.BotsCount(), Core::ResourcesSystem::TotalPlantCost(), amount);
    Engine::ObjectPooler& pooler = scene.Pooler();

    std::vector<const Progress::PlantData*> kinds;
    for (const Progress::LevelPlantInfo& entry : level.LevelPlants())
        if (entry.PlantData && std::find(kinds.begin(), kinds.end(), entry.PlantData) == kinds.end())
            kinds.push_back(entry.PlantData);

    // The harvesters' trail templates: the user's, and those of the rivals built here.
    std::vector<HarvesterMachine*> machines{&user};
    if (rivals && !rivals->_prefab.empty())
        pooler.Reserve<HarvesterMachine>(rivals->_prefab, sizes.Rivals,
                                         [&](HarvesterMachine& rival) { machines.push_back(&rival); });

    // The fullest block a truck part is handed: a harvester's colour and its fade.
    Engine::MaterialPropertyBlock block = user.ColorBlock();
    block.SetColor(Engine::ShaderIds::Color, glm::vec4(1.0f));
    block.SetFloat(Engine::PropertyToId("_Alpha"), 1.0f);

    float truckLength = 0.0f;
    std::size_t propPoints = 1;
    std::vector<std::string> done;
    for (HarvesterMachine* m : machines) {
        if (!m->TruckTrailPrefab().empty() &&
            std::find(done.begin(), done.end(), m->TruckTrailPrefab()) == done.end()) {
            done.push_back(m->TruckTrailPrefab());
            pooler.Reserve<TruckTrail>(m->TruckTrailPrefab(), sizes.Trucks, [&](TruckTrail& truck) {
                truckLength = std::max(truckLength, truck.TruckLength());
            });
        }
    }
    // Truck bodies: every one a harvester may wear, since skins (a rival's is drawn again when it
    // comes back) and a truck multiplier change them in play, and any one may be on every truck.
    const auto reserveBody = [&](const std::string& model) {
        if (model.empty() || std::find(done.begin(), done.end(), model) != done.end()) return;
        done.push_back(model);
        pooler.Reserve<TruckTrailModel>(model, sizes.Trucks, [&](TruckTrailModel& body) {
            // Renderers keep the room of a block once given one.
            body.SetMatBlock(block);
            body.RestoreRenderers();
            propPoints = std::max(propPoints, body.PropPoints().size());
        });
    };
    for (HarvesterMachine* m : machines)
        reserveBody(m->CurrentTruckModelPrefab());
    const Engine::TemplateRegistry& templates = scene.Templates();
    for (const std::string& name : templates.Names())
        if (templates.KindOf(name) == HarvesterTemplates::TruckModelKind) reserveBody(name);
    for (const Progress::PlantData* kind : kinds) {
        if (!kind->CartProp().empty())
            pooler.Reserve<Field::Prop>(kind->CartProp(), sizes.Trucks * propPoints, [&](Field::Prop& prop) {
                prop.SetMatPropBlock(block);
                prop.RestoreRenderers();
            });
        if (!kind->SheafPrefab().empty())
            pooler.Reserve<HarvestResources::Sheaf>(kind->SheafPrefab(), sizes.SheavesPerKind);
    }
    // The list of spawned sheaves grows with every spawn until the match ends: room for
    // every kind's sheaves to be spilled and picked up twice over.
    if (HarvestResources::SheafManager* sheaves = HarvestResources::SheafManager::Instance())
        sheaves->Reserve(2 * kinds.size() * sizes.SheavesPerKind);
    // A truck's grow or punch, a body model's shrink, and each harvester's reel, wreck and fades.
    Engine::Tweening::TweenManager::Of(scene.Loop())
        .Reserve(3 * sizes.Trucks + 16 * (sizes.Rivals + 1), SequenceItems);
    for (HarvesterMachine* m : machines)
        m->ReserveForField(sizes.Trucks, truckLength > 0.0f ? truckLength : 1.0f, kinds.size());
    return sizes;
}

} // namespace Harvesters
