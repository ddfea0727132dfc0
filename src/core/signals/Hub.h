/*
 * Builds one class of static event channels from a single list macro, in which a row gives a
 * channel's type and name. The list is expanded again for each purpose with a different small
 * macro: here to declare the members and to count them, in Hub.cpp to define and to reset them.
 * Declarations, storage, count and reset therefore cannot get out of step. A fired value passes
 * through the channel's subject to its listeners before the firing call returns, so a listener
 * that fires a second channel runs that channel's listeners before the rest of its own body.
 */
#pragma once
// The game-wide event channels. Senders fire a channel without knowing its
// listeners; listeners subscribe at creation and tie the subscription to their
// lifetime. Every channel exists from program start to program end and is
// never completed; delivery is synchronous on the main thread.
#include "core/signals/HubPayloads.h"
#include "core/signals/Signal.h"
#include "core/signals/SignalExt.h"
#include "engine/ecs/Entity.h"
#include "engine/rx/Subject.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace Engine {
// A forward declaration is enough because SheafDecommissioned carries only a pointer. The same
// holds for the classes HubPayloads.h declares, and for HubBoxList: its element type is incomplete
// here, which works because BoosterBoundsReady names only a pointer to the vector. Code that looks
// inside such a payload must include the full header itself, for instance field/AABB2D.h before
// reading the boxes.
class Transform;
}

namespace Core {

using SignalsFramework::Signal;
using HubPlayerList = std::vector<Harvesters::PlayerData*>;
using HubPlantList = std::vector<const Progress::PlantData*>;
using HubBoxList = std::vector<Field::AABB2D>;

// X(kind, type, name): kind is SIGNAL (fire/subscribe only) or SUBJECT (a raw
// reactive subject listeners may chain operators on).
#define CROPCHAIN_HUB_CHANNELS(X)                                                                            \
    X(SIGNAL, Signal<glm::vec2>, TapDown)                                                                    \
    X(SIGNAL, Signal<glm::vec2>, TapHeld)                                                                    \
    X(SIGNAL, Signal<>, TapUp)                                                                               \
    X(SIGNAL, Signal<glm::vec3>, CameraFwdChanged)                                                           \
    X(SUBJECT, Rx::Subject<const Progress::LevelData*>, LevelGenerated)                                      \
    X(SUBJECT, Rx::Subject<ECS::Entity>, UserHarvesterSpawned)                                               \
    X(SIGNAL, Signal<Harvesters::HarvesterMachine*>, HarvesterSpawned)                                       \
    X(SUBJECT, Rx::Subject<ResourceModData>, ResourceModified)                                               \
    X(SUBJECT, Rx::Subject<std::int64_t>, TrackTotalPlantsGatheredCost)                                      \
    X(SIGNAL, Signal<bool SIGNALS_COMMA bool>, ShowRateUs)                                                   \
    X(SIGNAL, Signal<Harvesters::HarvesterMachine*>, HarvesterExploded)                                      \
    X(SIGNAL, Signal<>, GameStarted)                                                                         \
    X(SIGNAL, Signal<GameOverData>, GameOver)                                                                \
    X(SIGNAL, Signal<GameState>, GameplayEntered)                                                            \
    X(SIGNAL, Signal<>, GameplayExited)                                                                      \
    X(SUBJECT, Rx::Subject<Rx::Unit>, ReviveEntered)                                                         \
    X(SIGNAL, Signal<>, ReviveCancelled)                                                                     \
    X(SIGNAL, Signal<int>, PlayerPlaceUpdated)                                                               \
    X(SIGNAL, Signal<Harvesters::HarvesterMachine*>, PlayerLevelUp)                                          \
    X(SIGNAL, Signal<SheafCollectedData>, SheafCollected)                                                    \
    X(SUBJECT, Rx::Subject<Engine::Transform*>, SheafDecommissioned)                                         \
    X(SUBJECT, Rx::Subject<Rx::Unit>, Cleanup)                                                               \
    X(SIGNAL, Signal<>, StopAllMachines)                                                                     \
    X(SIGNAL, Signal<>, ResetGameplayData)                                                                   \
    X(SUBJECT, Rx::Subject<ECS::Entity>, PlayerSpawned)                                                      \
    X(SIGNAL, Signal<const HubPlayerList*>, PlayersAvailable)                                                \
    X(SIGNAL, Signal<>, PlayerRevived)                                                                       \
    X(SIGNAL, Signal<const Progress::LevelData*>, LevelUnlocked)                                             \
    X(SIGNAL, Signal<Progress::SkinGroup * SIGNALS_COMMA Progress::SkinData*>, GiftOpen)                     \
    X(SUBJECT, Rx::Subject<bool>, PauseStateChanged)                                                         \
    X(SUBJECT, Rx::Subject<Rx::Unit>, PrepareSave)                                                           \
    X(SUBJECT, Rx::Subject<Rx::Unit>, BoosterSpawned)                                                        \
    X(SUBJECT, Rx::Subject<Rx::Unit>, BoosterUsedByPlayer)                                                   \
    X(SUBJECT, Rx::Subject<Rx::Unit>, BoosterPickedUpByPlayer)                                               \
    X(SIGNAL, Signal<>, AdsTrackingReady)                                                                    \
    X(SIGNAL, Signal<const Analytics::LevelStartTrackingData*>, TrackLevelStart)                             \
    X(SIGNAL, Signal<const Analytics::LevelFinishTrackingData*>, TrackLevelFinish)                           \
    X(SIGNAL, Signal<const Analytics::RateUsAData*>, TrackRateUs)                                            \
    X(SIGNAL, Signal<std::string>, TrackSkinChange)                                                          \
    X(SIGNAL, Signal<const Analytics::AdsWatchedTrackingData*>, TrackAdWatched)                              \
    X(SIGNAL, Signal<const Analytics::SkinUnlockTrackingData*>, TrackSkinUnlocked)                           \
    X(SIGNAL, Signal<bool>, SFXMuteStateChanged)                                                             \
    X(SIGNAL, Signal<bool>, ColourBlindSafeChanged)                                                          \
    X(SIGNAL, Signal<>, PlayBtnClick)                                                                        \
    X(SIGNAL, Signal<>, PlantFled)                                                                           \
    X(SIGNAL, Signal<const HubPlantList*>, SpawnedPlants)                                                    \
    X(SIGNAL, Signal<>, HarvesterTransitionComplete)                                                         \
    X(SIGNAL, Signal<>, GameOverPopupShown)                                                                  \
    X(SIGNAL, Signal<>, HideAllScreens)                                                                      \
    X(SIGNAL, Signal<>, MainMenuEntered)                                                                     \
    X(SIGNAL, Signal<>, SkinScreenOpened)                                                                    \
    X(SIGNAL, Signal<>, SkinScreenClosed)                                                                    \
    X(SIGNAL, Signal<int>, ScrollingToLevel)                                                                 \
    X(SIGNAL, Signal<const HubPlayerList*>, LeaderboardUpdated)                                              \
    X(SIGNAL, Signal<>, AdsRewardedLoaded)                                                                   \
    X(SUBJECT, Rx::Subject<Rx::Unit>, AdsBannerLoaded)                                                       \
    X(SIGNAL, Signal<std::string>, AdsRewardedVideoWatched)                                                  \
    X(SIGNAL, Signal<>, AdsRewardedVideoCancelled)                                                           \
    X(SIGNAL, Signal<>, ShowAdsBlocker)                                                                      \
    X(SIGNAL, Signal<>, HideAdsBlocker)                                                                      \
    X(SUBJECT, Rx::Subject<const HubBoxList*>, BoosterBoundsReady)                                           \
    X(SUBJECT, Rx::Subject<const Boosters::BoosterUIData*>, UpdateBoosterUI)                                 \
    X(SUBJECT, Rx::Subject<BoosterAdsPickupData>, AdsBoosterPickedUp)                                        \
    X(SIGNAL, Signal<Progress::SkinGroup * SIGNALS_COMMA bool>, ChangeSkinTo)                                \
    X(SIGNAL, Signal<CellData>, PreviewSkinSwitched)                                                         \
    X(SIGNAL, Signal<>, ShowSkinPreview)                                                                     \
    X(SIGNAL, Signal<>, HideSkinPreview)                                                                     \
    X(SIGNAL, Signal<>, ScrollSkinPreviewPrev)                                                               \
    X(SIGNAL, Signal<>, ScrollSkinPreviewNext)

// Lets a two-value signal type pass through the list as one macro argument. The preprocessor
// splits arguments at bare commas and does not treat angle brackets as grouping, so a plain comma
// in Signal<bool, bool> would give X four arguments instead of three. The word is replaced only
// after the arguments are separated: Signal<bool SIGNALS_COMMA bool> arrives whole and comes out
// as Signal<bool , bool>. Defining it below the list is fine, since the list is expanded later,
// but it must stay defined for Hub.cpp, which expands the list again.
#define SIGNALS_COMMA ,

// A SIGNAL channel is fired through its own Fire, a SUBJECT channel through OnNext or
// SignalExt::Fire. With two values the order matters: Hub::ShowRateUs.Fire(true, false) reaches
// listeners as one record with X1 = true and X2 = false. Many channels carry a bare pointer, so
// the sender must keep the object alive until the call returns, and a listener that stores the
// pointer depends on the owner keeping it longer.
class Hub {
public:
// The kind argument is dropped here and in the other three expansions, so it only informs the
// reader; what a channel can do follows from its type. The semicolon belongs to this macro because
// the rows have none, which is what lets the counting macro below turn the same rows into a sum, 0
// +1 +1 and so on.
#define CROPCHAIN_HUB_DECLARE(kind, type, name) static type name;
    // The first row becomes static Signal<glm::vec2> TapDown; and so on down the list. These are
    // declarations only; without the definitions in Hub.cpp a channel in use would fail to link. A
    // new channel needs one row with a name not yet taken, a backslash on every row but the last,
    // and the expected total in Hub.cpp raised, from 69 to 70 for one addition. Its type must be
    // default constructible and assignable, since the reset assigns type{} to it.
    CROPCHAIN_HUB_CHANNELS(CROPCHAIN_HUB_DECLARE)
#undef CROPCHAIN_HUB_DECLARE

    // Number of channels (69).
    static constexpr int ChannelCount = 0
#define CROPCHAIN_HUB_COUNT(kind, type, name) +1
        CROPCHAIN_HUB_CHANNELS(CROPCHAIN_HUB_COUNT)
#undef CROPCHAIN_HUB_COUNT
        ;

    // Tests only: drops every subscription of every channel by replacing the
    // channels with fresh ones. The game itself never replaces a channel.
    static void ResetForTests();
};

} // namespace Core
