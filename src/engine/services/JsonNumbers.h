#pragma once
// Whole numbers out of JSON values that may have been written by other tools:
// integers within range, and floats with no fractional part (3.0).
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine {

// True, with out set, when v is a number that fits Int exactly.
template <class Int> bool JsonToIntegral(const nlohmann::json& v, Int& out) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return false;
            out = static_cast<Int>(u);
            return true;
        }
        auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<Int>::min() || i > std::numeric_limits<Int>::max()) return false;
        out = static_cast<Int>(i);
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (!std::isfinite(d) || d != std::floor(d) ||
            d < static_cast<double>(std::numeric_limits<Int>::min()) ||
            d >= static_cast<double>(std::numeric_limits<Int>::max()))
            return false;
        out = static_cast<Int>(d);
        return true;
    }
    return false;
}

} // namespace Engine
