#pragma once
// The few operations detection needs from a hit list, for both entity buffers (Add, Clear,
// Length) and standard vectors, so the same code serves the systems and plain callers.
#include <cstddef>
#include <span>

namespace Detection {

template <class B, class V> void BufferAdd(B& buffer, const V& value) {
    if constexpr (requires { buffer.Add(value); })
        buffer.Add(value);
    else
        buffer.push_back(value);
}

template <class B> void BufferClear(B& buffer) {
    if constexpr (requires { buffer.Clear(); })
        buffer.Clear();
    else
        buffer.clear();
}

template <class B> auto BufferView(B& buffer) {
    if constexpr (requires {
                      buffer.Data();
                      buffer.Length();
                  })
        return std::span{buffer.Data(), static_cast<std::size_t>(buffer.Length())};
    else
        return std::span{buffer.data(), buffer.size()};
}

template <class B> void BufferReserve(B& buffer, std::size_t capacity) {
    if constexpr (requires { buffer.Reserve(0); })
        buffer.Reserve(static_cast<int>(capacity));
    else
        buffer.reserve(capacity);
}

// Drops elements past length.
template <class B> void BufferTruncate(B& buffer, std::size_t length) {
    if constexpr (requires { buffer.ResizeUninitialized(0); })
        buffer.ResizeUninitialized(static_cast<int>(length));
    else
        buffer.resize(length);
}

} // namespace Detection
