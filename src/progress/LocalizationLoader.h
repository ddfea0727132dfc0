#pragma once
// The locale table: key-value texts read from Localization/<culture>/locale
// under the resource folder. Lines split at "\n" (empty ones dropped), each
// line split at every ":" with empty pieces dropped; the first piece is the
// key, the rest joined with ":" the value. Keys that are empty or start with
// "//" are comments. A later key replaces an earlier one. Control characters
// stay in the table and are stripped when a value is read (see Locale).
#include "core/signals/Signal.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Progress {

using LocaleTable = std::unordered_map<std::string, std::string>;

class LocalizationLoader {
public:
    static constexpr std::string_view SplitLine = "\n";
    static constexpr std::string_view SplitDSV = ":";
    static constexpr std::string_view LocalizationDir = "Localization";
    static constexpr std::string_view LocaleFileName = "locale";

    // Fired with the table after every load.
    static const SignalsFramework::Signal<const LocaleTable*>& LocalLocaleLoaded();

    // The folder the text resources live under (the assets folder). Setting it
    // forgets the table and the cache.
    static void SetResourceRoot(std::filesystem::path root);
    static const std::filesystem::path& ResourceRoot();

    // The table, loaded on first use.
    static const LocaleTable& Localization();
    // Loads the table of the current culture when a resource exists for it,
    // otherwise the English one.
    static void ReloadResources();
    // Clears the table and fills it from the culture's resource; a missing
    // resource leaves it empty.
    static void LoadResources(std::string_view culture);
    // Whether a locale resource exists for the culture.
    static bool LoadCheckCulture(std::string_view culture);
    // Localization/<culture>/locale under the resource root; nullopt for a
    // name that is not a well-formed culture name.
    static std::optional<std::filesystem::path> ConstructCulturePath(std::string_view culture);

    // Parses locale text into table (replacing entries with the same key).
    static void Parse(std::string_view text, LocaleTable& table);
    // The culture whose table is loaded now ("" before the first load).
    static const std::string& LoadedCulture();
    // Drops the table and the cache (tests, a resource-root change).
    static void Reset();

private:
    static const std::string* CachedResource(std::string_view culture);
};

} // namespace Progress
