#pragma once
// Base of one cell of a 3-D preview strip: a pooled object with a model root
// the previewed model hangs under, and the strip offset that centres it.
#include "engine/scene/Behaviour.h"
#include "engine/scene/IGenericPoolElement.h"

namespace Engine {
class Material;
class Transform;
} // namespace Engine

namespace UI::SkinScreens {

class CellView3D : public Engine::Behaviour, public Engine::IGenericPoolElement {
public:
    // ---- designer fields
    Engine::Transform* _modelRoot = nullptr;

    // The local x the strip's carrier takes to centre this cell.
    float OffsetX = 0.0f;

    virtual void Select() = 0;
    virtual void Deselect() = 0;
    // Takes the model (and its reel) from their pools and hangs them under the model root.
    virtual void AttachModel() = 0;
    // Gives the model back, then the cell itself.
    virtual void Discard() = 0;

    bool IsAvailable() const override { return false; }
    void Commission() override;
    // Hides the cell and returns it to its pool.
    void Decommission() override;
};

} // namespace UI::SkinScreens
