#pragma once
// Static access to the update dispatch of the default entity world. Without a
// default world (before start-up builds it, after shutdown) every call does
// nothing, so unregistering during shutdown is harmless.
#include "core/UpdateSystem.h"

namespace Core {

class UpdateSystemExt {
public:
    // The default world's dispatch, created there on first request; null without a default world.
    static UpdateSystem* Get();

    static void StartUpdate(IUpdatable* obj);
    static void StopUpdate(IUpdatable* obj);
    static void StartFixedUpdate(IFixedUpdatable* obj);
    static void StopFixedUpdate(IFixedUpdatable* obj);
    static void StartLateUpdate(ILateUpdatable* obj);
    static void StopLateUpdate(ILateUpdatable* obj);
};

} // namespace Core
