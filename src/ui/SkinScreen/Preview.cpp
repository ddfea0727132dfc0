/*
 * Keeps the active flag and the root object in step; without a root only the flag changes.
 */
#include "ui/SkinScreen/Preview.h"

#include "engine/scene/SceneObject.h"

namespace UI::SkinScreens {

void Preview::Show() {
    IsActive = true;
    if (_root) _root->SetActive(true);
}

void Preview::Hide() {
    IsActive = false;
    if (_root) _root->SetActive(false);
}

} // namespace UI::SkinScreens
