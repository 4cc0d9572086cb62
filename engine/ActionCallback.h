#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/runtime/BlockShelf.h"

namespace korvath {

class PendingAction;

// The step of an action node: a callback taking the node. Unlike std::function it keeps captures
// that are not trivially copyable (a weak reference and a value) inline, so adding such a step
// does not allocate for them; larger callables go to a shelf of blocks of their size. Move-only.
class ActionCallback {
 public:
  ActionCallback() = default;
  ActionCallback(std::nullptr_t) {}

  template <class F, class Fn = std::decay_t<F>>
    requires(!std::is_same_v<Fn, ActionCallback> && std::is_invocable_v<Fn&, PendingAction*>)
  ActionCallback(F&& callable) {
    if constexpr (std::is_pointer_v<Fn>) {
      Fn pointer = callable;
      if (!pointer) return;  // a null function pointer leaves the callback empty
    }
    if constexpr (kFitsInline<Fn>) {
      ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(callable));
      ops_ = &kInlineOps<Fn>;
    } else {
      static_assert(alignof(Fn) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
      void* block = BlockShelf<sizeof(Fn)>::Take();
      try {
        ::new (static_cast<void*>(storage_)) Fn*(::new (block) Fn(std::forward<F>(callable)));
      } catch (...) {
        BlockShelf<sizeof(Fn)>::Give(block);
        throw;
      }
      ops_ = &kHeapOps<Fn>;
    }
  }

  ActionCallback(ActionCallback&& other) noexcept { TakeFrom(other); }
  ActionCallback& operator=(ActionCallback&& other) noexcept {
    if (this != &other) {
      Reset();
      TakeFrom(other);
    }
    return *this;
  }
  ActionCallback& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }
  ActionCallback(const ActionCallback&) = delete;
  ActionCallback& operator=(const ActionCallback&) = delete;
  ~ActionCallback() { Reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  void operator()(PendingAction* node) { ops_->invoke(storage_, node); }

 private:
  // Room for a weak reference and a value or two; more would make every node a larger, slower
  // allocation than the functor allocations it saves.
  static constexpr size_t kInlineSize = 32;

  struct Ops {
    void (*invoke)(void* storage, PendingAction* node);
    void (*move)(void* from, void* to) noexcept;  // constructs in to, destroys what is in from
    void (*destroy)(void* storage) noexcept;
  };

  template <class Fn>
  static constexpr bool kFitsInline = sizeof(Fn) <= kInlineSize && alignof(Fn) <= alignof(void*) &&
                                      std::is_nothrow_move_constructible_v<Fn>;

  template <class Fn>
  static Fn& Inline(void* storage) {
    return *std::launder(static_cast<Fn*>(storage));
  }
  template <class Fn>
  static Fn*& Heap(void* storage) {
    return *std::launder(static_cast<Fn**>(storage));
  }

  template <class Fn>
  static constexpr Ops kInlineOps{
      [](void* storage, PendingAction* node) { Inline<Fn>(storage)(node); },
      [](void* from, void* to) noexcept {
        ::new (to) Fn(std::move(Inline<Fn>(from)));
        Inline<Fn>(from).~Fn();
      },
      [](void* storage) noexcept { Inline<Fn>(storage).~Fn(); }};

  template <class Fn>
  static constexpr Ops kHeapOps{[](void* storage, PendingAction* node) { (*Heap<Fn>(storage))(node); },
                                [](void* from, void* to) noexcept { ::new (to) Fn*(Heap<Fn>(from)); },
                                [](void* storage) noexcept {
                                  Heap<Fn>(storage)->~Fn();
                                  BlockShelf<sizeof(Fn)>::Give(Heap<Fn>(storage));
                                }};

  void TakeFrom(ActionCallback& other) noexcept {
    if (!other.ops_) return;
    other.ops_->move(other.storage_, storage_);
    ops_ = std::exchange(other.ops_, nullptr);
  }

  void Reset() noexcept {
    if (const Ops* ops = std::exchange(ops_, nullptr)) ops->destroy(storage_);
  }

  alignas(void*) unsigned char storage_[kInlineSize];
  const Ops* ops_ = nullptr;
};

}  // namespace korvath
