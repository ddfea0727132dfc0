#pragma once
// The GPU side of a mesh or texture. The CPU object owns it through a GpuSlot;
// the device that made it fills it in lazily on first use, so meshes and
// textures can be built and tested without any device.
#include <cstdint>
#include <memory>

namespace Engine {

// Base of a backend's GPU object (buffers, texture names); its destructor frees them.
class DeviceResource {
public:
    virtual ~DeviceResource() = default;
};

// Where a CPU object keeps its GPU twin and the version it was made from.
struct GpuSlot {
    std::unique_ptr<DeviceResource> Resource;
    const void* Owner = nullptr; // the device that made Resource
    std::uint64_t Version = 0;   // CPU data version uploaded
};

// Serial numbers for meshes, materials and textures: a stable order for sorting
// draws (addresses differ between runs, creation order does not).
std::uint64_t NextRenderObjectId();

} // namespace Engine
