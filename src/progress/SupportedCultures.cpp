/*
 * Checks culture names, either against the shipped list by exact, case-sensitive match or for
 * their form alone.
 */
#include "progress/SupportedCultures.h"

#include <algorithm>

namespace Progress {

bool SupportedCultures::IsSupported(std::string_view name) {
    return std::find(Cultures.begin(), Cultures.end(), name) != Cultures.end();
}

bool SupportedCultures::IsWellFormedName(std::string_view name) {
    // The empty test must come first, since front() and back() need a character.
    if (name.empty() || name.size() > 35 || name.front() == '-' || name.back() == '-') return false;
    char previous = 0;
    for (char c : name) {
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum && c != '-') return false;
        // Refuses doubled dashes, as in "zh--CN".
        if (c == '-' && previous == '-') return false;
        previous = c;
    }
    return true;
}

} // namespace Progress
