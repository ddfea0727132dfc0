#pragma once
// A booster's hold on a pooled effect it attached: the effect's object id
// (generation-checked) and the use of the effect it was taken for. The match
// cleanup gives auto-pooled effects back and destroys the idle ones while the
// booster that took them may still be out; Get() then yields nothing rather
// than a destroyed effect or one another booster took since.
#include "engine/scene/ObjectId.h"

#include <cstdint>

namespace Engine {
class Scene;
}

namespace Boosters {

class BoosterEffect;

class EffectLease {
public:
    EffectLease() = default;
    explicit EffectLease(BoosterEffect& effect);

    // The effect while it is still in the use it was taken for; nullptr once it went back.
    BoosterEffect* Get() const;

private:
    Engine::Scene* _scene = nullptr;
    Engine::ObjectId _object;
    std::uint32_t _use = 0;
};

} // namespace Boosters
