#pragma once
// Decides which full screen is visible. Screens of the stack show one at a
// time (the last pushed); the HUD, the waiting and the loading overlays are
// shown and hidden directly and never enter the stack. It follows the game's
// state machine: the main menu in the menu state, the HUD from a match's
// preparation until its end, the revive offer when a revive may be bought.
// Every static entry point does nothing while no manager exists.
#include "ui/EScreenType.h"

#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

namespace Core {
struct StateChange;
}
namespace Engine {
class SceneObject;
}

namespace UI {

class WindowUI;

class UIManager : public Engine::Behaviour {
public:
    UIManager() = default;
    ~UIManager() override;

    // ---- designer fields
    WindowUI* gamePlayHUD = nullptr;
    WindowUI* waitingScreen = nullptr;
    WindowUI* loadingScreen = nullptr;
    // The screens ShowScreen can find.
    std::vector<WindowUI*> _allScreens;
    // Screens that show themselves on their own signals (the result of a
    // match): not part of the stack, listed by name among the visible screens.
    struct NamedScreen {
        std::string Name;
        Engine::SceneObject* Root = nullptr;
    };
    std::vector<NamedScreen> _ownScreens;

    // The first manager created, or nullptr.
    static UIManager* Instance() { return s_instance; }
    // The last entry of the stack, or nullptr.
    WindowUI* TopScreen() const { return _screenStack.empty() ? nullptr : _screenStack.back(); }
    const std::vector<WindowUI*>& ScreenStack() const { return _screenStack; }

    static void ShowScreen(EScreenType type);
    // Hides and removes the first screen of that type in the stack; the one below is not shown again.
    static void HideScreen(EScreenType type);
    // Hides and removes the top screen, then shows the new top.
    static void GoBack();
    // Hides the top screen and empties the stack; always fires Hub.HideAllScreens.
    static void HideAllScreens();
    static void EmptyStack();
    static void ShowWaitingScreen();
    static void HideWaitingScreen();
    // Not restarted when it already shows.
    static void ShowLoadingScreen();
    static void HideLoadingScreen();

    void GamePlayHUDShow();
    void GamePlayHUDHide();
    // HideAllScreens, every screen force-hidden, the HUD and both overlays hidden.
    void ForceHideAll();

    // The names of the visible screens, topmost first: the loading and waiting
    // overlays, the screens that show themselves, the stack, then the HUD.
    std::vector<std::string> VisibleScreens() const;
    // VisibleScreens of the manager, or none.
    static std::vector<std::string> VisibleScreenNames();

    // Tests only: forgets the instance.
    static void ResetForTests() { s_instance = nullptr; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnChangeState(const Core::StateChange& change);
    WindowUI* FindScreen(EScreenType type) const;

    static inline UIManager* s_instance = nullptr;
    std::vector<WindowUI*> _screenStack;
    Rx::CompositeDisposable _ltt;
};

} // namespace UI
