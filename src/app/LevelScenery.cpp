#include "app/LevelScenery.h"

#include "core/IngameManager.h"
#include "core/signals/Hub.h"
#include "engine/app/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "field/Box3D.h"
#include "field/FieldContent.h"
#include "field/PlayField.h"
#include "progress/LevelData.h"

#include <vector>

namespace App {

void LevelScenery::Awake() {
    Core::Hub::LevelGenerated.Subscribe([this](const Progress::LevelData* level) { OnLevelGenerated(level); })
        .AddTo(_ltt);
}

void LevelScenery::OnDestroy() {
    _ltt.Dispose();
}

void LevelScenery::OnLevelGenerated(const Progress::LevelData* level) {
    Core::IngameManager* ingame = Core::IngameManager::Instance();
    auto* field = ingame ? dynamic_cast<Field::PlayField*>(ingame->PlayField()) : nullptr;
    const Field::FieldLayout* layout = level ? _fields.FindLayout(level->LevelWorldPrefab()) : nullptr;
    if (!field || !layout) return;
    Build(field->Object(), *layout);
}

void LevelScenery::Build(Engine::SceneObject& world, const Field::FieldLayout& layout) const {
    const Engine::Model* ground = _models.Find(GroundModel);
    const Engine::Model* wall = _models.Find(WallModel);
    if (!ground || !wall) {
        Engine::Log::Error("LevelScenery: models '{}' and '{}' are needed to draw the level", GroundModel,
                           WallModel);
        return;
    }
    Engine::Scene& scene = world.GetScene();
    std::vector<Field::Box3D> boxes;
    boxes.reserve(layout.Colliders.size());
    for (const Field::WallCollider& c : layout.Colliders) {
        boxes.push_back({c.Center, c.Size});
        // The wall model stands on y = 0 with a height of 1: scale it to the collider.
        Engine::SceneObject& obj = scene.CreateObject("Scenery_" + c.Name, &world);
        obj.GetTransform().SetLocalPosition({c.Center.x, c.Center.y - c.Size.y * 0.5f, c.Center.z});
        obj.GetTransform().SetLocalScale(c.Size);
        obj.AddComponent<Engine::MeshRenderer>().SetModel(*wall);
    }
    const Field::Box3D all = Field::Box3D::Enclosing(boxes);
    Engine::SceneObject& slab = scene.CreateObject("Scenery_Ground", &world);
    slab.GetTransform().SetLocalPosition({all.Center.x, 0.0f, all.Center.z});
    slab.GetTransform().SetLocalScale({all.Size.x, 1.0f, all.Size.z});
    auto& renderer = slab.AddComponent<Engine::MeshRenderer>();
    renderer.SetModel(*ground);
    renderer.CastShadows = false;
}

} // namespace App
