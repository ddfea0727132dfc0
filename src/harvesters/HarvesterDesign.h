#pragma once
// The designer data harvesters and trucks are built from (assets/harvesters/
// harvester.json): physics layers, body and scan geometry, trail offsets, the
// reel's layout per level, the break-apart parts, truck and truck-model sizes.
// Every value is checked when the file is read; an error names the file, the
// key path and the value.
#include "engine/physics/LayerMask.h"
#include "engine/tween/Ease.h"
#include "harvesters/SkinLook.h"

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Progress {
class ContentNode;
}

namespace Harvesters {

struct HarvesterDesign {
    struct Layers {
        int Harvester = 8;
        int Truck = 9;
        // What the wall look-ahead casts against, and the arena's walls (revive test).
        Engine::Physics::LayerMask Obstacles = Engine::Physics::MaskOf(10);
        Engine::Physics::LayerMask Walls = Engine::Physics::MaskOf(10);
    };
    struct Body {
        std::string Model = "harvester_body";
        float ModelScale = 1.0f;
        // Model slot that takes the harvester's colour ("" : every slot).
        std::string ColorSlot;
        SkinLook DefaultLook;
        float Speed = 19.0f;
        float BodyRadius = 3.0f;
        float WallsScanRadius = 5.0f;
        float MaxScanDistance = 16.0f;
        // Radius of the body trigger.
        float ColliderRadius = 2.0f;
        // Where the trail starts, in the harvester's space.
        glm::vec3 TrailAnchor{0.0f, 0.5f, -2.0f};
        float FirstTrailOffset = 1.0f;
        float TrailEndPredictionDist = 4.5f;
        float ExtraTrailLength = 3.5f;
        float ReviveRayTestDist = 5.0f;
        float LeftOverSheafSpreadDistance = 5.55f;
        float ReviveInvincibilityDuration = 2.0f;
        float ExtraTurningSpeed = 55.0f;
    };
    struct ReelElement {
        glm::vec3 Position{0.0f};
        glm::vec3 Scale{1.0f};
    };
    struct Reel {
        std::string Model = "reel";
        glm::vec3 Position{0.0f, 0.0f, 3.0f};
        float AnimDuration = 0.5f;
        // The detection box, in the reel element's space (it scales with the level).
        glm::vec3 CollectorBoxPosition{0.0f, 0.5f, 0.5f};
        glm::vec3 CollectorBoxSize{1.0f, 1.0f, 1.0f};
        // One entry per level 1..4.
        std::vector<ReelElement> Levels;
    };
    struct Explosion {
        std::string Model = "debris";
        glm::vec3 Epicenter{0.0f, 0.5f, 0.0f};
        float PartMass = 1.0f;
        std::vector<glm::vec3> Parts;
    };
    struct Truck {
        float Length = 3.0f;
        glm::vec3 ColliderSize{2.0f, 1.5f, 3.0f};
        float PunchDuration = 0.3f;
        float PunchElasticity = 0.5f;
        float PunchToScale = 0.25f;
        float ScaleDuration = 0.5f;
        Engine::Tweening::Ease ScaleCurve = Engine::Tweening::Ease::InOutBounce;
        float ShrinkDuration = 0.3f;
    };
    struct TruckModel {
        std::string Model = "truck";
        float ModelScale = 1.0f;
        std::string ColorSlot;
        glm::vec3 Offset{0.0f};
        std::vector<glm::vec3> PropPoints;
        float InitialVerticalOffset = 0.75f;
        float VerticalOffsetPerPoint = 2.0f;
    };

    Layers PhysicsLayers;
    Body Harvester;
    Reel HarvesterReel;
    Explosion Wreck;
    Truck TruckPart;
    TruckModel TruckBody;
    // Cargo prop templates (kind "Prop") the plant kinds' cartProp names refer to.
    nlohmann::json CargoProps = nlohmann::json::object();

    // Reads and checks a design; throws Progress::ContentError naming file, key and value.
    static HarvesterDesign Parse(const Progress::ContentNode& root);
    static HarvesterDesign Load(const std::string& file);
};

} // namespace Harvesters
