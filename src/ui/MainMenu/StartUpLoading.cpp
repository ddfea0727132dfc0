/*
 * Polls the start-up steps each update and turns their count into bar progress. The overlay goes
 * away once the steps are done and the bar's own fill has caught up; from then on Update returns
 * at once.
 */
#include "ui/MainMenu/StartUpLoading.h"

#include "ui/MainMenu/HarvesterUI.h"
#include "ui/ProgressBarUI.h"
#include "ui/UIManager.h"

#include "engine/scene/SceneObject.h"
#include "engine/services/RemoteConfigClient.h"
#include "progress/RemoteConfigUpdater.h"

namespace UI::MainMenu {

int StartUpLoading::StepsDone() const {
    int done = 1; // the interface is up: this runs
    const Engine::RemoteConfigClient* remote = Progress::RemoteConfigUpdater::Client();
    if (!remote || !remote->IsFetching()) ++done;
    if (!_harvester || _harvester->Skin()) ++done;
    return done;
}

void StartUpLoading::Start() {
    if (_barRoot) _barRoot->SetActive(true);
    if (_bar) _bar->ProgressChanged(0.0f, true);
    UIManager::ShowLoadingScreen();
}

void StartUpLoading::Update() {
    if (_finished) return;
    const int done = StepsDone();
    // Two steps of three give 0.667. _shown starts at -1, so the first update reports its count
    // too.
    if (done != _shown && _bar) _bar->ProgressChanged(static_cast<float>(done) / Steps, false);
    _shown = done;
    if (done < Steps || (_bar && _bar->Fill() < 1.0f)) return;
    _finished = true;
    if (_barRoot) _barRoot->SetActive(false);
    UIManager::HideLoadingScreen();
}

} // namespace UI::MainMenu
