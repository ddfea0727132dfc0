/*
 * Decommissions the booster, dropping its effects first when the removal is forced.
 */
#include "boosters/kinds/EffectBooster.h"

namespace Boosters {

void EffectBooster::Remove(bool forced) {
    if (forced) DropEffects();
    Decommission();
}

} // namespace Boosters
