// Grows and shrinks an array by one element, replacing the caller's array.
#pragma once

#include <string>
#include <vector>

#include "platform/console/console.h"

// Edits the caller's vector in place, so a call can invalidate references and iterators into it.
// The one-argument AddArrayElement appends a value-initialised T through the other overload.
class ArrayHelper {
 public:
  template <class T>
  static T AddArrayElement(std::vector<T>& array, T elToAdd) {
    array.push_back(elToAdd);
    return elToAdd;
  }

  template <class T>
  static T AddArrayElement(std::vector<T>& array) {
    return AddArrayElement(array, T{});
  }

  template <class T>
  static void DeleteArrayElement(std::vector<T>& array, long long index) {
    // With three elements, 0 to 2 pass; -1 and 3 only log.
    if (index < 0 || index >= static_cast<long long>(array.size())) {
      engine::Console::Warning("invalid index in DeleteArrayElement: " + std::to_string(index));
      return;
    }
    array.erase(array.begin() + static_cast<std::ptrdiff_t>(index));
  }
};
