/*
 * Turns one content node into an AudioEvent, checking each value as it is read. The event starts
 * with its own defaults, and optional keys overwrite them only when present. Clips are looked up
 * in the library passed in, and the event keeps the pointers it returns.
 */
#include "presentation/AudioEventReader.h"

#include "engine/audio/AudioClipLibrary.h"
#include "progress/ContentNode.h"

#include <cstdio>

namespace Presentation {

namespace {
// The %g format drops trailing zeros, so limits read as 4 or 0.1 in messages, not 4.000000.
std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Both limits are allowed values. The fallback is returned as it is, without a range check.
float InRange(const Progress::ContentNode& node, const char* key, float fallback, float min, float max) {
    if (!node.Has(key)) return fallback;
    const Progress::ContentNode value = node.Required(key);
    const float v = value.Float();
    if (v < min || v > max)
        value.Fail("must be between " + Number(min) + " and " + Number(max) + ", found " + value.Shown());
    return v;
}
} // namespace

Engine::AudioEvent ReadAudioEvent(const Progress::ContentNode& node, Engine::AudioClipLibrary& clips) {
    node.ExpectObject();
    node.OnlyKeys({"clips", "volume", "pitch", "delay", "fadeOut", "loop", "priority", "spatialBlend",
                   "minDistance", "maxDistance", "group"});
    Engine::AudioEvent e;
    const std::string& path = node.Path();
    const std::size_t dot = path.rfind('.');
    // The name is the last part of the key path: "sounds.click" gives "click", and a path without
    // a dot is used whole.
    e.Name = dot == std::string::npos ? path : path.substr(dot + 1);
    const Progress::ContentNode list = node.Required("clips");
    list.ExpectArray();
    if (list.Size() == 0) list.Fail("an event needs at least one clip");
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const Progress::ContentNode clip = list.At(i);
        // A clip for which the library returns null is skipped, so Clips can end up shorter than
        // the list in the file.
        if (const Engine::AudioClip* c = clips.Get(clip.Id(), clip.File(), clip.Path())) e.Clips.push_back(c);
    }
    e.Volume = InRange(node, "volume", e.Volume, 0.0f, 4.0f);
    e.Pitch = InRange(node, "pitch", e.Pitch, 0.1f, 4.0f);
    e.Delay = InRange(node, "delay", e.Delay, 0.0f, 60.0f);
    e.FadeOut = InRange(node, "fadeOut", e.FadeOut, 0.0f, 60.0f);
    e.Loop = node.Bool("loop", e.Loop);
    if (node.Has("priority")) {
        const Progress::ContentNode p = node.Required("priority");
        e.Priority = p.Int();
        if (e.Priority < 0 || e.Priority > 256) p.Fail("must be between 0 and 256, found " + p.Shown());
    }
    e.SpatialBlend = InRange(node, "spatialBlend", e.SpatialBlend, 0.0f, 1.0f);
    e.MinDistance = InRange(node, "minDistance", e.MinDistance, 0.0f, 10000.0f);
    e.MaxDistance = InRange(node, "maxDistance", e.MaxDistance, 0.0f, 10000.0f);
    // Checked once both values are final, and equal distances fail as well: 40 and 40 is refused.
    if (e.MaxDistance <= e.MinDistance)
        node.Required("maxDistance")
            .Fail("must be larger than minDistance, found " + node.Required("maxDistance").Shown());
    // Without this key the event keeps its default group. Names must match exactly, in lower case.
    if (node.Has("group")) {
        const Progress::ContentNode g = node.Required("group");
        const std::string name = g.String();
        if (name == "sfx")
            e.Group = Engine::MixerGroup::Sfx;
        else if (name == "music")
            e.Group = Engine::MixerGroup::Music;
        else if (name == "master")
            e.Group = Engine::MixerGroup::Master;
        else
            g.Fail("unknown mixer group " + g.Shown() + " (sfx, music or master)");
    }
    return e;
}

} // namespace Presentation
