#pragma once
// The user's culture. Reading CurrentCulture while it is unset takes the
// system's; setting it keeps the value only when a locale resource exists for
// it (otherwise DefaultCulture) and announces the result on CultureChanged.
#include "core/signals/Signal.h"

#include <string>
#include <string_view>

namespace Progress {

class CultureManager {
public:
    static constexpr std::string_view DefaultCulture = "English";

    static const SignalsFramework::Signal<std::string>& CultureChanged();

    static const std::string& CurrentCulture();
    static void SetCurrentCulture(std::string_view culture);
    // The same as setting CurrentCulture.
    static void SetLanguage(std::string_view language) { SetCurrentCulture(language); }

    // The operating system's language as a supported culture name, or
    // DefaultCulture when it reports none that the game knows. Cached.
    static const std::string& SystemCulture();
    // The supported culture a POSIX locale name ("ru_RU.UTF-8", "uk_UA",
    // "en_GB@euro") stands for; a language alone picks its culture ("ru");
    // "" when none.
    static std::string CultureFromLocaleName(std::string_view localeName);

    // Forgets the current and the cached system culture (tests).
    static void Reset();
};

} // namespace Progress
