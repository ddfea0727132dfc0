#pragma once
// Counts global operator new calls made while an AllocationScope is alive, on
// any thread (job workers included). Linking this file replaces the global
// operator new/delete of the test program.
#include <cstddef>

namespace TestSupport {

class AllocationScope {
public:
    AllocationScope();
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;

    // Allocations counted since this scope began.
    std::size_t Count() const;

private:
    std::size_t _start;
};

// Allocations counted so far while any scope was active.
std::size_t CountedAllocations();

} // namespace TestSupport
