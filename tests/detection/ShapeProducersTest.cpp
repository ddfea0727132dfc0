// Shape producers write a detector's boxes and circles from marker transforms: once for a static
// producer, every frame for a moving one, and detection sees them from the frame after.
#include "DetectionWorld.h"

#include "detection/Box2DDetectionPoints.h"
#include "detection/CircleDetectionPoints.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "world/EntityContainer.h"

#include <gtest/gtest.h>

namespace {

using DetectionTests::DetectionWorld;
using namespace Detection::Components;

// Each test calls Producer first: it sets container and markerTransform, through which the test
// later reads the written shapes and moves the marker.
class ShapeProducersTest : public DetectionWorld {
protected:
    // A detector object with one marker child at position, scale and yaw; the producer of type P.
    template <class P> P& Producer(bool isStatic, glm::vec3 position, glm::vec3 scale, float yaw) {
        const std::vector<std::uint64_t> components{ECS::StableHashOf<HarvestableDetector_Tag>(),
                                                    ECS::StableHashOf<DetectionHit2D>()};
        Engine::SceneObject& obj = scene->CreateObject("Detector");
        // The object stays inactive until the producer has its container, static flag and points
        // and is registered as a supplier, so activation at the end finds the setup complete.
        obj.SetActive(false);
        Engine::SceneObject& marker = scene->CreateObject("Marker", &obj);
        marker.GetTransform().SetLocalPosition(position);
        marker.GetTransform().SetLocalScale(scale);
        marker.GetTransform().SetLocalYaw(yaw);
        container = &obj.AddComponent<EntitiesExt::EntityContainer>(
            components, EntitiesExt::EntityContainer::HashOfSet(components));
        P& producer = obj.AddComponent<P>();
        producer._entityContainer = container;
        producer._isStatic = isStatic;
        // The two producer types name their point list differently. In a template the branch not
        // taken is not instantiated, so a P without the other member still compiles.
        if constexpr (std::is_same_v<P, Detection::Box2DDetectionPoints>)
            producer._detectionPoints = {&marker.GetTransform()};
        else
            producer._points = {&marker.GetTransform()};
        container->AddSupplier(&producer);
        markerTransform = &marker.GetTransform();
        obj.SetActive(true);
        return producer;
    }
    // Returns a copy, so a box taken before the marker moves can't change with the buffer. The
    // length of one also shows that a repeated write replaces the box and does not append another.
    DetectionBox2DData Box() {
        auto boxes = em().GetBuffer<DetectionBox2DData>(container->Entity);
        EXPECT_EQ(boxes.Length(), 1);
        return boxes[0];
    }

    EntitiesExt::EntityContainer* container = nullptr;
    Engine::Transform* markerTransform = nullptr;
};

TEST_F(ShapeProducersTest, AStaticBoxProducerWritesOnceAndAMovingOneEveryFrame) {
    // Each pass builds a new detector and repoints container and markerTransform, so Box() reads
    // the producer of the current pass.
    for (const bool isStatic : {true, false}) {
        SCOPED_TRACE(isStatic ? "static" : "moving");
        Producer<Detection::Box2DDetectionPoints>(isStatic, {2.0f, 0.0f, 3.0f}, {4.0f, 1.0f, 2.0f}, 30.0f);
        Frames(1);
        const DetectionBox2DData first = Box();
        // The marker's x and z become the plane's x and y, and its height is dropped. Scale is the
        // full size: 4 by 2 gives half extents 2 and 1.
        EXPECT_EQ(first.OBB.Center, glm::vec2(2.0f, 3.0f));
        EXPECT_EQ(first.OBB.HalfExtents, glm::vec2(2.0f, 1.0f));
        EXPECT_NEAR(first.OBB.Rotation, glm::radians(30.0f), 1e-5f);
        EXPECT_EQ(first.AABB, first.OBB.ToEncapsulatedAABB());

        markerTransform->SetLocalPosition({7.0f, 0.0f, 3.0f});
        Frames(2);
        EXPECT_EQ(Box().OBB.Center, isStatic ? glm::vec2(2.0f, 3.0f) : glm::vec2(7.0f, 3.0f));
    }
}

TEST_F(ShapeProducersTest, ACircleTakesItsRadiusFromTheMarkersScaleAndHitsFromTheNextFrame) {
    const ECS::Entity plant = Plant({5.0f, 0.0f});
    RequestRebuild();
    Producer<Detection::CircleDetectionPoints>(false, {0.0f, 0.0f, 0.0f}, {1.5f, 1.0f, 1.5f}, 0.0f);
    Frames(1);
    auto circles = em().GetBuffer<DetectionCircleData>(container->Entity);
    ASSERT_EQ(circles.Length(), 1);
    EXPECT_EQ(circles[0].Radius, 1.5f);
    // The bounds hold full sizes, not halves: radius 1.5 gives 3 by 3.
    EXPECT_EQ(circles[0].AABB.Extents, glm::vec2(3.0f, 3.0f));

    markerTransform->SetLocalPosition({4.0f, 0.0f, 0.0f});
    Frames(1); // the moved circle is written now and used by the next detection
    // Detection in this frame still used the circle at the origin, 5 away from the plant and so
    // beyond the radius of 1.5. From x = 4 the distance is 1, which hits a frame later.
    EXPECT_TRUE(Hits(container->Entity).empty());
    Frames(1);
    EXPECT_EQ(Hits(container->Entity), std::vector<ECS::Entity>{plant});
}

} // namespace
