#include "core/UpdateSystem.h"

#include "engine/app/AppLoop.h"
#include "engine/rx/MainThreadDispatcher.h"

namespace Core {

void UpdateSystem::OnCreate() {
    _loop = Engine::AppLoop::Current();
    if (_loop == nullptr) return; // a world without a loop: passes are run by hand
    auto& dispatcher = Rx::MainThreadDispatcher::Of(*_loop);
    _fixedRoutine =
        dispatcher.StartFixedUpdateRoutine([this] { RunFixedUpdatePass(_loop->Time().FixedDeltaTime); });
    _lateRoutine = dispatcher.StartLateUpdateRoutine([this] { RunLateUpdatePass(_loop->Time().DeltaTime); });
}

void UpdateSystem::OnDestroy() {
    _fixedRoutine.Dispose();
    _lateRoutine.Dispose();
}

void UpdateSystem::OnUpdate() {
    // Behaviours move transforms and read entities: the copy jobs scheduled
    // earlier in the frame must be done before any of them runs.
    Dependency.Complete();
    RunUpdatePass(DeltaTime());
}

void UpdateSystem::RunUpdatePass(float frameDeltaTime) {
    _update.RunPass(frameDeltaTime * TimeScaleMultiplier,
                    "[Update] Unhandled ex:: ", [](IUpdatable* o, float dt) { o->OnSystemUpdate(dt); });
}

void UpdateSystem::RunFixedUpdatePass(float fixedDeltaTime) {
    _fixed.RunPass(fixedDeltaTime * TimeScaleMultiplier, "[FixedUpdate] Unhandled ex:: ",
                   [](IFixedUpdatable* o, float dt) { o->OnSystemFixedUpdate(dt); });
}

void UpdateSystem::RunLateUpdatePass(float frameDeltaTime) {
    _late.RunPass(frameDeltaTime * TimeScaleMultiplier, "[LateUpdate] Unhandled ex:: ",
                  [](ILateUpdatable* o, float dt) { o->OnSystemLateUpdate(dt); });
}

} // namespace Core
