#pragma once

namespace Core {

// Receives OnSystemLateUpdate once per frame in the late phase, after all per-frame work while registered
// with the update dispatch.
class ILateUpdatable {
public:
    virtual ~ILateUpdatable() = default;
    // deltaTime: the scaled time step in seconds.
    virtual void OnSystemLateUpdate(float deltaTime) = 0;
};

} // namespace Core
