#pragma once

namespace Core {

// Receives OnSystemFixedUpdate once per fixed simulation step while registered with the update dispatch.
class IFixedUpdatable {
public:
    virtual ~IFixedUpdatable() = default;
    // deltaTime: the scaled time step in seconds.
    virtual void OnSystemFixedUpdate(float deltaTime) = 0;
};

} // namespace Core
