#pragma once
// Shader property ids: a 32-bit FNV-1a hash of the property name, so ids are the
// same in every run and need no registry.
#include <cstdint>
#include <string_view>

namespace Engine {

using ShaderPropertyId = std::int32_t;

// Id of the named shader property ("_Color", "_MainTex", ...).
constexpr ShaderPropertyId PropertyToId(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<ShaderPropertyId>(h);
}

// The properties the built-in shaders read.
namespace ShaderIds {
inline constexpr ShaderPropertyId Color = PropertyToId("_Color");
inline constexpr ShaderPropertyId MainTex = PropertyToId("_MainTex");
} // namespace ShaderIds

} // namespace Engine
