#pragma once
// Stable 64-bit type hashes: FNV-1a over the type's declared name, so a hash
// written into designer data today still names the same type in any build.
#include <cstdint>
#include <string_view>

namespace ECS {

constexpr std::uint64_t Fnv1a64(std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (char c : text) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 0x100000001b3ULL;
    }
    return h;
}

// FNV-1a over raw bytes; used for shared component values without a hash of their own.
inline std::uint64_t Fnv1a64Bytes(const void* data, std::size_t size) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ULL;
    }
    return h;
}

} // namespace ECS
