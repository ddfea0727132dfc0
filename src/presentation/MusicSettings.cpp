/*
 * Reads the scene music file into a list and answers lookups by scene id. Load checks keys and
 * values, fills MusicSceneList and then calls OnEnable, which indexes the finished list.
 */
#include "presentation/MusicSettings.h"

#include "presentation/AudioEventReader.h"
#include "progress/ContentNode.h"

namespace Presentation {

void MusicSettings::OnEnable() {
    // The map stores pointers into MusicSceneList, so after the list grows or is replaced this
    // must run again. Clearing first matters because emplace leaves an existing key untouched and
    // would keep an old pointer.
    _sceneMusic.clear();
    for (const MusicScene& scene : MusicSceneList)
        _sceneMusic.emplace(scene.SceneId, &scene.MusicTrack);
}

const Engine::AudioEvent* MusicSettings::GetAudioForCurrentScene(const std::string& sceneId) const {
    const auto found = _sceneMusic.find(sceneId);
    return found == _sceneMusic.end() ? nullptr : found->second;
}

std::unique_ptr<MusicSettings> MusicSettings::Load(const std::filesystem::path& file,
                                                   Engine::AudioClipLibrary& clips) {
    const nlohmann::json doc = Progress::ContentNode::ParseFile(file.string());
    const Progress::ContentNode root(doc, file.string());
    root.ExpectObject();
    root.OnlyKeys({"trackFadeoutTime", "musicSceneList"});
    auto s = std::make_unique<MusicSettings>();
    s->TrackFadeoutTime = root.Float("trackFadeoutTime", s->TrackFadeoutTime);
    // Zero is accepted; only values below it fail.
    if (s->TrackFadeoutTime < 0.0f)
        root.Required("trackFadeoutTime")
            .Fail("must not be negative, found " + root.Required("trackFadeoutTime").Shown());
    const Progress::ContentNode list = root.Required("musicSceneList");
    list.ExpectArray();
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const Progress::ContentNode entry = list.At(i);
        entry.ExpectObject();
        entry.OnlyKeys({"sceneId", "musicTrack"});
        MusicScene scene;
        scene.SceneId = entry.Required("sceneId").Id();
        scene.MusicTrack = ReadAudioEvent(entry.Required("musicTrack"), clips);
        s->MusicSceneList.push_back(std::move(scene));
    }
    // Has to follow the loop: push_back may move the elements, which would invalidate pointers
    // taken earlier.
    s->OnEnable();
    return s;
}

} // namespace Presentation
