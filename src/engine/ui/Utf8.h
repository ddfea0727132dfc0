#pragma once
// UTF-8 helpers for text shown and typed in the interface. Malformed input
// (stray continuation bytes, overlong forms, surrogates, values above
// U+10FFFF, cut-off sequences) decodes as U+FFFD, one byte at a time, so a bad
// string still shows everything that is readable in it.
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine::Utf8 {

inline constexpr char32_t Replacement = 0xFFFD;

// Decodes the code point at pos and moves pos past it; pos must be < text.size().
char32_t Next(std::string_view text, std::size_t& pos);
// Appends the UTF-8 form of cp (U+FFFD for values that are not code points).
void Append(std::string& out, char32_t cp);
// Number of code points.
std::size_t Length(std::string_view text);
// Removes the last code point (backspace); no-op on an empty string.
void PopBack(std::string& text);
// Byte length of the first maxCodePoints code points.
std::size_t PrefixBytes(std::string_view text, std::size_t maxCodePoints);

} // namespace Engine::Utf8
