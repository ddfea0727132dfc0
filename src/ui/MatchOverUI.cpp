/*
 * Fills a card from the game-over signal: texts first, then the root is activated, then the
 * tweener plays from A to B. The subscriptions capture this and are held in _ltt, which OnDestroy
 * disposes.
 */
#include "ui/MatchOverUI.h"

#include "ui/NumberTexts.h"

#include "core/GameManager.h"
#include "core/signals/Hub.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "harvesters/HarvesterMachine.h"
#include "progress/Locale.h"
#include "util/ABTweener.h"

namespace UI {

void MatchOverUI::Awake() {
    Core::Hub::GameOver.Subscribe([this](const Core::GameOverData& d) { Show(d); }).AddTo(_ltt);
    Core::Hub::HideAllScreens.Subscribe([this] { Hide(); }).AddTo(_ltt);
    if (_root) _root->SetActive(false);
}

void MatchOverUI::OnDestroy() {
    _ltt.Dispose();
}

bool MatchOverUI::Showing() const {
    return _root && _root->ActiveSelf();
}

void MatchOverUI::Show(const Core::GameOverData& data) {
    if (!_root) return;
    const Progress::Locale* locale = Progress::Locale::Instance();
    // Without a locale the place and share lines come out empty instead of showing a raw key.
    auto format = [locale](const std::string& key, const std::string& value) {
        return locale ? locale->LocalizeFormat(key, {value}, false) : std::string();
    };
    // Any reason other than Collision gets the time-up title.
    if (_titleText)
        _titleText->SetText(Progress::Locale::GetLocal(
            data.Reason == Core::GameOverReason::Collision ? _collisionKey : _timeoutKey));
    const Core::GameManager* gm = Core::GameManager::Instance();
    const Harvesters::HarvesterMachine* user = gm ? gm->Player() : nullptr;
    if (_placeText)
        _placeText->SetText(gm ? format(_placeKey, NumberTexts::Whole(gm->CurrentPlayerPlace())) : "");
    if (_shareText)
        _shareText->SetText(user ? format(_shareKey, NumberTexts::Percentage(user->HarvestedAmount())) : "");
    _root->SetActive(true);
    if (_tweener) {
        // Going back to A first lets the pop-in play in full even when the card was already
        // showing B.
        _tweener->ForceA();
        _tweener->DoB();
    }
}

void MatchOverUI::Hide() {
    if (_tweener) _tweener->ForceA();
    if (_root) _root->SetActive(false);
}

} // namespace UI
