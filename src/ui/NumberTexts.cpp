#include "ui/NumberTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace UI {

std::string NumberTexts::FormatPercentage(double share) {
    if (share >= 100.0) return "100%";
    if (!std::isfinite(share)) return "0.0%";
    // The value taken to 7 significant digits, written out without an exponent.
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.7g", share);
    if (std::strchr(digits, 'e') != nullptr) {
        const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(share))));
        std::snprintf(digits, sizeof digits, "%.*f", std::max(0, 6 - exponent), share);
        // Trailing zeros are not digits the value has.
        std::size_t n = std::strlen(digits);
        while (n > 0 && digits[n - 1] == '0')
            digits[--n] = '\0';
        if (n > 0 && digits[n - 1] == '.') digits[--n] = '\0';
    }
    std::string text(digits);
    if (text.find('.') == std::string::npos) text += ".0";
    text += '%';
    return text;
}

std::string NumberTexts::FormatTwoDigits(int value) {
    if (value >= 0 && value <= 9) return "0" + std::to_string(value);
    // Never reached by the clock; the sign goes first so the text still reads as the number.
    if (value < 0 && value >= -9) return "-0" + std::to_string(-value);
    return std::to_string(value);
}

const std::string& NumberTexts::Percentage(double share) {
    if (share >= 100.0) share = 100.0;
    if (!std::isfinite(share)) share = 0.0; // one entry, not one per NaN
    auto it = s_percentages.find(share);
    if (it == s_percentages.end()) it = s_percentages.emplace(share, FormatPercentage(share)).first;
    return it->second;
}

const std::string& NumberTexts::TwoDigits(int value) {
    auto it = s_twoDigits.find(value);
    if (it == s_twoDigits.end()) it = s_twoDigits.emplace(value, FormatTwoDigits(value)).first;
    return it->second;
}

const std::string& NumberTexts::Whole(int value) {
    auto it = s_wholes.find(value);
    if (it == s_wholes.end()) it = s_wholes.emplace(value, std::to_string(value)).first;
    return it->second;
}

void NumberTexts::Prewarm() {
    for (int tenths = 0; tenths <= 1000; ++tenths)
        Percentage(static_cast<double>(tenths) / 10.0);
    for (int v = -9; v < 100; ++v)
        TwoDigits(v);
    for (int v = 0; v < 100; ++v)
        Whole(v);
}

void NumberTexts::ClearCaches() {
    s_percentages.clear();
    s_twoDigits.clear();
    s_wholes.clear();
}

} // namespace UI
