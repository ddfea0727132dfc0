/*
 * Turns a JSON value into text recursively, choosing at each level between the value's one-line
 * dump and one child per line.
 */
#include "CompactJson.h"

namespace FieldGen {

namespace {

constexpr std::size_t OneLineLimit = 140;

void Write(const nlohmann::ordered_json& v, int depth, std::string& out) {
    const std::string flat = v.dump();
    // The indent counts towards the limit, so at depth 2 a value may take 136 characters; a key
    // before it does not count. Scalars and empty containers stay on one line at any length.
    if (flat.size() + static_cast<std::size_t>(depth) * 2 <= OneLineLimit || !v.is_structured() ||
        v.empty()) {
        out += flat;
        return;
    }
    const std::string inner(static_cast<std::size_t>(depth + 1) * 2, ' ');
    const bool object = v.is_object();
    out += object ? "{\n" : "[\n";
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += inner;
        if (object) out += nlohmann::ordered_json(it.key()).dump() + ": ";
        Write(*it, depth + 1, out);
    }
    out += "\n" + std::string(static_cast<std::size_t>(depth) * 2, ' ') + (object ? "}" : "]");
}

} // namespace

std::string WriteCompactJson(const nlohmann::ordered_json& value) {
    std::string out;
    Write(value, 0, out);
    out += "\n";
    return out;
}

} // namespace FieldGen
