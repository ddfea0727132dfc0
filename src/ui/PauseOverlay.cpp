#include "ui/PauseOverlay.h"

#include "ui/UIManager.h"

#include "core/GameManager.h"
#include "core/signals/Hub.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace UI {

using Core::Hub;

void PauseOverlay::Awake() {
    if (_resumeBtn) _resumeBtn->OnClick.Subscribe([this](Rx::Unit) { Resume(); }).AddTo(_ltt);
    if (_menuBtn) _menuBtn->OnClick.Subscribe([this](Rx::Unit) { LeaveToMenu(); }).AddTo(_ltt);
    // A match that ends or is left while the overlay is up takes it along.
    Hub::GameplayExited.Subscribe([this] { Close(); }).AddTo(_ltt);
    if (_root) _root->SetActive(false);
}

void PauseOverlay::OnDestroy() {
    _ltt.Dispose();
}

bool PauseOverlay::IsShowing() const {
    return _root && _root->ActiveSelf();
}

void PauseOverlay::Update() {
    const Engine::Input* input = Engine::Input::Current();
    if (!input || !(input->KeyPressed(Engine::Key::Escape) || input->KeyPressed(Engine::Key::Back))) return;
    if (IsShowing())
        Resume();
    else
        Open();
}

void PauseOverlay::Open() {
    const Core::GameManager* gm = Core::GameManager::Instance();
    // Only a match in play: the revive offer, an advert or the results have their own way back.
    if (IsShowing() || !gm || gm->CurrentState() != Core::GameState::GamePlay ||
        !Core::GameManager::MatchRunning())
        return;
    Hub::PauseStateChanged.OnNext(true);
    if (_root) _root->SetActive(true);
}

void PauseOverlay::Close() {
    if (_root) _root->SetActive(false);
}

void PauseOverlay::Resume() {
    if (!IsShowing()) return;
    Hub::PlayBtnClick.Fire();
    Close();
    Hub::PauseStateChanged.OnNext(false);
}

void PauseOverlay::LeaveToMenu() {
    if (!IsShowing()) return;
    Hub::PlayBtnClick.Fire();
    Close();
    if (Core::GameManager* gm = Core::GameManager::Instance()) gm->LeaveMatch();
}

} // namespace UI
