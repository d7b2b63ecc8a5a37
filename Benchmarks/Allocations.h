// Counts allocations by replacing `operator new`. Include it in exactly one file of a benchmark, and
// AllocationCount.h in the others that read the count.
#pragma once

#include "AllocationCount.h"

#include <cstdlib>

[[gnu::noinline]] void* operator new(size_t size)
{
    ++bench::allocations;
    return std::malloc(size);
}

[[gnu::noinline]] void operator delete(void* memory) noexcept
{
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept
{
    std::free(memory);
}
