#pragma once
// What a player's name may hold: any ASCII character, U+00A0 to U+00BF, the
// Cyrillic letters and signs, and any punctuation or number of the scripts the
// game meets. The name field drops every other character as it is typed; an
// edit that leaves the name empty or blank keeps the saved one.
#include <string>
#include <string_view>

namespace UI::MainMenu {

struct NameRules {
    // Most characters (code points) a name may have.
    static constexpr int MaxLength = 16;

    static bool IsAllowed(char32_t cp);
    // Every character of the UTF-8 text is allowed.
    static bool IsValid(std::string_view utf8);
    // The text without the characters that are not allowed (itself when it is valid).
    static std::string Filter(std::string_view utf8);
    // The name an edit ends with: the typed one, or the saved one when the typed one is blank.
    static std::string FinishEdit(std::string_view typed, const std::string& saved);
};

} // namespace UI::MainMenu
