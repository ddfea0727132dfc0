/*
 * Builds keyed curves, either as a straight line or from content, and evaluates them. FromContent
 * reads and checks the keys first and derives missing slopes in a second pass, since a slope can
 * depend on the next key. Evaluate relies on the strictly increasing times checked there: they let
 * it find the segment by a forward scan and divide by its length.
 */
#include "presentation/CameraCurve.h"

#include "progress/ContentNode.h"

#include <cmath>

namespace Presentation {

CameraCurve CameraCurve::Linear(float from, float to) {
    // The time span is 1, so the slope equals the difference, and equal slopes at both ends make
    // the cubic a straight line. From 20 to 40, t = 0.5 gives 30.
    return CameraCurve({{0.0f, from, to - from, to - from}, {1.0f, to, to - from, to - from}});
}

CameraCurve CameraCurve::FromContent(const Progress::ContentNode& node) {
    node.ExpectObject();
    node.OnlyKeys({"keys", "comment"});
    const Progress::ContentNode list = node.Required("keys");
    list.ExpectArray();
    if (list.Size() == 0) list.Fail("a curve needs at least one key");
    std::vector<CurveKey> keys(list.Size());
    // Presence is recorded separately because 0 is a valid slope and cannot mark a missing one.
    std::vector<bool> hasIn(list.Size()), hasOut(list.Size());
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const Progress::ContentNode k = list.At(i);
        k.ExpectObject();
        k.OnlyKeys({"time", "value", "inTangent", "outTangent"});
        keys[i].Time = k.Required("time").Float();
        keys[i].Value = k.Required("value").Float();
        if (!std::isfinite(keys[i].Time)) k.Required("time").Fail("must be a finite number");
        if (!std::isfinite(keys[i].Value)) k.Required("value").Fail("must be a finite number");
        // Equal times are refused too, as they would divide by zero in the slopes below and in
        // Evaluate.
        if (i > 0 && !(keys[i].Time > keys[i - 1].Time))
            k.Required("time").Fail("keys must be in increasing time order");
        hasIn[i] = k.Has("inTangent");
        hasOut[i] = k.Has("outTangent");
        if (hasIn[i]) keys[i].InTangent = k.Required("inTangent").Float();
        if (hasOut[i]) keys[i].OutTangent = k.Required("outTangent").Float();
    }
    // Missing slopes follow the neighbouring segments.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const float before =
            i > 0 ? (keys[i].Value - keys[i - 1].Value) / (keys[i].Time - keys[i - 1].Time) : 0.0f;
        const float after = i + 1 < keys.size()
                                ? (keys[i + 1].Value - keys[i].Value) / (keys[i + 1].Time - keys[i].Time)
                                : 0.0f;
        // For keys (0, 10), (1, 20), (3, 50) the middle key gets 10 in and 15 out. End keys use
        // their only segment for both, and a single key gets 0.
        if (!hasIn[i]) keys[i].InTangent = i > 0 ? before : after;
        if (!hasOut[i]) keys[i].OutTangent = i + 1 < keys.size() ? after : before;
    }
    return CameraCurve(std::move(keys));
}

float CameraCurve::Evaluate(float t) const {
    if (_keys.empty()) return 0.0f;
    if (t <= _keys.front().Time) return _keys.front().Value;
    if (t >= _keys.back().Time) return _keys.back().Value;
    std::size_t i = 1;
    // The end checks above have returned for t at or beyond the last key, so the scan stops inside
    // the array.
    while (_keys[i].Time < t)
        ++i;
    const CurveKey& a = _keys[i - 1];
    const CurveKey& b = _keys[i];
    const float dt = b.Time - a.Time;
    const float s = (t - a.Time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Slopes are per unit of time while s runs from 0 to 1, so they are scaled by the segment
    // length. At s = 1 only b.Value remains, so segments meet at their keys.
    return h00 * a.Value + h10 * dt * a.OutTangent + h01 * b.Value + h11 * dt * b.InTangent;
}

} // namespace Presentation
