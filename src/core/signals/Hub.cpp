/*
 * Gives each declared channel its single definition, replaces them all for tests, and stops the
 * build when the channel count drifts.
 */
#include "core/signals/Hub.h"

namespace Core {

#define CROPCHAIN_HUB_DEFINE(kind, type, name) type Hub::name;
CROPCHAIN_HUB_CHANNELS(CROPCHAIN_HUB_DEFINE)
#undef CROPCHAIN_HUB_DEFINE

void Hub::ResetForTests() {
#define CROPCHAIN_HUB_RESET(kind, type, name) name = type{};
    CROPCHAIN_HUB_CHANNELS(CROPCHAIN_HUB_RESET)
#undef CROPCHAIN_HUB_RESET
}

static_assert(Hub::ChannelCount == 69, "the hub has 69 channels");

} // namespace Core
