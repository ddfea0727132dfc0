#pragma once
// A UTF-8 text stored inline in N bytes: no heap, trivially copyable, so it can
// live in components and hashed sets. Capacity is N - 3 bytes (two bytes of
// length and a terminator); longer texts are cut at a character boundary.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

namespace Progress {

template <std::size_t N> class FixedString {
    static_assert(N >= 4 && N <= 4096, "FixedString size out of range");

public:
    static constexpr std::size_t Capacity = N - 3;

    FixedString() = default;
    // Implicit, like a string.
    FixedString(std::string_view text) { Assign(text); }
    FixedString(const char* text) { Assign(text); }
    FixedString(const std::string& text) { Assign(text); }

    // Stores text, cut to Capacity bytes at the last whole UTF-8 character.
    // Returns false when it had to cut.
    bool Assign(std::string_view text) {
        std::size_t n = std::min(text.size(), Capacity);
        if (n < text.size())
            while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
                --n;
        std::memcpy(_bytes, text.data(), n);
        _bytes[n] = '\0';
        _length = static_cast<std::uint16_t>(n);
        return n == text.size();
    }

    std::string_view View() const { return {_bytes, _length}; }
    std::string ToString() const { return std::string(View()); }
    const char* CStr() const { return _bytes; }
    std::size_t Length() const { return _length; }
    bool IsEmpty() const { return _length == 0; }

    friend bool operator==(const FixedString& a, const FixedString& b) { return a.View() == b.View(); }
    friend bool operator<(const FixedString& a, const FixedString& b) { return a.View() < b.View(); }

private:
    std::uint16_t _length = 0;
    char _bytes[N - 2] = {};
};

using FixedString32 = FixedString<32>;
using FixedString64 = FixedString<64>;
using FixedString512 = FixedString<512>;

} // namespace Progress

template <std::size_t N> struct std::hash<Progress::FixedString<N>> {
    std::size_t operator()(const Progress::FixedString<N>& s) const noexcept {
        return std::hash<std::string_view>{}(s.View());
    }
};
