#pragma once
// A booster's identity everywhere: its designer id as a fixed 64-byte text
// (at most 61 bytes of UTF-8), so components and requests can carry it inline.
#include "progress/FixedString.h"

namespace Boosters {

using BoosterId = Progress::FixedString64;

} // namespace Boosters
