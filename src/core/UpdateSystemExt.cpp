/*
 * Forwards every start and stop call to the UpdateSystem of the default world. The world is looked
 * up on each call and no pointer is cached here, so a call follows whichever world is the default
 * at that moment.
 */
#include "core/UpdateSystemExt.h"

#include "engine/ecs/World.h"

namespace Core {

UpdateSystem* UpdateSystemExt::Get() {
    ECS::World* world = ECS::World::DefaultGameObjectInjectionWorld;
    // Stop calls come through here too, so one made first also creates the system.
    return world ? world->GetOrCreateSystem<UpdateSystem>() : nullptr;
}

void UpdateSystemExt::StartUpdate(IUpdatable* obj) {
    if (auto* s = Get()) s->StartUpdate(obj);
}
void UpdateSystemExt::StopUpdate(IUpdatable* obj) {
    if (auto* s = Get()) s->StopUpdate(obj);
}
void UpdateSystemExt::StartFixedUpdate(IFixedUpdatable* obj) {
    if (auto* s = Get()) s->StartFixedUpdate(obj);
}
void UpdateSystemExt::StopFixedUpdate(IFixedUpdatable* obj) {
    if (auto* s = Get()) s->StopFixedUpdate(obj);
}
void UpdateSystemExt::StartLateUpdate(ILateUpdatable* obj) {
    if (auto* s = Get()) s->StartLateUpdate(obj);
}
void UpdateSystemExt::StopLateUpdate(ILateUpdatable* obj) {
    if (auto* s = Get()) s->StopLateUpdate(obj);
}

} // namespace Core
