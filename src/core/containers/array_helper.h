#pragma once

#include <algorithm>
#include <bit>
#include <functional>
#include <span>

#include "engine/base/error.h"

namespace qx {

// An introspective sort that puts equal elements in the same order on every platform, and that throws where
// the standard one would run out of bounds on an inconsistent comparison.
class ArrayHelper {
 public:
  static constexpr int IntrosortSizeThreshold = 16;

  template <class Keys, class Less = std::less<>>
  static void Sort(Keys& keys, Less less = {}) {
    Sort(keys, 0, static_cast<int>(std::size(keys)), less);
  }

  template <class Keys, class Less = std::less<>>
  static void Sort(Keys& keys, int index, int length, Less less = {}) {
    if (index < 0) throw Error("ThrowIndexArgumentOutOfRange_NeedNonNegNumException");
    if (length < 0) throw Error("ThrowLengthArgumentOutOfRange_ArgumentOutOfRange_NeedNonNegNum");
    if (std::ssize(keys) - index < length) throw Error("ExceptionResource.Argument_InvalidOffLen");
    IntroSort(std::span(std::data(keys) + index, length), 2 * std::bit_width(std::size(keys)), less);
  }

 private:
  template <class T, class Less>
  static void IntroSort(std::span<T> keys, int depth_limit, Less& less) {
    while (std::ssize(keys) > IntrosortSizeThreshold) {
      if (--depth_limit < 0) {
        std::make_heap(keys.begin(), keys.end(), less);
        return std::sort_heap(keys.begin(), keys.end(), less);
      }
      const size_t pivot = Partition(keys, less);
      IntroSort(keys.subspan(pivot + 1), depth_limit, less);
      keys = keys.first(pivot);
    }
    if (keys.size() == 3) return SortThree(keys[0], keys[1], keys[2], less);
    for (size_t i = 1; i < keys.size(); ++i) {
      for (size_t j = i; j > 0 && less(keys[j], keys[j - 1]); --j) std::swap(keys[j], keys[j - 1]);
    }
  }

  template <class T, class Less>
  static void SortThree(T& a, T& b, T& c, Less& less) {
    if (less(b, a)) std::swap(a, b);
    if (less(c, a)) std::swap(a, c);
    if (less(c, b)) std::swap(b, c);
  }

  // Around the median of the first, middle and last element. Gives that pivot's final place.
  template <class T, class Less>
  static size_t Partition(std::span<T> keys, Less& less) {
    const size_t last = keys.size() - 1;
    SortThree(keys[0], keys[last / 2], keys[last], less);
    T& pivot = keys[last - 1];
    std::swap(keys[last / 2], pivot);
    for (size_t i = 0, j = last - 1;; std::swap(keys[i], keys[j])) {
      while (less(keys[++i], pivot)) {
        if (i >= last - 1) throw Error("BadComparer");
      }
      while (less(pivot, keys[--j])) {
        if (j == 0) throw Error("BadComparer");
      }
      if (i < j) continue;
      if (i != last - 1) std::swap(keys[i], pivot);
      return i;
    }
  }
};

}  // namespace qx
