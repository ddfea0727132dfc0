#pragma once
// The number texts of the interface, built once per value and kept: the
// percentage of a share and the two-digit numbers of the clock. Asking again
// for a value already seen builds nothing and allocates nothing.
#include <string>
#include <unordered_map>

namespace UI {

class NumberTexts {
public:
    // "100%" for 100 or more; below, the integer part, ".", the digits of the
    // fractional part the value has when taken to 7 significant digits ("0"
    // when it has none) and "%": 12.3 gives "12.3%", 7 gives "7.0%".
    static const std::string& Percentage(double share);
    // Values from -9 to 9 get a leading "0" ("05", "00"; "-05" below zero);
    // others are shown as they are.
    static const std::string& TwoDigits(int value);
    // A whole number as it is ("7", "12").
    static const std::string& Whole(int value);

    // The uncached forms (what the caches hold).
    static std::string FormatPercentage(double share);
    static std::string FormatTwoDigits(int value);

    // Builds, before play, every text a match shows: shares in tenths from 0
    // to 100 (shares are kept to one decimal), clock numbers and places.
    static void Prewarm();

    // Forgets every cached text (tests).
    static void ClearCaches();

private:
    static inline std::unordered_map<double, std::string> s_percentages;
    static inline std::unordered_map<int, std::string> s_twoDigits;
    static inline std::unordered_map<int, std::string> s_wholes;
};

} // namespace UI
