/*
 * Switches a pooled strip cell on when it is taken, and hides, unparents and returns it when it is
 * given back.
 */
#include "ui/SkinScreen/CellView3D.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace UI::SkinScreens {

void CellView3D::Commission() {
    Object().SetActive(true);
}

void CellView3D::Decommission() {
    Object().SetActive(false);
    // Unparented first, so a pooled cell no longer hangs under the strip's carrier.
    GetTransform().SetParent(nullptr, false);
    ReturnToPool();
}

} // namespace UI::SkinScreens
