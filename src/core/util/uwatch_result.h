// What a finished stopwatch measured: heap growth in KB and whole
// milliseconds. An engine object so the scripts can hold one; copies are new
// objects.
#pragma once

#include "platform/object/object.h"

namespace Nox {

class UWatchResult : public engine::Object {
 public:
  UWatchResult() = default;
  UWatchResult(float memory, float time) : costMemory(memory), costTime(time) {}
  UWatchResult(const UWatchResult& other) : engine::Object(), costMemory(other.costMemory), costTime(other.costTime) {}
  UWatchResult& operator=(const UWatchResult& other) {
    costMemory = other.costMemory;
    costTime = other.costTime;
    return *this;
  }

  float costMemory = 0.0f;
  float costTime = 0.0f;
};

}  // namespace Nox
