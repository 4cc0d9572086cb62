/*
 * Sorts a vector in place by quicksort, with simpler sorts for ranges of 16 or fewer and heap sort
 * once the depth limit is used up. No step is random, so equal input, capacity and comparison give
 * the same order, ties included. Changing the size threshold, the pivot choice or the capacity can
 * reorder ties.
 */
#pragma once

#include <bit>
#include <cstddef>
#include <utility>
#include <vector>

namespace korvath {

namespace detail {

template <class T, class Compare>
class IntroSorter {
 public:
  IntroSorter(std::vector<T>& list, Compare compare) : a_(list), compare_(compare) {}

  void Sort() {
    // Depth limit 2 * (floor(log2(capacity)) + 1).
    int depthLimit = 2 * static_cast<int>(std::bit_width(a_.capacity()));
    // A capacity of 40 has bit width 6, which gives a limit of 12.
    SortRange(0, static_cast<int>(a_.size()) - 1, depthLimit);
  }

 private:
  static constexpr int kInsertionSortSize = 16;

  void CompareSwap(int i, int j) {
    if (i != j && compare_(a_[i], a_[j]) > 0) std::swap(a_[i], a_[j]);
  }

  void SortRange(int lo, int hi, int depthLimit) {
    while (hi > lo) {
      int size = hi - lo + 1;
      if (size <= kInsertionSortSize) {
        if (size == 2) {
          CompareSwap(lo, hi);
        } else if (size == 3) {
          CompareSwap(lo, hi - 1);
          CompareSwap(lo, hi);
          CompareSwap(hi - 1, hi);
        } else {
          InsertionSort(lo, hi);
        }
        return;
      }
      if (depthLimit == 0) {
        HeapSort(lo, hi);
        return;
      }
      --depthLimit;
      int p = Partition(lo, hi);
      // Recurses into the right part and loops on the left.
      SortRange(p + 1, hi, depthLimit);
      hi = p - 1;
    }
  }

  int Partition(int lo, int hi) {
    int mid = lo + (hi - lo) / 2;
    CompareSwap(lo, mid);
    CompareSwap(lo, hi);
    CompareSwap(mid, hi);
    T pivot = a_[mid];
    // The pivot waits at hi - 1 and stops the left scan there; a_[lo], not greater than the pivot,
    // stops the right scan. Neither loop needs a bounds check.
    std::swap(a_[mid], a_[hi - 1]);
    int left = lo, right = hi - 1;
    while (left < right) {
      while (compare_(a_[++left], pivot) < 0) {
      }
      while (compare_(pivot, a_[--right]) < 0) {
      }
      if (left >= right) break;
      std::swap(a_[left], a_[right]);
    }
    if (left != hi - 1) std::swap(a_[left], a_[hi - 1]);
    return left;
  }

  void InsertionSort(int lo, int hi) {
    for (int i = lo; i < hi; ++i) {
      int j = i;
      T t = a_[i + 1];
      // The strict comparison keeps equal elements in their order here.
      while (j >= lo && compare_(t, a_[j]) < 0) {
        a_[j + 1] = a_[j];
        --j;
      }
      a_[j + 1] = t;
    }
  }

  void HeapSort(int lo, int hi) {
    int n = hi - lo + 1;
    for (int i = n / 2; i >= 1; --i) DownHeap(i, n, lo);
    for (int i = n; i > 1; --i) {
      std::swap(a_[lo], a_[lo + i - 1]);
      DownHeap(1, i - 1, lo);
    }
  }

  void DownHeap(int i, int n, int lo) {
    // Heap positions count from 1: node i lies at lo + i - 1, its children at positions 2i and 2i
    // + 1.
    T d = a_[lo + i - 1];
    while (i <= n / 2) {
      int child = 2 * i;
      if (child < n && compare_(a_[lo + child - 1], a_[lo + child]) < 0) ++child;
      if (!(compare_(d, a_[lo + child - 1]) < 0)) break;
      a_[lo + i - 1] = a_[lo + child - 1];
      i = child;
    }
    a_[lo + i - 1] = d;
  }

  std::vector<T>& a_;
  Compare compare_;
};

}  // namespace detail

// The trigger order's sort: an introspective sort, not stable. Ties come out in the order the
// procedure leaves them, the same on every device. compare(x, y) < 0 puts x first.
template <class T, class Compare>
void IntroSort(std::vector<T>& list, Compare compare) {
  if (list.size() < 2) return;
  detail::IntroSorter<T, Compare>(list, compare).Sort();
}

}  // namespace korvath
