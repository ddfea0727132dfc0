/*
 * Lets a test build detector entities from components and buffers, run frames on them and read
 * back which entities were hit. A builder makes the bare detector with its hit buffers first and
 * then fills a shape buffer with boxes or circles. The readers copy a hit buffer into a sorted
 * list, so tests compare what was hit and how often, not in which order.
 */
#pragma once
// The field's world with detection's systems added, and helpers that build detectors directly.
#include "../field/HarvestablesWorld.h"

#include "detection/DetectionBox2DData.h"
#include "detection/DetectionCircleData.h"
#include "detection/DetectionHit2D.h"
#include "detection/DetectionSystems.h"
#include "detection/HarvestableDetector_Tag.h"
#include "detection/HarvesterReference.h"
#include "detection/SheafData.h"

#include <initializer_list>
#include <type_traits>
#include <utility>

namespace DetectionTests {

using namespace Detection::Components;
using FieldTests::Sorted;

class DetectionWorld : public FieldTests::HarvestablesWorld {
protected:
    void RegisterMoreSystems(ECS::SystemTypeRegistry& registry) override {
        // An override replaces the base step, so without this call whatever the field's world
        // registers here would be lost.
        HarvestablesWorld::RegisterMoreSystems(registry);
        Detection::RegisterDetectionSystems(registry);
    }

    // A dropped sheaf worth value with its box at center.
    ECS::Entity DroppedSheaf(glm::vec2 center, glm::vec2 halfExtents, float yaw, std::int64_t value,
                             int resourceId) {
        const ECS::Entity e = Sheaf(center, halfExtents, yaw, resourceId);
        em().AddComponentData(e, HarvestResources::SheafData{value});
        return e;
    }
    // A harvestable detector; withEntryExit adds the entry and exit buffers.
    ECS::Entity Detector(bool withEntryExit = true) {
        const ECS::Entity e = em().CreateEntity();
        em().AddComponent<HarvestableDetector_Tag>(e);
        em().AddBuffer<DetectionHit2D>(e);
        // Entries and Exits read these two buffers, so they are meant for detectors built with
        // withEntryExit true.
        if (withEntryExit) {
            em().AddBuffer<EntryDetectionHit2D>(e);
            em().AddBuffer<ExitDetectionHit2D>(e);
        }
        return e;
    }
    // A box detector with one box per marker (centre, full size on x and z, yaw in degrees).
    struct Marker {
        glm::vec2 Center;
        glm::vec2 Size;
        float Yaw = 0.0f;
    };
    ECS::Entity BoxDetector(std::initializer_list<Marker> markers, bool withEntryExit = true) {
        const ECS::Entity e = Detector(withEntryExit);
        SetBoxes(e, markers);
        return e;
    }
    // Replaces the boxes instead of adding to them, so a test can move a detector between frames
    // by calling this again.
    void SetBoxes(ECS::Entity detector, std::initializer_list<Marker> markers) {
        auto boxes = em().AddBuffer<DetectionBox2DData>(detector);
        boxes.Clear();
        // A marker's y is the ground's z: centre {8.8, 0} becomes (8.8, 0, 0) and size {2, 2}
        // becomes (2, 1, 2).
        for (const Marker& m : markers)
            boxes.Add(DetectionBox2DData::FromMarker({m.Center.x, 0.0f, m.Center.y},
                                                     {m.Size.x, 1.0f, m.Size.y}, m.Yaw));
    }
    ECS::Entity CircleDetector(std::initializer_list<std::pair<glm::vec2, float>> circles) {
        const ECS::Entity e = Detector();
        auto buffer = em().AddBuffer<DetectionCircleData>(e);
        for (const auto& [center, radius] : circles)
            buffer.Add(DetectionCircleData::Make(center, radius));
        return e;
    }

    template <class T> std::vector<ECS::Entity> EntitiesIn(ECS::Entity detector) {
        std::vector<ECS::Entity> out;
        for (const T& h : em().GetBuffer<T>(detector)) {
            // Entry and exit hits wrap the plain hit in Data, so the entity sits one level deeper
            // there.
            if constexpr (std::is_same_v<T, DetectionHit2D>)
                out.push_back(h.Entity);
            else
                out.push_back(h.Data.Entity);
        }
        // Duplicates survive the sort: an entity hit by two shapes is listed twice.
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<ECS::Entity> Hits(ECS::Entity detector) { return EntitiesIn<DetectionHit2D>(detector); }
    std::vector<ECS::Entity> Entries(ECS::Entity detector) {
        return EntitiesIn<EntryDetectionHit2D>(detector);
    }
    std::vector<ECS::Entity> Exits(ECS::Entity detector) { return EntitiesIn<ExitDetectionHit2D>(detector); }
};

} // namespace DetectionTests
