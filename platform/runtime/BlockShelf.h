#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace korvath {

// Keeps the blocks of one size that a thread frees for its next allocations of that size, so
// that objects made and dropped by the thousand each frame skip the general allocator. The
// shelf is emptied when the thread ends; a block freed after that goes straight back. Under
// AddressSanitizer every block goes straight back, so that a use after free is still caught.
template <size_t Size>
class BlockShelf {
 public:
  static void* Take() {
#if !defined(__SANITIZE_ADDRESS__)
    if (!closed_) {
      Shelf& shelf = Local();
      if (Free* block = shelf.top) {
        shelf.top = block->next;
        return block;
      }
    }
#endif
    return ::operator new(kBlockSize);
  }

  static void Give(void* block) noexcept {
#if !defined(__SANITIZE_ADDRESS__)
    if (!closed_) {
      Shelf& shelf = Local();
      shelf.top = ::new (block) Free{shelf.top};
      return;
    }
#endif
    ::operator delete(block);
  }

 private:
  struct Free {
    Free* next;
  };
  static constexpr size_t kBlockSize = Size < sizeof(Free) ? sizeof(Free) : Size;

  struct Shelf {
    Free* top = nullptr;
    ~Shelf() {
      closed_ = true;
      while (Free* block = top) {
        top = block->next;
        ::operator delete(block);
      }
    }
  };

  static Shelf& Local() {
    thread_local Shelf shelf;
    return shelf;
  }

  static inline thread_local bool closed_ = false;  // no destructor: still readable as the thread ends
};

// An allocator whose allocations of up to N objects take blocks of N from the shelf of that
// size (std::allocate_shared asks for one; a short list of a few); larger ones go to the heap.
template <class T, size_t N = 1>
struct ShelfAllocator {
  using value_type = T;
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  template <class U>
  struct rebind {
    using other = ShelfAllocator<U, N>;
  };

  ShelfAllocator() = default;
  template <class U>
  ShelfAllocator(const ShelfAllocator<U, N>&) {}

  T* allocate(size_t count) {
    if (count > N) return static_cast<T*>(::operator new(count * sizeof(T)));
    return static_cast<T*>(BlockShelf<N * sizeof(T)>::Take());
  }
  void deallocate(T* block, size_t count) noexcept {
    if (count > N) return ::operator delete(block);
    BlockShelf<N * sizeof(T)>::Give(block);
  }

  template <class U>
  bool operator==(const ShelfAllocator<U, N>&) const {
    return true;
  }
};

// std::make_shared for objects made and dropped by the thousand: the object and its counts
// come from a shelf.
template <class T, class... Args>
std::shared_ptr<T> MakeShelved(Args&&... args) {
  return std::allocate_shared<T>(ShelfAllocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace korvath
