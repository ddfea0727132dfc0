/*
 * Runs the main menu from the moment it shows until a match starts: it refills the panels, credits
 * the last match's harvest, opens the next field and handles the buttons, the adverts, the
 * player's name and the question before quitting. Saved progress is read and written through
 * GameData, and the carousel reports its stops to OnLevelSelected. Timed steps go through Later,
 * so hiding the menu can cancel them together. A show either collects a match's plants or goes
 * straight to the bonus offer. Longer sequences block input at their start and release it in their
 * last step, so a new early exit has to release it too.
 */
#include "ui/MainMenu/MainMenuUI.h"
#include "ui/SkinScreen/SkinScreen.h"

#include "ui/MainMenu/BestBarUI.h"
#include "ui/MainMenu/HarvesterUI.h"
#include "ui/MainMenu/MainMenuLevels.h"
#include "ui/MainMenu/NameRules.h"
#include "ui/MainMenu/PlantCollectedItem.h"
#include "ui/MainMenu/PlantItemUI.h"
#include "ui/MainMenu/SettingsPanel.h"
#include "ui/MainMenu/UnlockNextFieldUI.h"
#include "ui/NumberTexts.h"
#include "ui/UIManager.h"

#include "analytics/AnalyticsManager.h"
#include "core/AdsWatchedTrackingData.h"
#include "core/GameManager.h"
#include "core/IngameManager.h"
#include "core/PlantCounts.h"
#include "core/UpdateSystemExt.h"
#include "core/signals/Hub.h"
#include "engine/app/AppLoop.h"
#include "engine/app/Random.h"
#include "engine/input/Input.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "monetization/AdsController.h"
#include "progress/CultureManager.h"
#include "progress/GameData.h"
#include "progress/LevelData.h"
#include "progress/LevelsSettings.h"
#include "progress/Locale.h"
#include "progress/PlantData.h"
#include "progress/SafePalette.h"
#include "progress/SkinData.h"
#include "progress/SkinGroup.h"
#include "progress/SupportedCultures.h"
#include "util/ABTweener.h"

#include <algorithm>
#include <cmath>

namespace UI::MainMenu {

using Progress::GameData;

// Covers destruction without OnDestroy. OnDestroy clears _updating, so the update is not stopped a
// second time here.
MainMenuUI::~MainMenuUI() {
    if (_updating) Core::UpdateSystemExt::StopUpdate(this);
}

// ------------------------------------------------------------------ state

int MainMenuUI::LastOpenLevel() const {
    // Field numbers count from 1 throughout the menu; without settings the first field stands in.
    return _levelsSettings ? _levelsSettings->GetLevelNumber(GameData::LastOpenLevel()) : 1;
}

int MainMenuUI::LevelsCount() const {
    return _levelsSettings ? _levelsSettings->LevelsCount() : 0;
}

bool MainMenuUI::InputBlocked() const {
    return disableInputObj && disableInputObj->ActiveSelf();
}

bool MainMenuUI::QuitAsked() const {
    return quitPrompt && quitPrompt->ActiveSelf();
}

// Blocks are not counted: the blocker object is simply on or off, so one release undoes however
// many blocks came before it.
void MainMenuUI::BlockInput(bool blocked) {
    if (disableInputObj) disableInputObj->SetActive(blocked);
}

void MainMenuUI::Later(float seconds, std::function<void()> fn) {
    Engine::DelayedCalls& delayed = GetScene().Loop().Delayed();
    // Ids of calls that already ran are dropped first, so the list does not grow while the menu
    // stays open and CancelLater goes over little more than the live ones.
    std::erase_if(_calls, [&delayed](Engine::DelayedCallId id) { return !delayed.IsPending(id); });
    _calls.push_back(delayed.After(seconds, std::move(fn)));
}

void MainMenuUI::CancelLater() {
    Engine::DelayedCalls& delayed = GetScene().Loop().Delayed();
    for (Engine::DelayedCallId id : _calls)
        delayed.Cancel(id);
    _calls.clear();
}

// ------------------------------------------------------------------ lifecycle

void MainMenuUI::OnAwake() {
    using Core::Hub;
    // The handlers capture this, so each subscription is tied to _ltt, which OnDestroy disposes
    // of; a subscription left out of it could call into a destroyed menu.
    Hub::AdsRewardedVideoWatched.Subscribe([this](const std::string& r) { OnRewardedWatched(r); })
        .AddTo(_ltt);
    Hub::AdsRewardedVideoCancelled.Subscribe([this] { OnRewardedCancelled(); }).AddTo(_ltt);
    const auto click = [this](Engine::Button* button, void (MainMenuUI::*handler)()) {
        if (button) button->OnClick.Subscribe([this, handler](Rx::Unit) { (this->*handler)(); }).AddTo(_ltt);
    };
    click(playBtn, &MainMenuUI::OnPlayClick);
    click(soundBtn, &MainMenuUI::OnSoundClick);
    click(vibroBtn, &MainMenuUI::OnVibroClick);
    click(colourBlindBtn, &MainMenuUI::OnColourBlindClick);
    Hub::ColourBlindSafeChanged.Subscribe([this](bool) { ApplySafeGround(); }).AddTo(_ltt);
    // The signal above reports changes only, so the setting already in force is applied once by
    // hand.
    ApplySafeGround();
    click(languageBtn, &MainMenuUI::OnLanguageClick);
    click(startBiggerBtn, &MainMenuUI::OnStartBiggerClick);
    click(bonusPlantBtn, &MainMenuUI::OnBonusPlantClick);
    if (settingsBtn)
        settingsBtn->OnClick
            .Subscribe([this](Rx::Unit) {
                if (settingsPanel) settingsPanel->Toggle();
            })
            .AddTo(_ltt);
    if (quitYesBtn) quitYesBtn->OnClick.Subscribe([this](Rx::Unit) { AnswerQuit(true); }).AddTo(_ltt);
    if (quitNoBtn) quitNoBtn->OnClick.Subscribe([this](Rx::Unit) { AnswerQuit(false); }).AddTo(_ltt);
    if (nameInputField) {
        nameInputField->CharacterLimit = NameRules::MaxLength;
        nameInputField->OnValueChanged.Subscribe([this](const std::string& t) { OnNameChanged(t); })
            .AddTo(_ltt);
        nameInputField->OnEndEdit.Subscribe([this](const std::string& t) { OnNameEndEdit(t); }).AddTo(_ltt);
    }
    if (quitPrompt) quitPrompt->SetActive(false);
    Hub::GiftOpen.Subscribe([this](const auto& gift) { OnGiftOpen(gift.X1, gift.X2); }).AddTo(_ltt);
    Hub::ScrollingToLevel.Subscribe([this](int) { HideBoostPlate(); }).AddTo(_ltt);
    Hub::GameplayEntered.Subscribe([this](Core::GameState) { HideBoostPlate(); }).AddTo(_ltt);
    Hub::SkinScreenOpened.Subscribe([this] { HideBoostPlate(); }).AddTo(_ltt);
    // The plate is switched off only after it has travelled back to state A by itself. A forced
    // jump to A is ignored, as OnGiftOpen uses one just before showing the plate anew.
    if (_boostPlateTweener)
        _boostPlateTweener->OnAReached()
            .Subscribe([this](bool forced) {
                if (!forced) _boostPlate.SetActive(false);
            })
            .AddTo(_ltt);
}

void MainMenuUI::OnStart() {
    if (mainMenuLevels) mainMenuLevels->OnLevelSelected = [this](int field) { OnLevelSelected(field); };
    if (startBiggerBtnText) startBiggerBtnText->OutlineColor = startBiggerUnderlayColor;
    if (bonusPlantBtnText) bonusPlantBtnText->OutlineColor = startBiggerUnderlayColor;
    // Progress that met a field's requirements without the menu seeing it (an older save).
    TryUnlockNextLevel();
    // _levelUnlocked holds the result of the latest TryUnlockNextLevel, here the call just above.
    if (_levelUnlocked) RunUnlockSequence();
}

void MainMenuUI::OnDestroy() {
    _ltt.Dispose();
    if (_updating) Core::UpdateSystemExt::StopUpdate(this);
    _updating = false;
}

// ------------------------------------------------------------------ showing

void MainMenuUI::ForceHide() {
    WindowUI::ForceHide();
    if (menuView) menuView->SetActive(false);
}

void MainMenuUI::OnShowBegin() {
    if (menuView) menuView->SetActive(true);
    _gameManager = Core::GameManager::Instance();
    // Set by OnPlayClick and cleared nowhere else, so without this the play button would stay dead
    // on the next show.
    _playPressed = false;
    // Sets the offer buttons at once instead of leaving them as they were until the first update.
    // The bonus offer stays off until GenerateBonusPlants has picked a plant.
    CheckOffers();
    if (!_updating) Core::UpdateSystemExt::StartUpdate(this);
    _updating = true;
    Core::Hub::MainMenuEntered.Fire();
    // Input stays blocked while the menu is set up. Without a match result it is released at the
    // end of this method; with one, the collection started by CollectPlants releases it.
    BlockInput(true);
    _onEndGotoLevelUnlock = nullptr;
    if (settingsPanel) settingsPanel->ForceClose();
    if (quitPrompt) quitPrompt->SetActive(false);

    RefillNextFieldPanel();
    if (unlockNextFieldUI) unlockNextFieldUI->Colorize(_elementsColor);
    if (bestBar) bestBar->Colorize(_elementsColor);
    for (Engine::Image* i : imagesForColorize)
        if (i) i->Color = _elementsColor;
    for (Engine::Text* t : labelsForColorize)
        if (t) t->OutlineColor = _elementsColor;
    // Set without notification, so that filling in the stored name does not run OnNameChanged as
    // if the player had typed it.
    if (nameInputField) nameInputField->SetTextWithoutNotify(GameData::PlayerName());
    ApplySwitchIcons();
    _isBonusPlantReceived = false;

    // The field of the match just played, else the last open one.
    Core::IngameManager* ingame = Core::IngameManager::Instance();
    // A score of zero is still a result. CollectPlants writes -1 once it has taken the harvest, so
    // the same match is not collected again on a later show.
    const bool matchResult = ingame && ingame->EarnedScore() >= 0.0f;
    int field = LastOpenLevel();
    if (matchResult && _levelsSettings) {
        const int played = _levelsSettings->GetLevelNumber(ingame->CurrentLevelId);
        // A number below 1 is not a field, so the last open one is kept.
        if (played >= 1) field = played;
    }
    // The inner max keeps the upper bound from falling below 1, since std::clamp is undefined when
    // its bounds are reversed. With no fields the range is 1 to 1.
    field = std::clamp(field, 1, std::max(LevelsCount(), 1));
    // Stored before the carousel is initialised, so a selection report for this same field does
    // not hide and replay the bar and the harvester.
    _prevLevelSelected = field;
    if (mainMenuLevels && _levelsSettings) mainMenuLevels->Init(*_levelsSettings, field);
    RefillBestBar(field);
    if (bestBar) bestBar->Show(false);
    if (harvester && mainMenuLevels) {
        mainMenuLevels->SetHarvesterToLevel(field, harvester->GetTransform());
        harvester->Show(false, false);
        if (GameData::StartBigger())
            harvester->SetBigger();
        else
            harvester->SetSmall();
    }

    if (matchResult) {
        Later(CollectDelay, [this] { CollectPlants(); });
    } else {
        GenerateBonusPlants();
        BlockInput(false);
    }
}

void MainMenuUI::OnHideBegin() {
    if (menuView) menuView->SetActive(false);
    // Without this, icons still waiting to launch, a delayed unblocking or a delayed game start
    // would run behind a hidden menu.
    CancelLater();
    _bonusPlantsGenerated = false;
    _allocatingPlants = false;
    _onEndGotoLevelUnlock = nullptr;
    // Icons still in flight go back to the pool; they stay in _icons for the next collection.
    for (PlantCollectedItem* icon : _icons)
        if (!icon->IsAvailable()) icon->Decommission();
    if (_updating) Core::UpdateSystemExt::StopUpdate(this);
    _updating = false;
    if (mainMenuLevels) mainMenuLevels->StopMovement();
    if (nameInputField && nameInputField->IsFocused()) nameInputField->EndEdit();
}

void MainMenuUI::ApplySwitchIcons() {
    if (soundOffIcon) soundOffIcon->SetActive(!GameData::IsSfxOn());
    if (vibroOffIcon) vibroOffIcon->SetActive(!GameData::IsVibroOn());
    if (colourBlindOffIcon) colourBlindOffIcon->SetActive(!GameData::ColourBlindSafe());
}

void MainMenuUI::RefillNextFieldPanel() {
    if (!unlockNextFieldUI) return;
    const int n = LastOpenLevel();
    // The panel describes field n + 1, so it disappears once the last field is open. With 10
    // fields, n = 9 shows the needs of field 10 and n = 10 shows nothing.
    const bool shown = n < LevelsCount();
    unlockNextFieldUI->Object().SetActive(shown);
    if (shown && _levelsSettings) unlockNextFieldUI->Init(n + 1, *_levelsSettings);
}

void MainMenuUI::RefillBestBar(int field) {
    if (!bestBar) return;
    const Progress::LevelData* level = _levelsSettings ? _levelsSettings->GetLevelDataAt(field) : nullptr;
    bestBar->Init(level ? GameData::GetBestPercentOfLevel(level->LevelId()) : 0.0f);
}

// ------------------------------------------------------------------ collecting and unlocking

int MainMenuUI::TryUnlockNextLevel() {
    const int n = LastOpenLevel();
    _levelUnlocked = _levelsSettings && GameData::UnlockNextLevel(*_levelsSettings);
    if (_levelUnlocked) {
        const Progress::LevelData* next = _levelsSettings->GetLevelDataAt(n + 1);
        if (next && next->HasSkinGroupToUnlock()) {
            _playUnlockAnim = true;
            if (mainMenuLevels) mainMenuLevels->HideGiftAt(n + 1);
        }
    }
    return n;
}

void MainMenuUI::CollectPlants() {
    Core::IngameManager* ingame = Core::IngameManager::Instance();
    const Core::PlantCounts* earned = ingame ? ingame->EarnedPlants() : nullptr;
    const int field = mainMenuLevels ? mainMenuLevels->SelectedLevel() : LastOpenLevel();
    // A stored multiplier below 1 counts as 1, so the reward step cannot shrink a harvest.
    const int multiplier = ingame && ingame->HasRewardMultiplier ? std::max(ingame->RewardMultiplier, 1) : 1;
    // Copied: the match's record is let go of below, once it is credited.
    const Core::PlantCounts plants = earned ? *earned : Core::PlantCounts();
    // Marks the result as spent before anything else happens, including on the early return below.
    if (ingame) ingame->SetLevelResult(-1.0f, nullptr);

    // Harvest on the last field counts towards nothing.
    if (plants.Empty() || LastOpenLevel() >= LevelsCount()) {
        RefillBestBar(field);
        if (bestBar) bestBar->Show(false);
        BlockInput(false);
        GenerateBonusPlants();
        return;
    }
    // The whole harvest is credited before an icon flies. The flight is only for show, so leaving
    // the menu halfway loses no plants.
    for (const Core::PlantCounts::Entry& e : plants.Entries())
        if (e.Plant && e.Count > 0) GameData::AddHarvestedPlant(*e.Plant, e.Count * multiplier);
    RefillBestBar(field);
    if (bestBar) bestBar->Show(false);
    // Has to follow the crediting above, since the unlock is judged on the harvested counts.
    const int n = TryUnlockNextLevel();
    _allocatingPlants = true;
    // The start time is handed from kind to kind, so the kinds fly one after another, and
    // EndCollection waits for the last of them.
    float at = 0.0f;
    for (const Core::PlantCounts::Entry& e : plants.Entries())
        if (e.Plant && e.Count > 0) at = FlyPlants(*e.Plant, e.Count * multiplier, n + 1, at);
    Later(at + AfterFlight, [this] { EndCollection(); });
}

// Schedules the flight of one kind, starting at the given time, and returns when the next kind may
// start. The panel counts up by the full amount even when it exceeds MaxIcons; only the number of
// icons is capped. Three icons from time 0 leave at 0, 1 and 2 times IconInterval, and the result
// is 3 times IconInterval plus KindInterval. A kind without a row takes no time.
float MainMenuUI::FlyPlants(const Progress::PlantData& kind, int amount, int field, float at) {
    PlantItemUI* row = unlockNextFieldUI ? unlockNextFieldUI->GetPlantPanelTransform(kind) : nullptr;
    if (!row) return at; // the next field does not need this kind
    const int icons = std::clamp(amount, 0, MaxIcons);
    if (icons == 0) return at;
    unlockNextFieldUI->SetupPlantCount(field, kind, amount, static_cast<float>(icons - 1) * IconInterval,
                                       at + CountUpDelay);
    glm::vec2 target{0.0f};
    // Icon positions are measured from the canvas centre. On a 1000 by 2000 canvas a row at (700,
    // 500) becomes (200, -500).
    if (Engine::RectTransform* rt = row->Object().GetComponent<Engine::RectTransform>())
        target = rt->CanvasPosition() - (_canvas ? _canvas->Size() * 0.5f : glm::vec2(0.0f));
    // The plant is captured by reference and used later, so the plant data itself must outlive the
    // flight; the caller's list of counts need not.
    for (int i = 0; i < icons; ++i)
        Later(at + static_cast<float>(i) * IconInterval, [this, &kind, target] { LaunchIcon(kind, target); });
    return at + static_cast<float>(icons) * IconInterval + KindInterval;
}

// Reuses an idle icon before asking the factory for another, so the pool grows no larger than the
// most icons needed at once. A null from the factory is not stored, because the loops over _icons
// do not check for it.
PlantCollectedItem* MainMenuUI::TakeIcon() {
    for (PlantCollectedItem* icon : _icons)
        if (icon->IsAvailable()) return icon;
    if (!plantCollectPrefab) return nullptr;
    PlantCollectedItem* icon = plantCollectPrefab();
    if (icon) _icons.push_back(icon);
    return icon;
}

glm::vec2 MainMenuUI::HarvesterOnCanvas() const {
    if (!_camera || !_canvas || !harvester) return glm::vec2(0.0f);
    const glm::vec3 viewport =
        _camera->GetCamera().WorldToViewportPoint(harvester->GetTransform().Position());
    // Viewport coordinates run from 0 to 1, canvas positions from the centre. The point (0.5,
    // 0.25) on a 1000 by 2000 canvas becomes (0, -500).
    return (glm::vec2(viewport) - glm::vec2(0.5f)) * _canvas->Size();
}

void MainMenuUI::LaunchIcon(const Progress::PlantData& kind, glm::vec2 target) {
    PlantCollectedItem* icon = TakeIcon();
    if (!icon) return;
    icon->Commission();
    const float shift =
        static_cast<float>(Engine::Random::Range(IconSpreadMin, IconSpreadMax)) * IconSpreadStep;
    // The start is worked out at launch, not when the flight was scheduled, so it matches where
    // the harvester is now. The shift spreads the icons sideways.
    const glm::vec2 from = HarvesterOnCanvas() + glm::vec2(shift, 0.0f);
    // The signal and the light vibration come with the end of the flight, once for each icon.
    icon->Fly(kind, from, target, IconFlightTime, [this] {
        Core::Hub::PlantFled.Fire();
        if (GameData::IsVibroOn()) _vibrationRequested.OnNext(Progress::VibroTypes::LightImpact);
    });
}

void MainMenuUI::EndCollection() {
    // Until now the panel kept showing the field the plants were gathered for; only after the
    // flights does it move on to the field after a new unlock.
    RefillNextFieldPanel();
    if (_levelUnlocked)
        RunUnlockSequence();
    else
        BlockInput(false);
    _allocatingPlants = false;
    GenerateBonusPlants();
}

// Scrolls to the field that has just opened, so LastOpenLevel already gives the new number here.
// While a further field remains, input stays blocked until ArriveAtUnlockedLevel; when the last
// field opens, the panel goes and input is released at once.
void MainMenuUI::RunUnlockSequence() {
    const int n = LastOpenLevel();
    // Set before the scroll starts, because the arrival comes back through OnLevelSelected, which
    // runs this callback.
    _onEndGotoLevelUnlock = [this] { ArriveAtUnlockedLevel(); };
    // GotoLevel takes a position counted from 0, so field 4 is reached with 3.
    if (mainMenuLevels) mainMenuLevels->GotoLevel(n - 1);
    if (unlockNextFieldUI && n >= LevelsCount()) {
        unlockNextFieldUI->Object().SetActive(false);
        BlockInput(false);
    } else {
        RefillNextFieldPanel();
        GenerateBonusPlants();
    }
    // The last field's skin group is granted like any other's.
    if (const Progress::LevelData* level = _levelsSettings ? _levelsSettings->GetLevelDataAt(n) : nullptr)
        Core::Hub::LevelUnlocked.Fire(level);
}

void MainMenuUI::ArriveAtUnlockedLevel() {
    _onEndGotoLevelUnlock = nullptr;
    if (mainMenuLevels) mainMenuLevels->GrowPlant(LastOpenLevel());
    Later(UnblockDelay, [this] { BlockInput(false); });
}

// ------------------------------------------------------------------ carousel

void MainMenuUI::OnLevelSelected(int field) {
    // Re-selecting the same field replays nothing, but a waiting arrival further down still runs.
    if (field != _prevLevelSelected) {
        _prevLevelSelected = field;
        RefillBestBar(field);
        if (bestBar && mainMenuLevels) {
            // Hidden before the move and shown after it, so the bar is not seen jumping between
            // fields.
            bestBar->Hide();
            mainMenuLevels->SetBarToLevel(field, *bestBar);
            bestBar->Show(true);
        }
        const int n = LastOpenLevel();
        // The harvester does not follow onto locked fields; it stays on the open field where it
        // last stood.
        if (field <= n && harvester && mainMenuLevels) {
            harvester->Hide();
            mainMenuLevels->SetHarvesterToLevel(field, harvester->GetTransform());
            harvester->Show(n > 1, _playUnlockAnim);
            _playUnlockAnim = false;
        }
    }
    if (_onEndGotoLevelUnlock) {
        // Moved out before the call because ArriveAtUnlockedLevel clears the member itself, which
        // would destroy the function while it runs. The reset after the move is needed because a
        // moved-from std::function has no specified content.
        std::function<void()> arrive = std::move(_onEndGotoLevelUnlock);
        _onEndGotoLevelUnlock = nullptr;
        arrive();
    }
}

// ------------------------------------------------------------------ offers

void MainMenuUI::OnSystemUpdate(float) {
    CheckOffers();
}

// Polled on every update, since the readiness of an advert and the end of the bonus timeout are
// asked for here, not signalled. The objects are touched only when their state has to change.
void MainMenuUI::CheckOffers() {
    const bool ready = Monetization::AdsController::IsRewardedReady();
    const bool bigger = ready && !GameData::StartBigger();
    const bool bonus = ready && _bonusPlantsGenerated && _gameManager &&
                       _gameManager->IsBonusPlantTimeoutEnd() && !_isBonusPlantReceived;
    if (_startBiggerGO && _startBiggerGO->ActiveSelf() != bigger) _startBiggerGO->SetActive(bigger);
    if (_bonusPlantGO && _bonusPlantGO->ActiveSelf() != bonus) _bonusPlantGO->SetActive(bonus);
}

// Picks the plant furthest from its goal for the next field and offers a share of that goal. With
// 10 of 40 (25%) and 8 of 20 (40%) the first is chosen. _bonusPlantsGenerated is set last, so an
// early return leaves the offer hidden.
void MainMenuUI::GenerateBonusPlants() {
    _bonusPlantsGenerated = false;
    _bonusPlantType = nullptr;
    _bonusPlantCount = 0;
    const int n = LastOpenLevel();
    if (!_levelsSettings || n >= LevelsCount()) return;
    const Progress::LevelData* next = _levelsSettings->GetLevelDataAt(n + 1);
    if (!next) return;
    const Progress::UnlockPlantInfo* lowest = nullptr;
    float lowestProgress = 0.0f;
    for (const Progress::UnlockPlantInfo& need : next->UnlockPlants()) {
        if (!need.PlantData || need.count <= 0) continue;
        const float progress =
            static_cast<float>(GameData::GetHarvestedPlantCount(*need.PlantData)) / need.count * 100.0f;
        if (progress >= 100.0f) continue;
        // The strict comparison keeps the first listed plant on a tie.
        if (!lowest || progress < lowestProgress) {
            lowest = &need;
            lowestProgress = progress;
        }
    }
    // There is no offer once even the slowest plant is halfway: for a goal of 30, 14 harvested
    // still gets one and 15 does not. The half is a whole-number division, so a goal of 5 has its
    // limit at 2.
    if (!lowest || GameData::GetHarvestedPlantCount(*lowest->PlantData) >= lowest->count / 2) return;
    if (bonusPlantPercentages.empty()) return;
    const float p = bonusPlantPercentages[static_cast<std::size_t>(
        Engine::Random::Range(0, static_cast<int>(bonusPlantPercentages.size())))];
    _bonusPlantType = lowest->PlantData;
    // The listed values act as fractions of the goal, rounded up: 0.25 of 30 is 7.5 and gives 8
    // plants.
    _bonusPlantCount = static_cast<int>(std::ceil(p * static_cast<float>(lowest->count)));
    ShowBonusCount();
    if (bonusPlantIcon) bonusPlantIcon(*_bonusPlantType);
    _bonusPlantsGenerated = true;
}

void MainMenuUI::ShowBonusCount() {
    const Progress::Locale* locale = Progress::Locale::Instance();
    if (locale && bonusPlantBtnText)
        bonusPlantBtnText->SetText(
            locale->LocalizeFormat(_bonusCountKey, {NumberTexts::Whole(_bonusPlantCount)}, false));
}

void MainMenuUI::TrackAd(const char* placement, const std::string& result) {
    const Analytics::AdsWatchedTrackingData data{Analytics::AdsType::Reward, placement, result};
    // The signal carries a pointer to a local, valid only while Fire runs, so a listener that
    // needs the data later has to copy it.
    Core::Hub::TrackAdWatched.Fire(&data);
}

void MainMenuUI::OnStartBiggerClick() {
    // One advert at a time: the answer does not say which offer it belongs to, so
    // OnRewardedWatched and OnRewardedCancelled go by which flag is set.
    if (_startBiggerRequested || _bonusPlantsRequested || !Monetization::AdsController::IsRewardedReady())
        return;
    _startBiggerRequested = true;
    BlockInput(true);
    if (auto* analytics = Analytics::AnalyticsManager::Instance())
        analytics->VideoAdsAvailableEvent(Analytics::AdsType::Reward, StartBiggerPlacement, "success");
    if (auto* ads = Monetization::AdsController::Instance()) ads->ShowRewarded(StartBiggerPlacement);
}

void MainMenuUI::OnBonusPlantClick() {
    if (_startBiggerRequested || _bonusPlantsRequested || !Monetization::AdsController::IsRewardedReady())
        return;
    if (!_bonusPlantsGenerated) return;
    // Set before the advert is shown, so an answer that arrives during the call is already matched
    // to this offer.
    _bonusPlantsRequested = true;
    BlockInput(true);
    if (auto* analytics = Analytics::AnalyticsManager::Instance())
        analytics->VideoAdsAvailableEvent(Analytics::AdsType::Reward, BonusPlantPlacement, "success");
    if (auto* ads = Monetization::AdsController::Instance()) ads->ShowRewarded(BonusPlantPlacement);
}

void MainMenuUI::OnRewardedWatched(const std::string& result) {
    if (_startBiggerRequested) {
        _startBiggerRequested = false;
        TrackAd(StartBiggerPlacement, result);
        GameData::SetStartBigger(true);
        if (harvester) harvester->SetBigger();
        BlockInput(false);
        return;
    }
    // With neither flag set, the advert was not asked for by this menu and is ignored.
    if (!_bonusPlantsRequested) return;
    _bonusPlantsRequested = false;
    TrackAd(BonusPlantPlacement, result);
    // Keeps the bonus offer hidden until the menu is shown again, apart from the timeout started
    // below.
    _isBonusPlantReceived = true;
    const Progress::PlantData* kind = _bonusPlantType;
    const int amount = _bonusPlantCount;
    if (!kind || amount <= 0) {
        BlockInput(false);
        return;
    }
    // Credited before the flight, as in CollectPlants, so hiding the menu cancels only the
    // animation.
    GameData::AddHarvestedPlant(*kind, amount);
    _allocatingPlants = true;
    if (_gameManager) _gameManager->StartBonusPlantTimeout();
    if (!unlockNextFieldUI || !unlockNextFieldUI->GetPlantPanelTransform(*kind)) {
        RefillNextFieldPanel();
        _allocatingPlants = false;
        BlockInput(false);
        return;
    }
    const float at = FlyPlants(*kind, amount, LastOpenLevel() + 1, 0.0f);
    Later(at + AfterFlight, [this] {
        RefillNextFieldPanel();
        _allocatingPlants = false;
        BlockInput(false);
    });
}

void MainMenuUI::OnRewardedCancelled() {
    // Worked out before the flags are cleared, as they are the only record of which offer was
    // running.
    const char* placement = _startBiggerRequested   ? StartBiggerPlacement
                            : _bonusPlantsRequested ? BonusPlantPlacement
                                                    : nullptr;
    if (!placement) return;
    _startBiggerRequested = false;
    _bonusPlantsRequested = false;
    TrackAd(placement, Analytics::AdsWatchedTrackingData::Cancelled);
    BlockInput(false);
}

// ------------------------------------------------------------------ buttons and name

void MainMenuUI::OnPlayClick() {
    if (_playPressed) return;
    Core::Hub::PlayBtnClick.Fire();
    BlockInput(true);
    const int n = LastOpenLevel();
    const int selected = mainMenuLevels ? mainMenuLevels->SelectedLevel() : n;
    int field = selected;
    // With field 3 the last open and 5 selected, the carousel scrolls back to 3 and that field is
    // played. The loading screen then waits for the delayed call, so the scroll can be seen; for
    // an open field it comes up at once.
    if (selected > n) {
        // A locked field: back to the last open one, which is played.
        field = n;
        if (mainMenuLevels) mainMenuLevels->GotoLevel(n - 1);
    } else {
        UIManager::ShowLoadingScreen();
    }
    const Progress::LevelData* level = _levelsSettings ? _levelsSettings->GetLevelDataAt(field) : nullptr;
    // The match's field has to be set before the delayed StartGame.
    if (Core::IngameManager* ingame = Core::IngameManager::Instance(); ingame && level)
        ingame->CurrentLevelId = level->LevelId();
    _playPressed = true;
    Later(PlayDelay, [this] {
        UIManager::ShowLoadingScreen();
        if (_gameManager) _gameManager->StartGame();
    });
}

void MainMenuUI::OnSoundClick() {
    GameData::SetIsSfxOn(!GameData::IsSfxOn());
    ApplySwitchIcons();
}

void MainMenuUI::OnVibroClick() {
    GameData::SetIsVibroOn(!GameData::IsVibroOn());
    ApplySwitchIcons();
}

void MainMenuUI::OnColourBlindClick() {
    GameData::SetColourBlindSafe(!GameData::ColourBlindSafe());
    ApplySwitchIcons();
}

void MainMenuUI::ApplySafeGround() {
    // A negative slot means the field model has no soil slot to colour.
    if (fieldSoilSlot < 0) return;
    const Progress::SafePalette* safe = Progress::SafePalette::InEffect();
    Engine::MaterialPropertyBlock block;
    if (safe) block.SetColor(Engine::ShaderIds::Color, safe->Ground);
    // An empty block gives the slot its own material's colour back.
    for (Engine::MeshRenderer* r : fieldGrounds)
        r->SetPropertyBlock(block, fieldSoilSlot);
}

void MainMenuUI::OnLanguageClick() {
    // The next culture the game ships a table for.
    const auto& cultures = Progress::SupportedCultures::Cultures;
    const std::string& current = Progress::CultureManager::CurrentCulture();
    std::size_t next = 0;
    // Steps through the list and wraps round: with three cultures, the third leads back to the
    // first. A current culture that is not listed also leads to the first.
    for (std::size_t i = 0; i < cultures.size(); ++i)
        if (cultures[i] == current) next = (i + 1) % cultures.size();
    Progress::CultureManager::SetCurrentCulture(cultures[next]);
    // Texts the menu filled itself follow the new table.
    RefillBestBar(_prevLevelSelected > 0 ? _prevLevelSelected : LastOpenLevel());
    if (_bonusPlantsGenerated) ShowBonusCount();
}

void MainMenuUI::OnNameChanged(const std::string& text) {
    if (!nameInputField || NameRules::IsValid(text)) return;
    // Written back without notification, otherwise the correction would call this handler again.
    nameInputField->SetTextWithoutNotify(NameRules::Filter(text));
}

void MainMenuUI::OnNameEndEdit(const std::string& text) {
    const std::string name = NameRules::FinishEdit(text, GameData::PlayerName());
    // The field shows the name as it is saved, which may differ from what was typed.
    if (nameInputField) nameInputField->SetTextWithoutNotify(name);
    GameData::SetPlayerName(name);
}

// ------------------------------------------------------------------ boost plate

void MainMenuUI::OnGiftOpen(const Progress::SkinGroup* group, const Progress::SkinData* skin) {
    if (!group || !group->HasBoost()) {
        _boostPlate.SetActive(false);
        return;
    }
    // Puts the plate back at its start, so a second gift plays the full entrance even while the
    // plate of the first is still in view.
    if (_boostPlateTweener) _boostPlateTweener->ForceA();
    _boostPlate.SetActive(true);
    _boostPlate.SetToBoostData(group->Boost(), skin ? skin->Color() : _elementsColor);
    if (_boostPlateTweener) _boostPlateTweener->DoB();
}

void MainMenuUI::HideBoostPlate() {
    if (!_boostPlate.IsActive()) return;
    if (!_boostPlateTweener) {
        _boostPlate.SetActive(false);
        return;
    }
    // The tweener already reports A while it is still moving there, so both conditions together
    // mean the plate is on its way out. A further signal then does not start the exit again.
    const bool leaving =
        _boostPlateTweener->CurrentState() == Util::ABTweener::State::A && _boostPlateTweener->IsAnimating();
    if (!leaving) _boostPlateTweener->DoA();
}

// ------------------------------------------------------------------ quitting

void MainMenuUI::Update() {
    if (!IsActive()) return;
    const Engine::Input* input = Engine::Input::Current();
    // One press undoes one layer: an open skin screen first, then an open question, and only then
    // is the question asked.
    if (!input || !(input->KeyPressed(Engine::Key::Escape) || input->KeyPressed(Engine::Key::Back))) return;
    // Back on the skin screen closes it, as its close button does.
    if (skinScreen && skinScreen->IsOpen()) {
        skinScreen->CloseScreen();
        return;
    }
    // Back on an open question takes the question back.
    if (QuitAsked())
        AnswerQuit(false);
    else
        AskToQuit();
}

void MainMenuUI::AskToQuit() {
    if (settingsPanel) settingsPanel->ForceClose();
    if (quitPrompt) quitPrompt->SetActive(true);
}

void MainMenuUI::AnswerQuit(bool quit) {
    if (quitPrompt) quitPrompt->SetActive(false);
    if (quit) GetScene().Loop().RequestQuit();
}

} // namespace UI::MainMenu
