#pragma once
// Everything a harvester is built with: its parts, its looks, its trail
// templates and its tuning. The harvester template fills one and hands it to
// HarvesterMachine::Configure, which checks it once; afterwards the machine
// relies on every required part being there.
#include "engine/physics/LayerMask.h"
#include "harvesters/ScanData.h"
#include "harvesters/SkinLook.h"

#include <string>

namespace Engine {
class Material;
class MeshRenderer;
class ModelLibrary;
class SceneObject;
class Transform;
namespace Physics {
class Collider;
}
} // namespace Engine
namespace EntitiesExt {
class EntityContainer;
}
namespace Field {
class PlayField;
}

namespace Harvesters {

class HarvesterExplosion;
class HarvesterReel;
class IHarvestFeedback;
class Steerer;

struct HarvesterMachineSettings {
    // ---- parts (required)
    // Course controller of the body.
    Harvesters::Steerer* Steerer = nullptr;
    // The entity of the body.
    EntitiesExt::EntityContainer* EntityContainer = nullptr;
    // Body trigger that detects hits.
    Engine::Physics::Collider* Collider = nullptr;
    // The cutting reel.
    HarvesterReel* Reel = nullptr;
    // Break-apart model shown on death.
    HarvesterExplosion* ExplosionModel = nullptr;
    // Spawn marker volume, active only while waiting on the spawn spot.
    Engine::SceneObject* SpawnCollider = nullptr;

    // ---- parts (optional)
    // Cut-crop particles and gathering sound; none: no feedback.
    IHarvestFeedback* HarvestParticles = nullptr;
    // The arena it drives in; none: a spawner hands one in with SetPlayField.
    Field::PlayField* PlayField = nullptr;

    // ---- looks (optional: a harvester without a body model only tints its reel and trucks)
    // The renderer of the body model; SetSkin swaps its model.
    Engine::MeshRenderer* SkinRenderer = nullptr;
    // Where SetSkin finds body models by name; required with a SkinRenderer.
    const Engine::ModelLibrary* Models = nullptr;
    // The skin model's root, shown and hidden with the harvester; none: nothing to hide.
    Engine::SceneObject* SkinObject = nullptr;
    // Where the trail starts; none: the harvester's own transform.
    Engine::Transform* TrailAnchor = nullptr;
    // See-through twins of the body's materials (tinted slot, other slots).
    const Engine::Material* TransparentColorMaterial = nullptr;
    const Engine::Material* TransparentMaterial = nullptr;
    // Material slot of the body model that takes the colour; -1: every slot.
    int ColorSlot = -1;
    // The look worn until a skin is given.
    SkinLook DefaultLook;

    // ---- trail
    // Template of one truck, and of the default truck body model.
    std::string TruckTemplate;
    std::string TruckModelTemplate;
    // Path distance from the trail anchor to the first truck.
    float FirstTrailOffset = 0.0f;
    // Length used to orient the last truck.
    float TrailEndPredictionDist = 4.5f;
    // Path kept beyond the trucks.
    float ExtraTrailLength = 3.5f;

    // ---- tuning
    // Forward speed, units per second, before the multiplier.
    float Speed = 19.0f;
    // Wall-scan geometry; the scan points are optional (without them nothing turns the scan root).
    ScanData Scan;
    // Layers the wall look-ahead casts against.
    Engine::Physics::LayerMask ObstacleMask = Engine::Physics::NoLayers;
    // Layers of the arena walls (the revive's test behind the wreck).
    Engine::Physics::LayerMask WallMask = Engine::Physics::NoLayers;
    // Wall test distance when reviving.
    float ReviveRayTestDist = 5.0f;
    // Spread radius of sheaves spilled on death.
    float LeftOverSheafSpreadDistance = 5.55f;
    // Seconds without body collisions after a revive.
    float ReviveInvincibilityDuration = 2.0f;

    // The first thing wrong with the settings, naming the field and its value; empty when they are sound.
    std::string Problem() const;
};

} // namespace Harvesters
