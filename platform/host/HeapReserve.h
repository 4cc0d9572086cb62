#pragma once

#include <cstddef>

namespace korvath {

// Has the next `bytes` of small allocations come from memory that is already mapped: the heap
// is grown by that much at once, its pages are faulted in by one call instead of one fault each
// as the heap grows, and it is not handed back to the system while it is free. A short-lived
// process that allocates a known amount (a headless match) starts its work faster so.
// Does nothing where the allocator or the system cannot do it.
void ReserveHeap(size_t bytes);

}  // namespace korvath
