#pragma once
// The update dispatch: objects that need per-frame, fixed-step or late calls
// register here for as long as they need them, and share three loops instead of
// each receiving its own engine callback. Every time step handed out is scaled
// by TimeScaleMultiplier (0 while paused). Registration is safe from inside any
// callback and takes effect at the next pass of that kind; an object whose
// callback throws is logged and dropped.
#include "core/IFixedUpdatable.h"
#include "core/ILateUpdatable.h"
#include "core/IUpdatable.h"
#include "core/UpdateDispatchSet.h"
#include "engine/ecs/SystemBase.h"
#include "engine/rx/Subscription.h"
#include "world/AfterSimulationGroup.h"

namespace Engine {
class AppLoop;
}

namespace Core {

class UpdateSystem : public ECS::SystemBase {
    ECS_SYSTEM(UpdateSystem, ECS::SystemBase, "Core.UpdateSystem");
    ECS_PLACEMENT(ECS::InGroup<EntitiesExt::AfterSimulationGroup>());

    UpdateSystem() { AlwaysUpdate = true; }

    float TimeScaleMultiplier = 1.0f;

    void StartUpdate(IUpdatable* obj) { _update.Start(obj); }
    void StopUpdate(IUpdatable* obj) { _update.Stop(obj); }
    void StartFixedUpdate(IFixedUpdatable* obj) { _fixed.Start(obj); }
    void StopFixedUpdate(IFixedUpdatable* obj) { _fixed.Stop(obj); }
    void StartLateUpdate(ILateUpdatable* obj) { _late.Start(obj); }
    void StopLateUpdate(ILateUpdatable* obj) { _late.Stop(obj); }

    // One pass of each kind. The per-frame pass is this system's update; the
    // fixed and late passes run from routines on the app loop's dispatcher.
    void RunUpdatePass(float frameDeltaTime);
    void RunFixedUpdatePass(float fixedDeltaTime);
    void RunLateUpdatePass(float frameDeltaTime);

    // Live receivers of each kind (after the last pass applied its buffers).
    std::size_t UpdatableCount() const { return _update.Live.Size(); }
    std::size_t FixedUpdatableCount() const { return _fixed.Live.Size(); }
    std::size_t LateUpdatableCount() const { return _late.Live.Size(); }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    UpdateDispatchSet<IUpdatable> _update;
    UpdateDispatchSet<IFixedUpdatable> _fixed;
    UpdateDispatchSet<ILateUpdatable> _late;
    Engine::AppLoop* _loop = nullptr;
    Rx::Subscription _fixedRoutine;
    Rx::Subscription _lateRoutine;
};

} // namespace Core
