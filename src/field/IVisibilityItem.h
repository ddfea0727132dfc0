#pragma once
// Something whose visibility to the game camera others ask about (a harvester): it keeps one
// bounding sphere in the visibility system while it is tracked.
#include <glm/vec3.hpp>

namespace Field {

class IVisibilityItem {
public:
    virtual ~IVisibilityItem() = default;
    virtual float VisibilityRadius() const = 0;
    virtual glm::vec3 Position() const = 0;
    // The item's slot in the visibility system; -1 while not tracked.
    virtual int VisibilityIndex() const = 0;
    virtual void SetVisibilityIndex(int index) = 0;

    void AddToVisibilitySystem();
    void RemoveFromVisibilitySystem();
    void UpdateVisibilityPosition();
    bool IsVisible() const;
};

} // namespace Field
