#pragma once
// Reads one sound event of a settings file:
//   {"clips": ["name", ...], "volume": 1, "pitch": 1, "delay": 0, "fadeOut": 0,
//    "loop": false, "priority": 128, "spatialBlend": 0, "minDistance": 40,
//    "maxDistance": 160, "group": "sfx" | "music" | "master"}
// Only "clips" is required; every bad value fails naming file, key path and value.
#include "engine/audio/AudioEvent.h"

namespace Engine {
class AudioClipLibrary;
}
namespace Progress {
class ContentNode;
}

namespace Presentation {

Engine::AudioEvent ReadAudioEvent(const Progress::ContentNode& node, Engine::AudioClipLibrary& clips);

} // namespace Presentation
