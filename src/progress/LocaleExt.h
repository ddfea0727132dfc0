#pragma once
// Binding shorthands over the Locale instance, and the small string helpers
// the multikey rule uses.
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Text;
}

namespace Progress {

struct LocaleExt {
    // Each does nothing without a Locale instance.
    static void Bind(Engine::Text& text, std::string_view key);
    // Parameters used unchanged.
    static void BindFormat(Engine::Text& text, std::string_view key, std::vector<std::string> params);
    // Parameters are keys, looked up.
    static void BindFormatLocalizeParams(Engine::Text& text, std::string_view key,
                                         std::vector<std::string> params);
    static void BindMultikey(Engine::Text& text, std::string_view key, char separator,
                             bool checkIfEmpty = false);

    // Whether s contains any of the strings (false for none).
    static bool HasIgnoreString(std::string_view s, const std::vector<std::string>& strings);
    // s with every occurrence of each symbol removed.
    static std::string RemoveSymbols(std::string_view s, const std::vector<std::string>& symbols);
    // s without control characters (C0, DEL and C1).
    static std::string RemoveControlCharacters(std::string_view s);
};

} // namespace Progress
