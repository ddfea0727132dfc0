/*
 * Draws a level's walls, ground and surrounding land from the collider boxes of its field layout.
 * Awake subscribes to two hub signals: a generated level goes through OnLevelGenerated to Build,
 * and a change of the colour-blind setting recolours the ground that already exists. Both reach
 * the world through the current play field. The ground slab is not stored but looked up by
 * GroundName, the name Build gives it.
 */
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
#include "progress/SafePalette.h"

#include <vector>

namespace App {

namespace {

// Null when there is no manager, no play field or one of another type, so callers need a single
// test.
Field::PlayField* CurrentPlayField() {
    Core::IngameManager* ingame = Core::IngameManager::Instance();
    return ingame ? dynamic_cast<Field::PlayField*>(ingame->PlayField()) : nullptr;
}

} // namespace

void LevelScenery::Awake() {
    Core::Hub::LevelGenerated.Subscribe([this](const Progress::LevelData* level) { OnLevelGenerated(level); })
        .AddTo(_ltt);
    Core::Hub::ColourBlindSafeChanged
        .Subscribe([](bool) {
            if (Field::PlayField* field = CurrentPlayField()) ColourGround(field->Object());
        })
        .AddTo(_ltt);
}

// Does nothing while the world has no ground slab, so the setting may change before a level is
// built; Build applies the colour itself.
void LevelScenery::ColourGround(Engine::SceneObject& world) {
    Engine::SceneObject* ground = world.Find(GroundName);
    auto* renderer = ground ? ground->GetComponent<Engine::MeshRenderer>() : nullptr;
    if (!renderer) return;
    if (const Progress::SafePalette* safe = Progress::SafePalette::InEffect()) {
        Engine::MaterialPropertyBlock block;
        block.SetColor(Engine::ShaderIds::Color, safe->Ground);
        renderer->SetPropertyBlock(block);
    } else {
        // Removes the override of an earlier call, or the ground would keep the palette's colour
        // after the setting is turned off.
        renderer->ClearPropertyBlock();
    }
}

void LevelScenery::OnDestroy() {
    _ltt.Dispose();
}

void LevelScenery::OnLevelGenerated(const Progress::LevelData* level) {
    Field::PlayField* field = CurrentPlayField();
    // A null level gives a null layout, so the test below covers both.
    const Field::FieldLayout* layout = level ? _fields.FindLayout(level->LevelWorldPrefab()) : nullptr;
    if (!field || !layout) return;
    Build(field->Object(), *layout);
}

// The size holds the extents along x and z, so size.y scales z; centre.y is ignored because the
// slab lies at y = 0.
void LevelScenery::AddSlab(Engine::SceneObject& world, const Engine::Model& model, const char* name,
                           const glm::vec3& centre, const glm::vec2& size) const {
    Engine::SceneObject& slab = world.GetScene().CreateObject(name, &world);
    slab.GetTransform().SetLocalPosition({centre.x, 0.0f, centre.z});
    slab.GetTransform().SetLocalScale({size.x, 1.0f, size.y});
    auto& renderer = slab.AddComponent<Engine::MeshRenderer>();
    renderer.SetModel(model);
    renderer.CastShadows = false;
}

void LevelScenery::Build(Engine::SceneObject& world, const Field::FieldLayout& layout) const {
    const Engine::Model* ground = _models.Find(GroundModel);
    const Engine::Model* wall = _models.Find(WallModel);
    // Tested before the first object is created, so a missing model leaves no half-built scenery.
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
        // Lowers the origin from the collider's centre to its base: centre y 1.5 with height 3
        // gives 0.
        obj.GetTransform().SetLocalPosition({c.Center.x, c.Center.y - c.Size.y * 0.5f, c.Center.z});
        obj.GetTransform().SetLocalScale(c.Size);
        obj.AddComponent<Engine::MeshRenderer>().SetModel(*wall);
    }
    const Field::Box3D all = Field::Box3D::Enclosing(boxes);
    AddSlab(world, *ground, GroundName, all.Center, {all.Size.x, all.Size.z});
    // Must follow AddSlab, since the slab is found by name among the world's objects.
    ColourGround(world);
    // The land around the fence reaches well past it, so a camera near a wall sees land, not sky.
    if (const Engine::Model* around = _models.Find(SurroundingsModel))
        AddSlab(world, *around, "Scenery_Surroundings", all.Center,
                {all.Size.x + 2.0f * SurroundingsMargin, all.Size.z + 2.0f * SurroundingsMargin});
}

} // namespace App
