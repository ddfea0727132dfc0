/*
 * Hands out unique serial numbers from 1 upwards, also across threads.
 */
#include "engine/render/DeviceResource.h"

#include <atomic>

namespace Engine {

std::uint64_t NextRenderObjectId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace Engine
