#pragma once

namespace Core {

// Receives OnSystemUpdate once per rendered frame while registered with the update dispatch.
class IUpdatable {
public:
    virtual ~IUpdatable() = default;
    // deltaTime: the scaled time step in seconds.
    virtual void OnSystemUpdate(float deltaTime) = 0;
};

} // namespace Core
