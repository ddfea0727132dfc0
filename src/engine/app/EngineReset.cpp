/*
 * Calls the random generator's and the log's own test resets.
 */
#include "engine/app/EngineReset.h"

#include "engine/app/Log.h"
#include "engine/app/Random.h"

namespace Engine {

void ResetForTests() {
    Random::ResetForTests();
    Log::ResetForTests();
}

} // namespace Engine
