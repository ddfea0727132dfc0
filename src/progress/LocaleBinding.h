#pragma once
// How one text widget is filled from the locale table: a key, a format key
// with parameters, or a multikey (pieces joined by KeySeparator).
#include "engine/rx/Subscription.h"
#include "engine/scene/ObjectId.h"

#include <string>
#include <vector>

namespace Engine {
class Text;
}

namespace Progress {

struct LocaleBinding {
    int Id = 0;
    std::string Key;
    Engine::Text* Text = nullptr;
    // The widget's object: the binding is dead once the scene no longer resolves it.
    Engine::ObjectId Owner;
    bool LocalizeParams = false;
    std::vector<std::string> MultiKeys; // the format parameters
    char KeySeparator = 0;              // 0: not a multikey
    bool CheckIfEmpty = false;
    Rx::Subscription CultureSubscription;
};

} // namespace Progress
