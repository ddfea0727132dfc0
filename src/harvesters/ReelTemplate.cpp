/*
 * Assembles a harvester's reel as a chain of nested objects: Reel, ReelElement, Collector and Box.
 * The collector gets its own entity container, which the detection points and the harvest
 * collector supply. The finished parts are then handed to HarvesterReel in a single settings
 * object.
 */
#include "harvesters/ReelTemplate.h"

#include "detection/BoosterUser.h"
#include "detection/Box2DDetectionPoints.h"
#include "detection/DetectionBox2DData.h"
#include "detection/DetectionHit2D.h"
#include "detection/HarvestCollector.h"
#include "detection/HarvestableDetector_Tag.h"
#include "engine/ecs/ComponentTraits.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "harvesters/HarvesterReel.h"
#include "harvesters/HarvesterTemplateAssets.h"
#include "util/ABTweener.h"
#include "world/EntityContainer.h"

#include <vector>

namespace Harvesters {

HarvesterReel& ReelTemplate::Build(Engine::Scene& scene, Engine::SceneObject& root,
                                   const HarvesterTemplateAssets& s) {
    using A = HarvesterTemplateAssets;
    const HarvesterDesign::Reel& d = s.Design.HarvesterReel;
    Engine::SceneObject& reelObj = A::Child(scene, "Reel", root, d.Position);
    Engine::SceneObject& element = A::Child(scene, "ReelElement", reelObj);
    Engine::MeshRenderer& renderer = A::AddModel(element, *s.ReelModel);

    // The cutting area scales with the reel element, so each level's reel cuts its own width.
    Engine::SceneObject& collector = A::Child(scene, "Collector", element, d.CollectorBoxPosition);
    Engine::SceneObject& box = A::Child(scene, "Box", collector);
    // The box's size is held as its scale, so parent scales multiply it: width 2 under an element
    // scaled 1.5 cuts 3.
    box.GetTransform().SetLocalScale(d.CollectorBoxSize);
    auto& points = collector.AddComponent<Detection::Box2DDetectionPoints>();
    points._detectionPoints = {&box.GetTransform()};
    points._isStatic = false;
    auto& harvestCollector = collector.AddComponent<HarvestResources::HarvestCollector>();
    // The reel is the harvester's head: what it drives over, crop or booster pick-up, it collects.
    const std::vector<std::uint64_t> detector{
        ECS::StableHashOf<Detection::Components::HarvestableDetector_Tag>(),
        ECS::StableHashOf<Detection::Components::DetectionBox2DData>(),
        ECS::StableHashOf<Detection::Components::DetectionHit2D>(),
        ECS::StableHashOf<Detection::Components::BoosterUser>()};
    // The type list and its hash come from the same vector and must stay in agreement.
    auto& container = collector.AddComponent<EntitiesExt::EntityContainer>(
        detector, EntitiesExt::EntityContainer::HashOfSet(detector));
    // The links run both ways: each supplier knows the container, and the container lists each
    // supplier.
    points._entityContainer = &container;
    harvestCollector._entityContainer = &container;
    container.AddSupplier(&points);
    container.AddSupplier(&harvestCollector);

    auto& hide = reelObj.AddComponent<Util::ABTweener>();
    // Targets the outer Reel object, leaving the position and scale of ReelElement to the level
    // data.
    hide.Target = &reelObj.GetTransform();
    auto& reel = reelObj.AddComponent<HarvesterReel>();
    HarvesterReel::Settings settings;
    settings.ReelElements = {&element.GetTransform()};
    // Each level holds one position and scale pair, matching the single entry in ReelElements;
    // another element would need its own pair in every level.
    for (const HarvesterDesign::ReelElement& level : d.Levels)
        settings.DataPerLevel.push_back({{{level.Position, level.Scale}}});
    settings.AnimDuration = d.AnimDuration;
    // Passed as a bare pointer, so the material's owner must outlive its use by the reel.
    settings.TransparentMat = s.ReelTransparent.get();
    settings.HarvestCollector = &harvestCollector;
    settings.Renderers = {&renderer};
    settings.HideScaleTweener = &hide;
    // Runs last because the settings point to the element, collector, renderer and tweener created
    // above.
    reel.Configure(settings);
    return reel;
}

} // namespace Harvesters
