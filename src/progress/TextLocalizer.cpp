/*
 * Connects an object's text widget to a locale key in Start, so Key must be set before then.
 */
#include "progress/TextLocalizer.h"

#include "progress/LocaleExt.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace Progress {

void TextLocalizer::Start() {
    _text = Object().GetComponent<Engine::Text>();
    if (_text) LocaleExt::Bind(*_text, Key);
}

} // namespace Progress
