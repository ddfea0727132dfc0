#pragma once
// The main menu: the carousel of fields with the menu harvester, the best
// share on the selected field, the plants the next field requires, the
// player's name, the settings panel, two rewarded offers (a bigger reel for the
// next match, a gift of bonus plants) and the play button.
//
// After a match it credits the match's plants to the saved counts (times the
// result screen's multiplier when its advert was watched), flies them into the
// next-field panel, unlocks the next field when its requirements are met and
// scrolls there. Input is blocked from the moment it shows until the
// collection, the unlock scroll or a bonus flight is over; every path ends by
// unblocking. Escape (the phone's back button) asks before quitting.
//
// Section index: designer fields - state - showing - collecting and unlocking -
// carousel - offers - buttons and name - quitting.
#include "ui/WindowUI.h"

#include "core/IUpdatable.h"
#include "engine/app/DelayedCalls.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"
#include "engine/tween/Tween.h"
#include "progress/GameConfig.h"
#include "ui/SkinScreen/BoostDescriptionPlate.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <string>
#include <vector>

namespace Core {
class GameManager;
class PlantCounts;
} // namespace Core
namespace Engine {
class Button;
class CameraComponent;
class Canvas;
class Image;
class InputField;
class MeshRenderer;
class RectTransform;
class SceneObject;
class Text;
} // namespace Engine
namespace Progress {
class LevelsSettings;
class PlantData;
class SkinData;
class SkinGroup;
} // namespace Progress
namespace Util {
class ABTweener;
}

namespace UI::SkinScreens {
class SkinScreen;
}

namespace UI::MainMenu {

class BestBarUI;
class HarvesterUI;
class MainMenuLevels;
class PlantCollectedItem;
class SettingsPanel;
class UnlockNextFieldUI;

class MainMenuUI : public WindowUI, public Core::IUpdatable {
public:
    static constexpr const char* BonusPlantPlacement = "bonus_plant";
    static constexpr const char* StartBiggerPlacement = "start_bigger";
    // The flight of collected plants.
    static constexpr int MaxIcons = 20;
    static constexpr float IconInterval = 0.05f;
    static constexpr float IconFlightTime = 0.4f;
    static constexpr float CountUpDelay = 0.4f;
    static constexpr float KindInterval = 0.1f;
    static constexpr float AfterFlight = 1.0f;
    // Icons start this many whole canvas steps left or right of the harvester: -7 ... 6.
    static constexpr int IconSpreadMin = -7;
    static constexpr int IconSpreadMax = 7; // exclusive
    static constexpr float IconSpreadStep = 10.0f;
    // Seconds from showing to collecting, from arriving on a new field to unblocking, and
    // from the play button to the match.
    static constexpr float CollectDelay = 0.3f;
    static constexpr float UnblockDelay = 0.3f;
    static constexpr float PlayDelay = 0.5f;

    ~MainMenuUI() override;
    EScreenType ScreenType() const override { return EScreenType::MainMenuScreen; }
    void ForceHide() override;

    // ---- designer fields
    Progress::LevelsSettings* _levelsSettings = nullptr;
    MainMenuLevels* mainMenuLevels = nullptr;
    Engine::InputField* nameInputField = nullptr;
    SettingsPanel* settingsPanel = nullptr;
    Engine::SceneObject* soundOffIcon = nullptr;
    Engine::SceneObject* vibroOffIcon = nullptr;
    Engine::SceneObject* colourBlindOffIcon = nullptr;
    UnlockNextFieldUI* unlockNextFieldUI = nullptr;
    std::vector<Engine::Image*> imagesForColorize;
    std::vector<Engine::Text*> labelsForColorize;
    glm::vec4 _elementsColor{1.0f};
    BestBarUI* bestBar = nullptr;
    Engine::SceneObject* disableInputObj = nullptr;
    HarvesterUI* harvester = nullptr;
    Engine::Button* bonusPlantBtn = nullptr;
    Engine::SceneObject* _bonusPlantGO = nullptr;
    std::function<void(const Progress::PlantData&)> bonusPlantIcon;
    Engine::Text* bonusPlantBtnText = nullptr;
    // Format key of the gift's count ("x{0}").
    std::string _bonusCountKey = "plantCount";
    Engine::Button* startBiggerBtn = nullptr;
    Engine::SceneObject* _startBiggerGO = nullptr;
    Engine::Text* startBiggerBtnText = nullptr;
    glm::vec4 startBiggerUnderlayColor{0.0f};
    Engine::Button* playBtn = nullptr;
    Engine::Button* settingsBtn = nullptr;
    Engine::Button* soundBtn = nullptr;
    Engine::Button* vibroBtn = nullptr;
    Engine::Button* colourBlindBtn = nullptr;
    // The carousel's ground models and the slot the crop stands on: colour-blind safe mode darkens it.
    std::vector<Engine::MeshRenderer*> fieldGrounds;
    int fieldSoilSlot = -1;
    Engine::Button* languageBtn = nullptr;
    Engine::RectTransform* _plantRoot = nullptr;
    std::function<PlantCollectedItem*()> plantCollectPrefab;
    // The share of a requirement the bonus gift may bring, one drawn per offer.
    std::vector<float> bonusPlantPercentages{0.15f, 0.2f, 0.25f};
    // Where icons take off: the menu harvester as the menu camera sees it.
    Engine::CameraComponent* _camera = nullptr;
    Engine::Canvas* _canvas = nullptr;
    // The carousel's world with the menu camera: on while the menu shows.
    Engine::SceneObject* menuView = nullptr;
    // The question asked before quitting, with its two answers.
    Engine::SceneObject* quitPrompt = nullptr;
    Engine::Button* quitYesBtn = nullptr;
    Engine::Button* quitNoBtn = nullptr;
    // The skin screen opened from the menu (none without skins).
    SkinScreens::SkinScreen* skinScreen = nullptr;
    // The boost of a skin group just unpacked from its gift, and its show/hide animator
    // (A hidden, B shown).
    SkinScreens::BoostDescriptionPlate _boostPlate;
    Util::ABTweener* _boostPlateTweener = nullptr;

    // ---- state
    bool AllocatingPlants() const { return _allocatingPlants; }
    bool InputBlocked() const;
    bool LevelUnlocked() const { return _levelUnlocked; }
    bool BonusOfferExists() const { return _bonusPlantsGenerated; }
    const Progress::PlantData* BonusPlantType() const { return _bonusPlantType; }
    int BonusPlantCount() const { return _bonusPlantCount; }
    bool QuitAsked() const;
    // Light taps of arriving icons, when vibration is on (the haptics layer plays them).
    const Rx::Subject<Progress::VibroTypes>& VibrationRequested() const { return _vibrationRequested; }

    // ---- carousel: the strip reached a field
    void OnLevelSelected(int field);

    // ---- offers
    // Offers shown as a ready advert, the saved bigger start and the bonus cooldown allow.
    void CheckOffers();
    // The bonus gift for the next field's least advanced requirement, if any.
    void GenerateBonusPlants();
    void OnStartBiggerClick();
    void OnBonusPlantClick();

    // ---- buttons and name
    void OnPlayClick();
    void OnSoundClick();
    void OnVibroClick();
    void OnColourBlindClick();
    // The fields' soil in the colour the current mode shows.
    void ApplySafeGround();
    void OnLanguageClick();
    // Every change of the name field's text.
    void OnNameChanged(const std::string& text);
    void OnNameEndEdit(const std::string& text);

    // ---- boost plate
    // A gift burst open into group's skin: its boost shows in the skin's colour (none: hidden).
    void OnGiftOpen(const Progress::SkinGroup* group, const Progress::SkinData* skin);
    // The plate animates away unless it is already on its way.
    void HideBoostPlate();

    // ---- quitting
    void AskToQuit();
    void AnswerQuit(bool quit);

    void OnSystemUpdate(float deltaTime) override;

protected:
    void OnAwake() override;
    void OnStart() override;
    void OnShowBegin() override;
    void OnHideBegin() override;
    void Update() override;
    void OnDestroy() override;

private:
    int LastOpenLevel() const;
    int LevelsCount() const;
    void BlockInput(bool blocked);
    void RefillNextFieldPanel();
    void RefillBestBar(int field);
    // n: the number of the last open field before the attempt.
    int TryUnlockNextLevel();
    void RunUnlockSequence();
    void ArriveAtUnlockedLevel();
    void CollectPlants();
    void EndCollection();
    // Launches the icons of one kind into its row; returns the seconds until the next kind.
    float FlyPlants(const Progress::PlantData& kind, int amount, int field, float at);
    void LaunchIcon(const Progress::PlantData& kind, glm::vec2 target);
    glm::vec2 HarvesterOnCanvas() const;
    void OnRewardedWatched(const std::string& result);
    void OnRewardedCancelled();
    void TrackAd(const char* placement, const std::string& result);
    void ShowBonusCount();
    void Later(float seconds, std::function<void()> fn);
    void CancelLater();
    PlantCollectedItem* TakeIcon();
    void ApplySwitchIcons();

    int _prevLevelSelected = -1;
    std::function<void()> _onEndGotoLevelUnlock;
    bool _levelUnlocked = false;
    bool _isBonusPlantReceived = false;
    const Progress::PlantData* _bonusPlantType = nullptr;
    int _bonusPlantCount = 0;
    bool _bonusPlantsGenerated = false;
    Core::GameManager* _gameManager = nullptr;
    bool _playUnlockAnim = false;
    bool _allocatingPlants = false;
    bool _startBiggerRequested = false;
    bool _bonusPlantsRequested = false;
    bool _updating = false;
    bool _playPressed = false;

    std::vector<PlantCollectedItem*> _icons;
    std::vector<Engine::DelayedCallId> _calls;
    Rx::Subject<Progress::VibroTypes> _vibrationRequested;
    Rx::CompositeDisposable _ltt;
};

} // namespace UI::MainMenu
