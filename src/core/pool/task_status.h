// Where a pooled task stands, and what an agent answers when asked to start one.
#pragma once

#include <cstdint>

namespace GameEngine {

enum class TaskStatus : uint8_t {
  Todo = 0,   // waiting
  Doing = 1,  // running on an agent
  Done = 2,   // running on an agent and marked done
};

enum class StartTaskStatus : uint8_t {
  Done = 0,          // finished at once
  CanResume = 1,     // started; keeps running
  HasToWait = 2,     // cannot start now; try later
  UnknownError = 3,  // failed
};

}  // namespace GameEngine
