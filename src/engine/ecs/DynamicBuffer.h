#pragma once
// Access to one entity's buffer component. Elements sit inline in the chunk up
// to the type's inline capacity and move to the heap beyond it; Clear keeps the
// capacity, so a buffer refilled every frame stops allocating once it is warm.
// A DynamicBuffer is invalidated by structural changes to its entity's archetype.
#include "engine/ecs/BufferBlockCache.h"
#include "engine/ecs/TypeRegistry.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>
#include <span>
#include <stdexcept>

namespace ECS {

namespace Detail {
// Grows a buffer's storage to at least minCapacity elements of elemSize bytes.
inline void GrowBuffer(BufferHeader* h, std::int32_t minCapacity, std::size_t elemSize) {
    if (minCapacity <= h->Capacity) return;
    const std::int32_t wanted = std::max<std::int32_t>(minCapacity, h->Capacity * 2);
    std::byte* fresh = TakeBufferBlock(static_cast<std::size_t>(wanted) * elemSize);
    const std::byte* old = h->Heap ? h->Heap : reinterpret_cast<const std::byte*>(h + 1);
    if (h->Length > 0) std::memcpy(fresh, old, static_cast<std::size_t>(h->Length) * elemSize);
    if (h->Heap) GiveBufferBlock(h->Heap);
    h->Heap = fresh;
    h->Capacity = static_cast<std::int32_t>(BufferBlockBytes(fresh) / elemSize);
}
inline void FreeBuffer(BufferHeader* h) {
    if (h->Heap) GiveBufferBlock(h->Heap);
    h->Heap = nullptr;
}
} // namespace Detail

template <class T> class DynamicBuffer {
public:
    DynamicBuffer() = default;
    explicit DynamicBuffer(BufferHeader* header) : _h(header) {}

    bool IsValid() const { return _h != nullptr; }
    int Length() const { return _h->Length; }
    int Capacity() const { return _h->Capacity; }
    bool IsEmpty() const { return _h->Length == 0; }
    T* Data() const {
        return reinterpret_cast<T*>(_h->Heap ? _h->Heap : reinterpret_cast<std::byte*>(_h + 1));
    }

    T& operator[](int i) const {
        assert(i >= 0 && i < _h->Length);
        return Data()[i];
    }
    T* begin() const { return Data(); }
    T* end() const { return Data() + _h->Length; }
    std::span<T> AsSpan() const { return {Data(), static_cast<std::size_t>(_h->Length)}; }

    // Appends one element; returns its index.
    int Add(const T& value) {
        if (_h->Length == _h->Capacity) Detail::GrowBuffer(_h, _h->Length + 1, sizeof(T));
        Data()[_h->Length] = value;
        return _h->Length++;
    }
    void AddRange(std::span<const T> values) {
        const int n = static_cast<int>(values.size());
        Reserve(_h->Length + n);
        if (n > 0) std::memcpy(Data() + _h->Length, values.data(), values.size_bytes());
        _h->Length += n;
    }
    // Replaces the content with values.
    void CopyFrom(std::span<const T> values) {
        _h->Length = 0;
        AddRange(values);
    }
    void Reserve(int capacity) { Detail::GrowBuffer(_h, capacity, sizeof(T)); }
    // Sets the length; new elements are left as they were in memory.
    void ResizeUninitialized(int length) {
        Reserve(length);
        _h->Length = length;
    }
    void Clear() { _h->Length = 0; }
    void RemoveAt(int index) {
        if (index < 0 || index >= _h->Length) throw std::out_of_range("buffer index out of range");
        T* d = Data();
        std::memmove(d + index, d + index + 1, static_cast<std::size_t>(_h->Length - index - 1) * sizeof(T));
        --_h->Length;
    }
    void RemoveAtSwapBack(int index) {
        if (index < 0 || index >= _h->Length) throw std::out_of_range("buffer index out of range");
        T* d = Data();
        d[index] = d[_h->Length - 1];
        --_h->Length;
    }

private:
    BufferHeader* _h = nullptr;
};

} // namespace ECS
