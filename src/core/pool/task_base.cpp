/*
 * Sets and wipes a task's fields between uses; Clear also drops the payload, so a task waiting in
 * the pool keeps nothing alive.
 */
#include "core/pool/task_base.h"

#include <utility>

namespace GameEngine {

void TaskBase::Initialize(int32_t serialId, std::string tag, int32_t priority, std::any userData) {
  m_SerialId = serialId;
  m_Tag = std::move(tag);
  m_Priority = priority;
  m_UserData = std::move(userData);
  m_Done = false;
}

void TaskBase::Clear() {
  m_SerialId = 0;
  m_Tag.clear();
  m_Priority = 0;
  m_UserData.reset();
  m_Done = false;
}

}  // namespace GameEngine
