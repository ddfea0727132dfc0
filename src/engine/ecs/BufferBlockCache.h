#pragma once
// Heap storage of buffer components that outgrew their inline capacity. A block
// given back (its buffer freed with its entity or component) is kept for the next
// buffer that grows to its size, so a buffer that grows again in a later match,
// on a fresh entity, reuses the memory of one that grew before instead of
// allocating in a warm frame. Blocks are sized in powers of two (at least 64
// bytes, 16-byte aligned); the memory kept is bounded by the most ever in use at
// once. Safe from any thread (detection jobs grow hit buffers on workers).
#include <cstddef>

namespace ECS::Detail {

// A block of at least bytes bytes; BufferBlockBytes tells its usable size.
std::byte* TakeBufferBlock(std::size_t bytes);
// Gives a block from TakeBufferBlock back for reuse.
void GiveBufferBlock(std::byte* block);
// Keeps at least count free blocks of bytes' size at hand (made now, not in a later frame).
void ReserveBufferBlocks(std::size_t bytes, std::size_t count);
// The usable bytes of a block from TakeBufferBlock.
std::size_t BufferBlockBytes(const std::byte* block);

} // namespace ECS::Detail
