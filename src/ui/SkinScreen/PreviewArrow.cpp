/*
 * Switches an arrow's object only when its state differs, and treats a missing object as hidden.
 */
#include "ui/SkinScreen/PreviewArrow.h"

#include "engine/scene/SceneObject.h"

namespace UI::SkinScreens {

void PreviewArrow::Toggle(bool shown) const {
    if (_gameObject && _gameObject->ActiveSelf() != shown) _gameObject->SetActive(shown);
}

bool PreviewArrow::Shown() const {
    return _gameObject && _gameObject->ActiveSelf();
}

} // namespace UI::SkinScreens
