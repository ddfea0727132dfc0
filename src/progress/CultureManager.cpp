/*
 * Chooses the culture from the environment or from an explicit setting and tells subscribers about
 * it. Both the detected and the current culture are cached in one shared state, where an empty
 * string means not decided yet. The first read of the current culture therefore runs the full
 * setter, including its signal.
 */
#include "progress/CultureManager.h"

#include "progress/LocalizationLoader.h"
#include "progress/SupportedCultures.h"

#include <cstdlib>

namespace Progress {

namespace {
struct CultureState {
    std::string systemCulture;
    std::string currentCulture;
    SignalsFramework::Signal<std::string> cultureChanged;
};

// Created on first use, so it is ready even for callers that run during static initialisation.
CultureState& State() {
    static CultureState state;
    return state;
}
} // namespace

const SignalsFramework::Signal<std::string>& CultureManager::CultureChanged() {
    return State().cultureChanged;
}

// Drops the encoding and modifier and swaps underscores: "ru_RU.UTF-8" becomes "ru-RU". If that is
// not supported, the part before the dash, "ru", selects the first entry in Cultures with the same
// language, so the order of that list matters.
std::string CultureManager::CultureFromLocaleName(std::string_view localeName) {
    std::string_view name = localeName.substr(0, localeName.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return {};
    std::string culture(name);
    for (char& c : culture)
        if (c == '_') c = '-';
    if (SupportedCultures::IsSupported(culture)) return culture;
    std::string_view language = std::string_view(culture).substr(0, culture.find('-'));
    for (std::string_view supported : SupportedCultures::Cultures)
        if (supported.substr(0, supported.find('-')) == language) return std::string(supported);
    return {};
}

const std::string& CultureManager::SystemCulture() {
    CultureState& s = State();
    if (s.systemCulture.empty()) {
        // The first of the usual variables that is set decides, as for gettext.
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(variable);
            if (value && *value) {
                s.systemCulture = CultureFromLocaleName(value);
                // Stops even when the value matched nothing: with LC_ALL=C the result is
                // DefaultCulture, whatever LANG says.
                break;
            }
        }
        if (s.systemCulture.empty()) s.systemCulture = DefaultCulture;
    }
    return s.systemCulture;
}

const std::string& CultureManager::CurrentCulture() {
    CultureState& s = State();
    if (s.currentCulture.empty()) SetCurrentCulture(SystemCulture());
    return s.currentCulture;
}

// The new value is stored before the reload and the signal, so a handler that reads CurrentCulture
// gets it. The signal fires on each call, also when the culture is unchanged.
void CultureManager::SetCurrentCulture(std::string_view culture) {
    CultureState& s = State();
    if (LocalizationLoader::LoadCheckCulture(culture))
        s.currentCulture.assign(culture);
    else
        s.currentCulture.assign(DefaultCulture);
    // A table already in use follows the culture before the widgets re-fill.
    if (!LocalizationLoader::LoadedCulture().empty()) LocalizationLoader::ReloadResources();
    s.cultureChanged.Fire(s.currentCulture);
}

// Subscribers stay connected and nothing is fired; the next read detects the culture again.
void CultureManager::Reset() {
    State().systemCulture.clear();
    State().currentCulture.clear();
}

} // namespace Progress
