/*
 * The static calls act on the registered manager and its single stack: ShowScreen hides the screen
 * it covers but keeps it there for GoBack. Start clears everything, opens the main menu and
 * subscribes to the game manager; from then on OnChangeState moves the screens, the HUD and the
 * loading overlay along with the game. Methods that remove a screen and hide it change the stack
 * first, so a hide hook that looks at the stack sees it without that screen.
 */
#include "ui/UIManager.h"

#include "ui/WindowUI.h"

#include "analytics/AnalyticsManager.h"
#include "core/GameManager.h"
#include "core/signals/GameState.h"
#include "core/signals/Hub.h"
#include "engine/scene/SceneObject.h"
#include "monetization/AdsController.h"

#include <algorithm>

namespace UI {

UIManager::~UIManager() {
    // Cleared here as well as in OnDestroy, so the pointer cannot outlive the manager; the
    // comparison keeps a second manager from unregistering the first.
    if (s_instance == this) s_instance = nullptr;
}

void UIManager::Awake() {
    if (s_instance == nullptr) s_instance = this;
}

void UIManager::Start() {
    // This has to come before the menu is shown, because it empties the stack and would hide the
    // menu again.
    ForceHideAll();
    ShowScreen(EScreenType::MainMenuScreen);
    // The game manager must exist by now: this is the one place that subscribes, and without it
    // the screens do not follow the game's states.
    if (Core::GameManager* gm = Core::GameManager::Instance())
        gm->StateChanged().Subscribe([this](const Core::StateChange& c) { OnChangeState(c); }).AddTo(_ltt);
}

void UIManager::OnDestroy() {
    _ltt.Dispose();
    if (s_instance == this) s_instance = nullptr;
}

WindowUI* UIManager::FindScreen(EScreenType type) const {
    for (WindowUI* s : _allScreens)
        if (s && s->ScreenType() == type) return s;
    return nullptr;
}

void UIManager::ShowScreen(EScreenType type) {
    UIManager* m = s_instance;
    if (!m) return;
    WindowUI* top = m->TopScreen();
    // Only the top is compared. With A and B on the stack, showing B does nothing, but showing A
    // pushes it a second time, and GoBack then returns to B.
    if (top && top->ScreenType() == type) return;
    WindowUI* screen = m->FindScreen(type);
    // Looked up before the top is hidden, so asking for a type that is not listed leaves the
    // current screen up.
    if (!screen) return;
    if (top) top->Hide(); // it stays in the stack, for GoBack
    m->_screenStack.push_back(screen);
    screen->Show();
}

void UIManager::HideScreen(EScreenType type) {
    UIManager* m = s_instance;
    if (!m) return;
    auto& stack = m->_screenStack;
    // Searches from the bottom of the stack. Entries need no null check, since ShowScreen pushes
    // only screens it has found.
    const auto it = std::find_if(stack.begin(), stack.end(),
                                 [type](const WindowUI* s) { return s->ScreenType() == type; });
    if (it == stack.end()) return;
    WindowUI* screen = *it;
    stack.erase(it);
    screen->Hide();
}

void UIManager::GoBack() {
    UIManager* m = s_instance;
    if (!m || m->_screenStack.empty()) return;
    WindowUI* top = m->_screenStack.back();
    m->_screenStack.pop_back();
    top->Hide();
    if (WindowUI* next = m->TopScreen()) next->Show();
}

void UIManager::HideAllScreens() {
    if (UIManager* m = s_instance) {
        if (!m->_screenStack.empty()) {
            WindowUI* top = m->_screenStack.back();
            // Hiding the top is enough, because ShowScreen already hid each screen it covered.
            m->_screenStack.clear();
            top->Hide();
        }
    }
    Core::Hub::HideAllScreens.Fire();
}

// Forgets the screens without hiding them: the top one stays visible, and GoBack can no longer
// close it.
void UIManager::EmptyStack() {
    if (UIManager* m = s_instance) m->_screenStack.clear();
}

void UIManager::ShowWaitingScreen() {
    if (UIManager* m = s_instance; m && m->waitingScreen) m->waitingScreen->Show();
}

void UIManager::HideWaitingScreen() {
    if (UIManager* m = s_instance; m && m->waitingScreen) m->waitingScreen->Hide();
}

void UIManager::ShowLoadingScreen() {
    if (UIManager* m = s_instance; m && m->loadingScreen && !m->loadingScreen->IsActive())
        m->loadingScreen->Show();
}

void UIManager::HideLoadingScreen() {
    if (UIManager* m = s_instance; m && m->loadingScreen) m->loadingScreen->Hide();
}

void UIManager::GamePlayHUDShow() {
    if (gamePlayHUD) gamePlayHUD->Show();
}

void UIManager::GamePlayHUDHide() {
    if (gamePlayHUD) gamePlayHUD->Hide();
}

void UIManager::ForceHideAll() {
    HideAllScreens();
    // ForceHide skips OnHideBegin, so apart from the top of the stack, hidden just above, these
    // screens get no chance to clean up here.
    for (WindowUI* s : _allScreens)
        if (s) s->ForceHide();
    GamePlayHUDHide();
    if (waitingScreen) waitingScreen->Hide();
    if (loadingScreen) loadingScreen->Hide();
}

void UIManager::OnChangeState(const Core::StateChange& change) {
    using Core::GameState;
    // The state being left is handled first. Going from GameOver to MainMenu clears the stack and
    // then pushes the menu; in the reverse order the menu would be hidden as soon as it appeared.
    switch (change.lastGameState) {
    case GameState::RateUs:
        GamePlayHUDHide();
        break;
    case GameState::GameOver:
        GamePlayHUDHide();
        HideAllScreens();
        break;
    case GameState::MainMenu:
        HideAllScreens();
        break;
    default:
        break;
    }
    switch (change.newGameState) {
    case GameState::Revive:
        if (!Monetization::AdsController::IsRewardedReady()) {
            // Asked for inside a state change: the game over it leads to waits for this change to end.
            if (Core::GameManager* gm = Core::GameManager::Instance()) gm->CancelRevive();
            return;
        }
        if (Analytics::AnalyticsManager* analytics = Analytics::AnalyticsManager::Instance())
            analytics->VideoAdsAvailableEvent(Analytics::AdsType::Reward, "revive", "success");
        ShowScreen(EScreenType::ReviveScreen);
        break;
    case GameState::GamePrepare:
        GamePlayHUDShow();
        break;
    case GameState::GamePlay:
        // The match lifecycle's part: the field is built, the loading cover goes.
        HideLoadingScreen();
        break;
    case GameState::MainMenu:
        // A match left from its pause overlay comes here straight from play.
        GamePlayHUDHide();
        ShowScreen(EScreenType::MainMenuScreen);
        break;
    default:
        break;
    }
}

std::vector<std::string> UIManager::VisibleScreens() const {
    std::vector<std::string> names;
    if (loadingScreen && loadingScreen->IsActive()) names.emplace_back(ToString(EScreenType::LoadingScreen));
    if (waitingScreen && waitingScreen->IsActive()) names.emplace_back(ToString(EScreenType::WaitingScreen));
    // Both this list and the stack are walked backwards, because their last entry counts as the
    // topmost.
    for (auto it = _ownScreens.rbegin(); it != _ownScreens.rend(); ++it)
        if (it->Root && it->Root->ActiveSelf()) names.push_back(it->Name);
    for (auto it = _screenStack.rbegin(); it != _screenStack.rend(); ++it)
        if ((*it)->IsActive()) names.emplace_back(ToString((*it)->ScreenType()));
    if (gamePlayHUD && gamePlayHUD->IsActive()) names.emplace_back(ToString(EScreenType::GamePlayHUD));
    return names;
}

std::vector<std::string> UIManager::VisibleScreenNames() {
    return s_instance ? s_instance->VisibleScreens() : std::vector<std::string>{};
}

} // namespace UI
