#pragma once
// A designer curve: keys of (time, value) joined by cubic Hermite segments,
// each key with an incoming and an outgoing slope. Before the first key and
// after the last the curve holds the end values. A key without slopes takes
// those of its neighbouring segments, so a curve of bare keys is piecewise linear.
#include <vector>

namespace Progress {
class ContentNode;
}

namespace Presentation {

// One key. 16 bytes
struct CurveKey {
    float Time = 0.0f;
    float Value = 0.0f;
    float InTangent = 0.0f;
    float OutTangent = 0.0f;
};

class CameraCurve {
public:
    CameraCurve() = default;
    // Keys must be in strictly increasing time order (the loader checks it).
    explicit CameraCurve(std::vector<CurveKey> keys) : _keys(std::move(keys)) {}
    // A straight line from (0, from) to (1, to).
    static CameraCurve Linear(float from, float to);

    // {"keys": [{"time": 0, "value": 12, "inTangent": 0, "outTangent": 4}, ...]};
    // slopes are optional. Errors name the file, the key path and the value.
    static CameraCurve FromContent(const Progress::ContentNode& node);

    // The curve's value at t; 0 for a curve without keys.
    float Evaluate(float t) const;
    const std::vector<CurveKey>& Keys() const { return _keys; }

private:
    std::vector<CurveKey> _keys;
};

} // namespace Presentation
