// A warmed-up frame allocates nothing, on any thread: registered updatables,
// synced transforms (copied by parallel jobs on the workers) and command-buffer
// traffic of a fixed size, frame after frame.
#include "core/CoreSystems.h"
#include "core/UpdateSystemExt.h"
#include "engine/ecs/JobScheduler.h"
#include "engine/ecs/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "support/AllocationCounter.h"
#include "world/EntityContainer.h"
#include "world/WorldFixture.h"
#include "world/hybrid_transformations/Position.h"
#include "world/hybrid_transformations/Rotation.h"
#include "world/hybrid_transformations/SyncPositionToEntity.h"
#include "world/hybrid_transformations/SyncRotationToEntity.h"
#include "world/hybrid_transformations/SyncRotationToTransform.h"

#include <memory>
#include <vector>

namespace {

using namespace HybridTransformations;

struct Counter {
    ECS_COMPONENT("Tests.Alloc.Counter");
    int Value = 0;
};

// Moves its object and records one component set into the standing buffer per frame.
struct Mover : Core::IUpdatable, Core::IFixedUpdatable, Core::ILateUpdatable {
    Engine::Transform* transform = nullptr;
    EntitiesExt::EntityContainer* container = nullptr;
    int frame = 0;
    void OnSystemUpdate(float dt) override {
        transform->SetPosition(transform->Position() + glm::vec3(dt, 0, 0));
        container->Set(Counter{++frame});
    }
    void OnSystemFixedUpdate(float) override {}
    void OnSystemLateUpdate(float) override {}
};

class FrameAllocationTest : public WorldTests::WorldFixture {
protected:
    void RegisterMoreSystems(ECS::SystemTypeRegistry& registry) override {
        Core::RegisterCoreSystems(registry);
    }
};

TEST_F(FrameAllocationTest, WarmFramesAllocateNothing) {
    // Several workers: the transform copies run beside this thread, and count too.
    const int workers = ECS::Jobs::WorkerCount();
    ECS::Jobs::SetWorkerCount(4);
    ECS::TypeRegistry::Instance().Register<Counter>();
    std::vector<std::uint64_t> types{
        ECS::StableHashOf<SyncPositionToEntity>(),    ECS::StableHashOf<Position>(),
        ECS::StableHashOf<SyncRotationToEntity>(),    ECS::StableHashOf<Rotation>(),
        ECS::StableHashOf<SyncRotationToTransform>(), ECS::StableHashOf<Counter>()};
    std::vector<std::unique_ptr<Mover>> movers;
    for (int i = 0; i < 32; ++i) {
        auto& obj = scene->CreateObject("mover");
        auto& c = obj.AddComponent<EntitiesExt::EntityContainer>(
            types, EntitiesExt::EntityContainer::HashOfSet(types));
        c.AddTransform(obj.GetTransform());
        auto m = std::make_unique<Mover>();
        m->transform = &obj.GetTransform();
        m->container = &c;
        Core::UpdateSystemExt::StartUpdate(m.get());
        Core::UpdateSystemExt::StartFixedUpdate(m.get());
        Core::UpdateSystemExt::StartLateUpdate(m.get());
        movers.push_back(std::move(m));
    }
    // Warm-up: buffers, pools and job slots reach their working size, and the
    // thread pool has started the workers the jobs ask for.
    Frames(100);

    std::size_t allocations = 0, elsewhere = 0;
    {
        TestSupport::AllocationScope scope;
        Frames(5);
        allocations = scope.Count();
        elsewhere = scope.CountOnOtherThreads();
    }
    EXPECT_EQ(allocations, 0u) << elsewhere << " of them on other threads";
    EXPECT_EQ(em().GetComponentData<Counter>(movers[0]->container->Entity).Value, 104);

    for (auto& m : movers) {
        Core::UpdateSystemExt::StopUpdate(m.get());
        Core::UpdateSystemExt::StopFixedUpdate(m.get());
        Core::UpdateSystemExt::StopLateUpdate(m.get());
    }
    ECS::Jobs::SetWorkerCount(workers);
}

} // namespace
