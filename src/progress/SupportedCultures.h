#pragma once
// The cultures the game ships a locale table for, by their culture names.
#include <array>
#include <string_view>

namespace Progress {

struct SupportedCultures {
    static constexpr std::string_view English = "en-US";
    static constexpr std::string_view Russian = "ru-RU";
    static constexpr std::string_view Ukrainian = "uk-UA";

    static constexpr std::array<std::string_view, 3> Cultures{English, Russian, Ukrainian};

    static bool IsSupported(std::string_view name);
    // A culture name is letters, digits and single dashes ("en-US", "zh-Hans-CN"):
    // nothing else may reach a resource path.
    static bool IsWellFormedName(std::string_view name);
};

} // namespace Progress
