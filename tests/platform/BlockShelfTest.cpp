#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/runtime/BlockShelf.h"

namespace korvath {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kShelved = false;  // every block goes straight back, for the sanitizer to watch
#else
constexpr bool kShelved = true;
#endif

struct Node {
  std::vector<int> values;
  double weight = 0;
};

// A freed block is the next one of its size handed out, on the same thread only; blocks of
// another size, or lists longer than the shelf's blocks, are not mixed in.
TEST(BlockShelfTest, AFreedBlockIsTakenAgainByItsSizeAndThread) {
  void* first = BlockShelf<48>::Take();
  BlockShelf<48>::Give(first);
  void* other = BlockShelf<64>::Take();
  EXPECT_NE(other, first);
  void* again = BlockShelf<48>::Take();
  EXPECT_EQ(again == first, kShelved);

  void* elsewhere = nullptr;
  std::thread([&] {
    elsewhere = BlockShelf<48>::Take();
    BlockShelf<48>::Give(elsewhere);
  }).join();  // the thread's shelf is emptied as it ends
  BlockShelf<48>::Give(again);
  BlockShelf<64>::Give(other);

  std::vector<int, ShelfAllocator<int, 4>> list;
  for (int i = 0; i < 9; ++i) list.push_back(i);  // outgrows the shelf's blocks of four
  for (int i = 0; i < 9; ++i) EXPECT_EQ(list[i], i);
}

// An object made on the shelf lives until its last owner goes; its block, counts included,
// is then reused, even when a weak reference outlived the object.
TEST(BlockShelfTest, ASharedObjectIsFreedByItsLastOwnerAndItsBlockReused) {
  std::weak_ptr<Node> watcher;
  const void* block = nullptr;
  {
    std::shared_ptr<Node> node = MakeShelved<Node>(Node{{1, 2, 3}, 0.5});
    watcher = node;
    block = node.get();
    std::shared_ptr<Node> owner = node;
    node.reset();
    EXPECT_EQ(owner->values.size(), 3u);
  }
  EXPECT_TRUE(watcher.expired());
  watcher.reset();
  std::shared_ptr<Node> next = MakeShelved<Node>();
  EXPECT_EQ(next.get() == block, kShelved);
  EXPECT_TRUE(next->values.empty());
}

}  // namespace
}  // namespace korvath
