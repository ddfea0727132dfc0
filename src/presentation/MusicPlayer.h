#pragma once
// Music per scene: the main menu and the match each have a track (MusicSettings);
// entering one fades the playing track out over TrackFadeoutTime while the new
// one fades in. The same track carries on untouched.
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"

#include <string>

namespace Engine {
class AudioObject;
class AudioSystem;
} // namespace Engine

namespace Presentation {

class MusicSettings;

class MusicPlayer : public Engine::Behaviour {
public:
    static constexpr const char* MenuScene = "menu";
    static constexpr const char* MatchScene = "match";

    // ---- designer fields
    const MusicSettings* _settings = nullptr;
    // The players; AudioSystem::Current() when not set.
    Engine::AudioSystem* _audio = nullptr;

    // Cross-fades to the scene's track (silence when it has none).
    void PlayScene(const std::string& sceneId);
    const std::string& CurrentScene() const { return _scene; }
    Engine::AudioObject* Current() const { return _current; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::AudioSystem* Audio() const;

    Rx::CompositeDisposable _ltt;
    std::string _scene;
    Engine::AudioObject* _current = nullptr;
    Engine::AudioObject* _previous = nullptr;
};

} // namespace Presentation
