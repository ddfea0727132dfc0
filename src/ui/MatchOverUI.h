#pragma once
// The end of a match as the player sees it until the result screens exist: a
// card telling how the match ended (time up or wrecked), the user's place and
// share. It shows itself on Hub.GameOver and hides on Hub.HideAllScreens; the
// screen manager lists it among the visible screens as "MatchOver".
#include "core/signals/GameOverData.h"

#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"

#include <string>

namespace Engine {
class SceneObject;
class Text;
} // namespace Engine
namespace Util {
class ABTweener;
}

namespace UI {

class MatchOverUI : public Engine::Behaviour {
public:
    static constexpr const char* ScreenName = "MatchOver";

    // ---- designer fields
    Engine::SceneObject* _root = nullptr;
    Engine::Text* _titleText = nullptr;
    Engine::Text* _placeText = nullptr;
    Engine::Text* _shareText = nullptr;
    // Pops the card in (B shown, A hidden); none: it just appears.
    Util::ABTweener* _tweener = nullptr;
    std::string _timeoutKey = "timeUp";
    std::string _collisionKey = "wrecked";
    // Format strings: {0} is the place, the share's percentage text.
    std::string _placeKey = "yourPlace";
    std::string _shareKey = "yourShare";

    void Show(const Core::GameOverData& data);
    void Hide();
    bool Showing() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Rx::CompositeDisposable _ltt;
};

} // namespace UI
