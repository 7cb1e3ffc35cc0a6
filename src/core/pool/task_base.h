// The base of the task pool's tasks. Tasks are pooled: a subclass sets up an
// acquired task with Initialize, and the task pool releases it when it ends.
#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "core/pool/i_reference.h"

namespace GameEngine {

class TaskBase : public IReference {
 public:
  static constexpr int32_t DefaultPriority = 0;

  int32_t SerialId() const { return m_SerialId; }
  // Tasks are selected by tag with exact, case-sensitive equality.
  const std::string& Tag() const { return m_Tag; }
  // Larger runs earlier.
  int32_t Priority() const { return m_Priority; }
  // The caller's payload; the pool never reads it.
  const std::any& UserData() const { return m_UserData; }
  // Set by the agent once the task has finished, successfully or not.
  bool Done() const { return m_Done; }
  void set_Done(bool done) { m_Done = done; }

  // Empty in the base class.
  virtual std::string Description() const { return {}; }
  void Clear() override;

 protected:
  void Initialize(int32_t serialId, std::string tag, int32_t priority, std::any userData);

 private:
  int32_t m_SerialId = 0;
  std::string m_Tag;
  int32_t m_Priority = 0;
  std::any m_UserData;
  bool m_Done = false;
};

}  // namespace GameEngine
