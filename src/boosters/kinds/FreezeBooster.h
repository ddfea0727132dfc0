#pragma once
// The behaviour of a freeze: the activator's own (positive, no stat change) or
// one on every other living harvester (negative: its speed multiplied by 0,
// with the ice effect). Removed, it ends its effects and returns to its pool.
#include "boosters/BoosterLogicBase.h"

namespace Boosters {

class FreezeBooster : public BoosterLogicBase {
public:
    bool PositiveEffect() const override { return _positiveEffect; }
    void SetPositiveEffect(bool positive) { _positiveEffect = positive; }
    void Remove(bool forced) override;

private:
    bool _positiveEffect = true;
};

} // namespace Boosters
