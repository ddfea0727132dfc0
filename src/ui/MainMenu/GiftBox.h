#pragma once
// The gift model standing on a locked field that grants a skin group. Pooled
// by the carousel: taken when a field shows its gift, given back when the
// field is unlocked.
#include "engine/scene/Behaviour.h"
#include "engine/scene/IGenericPoolElement.h"

namespace Engine {
class Transform;
}

namespace UI::MainMenu {

class GiftBox : public Engine::Behaviour, public Engine::IGenericPoolElement {
public:
    // Parents the gift under parent at zero local position, no rotation and unit scale, and shows it.
    void PlaceOn(Engine::Transform& parent);

    bool InUse() const { return _inUse; }
    bool IsAvailable() const override { return !_inUse; }
    void Commission() override;
    // Hides it; it is free for the next field.
    void Decommission() override;

private:
    bool _inUse = false;
};

} // namespace UI::MainMenu
