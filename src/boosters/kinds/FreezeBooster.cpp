/*
 * Decommissions the freeze; a forced removal drops its effects first.
 */
#include "boosters/kinds/FreezeBooster.h"

namespace Boosters {

void FreezeBooster::Remove(bool forced) {
    if (forced) DropEffects();
    Decommission();
}

} // namespace Boosters
