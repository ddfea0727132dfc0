/*
 * Converts between content file values and glm types. The readers check shape and range and report
 * a bad value through the node's Fail, and the code after each check counts on Fail not returning.
 * The writers round through Tidy and use the component order the readers expect.
 */
#include "field/FieldContentReads.h"

#include <cmath>
#include <string>

namespace Field {

namespace {

// N comes from the caller's array, so the length check always matches the buffer; shape only words
// the message.
template <int N> void ReadFloats(const Progress::ContentNode& node, float (&out)[N], const char* shape) {
    if (!node.Value().is_array() || node.Value().size() != N)
        node.Fail(std::string("expected ") + shape + ", found " + node.Shown());
    for (int i = 0; i < N; ++i)
        out[i] = node.At(static_cast<std::size_t>(i)).Float();
}

} // namespace

glm::vec2 ReadVec2(const Progress::ContentNode& node) {
    float v[2];
    ReadFloats(node, v, "[x, y]");
    return {v[0], v[1]};
}

glm::vec3 ReadVec3(const Progress::ContentNode& node) {
    float v[3];
    ReadFloats(node, v, "[x, y, z]");
    return {v[0], v[1], v[2]};
}

glm::quat ReadQuat(const Progress::ContentNode& node) {
    float v[4];
    ReadFloats(node, v, "a rotation [x, y, z, w]");
    // Files store w last, while this constructor takes it first.
    const glm::quat q(v[3], v[0], v[1], v[2]);
    // Rounding to 4 decimals shifts the length by about 0.0001 at most, well within this
    // tolerance.
    if (std::fabs(glm::length(q) - 1.0f) > 1e-3f)
        node.Fail("rotation is not of unit length: " + node.Shown());
    return glm::normalize(q); // files hold 4 decimals
}

// The fallback is returned unchecked; only a value present in the file is tested.
float ReadPositive(const Progress::ContentNode& node, const char* key, float fallback) {
    if (!node.Has(key)) return fallback;
    const Progress::ContentNode v = node.Required(key);
    const float f = v.Float();
    // Written as a negation so that NaN, which fails every comparison, is rejected too.
    if (!(f > 0.0f) || !std::isfinite(f)) v.Fail("must be a number above 0, found " + v.Shown());
    return f;
}

float ReadNonNegative(const Progress::ContentNode& node, const char* key, float fallback) {
    if (!node.Has(key)) return fallback;
    const Progress::ContentNode v = node.Required(key);
    const float f = v.Float();
    if (!(f >= 0.0f) || !std::isfinite(f)) v.Fail("must be a number of at least 0, found " + v.Shown());
    return f;
}

glm::vec4 ReadColor(const Progress::ContentNode& node) {
    const std::string s = node.String();
    // Proves that each later two-character slice is valid hex, so stoi cannot throw.
    const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                    s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!ok) node.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + node.Shown());
    auto channel = [&](std::size_t at) {
        return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    // "#FF8000" gives 1, 128/255 (about 0.502), 0 and, with no alpha digits, 1.
    return {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
}

// Rounds to 4 decimals in double, so 0.1f is written as 0.1 and not 0.10000000149. An input of
// -0.00001 rounds to negative zero and comes out as 0.
double Tidy(float v) {
    const double r = std::round(static_cast<double>(v) * 1e4) / 1e4;
    return r == 0.0 ? 0.0 : r; // no "-0.0" in files
}

nlohmann::ordered_json WriteVec(glm::vec2 v) {
    return nlohmann::ordered_json::array({Tidy(v.x), Tidy(v.y)});
}
nlohmann::ordered_json WriteVec(glm::vec3 v) {
    return nlohmann::ordered_json::array({Tidy(v.x), Tidy(v.y), Tidy(v.z)});
}
nlohmann::ordered_json WriteQuat(const glm::quat& q) {
    return nlohmann::ordered_json::array({Tidy(q.x), Tidy(q.y), Tidy(q.z), Tidy(q.w)});
}

} // namespace Field
