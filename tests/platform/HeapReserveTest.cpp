#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/host/HeapReserve.h"

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace korvath {
namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
long ResidentPages() {
  long size = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> size >> resident;
  return resident;
}

bool KernelFaultsInAhead() {
  void* page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  bool populates = page != MAP_FAILED && madvise(page, 4096, MADV_POPULATE_WRITE) == 0;
  if (page != MAP_FAILED) munmap(page, 4096);
  return populates;
}
#endif

// The reserve is mapped in at once and stays in the heap once freed: what is allocated next
// takes those pages instead of growing the heap.
TEST(HeapReserveTest, TheReserveIsMappedInAndKeptForTheAllocationsAfterIt) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "only the system allocator keeps a reserve";
#else
  if (!KernelFaultsInAhead()) GTEST_SKIP() << "this kernel cannot fault pages in ahead";
  constexpr size_t kBytes = 8 << 20;
  long before = ResidentPages();
  ReserveHeap(kBytes);
  EXPECT_GE(ResidentPages() - before, static_cast<long>(kBytes / 4096) - 2);
  struct mallinfo2 heap = mallinfo2();
  EXPECT_GE(heap.fordblks, kBytes);

  std::vector<std::unique_ptr<char[]>> blocks;
  for (int i = 0; i < 1000; ++i) blocks.push_back(std::make_unique<char[]>(4000));
  EXPECT_EQ(mallinfo2().arena, heap.arena);
#endif
}

}  // namespace
}  // namespace korvath
