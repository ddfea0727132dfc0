/*
 * Ties a holder to one particular use of a pooled effect and checks that tie on each access.
 */
#include "boosters/EffectLease.h"

#include "boosters/BoosterEffect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Boosters {

EffectLease::EffectLease(BoosterEffect& effect)
    : _scene(&effect.GetScene()), _object(effect.Object().Id()), _use(effect.Commissions()) {}

BoosterEffect* EffectLease::Get() const {
    if (_scene == nullptr) return nullptr;
    Engine::SceneObject* object = _scene->Resolve(_object);
    BoosterEffect* effect = object ? object->GetComponent<BoosterEffect>() : nullptr;
    // Being commissioned is not enough, since the effect may be out again for another holder; the
    // use number must match too.
    if (effect == nullptr || !effect->IsCommissioned || effect->Commissions() != _use) return nullptr;
    return effect;
}

} // namespace Boosters
