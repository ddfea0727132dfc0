// Instanced plant batches: how instances fill, leave and move between slots,
// and how the three systems keep the batches in step with plant entities.
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/NullRenderDevice.h"
#include "field/CleanupRemovedRendererSystem.h"
#include "field/InstanceRenderSystem.h"
#include "field/InstancedRenderBatchSet.h"
#include "field/UpdateInstanceRendererSystem.h"
#include "field/components/InsertToInstancedRenderer_Tag.h"
#include "field/components/InstancedMeshData.h"
#include "field/components/Rendering_Tag.h"
#include "field/components/UpdateInstancedRendererTRS_Tag.h"
#include "world/AfterSimulationEntityCommandBufferSystem.h"
#include "world/hybrid_transformations/TRSData.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Field::InstancedMeshData;
using Field::InstancedRenderBatchSet;
using HybridTransformations::TRSData;

glm::mat4 At(float x, float z = 0.0f) {
    return glm::translate(glm::mat4(1.0f), {x, 0.0f, z});
}
// Entity numbers in these tests start at 0 while the index starts at 1: E(0) is {1, 1}. Code that
// goes from an entity back to its number subtracts 1 from Index.
ECS::Entity E(int i) {
    return ECS::Entity{i + 1, 1};
}

// A batch that has been emptied still appears here, as 0, so the list also tells how many batches
// the set keeps.
std::vector<int> Counts(const InstancedRenderBatchSet& set) {
    std::vector<int> out;
    for (int b = 0; b < set.BatchCount(); ++b)
        out.push_back(set.Batch(b).DrawCount());
    return out;
}

// Every held entity's slot must hold its own matrix: a slot mix-up after a
// removal shows as a plant drawn where another one stood.
void ExpectSlotsMatch(const InstancedRenderBatchSet& set,
                      const std::function<glm::mat4(ECS::Entity)>& matrixOf) {
    for (int b = 0; b < set.BatchCount(); ++b) {
        const Field::InstancedRenderBatch& batch = set.Batch(b);
        for (int i = 0; i < batch.DrawCount(); ++i) {
            const ECS::Entity e = batch.EntityAt(i);
            // Slot to entity and entity to slot are separate lookups; both must agree after a
            // removal has moved an instance. A failed ASSERT leaves only this helper, and the
            // calling test carries on.
            ASSERT_EQ(batch.IndexOf(e), i);
            ASSERT_EQ(set.BatchOf(e), &batch);
            EXPECT_EQ(batch.Matrices()[i], matrixOf(e)) << "entity " << e.Index << " in slot " << i;
        }
    }
}

// One row of the table: insert entities 0 to Inserts - 1, remove the listed ones, then compare the
// draw count of each batch in order.
struct BatchCase {
    std::string Name;
    int Inserts;
    std::vector<int> Removed;        // entity numbers, in order
    std::vector<int> ExpectedCounts; // per batch
};

class BatchingTable : public ::testing::TestWithParam<BatchCase> {};

TEST_P(BatchingTable, FillsAndShrinksBatches) {
    const BatchCase& c = GetParam();
    InstancedRenderBatchSet set;
    // Each entity's x equals its number, so a matrix found in a wrong slot is recognised by its
    // translation.
    for (int i = 0; i < c.Inserts; ++i)
        set.Insert(E(i), At(static_cast<float>(i)));
    for (int r : c.Removed)
        set.Remove(E(r));
    EXPECT_EQ(Counts(set), c.ExpectedCounts);
    int held = 0;
    for (int n : c.ExpectedCounts)
        held += n;
    EXPECT_EQ(set.InstanceCount(), held);
    for (int r : c.Removed)
        EXPECT_FALSE(set.Contains(E(r)));
    ExpectSlotsMatch(set, [](ECS::Entity e) { return At(static_cast<float>(e.Index - 1)); });
}

// A batch holds 1022 instances. In the last row 1030 inserts fill batches of 1022 and 8; entities
// 0, 1021 and 500 leave the first, 1022 and 1029 the second, which gives 1019 and 6. In the row
// before it the second removal of 1 and the removal of 7 find nothing, so 3 drops only to 2.
INSTANTIATE_TEST_SUITE_P(
    InstancedRenderBatchSet, BatchingTable,
    ::testing::Values(BatchCase{"Of1022OneBatchIsFull", 1022, {}, {1022}},
                      BatchCase{"The1023rdStartsASecondBatch", 1023, {}, {1022, 1}},
                      BatchCase{"TwoFullBatchesAndOneMore", 2045, {}, {1022, 1022, 1}},
                      BatchCase{"RemovingTheLastSlotShortens", 3, {2}, {2}},
                      BatchCase{"RemovingTheFirstSlotMovesTheLastIntoIt", 3, {0}, {2}},
                      BatchCase{"RemovingTheOnlyInstanceLeavesAnEmptyBatch", 1, {0}, {0}},
                      BatchCase{"RemovingAnUnknownOrRemovedEntityChangesNothing", 3, {1, 1, 7}, {2}},
                      BatchCase{"RemovalsSpreadOverBatches", 1030, {0, 1021, 1022, 1029, 500}, {1019, 6}}),
    [](const auto& info) { return info.param.Name; });

TEST(InstancedRenderBatchSet, AFreedSlotIsReusedBeforeANewBatchStarts) {
    InstancedRenderBatchSet set;
    for (int i = 0; i < 1022; ++i)
        set.Insert(E(i), At(static_cast<float>(i)));
    // This opens a gap in a full batch. The insert that follows must fill it and keep the count at
    // 1022; a new batch would show up as a second entry.
    set.Remove(E(10));
    set.Insert(E(5000), At(-1.0f));
    EXPECT_EQ(Counts(set), std::vector<int>({1022}));

    // The emptied batch is refilled rather than a third one started.
    InstancedRenderBatchSet lone;
    lone.Insert(E(0), At(0));
    lone.Remove(E(0));
    lone.Insert(E(1), At(1));
    EXPECT_EQ(Counts(lone), std::vector<int>({1}));
}

TEST(InstancedRenderBatchSet, MatricesFollowTheirEntityThroughRemovalsAndReplacements) {
    InstancedRenderBatchSet set;
    std::vector<glm::mat4> expected(40);
    for (int i = 0; i < 40; ++i) {
        expected[static_cast<std::size_t>(i)] = At(static_cast<float>(i));
        set.Insert(E(i), expected[static_cast<std::size_t>(i)]);
    }
    // Remove every third, then bend the survivors: the replaced matrix must land
    // in the slot the entity occupies now, not the one it was inserted into.
    for (int i = 0; i < 40; i += 3)
        set.Remove(E(i));
    // The numbers 1, 4, up to 37 are bent to z = 5, while 2, 5, up to 38 keep z = 0. Both kinds
    // are checked afterwards, so a replacement written to another entity's slot is noticed.
    for (int i = 1; i < 40; i += 3) {
        expected[static_cast<std::size_t>(i)] = At(static_cast<float>(i), 5.0f);
        EXPECT_TRUE(set.ReplaceTRS(E(i), expected[static_cast<std::size_t>(i)]));
    }
    EXPECT_FALSE(set.ReplaceTRS(E(0), At(0))) << "a removed entity has no slot";
    ExpectSlotsMatch(set, [&](ECS::Entity e) { return expected[static_cast<std::size_t>(e.Index - 1)]; });
}

// Two versions of one entity index can be held at once (one was never removed): each keeps its
// own slot and matrix through the other's removal and through slots moving under them.
TEST(InstancedRenderBatchSet, TwoVersionsOfOneIndexAreHeldApart) {
    InstancedRenderBatchSet set;
    const ECS::Entity older{3, 1}, newer{3, 2}, other{4, 1};
    // Index and version both enter the matrix: {3, 1} gets x = 31 and {3, 2} gets x = 32, so a
    // mix-up between the two versions is visible.
    const auto matrixOf = [&](ECS::Entity e) { return At(static_cast<float>(10 * e.Index + e.Version)); };
    for (const ECS::Entity e : {older, other, ECS::Entity{9, 1}, newer})
        set.Insert(e, matrixOf(e));
    EXPECT_EQ(set.InstanceCount(), 4);
    set.Remove(other); // the last slot, which the newer version holds from the side table, moves
    ExpectSlotsMatch(set, matrixOf);
    // Both versions share index 3. Removing the older one has to match the version as well, or the
    // newer one would lose its slot.
    set.Remove(older);
    EXPECT_FALSE(set.Contains(older));
    EXPECT_TRUE(set.Contains(newer));
    ExpectSlotsMatch(set, matrixOf);
    set.Insert(ECS::Entity{3, 3}, matrixOf({3, 3})); // the index's own entry is free again
    ExpectSlotsMatch(set, matrixOf);
    set.Remove(newer);
    set.Remove(ECS::Entity{9, 1});
    EXPECT_EQ(set.InstanceCount(), 1);
    EXPECT_TRUE(set.Contains(ECS::Entity{3, 3}));
    ExpectSlotsMatch(set, matrixOf);
}

TEST(InstancedRenderBatchSet, InsertingAHeldEntityAgainMovesItInsteadOfDrawingItTwice) {
    InstancedRenderBatchSet set;
    set.Insert(E(0), At(0));
    // The second insert takes over the existing slot along with its new matrix. A second slot
    // would draw the entity twice and leave the old one behind when it is removed.
    set.Insert(E(0), At(9));
    EXPECT_EQ(Counts(set), std::vector<int>({1}));
    EXPECT_EQ(set.Batch(0).Matrices()[0], At(9));
}

// A world holding the three rendering systems, a null device and a camera that
// sees the whole test area.
class InstancedRenderingWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::MeshBuilder b;
        b.AddBox(glm::mat4(1.0f), {0.2f, 0.6f, 0.2f}, glm::vec4(1.0f));
        plant.SetData(b.Build());
        otherPlant.SetData(b.Build());
        camera.Position = {0.0f, 40.0f, -60.0f};
        camera.LookAt({0.0f, 0.0f, 20.0f});
        camera.FarClip = 500.0f;
        graphics.AddCamera(&camera);
        graphics.SetQualityLevel(0);
        cleanup = world.GetOrCreateSystem<Field::Systems::CleanupRemovedRendererSystem>();
        render = world.GetOrCreateSystem<Field::Systems::InstanceRenderSystem>();
        update = world.GetOrCreateSystem<Field::Systems::UpdateInstanceRendererSystem>();
        afterSimulation = world.GetOrCreateSystem<EntitiesExt::AfterSimulationEntityCommandBufferSystem>();
    }

    // The insert tag queues the plant: it enters a batch when the update system next runs, not
    // here. Only the addresses of the mesh and material are stored, so both must outlive the
    // plant.
    ECS::Entity Plant(const Engine::Mesh& mesh, const Engine::Material& material, const glm::mat4& trs) {
        ECS::Entity e = em().CreateEntity({ECS::ComponentType::Of<TRSData>(),
                                           ECS::ComponentType::Of<Field::Rendering_Tag>(),
                                           ECS::ComponentType::Of<Field::InsertToInstancedRenderer_Tag>(),
                                           ECS::ComponentType::Of<InstancedMeshData>()});
        em().SetSharedComponent(e, InstancedMeshData{&mesh, &material});
        em().SetComponentData(e, TRSData{trs});
        return e;
    }
    // The group's part of a frame, the end-of-group playback, then the render.
    void Frame() {
        // The order matters. Cleanup first takes destroyed plants out, so they are missing from
        // this frame's draw; render comes before update, so new plants appear one frame later. The
        // playback then applies the recorded entity changes, such as taking off the tags.
        cleanup->Update();
        render->Update();
        update->Update();
        afterSimulation->Update();
        graphics.Render();
    }
    int InstancedDraws() const {
        int n = 0;
        for (const auto& d : device.Draws())
            n += d.Kind == Engine::RecordedDrawKind::Instanced;
        return n;
    }
    // Sums the instances over all recorded draws, instanced or not. The tests compare the sum with
    // a single frame, so they rely on the record not adding up from one frame to the next.
    std::uint64_t DrawnInstances() const {
        std::uint64_t n = 0;
        for (const auto& d : device.Draws())
            n += static_cast<std::uint64_t>(d.Instances);
        return n;
    }
    ECS::EntityManager& em() { return world.GetEntityManager(); }

    Engine::NullRenderDevice device{540, 960};
    Engine::Graphics graphics{device};
    Engine::Camera camera;
    Engine::Mesh plant{"plant"};
    Engine::Mesh otherPlant{"other plant"};
    Engine::Material green{
        "green", Engine::ShaderKind::Lit, Engine::BlendMode::Opaque, {0.2f, 0.8f, 0.2f, 1.0f}};
    Engine::Material gold{
        "gold", Engine::ShaderKind::Lit, Engine::BlendMode::Opaque, {0.9f, 0.8f, 0.2f, 1.0f}};
    // Declared after the meshes and materials, and so destroyed before them: the plants in this
    // world hold pointers to both.
    ECS::World world{"instanced rendering test"};
    Field::Systems::CleanupRemovedRendererSystem* cleanup = nullptr;
    Field::Systems::InstanceRenderSystem* render = nullptr;
    Field::Systems::UpdateInstanceRendererSystem* update = nullptr;
    EntitiesExt::AfterSimulationEntityCommandBufferSystem* afterSimulation = nullptr;
};

TEST_F(InstancedRenderingWorld, DifferentMaterialsOrMeshesGetSetsOfTheirOwn) {
    Plant(plant, green, At(0));
    Plant(plant, gold, At(1));
    Plant(otherPlant, green, At(2));
    Plant(plant, green, At(3));
    Frame();
    // Mesh and material together form the key. The first and fourth plant share theirs, which
    // makes three sets for four plants.
    EXPECT_EQ(render->BatchSetCount(), 3);
    ASSERT_NE(render->FindSet({&plant, &green}), nullptr);
    EXPECT_EQ(render->FindSet({&plant, &green})->InstanceCount(), 2);
    EXPECT_EQ(render->FindSet({&plant, &gold})->InstanceCount(), 1);
    EXPECT_EQ(render->FindSet({&otherPlant, &green})->InstanceCount(), 1);
    EXPECT_EQ(render->FindSet({&plant, &green})->Layer(),
              Field::Systems::InstanceRenderSystem::PlantRenderLayer);
}

TEST_F(InstancedRenderingWorld, NewPlantsAreDrawnFromTheNextFrameAndTheirTagsGo) {
    // The plants run from x = -10 to about 10.4, all in view, so culling does not disturb the
    // counts. There is one more than a batch holds, which forces a second draw.
    for (int i = 0; i < 1023; ++i)
        Plant(plant, green, At(0.02f * static_cast<float>(i) - 10.0f, 10.0f));
    Frame();
    EXPECT_EQ(InstancedDraws(), 0) << "the draw comes before the insert";
    EXPECT_EQ(render->InstanceCount(), 1023);
    // A tag left in place would have the plant inserted again in the next frame.
    EXPECT_EQ(em().CreateEntityQuery({ECS::ComponentType::ReadOnly<Field::InsertToInstancedRenderer_Tag>()})
                  .CalculateEntityCount(),
              0);
    Frame();
    EXPECT_EQ(InstancedDraws(), 2) << "1022 + 1";
    EXPECT_EQ(DrawnInstances(), 1023u);
}

TEST_F(InstancedRenderingWorld, ADestroyedPlantLeavesItsBatchNextFrameAndThenCeasesToExist) {
    std::vector<ECS::Entity> plants;
    for (int i = 0; i < 5; ++i)
        plants.push_back(Plant(plant, green, At(static_cast<float>(i), 10.0f)));
    Frame();
    em().DestroyEntity(plants[1]);
    EXPECT_TRUE(em().Exists(plants[1])) << "kept alive by its cleanup component";
    // Cleanup runs before the draw, so this same frame already shows four instances. The entity
    // itself is gone once the playback has run.
    Frame();
    EXPECT_EQ(render->InstanceCount(), 4);
    EXPECT_FALSE(em().Exists(plants[1]));
    EXPECT_EQ(DrawnInstances(), 4u);
    Frame();
    EXPECT_EQ(render->InstanceCount(), 4);
}

TEST_F(InstancedRenderingWorld, APlantInsertedAndBentInOneFrameShowsTheBentMatrix) {
    ECS::Entity e = Plant(plant, green, At(0, 10));
    em().AddComponent<Field::UpdateInstancedRendererTRS_Tag>(e);
    // The matrix changes after the plant was created but before any system has run. Whichever of
    // insert and replacement comes first, the slot has to end up with x = 3.
    em().SetComponentData(e, TRSData{At(3, 10)});
    Frame();
    const Field::InstancedRenderBatchSet* set = render->FindSet({&plant, &green});
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Batch(0).Matrices()[0], At(3, 10));
    EXPECT_FALSE(em().HasComponent<Field::UpdateInstancedRendererTRS_Tag>(e));

    // A later bend replaces the matrix in place.
    em().AddComponent<Field::UpdateInstancedRendererTRS_Tag>(e);
    em().SetComponentData(e, TRSData{At(4, 10)});
    Frame();
    EXPECT_EQ(set->Batch(0).Matrices()[0], At(4, 10));
    // Zero means that the last update met no replacement for an entity without a slot.
    EXPECT_EQ(update->LastUnknownReplacements(), 0);
}

TEST_F(InstancedRenderingWorld, WithoutInstancingEveryPlantIsItsOwnDraw) {
    device.SetInstancingSupported(false);
    // The device is read when the render system is created.
    ECS::World fallbackWorld{"fallback"};
    // The fixture's own render system was created in SetUp, while instancing was still supported,
    // so a second world is needed to see the changed setting.
    auto* fallback = fallbackWorld.GetOrCreateSystem<Field::Systems::InstanceRenderSystem>();
    ASSERT_FALSE(fallback->InstancingSupported());
    for (int i = 0; i < 30; ++i)
        fallback->Insert(E(i), {&plant, &green}, At(0.5f * static_cast<float>(i), 10.0f));
    fallback->Update();
    graphics.Render();
    EXPECT_EQ(InstancedDraws(), 0);
    EXPECT_EQ(device.Draws().size(), 30u);
    EXPECT_EQ(fallback->LastSubmittedDraws(), 30);
}

TEST_F(InstancedRenderingWorld, DrawsGoOnlyIntoTheTargetCameraWhenOneIsSet) {
    Engine::Camera other;
    // Both cameras share position and rotation, so the plant is in view of either. One draw
    // instead of two then shows that the target camera alone received it.
    other.Position = camera.Position;
    other.Rotation = camera.Rotation;
    other.Depth = 1.0f;
    other.Clear = Engine::CameraClear::DepthOnly;
    graphics.AddCamera(&other);
    Plant(plant, green, At(0, 10));
    Frame();
    render->SetCamera(&other);
    Frame();
    ASSERT_EQ(InstancedDraws(), 1);
    int drawsInSecondPass = 0;
    for (const auto& d : device.Draws())
        drawsInSecondPass += d.Pass == 1;
    EXPECT_EQ(drawsInSecondPass, 1) << "drawn by the later camera only";
    // The camera is a local variable while graphics belongs to the fixture, so it is taken out
    // before its address becomes invalid.
    graphics.RemoveCamera(&other);
}

} // namespace

namespace {

TEST_F(InstancedRenderingWorld, PlantsOutsideTheViewAreLeftOutOfTheirBatchsDraw) {
    // One batch: ten plants in view, ten far behind the camera.
    for (int i = 0; i < 10; ++i)
        Plant(plant, green, At(static_cast<float>(i), 10.0f));
    for (int i = 0; i < 10; ++i)
        Plant(plant, green, At(static_cast<float>(i), -200.0f));
    // The first frame only inserts the plants; the second is the first one to draw them.
    Frame();
    Frame();
    ASSERT_EQ(InstancedDraws(), 1);
    EXPECT_EQ(DrawnInstances(), 10u);
    EXPECT_EQ(render->LastCulledInstances(), 10);
    // Plants in view have z = 10 and those behind have z = -200, so the sign of z tells which
    // group a draw begins with.
    for (const auto& d : device.Draws())
        EXPECT_GT(d.FirstTranslation.z, 0.0f) << "a plant behind the camera was drawn";

    render->SetCullInstances(false);
    Frame();
    EXPECT_EQ(DrawnInstances(), 20u)
        << "without instance culling the batch is one draw of all, culled whole or not";
}

TEST_F(InstancedRenderingWorld, TheViewIsTakenWhenTheFrameIsRenderedNotWhenTheSystemsRan) {
    for (int i = 0; i < 10; ++i)
        Plant(plant, green, At(static_cast<float>(i), 10.0f));
    Frame();
    // The systems run while the camera still looks away; it turns to the plants
    // afterwards (the camera follows in the late phase), before the frame is drawn.
    camera.Position = {0.0f, 40.0f, 100.0f};
    camera.LookAt({0.0f, 0.0f, 200.0f});
    // These are the steps of Frame() without its final Render, so that the camera can turn between
    // the systems and the drawing. Culling done during these updates would leave nothing to draw,
    // as the plants at z = 10 are behind a camera at z = 100.
    cleanup->Update();
    render->Update();
    update->Update();
    afterSimulation->Update();
    camera.Position = {0.0f, 40.0f, -60.0f};
    camera.LookAt({0.0f, 0.0f, 20.0f});
    graphics.Render();
    EXPECT_EQ(DrawnInstances(), 10u);
}

} // namespace

#include "support/AllocationCounter.h"

namespace {

TEST_F(InstancedRenderingWorld, WarmFramesWithRemovalsAndBendsAllocateNothing) {
    std::vector<ECS::Entity> plants;
    // The plants alternate between two meshes, 1500 each, so each set needs two batches and
    // removals have to work across several of them.
    for (int i = 0; i < 3000; ++i)
        plants.push_back(
            Plant(i % 2 ? plant : otherPlant, green,
                  At(0.1f * static_cast<float>(i % 100) - 5.0f, 0.1f * static_cast<float>(i / 100))));
    // Index of the first plant still standing. Ninety frames mow 180 plants and bend at most 40
    // beyond those, so 3000 are more than enough.
    std::size_t next = 0;
    std::size_t allocations = 0;
    // Each frame: two plants mown, forty bent, as around a harvester. Counted: the
    // changes, the three systems with their playback and the submission of the
    // draws; the engine's drawing of the frame is not this test's subject.
    const auto frameOfPlay = [&] {
        TestSupport::AllocationScope scope;
        for (int k = 0; k < 2; ++k)
            em().DestroyEntity(plants[next++]);
        // Starts behind the plants just mown, so no destroyed entity is written to. The window
        // moves by two a frame, so a plant is bent in many successive frames and its tag has to be
        // added anew each time.
        for (std::size_t k = next; k < next + 40; ++k) {
            em().SetComponentData(plants[k], TRSData{At(1.0f, static_cast<float>(k) * 0.01f)});
            em().AddComponent<Field::UpdateInstancedRendererTRS_Tag>(plants[k]);
        }
        cleanup->Update();
        render->Update();
        update->Update();
        afterSimulation->Update();
        // Submission is called directly to bring it inside the counted part; the count is read
        // before graphics.Render() runs.
        render->SubmitDraws(graphics);
        allocations += scope.Count();
        graphics.Render();
    };
    for (int i = 0; i < 60; ++i)
        frameOfPlay();
    // The entity world's list of freed slots grows with every destruction; give
    // it room first, so what is counted is the rendering's own work.
    std::vector<ECS::Entity> spare;
    for (int i = 0; i < 1024; ++i)
        spare.push_back(em().CreateEntity());
    for (ECS::Entity e : spare)
        em().DestroyEntity(e);
    // Creating the entities again uses up the freed slots but leaves the list its room for about a
    // thousand. The thirty counted frames free only 60.
    for (ECS::Entity& e : spare)
        e = em().CreateEntity();
    // Drops what the sixty warm-up frames allocated while buffers were still growing.
    allocations = 0;
    for (int i = 0; i < 30; ++i)
        frameOfPlay();
    EXPECT_EQ(allocations, 0u);
    // Guards against an empty success: no allocations would prove little if nothing had been
    // submitted.
    EXPECT_GT(render->LastSubmittedInstances(), 0);
}

} // namespace
