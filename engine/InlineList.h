#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace korvath {

// A list of at most N values held inline, for short lists asked for many times a frame (the
// players of a match, the cards of a pool).
template <class T, size_t N>
class InlineList {
 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  void push_back(T value) {
    if (size_ == N) throw std::length_error("an inline list holds at most " + std::to_string(N));
    items_[size_++] = value;
  }
  iterator begin() { return items_.data(); }
  iterator end() { return items_.data() + size_; }
  const_iterator begin() const { return items_.data(); }
  const_iterator end() const { return items_.data() + size_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](size_t index) { return items_[index]; }
  const T& operator[](size_t index) const { return items_[index]; }

 private:
  std::array<T, N> items_{};
  size_t size_ = 0;
};

}  // namespace korvath
