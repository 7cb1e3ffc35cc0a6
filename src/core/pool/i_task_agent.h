// A worker of a task pool: runs one task at a time.
#pragma once

#include "core/pool/task_status.h"

namespace GameEngine {

template <class T>
class ITaskAgent {
 public:
  virtual ~ITaskAgent() = default;
  // The task being run, or null.
  virtual T* Task() const = 0;
  // Once, when the agent joins a pool.
  virtual void Initialize() = 0;
  // Advances the running task (scaled and unscaled seconds of the frame).
  virtual void Update(float elapseSeconds, float realElapseSeconds) = 0;
  // Once, when the pool shuts down, for each free agent.
  virtual void Shutdown() = 0;
  // Takes the task (the pool keeps owning it) and begins it.
  virtual StartTaskStatus Start(T* task) = 0;
  // Drops the current task and becomes idle.
  virtual void Reset() = 0;
};

}  // namespace GameEngine
