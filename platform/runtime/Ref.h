#pragma once

#include <memory>

namespace korvath {

// Base of everything a weak reference can point at: scene objects and components.
class Tracked {
 public:
  Tracked() = default;
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { MarkDead(); }

  bool IsAlive() const { return alive_; }

 protected:
  void MarkDead() {
    alive_ = false;
    if (flag_) *flag_ = false;
  }

 private:
  template <class T> friend class Ref;
  // The alive flag the weak references share, made with the first of them.
  const std::shared_ptr<bool>& Flag() const {
    if (!flag_) flag_ = std::make_shared<bool>(alive_);
    return flag_;
  }

  bool alive_ = true;
  mutable std::shared_ptr<bool> flag_;
};

// A weak reference that reads as none once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) {
      target_ = target;
      alive_ = static_cast<const Tracked*>(target)->Flag();
    }
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return alive_ && *alive_ ? target_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() { *this = Ref(); }

 private:
  T* target_ = nullptr;
  std::shared_ptr<bool> alive_;
};

}  // namespace korvath
