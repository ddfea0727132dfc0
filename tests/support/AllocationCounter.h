#pragma once
// Counts heap allocations made by the calling thread, so a test can prove
// that a warmed-up path allocates nothing.
#include <cstddef>

namespace TestSupport {

// Allocations made by this thread since the program started.
std::size_t AllocationCount();

// Counts the allocations made by this thread while it is alive.
class AllocationScope {
public:
    AllocationScope() : _start(AllocationCount()) {}
    std::size_t Count() const { return AllocationCount() - _start; }

private:
    std::size_t _start;
};

} // namespace TestSupport
