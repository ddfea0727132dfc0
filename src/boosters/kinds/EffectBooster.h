#pragma once
// The behaviour of the kinds that act through their stat change or once at
// activation (speed, mega reel, truck multiplier, bonus plants): it carries the
// countdown and the kind's visuals (its own model, if the template has one, and
// attached effects). Removing it ends its effects and returns it to its pool.
#include "boosters/BoosterLogicBase.h"

namespace Boosters {

class EffectBooster : public BoosterLogicBase {
public:
    void Remove(bool forced) override;
};

} // namespace Boosters
